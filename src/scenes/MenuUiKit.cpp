#include "scenes/MenuUiKit.h"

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
#include "engine/ui/UiImage.h"
#include "shell/TranslateUI.h"
#include "ui/ButtonMessageForUI.h"

namespace forgeon::scenes::menuui {
namespace {

using engine::GameObject;

engine::Label& addLabel(GameObject& o, std::string_view text, int fontSize, engine::Color colour, engine::TextAlign align) {
    auto& l = o.addComponent<engine::Label>();
    l.setText(std::string(text));
    l.fontSize = fontSize;
    l.color = colour;
    l.alignment = align;
    l.raycastTarget = false;
    return l;
}

// Calls `operation` on `target` with `self` when an event fires; both may be gone by then.
auto forward(GameObject& self, GameObject* target, std::string operation) {
    return [s = engine::ObjectHandle(&self), t = engine::ObjectHandle(target), op = std::move(operation)](auto&&...) {
        GameObject* receiver = t.get();
        GameObject* sender = s.get();
        if (receiver != nullptr && sender != nullptr) receiver->sendMessage(op, sender);
    };
}

}  // namespace

void setBox(GameObject& o, Box box) {
    auto* rt = o.getComponent<engine::RectTransform>();
    if (rt == nullptr) rt = &o.addComponent<engine::RectTransform>();
    rt->set({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {box.x, -box.y}, {box.w, box.h});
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
    GameObject& o = parent.createChild(std::move(name));
    setBox(o, box);
    o.addComponent<engine::UiImage>().color = background;
    return o;
}

GameObject& container(GameObject& parent, std::string name, Box box) {
    GameObject& o = parent.createChild(std::move(name));
    setBox(o, box);
    return o;
}

GameObject& label(GameObject& parent, std::string name, std::string_view text, Box box, int fontSize, engine::Color colour) {
    GameObject& o = parent.createChild(std::move(name));
    setBox(o, box);
    addLabel(o, text, fontSize, colour, engine::TextAlign::MiddleLeft);
    return o;
}

GameObject& image(GameObject& parent, std::string name, Box box, engine::Color colour) {
    GameObject& o = parent.createChild(std::move(name));
    setBox(o, box);
    auto& img = o.addComponent<engine::UiImage>();
    img.color = colour;
    img.raycastTarget = false;
    img.preserveAspect = true;
    return o;
}

GameObject& rawImage(GameObject& parent, std::string name, Box box) {
    GameObject& o = parent.createChild(std::move(name));
    setBox(o, box);
    o.addComponent<engine::RawImage>().raycastTarget = false;
    return o;
}

GameObject& button(GameObject& parent, std::string name, std::string_view caption, Box box, GameObject* target,
                   std::string operation) {
    GameObject& o = parent.createChild(std::move(name));
    setBox(o, box);
    o.addComponent<engine::UiImage>().color = kButtonColor;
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

GameObject& toggle(GameObject& parent, std::string name, std::string_view caption, Box box, GameObject* target,
                   std::string operation) {
    GameObject& o = parent.createChild(std::move(name));
    setBox(o, box);
    o.addComponent<engine::UiImage>().color = engine::Color{1, 1, 1, 0.06f};
    auto& sw = o.addComponent<engine::Toggle>();
    const float mark = std::min(box.h, 28.0f);
    GameObject& back = o.createChild("Background");
    setBox(back, {2, (box.h - mark) / 2, mark, mark});
    back.addComponent<engine::UiImage>().color = engine::Color{0.85f, 0.85f, 0.85f, 1};
    GameObject& check = back.createChild("Checkmark");
    setBox(check, {4, 4, mark - 8, mark - 8});
    auto& checkImage = check.addComponent<engine::UiImage>();
    checkImage.color = engine::Color{0.15f, 0.55f, 0.20f, 1};
    checkImage.raycastTarget = false;
    sw.graphic = engine::Handle<engine::Graphic>(&checkImage);
    checkImage.setEnabled(false);
    if (!caption.empty()) {
        GameObject& text = o.createChild("Label");
        setBox(text, {mark + 8, 0, std::max(box.w - mark - 8, 1.0f), box.h});
        addLabel(text, caption, 16, kTextColor, engine::TextAlign::MiddleLeft);
    }
    if (!operation.empty()) sw.onValueChanged.addListener(forward(o, target, std::move(operation)));
    return o;
}

GameObject& dropdown(GameObject& parent, std::string name, const std::vector<std::string>& options, Box box,
                     GameObject* target, std::string operation) {
    GameObject& o = parent.createChild(std::move(name));
    setBox(o, box);
    o.addComponent<engine::UiImage>().color = engine::Color{0.9f, 0.9f, 0.92f, 1};
    auto& dd = o.addComponent<engine::Dropdown>();
    GameObject& caption = o.createChild("Label");
    setBox(caption, {8, 0, std::max(box.w - 16, 1.0f), box.h});
    auto& captionLabel = addLabel(caption, "", 16, engine::Color::black(), engine::TextAlign::MiddleLeft);
    dd.captionText = engine::Handle<engine::Label>(&captionLabel);
    dd.addOptions(options);
    dd.refreshShownValue();
    if (!operation.empty()) dd.onValueChanged.addListener(forward(o, target, std::move(operation)));
    return o;
}

GameObject& inputField(GameObject& parent, std::string name, Box box, std::string_view placeholder) {
    GameObject& o = parent.createChild(std::move(name));
    setBox(o, box);
    o.addComponent<engine::UiImage>().color = engine::Color{1, 1, 1, 1};
    auto& field = o.addComponent<engine::InputField>();
    GameObject& hint = o.createChild("Placeholder");
    setBox(hint, {8, 0, std::max(box.w - 16, 1.0f), box.h});
    field.placeholder = engine::Handle<engine::Label>(
        &addLabel(hint, placeholder, 16, engine::Color{0.5f, 0.5f, 0.5f, 1}, engine::TextAlign::MiddleLeft));
    GameObject& text = o.createChild("Text");
    setBox(text, {8, 0, std::max(box.w - 16, 1.0f), box.h});
    field.textComponent = engine::Handle<engine::Label>(
        &addLabel(text, "", 16, engine::Color::black(), engine::TextAlign::MiddleLeft));
    return o;
}

GameObject& scrollList(GameObject& parent, std::string name, Box box, std::string contentName, float spacing) {
    GameObject& view = parent.createChild(std::move(name));
    setBox(view, box);
    view.addComponent<engine::UiImage>().color = engine::Color{0, 0, 0, 0.25f};
    auto& scroll = view.addComponent<engine::ScrollRect>();
    GameObject& content = view.createChild(std::move(contentName));
    auto& rt = content.addComponent<engine::RectTransform>();
    rt.set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, box.h});
    auto& layout = content.addComponent<engine::VerticalLayoutGroup>();
    layout.spacing = spacing;
    layout.fitContent = true;
    layout.padding = {4, 4, 4, 4};
    scroll.content = engine::Handle<engine::RectTransform>(&rt);
    return content;
}

void translated(GameObject& labelObject) { labelObject.addComponent<TranslateUI>(); }

GameObject& translatedCaption(GameObject& buttonObject) {
    if (GameObject* caption = buttonObject.find("Text")) {
        caption->setName("Text" + buttonObject.name());
        translated(*caption);
    }
    return buttonObject;
}

}  // namespace forgeon::scenes::menuui
