#include "scenes/SceneUiKit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "ui/ButtonMessageForUI.h"

using namespace forgeon::ui;

namespace forgeon::scenes::uikit {
namespace {

using engine::GameObject;

namespace ui = engine::ui;

ui::Place placeOf(Box box) { return ui::Place::topLeft(box.x, box.y, box.w, box.h); }

// The engine's builder makes the element; the kit adds the look: labels never take pointer presses.
engine::Label& addLabel(GameObject& o, std::string_view text, int fontSize, engine::Color colour,
                        engine::TextAlign align) {
    auto& l = o.addComponent<engine::Label>();
    l.setText(std::string(text));
    l.fontSize = fontSize;
    l.color = colour;
    l.alignment = align;
    l.raycastTarget = false;
    return l;
}

engine::Label& styled(engine::Label& l, engine::Color colour) {
    l.color = colour;
    l.raycastTarget = false;
    return l;
}

// An element without a look of its own (a clear panel has no image).
GameObject& boxed(GameObject& parent, std::string name, Box box) { return ui::panel(parent, std::move(name), placeOf(box)); }

// Calls each of `operations` on `target` with `self` when an event fires; both may be gone by then.
auto forward(GameObject& self, GameObject* target, std::vector<std::string> operations) {
    return [s = engine::ObjectHandle(&self), t = engine::ObjectHandle(target), ops = std::move(operations)](auto&&...) {
        GameObject* receiver = t.get();
        GameObject* sender = s.get();
        if (receiver == nullptr || sender == nullptr) return;
        for (const std::string& op : ops) receiver->sendMessage(op, sender);
    };
}

}  // namespace

void setBox(GameObject& o, Box box) {
    auto* rt = o.getComponent<engine::RectTransform>();
    if (rt == nullptr) rt = &o.addComponent<engine::RectTransform>();
    placeOf(box).applyTo(*rt);
}

void fill(GameObject& o) {
    auto* rt = o.getComponent<engine::RectTransform>();
    if (rt == nullptr) rt = &o.addComponent<engine::RectTransform>();
    rt->fillParent();
}

GameObject& canvas(GameObject& o, int sortOrder) {
    fill(o);
    o.addComponent<engine::Canvas>().sortOrder = sortOrder;
    return o;
}

GameObject& panel(GameObject& parent, std::string name, Box box, engine::Color background) {
    GameObject& o = boxed(parent, std::move(name), box);
    o.addComponent<engine::UiImage>().color = background;
    return o;
}

GameObject& container(GameObject& parent, std::string name, Box box) { return boxed(parent, std::move(name), box); }

GameObject& label(GameObject& parent, std::string name, std::string_view text, Box box, int fontSize,
                  engine::Color colour) {
    return styled(ui::label(parent, std::move(name), placeOf(box), std::string(text), fontSize, engine::TextAlign::MiddleLeft),
                  colour)
        .gameObject();
}

GameObject& image(GameObject& parent, std::string name, Box box, engine::Color colour, Aspect aspect) {
    auto& img = ui::image(parent, std::move(name), placeOf(box), nullptr, colour);
    img.raycastTarget = false;
    if (aspect == Aspect::Preserve) img.preserveAspect = true;
    return img.gameObject();
}

GameObject& rawImage(GameObject& parent, std::string name, Box box) {
    auto& raw = ui::rawImage(parent, std::move(name), placeOf(box));
    raw.raycastTarget = false;
    return raw.gameObject();
}

GameObject& button(GameObject& parent, std::string name, std::string_view caption, Box box, GameObject* target,
                   std::string operation, engine::Color background) {
    GameObject& o = boxed(parent, std::move(name), box);
    o.addComponent<engine::UiImage>().color = background;
    o.addComponent<engine::Button>();
    if (!operation.empty()) {
        auto& router = o.addComponent<ButtonMessageForUI>();
        router.toSendObject = target;
        router.functionToCall = std::move(operation);
    }
    GameObject& text = o.createChild("Text");
    fill(text);
    addLabel(text, caption, box.h >= 40 ? 18 : 14, kTextColor, engine::TextAlign::MiddleCenter);
    return o;
}

GameObject& toggle(GameObject& parent, std::string name, std::string_view caption, Box box, ToggleLook look, bool on,
                   GameObject* target, std::vector<std::string> operations) {
    GameObject& o = boxed(parent, std::move(name), box);
    o.addComponent<engine::UiImage>().color = engine::Color{1, 1, 1, 0.06f};
    auto& sw = o.addComponent<engine::Toggle>();
    const float mark = std::min(box.h, look.markSize);
    GameObject& back = boxed(o, "Background", {2, (box.h - mark) / 2, mark, mark});
    back.addComponent<engine::UiImage>().color = engine::Color{0.85f, 0.85f, 0.85f, 1};
    GameObject& check = boxed(back, "Checkmark", {4, 4, mark - 8, mark - 8});
    auto& checkImage = check.addComponent<engine::UiImage>();
    checkImage.color = engine::Color{0.15f, 0.55f, 0.20f, 1};
    checkImage.raycastTarget = false;
    sw.graphic = engine::Handle<engine::Graphic>(&checkImage);
    if (!caption.empty()) {
        GameObject& text =
            boxed(o, "Label", {mark + 8, 0, std::max(box.w - mark - 8, 1.0f), std::min(box.h, look.captionHeight)});
        addLabel(text, caption, 16, kTextColor, engine::TextAlign::MiddleLeft);
    }
    sw.setIsOnWithoutNotify(on);
    checkImage.setEnabled(on);
    if (!operations.empty()) sw.onValueChanged.addListener(forward(o, target, std::move(operations)));
    return o;
}

GameObject& dropdown(GameObject& parent, std::string name, const std::vector<std::string>& options, Box box,
                     DropdownLook look, GameObject* target, std::string operation) {
    GameObject& o = boxed(parent, std::move(name), box);
    o.addComponent<engine::UiImage>().color = look.background;
    auto& dd = o.addComponent<engine::Dropdown>();
    const float inset = look.captionInset;
    GameObject& caption = boxed(o, "Label", {inset, 0, std::max(box.w - 2 * inset, 1.0f), box.h});
    dd.captionText = &addLabel(caption, "", 16, engine::Color::black(), engine::TextAlign::MiddleLeft);
    dd.addOptions(options);
    dd.setValueWithoutNotify(0);
    dd.refreshShownValue();
    if (!operation.empty()) dd.onValueChanged.addListener(forward(o, target, {std::move(operation)}));
    return o;
}

GameObject& inputField(GameObject& parent, std::string name, Box box, const FieldLook& look, GameObject* target,
                       std::string operation) {
    GameObject& o = boxed(parent, std::move(name), box);
    o.addComponent<engine::UiImage>().color = look.background;
    auto& field = o.addComponent<engine::InputField>();
    field.multiLine = look.multiLine;
    const auto align = look.multiLine ? engine::TextAlign::UpperLeft : engine::TextAlign::MiddleLeft;
    const Box inner{8, 0, std::max(box.w - 16, 1.0f), box.h};
    auto addPlaceholder = [&] {
        field.placeholder =
            &addLabel(boxed(o, "Placeholder", inner), look.placeholder, 16, engine::Color{0.5f, 0.5f, 0.5f, 1}, align);
    };
    auto addText = [&] {
        field.textComponent = &addLabel(boxed(o, "Text", inner), "", 16, engine::Color::black(), align);
    };
    if (look.order == FieldLabels::PlaceholderBelowText) {
        addPlaceholder();
        addText();
    } else {
        addText();
        addPlaceholder();
    }
    if (!operation.empty()) field.onEndEdit.addListener(forward(o, target, {std::move(operation)}));
    return o;
}

ScrollList scrollList(GameObject& parent, std::string name, Box box, std::string contentName, ListLook look) {
    GameObject& view = boxed(parent, std::move(name), box);
    view.addComponent<engine::UiImage>().color = engine::Color{0, 0, 0, 0.25f};
    auto& scroll = view.addComponent<engine::ScrollRect>();
    GameObject* holder = &view;
    if (look.viewport == Viewport::OwnChild) {
        holder = &view.createChild("Viewport");
        fill(*holder);
        scroll.viewport = holder->getComponent<engine::RectTransform>();
    }
    GameObject& content = holder->createChild(std::move(contentName));
    auto& rt = content.addComponent<engine::RectTransform>();
    rt.set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, look.contentHeight});
    auto& layout = content.addComponent<engine::VerticalLayoutGroup>();
    layout.spacing = look.spacing;
    layout.fitContent = true;
    layout.padding = {4, 4, 4, 4};
    scroll.content = &rt;
    return {view, content};
}

}  // namespace forgeon::scenes::uikit
