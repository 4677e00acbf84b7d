/*
 * Registers the file chooser as a template whose builder lays out a root canvas, a shade filling
 * it and a 720 by 560 box inside the shade. The ImagePickerPanel component sits on the root and is
 * handed pointers to the labels, the list and the buttons as they are made, so it need not find
 * them by name. The modal layer comes last because its close control is the cancel button, which
 * must exist by then.
 */
#include "scenes/ImagePickerPanelTemplate.h"

#include "engine/resources/Resources.h"
#include "engine/ui/ModalLayer.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/TranslatedCaptions.h"
#include "ui/image/ImagePickerPanel.h"
#include "ui/image/ImagePickers.h"

using namespace forgeon::ui;

namespace forgeon::scenes {
namespace {

namespace ui = engine::ui;

// Above the scene's panels and its modal panel.
constexpr int kSortOrder = 1000;
constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr engine::Color kBox{0.12f, 0.14f, 0.19f, 1.0f};
constexpr engine::Color kText{0.95f, 0.95f, 0.95f, 1.0f};
constexpr engine::Color kButton{0.25f, 0.42f, 0.70f, 1.0f};

engine::Button& styledButton(engine::GameObject& parent, const char* name, const ui::Place& place, const char* caption) {
    engine::Button& b = ui::button(parent, name, place, caption);
    // Image and label are looked up rather than assumed, so a button lacking either one just keeps
    // its default colour there.
    if (auto* img = b.gameObject().getComponent<engine::UiImage>()) img->color = kButton;
    // Inactive children count too, so a hidden caption is coloured as well.
    if (auto* text = b.gameObject().getComponentInChildren<engine::Label>(engine::IncludeInactive::Yes))
        text->color = kText;
    translatedCaption(b.gameObject());
    return b;
}

engine::Label& textLine(engine::GameObject& parent, const char* name, const ui::Place& place, int size) {
    engine::Label& l = ui::label(parent, name, place, "", size, engine::TextAlign::MiddleLeft);
    l.color = kText;
    return l;
}

void buildPanel(engine::GameObject& root) {
    root.addComponent<engine::RectTransform>().fillParent();
    root.addComponent<engine::Canvas>().sortOrder = kSortOrder;
    // The shade takes the presses meant for the scene below while the chooser is open.
    engine::GameObject& shade = ui::panel(root, "Shade", ui::Place::fill(), kShade);
    engine::GameObject& box = ui::panel(shade, "Box", ui::Place::center(0, 0, 720, 560), kBox);

    ImagePickerPanel& panel = root.addComponent<ImagePickerPanel>();
    engine::Label& title = textLine(box, "Title", ui::Place::topLeft(20, 12, 680, 34), 22);
    title.bold = true;
    panel.titleLabel = &title;
    panel.folderLabel = &textLine(box, "Folder", ui::Place::topLeft(20, 50, 680, 26), 14);
    panel.list = &ui::scrollView(box, "Entries", ui::Place::topLeft(20, 82, 680, 370), 2);
    panel.statusLabel = &textLine(box, "Status", ui::Place::topLeft(20, 458, 680, 26), 14);
    // The button row keeps the box's margin of 20 on both sides: Cancel ends at 560 + 140 = 700 of
    // 720, and Open ends at 540, 20 before Cancel starts.
    panel.upButton = &styledButton(box, "ButtonPickerUp", ui::Place::topLeft(20, 498, 140, 44), "Up");
    panel.openButton = &styledButton(box, "ButtonPickerOpen", ui::Place::topLeft(400, 498, 140, 44), "Open");
    panel.cancelButton = &styledButton(box, "ButtonPickerCancel", ui::Place::topLeft(560, 498, 140, 44), "Cancel");
    // Its shade already takes the presses below; Escape cancels.
    auto& layer = root.addComponent<engine::ModalLayer>();
    layer.backdrop = engine::ModalLayer::Backdrop::None;
    layer.closeControls = {panel.cancelButton->gameObject().handle()};
}

}  // namespace

void ImagePickerPanelTemplate::registerTemplate(engine::Resources& resources) {
    // Taking the name from the picker keeps registration and instantiation on one constant.
    resources.addTemplate(FileChooserPanelPicker::kTemplateName, buildPanel);
}

}  // namespace forgeon::scenes
