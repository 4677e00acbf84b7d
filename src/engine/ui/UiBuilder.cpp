/*
 * Builds ready-wired interface objects below a parent. The control helpers make a named child
 * through element(), which gives it a RectTransform set from a Place, then add the component and
 * any child labels or images it refers to. Order matters inside a helper: the parts are linked to
 * the control before its starting value is set, so that the value can reach them. The reference
 * returned is to the new component, or to the object where there is no single component to hand
 * back.
 */
#include "engine/ui/UiBuilder.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace engine::ui {

// The braces fill anchorMin, anchorMax, pivot, position and size in that order. Anchors and pivot
// are fractions of a rectangle with y pointing up, so {0, 1} is the top-left corner.
Place Place::center(float x, float y, float w, float h) { return Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {w, h}}; }
// top is negated because positions grow upwards: topLeft(20, 70, 160, 30) stores the position (20,
// -70).
Place Place::topLeft(float left, float top, float w, float h) { return Place{{0, 1}, {0, 1}, {0, 1}, {left, -top}, {w, h}}; }
// With anchors on opposite corners, size is a difference from the parent's size. A margin of 4
// stores -8, so a 160 x 40 parent leaves 152 x 32.
Place Place::fill(float m) { return Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * m, -2 * m}}; }
// Stretches in x only: the width is relative to the parent while the height is absolute. The pivot
// on the top edge makes the band grow downwards.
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

Button& button(GameObject& parent, std::string name, const Place& place, std::string text, const ButtonLook& look) {
    GameObject& o = element(parent, std::move(name), place);
    o.addComponent<UiImage>().color = look.background;
    Button& b = o.addComponent<Button>();
    Label& l = label(o, "Text", Place::fill(look.captionMargin), std::move(text), look.fontSize, TextAlign::MiddleCenter);
    l.color = look.textColor;
    // The caption covers the button, so it is taken out of pointer hit tests and presses land on
    // the button's own graphic.
    l.raycastTarget = false;
    return b;
}

Toggle& toggle(GameObject& parent, std::string name, const Place& place, std::string text, bool on, ToggleGroup* group,
               const ToggleLook& look) {
    GameObject& o = element(parent, std::move(name), place);
    if (look.background.a > 0) o.addComponent<UiImage>().color = look.background;
    Toggle& t = o.addComponent<Toggle>();
    // Caps the box at the switch's height: markSize 24 stays 24 in a switch 30 high but becomes 20
    // in one 20 high. place.size.y is the real height only when the place does not stretch
    // vertically.
    const float box = std::min(place.size.y, look.markSize);
    UiImage& background = image(o, "Background", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {look.markLeft, 0}, {box, box}},
                                nullptr, look.markBackground);
    // A child of the box, not of the switch, so the inset counts from the box: a box of 24 with an
    // inset of 4 leaves a mark of 16.
    UiImage& check = image(background.gameObject(), "Checkmark", Place::fill(look.checkInset), nullptr, look.checkColor);
    check.raycastTarget = false;
    if (!text.empty() || look.captionWhenEmpty) {
        const float left = look.markLeft + box + look.captionGap;
        // The default height of infinity is never below the switch's height, so the caption then
        // spans all of it. A smaller finite height gives a strip along the top.
        const bool band = look.captionHeight < place.size.y;
        // Both forms start at left and are narrower than the switch by the same amount, so they
        // end at its right edge. The default look has left = 0 + 24 + 6 = 30, which in a switch
        // 160 wide covers 30 to 160.
        const Place at = band ? Place{{0, 1}, {1, 1}, {0, 1}, {left, 0}, {-left, look.captionHeight}}
                              : Place{{0, 0}, {1, 1}, {0, 0.5f}, {left, 0}, {-left, 0}};
        Label& l = label(o, "Label", at, std::move(text), look.fontSize);
        l.color = look.textColor;
        l.raycastTarget = false;
    }
    t.graphic = &check;
    t.setIsOnWithoutNotify(on);
    // setIsOnWithoutNotify(false) returns early on a new toggle, whose flag is already false, so
    // the check mark has to be hidden here.
    check.setEnabled(on);
    // Joined last, once the flag is final: a switch that starts on then turns off the others in
    // the group.
    if (group) t.setGroup(group);
    return t;
}

Dropdown& dropdown(GameObject& parent, std::string name, const Place& place, const std::vector<std::string>& options,
                   int value, const DropdownLook& look) {
    GameObject& o = element(parent, std::move(name), place);
    o.addComponent<UiImage>().color = look.background;
    Dropdown& d = o.addComponent<Dropdown>();
    const Place inner{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * look.captionInsetX, -2 * look.captionInsetY}};
    Label& caption = label(o, "Label", inner, {}, look.fontSize, TextAlign::MiddleLeft);
    caption.color = look.textColor;
    caption.raycastTarget = false;
    // Linked before the options and value are set, so that the refresh below has a label to fill.
    d.captionText = &caption;
    d.addOptions(options);
    d.setValueWithoutNotify(value);
    d.refreshShownValue();
    return d;
}

InputField& inputField(GameObject& parent, std::string name, const Place& place, std::string text, std::string hint,
                       const FieldLook& look) {
    GameObject& o = element(parent, std::move(name), place);
    o.addComponent<UiImage>().color = look.background;
    InputField& f = o.addComponent<InputField>();
    f.multiLine = look.multiLine;
    const TextAlign align = look.multiLine ? TextAlign::UpperLeft : TextAlign::MiddleLeft;
    const Place inner{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * look.insetX, -2 * look.insetY}};
    // Moves hint out, so it may run only once; each branch below calls it a single time.
    auto addPlaceholder = [&] {
        Label& p = label(o, "Placeholder", inner, std::move(hint), look.fontSize, align);
        p.color = look.placeholderColor;
        p.raycastTarget = false;
        f.placeholder = &p;
    };
    auto addText = [&] {
        Label& t = label(o, "Text", inner, {}, look.fontSize, align);
        t.color = look.textColor;
        t.raycastTarget = false;
        f.textComponent = &t;
    };
    // The order in which the two children are created decides which label is drawn over the other,
    // so the branches differ only in that order.
    if (look.order == FieldLabels::PlaceholderBelowText) {
        addPlaceholder();
        addText();
    } else {
        addText();
        addPlaceholder();
    }
    f.setTextWithoutNotify(std::move(text));
    // Asks the field for its text because the parameter has just been moved from. The hint starts
    // visible only if the field is empty.
    if (Label* p = f.placeholder.get()) p->setEnabled(f.text().empty());
    return f;
}

Slider& slider(GameObject& parent, std::string name, const Place& place, float min, float max, float value) {
    GameObject& o = element(parent, std::move(name), place);
    o.addComponent<UiImage>().color = Color{0.8f, 0.8f, 0.8f, 1};
    Slider& s = o.addComponent<Slider>();
    // The range must come first because values are clamped to it: for a range of 0 to 100, setting
    // 50 earlier would have stored 1, the default maximum.
    s.setRange(min, max);
    s.setValueWithoutNotify(value);
    return s;
}

ScrollRect& scrollView(GameObject& parent, std::string name, const Place& place, float rowSpacing) {
    ScrollLook look;
    look.rowSpacing = rowSpacing;
    return scrollView(parent, std::move(name), place, look);
}

ScrollRect& scrollView(GameObject& parent, std::string name, const Place& place, const ScrollLook& look) {
    GameObject& o = element(parent, std::move(name), place);
    o.addComponent<UiImage>().color = look.background;
    ScrollRect& s = o.addComponent<ScrollRect>();
    // The object that will own the content: the view itself, unless a viewport child is made
    // below. In the first case s.viewport stays empty and ScrollRect measures against its own
    // rectangle.
    GameObject* holder = &o;
    if (look.ownViewport) {
        holder = &element(o, "Viewport", Place::fill());
        s.viewport = holder->getComponent<RectTransform>();
    }
    // ScrollRect::apply() relies on this top anchoring: position 0 shows the start of the content,
    // and a positive y moves it up to reveal the rest.
    GameObject& content = element(*holder, look.contentName, Place::topBand(look.contentHeight));
    if (look.gridCell) {
        auto& grid = content.addComponent<GridLayoutGroup>();
        grid.cellSize = *look.gridCell;
        grid.cellSpacing = look.gridSpacing;
        grid.padding = look.padding;
        grid.fitContent = true;
    } else {
        auto& layout = content.addComponent<VerticalLayoutGroup>();
        layout.spacing = look.rowSpacing;
        layout.padding = look.padding;
        layout.fitContent = true;
    }
    s.content = content.getComponent<RectTransform>();
    return s;
}

GameObject& contentOf(ScrollRect& view) {
    RectTransform* c = view.content.get();
    // Reached when the handle is empty, as in a ScrollRect added without scrollView().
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
