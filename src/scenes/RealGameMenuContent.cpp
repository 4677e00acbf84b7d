/*
 * Builds the released game's front page, its two help panels and its level chooser, and fills the
 * RealGameMainMenu controller with references to them. The controller is added first, because each
 * building step stores the objects it makes in the controller's fields. The page's buttons all
 * send one operation to the controller's object. The help and level panels are full-page layers
 * that start hidden, and the level grid starts empty, with the tile template registered for
 * filling it.
 */
#include "scenes/RealGameMenuContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "released/RealGameMainMenu.h"
#include "scenes/MenuUiKit.h"
#include "scenes/RealGameLevelTile.h"
#include "storage/CatalogueLoader.h"
#include "ui/ModalPanelController.h"

namespace forgeon::scenes {
namespace {

using engine::GameObject;
using forgeon::released::RealGameMainMenu;
using namespace menuui;

constexpr engine::Color kBackdrop{0.06f, 0.07f, 0.10f, 1.0f};
constexpr engine::Color kCard{0.11f, 0.14f, 0.20f, 1.0f};
constexpr engine::Color kTitleColor{1.0f, 0.85f, 0.4f, 1.0f};
constexpr engine::Color kPlayColor{0.18f, 0.55f, 0.28f, 1.0f};
constexpr engine::Color kLinkColor{0.20f, 0.30f, 0.46f, 1.0f};
constexpr engine::Color kHelpColor{0.13f, 0.17f, 0.24f, 1.0f};

// Buttons made here share the same operation and differ in name, caption, box and colour, so a new
// button needs a name of its own.
GameObject& coloredButton(GameObject& parent, std::string name, std::string_view caption, Box box, GameObject* ctl,
                          engine::Color colour) {
    return uikit::button(parent, std::move(name), caption, box, ctl, "ButtonClickManagement", colour);
}

void frontPage(GameObject& canvas, RealGameMainMenu& menu, GameObject* ctl) {
    panel(canvas, "ImageBackground", {0, 0, 1280, 720}, kBackdrop);
    GameObject& card = panel(canvas, "PanelGameFront", {90, 70, 1100, 580}, kCard);
    // The icon on the left, the name and description beside it.
    panel(card, "ImageGameIconFrame", {40, 40, 248, 248}, engine::Color{0.2f, 0.25f, 0.34f, 1});
    // Inset by 4 on each side of the 248 wide frame, which therefore shows as a border around the
    // picture.
    menu.gameIconImage = &rawImage(card, "gameIconImage", {44, 44, 240, 240});
    menu.TextGameName = &label(card, "TextGameName", "", {320, 40, 740, 64}, 40, kTitleColor);
    GameObject& description = panel(card, "ImageGameDescription", {320, 118, 740, 170}, engine::Color{1, 1, 1, 0.05f});
    menu.ImageGameDescription = &description;
    // The label keeps margins of 16 and 12 inside its panel: 740 - 32 = 708 wide and 170 - 24 =
    // 146 high.
    label(description, "TextGameDescription", "", {16, 12, 708, 146}, 20).getComponent<engine::Label>()->alignment =
        engine::TextAlign::UpperLeft;

    translatedCaption(coloredButton(card, "ButtonPlayGame", "Play", {40, 320, 248, 84}, ctl, kPlayColor));
    translatedCaption(coloredButton(card, "ButtonViewCommands", "Controls", {40, 424, 248, 56}, ctl, kLinkColor));

    // The developer's links; each is hidden when the game gives no address for it, and the row
    // closes up over a hidden one.
    translated(label(card, "TextDeveloperLinks", "The Developer", {320, 320, 740, 36}, 20, kTitleColor));
    GameObject& links = container(card, "PanelDeveloperLinks", {320, 368, 740, 56});
    links.addComponent<engine::HorizontalLayoutGroup>().spacing = 12;
    // Makes one link button in the row and returns its address, ready to be stored in the
    // controller. Four buttons of 176 with three gaps of 12 come to 740, exactly the row's width,
    // so a fifth link would need a narrower size.
    const auto link = [&](std::string name, std::string_view caption) -> GameObject* {
        GameObject& b = coloredButton(links, std::move(name), caption, {0, 0, 176, 56}, ctl, kLinkColor);
        // The layout group places the buttons, so the width is also given as a preferred width and
        // not just in the box.
        b.addComponent<engine::LayoutElement>().preferredWidth = 176;
        return &b;
    };
    menu.ButtonDeveloperWebSite = &translatedCaption(*link("ButtonGameSite", "Web Site"));
    // This caption and the next are names that stay the same in each language, so they get no
    // translation.
    menu.ButtonDeveloperFacebook = link("ButtonMainFacebook", "Facebook");
    menu.ButtonDeveloperTwitter = link("ButtonMainTwitter", "Twitter");
    menu.ButtonDeveloperMail = &translatedCaption(*link("ButtonDeveloperMail", "Support Mail"));

    // Back to the maker's menu: only the maker's test of the game shows it.
    menu.ButtonBackMainMenu =
        &translatedCaption(coloredButton(canvas, "ButtonBackMainMenu", "Back", {1110, 14, 150, 44}, ctl, kButtonColor));
}

// A help panel over a dimmed page: the panel object is the whole layer, so hiding it hides both.
// Its title and text are translated as "Text<topic>Title" and "Text<topic>Info".
GameObject& helpPanel(GameObject& canvas, std::string name, std::string_view topic, std::string_view title,
                      std::string_view text, std::string closeName, GameObject* ctl) {
    GameObject& layer = panel(canvas, std::move(name), {0, 0, 1280, 720}, engine::Color{0, 0, 0, 0.6f});
    // Centred on the 1280 by 720 page: (1280 - 700) / 2 = 290 and (720 - 420) / 2 = 150.
    GameObject& p = panel(layer, "PanelCommandsCard", {290, 150, 700, 420}, kHelpColor);
    // The topic "MobileCommands" gives the labels "TextMobileCommandsTitle" and
    // "TextMobileCommandsInfo"; renaming a topic therefore changes the names its texts are
    // translated by.
    const std::string stem = "Text" + std::string(topic);
    translated(label(p, stem + "Title", title, {32, 24, 600, 44}, 28, kTitleColor));
    GameObject& info = translated(label(p, stem + "Info", text, {32, 88, 636, 240}, 21));
    info.getComponent<engine::Label>()->alignment = engine::TextAlign::UpperLeft;
    // The layer's own dimming takes the presses below; Escape closes it.
    modal(layer, &translatedCaption(coloredButton(p, std::move(closeName), "Close", {528, 348, 140, 48}, ctl, kButtonColor)),
          Backdrop::None);
    // Hidden once its card, texts and closing control are in place; the caller gets the layer,
    // which is the object to show and hide.
    layer.setActive(false);
    return layer;
}

// The two panels close through differently named buttons, although both are built by helpPanel.
void commandPanels(GameObject& canvas, RealGameMainMenu& menu, GameObject* ctl) {
    // Set before the panel is built, because the panel takes its text from this field; in the
    // opposite order the panel would not get these lines.
    menu.StandAloneCommandsInfo =
        "W A S D: move\nShift: run\nMouse: look around\nLeft mouse button: fire\nR: reload\nG: throw a grenade\n"
        "E: take a weapon\nSpace: jump\nEscape: pause";
    menu.PanelCommandsStandAlone = &helpPanel(canvas, "PanelCommandsStandAlone", "StandAloneCommands", "Keyboard And Mouse",
                                              menu.StandAloneCommandsInfo, "ButtonExitFromCommandInfo", ctl);
    menu.PanelCommandsMobile = &helpPanel(
        canvas, "PanelCommandsMobile", "MobileCommands", "Touch Controls",
        "Left stick: move\nRight side of the screen: look around\nFire button: fire\nHand button: take a weapon",
        "ButtonExitFromCommandInfoMobile", ctl);
}

// A scroll view whose content lays the level tiles out in a grid.
GameObject& tileGrid(GameObject& parent, Box box) {
    engine::ui::ScrollLook look;
    look.background = engine::Color{0, 0, 0, 0.25f};
    look.ownViewport = false;
    look.contentName = "popolateLevelsRoot";
    // The content starts as high as the view itself, 540 for the level chooser.
    look.contentHeight = box.h;
    look.padding = {20, 20, 20, 20};
    // The cell takes its size from the tile's own constants, so both change together. In the level
    // chooser, 1160 less the padding of 40 leaves 1120: four tiles with three gaps need 1100, and
    // a fifth does not fit.
    look.gridCell = engine::Vec2{kRealGameTileWidth, kRealGameTileHeight};
    look.gridSpacing = {20, 20};
    return engine::ui::contentOf(
        engine::ui::scrollView(parent, "ScrollLevels", engine::ui::Place::topLeft(box.x, box.y, box.w, box.h), look));
}

// Builds the level chooser: a card with title, grid and back button, and the level count placed
// beside the card under the same panel.
void levelsPanel(GameObject& canvas, RealGameMainMenu& menu, GameObject* ctl) {
    // Covers the whole page while it is open.
    GameObject& p = panel(canvas, "PanelGoToLevels", {0, 0, 1280, 720}, kBackdrop);
    menu.PanelGoToLevels = &p;
    GameObject& card = panel(p, "PanelChooseLevel", {40, 40, 1200, 640}, kCard);
    translated(label(card, "TextChooseLevelTitle", "Choose A Level", {32, 16, 600, 48}, 30, kTitleColor));
    // A direct child of the panel: the menu finds the count's field by its path from there.
    GameObject& count = container(p, "ChooseMapUICreateLevel", {680, 60, 360, 40});
    translated(label(count, "TextLevelsInGame", "Levels In The Game", {0, 0, 200, 40}, 18));
    GameObject& field = inputField(count, "InputFieldCreateLevelNumber", {210, 0, 70, 40});
    engine::controls::setUsable(&field, false);  // shows the count; nothing to type here
    // The controller gets the grid's content, not the scroll view, since the tiles belong under
    // the content.
    menu.popolateLevelsRoot = &tileGrid(card, {20, 80, 1160, 540});
    modal(p, &translatedCaption(coloredButton(card, "ButtonBackFromGoToLevels", "Back", {1040, 16, 140, 48}, ctl, kButtonColor)),
          Backdrop::None);
    p.setActive(false);
}

}  // namespace

// Puts the menu controller on `controllerObject` and builds the whole page on `canvas`. The
// returned reference is to the component that object owns.
RealGameMainMenu& buildRealGameMenuContent(GameObject& canvas, GameObject& controllerObject,
                                           forgeon::ui::ModalPanelController* modal) {
    engine::Runtime& rt = canvas.runtime();
    // Done before any level is shown, since tiles are instantiated from this template.
    registerRealGameLevelTileTemplate(rt.resources());
    auto& menu = controllerObject.addComponent<RealGameMainMenu>();
    menu.gameDataScriptable =
        rt.resources().getAsset<forgeon::storage::GameDataScriptable>(forgeon::storage::kCatalogueResourceName);
    GameObject* ctl = &controllerObject;
    frontPage(canvas, menu, ctl);
    commandPanels(canvas, menu, ctl);
    levelsPanel(canvas, menu, ctl);
    // Without a message panel the page is still built, and the controller's field for it is left
    // as it was.
    if (modal != nullptr) {
        menu.modalPanelController = modal;
        // Replaces any receiver set earlier, so the answers reach the object that carries this
        // menu.
        modal->objectToSendMessages = ctl;
    }
    return menu;
}

}  // namespace forgeon::scenes
