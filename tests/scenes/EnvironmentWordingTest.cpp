// What the editor says and shows around its stored entries: names instead of codes, pictures,
// marks, a summary whose rows do not overlap, and one-line reports of what went wrong.
#include "EnvironmentEditorFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "editor/EditorControls.h"
#include "engine/image/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "storage/GameDataScriptable.h"

using namespace envtest;
using forgeon::storage::GameFileNames;
using forgeon::ui::PendingImagePick;

namespace {

// Opens the forest level for every test and adds two readers, for the notice line and for a
// picture. It stores no enemy, so a test that needs one places it itself.
class EditorWording : public EnvironmentEditor {
protected:
    void SetUp() override {
        EnvironmentEditor::SetUp();
        openLevel("ForestScene", "FOREST", 0);
    }
    std::string notice() { return text("PanelEditorNotice/TextEditorNotice"); }
    // Returns a borrowed pointer, null when the object has no RawImage or shows no texture. The
    // tests use it to ask whether there is a picture and whether it is the same one, not to
    // compare pixels.
    const engine::Image* picture(std::string_view path) {
        auto* raw = obj(path).getComponent<engine::RawImage>();
        return raw ? raw->texture.get() : nullptr;
    }
};

}  // namespace

TEST_F(EditorWording, TheCartridgeQuestionNamesTheWeaponAndEachCountOnce) {
    const auto* cat = forgeon::editor::catalogue();
    ASSERT_NE(cat, nullptr);
    // The weapon is taken from the catalogue, the first one that uses cartridges, so the test does
    // not depend on a fixed code or name.
    const forgeon::storage::UserPlayerWeaponsData* weapon = nullptr;
    for (const auto& w : cat->userPlayerWeaponsData)
        if (w.hasThisWeaponCartrige && !weapon) weapon = &w;
    ASSERT_NE(weapon, nullptr);
    press("ButtonSetPlayerToUse");
    world.seconds(2.1);
    setSwitch("Toggle_Player_Stuff_weapon_" + weapon->weaponCode, true);
    ASSERT_TRUE(shown("PanelAmnoLoaderChoice"));
    EXPECT_EQ(text("TextCurrentAmnoWeaponName"), weapon->weaponName);
    EXPECT_FALSE(shown("TextCurrentAmnoCode")) << "the code is for the controller, not for the eyes";
    auto* counts = obj("PanelAmnoLoaderChoice/DropdownCartrigeNumber").getComponent<engine::Dropdown>();
    ASSERT_NE(counts, nullptr);
    std::vector<std::string> options;
    for (const auto& option : counts->options()) options.push_back(option.text);
    // adjacent_find sees only neighbouring duplicates, so the texts are sorted first. An option
    // listed twice far apart would otherwise go unnoticed.
    std::sort(options.begin(), options.end());
    EXPECT_EQ(std::adjacent_find(options.begin(), options.end()), options.end()) << "an option listed twice";
}

TEST_F(EditorWording, SkiesHavePicturesAndTheChosenCharacterItsMark) {
    press("ButtonSetScene");
    press("ButtonShowPanelSkyBox");
    for (int i = 0; i < 7; ++i) {
        const std::string sky = "PanelSetSkyBox/Toggle_" + std::to_string(i);
        EXPECT_NE(picture(sky + "/RawImageSkyPreview"), nullptr) << sky;
        // Searching backwards from position 0 finds the prefix only at the very start, so npos
        // means that the caption does not begin with it.
        EXPECT_EQ(text(sky).rfind("MEP_", 0), std::string::npos) << "an asset name as caption: " << text(sky);
    }

    const auto* cat = forgeon::editor::catalogue();
    // The test needs two different characters, one to choose and one to stay unmarked. It stops
    // here if the catalogue has fewer.
    ASSERT_TRUE(cat && cat->userPlayerCharacterData.size() >= 2);
    const std::string first = "ButtonPlayerCharacter_" + cat->userPlayerCharacterData[0].CharacterCode;
    const std::string second = "ButtonPlayerCharacter_" + cat->userPlayerCharacterData[1].CharacterCode;
    press("ButtonSetPlayerToUse");
    EXPECT_FALSE(shown(first + "/ImageChosen"));
    press(second);
    // The panel is opened again before the marks are read, so the mark has to follow from the
    // choice made and not just from the press.
    press("ButtonSetPlayerToUse");
    EXPECT_TRUE(shown(second + "/ImageChosen"));
    EXPECT_FALSE(shown(first + "/ImageChosen"));
}

TEST_F(EditorWording, TheHeaderIconFollowsTheGeneralSettings) {
    press("ButtonGeneralSettings");
    setSwitch("PanelGeneralSettingsIconContainerRoot/Toggle_3", true);
    EXPECT_EQ(picture("RawImageHeaderGameIcon"), forgeon::editor::builtInIcon(3).get());
    // A second choice without leaving the panel shows that the header follows each change and is
    // not set just once.
    setSwitch("PanelGeneralSettingsIconContainerRoot/Toggle_1", true);
    EXPECT_EQ(picture("RawImageHeaderGameIcon"), forgeon::editor::builtInIcon(1).get());
}

TEST_F(EditorWording, SummaryRowsReadAsSentencesWithTheEntriesBehindDetails) {
    press("ButtonSetEnemiesPositions");
    chooseEnemy(1);
    setSwitch("Toggle_Enemy_4", true);
    press("ButtonSaveOnPanelSetEnemy");
    press("ButtonSaveScene");
    world.frames(1);  // the list lays its rows out
    engine::GameObject* root = editor().PanelSaveGameScrollViewRoot.get();
    ASSERT_NE(root, nullptr);
    // Each pass: the rows never overlap, each has its sentence, and the stored entry shows only
    // with the details on.
    for (const bool details : {false, true}) {
        SCOPED_TRACE(details ? "details on" : "details off");
        // Starts again for each pass, because turning the details on changes the heights and so
        // the positions of the rows.
        float previousBottom = 0;
        bool sawEnemy = false;
        for (std::size_t i = 0; i < root->childCount(); ++i) {
            engine::GameObject& item = root->child(i);
            if (item.isDestroyed()) continue;
            auto* rt = item.getComponent<engine::RectTransform>();
            ASSERT_NE(rt, nullptr);
            // Rows lie at negative y below the top of the list, so the sign is turned to get a
            // distance downwards. A row at -60 with height 30 spans 60 to 90, and the next may
            // start at 89.5 or later, half a unit being allowed for rounding.
            const float top = -rt->anchoredPosition.y;
            EXPECT_GE(top + 0.5f, previousBottom) << "row " << i << " starts inside the row above";
            previousBottom = top + rt->sizeDelta.y;
            const std::string words = item.find("TextDataMeaning")->getComponent<engine::Label>()->text();
            const std::string entry = item.find("TextData")->getComponent<engine::Label>()->text();
            EXPECT_FALSE(words.empty()) << "row " << i;
            EXPECT_EQ(words.find("ENEMY_SPAWN_DATA"), std::string::npos) << words;
            EXPECT_EQ(item.find("TextData")->activeInHierarchy(), details);
            if (!details) {
                // The label is empty, not merely hidden. Whoever reads the entries from the rows
                // must therefore turn the details on first.
                EXPECT_EQ(entry, "") << "no stored text is kept behind a hidden row";
            }
            if (words.rfind("Position 4: ", 0) == 0) {
                // Remembers that the enemy's row came by. Without it an empty list, or one lacking
                // that row, would pass every check in the loop.
                sawEnemy = true;
                if (details) {
                    EXPECT_EQ(entry.rfind("ENEMY_SPAWN_DATA#POS_ON_SCENE=4@", 0), 0u) << entry;
                    EXPECT_GT(rt->sizeDelta.y, 60.0f) << "the record wraps onto several lines";
                }
            }
        }
        EXPECT_TRUE(sawEnemy);
        // Ends the first pass by turning the details on for the second. After the second pass the
        // switch is already on. The frame that follows lets the rows be laid out anew before they
        // are measured.
        setSwitch("ToggleSummaryDetails", true);
        world.frames(1);
    }
}

TEST_F(EditorWording, AddressesThatAreNoAddressesAreSaidAtOnceAndStillStored) {
    press("ButtonGeneralSettings");
    type("InputFieldGameSite", "example.com");
    EXPECT_NE(notice().find("is not a web address"), std::string::npos) << notice();
    EXPECT_EQ(color("TextInputFieldGameSite"), engine::Color::red());
    EXPECT_TRUE(fileExists(gameWide(GameFileNames::GameWide::WebUrl)));
    type("InputFieldGameSite", "https://example.com");
    // Correcting the address must take the red away again, so the colour follows the latest text.
    EXPECT_NE(color("TextInputFieldGameSite"), engine::Color::red());

    type("InputFieldSupportEmail", "support at example");
    EXPECT_NE(notice().find("is not a mail address"), std::string::npos) << notice();
    EXPECT_EQ(color("TextInputFieldSupportEmail"), engine::Color::red());
}

TEST_F(EditorWording, APickedFileThatIsNoPictureIsSaidInOneLine) {
    // The name ends in .png but the content is plain text, so the refusal has to come from reading
    // the file and not from its extension.
    const std::filesystem::path picked = world.folder() / "notes.png";
    std::ofstream(picked) << "not a picture at all";
    press("ButtonGeneralSettings");
    press("ButtonImportGameIcon");
    ASSERT_TRUE(PendingImagePick::pending());
    ASSERT_TRUE(PendingImagePick::answer(picked.string()));
    world.frames(3);
    EXPECT_TRUE(shown("PanelEditorNotice"));
    EXPECT_EQ(notice().rfind("That file is not a picture", 0), 0u) << notice();
    EXPECT_EQ(notice().find('\n'), std::string::npos);
    // A refused file leaves no icon behind, so the game does not appear to have an icon of its
    // own.
    EXPECT_FALSE(fileExists("playerIcon.png"));
}
