/*
 * Assembles the main menu in code: the entry function registers the two templates, puts the
 * controller on its object and then runs one helper per part of the screen. Each helper creates
 * its objects under the canvas, and those the controller needs are stored in its fields, so the
 * controller must exist before the first helper that fills them. Most buttons carry the
 * controller's object as target and the name of an operation to call on it, which makes those
 * strings part of the contract with the controller. The large panels are built in full and then
 * hidden, waiting to be shown.
 */
#include "scenes/MainMenuContent.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "scenes/GameLevelsViewItem.h"
#include "scenes/KelForumPanelTemplate.h"
#include "scenes/MenuUiKit.h"
#include "shell/LanguageCodes.h"
#include "shell/MainMenuController.h"
#include "shell/MainMenuTexts.h"
#include "storage/CatalogueLoader.h"
#include "ui/ModalPanelController.h"

using namespace forgeon::shell;

using namespace forgeon::ui;

namespace forgeon::scenes {
namespace {

using engine::GameObject;
using namespace menuui;

// The large panels cover the whole area below the profile header.
constexpr Box kWidePanel{40, 96, 1200, 610};
// Right-aligns a 120 wide close button in a 1200 wide panel: 1056 + 120 = 1176 leaves 24, the same
// margin the titles keep on the left. The 600 wide panels pass 456 for the same reason, as 456 +
// 120 = 576.
constexpr float kCloseX = 1056;

// Each language is written in its own script, and the list goes to the dropdown without
// translation, so a user can find their language whatever the menu currently shows.
const std::vector<std::string> kLanguageNames = {"English", "Italiano", "中文", "Русский", "Français",
                                                 "日本語", "Português", "Deutsch", "Español"};

// Fixes the caption "Back" and the size 120 by 44 for the panels' way out. The button is returned
// so that the caller can hand it straight to modal; a panel that needs another caption builds its
// own.
GameObject& closeButton(GameObject& panel, std::string name, float x, float y, GameObject* target,
                        std::string operation = "ButtonsClickManagement") {
    return translatedCaption(button(panel, std::move(name), "Back", {x, y, 120, 44}, target, std::move(operation)));
}

void header(GameObject& canvas, MainMenuController& menu) {
    GameObject& bar = panel(canvas, "PanelPlayerHeader", {0, 0, 1280, 88});
    // Player picture, names and platform icon start without content; the controller holds
    // references through which they can be filled.
    menu.ImagePlayer = &image(bar, "ImagePlayer", {16, 8, 72, 72});
    menu.TextPlayerName = &label(bar, "TextPlayerName", "", {100, 10, 360, 34}, 24);
    menu.TextGameName = &label(bar, "TextGameName", "", {100, 46, 360, 32}, 20, engine::Color{1, 0.85f, 0.4f, 1});
    // A name longer than its box is shortened with an ellipsis, never run over the platform icon.
    for (engine::GameObject* name : {menu.TextPlayerName.get(), menu.TextGameName.get()})
        if (auto* l = name->getComponent<engine::Label>()) {
            // Wrapping goes off together with the ellipsis, since a wrapped name would continue on
            // a second line instead of being cut.
            l->wrap = false;
            l->ellipsis = true;
        }
    // Starts 10 to the right of the name boxes, which end at 100 + 360 = 460.
    menu.ImagePlayerPlatform = &image(bar, "ImagePlayerPlatform", {470, 20, 48, 48});
    menu.TextDebug = &label(bar, "TextDebug", "", {900, 28, 360, 32}, 12);
}

// Lays the menu's main column out from a table, so a button is added or moved by editing one row.
// The object names must stay distinct, because nearly all the rows call the same operation.
void mainButtons(GameObject& canvas, GameObject* ctl) {
    GameObject& column = container(canvas, "PanelMainButtons", {40, 120, 360, 560});
    // The operation is part of the row because Basic Information goes to gotBasicInfoClick, the
    // handler that also serves the buttons inside its panel.
    const struct {
        const char* name;
        const char* caption;
        const char* operation;
    } items[] = {
        {"ButtonStartCreateGame", "Create Level", "ButtonsClickManagement"},
        {"ButtonViewGameLevels", "My Levels", "ButtonsClickManagement"},
        {"ButtonTestComplete", "Test Complete Game", "ButtonsClickManagement"},
        {"ButtonRequestCompiledGame", "Request Compiled Game", "ButtonsClickManagement"},
        {"ButtonKelForum", "Message Board", "ButtonsClickManagement"},
        {"ButtonTutorial", "Tutorials", "ButtonsClickManagement"},
        {"ButtonShowBasicInfo", "Basic Information", "gotBasicInfoClick"},
        {"ButtonMainMenuSettings", "Settings", "ButtonsClickManagement"},
    };
    float y = 0;
    for (const auto& b : items) {
        translatedCaption(button(column, b.name, b.caption, {0, y, 360, 56}, ctl, b.operation));
        // A step of 68 is the height of 56 plus a gap of 12. The eighth button starts at 7 * 68 =
        // 476 and ends at 532 within the column's 560; a ninth would end at 600 and stick out.
        y += 68;
    }
}

// One button per environment for looking at it without creating a level. The codes are listed
// here, while the words shown come from MainMenuTexts.
void viewOnlyButtons(GameObject& canvas, GameObject* ctl) {
    GameObject& row = container(canvas, "PanelJustViewLevels", {440, 120, 800, 140});
    translated(label(row, "TextJustViewLevels", "Take A Look At The Environments", {0, 0, 800, 32}, 20));
    const char* codes[] = {"DESERT", "FOREST", "CAVE", "MOUNTAIN", "SWAMP", "VILLAGE", "VOLCANO"};
    float x = 0;
    for (const char* code : codes) {
        const auto* env = MainMenuTexts::environmentByCode(code);
        // The code ends the object name, as in "ButtonJustViewLevelDESERT", which tells apart
        // buttons that share one operation. A code unknown to MainMenuTexts gives a null entry,
        // and the code itself then serves as caption.
        translatedCaption(button(row, std::string("ButtonJustViewLevel") + code, env ? std::string(env->word) : code,
                                 {x, 44, 108, 56}, ctl, "gotJustViewLevel"));
        // Width 108 plus a gap of 7: the seventh button starts at 690 and ends at 798, just inside
        // the row's 800, so another code needs narrower buttons.
        x += 115;
    }
}

// The row of links at the bottom. No operation is given, so these buttons use the kit's default,
// ButtonsClickManagement, and differ by name.
void footer(GameObject& canvas, GameObject* ctl) {
    GameObject& row = container(canvas, "PanelLinks", {440, 620, 800, 60});
    const struct {
        const char* name;
        const char* caption;
    } links[] = {{"ButtonMainFacebook", "Social"},      {"ButtonMainGooglePlus", "Social 2"}, {"ButtonGoToSite", "Web Site"},
                 {"ButtonSupportRequest", "Contact"},   {"ButtonMainSendEmail", "Mail Us"},   {"ButtonDevelopment", "Log Game"}};
    float x = 0;
    for (const auto& l : links) {
        translatedCaption(button(row, l.name, l.caption, {x, 8, 124, 44}, ctl));
        // Width 124 plus a gap of 10 puts the sixth link at 670 to 794 of the row's 800.
        x += 134;
    }
}

// Builds the panel for creating a level: a number field, a line for messages and a grid with one
// tile per environment. It takes the runtime because the tile pictures come from the resources.
void createPanel(GameObject& canvas, MainMenuController& menu, GameObject* ctl, engine::Runtime& rt) {
    GameObject& p = panel(canvas, "PanelEnvironmentChoice", kWidePanel);
    menu.PanelEnvironmentChoice = &p;
    translated(label(p, "TextCreateLevelTitle", "Create A New Level", {24, 12, 600, 40}, 26));
    translated(label(p, "TextCreateLevelNumber", "Level Number", {24, 64, 200, 40}, 20));
    menu.InputFieldCreateLevelNumber = &inputField(p, "InputFieldCreateLevelNumber", {230, 64, 160, 40}, "0");
    // Empty and red, beside the number field, ready for a message about the input.
    menu.TextCreateLevelMessage =
        &label(p, "TextCreateLevelMessage", "", {410, 64, 640, 40}, 18, engine::Color{1, 0.35f, 0.3f, 1});
    auto catalogue = rt.resources().getAsset<forgeon::storage::GameDataScriptable>(forgeon::storage::kCatalogueResourceName);
    int i = 0;
    for (const auto& env : MainMenuTexts::environments()) {
        // Four tiles to a row, filled from left to right. Tile i = 5 falls in column 5 % 4 = 1 and
        // row 5 / 4 = 1, giving x = 76 + 262 = 338 and y = 124 + 220 = 344. Two rows end at 544
        // within the panel's 610; a third would end at 764, so the grid has room for eight
        // environments.
        const float x = 76 + static_cast<float>(i % 4) * 262;
        const float y = 124 + static_cast<float>(i / 4) * 220;
        GameObject& tile = button(p, std::string(env.tileName), env.word, {x, y, 250, 200}, ctl,
                                  "ButtonsClickManagementCreateLevel");
        // The caption sits at the tile's foot, under the environment's picture.
        if (GameObject* text = tile.find("Text")) setBox(*text, {0, 164, 250, 36});
        translatedCaption(tile);
        // The picture ends at 8 + 150 = 158, above the caption's start at 164.
        auto& picture = image(tile, "ImageEnvironment", {8, 8, 234, 150});
        // Pictures are optional: without the catalogue, or without an entry for this code, the
        // tile is still built and works, only with no picture assigned.
        if (catalogue) {
            if (const auto* data = catalogue->findLevelsData(env.code))
                picture.getComponent<engine::UiImage>()->picture = rt.resources().picture(data->levelImage);
        }
        ++i;
    }
    // The panel's own close button is passed to modal, so it has to be created first.
    modal(p, &closeButton(p, "ButtonBackToMainFromPlayLocal", kCloseX, 12, ctl));
    p.setActive(false);
}

// Builds the frame of the level list. The rows are not made here: they come from the registered
// row template and belong under the content container.
void levelsPanel(GameObject& canvas, MainMenuController& menu, GameObject* ctl) {
    GameObject& p = panel(canvas, "PanelViewGamelevels", kWidePanel);
    menu.PanelViewGamelevels = &p;
    translated(label(p, "TextViewLevelsTitle", "Your Levels", {24, 12, 300, 40}, 26));
    // The header has an object of the same name, so a search for "TextGameName" must start from
    // this panel to reach this label.
    label(p, "TextGameName", "Game :", {24, 60, 520, 36}, 20, engine::Color{1, 0.85f, 0.4f, 1});
    label(p, "TextLoadind", "", {560, 60, 300, 36}, 18);
    translated(label(p, "TextReadyToPublish", "Ready", {1040, 60, 90, 36}, 16));
    // Red is the starting state of the readiness mark.
    image(p, "ImageIsTheGameReadyToPublish", {1140, 62, 32, 32}, engine::Color{1, 0, 0, 1});
    // The stored object is the scroll view's content container, not the scroll view itself, so
    // rows are parented to it directly.
    menu.GameLevelsViewContentItemsRoot = &scrollList(p, "ScrollGameLevels", {24, 108, 1152, 470}, "GameLevelsViewContentItemsRoot");
    modal(p, &closeButton(p, "ButtonBackToMainFromViewLevels", kCloseX, 12, ctl));
    p.setActive(false);
}

// Settings hold the login name, the language choice and logout. Only the panel itself is stored in
// the controller, so the label and the dropdown have to be reached through it by name.
void settingsPanel(GameObject& canvas, MainMenuController& menu, GameObject* ctl) {
    GameObject& p = panel(canvas, "PanelMainSettings", {340, 140, 600, 420});
    menu.PanelMainSettings = &p;
    translated(label(p, "TextSettingsTitle", "Settings", {24, 12, 300, 40}, 26));
    label(p, "TextLoginName", "Logged As : ", {24, 70, 552, 36}, 20);
    translated(label(p, "TextLanguage", "Language", {24, 130, 200, 40}, 20));
    // A change of language goes to its own operation rather than to the shared button handler.
    dropdown(p, "Dropdownlanguage", kLanguageNames, {230, 130, 300, 40}, ctl, "gotChangeLanguageDropDown");
    translatedCaption(button(p, "ButtonLogoutFromSettings", "Logout", {24, 220, 240, 52}, ctl));
    modal(p, &closeButton(p, "ButtonBackToMainFromSettings", 456, 12, ctl));
    p.setActive(false);
}

// Both video buttons call gotTutorialRequest and are told apart by their object names, while the
// close button uses the default operation.
void tutorialsPanel(GameObject& canvas, MainMenuController& menu, GameObject* ctl) {
    GameObject& p = panel(canvas, "PanelVideoTutorials", {340, 160, 600, 360});
    menu.PanelVideoTutorials = &p;
    translated(label(p, "TextTutorialsTitle", "Tutorials", {24, 12, 300, 40}, 26));
    translatedCaption(button(p, "ButtonTutorialBasicVideo", "Basic Tutorial Video", {24, 90, 552, 56}, ctl, "gotTutorialRequest"));
    translatedCaption(button(p, "ButtonTutorialPlayGameVideo", "Play Mode Tutorial Video", {24, 170, 552, 56}, ctl,
                       "gotTutorialRequest"));
    modal(p, &closeButton(p, "ButtonBackToMainFromTutorials", 456, 12, ctl));
    p.setActive(false);
}

// Shows an introduction text with two panels of controls help, one for touch and one for desktop,
// laid over the same area. Every button in here, closing included, goes to gotBasicInfoClick.
void basicInfoPanel(GameObject& canvas, MainMenuController& menu, GameObject* ctl) {
    GameObject& p = panel(canvas, "PanelBasicInfo", kWidePanel);
    menu.PanelBasicInfo = &p;
    translated(label(p, "TextBasicInfoTitle", "Basic Information", {24, 12, 600, 40}, 26));
    menu.TextGameIntroductionAtStart = &label(p, "TextGameIntroductionAtStart", "", {24, 64, 1152, 440}, 17);
    const char* op = "gotBasicInfoClick";
    translatedCaption(button(p, "ButtonViewCommandInfo", "Controls", {24, 540, 220, 48}, ctl, op));
    translatedCaption(button(p, "ButtonLinkToAppleDeveloperProgram", "Apple Developer Program", {260, 540, 300, 48}, ctl, op));
    translatedCaption(button(p, "ButtonLinkToGoogleDeveloperProgram", "Google Play Console", {576, 540, 300, 48}, ctl, op));
    // Built by hand instead of with closeButton because both its caption and its operation differ.
    modal(p, &translatedCaption(button(p, "ButtonExitFromBasicInfo", "Close", {kCloseX, 12, 120, 44}, ctl, op)));
    // The same box as the introduction text, so the help takes the text's place when shown and
    // leaves the row of buttons at 540 free.
    GameObject& mobile = panel(p, "ImagePanelMobileCommands", {24, 64, 1152, 440}, engine::Color{0.2f, 0.25f, 0.3f, 1});
    translated(label(mobile, "TextMobileCommands", "Touch: left stick moves, right side looks, buttons fire and jump",
                     {20, 20, 952, 60}, 18));
    menu.ImagePanelMobileCommands = &mobile;
    mobile.setActive(false);
    GameObject& desktop = panel(p, "ImagePanelStandAloneCommands", {24, 64, 1152, 440}, engine::Color{0.2f, 0.25f, 0.3f, 1});
    translated(label(desktop, "TextStandAloneCommands",
                     "Playing: W A S D walk, the mouse looks, the left button fires, E takes what you aim at, R "
                     "reloads, G throws a grenade, Space jumps, Shift runs, Escape pauses\n"
                     "Editor view: drag with the right button to turn, with the middle button (or Shift and the right "
                     "button) to pan, the wheel zooms, W A S D move, a click on a marker chooses its position\n"
                     "Editor shortcuts: Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo, Ctrl+S save the game and stay",
                     {20, 20, 1112, 400}, 18));
    menu.ImagePanelStandAloneCommands = &desktop;
    // Both help panels are switched off individually, so showing the outer panel brings up the
    // introduction alone.
    desktop.setActive(false);
    p.setActive(false);
}

// Builds the request form: platform switches, mail and version fields, the send button with its
// progress display, a message area and two small panels of extra options. Its references go into
// the controller's compiledRequestData rather than into the controller's own fields.
void compiledRequestPanel(GameObject& canvas, MainMenuController& menu, GameObject* ctl) {
    GameObject& p = panel(canvas, "PagelRequestCompiled", kWidePanel);
    menu.PagelRequestCompiled = &p;
    // Must stay a reference; assignments to a copy would never reach the controller.
    auto& d = menu.compiledRequestData;
    translated(label(p, "TextRequestCompiledTitle", "Request Compiled Game", {24, 12, 600, 40}, 26));
    GameObject& platforms = container(p, "PlatformToggleRoot", {24, 64, 912, 44});
    d.PlatformToggleRoot = &platforms;
    const char* toggles[][2] = {{"ToggleCompiledAndroid", "Android"}, {"ToggleCompiledWin", "Windows"},
                                {"ToggleCompiledMac", "Mac"},         {"ToggleCompiledIOS", "iOS"},
                                {"ToggleCompiledLinux", "Linux"}};
    float x = 0;
    for (const auto& t : toggles) {
        // All five platform switches start off and report to one operation, so their names
        // identify the platform. They are children of PlatformToggleRoot, which allows going
        // through them as a group.
        toggle(platforms, t[0], t[1], {x, 0, 170, 40}, ctl, "OnGenericToggleChange");
        // Width 170 plus a gap of 14: the fifth switch starts at 736 and ends at 906 of the
        // container's 912.
        x += 184;
    }
    translated(label(p, "TextFirstMail", "E-Mail", {24, 124, 200, 40}, 18));
    d.InputFieldFirstMail = &inputField(p, "InputFieldFirstMail", {230, 124, 420, 40});
    translated(label(p, "TextSecondMail", "E-Mail Again", {24, 174, 200, 40}, 18));
    d.InputFieldSecondMail = &inputField(p, "InputFieldSecondMail", {230, 174, 420, 40});
    translated(label(p, "TextVersion", "Version", {24, 224, 200, 40}, 18));
    d.InputVersion = &inputField(p, "InputVersion", {230, 224, 200, 40});
    translated(label(p, "TextBuildNumber", "Build", {450, 224, 100, 40}, 18));
    d.InputBuildNumber = &inputField(p, "InputBuildNumber", {550, 224, 100, 40});
    translated(label(p, "TextBundle", "Bundle", {24, 274, 200, 40}, 18));
    d.InputFieldBundle = &inputField(p, "InputFieldBundle", {230, 274, 420, 40});
    d.ButtonRequestCompiled = &translatedCaption(button(p, "ButtonRequestCompiled", "Send Request", {24, 330, 260, 52}, ctl));
    // Packing and upload progress, shown while a request runs.
    engine::Slider& bar = engine::ui::slider(p, "SliderRequestProgress", engine::ui::Place::topLeft(300, 344, 380, 24));
    // The bar only displays progress, so the user must not be able to drag it.
    bar.interactable = false;
    d.SliderRequestProgress = &bar.gameObject();
    bar.gameObject().setActive(false);
    // Button, bar and text share one centre line: 330 + 26, 344 + 12 and 336 + 20 all give 356.
    GameObject& progress = label(p, "TextRequestProgress", "", {696, 336, 480, 40}, 16);
    d.TextRequestProgress = &progress;
    progress.setActive(false);
    // Several lines: the game checker's faults come one per line under their heading.
    GameObject& message = label(p, "TextMessageInfo", "", {24, 396, 1152, 200}, 16);
    // Text starts in the top left corner, so a list of several lines grows downwards from a fixed
    // place.
    message.getComponent<engine::Label>()->alignment = engine::TextAlign::UpperLeft;
    d.TextMessageInfo = &message;

    // The Mac and Android option panels use the same box, right of the input fields that end at
    // 650, so they are meant to be shown one at a time.
    GameObject& mac = panel(p, "MACExtraInfoPanel", {680, 124, 256, 190}, engine::Color{0.2f, 0.25f, 0.3f, 1});
    d.MACExtraInfoPanel = &mac;
    // No target or operation is given, so flipping this switch calls nothing; its state is to be
    // read through the stored reference. The Android switch works the same way.
    d.MACWantStoreVersion = &toggle(mac, "MACWantStoreVersion", "Mac App Store", {12, 12, 232, 40});
    // The option panel is modal in its own right, inside the modal form, and so gets a close
    // button of its own.
    modal(mac, &translatedCaption(button(mac, "ButtonExitFromMacExtraInfo", "Close", {12, 130, 120, 44}, ctl)));
    mac.setActive(false);
    GameObject& android = panel(p, "PanelANDROIDExtraInfo", {680, 124, 256, 190}, engine::Color{0.2f, 0.25f, 0.3f, 1});
    d.PanelANDROIDExtraInfo = &android;
    d.ToggleExtraInfoANDROID = &toggle(android, "ToggleExtraInfoANDROID", "Gradle Build", {12, 12, 232, 40});
    modal(android, &translatedCaption(button(android, "ButtonExitFromAndroidExtraInfo", "Close", {12, 130, 120, 44}, ctl)));
    android.setActive(false);
    modal(p, &closeButton(p, "ButtonExitFromRequestCompiled", kCloseX, 12, ctl));
    p.setActive(false);
}

}  // namespace

// Order matters here: templates before anything instantiates them, the controller before the
// helpers that write to it, and the message panel linked at the end. A null modal is allowed and
// leaves the menu without that link. The returned reference is the component just added to
// controllerObject.
MainMenuController& buildMainMenuContent(GameObject& canvas, GameObject& controllerObject, ModalPanelController* modal) {
    engine::Runtime& rt = canvas.runtime();
    // The board template has to be registered before it is instantiated further down; the row
    // template is needed once the level list is filled.
    registerGameLevelsViewItemTemplate(rt.resources());
    registerKelForumTemplates(rt.resources());

    auto& menu = controllerObject.addComponent<MainMenuController>();
    menu.gameDataScriptable =
        rt.resources().getAsset<forgeon::storage::GameDataScriptable>(forgeon::storage::kCatalogueResourceName);
    GameObject* ctl = &controllerObject;
    header(canvas, menu);
    mainButtons(canvas, ctl);
    viewOnlyButtons(canvas, ctl);
    footer(canvas, ctl);
    createPanel(canvas, menu, ctl, rt);
    levelsPanel(canvas, menu, ctl);
    settingsPanel(canvas, menu, ctl);
    tutorialsPanel(canvas, menu, ctl);
    basicInfoPanel(canvas, menu, ctl);
    compiledRequestPanel(canvas, menu, ctl);
    // The board is a template of its own; it starts hidden and is shown by its button.
    GameObject& board = rt.instantiate(kKelForumPanelTemplate, &canvas);
    menu.PanelKelForum = &board;

    // The link runs both ways: the controller gets the panel for asking questions, and the panel
    // gets the controller's object as receiver of the answers.
    if (modal != nullptr) {
        menu.modalPanelController = modal;
        modal->objectToSendMessages = ctl;
    }
    return menu;
}

}  // namespace forgeon::scenes
