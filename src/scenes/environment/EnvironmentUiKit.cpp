#include "scenes/environment/EnvironmentUiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "ui/ButtonMessageForUI.h"
#include "ui/ModalPanelController.h"
#include "scenes/ModalPanelTemplate.h"

#include <spdlog/spdlog.h>

namespace forgeon::scenes::envui {
namespace {

using engine::GameObject;

GameObject& child(GameObject& parent, std::string name) { return parent.createChild(std::move(name)); }

void fill(GameObject& o) {
    auto* rt = o.getComponent<engine::RectTransform>();
    if (!rt) rt = &o.addComponent<engine::RectTransform>();
    rt->fillParent();
}

engine::Label& addLabel(GameObject& o, std::string_view text, float fontSize, engine::Color color,
                        engine::TextAlign align) {
    auto& l = o.addComponent<engine::Label>();
    l.setText(std::string(text));
    l.fontSize = static_cast<int>(fontSize);
    l.color = color;
    l.alignment = align;
    l.raycastTarget = false;
    return l;
}

}  // namespace

void setBox(GameObject& o, Box box) {
    auto* rt = o.getComponent<engine::RectTransform>();
    if (!rt) rt = &o.addComponent<engine::RectTransform>();
    rt->set({0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {box.x, -box.y}, {box.w, box.h});
}

GameObject& rootObject(std::string name) { return engine::Runtime::current().createObject(std::move(name)); }

GameObject& canvas(std::string name, int sortOrder) {
    GameObject& o = rootObject(std::move(name));
    o.addComponent<engine::RectTransform>().fillParent();
    o.addComponent<engine::Canvas>().sortOrder = sortOrder;
    return o;
}

GameObject& panel(GameObject& parent, std::string name, Box box, engine::Color background) {
    GameObject& o = child(parent, std::move(name));
    setBox(o, box);
    o.addComponent<engine::UiImage>().color = background;
    return o;
}

GameObject& container(GameObject& parent, std::string name, Box box) {
    GameObject& o = child(parent, std::move(name));
    setBox(o, box);
    return o;
}

GameObject& label(GameObject& parent, std::string name, std::string_view text, Box box, float fontSize,
                  engine::Color color) {
    GameObject& o = child(parent, std::move(name));
    setBox(o, box);
    addLabel(o, text, fontSize, color, engine::TextAlign::MiddleLeft);
    return o;
}

GameObject& image(GameObject& parent, std::string name, Box box, engine::Color color) {
    GameObject& o = child(parent, std::move(name));
    setBox(o, box);
    auto& img = o.addComponent<engine::UiImage>();
    img.color = color;
    img.raycastTarget = false;
    return o;
}

GameObject& rawImage(GameObject& parent, std::string name, Box box) {
    GameObject& o = child(parent, std::move(name));
    setBox(o, box);
    o.addComponent<engine::RawImage>().raycastTarget = false;
    return o;
}

GameObject& button(GameObject& parent, std::string name, std::string_view caption, Box box, GameObject* target,
                   std::string operation) {
    GameObject& o = child(parent, std::move(name));
    setBox(o, box);
    o.addComponent<engine::UiImage>().color = kButtonColor;
    o.addComponent<engine::Button>();
    if (!operation.empty()) {
        auto& router = o.addComponent<ButtonMessageForUI>();
        router.toSendObject = target;
        router.functionToCall = std::move(operation);
    }
    GameObject& text = child(o, "Text");
    fill(text);
    addLabel(text, caption, box.h >= 40 ? 18.0f : 14.0f, kTextColor, engine::TextAlign::MiddleCenter);
    return o;
}

void autoFindController(GameObject& o) {
    if (auto* router = o.getComponent<ButtonMessageForUI>()) {
        router->wantAutoFind = true;
        router->toSendObjectTag = "GameController";
    }
}

GameObject& toggle(GameObject& parent, std::string name, std::string_view caption, Box box, bool on,
                   GameObject* target, std::vector<std::string> operations) {
    GameObject& o = child(parent, std::move(name));
    setBox(o, box);
    auto& background = o.addComponent<engine::UiImage>();
    background.color = engine::Color{1, 1, 1, 0.06f};
    auto& sw = o.addComponent<engine::Toggle>();

    const float mark = std::min(box.h, 24.0f);
    GameObject& box0 = child(o, "Background");
    setBox(box0, {2, (box.h - mark) / 2, mark, mark});
    box0.addComponent<engine::UiImage>().color = engine::Color{0.85f, 0.85f, 0.85f, 1};
    GameObject& check = child(box0, "Checkmark");
    setBox(check, {4, 4, mark - 8, mark - 8});
    auto& checkImage = check.addComponent<engine::UiImage>();
    checkImage.color = engine::Color{0.15f, 0.55f, 0.20f, 1};
    checkImage.raycastTarget = false;
    sw.graphic = engine::Handle<engine::Graphic>(&checkImage);
    if (!caption.empty()) {
        GameObject& text = child(o, "Label");
        setBox(text, {mark + 8, 0, std::max(box.w - mark - 8, 1.0f), std::min(box.h, 32.0f)});
        addLabel(text, caption, 16, kTextColor, engine::TextAlign::MiddleLeft);
    }
    sw.setIsOnWithoutNotify(on);
    checkImage.setEnabled(on);

    engine::ObjectHandle self = &o;
    engine::ObjectHandle receiver = target;
    sw.onValueChanged.addListener([self, receiver, ops = std::move(operations)](bool) {
        GameObject* to = receiver.get();
        GameObject* me = self.get();
        if (!to || !me) return;
        for (const std::string& op : ops) to->sendMessage(op, me);
    });
    return o;
}

engine::Toggle* toggleComponent(GameObject& o) { return o.getComponent<engine::Toggle>(); }

void groupToggles(const std::vector<GameObject*>& toggles, bool allowAllOff) {
    if (toggles.empty()) return;
    GameObject* holder = toggles.front()->parent();
    if (!holder) return;
    auto& group = holder->addComponent<engine::ToggleGroup>();
    group.allowSwitchOff = allowAllOff;
    for (GameObject* o : toggles)
        if (auto* t = o->getComponent<engine::Toggle>()) t->setGroup(&group);
}

GameObject& dropdown(GameObject& parent, std::string name, const std::vector<std::string>& options, Box box) {
    GameObject& o = child(parent, std::move(name));
    setBox(o, box);
    o.addComponent<engine::UiImage>().color = engine::Color{0.92f, 0.92f, 0.95f, 1};
    auto& d = o.addComponent<engine::Dropdown>();
    GameObject& caption = child(o, "Label");
    setBox(caption, {10, 0, std::max(box.w - 20, 1.0f), box.h});
    d.captionText = &addLabel(caption, "", 16, engine::Color::black(), engine::TextAlign::MiddleLeft);
    d.addOptions(options);
    d.setValueWithoutNotify(0);
    d.refreshShownValue();
    return o;
}

GameObject& inputField(GameObject& parent, std::string name, Box box, GameObject* target, std::string operation,
                       bool multiLine) {
    GameObject& o = child(parent, std::move(name));
    setBox(o, box);
    o.addComponent<engine::UiImage>().color = engine::Color{0.96f, 0.96f, 0.96f, 1};
    auto& f = o.addComponent<engine::InputField>();
    f.multiLine = multiLine;
    GameObject& text = child(o, "Text");
    setBox(text, {8, 0, std::max(box.w - 16, 1.0f), box.h});
    f.textComponent = &addLabel(text, "", 16, engine::Color::black(),
                                multiLine ? engine::TextAlign::UpperLeft : engine::TextAlign::MiddleLeft);
    GameObject& hint = child(o, "Placeholder");
    setBox(hint, {8, 0, std::max(box.w - 16, 1.0f), box.h});
    f.placeholder = &addLabel(hint, "Type here", 16, engine::Color{0.5f, 0.5f, 0.5f, 1},
                              multiLine ? engine::TextAlign::UpperLeft : engine::TextAlign::MiddleLeft);
    if (!operation.empty()) {
        engine::ObjectHandle self = &o;
        engine::ObjectHandle receiver = target;
        f.onEndEdit.addListener([self, receiver, operation](const std::string&) {
            if (GameObject* to = receiver.get(); to && self.get()) to->sendMessage(operation, self.get());
        });
    }
    return o;
}

engine::InputField* inputFieldOf(GameObject& o) { return o.getComponent<engine::InputField>(); }
engine::RawImage* rawImageOf(GameObject& o) { return o.getComponent<engine::RawImage>(); }

void showPicture(GameObject& o, std::shared_ptr<engine::Image> picture) {
    if (auto* raw = o.getComponent<engine::RawImage>()) raw->texture = std::move(picture);
}

GameObject& scrollList(GameObject& parent, std::string name, Box box, std::string contentName) {
    GameObject& o = child(parent, std::move(name));
    setBox(o, box);
    o.addComponent<engine::UiImage>().color = engine::Color{0, 0, 0, 0.25f};
    auto& scroll = o.addComponent<engine::ScrollRect>();
    GameObject& viewport = child(o, "Viewport");
    fill(viewport);
    GameObject& content = child(viewport, std::move(contentName));
    auto& contentRect = content.addComponent<engine::RectTransform>();
    contentRect.set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto& layout = content.addComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 4;
    layout.fitContent = true;
    layout.padding = {4, 4, 4, 4};
    scroll.content = &contentRect;
    scroll.viewport = viewport.getComponent<engine::RectTransform>();
    return o;
}

GameObject& colorPicker(GameObject& parent, std::string name, Box box, std::string fieldName, GameObject* receiver) {
    GameObject& o = child(parent, std::move(name));
    setBox(o, {box.x, box.y, box.w, box.h - 56});
    auto& picker = o.addComponent<engine::ColorPicker>();
    picker.includeAlphaInText = true;
    picker.receiver = receiver;
    picker.receiverOperation = "gotColorChangeFromPicker";
    GameObject& field = inputField(parent, std::move(fieldName), {box.x, box.y + box.h - 48, box.w, 44}, nullptr, "");
    picker.linkTextField(field.getComponent<engine::InputField>());
    return field;
}

void registerTemplate(std::string name, void (*build)(GameObject&)) {
    engine::Runtime::current().resources().addTemplate(std::move(name), build);
}

}  // namespace forgeon::scenes::envui

namespace forgeon::scenes::envui {

engine::Handle<ModalPanelController> addModalPanel(GameObject& receiver) {
    GameObject& holder = canvas("CanvasModalPanel", 20);
    return &ModalPanelTemplate::addTo(holder, &receiver);
}

}  // namespace forgeon::scenes::envui
