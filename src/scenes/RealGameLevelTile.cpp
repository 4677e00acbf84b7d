#include "scenes/RealGameLevelTile.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiImage.h"
#include "released/RealGameMainMenu.h"
#include "scenes/MenuUiKit.h"
#include "ui/ButtonMessageForUI.h"

namespace forgeon::scenes {
namespace {

using namespace menuui;

constexpr engine::Color kTileColor{0.16f, 0.22f, 0.32f, 1.0f};
constexpr engine::Color kCaptionColor{0.72f, 0.78f, 0.86f, 1.0f};
constexpr engine::Color kCodeColor{1.0f, 0.85f, 0.4f, 1.0f};

void buildTile(engine::GameObject& root) {
    constexpr float w = kRealGameTileWidth;
    setBox(root, {0, 0, w, kRealGameTileHeight});
    auto& layout = root.addComponent<engine::LayoutElement>();
    layout.preferredWidth = w;
    layout.preferredHeight = kRealGameTileHeight;
    // The whole tile is the button. Tiles appear while the menu runs, so the router finds the
    // menu's controller by its tag.
    root.addComponent<engine::UiImage>().color = kTileColor;
    root.addComponent<engine::Button>();
    auto& router = root.addComponent<forgeon::ui::ButtonMessageForUI>();
    router.functionToCall = "ButtonsClickManagementPlayLevel";
    router.wantAutoFind = true;
    router.toSendObjectTag = "GameController";

    rawImage(root, "MapImage", {10, 10, w - 20, 140});
    translated(label(root, "TextLevelCaption", "Level", {12, 160, 64, 40}, 20, kCaptionColor));
    label(root, "TextLevelNumber", "", {76, 160, 56, 40}, 26);
    label(root, "TextMAPInfoOnChooselevelButton", "", {132, 160, 90, 40}, 16, kCodeColor);
    // Locked, playable or won: a coloured mark and its caption over the picture's foot.
    levelProgressBadge(root, {w - 34, 168, 24, 24}, {16, 118, w - 32, 28});
    // The scene the tile opens: data for the menu, not shown.
    label(root, "mapIDSceneName", "", {10, 10, w - 20, 24}, 12).setActive(false);
}

}  // namespace
}  // namespace forgeon::scenes

namespace forgeon::scenes {

void registerRealGameLevelTileTemplate(engine::Resources& resources) {
    resources.addTemplate(forgeon::released::RealGameMainMenu::kLevelTileTemplate, &buildTile);
}

}  // namespace forgeon::scenes
