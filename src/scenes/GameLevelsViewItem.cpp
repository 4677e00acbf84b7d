#include "scenes/GameLevelsViewItem.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "scenes/MenuUiKit.h"
#include "shell/MainMenuController.h"
#include "ui/ButtonMessageForUI.h"

using namespace forgeon::shell;

using namespace forgeon::ui;

namespace forgeon::scenes {
namespace {

using namespace menuui;

constexpr float kRowWidth = 1140;
constexpr float kRowHeight = 72;

void buildItem(engine::GameObject& root) {
    setBox(root, {0, 0, kRowWidth, kRowHeight});
    root.addComponent<engine::UiImage>().color = engine::Color{1, 1, 1, 0.08f};
    auto& layout = root.addComponent<engine::LayoutElement>();
    layout.preferredHeight = kRowHeight;
    rawImage(root, "ImageLevel", {6, 6, 100, 60});
    label(root, "TextLevelCode", "", {118, 6, 70, 28}, 22);
    label(root, "TextLevelTypeName", "", {118, 38, 160, 28}, 16);
    // How a player of the released game finds the level: locked, playable or won.
    levelProgressBadge(root, {200, 10, 20, 20}, {226, 6, 90, 28}, 14);
    // A long game name ends in an ellipsis before the row's buttons.
    if (auto* name = label(root, "TextGameName", "", {320, 20, 450, 32}, 18).getComponent<engine::Label>()) {
        name->wrap = false;
        name->ellipsis = true;
    }
    // Rows appear while the menu runs, so their buttons find the menu's controller by its tag.
    const struct {
        const char* name;
        const char* caption;
        float x;
    } buttons[] = {{"ButtonOpenLevel", "Edit", 800}, {"ButtonPlayLeve", "Play", 908}, {"ButtonDeleteLevell", "Delete", 1016}};
    for (const auto& b : buttons) {
        auto& o = translatedCaption(button(root, b.name, b.caption, {b.x, 16, 100, 40}, nullptr, "ButtonsClickOnViewCreatedlevels"));
        auto* router = o.getComponent<ButtonMessageForUI>();
        router->wantAutoFind = true;
        router->toSendObjectTag = "GameController";
    }
}

}  // namespace

void registerGameLevelsViewItemTemplate(engine::Resources& resources) {
    resources.addTemplate(MainMenuController::kLevelItemTemplate, &buildItem);
}

}  // namespace forgeon::scenes
