/*
 * The program's own scenes and resources are checked at two levels. RealScenes registers the
 * scenes in a harness world and inspects the objects directly or through a script. ProgramRun goes
 * through runWithOptions with a script file and folders on disk, and judges the run by its exit
 * code and error text. There, 0 means the script passed, 1 that a line failed while running, and 2
 * that the run was refused or the script could not be read or parsed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ScriptHarness.h"
#include "app/ApplicationRun.h"
#include "app/CommandLine.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "scenes/SceneRegistration.h"
#include "storage/flow/SceneChange.h"
#include "storage/CatalogueLoader.h"
#include "ui/ModalPanel.h"
#include "ui/ModalPanelController.h"
#include "ui/image/KelGetScreenShoot.h"
#include "engine/core/ClassWideState.h"

using namespace forgeon::ui;

namespace {

class RealScenes : public ::testing::Test {
protected:
    // This only registers the scenes; each test loads the ones it needs.
    RealScenes() { forgeon::scenes::registerAll(h.world.runtime()); }
    engine::Runtime& rt() { return h.world.runtime(); }
    apptest::ScriptHarness h;
};

TEST_F(RealScenes, EverySceneIsRegisteredUnderItsNameAndIndex) {
    // The position in this array is the expected build index, so a scene inserted or moved in the
    // registration must be changed here too.
    const char* names[] = {"StartScene",  "LoadingScene", "MainMenuAnimated", "RealGameMainmenu",
                           "DesertScene", "ForestScene",  "CaveScene",        "VillageScene",
                           "MountainScene", "SwampScene", "VolcanoScene"};
    EXPECT_EQ(rt().scenes().sceneCountInBuildSettings(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(rt().scenes().nameOfBuildIndex(i), names[i]);
        EXPECT_EQ(rt().scenes().buildIndexOf(names[i]), i);
    }
}

TEST_F(RealScenes, EverySceneCarriesItsCanvasControllerAndModalPanel) {
    // The scenes are loaded one after another in the same world, so each lookup below must find
    // the objects of the new scene and not those of the one before.
    for (std::string_view name : forgeon::scenes::kSceneNames) {
        SCOPED_TRACE(std::string(name));
        rt().loadSceneNow(name);
        // One frame lets the scene's first-frame behaviour happen, which the check of the panel's
        // active state depends on.
        h.world.frames(1);
        engine::GameObject* gc = engine::findWithTag("GameController");
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(gc->name(), "GameController");
        engine::GameObject* panelRoot = h.world.tryObject("ModalPanel");
        ASSERT_NE(panelRoot, nullptr);
        // The released game's menu, finding no saved game here, says so on its first frame.
        EXPECT_EQ(panelRoot->activeSelf(), name == "RealGameMainmenu");
        ASSERT_NE(panelRoot->getComponentInParent<engine::Canvas>(), nullptr);
        for (const char* b : {"Button1", "Button2", "Button3"}) {
            engine::GameObject* button = panelRoot->find(b);
            ASSERT_NE(button, nullptr) << b;
            EXPECT_NE(button->getComponent<engine::Button>(), nullptr);
            // The panel is inactive in all scenes but RealGameMainmenu, so the label search has to
            // include inactive objects.
            EXPECT_NE(button->getComponentInChildren<engine::Label>(engine::IncludeInactive::Yes), nullptr);
        }
        for (const char* l : {"Title", "Question"}) ASSERT_NE(panelRoot->find(l), nullptr) << l;
        EXPECT_NE(panelRoot->find("IconImage")->getComponent<engine::UiImage>(), nullptr);
        ModalPanelController* controller = engine::findObjectOfType<ModalPanelController>();
        ASSERT_NE(controller, nullptr);
        // The controller must point at this scene's own objects; comparing the pointers catches a
        // link to an equally named object elsewhere.
        EXPECT_EQ(controller->objectToSendMessages.get(), gc);
        EXPECT_EQ(controller->ModalPanel.get(), panelRoot->getComponent<ModalPanel>());
        EXPECT_EQ(gc->getComponents<KelGetScreenShoot>().size(), 1u) << "one screenshot taker per scene";
        for (const auto* icon : {&controller->ErrorIcon, &controller->InformationIcon, &controller->QuestionIcon,
                                 &controller->WarningIcon, &controller->ProgramIcon})
            EXPECT_NE(*icon, nullptr) << "every question can carry its icon";
    }
}

TEST_F(RealScenes, TheCatalogueAndThePicturesAreResources) {
    auto catalogue = rt().resources().getAsset<forgeon::storage::GameDataScriptable>(
        std::string(forgeon::storage::kCatalogueResourceName));
    ASSERT_NE(catalogue, nullptr);
    EXPECT_FALSE(catalogue->translateOriginalEnData.empty());
    EXPECT_FALSE(catalogue->levelDataList.empty());
    // The catalogue refers to avatars by resource name, so each name is looked up and its picture
    // must hold pixels.
    for (const std::string& avatar : catalogue->defaulAvatarList) {
        auto picture = rt().resources().picture(avatar);
        ASSERT_NE(picture, nullptr) << avatar;
        EXPECT_FALSE(picture->empty());
    }
}

TEST_F(RealScenes, AHeadlessRunPassesFromTheFirstSceneThroughLoadingToAnother) {
    rt().loadSceneNow(rt().scenes().nameOfBuildIndex(0));
    // The call names the final scene, yet the script's first line finds LoadingScene active.
    // ForestScene follows only after the frame and the one second wait.
    ASSERT_TRUE(forgeon::storage::SceneChange::loadThroughLoadingScene("ForestScene"));
    apptest::ScriptOutcome r = h.run(R"(expect scene LoadingScene
frames 1
expect active downloadSlider no
wait 1
expect scene ForestScene
expect active ModalPanel no
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The whole program as the command line runs it, with its folders in a temporary place.
class ProgramRun : public ::testing::Test {
protected:
    ProgramRun() {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/forgeon-run-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
        root = pattern;
    }
    ~ProgramRun() override {
        // State kept in classes outlives a single run within this process, so it is reset here
        // before the next test starts.
        engine::resetClassWideState();
        std::filesystem::remove_all(root);
    }
    // Each call overwrites the same script.txt, so options made earlier would run the newer
    // script. The data and config folders are only named here, not created.
    forgeon::app::RunOptions options(const std::string& script) {
        std::ofstream(root / "script.txt") << script;
        forgeon::app::RunOptions o;
        o.headless = true;
        o.dataDir = (root / "data").string();
        o.configDir = (root / "config").string();
        o.deviceId = "device-under-test";
        o.script = (root / "script.txt").string();
        return o;
    }
    int run(const forgeon::app::RunOptions& o) {
        // Both streams are emptied first, so a message found afterwards belongs to this run and
        // not to an earlier one.
        out.str("");
        err.str("");
        return forgeon::app::runWithOptions(o, out, err);
    }
    std::filesystem::path root;
    std::ostringstream out, err;
};

TEST_F(ProgramRun, APassingScriptExitsZeroAndAFailingOneOneWithItsLine) {
    EXPECT_EQ(run(options("expect scene StartScene\nexpect active ModalPanel no\n")), 0) << err.str();
    EXPECT_EQ(run(options("expect scene StartScene\n\nexpect scene MainMenuAnimated\n")), 1);
    EXPECT_NE(err.str().find("script.txt:3: expect scene MainMenuAnimated: the active scene is \"StartScene\""),
              std::string::npos)
        << err.str();
}

TEST_F(ProgramRun, BadInvocationsExitTwo) {
    forgeon::app::RunOptions missing = options("");
    // options has written a script.txt, but the path is then pointed at a file that does not
    // exist.
    missing.script = (root / "no-such-script.txt").string();
    EXPECT_EQ(run(missing), 2);
    EXPECT_NE(err.str().find("cannot read the script"), std::string::npos);
    missing.script = root.string();  // a folder is no script
    EXPECT_EQ(run(missing), 2);
    EXPECT_NE(err.str().find("cannot read the script"), std::string::npos);

    // A bad argument is found while the script is parsed, so the result is 2 and not the 1 of a
    // failed expectation.
    EXPECT_EQ(run(options("wait soon\n")), 2);
    EXPECT_NE(err.str().find("script.txt:1: expected a number"), std::string::npos) << err.str();

    // A folder that holds someone else's files is never adopted as the data folder.
    std::filesystem::create_directories(root / "foreign");
    std::ofstream(root / "foreign" / "thesis.txt") << "precious";
    forgeon::app::RunOptions foreign = options("expect scene StartScene\n");
    foreign.dataDir = (root / "foreign").string();
    EXPECT_EQ(run(foreign), 2);
    EXPECT_NE(err.str().find("refusing data folder"), std::string::npos) << err.str();
    // The refusal must also leave the folder's contents alone, so the file is looked for after the
    // run.
    EXPECT_TRUE(std::filesystem::exists(root / "foreign" / "thesis.txt"));
}

}  // namespace
