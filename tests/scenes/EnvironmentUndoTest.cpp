// Undo, redo and the saved light in the editor, through the real scene, its keys and its buttons.
#include "EnvironmentEditorFixture.h"

#include <fstream>
#include <iterator>

#include "engine/input/Input.h"
#include "engine/ui/Controls.h"
#include "storage/PlayContext.h"
#include "storage/flow/SceneNames.h"

using namespace envtest;
using forgeon::storage::GameFileNames;

namespace {

// Gives every test the same start: the forest level open, the enemy positions panel shown and
// enemy 1 chosen, but nothing stored yet. The first undoable step is therefore the test's own.
class EditorUndo : public EnvironmentEditor {
protected:
    void SetUp() override {
        // The base setup comes first, because opening a level and pressing buttons need the world
        // it prepares.
        EnvironmentEditor::SetUp();
        openLevel("ForestScene", "FOREST", 0);
        press("ButtonSetEnemiesPositions");
        chooseEnemy(1);
    }

    // Places the chosen enemy with the panel's preset values. The switch only opens the question,
    // and the entry is written by the save button. A failed assertion here ends this helper, not
    // the calling test.
    void store(int position) {
        setSwitch("Toggle_Enemy_" + std::to_string(position), true);
        ASSERT_TRUE(shown("PanelSetEnemy"));
        press("ButtonSaveOnPanelSetEnemy");
    }
    // Ctrl + key, as the window delivers it.
    void chord(engine::Key key, bool shift = false) {
        auto& in = world.runtime().input();
        in.queueKey(engine::Key::LeftControl, true);
        if (shift) in.queueKey(engine::Key::LeftShift, true);
        // The modifiers go down before the key and come up after it, so they are held at the
        // moment the key is seen. The closing frame lets the releases take effect, so that a
        // following chord starts from keys that are up.
        in.queueKey(key, true);
        world.frames(1);
        in.queueKey(key, false);
        if (shift) in.queueKey(engine::Key::LeftShift, false);
        in.queueKey(engine::Key::LeftControl, false);
        world.frames(1);
    }
    // Reads in binary mode, so line ends are compared exactly as stored. A file that cannot be
    // opened gives an empty string.
    std::string bytes(const std::string& name) {
        std::ifstream in(world.dataFolder() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool lightGreen() { return color("ImageIsSceneSavedOnTopViewPanel") == engine::Color::green(); }
};

}  // namespace

TEST_F(EditorUndo, KeysAndButtonsUndoAndRedoEnemyPlacementsByteForByte) {
    store(2);
    const std::string afterFirst = bytes(levelFile(0));
    store(3);
    const std::string afterSecond = bytes(levelFile(0));
    // If both snapshots were equal, the undo and redo comparisons below would pass without proving
    // anything.
    ASSERT_NE(afterFirst, afterSecond);

    chord(engine::Key::Z);
    EXPECT_EQ(bytes(levelFile(0)), afterFirst);
    EXPECT_FALSE(switchOn("Toggle_Enemy_3"));
    // Undo has to bring back the switch as well as the file: off, usable again and captioned
    // "free", so that the position can be filled anew.
    EXPECT_TRUE(usable("Toggle_Enemy_3"));
    EXPECT_EQ(text("Toggle_Enemy_3/TextSaved"), "free");
    EXPECT_TRUE(switchOn("Toggle_Enemy_2"));
    EXPECT_EQ(text("PanelEditorNotice/TextEditorNotice"), "Undone: Enemy at position 3");

    press("ButtonRedo");
    EXPECT_EQ(bytes(levelFile(0)), afterSecond);
    EXPECT_TRUE(switchOn("Toggle_Enemy_3"));
    EXPECT_FALSE(usable("Toggle_Enemy_3"));
    EXPECT_EQ(text("Toggle_Enemy_3/TextSaved"), "stored");

    // Two steps back, one through the button and one through the keys, show that both work on the
    // same history. After them the undo button has nothing left.
    press("ButtonUndo");
    chord(engine::Key::Z);
    EXPECT_FALSE(switchOn("Toggle_Enemy_2"));
    EXPECT_FALSE(usable("ButtonUndo")) << "only the file as the editor found it is left";
    // Both redo shortcuts are used in turn, Ctrl+Y and then Ctrl+Shift+Z. Together they bring back
    // positions 2 and 3.
    chord(engine::Key::Y);
    chord(engine::Key::Z, true);
    EXPECT_EQ(bytes(levelFile(0)), afterSecond);
    EXPECT_FALSE(usable("ButtonRedo"));
}

TEST_F(EditorUndo, UndoSurvivesReopeningTheLevel) {
    store(2);
    const std::string afterFirst = bytes(levelFile(0));
    store(4);
    openLevel("ForestScene", "FOREST", 0);  // a new run of the editor on the same folders
    press("ButtonSetEnemiesPositions");
    EXPECT_TRUE(switchOn("Toggle_Enemy_4"));
    // The reopened editor has made no change of its own, so this step must come from the history
    // kept on disk.
    chord(engine::Key::Z);
    EXPECT_EQ(bytes(levelFile(0)), afterFirst);
    EXPECT_FALSE(switchOn("Toggle_Enemy_4"));
}

TEST_F(EditorUndo, TheLightIsGreenExactlyWhileThePackageHoldsEveryChange) {
    store(2);
    EXPECT_FALSE(lightGreen());
    chord(engine::Key::S);
    EXPECT_EQ(engine::activeSceneName(), "ForestScene") << "Ctrl+S stays in the editor";
    EXPECT_TRUE(fileExists(GameFileNames::gamePackageFile()));
    EXPECT_TRUE(lightGreen());
    EXPECT_EQ(text("TextIsSceneSaved"), "Game saved");
    EXPECT_EQ(text("PanelEditorNotice/TextEditorNotice"), "Game saved");

    // Opening panels restores their switches and writes nothing.
    press("ButtonSetPlayerToUse");
    press("ButtonSetScene");
    press("ButtonShowPanelSkyBox");
    press("ButtonGeneralSettings");
    EXPECT_TRUE(lightGreen());

    type("InputFieldGameDescription", "Zombies in the woods");
    EXPECT_FALSE(lightGreen()) << "a change turns the light red at once";
    EXPECT_EQ(text("TextIsSceneSaved"), "Not saved");
    chord(engine::Key::Z);
    // The description had no file before it was typed, so undoing removes the file. Leaving an
    // empty one would not match the state the package was saved from, and the light would have to
    // stay red.
    EXPECT_FALSE(fileExists(gameWide(GameFileNames::GameWide::Description)));
    EXPECT_EQ(text("InputFieldGameDescription"), "");
    EXPECT_TRUE(lightGreen()) << "back to what was saved";
}

TEST_F(EditorUndo, ExitAsksOnlyWhenSomethingIsNotSaved) {
    store(2);
    press("ButtonExit");
    EXPECT_TRUE(modalShown());
    EXPECT_EQ(modalTitle(), "Scene Exit");
    // Declining the question keeps the editor open, so the same session can save and try the exit
    // again.
    press("ModalPanel/Button3");
    chord(engine::Key::S);
    press("ButtonExit");
    EXPECT_EQ(engine::activeSceneName(), "LoadingScene") << "no question: straight to the menu";
    EXPECT_EQ(engine::Preferences::shared().getString("SCENE_TOLOAD"),
              std::string(forgeon::storage::SceneNames::MainMenu));
}

TEST_F(EditorUndo, CtrlSOnAGameThatCannotBeSavedOpensTheSummary) {
    // The setup chose an enemy but stored none, so the level cannot be saved. The shortcut then
    // opens the panel that lists the reason instead of writing a package.
    chord(engine::Key::S);
    EXPECT_TRUE(shown("PanelSaveGame"));
    EXPECT_FALSE(fileExists(GameFileNames::gamePackageFile()));
    EXPECT_FALSE(lightGreen());
}

TEST_F(EditorUndo, AJournalThatNoLongerMatchesTheLevelFileIsNotApplied) {
    store(2);
    // The file is changed behind the editor's back, so the recorded step no longer fits its
    // content. Applying it would overwrite the outside edit.
    writeLevel(0, {"SCENE_NAME_TYPE=FOREST", "edited=elsewhere"});
    const std::string outside = bytes(levelFile(0));
    chord(engine::Key::Z);
    EXPECT_EQ(bytes(levelFile(0)), outside);
    EXPECT_NE(text("PanelEditorNotice/TextEditorNotice").find("changed outside the editor"), std::string::npos);
    // The refused step is not offered again: the undo button goes dead once the mismatch has been
    // noticed.
    EXPECT_FALSE(usable("ButtonUndo"));
}

TEST_F(EditorUndo, TheKeysBelongToATextFieldWhileItIsTypedInto) {
    store(2);
    const std::string placed = bytes(levelFile(0));
    press("ButtonGeneralSettings");
    press("InputFieldGameDescription");  // the field takes the keyboard
    chord(engine::Key::Z);
    // While the field has the keyboard, Ctrl+Z must not reach the editor's history, so the enemy
    // placed before stays in the file.
    EXPECT_EQ(bytes(levelFile(0)), placed);
    type("InputFieldGameDescription", "About");  // typing ends the edit
    // The first undo takes back the description and the second the enemy, newest first. The two
    // checks below confirm one each.
    chord(engine::Key::Z);
    chord(engine::Key::Z);
    EXPECT_NE(bytes(levelFile(0)), placed);
    EXPECT_FALSE(fileExists(gameWide(GameFileNames::GameWide::Description)));
}

TEST_F(EditorUndo, DeletingAPositionIsUndoneLikeAnyChange) {
    store(2);
    const std::string placed = bytes(levelFile(0));
    press("Toggle_Enemy_2/ButtonDelete_2");
    // Deleting asks first, and this button confirms. The assertion after it makes sure that the
    // deletion happened before its undo is tested.
    press("ModalPanel/Button2");
    ASSERT_FALSE(switchOn("Toggle_Enemy_2"));
    chord(engine::Key::Z);
    EXPECT_EQ(bytes(levelFile(0)), placed);
    EXPECT_TRUE(switchOn("Toggle_Enemy_2"));
    EXPECT_EQ(text("PanelEditorNotice/TextEditorNotice"), "Undone: Deleting the enemy at position 2");
}

TEST_F(EditorUndo, AJournalThatCannotBeWrittenIsSaidAndTheChangeStays) {
    // A file where the journals' folder belongs: the journal cannot be written.
    std::ofstream(world.configFolder() / "edit-journals") << "in the way";
    store(2);
    EXPECT_TRUE(switchOn("Toggle_Enemy_2"));
    // Searching backwards from position 0 and expecting 0 tests that the notice begins with these
    // words, whatever follows them.
    EXPECT_EQ(text("PanelEditorNotice/TextEditorNotice").rfind("The undo history could not be saved", 0), 0u)
        << text("PanelEditorNotice/TextEditorNotice");
    // This run still undoes from what it holds.
    chord(engine::Key::Z);
    EXPECT_FALSE(switchOn("Toggle_Enemy_2"));
}

TEST_F(EditorUndo, FogDensityAndStartShowAtOnceAndUndoByteForByte) {
    press("ButtonSetScene");
    const std::string before = bytes(levelFile(0));
    // A reference, not a copy, so the later expectations read the values as they change during the
    // test.
    auto& render = world.runtime().renderSettings();
    // A level without the entries shows the fog it always had.
    EXPECT_FLOAT_EQ(render.fogDensity, 0.02f);
    // Index 2 stands for the default density 0.02 and index 0 for the start at 0. The dropdowns
    // must show these although the file has no fog entries.
    EXPECT_EQ(engine::controls::dropdownValue(&obj("DropdownFogDensity")), 2);
    EXPECT_EQ(engine::controls::dropdownValue(&obj("DropdownFogStart")), 0);

    choose("DropdownFogDensity", 0);
    EXPECT_FLOAT_EQ(render.fogDensity, 0.005f) << "the view thins at once";
    choose("DropdownFogStart", 3);
    EXPECT_FLOAT_EQ(render.fogStart, 40.0f);
    const std::string changed = bytes(levelFile(0));
    // The density is stored in thousandths, 0.005 as 5, while the start is stored as it is, 40.
    // Searching with the line end keeps a value such as 50 from matching 5.
    EXPECT_NE(changed.find("LEVEL_FOG_DENSITY=5\n"), std::string::npos) << changed;
    EXPECT_NE(changed.find("LEVEL_FOG_START=40\n"), std::string::npos) << changed;

    // Each dropdown made its own step, so two undos are needed. The start is undone first and the
    // density last, which is why the final notice names the density.
    chord(engine::Key::Z);
    chord(engine::Key::Z);
    EXPECT_EQ(bytes(levelFile(0)), before);
    EXPECT_FLOAT_EQ(render.fogDensity, 0.02f);
    EXPECT_FLOAT_EQ(render.fogStart, 0.0f);
    EXPECT_EQ(engine::controls::dropdownValue(&obj("DropdownFogDensity")), 2);
    EXPECT_EQ(text("PanelEditorNotice/TextEditorNotice"), "Undone: Fog density");
}

TEST_F(EditorUndo, CtrlSSavesWithoutMovingTheCameraAndATapWithinOneFrameCounts) {
    store(2);
    // The S of the chord must not also act as a camera key, so the position is compared before and
    // after saving.
    const engine::Vec3 before = obj("EditorCamera").transform.position;
    chord(engine::Key::S);
    EXPECT_TRUE(lightGreen());
    const engine::Vec3 after = obj("EditorCamera").transform.position;
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FLOAT_EQ(after.z, before.z);

    // The whole chord between two frames, as a quick keyboard delivers it.
    const std::string saved = bytes(levelFile(0));
    store(3);
    auto& in = world.runtime().input();
    // Four events land in one frame, and at its end both keys are up again. Looking only at which
    // keys are held would miss the chord, so the presses themselves have to count. The list takes
    // its type from the first element, the one that names std::pair.
    for (auto [key, down] : {std::pair{engine::Key::LeftControl, true}, {engine::Key::Z, true}, {engine::Key::Z, false},
                             {engine::Key::LeftControl, false}})
        in.queueKey(key, down);
    world.frames(1);
    // The snapshot was taken with position 2 stored, so equality means that the placement at 3 was
    // undone.
    EXPECT_EQ(bytes(levelFile(0)), saved);
}
