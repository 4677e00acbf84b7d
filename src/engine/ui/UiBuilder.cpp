#include "engine/ui/UiBuilder.h"

#include <stdexcept>

#include "engine/core/Runtime.h"

namespace engine::ui {

Place Place::center(float x, float y, float w, float h) { return Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {w, h}}; }
Place Place::topLeft(float left, float top, float w, float h) { return Place{{0, 1}, {0, 1}, {0, 1}, {left, -top}, {w, h}}; }
Place Place::fill(float m) { return Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * m, -2 * m}}; }
Place Place::topBand(float h, float m) { return Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -m}, {-2 * m, h}}; }
Place Place::bottomBand(float h, float m) { return Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, m}, {-2 * m, h}}; }
Place Place::sized(float w, float h) { return Place{{0, 1}, {0, 1}, {0, 1}, {0, 0}, {w, h}}; }

void Place::applyTo(RectTransform& rt) const { rt.set(anchorMin, anchorMax, pivot, position, size); }

namespace {
GameObject& element(GameObject& parent, std::string name, const Place& place) {
    GameObject& o = parent.createChild(std::move(name));
    place.applyTo(o.addComponent<RectTransform>());
    return o;
}

Label& caption(GameObject& parent, const char* name, std::string text, TextAlign align) {
    Label& l = label(parent, name, Place::fill(4), std::move(text), 14, align);
    l.raycastTarget = false;
    return l;
}
}  // namespace

GameObject& canvas(Runtime& runtime, std::string name, int sortOrder) {
    GameObject& o = runtime.createObject(std::move(name));
    o.addComponent<RectTransform>().fillParent();
    o.addComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

GameObject& canvas(GameObject& parent, std::string name, int sortOrder) {
    GameObject& o = parent.createChild(std::move(name));
    o.addComponent<RectTransform>().fillParent();
    o.addComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

GameObject& panel(GameObject& parent, std::string name, const Place& place, Color background) {
    GameObject& o = element(parent, std::move(name), place);
    if (background.a > 0) o.addComponent<UiImage>().color = background;
    return o;
}

UiImage& image(GameObject& parent, std::string name, const Place& place, std::shared_ptr<Image> picture, Color color) {
    UiImage& i = element(parent, std::move(name), place).addComponent<UiImage>();
    i.picture = std::move(picture);
    i.color = color;
    return i;
}

RawImage& rawImage(GameObject& parent, std::string name, const Place& place, std::shared_ptr<Image> texture) {
    RawImage& i = element(parent, std::move(name), place).addComponent<RawImage>();
    i.texture = std::move(texture);
    return i;
}

Label& label(GameObject& parent, std::string name, const Place& place, std::string text, int fontSize, TextAlign align) {
    Label& l = element(parent, std::move(name), place).addComponent<Label>();
    l.setText(std::move(text));
    l.fontSize = fontSize;
    l.alignment = align;
    return l;
}

Button& button(GameObject& parent, std::string name, const Place& place, std::string text) {
    GameObject& o = element(parent, std::move(name), place);
    o.addComponent<UiImage>().color = Color{0.9f, 0.9f, 0.9f, 1};
    Button& b = o.addComponent<Button>();
    caption(o, "Text", std::move(text), TextAlign::MiddleCenter);
    return b;
}

Toggle& toggle(GameObject& parent, std::string name, const Place& place, std::string text, bool on, ToggleGroup* group) {
    GameObject& o = element(parent, std::move(name), place);
    Toggle& t = o.addComponent<Toggle>();
    float box = std::min(place.size.y, 24.0f);
    UiImage& background = image(o, "Background", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {box, box}});
    UiImage& check = image(background.gameObject(), "Checkmark", Place::fill(4), nullptr, Color{0.1f, 0.5f, 0.1f, 1});
    check.raycastTarget = false;
    Label& l = label(o, "Label", Place{{0, 0}, {1, 1}, {0, 0.5f}, {box + 6, 0}, {-(box + 6), 0}}, std::move(text));
    l.raycastTarget = false;
    t.graphic = &check;
    check.setEnabled(false);
    t.setIsOnWithoutNotify(on);
    if (group) t.setGroup(group);
    return t;
}

Dropdown& dropdown(GameObject& parent, std::string name, const Place& place, const std::vector<std::string>& options,
                   int value) {
    GameObject& o = element(parent, std::move(name), place);
    o.addComponent<UiImage>().color = Color::white();
    Dropdown& d = o.addComponent<Dropdown>();
    d.captionText = &caption(o, "Label", {}, TextAlign::MiddleLeft);
    d.addOptions(options);
    d.setValueWithoutNotify(value);
    d.refreshShownValue();
    return d;
}

InputField& inputField(GameObject& parent, std::string name, const Place& place, std::string text, std::string hint) {
    GameObject& o = element(parent, std::move(name), place);
    o.addComponent<UiImage>().color = Color::white();
    InputField& f = o.addComponent<InputField>();
    Label& p = caption(o, "Placeholder", std::move(hint), TextAlign::MiddleLeft);
    p.color = Color{0.5f, 0.5f, 0.5f, 1};
    f.placeholder = &p;
    f.textComponent = &caption(o, "Text", {}, TextAlign::MiddleLeft);
    f.setTextWithoutNotify(std::move(text));
    p.setEnabled(f.text().empty());
    return f;
}

Slider& slider(GameObject& parent, std::string name, const Place& place, float min, float max, float value) {
    GameObject& o = element(parent, std::move(name), place);
    o.addComponent<UiImage>().color = Color{0.8f, 0.8f, 0.8f, 1};
    Slider& s = o.addComponent<Slider>();
    s.setRange(min, max);
    s.setValueWithoutNotify(value);
    return s;
}

ScrollRect& scrollView(GameObject& parent, std::string name, const Place& place, float rowSpacing) {
    GameObject& o = element(parent, std::move(name), place);
    o.addComponent<UiImage>().color = Color{1, 1, 1, 0.2f};
    ScrollRect& s = o.addComponent<ScrollRect>();
    GameObject& viewport = element(o, "Viewport", Place::fill());
    GameObject& content = element(viewport, "Content", Place::topBand(0));
    auto& layout = content.addComponent<VerticalLayoutGroup>();
    layout.spacing = rowSpacing;
    layout.fitContent = true;
    s.viewport = viewport.getComponent<RectTransform>();
    s.content = content.getComponent<RectTransform>();
    return s;
}

GameObject& contentOf(ScrollRect& view) {
    RectTransform* c = view.content.get();
    if (!c) throw std::logic_error("scroll view \"" + view.gameObject().name() + "\" has no content");
    return c->gameObject();
}

ColorPicker& colorPicker(GameObject& parent, std::string name, const Place& place, Color initial) {
    GameObject& o = element(parent, std::move(name), place);
    o.addComponent<UiImage>().color = initial;
    ColorPicker& p = o.addComponent<ColorPicker>();
    p.setColorWithoutNotify(initial);
    return p;
}

}  // namespace engine::ui
