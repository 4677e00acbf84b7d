// Index: templates | header | positions panel | player panel |
//        cartridge panel | scene settings | general settings | save panel | other canvases | build
#include "scenes/EnvironmentSceneBuilder.h"

#include <array>
#include <string>
#include <vector>

#include "editor/EditorControls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "editor/ExtraInfoContainer.h"
#include "editor/GameIconImport.h"
#include "editor/KelGameSavedDataController.h"
#include "editor/EditorShortcuts.h"
#include "editor/MainGameController.h"
#include "engine/core/GameObject.h"
#include "storage/GameDataScriptable.h"
#include "storage/flow/SceneNames.h"
#include "scenes/environment/EnvironmentUiKit.h"
#include "shell/TranslateUI.h"
#include "scenes/TranslatedCaptions.h"
#include "ui/image/KelGetScreenShoot.h"
#include "scenes/environment/EnvironmentWorld.h"
#include "kit/KitRig.h"
#include "scenes/play/PlayContent.h"

using namespace forgeon::shell;

using namespace forgeon::editor;

using namespace forgeon::ui;

namespace forgeon::scenes {
using storage::SceneNames;

namespace {

using engine::Color;
using engine::GameObject;
using envui::Box;

// The place in this list is the sky's number. Switch "Toggle_<n>", caption n of kSkyCaptions,
// picture "sky_<n>" and slot n of SkyBoxes all go by it, so a change of order here must be made in
// the captions and pictures too. The array lives as long as the program, which lets plain pointers
// to it be handed out.
constexpr std::array<std::string_view, 7> kSkyNames = {
    "MEP_MS", "MEP_Sky_01", "MEP_Sky_02", "MEP_Sky_03", "AEP_Skybox_01", "AEP_Skybox_02", "MEP_MoonShine"};

// ===================================================================== templates

void buildEnemyChoiceItem(GameObject& root) {
    // The background is 80 of the row's 84 units high, which leaves a strip of 4 units free at its
    // foot.
    envui::setBox(root, {0, 0, 560, 84});
    envui::image(root, "Background", {0, 0, 560, 80}, envui::kOverlayColor);
    envui::rawImage(root, "MapImage", {8, 8, 64, 64});
    envui::label(root, "name", "", {84, 8, 300, 64}, 20);
    // A template function is given only its root, so there is no controller to name here; the link
    // is left to autoFindController at the end.
    GameObject& useIt = translatedCaption(envui::button(root, "ButtonUseIt", "Use It", {400, 18, 140, 44}, nullptr,
                                      "gotClickOnPanelSetEnemySelectIt"));
    // The enemy code travels in a hidden label of the button.
    GameObject& code = envui::label(useIt, "TextCode", "", {0, 0, 1, 1}, 1);
    code.setActive(false);
    envui::autoFindController(useIt);
}

// The editor grows a row to its wrapped text, and shows what a coded entry means below it.
// A row of the save summary: its sentence, and under it the stored entry (shown with the details).
void buildSummaryRow(GameObject& root) {
    // The stored entry starts at y 26, exactly where the row's own 26 units end, so a row without
    // details keeps no room for it.
    envui::setBox(root, {0, 0, 600, 26});
    envui::label(root, "TextDataMeaning", "", {4, 0, 592, 26}, 16);
    GameObject& entry = envui::label(root, "TextData", "", {20, 26, 576, 22}, 13, Color{0.72f, 0.84f, 1.0f, 1});
    entry.setActive(false);
}

// ===================================================================== editing canvas parts

struct Editor {
    // The object the controls report to. build sets all three pointers before it calls
    // buildEditingCanvas, and the panel builders use them without asking.
    GameObject* controller = nullptr;
    // The controller component; the builders put the panels and fields they make into its members.
    MainGameController* main = nullptr;
    // Not null once build has run its fallback to the desert look; the positions panel takes its
    // number of positions from here.
    const EnvironmentLook* look = nullptr;
};

// The header is 96 units high, so panels begin 8 units below it.
constexpr float kPanelTop = 104;
// The box ends at 8 + 1264 = 1272, which leaves 8 units on both sides under the 1280-wide header.
// The side panel below ends at 856 + 416 = 1272 as well, so the right edges line up.
constexpr Box kMainPanelBox{8, kPanelTop, 1264, 608};
// The panels that change the level's look stand at the right edge, so the level stays in sight,
// live and steerable, while they are open.
constexpr Box kSidePanelBox{856, kPanelTop, 416, 608};

// Captions go through translated(); the value labels do not and start empty, because they hold the
// level's own data.
void buildHeader(GameObject& canvas, Editor& ed) {
    GameObject& top = envui::panel(canvas, "PanelTopView", {0, 0, 1280, 96});
    // Captions wide enough for every language's word, each value right after its caption.
    translated(envui::label(top, "createScene_TextGameLevelLabel", "Level:", {16, 8, 110, 32}, 20));
    // The caption before it ends at 16 + 110 = 126 and the value begins at 128. The other pairs
    // keep the same gap of 2, so a wider caption needs its value moved too.
    envui::label(top, "createScene_TextGameLevelValue", "", {128, 8, 50, 32}, 20);
    translated(envui::label(top, "createScene_TextGameNameLabel", "Game:", {180, 8, 90, 32}, 20));
    envui::label(top, "createScene_TextGameNameValue", "", {272, 8, 200, 32}, 20);
    translated(envui::label(top, "createScene_TextGameSceneTypeLabel", "Scene:", {476, 8, 100, 32}, 20));
    envui::label(top, "createScene_TextGameSceneTypeValue", "", {578, 8, 120, 32}, 20);
    // Undo and redo of the last change (also Ctrl+Z and Ctrl+Y); usable while there is one.
    translatedCaption(envui::button(top, "ButtonUndo", "Undo", {700, 6, 140, 36}, ed.controller));
    translatedCaption(envui::button(top, "ButtonRedo", "Redo", {846, 6, 140, 36}, ed.controller));
    envui::rawImage(top, "RawImageHeaderGameIcon", {996, 4, 40, 40});
    // Green and "Game saved" exactly when the package holds every change (Ctrl+S saves); the controller
    // writes it in the chosen language, beside its light however long the words.
    envui::label(top, "TextIsSceneSaved", "Not saved", {1040, 8, 156, 32}, 18)
        .getComponent<engine::Label>()
        ->alignment = engine::TextAlign::MiddleRight;
    // Starts red to agree with the label's first text, "Not saved"; the light and the words have
    // to change together.
    envui::image(top, "ImageIsSceneSavedOnTopViewPanel", {1200, 10, 28, 28}, Color::red());

    const std::pair<const char*, const char*> buttons[] = {
        {"ButtonSetEnemiesPositions", "Enemies"}, {"ButtonSetPlayerToUse", "Player"},
        {"ButtonSetScene", "Environment"},       {"ButtonGeneralSettings", "General"},
        {"ButtonSaveScene", "Save Game"},        {"ButtonExit", "Exit"}};
    float x = 16;
    for (const auto& [name, caption] : buttons) {
        translatedCaption(envui::button(top, name, caption, {x, 48, 190, 40}, ed.controller));
        // A button of 190 and a gap of 16. The sixth starts at 16 + 5 * 206 = 1046 and ends at
        // 1236; a seventh would start at 1252 and run past the 1280-wide header.
        x += 206;
    }
}

// How to move around the 3D view, along its foot; the centred panels cover it while they are open.
// It ends left of the side panels (kSidePanelBox), which leave the view in sight, and a language
// whose hint is longer wraps it onto a second line there.
void buildViewHint(GameObject& canvas) {
    // Ends at 8 + 840 = 848, 8 units before the side panels at 856. It is built before the panels,
    // and that order lets the centred ones cover it.
    GameObject& hint = envui::image(canvas, "PanelViewHint", {8, 668, 840, 46}, {0.04f, 0.05f, 0.08f, 0.78f});
    GameObject& text = translated(envui::label(hint, "TextViewHint",
                                               "Right-drag: orbit   Middle or Shift+right-drag: pan   Wheel: zoom   "
                                               "W A S D: move   Click a marker: choose its position",
                                               {10, 2, 820, 42}, 15, {0.92f, 0.94f, 0.98f, 1}));
    // The hint shows; clicks pass through it to the world.
    for (GameObject* o : {&hint, &text})
        for (engine::Graphic* g : o->getComponents<engine::Graphic>()) g->raycastTarget = false;
}

// Builds one grid cell per enemy position of the look, and over the grid two panels of its own:
// the enemy group at one position and the choice of an enemy. Both are children of this panel, so
// they disappear with it, and both start closed.
void buildPositionsPanel(GameObject& canvas, Editor& ed) {
    GameObject& panel = envui::panel(canvas, "BasicGameCharacterPositions", kMainPanelBox);
    ed.main->BasicGameCharacterPositions = &panel;
    translated(envui::label(panel, "TextPositionsTitle", "Enemy positions", {16, 8, 300, 32}, 22));
    envui::rawImage(panel, "RawImageCurrentSelectedEnemy", {330, 4, 56, 56});
    // Opens the enemy choice while no position is being edited yet, so a first enemy can be chosen.
    translatedCaption(envui::button(panel, "ButtonSelectEnemyToUse", "Choose Enemy", {400, 12, 200, 40}, ed.controller,
                  "gotClickOnPanelSetEnemy"));
    // The editor's panels are tabs under the header: no backdrop, Escape closes them.
    envui::modal(panel, &translatedCaption(envui::button(panel, "ButtonBackFromEnemySettings", "Close", {1100, 12, 148, 40}, ed.controller)),
                 envui::Backdrop::None);

    // The number of cells differs by environment, and the cell size below depends on it.
    const int count = ed.look->positions;
    // Composed with its number, so translated here rather than by a record per position.
    const std::string positionWord = TranslateUI::textFor("TextPositionWord", "Pos");
    const int columns = 10;
    // Rows shrink above 50 positions so that the grid stays in the panel, which is 608 high. With
    // 100 positions there are 10 rows: 68 + 10 * 52 = 588 fits, while rows of 64 would reach 708.
    // In width, 10 + 10 * 124 = 1250 stays under 1264.
    const float cellW = 124, cellH = count > 50 ? 52 : 64;
    for (int n = 0; n < count; ++n) {
        // Position 23 in a grid of up to 50 stands in column 3 and row 2: x is 10 + 3 * 124 = 382,
        // and y in the next line is 68 + 2 * 64 = 196.
        const float x = 10 + static_cast<float>(n % columns) * cellW;
        const float y = 68 + static_cast<float>(n / columns) * cellH;
        // The position's number, counted from 0, ends the names of the switch and of its two
        // buttons, and so ties each control to its position.
        const std::string num = std::to_string(n);
        GameObject& sw = envui::toggle(panel, "Toggle_Enemy_" + num, positionWord + " " + num, {x, y, 116, 24}, false,
                                       ed.controller, {"ToggleOnSetEnemyPositionChange"});
        // Composed with its number above, so named apart from translated captions.
        if (GameObject* caption = sw.find("Label")) caption->setName("TextPosition");
        // "stored" or "free", written by the controller in the chosen language.
        envui::label(sw, "TextSaved", "free", {0, 24, 58, 20}, 12, Color::red());
        envui::button(sw, "ButtonInfo_" + num, "i", {60, 24, 24, 22}, ed.controller,
                      "ButtonsClickShowEnemyPositionInfo");
        // Reports to the same operation as the info button; the two differ by the first part of
        // their names, so the prefixes must stay distinct.
        envui::button(sw, "ButtonDelete_" + num, "x", {88, 24, 24, 22}, ed.controller,
                      "ButtonsClickShowEnemyPositionInfo");
    }

    // Centred in the panel: (1264 - 440) / 2 = 412. The enemy choice below follows the same rule
    // with (1264 - 600) / 2 = 332.
    GameObject& setEnemy = envui::panel(panel, "PanelSetEnemy", {412, 100, 440, 400}, envui::kOverlayColor);
    ed.main->PanelSetEnemy = &setEnemy;
    translated(envui::label(setEnemy, "TextSetEnemyTitle", "Enemy group at this position", {16, 8, 408, 32}, 20));
    const std::pair<const char*, std::vector<std::string>> rows[] = {
        {"DropdownResurrectTimes", {"Never comes back", "Comes back once", "Comes back twice", "Comes back 5 times"}},
        {"DropdownHowManyEnemyWave", {"1 enemy", "2 enemies", "3 enemies", "5 enemies"}},
        {"DropdownHuntAtMeter", {"Hunts from the start", "Hunts at 30 m", "Hunts at 60 m", "Hunts at 100 m"}},
        {"DropdownStartShootAtMeter",
         {"Shoots at 2 m", "Shoots at 10 m", "Shoots at 20 m", "Shoots at 50 m", "Shoots at 100 m"}},
    };
    float y = 52;
    for (const auto& [name, options] : rows) {
        translatedOptions(envui::dropdown(setEnemy, name, options, {16, y, 408, 40}));
        // The four lists start at 52, 108, 164 and 220, and the last ends at 260. A fifth would
        // start at 276 and run into the button at 290.
        y += 56;
    }
    // Has the same name and operation as the button in the title row of the positions panel, so a
    // handler that goes by name treats both presses alike.
    translatedCaption(envui::button(setEnemy, "ButtonSelectEnemyToUse", "Choose Enemy", {16, 290, 408, 40}, ed.controller,
                  "gotClickOnPanelSetEnemy"));
    // The Cancel button is also the one handed to modal as its way out. Unlike the editor's tabs,
    // this panel keeps modal's default backdrop, since it is a question asked over the grid.
    envui::modal(setEnemy, &translatedCaption(envui::button(setEnemy, "ButtonExitOnPanelSetEnemy", "Cancel", {16, 344, 196, 40},
                                          ed.controller, "gotClickOnPanelSetEnemy")));
    translatedCaption(envui::button(setEnemy, "ButtonSaveOnPanelSetEnemy", "Store", {228, 344, 196, 40}, ed.controller,
                  "gotClickOnPanelSetEnemy"));
    setEnemy.setActive(false);

    // Built after PanelSetEnemy so that it draws above it: the choice can be opened from that
    // panel as well as from the title row.
    GameObject& choose = envui::panel(panel, "ChooseEnemyToUseOnSetEnemies", {332, 60, 600, 520}, envui::kOverlayColor);
    ed.main->ChooseEnemyToUseOnSetEnemies = &choose;
    translated(envui::label(choose, "TextChooseEnemyTitle", "Choose an enemy", {16, 8, 420, 32}, 20));
    GameObject& list = envui::scrollList(choose, "ScrollViewEnemies", {16, 48, 568, 456}, "ChooseEnemiesButtonRoot");
    // The path must end in the name given to scrollList as its last argument. If only one of the
    // two is renamed, the search finds nothing and the controller has no root for its list.
    ed.main->ChooseEnemiesButtonRoot = list.find("Viewport/ChooseEnemiesButtonRoot");
    envui::modal(choose, &translatedCaption(envui::button(choose, "ButtonCloseChooseEnemy", "Close", {452, 8, 132, 36}, ed.controller,
                                        "gotClickOnPanelSetEnemy")));
    choose.setActive(false);

    panel.setActive(false);
}

void buildPlayerPanel(GameObject& canvas, Editor& ed) {
    GameObject& panel = envui::panel(canvas, "PanelPlayerCharacterChoice", kMainPanelBox);
    ed.main->PanelPlayerCharacterChoice = &panel;
    translated(envui::label(panel, "TextPlayerTitle", "Player: equipment, character and extras", {16, 8, 600, 32}, 22));
    envui::modal(panel, &translatedCaption(envui::button(panel, "ButtonBackFromPlayerChoice", "Close", {1100, 8, 148, 40}, ed.controller)),
                 envui::Backdrop::None);

    translated(envui::label(panel, "TextWeaponsTitle", "Weapons and items", {16, 56, 400, 28}, 18));
    std::vector<int> codes;
    // 14 codes here and 3 in the next line make 17 switches. At four in a row they take five rows,
    // the last of which ends at 90 + 4 * 40 + 32 = 282, above the next title at 300.
    for (int c = 0; c <= 13; ++c) codes.push_back(c);
    for (int c = 1000; c <= 1002; ++c) codes.push_back(c);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string code = std::to_string(codes[i]);
        // The place goes by the index in the list, not by the code: code 1000 has index 14, so it
        // stands at x = 16 + 2 * 300 = 616 and y = 90 + 3 * 40 = 210.
        const float x = 16 + static_cast<float>(i % 4) * 300;
        const float y = 90 + static_cast<float>(i / 4) * 40;
        // Stays as the caption, for example "Item 7", when there is no catalogue or the catalogue
        // does not know the code.
        std::string caption = "Item " + code;
        if (const auto* cat = editor::catalogue())
            if (const auto* weapon = cat->findWeapon(code)) caption = weapon->weaponName;
        translatedCaption(envui::toggle(panel, "Toggle_Player_Stuff_weapon_" + code, caption, {x, y, 290, 32}, false,
                                        ed.controller, {"ToggleOnSetPlayerStuffChange"}));
    }

    translated(envui::label(panel, "TextExtrasTitle", "Level extras", {16, 300, 400, 28}, 18));
    translatedCaption(envui::toggle(panel, "Toggle_Game_Add_Mines", "Mines", {16, 334, 240, 32}, false, ed.controller,
                  {"onGenericToggleChange"}));
    translatedCaption(envui::toggle(panel, "Toggle_Game_Add_Explosive_barrels", "Explosive barrels", {276, 334, 260, 32}, false,
                  ed.controller, {"onGenericToggleChange"}));
    // Unlike the other two extras, this switch reports to two operations: the one they share and
    // one of its own.
    GameObject& survivor = translatedCaption(envui::toggle(panel, "Toggle_Game_ModeSurviver", "Survivor mode",
                                                           {556, 334, 240, 32}, false, ed.controller,
                                                           {"onGenericToggleChange", "Toggle_Game_ModeSurviverOnChange"}));
    GameObject& survivorText = translated(envui::label(survivor, "TextGameModeSurvivor", "Hunger and thirst are on",
                                                       {0, 34, 300, 24}, 14, Color{1.0f, 0.8f, 0.3f, 1}));
    // Hidden to agree with the switch, which starts off.
    survivorText.setActive(false);

    translated(envui::label(panel, "TextCharacterTitle", "Player character", {16, 388, 400, 28}, 18));
    float x = 16;
    const auto* cat = editor::catalogue();
    // Without a catalogue the loop runs over an empty list. decltype only takes the member's type
    // and does not evaluate cat, so the null pointer is not followed. With a catalogue the
    // conditional yields a copy of the list, which lives until the loop ends.
    for (const auto& character : cat ? cat->userPlayerCharacterData : decltype(cat->userPlayerCharacterData){}) {
        GameObject& b = translatedCaption(envui::button(panel, "ButtonPlayerCharacter_" + character.CharacterCode,
                                                        character.CharacterName, {x, 422, 180, 44}, ed.controller,
                                                        "ButtonsGotPlayerToUseChoice"));
        // Carries the character's code with its button; it is inactive, so the player sees only
        // the name.
        GameObject& code = envui::label(b, "CharacterCode", character.CharacterCode, {0, 0, 1, 1}, 1);
        code.setActive(false);
        // Shown under the character the person chose.
        GameObject& chosenMark = envui::image(b, "ImageChosen", {0, 46, 180, 6}, Color{1.0f, 0.78f, 0.2f, 1});
        chosenMark.setActive(false);
        // A button of 180 and a gap of 12. The sixth ends at 16 + 5 * 192 + 180 = 1156; a seventh
        // would reach 1348, past the panel's width of 1264.
        x += 192;
    }
    GameObject& chosen = envui::rawImage(panel, "RawImagePlayerPosition", {16, 480, 110, 110});
    // The controller gets the picture component itself here, not the object as with the panels.
    ed.main->RawImagePlayerPosition = envui::rawImageOf(chosen);
    panel.setActive(false);
}

// A question of the player panel: it lives inside it, so it closes with it, and holds the interface while open.
void buildCartridgePanel(GameObject& playerPanel, Editor& ed) {
    // The box is given inside the player panel, so the panel's own corner is taken off: 440 - 8 =
    // 432 and 220 - 104 = 116. On the screen it stands at 440, 220, in the middle of the 1280
    // units of width.
    GameObject& panel = envui::panel(playerPanel, "PanelAmnoLoaderChoice",
                                     {440 - kMainPanelBox.x, 220 - kMainPanelBox.y, 400, 260}, envui::kOverlayColor);
    ed.main->PanelAmnoLoaderChoice = &panel;
    translated(envui::label(panel, "TextAmnoTitle", "Cartridge pickups for", {16, 10, 368, 32}, 20));
    envui::label(panel, "TextCurrentAmnoWeaponName", "", {16, 44, 368, 32}, 20, Color{1.0f, 0.85f, 0.4f, 1});
    // The stuff code travels in a hidden label; the person reads the weapon's name above.
    GameObject& codeLabel = envui::label(panel, "TextCurrentAmnoCode", "", {316, 10, 70, 32}, 20);
    codeLabel.setActive(false);
    GameObject& flag = envui::label(panel, "TextCurrentAmnoCodeIsOn", "", {16, 44, 100, 24}, 14);
    // Takes the same place as the weapon's name, so it has to stay inactive or the two texts would
    // lie over each other.
    flag.setActive(false);
    // The captions for 1 to 5 cartridges stand at the index of the same number, with "Unlimited"
    // at 6. An option put in between would shift those after it.
    translatedOptions(envui::dropdown(panel, "DropdownCartrigeNumber",
                    // Options 0 and 1 both store one cartridge; 0 is the untouched choice.
                    {"Choose how many (1 if not chosen)", "1 cartridge", "2 cartridges", "3 cartridges", "4 cartridges",
                     "5 cartridges", "Unlimited"},
                    {16, 84, 368, 44}));
    // Ok both confirms and serves as modal's way out; the question has no separate cancel.
    envui::modal(panel, &translatedCaption(envui::button(panel, "ButtonBackFromSetCartrigeNumber", "Ok", {16, 196, 368, 48},
                                       ed.controller, "ButtonBackFromSetCartrigeNumberAction")));
    panel.setActive(false);
}

// Holds two pages in one side panel, the light page and the sky page. They fill the same box, so
// just one may be active at a time; the sky page is turned off at the end, which makes the light
// page the first to show.
void buildSceneSettings(GameObject& canvas, Editor& ed) {
    GameObject& panel = envui::panel(canvas, "PanelSceneSettings", kSidePanelBox);
    ed.main->PanelSceneSettings = &panel;
    // Its content keeps above the foot of the screen, where the editor's one-line notice shows.
    envui::modal(panel, &translatedCaption(envui::button(panel, "ButtonExitSceneSettings", "Close", {280, 8, 120, 36}, ed.controller)),
                 envui::Backdrop::None);

    GameObject& light = envui::container(panel, "PanelSceneSettingsLight", {0, 0, 416, 608});
    ed.main->PanelSetLight = &light;
    // The title ends at 272, just left of the Close button at 280. That button belongs to the
    // panel around both pages, so the sky title keeps to the same width.
    translated(envui::label(light, "TextLightTitle", "Light, environment colour and fog", {16, 6, 256, 48}, 17));
    // The two colour switches have no controller and no operations, so turning them reports
    // nothing; the controller is given their components below and can read which one is on.
    GameObject& lightSwitch = translatedCaption(envui::toggle(light, "ToggleColorLight", "Edit the light colour", {16, 60, 384, 30},
                                            true, nullptr, {}));
    GameObject& envSwitch = translatedCaption(envui::toggle(light, "ToggleColorEnvironment", "Edit the environment colour",
                                          {16, 94, 384, 30}, false, nullptr, {}));
    // Grouped so that the one picker below them edits a single colour at a time; the light colour
    // is the one that starts on.
    envui::groupToggles({&lightSwitch, &envSwitch}, false);
    ed.main->ToggleColorLight = envui::toggleComponent(lightSwitch);
    ed.main->ToggleColorEnvironment = envui::toggleComponent(envSwitch);

    GameObject& field = envui::colorPicker(light, "ColorPicker", {16, 128, 384, 212}, "ColorPickeInputFiels",
                                           ed.controller);
    ed.main->ColorPickeInputFiels = envui::inputFieldOf(field);
    translatedCaption(envui::button(light, "ButtonGetColorFromPicker", "Store colour", {16, 346, 188, 40}, ed.controller));
    translatedCaption(envui::button(light, "ButtonGetColorResetDafault", "Default colours", {212, 346, 188, 40}, ed.controller));
    GameObject& fog = translatedCaption(envui::toggle(light, "ToggleWantFog", "Fog", {16, 394, 384, 30}, false, ed.controller,
                                    {"onTogleSkyWantFog"}));
    ed.main->ToggleWantFog = envui::toggleComponent(fog);
    // Options in the order of storage::FogChoices.
    translated(envui::label(light, "TextFogDensity", "Fog density", {16, 428, 188, 22}, 15));
    // Both fog lists report to the same operation, so a change in either leads to the same
    // handler.
    translatedOptions(envui::dropdown(light, "DropdownFogDensity", {"Very thin", "Thin", "Medium", "Thick", "Very thick"},
                                      {16, 452, 188, 36}, ed.controller, "onFogLookChange"));
    translated(envui::label(light, "TextFogStart", "Fog begins", {212, 428, 188, 22}, 15));
    translatedOptions(envui::dropdown(light, "DropdownFogStart", {"At once", "After 10 m", "After 20 m", "After 40 m",
                                                                  "After 80 m"},
                                      {212, 452, 188, 36}, ed.controller, "onFogLookChange"));
    // Ends at 538. The notice line starts at 688 on the canvas, which is 688 - 104 = 584 inside
    // this panel, so new controls have to stay above that.
    translatedCaption(envui::button(light, "ButtonShowPanelSkyBox", "Sky", {16, 498, 384, 40}, ed.controller));

    GameObject& sky = envui::container(panel, "PanelSetSkyBox", {0, 0, 416, 608});
    ed.main->PanelSetSkyBox = &sky;
    translated(envui::label(sky, "TextSkyTitle", "Sky", {16, 8, 256, 32}, 22));
    std::vector<GameObject*> skySwitches;
    // What each sky looks like, in words and in a small picture beside its switch.
    constexpr std::array<std::string_view, 7> kSkyCaptions = {"Clear morning", "Bright day",  "Overcast",
                                                              "Sunset",        "Violet dusk", "Storm",
                                                              "Moonlit night"};
    // The count 7 must match kSkyNames and kSkyCaptions. For i = 3 the switch is "Toggle_3" with
    // the caption "Sunset", the picture "sky_3" and y = 56 + 3 * 44 = 188, and it stands for
    // "MEP_Sky_03".
    for (int i = 0; i < 7; ++i) {
        // The icon switches of the general settings use names of the same form, so a search for
        // "Toggle_0" has to start from its own container and not from the canvas.
        const std::string name = "Toggle_" + std::to_string(i);
        GameObject& sw = translatedCaption(envui::toggle(sky, name, kSkyCaptions[static_cast<std::size_t>(i)],
                                                         {16, 56 + 44.0f * static_cast<float>(i), 320, 36}, false,
                                                         ed.controller, {"onTogleSkyBoxChange"}));
        GameObject& picture = envui::rawImage(sw, "RawImageSkyPreview", {328, 0, 64, 36});
        envui::showPicture(picture, editor::pictureNamed("sky_" + std::to_string(i)));
        skySwitches.push_back(&sw);
    }
    // No sky is on before the scene restores the level's sky; afterwards one always is.
    envui::groupToggles(skySwitches, true);
    // The last sky switch ends at 56 + 6 * 44 + 36 = 356, which leaves 24 units before this
    // button. An eighth sky would need it moved down.
    envui::modal(sky, &translatedCaption(envui::button(sky, "ButtonExitPanelSetSkyBox", "Back", {16, 380, 320, 44}, ed.controller)),
                 envui::Backdrop::None);
    sky.setActive(false);
    panel.setActive(false);
}

void buildGeneralSettings(GameObject& canvas, Editor& ed) {
    GameObject& panel = envui::panel(canvas, "PanelGeneralSettings", kMainPanelBox);
    ed.main->PanelGeneralSettings = &panel;
    translated(envui::label(panel, "TextGeneralTitle", "General settings of the game", {16, 8, 600, 32}, 22));
    envui::modal(panel, &translatedCaption(envui::button(panel, "ButtonExitgeneralsettings", "Close", {1100, 8, 148, 40}, ed.controller)),
                 envui::Backdrop::None);

    GameObject& icons = envui::container(panel, "PanelGeneralSettingsIconContainerRoot", {16, 52, 1232, 176});
    // Kept by the controller as the root of the icon switches, whose names are unique only inside
    // it.
    ed.main->PanelGeneralSettingsIconContainerRoot = &icons;
    std::vector<GameObject*> iconSwitches;
    const auto* cat = editor::catalogue();
    // Without a catalogue there are no built-in icons, and the player's own icon is the only
    // switch in the group.
    const int builtIn = cat ? static_cast<int>(cat->defaultIconTextures.size()) : 0;
    // Built-in icons in a row (the switch's box at the left, the picture beside it).
    for (int code = 0; code < builtIn && code < 13; ++code) {
        // At most 13 icons fit: the last starts at 12 * 94 = 1128 and ends at 1216, inside the
        // container's 1232. One more would end at 1310. The limit also keeps the built-in codes
        // well below 100, which stands for the own icon.
        const float x = static_cast<float>(code) * 94;
        GameObject& sw = envui::toggle(icons, "Toggle_" + std::to_string(code), "", {x, 0, 88, 84}, false,
                                       ed.controller, {"onToggleGameIconChange"});
        GameObject& pic = envui::rawImage(sw, "RawImageIcon_" + std::to_string(code), {30, 14, 56, 56});
        envui::showPicture(pic, editor::builtInIcon(code));
        iconSwitches.push_back(&sw);
    }
    // The player's own icon below them: its switch, its preview and the import.
    GameObject& custom = translatedCaption(envui::toggle(icons, "Toggle_100", "Own icon", {0, 92, 150, 84}, false,
                                                         ed.controller, {"onToggleGameIconChange"}));
    // Joins the group of the built-in icons, so that one icon is chosen among all of them. The 100
    // in its name is the code GameIconChoice::kCustomIconCode uses for the custom picture.
    iconSwitches.push_back(&custom);
    // A child of the container and not of its switch, unlike the built-in pictures. It has to
    // exist before attachGameIconImport is called, which is given it by this name.
    envui::rawImage(icons, "RawImageIcon_100", {158, 92, 84, 84});
    envui::groupToggles(iconSwitches, true);
    // Has no controller and no operation, because attachGameIconImport below is what gives the
    // button its work.
    GameObject& import = translatedCaption(
        envui::button(icons, "ButtonImportGameIcon", "Import icon", {256, 112, 180, 44}, nullptr, ""));
    editor::attachGameIconImport(import, icons.find("RawImageIcon_100"));

    const std::pair<const char*, const char*> fields[] = {
        {"InputFieldGameDescription", "Description"},    {"InputFieldGameSite", "Web site"},
        {"InputFieldSupportEmail", "Support e-mail"},    {"InputFieldFacebookSite", "Social page"},
        {"InputFieldTwitterPage", "Second social page"}, {"InputFieldLevelDescription", "Level introduction"}};
    // Goes in step with fields: entry i handles the text of field i, as entry 2 does for the
    // support e-mail. Changing the order of one list alone would send a text to another field's
    // operation.
    const char* operations[] = {"onGameDescriptionEndEdit", "onGameGameWebSiteEndEdit", "onGameSupportEMailEndEdit",
                                "onGameFacebookPageEndEdit", "onGameTwitterPageEndEdit", "onGameLevelIntroEndEdit"};
    // The fields start at 240, 332, 384, 436, 488 and 540, so the last ends at 580, just above the
    // notice line at 584 in this panel's units.
    float y = 240;
    for (int i = 0; i < 6; ++i) {
        translated(envui::label(panel, std::string("Text") + fields[i].first, fields[i].second, {16, y, 220, 40}, 18));
        // Only the description takes several lines; it is 80 high instead of 40, and so the step
        // after it is 92 instead of 52.
        const bool multi = i == 0;
        translatedCaption(envui::inputField(panel, fields[i].first, {240, y, 1000, multi ? 80.0f : 40.0f}, ed.controller,
                                            operations[i], multi));
        y += multi ? 92 : 52;
    }
    panel.setActive(false);
}

void buildSavePanel(GameObject& canvas, Editor& ed) {
    GameObject& panel = envui::panel(canvas, "PanelSaveGame", kMainPanelBox);
    ed.main->PanelSaveGame = &panel;
    translated(envui::label(panel, "TextSaveTitle", "Save the game", {16, 8, 400, 32}, 22));
    // Its counterpart in each summary row is the label "TextData", which buildSummaryRow leaves
    // hidden.
    translatedCaption(envui::toggle(panel, "ToggleSummaryDetails", "Details", {900, 12, 180, 32}, false, ed.controller,
                                    {"onToggleSummaryDetails"}));
    envui::modal(panel, &translatedCaption(envui::button(panel, "ButtonExitPanelSaveGame", "Close", {1100, 8, 148, 40}, ed.controller)),
                 envui::Backdrop::None);
    translated(envui::label(panel, "TextLevelsNumberLabel", "Levels:", {16, 56, 120, 28}, 18));
    envui::label(panel, "TextLevelsNumberValue", "", {140, 56, 100, 28}, 18);
    GameObject& icon = translated(envui::label(panel, "TextGameIcon", "Icon:", {16, 96, 120, 28}, 18));
    // A child of the label, so its box counts from there: 16 + 124 = 140, in line with the number
    // of levels above.
    envui::rawImage(icon, "RawImageGameIcon", {124, 0, 96, 96});
    translated(envui::label(panel, "TextGameDescriptionLabel", "Description:", {16, 210, 200, 28}, 18));
    envui::label(panel, "TextGameDescription", "", {16, 240, 560, 90}, 16);
    translated(envui::label(panel, "TextGameWebSiteLabel", "Web site:", {16, 340, 200, 28}, 18));
    envui::label(panel, "TextGameWebSite", "", {16, 370, 560, 40}, 16);
    translated(envui::label(panel, "TextGameSupportURLLabel", "Support e-mail:", {16, 420, 200, 28}, 18));
    envui::label(panel, "TextGameSupportURL", "", {16, 450, 560, 40}, 16);

    GameObject& list = envui::scrollList(panel, "ScrollViewSummary", {600, 56, 648, 460}, "PanelSaveGameScrollViewRoot");
    // The same rule as for the enemy list: the end of the path and the name given to scrollList
    // must agree.
    ed.main->PanelSaveGameScrollViewRoot = list.find("Viewport/PanelSaveGameScrollViewRoot");
    translated(envui::label(panel, "TextCanSaveTheGame", "Ready to save:", {600, 540, 160, 40}, 18));
    envui::image(panel, "ImageCanSaveTheGame", {764, 546, 28, 28}, Color::red());
    translatedCaption(envui::button(panel, "ButtonSaveGameLevelPanelSaveGame", "Save the game", {848, 532, 400, 56}, ed.controller));
    panel.setActive(false);
}

// Builds the canvas from back to front, since later children draw above earlier ones. Moving a
// call therefore changes what covers what.
void buildEditingCanvas(Editor& ed) {
    GameObject& canvas = envui::canvas("CanvasCreateEditGameLevel", 0);
    ed.main->CanvasCreateEditGameLevel = &canvas;
    buildHeader(canvas, ed);
    buildViewHint(canvas);
    buildPositionsPanel(canvas, ed);
    // Stores PanelPlayerCharacterChoice, the parent that buildCartridgePanel is given further
    // down, so it has to run before that call.
    buildPlayerPanel(canvas, ed);
    buildSceneSettings(canvas, ed);
    buildGeneralSettings(canvas, ed);
    buildSavePanel(canvas, ed);
    // Last in the player panel, so the question draws above the panel's switches.
    buildCartridgePanel(*ed.main->PanelPlayerCharacterChoice.get(), ed);
    // The editor's one-line messages (undo, saving, refused input), above everything.
    // At the foot, below the lowest field of every panel.
    GameObject& notice = envui::panel(canvas, "PanelEditorNotice", {200, 688, 880, 30}, envui::kOverlayColor);
    envui::label(notice, "TextEditorNotice", "", {10, 2, 860, 26}, 16);
    // Hidden until there is a message to show.
    notice.setActive(false);
}

// ===================================================================== other canvases

GameObject& buildPauseHolder() {
    GameObject& holder = envui::canvas("_extraContainerController", 5);
    auto& extra = holder.addComponent<ExtraInfoContainer>();
    GameObject& paused = envui::panel(holder, "PanelGamePaused", {390, 260, 500, 200}, envui::kOverlayColor);
    translated(envui::label(paused, "TextGamePaused", "Paused", {20, 30, 460, 60}, 40));
    translated(envui::label(paused, "TextGamePausedHint", "Press Escape to go on", {20, 110, 460, 40}, 20));
    // Only the panel is turned off. The holder stays active, and with it the ExtraInfoContainer
    // that has to show the panel later.
    paused.setActive(false);
    extra.PanelGamePaused = &paused;
    // The same panel is known in two places: ExtraInfoContainer holds it, and build passes it on
    // to the play content.
    return paused;
}

// The kit's working touch pads and buttons, shown by play mode where the platform has touch.
GameObject& buildTouchControls() {
    GameObject& canvas = envui::canvas("CanvasTouchControls", 4);
    return kit::KitRig::buildTouchControls(canvas);
}

}  // namespace

// Gives null for a code that names no environment, so callers must check. The pointer leads to the
// object lookOf refers to, not to a copy.
const EnvironmentLook* EnvironmentSceneBuilder::lookFor(std::string_view sceneType) {
    const auto environment = storage::environmentOfCode(sceneType);
    return environment ? &lookOf(*environment) : nullptr;
}

// Does the same from a scene's name instead of a type code, and also gives null when the name is
// unknown.
const EnvironmentLook* EnvironmentSceneBuilder::lookForScene(std::string_view sceneName) {
    const auto environment = storage::environmentOfScene(sceneName);
    return environment ? &lookOf(*environment) : nullptr;
}

// Points to the first of seven names and carries no length, so the caller has to know the count
// and stop there.
const std::string_view* EnvironmentSceneBuilder::skyMaterialNames() { return kSkyNames.data(); }

// Ties each template name to the function that fills a new root object. build calls this for every
// environment scene, so the same names are registered again each time.
void EnvironmentSceneBuilder::registerTemplates() {
    envui::registerTemplate("ButtonItemSetEnemyChoice", &buildEnemyChoiceItem);
    envui::registerTemplate("ItemGameDataSummary", &buildSummaryRow);
}

// Builds in the order the parts depend on each other: the world, the controller, the editing
// canvas with its panels, the play, pause and touch parts, and at last the play content that joins
// them. The cave and desert scenes differ only in the code they pass in.
void EnvironmentSceneBuilder::build(engine::Scene& /*scene*/, std::string_view sceneType) {
    const EnvironmentLook* look = lookFor(sceneType);
    // An unknown code gets the desert look, so the pointer can be followed from here on.
    if (!look) look = &lookOf(storage::Environment::Desert);
    registerTemplates();
    // Comes first because its main light is handed both to the controller and to the play content.
    EnvironmentWorld world = buildEnvironmentWorld(*look, kSkyNames);

    GameObject& controller = envui::rootObject("GameController");
    controller.setTag("GameController");
    Editor ed;
    ed.controller = &controller;
    ed.look = look;
    // Must be set before buildEditingCanvas, whose builders write into this component from their
    // first lines on.
    ed.main = &controller.addComponent<MainGameController>();
    controller.addComponent<KelGameSavedDataController>();
    controller.addComponent<KelGetScreenShoot>();
    controller.addComponent<EditorShortcuts>();
    // Copies the names in their order, so slot n of SkyBoxes belongs to the switch "Toggle_<n>".
    // SkyBoxes needs room for as many entries as kSkyNames has.
    for (std::size_t i = 0; i < kSkyNames.size(); ++i) ed.main->SkyBoxes[i] = std::string(kSkyNames[i]);
    ed.main->mainLight = world.mainLight;

    buildEditingCanvas(ed);
    GameObject& play = envui::canvas("CanvasPlayGameLevel", 1);
    // The scene opens in the editor, so the play canvas waits turned off.
    play.setActive(false);
    ed.main->CanvasPlayGameLevel = &play;
    GameObject& pausePanel = buildPauseHolder();
    GameObject& touch = buildTouchControls();
    ed.main->modalPanelController = envui::addModalPanel(controller);

    // Gathers plain pointers to what was built above. The struct itself ends with this function,
    // so nothing may keep its address.
    PlayContentInputs playInputs;
    playInputs.controller = &controller;
    playInputs.playCanvas = &play;
    playInputs.touchControls = &touch;
    playInputs.pausePanel = &pausePanel;
    playInputs.mainLight = world.mainLight;
    playInputs.skies = kSkyNames.data();
    // The pointer in the line before carries no length, so the count goes with it and follows the
    // list when it grows.
    playInputs.skyCount = kSkyNames.size();
    // Stands last because it needs the controller, the play canvas, the touch controls and the
    // pause panel to exist.
    buildPlayContent(playInputs);
}

}  // namespace forgeon::scenes
