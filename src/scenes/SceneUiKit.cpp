/*
 * Builds the scenes' interface controls on top of the engine's own builder. Most functions here
 * turn a Box into a placement, pass the kit's look to the matching engine function, attach the
 * wiring and return the game object, so that callers can nest or adjust it. Buttons send their
 * operation through a router component, while switches, drop-downs and text fields use a listener
 * made by forward. Listeners are added after the control exists with its starting value, so
 * building a control does not send its operation.
 */
#include "scenes/SceneUiKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ModalLayer.h"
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

// Every button clicks when pressed: one interface source per scene, heard the same everywhere.
constexpr const char* kInterfaceSoundsName = "InterfaceSounds";
// Looked up among the runtime's sounds at each press; when no sound has this name, buttons work
// silently.
constexpr const char* kClickClip = "ui_click";

// Here ui means engine::ui through the alias above, which hides forgeon::ui; names from the latter
// are reached through the using directive. Box{20, 10, 200, 40} starts 20 pixels right of and 10
// below the parent's top-left corner.
ui::Place placeOf(Box box) { return ui::Place::topLeft(box.x, box.y, box.w, box.h); }

// The engine's builder makes each control; the kit gives it the scenes' look, and labels never take
// pointer presses.
engine::Label& styled(engine::Label& l, engine::Color colour) {
    // Labels lie over the controls they caption, so a label that took presses would keep them from
    // the button or switch beneath.
    l.color = colour;
    l.raycastTarget = false;
    return l;
}

// An element without a look of its own (a clear panel has no image).
GameObject& boxed(GameObject& parent, std::string name, Box box) { return ui::panel(parent, std::move(name), placeOf(box)); }

// Calls each of `operations` on `target` with `self` when an event fires; both may be gone by then.
auto forward(GameObject& self, GameObject* target, std::vector<std::string> operations) {
    // Handles are captured instead of pointers because the listener can outlive either object. The
    // generic parameter pack accepts and drops the event's arguments, so one lambda fits events
    // with different signatures; receivers read the new value from the sender. Operations go out
    // in list order.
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
    // Adds the rectangle if the object has none, so this works on bare objects as well as on
    // controls that are already placed.
    if (rt == nullptr) rt = &o.addComponent<engine::RectTransform>();
    placeOf(box).applyTo(*rt);
}

void fill(GameObject& o) {
    auto* rt = o.getComponent<engine::RectTransform>();
    if (rt == nullptr) rt = &o.addComponent<engine::RectTransform>();
    rt->fillParent();
}

GameObject& canvas(GameObject& o, int sortOrder) {
    // The canvas object needs a rectangle of its own, since its children are placed relative to
    // it.
    fill(o);
    o.addComponent<engine::Canvas>().sortOrder = sortOrder;
    return o;
}

GameObject& panel(GameObject& parent, std::string name, Box box, engine::Color background) {
    GameObject& o = boxed(parent, std::move(name), box);
    // The image is what separates a panel from a container: the same box, but with a drawn
    // background.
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
    // Pictures are decoration here, so presses go through them to whatever lies below.
    img.raycastTarget = false;
    if (aspect == Aspect::Preserve) img.preserveAspect = true;
    return img.gameObject();
}

GameObject& rawImage(GameObject& parent, std::string name, Box box) {
    auto& raw = ui::rawImage(parent, std::move(name), placeOf(box));
    raw.raycastTarget = false;
    return raw.gameObject();
}

// Takes no arguments and captures nothing, so it can be attached to a button directly and also
// called by other code. It does nothing when there is no current runtime or no clip.
void playClickSound() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    if (!rt) return;
    // The clip is fetched before the holder, so a missing sound does not leave an unused object in
    // the scene.
    auto clip = rt->resources().sound(kClickClip);
    if (!clip) return;
    // The holder is found by name at each press and no pointer is kept, so if it has gone with its
    // scene the next press makes a new one.
    GameObject* holder = engine::find(kInterfaceSoundsName);
    if (!holder) {
        holder = &rt->createObject(kInterfaceSoundsName);
        auto& source = holder->addComponent<engine::AudioSource>();
        // The source exists for single clicks, so it must not start by itself, and it is not
        // spatial, so a click does not depend on where the listener stands.
        source.playOnAwake = false;
        source.spatial = false;
    }
    if (auto* source = holder->getComponent<engine::AudioSource>()) source->playOneShot(std::move(clip), 0.6f);
}

GameObject& button(GameObject& parent, std::string name, std::string_view caption, Box box, GameObject* target,
                   std::string operation, engine::Color background) {
    // The caption size follows the button's height: a height of 40 gives size 18, and 39 gives 14.
    const ui::ButtonLook look{.background = background, .fontSize = box.h >= 40 ? 18 : 14, .textColor = kTextColor,
                              .captionMargin = 0};
    auto& pressable = ui::button(parent, std::move(name), placeOf(box), std::string(caption), look);
    // Added before the operation is looked at, so a button without a router clicks too.
    pressable.onClick.addListener(&playClickSound);
    GameObject& o = pressable.gameObject();
    if (!operation.empty()) {
        // The router keeps the target and the operation's name. The name is not checked against
        // the target here, so a misspelt one still compiles.
        auto& router = o.addComponent<ButtonMessageForUI>();
        router.toSendObject = target;
        router.functionToCall = std::move(operation);
    }
    return o;
}

GameObject& toggle(GameObject& parent, std::string name, std::string_view caption, Box box, ToggleLook look, bool on,
                   GameObject* target, std::vector<std::string> operations) {
    // Callers choose the size of the mark and the caption's height; the rest is fixed here so that
    // switches match across scenes. An empty caption creates no label.
    const ui::ToggleLook drawn{.background = engine::Color{1, 1, 1, 0.06f},
                               .markSize = look.markSize,
                               .markLeft = 2,
                               .markBackground = engine::Color{0.85f, 0.85f, 0.85f, 1},
                               .checkInset = 4,
                               .checkColor = engine::Color{0.15f, 0.55f, 0.20f, 1},
                               .captionGap = 6,
                               .captionHeight = look.captionHeight,
                               .fontSize = 16,
                               .textColor = kTextColor,
                               .captionWhenEmpty = false};
    GameObject& o = ui::toggle(parent, std::move(name), placeOf(box), std::string(caption), on, nullptr, drawn).gameObject();
    // Attached after the switch has received its starting value, so `on` does not trigger the
    // operations. One change can send several, for example {"A", "B"} sends A and then B with the
    // same sender.
    if (!operations.empty())
        o.getComponent<engine::Toggle>()->onValueChanged.addListener(forward(o, target, std::move(operations)));
    return o;
}

GameObject& dropdown(GameObject& parent, std::string name, const std::vector<std::string>& options, Box box,
                     DropdownLook look, GameObject* target, std::string operation) {
    const ui::DropdownLook drawn{.background = look.background,
                                 .captionInsetX = look.captionInset,
                                 .captionInsetY = 0,
                                 .fontSize = 16,
                                 .textColor = engine::Color::black()};
    auto& dd = ui::dropdown(parent, std::move(name), placeOf(box), options, 0, drawn);
    GameObject& o = dd.gameObject();
    // The braces make a list of one operation, the form forward expects.
    if (!operation.empty()) dd.onValueChanged.addListener(forward(o, target, {std::move(operation)}));
    return o;
}

GameObject& inputField(GameObject& parent, std::string name, Box box, const FieldLook& look, GameObject* target,
                       std::string operation) {
    const ui::FieldLook drawn{.background = look.background,
                              .insetX = 8,
                              .insetY = 0,
                              .fontSize = 16,
                              .textColor = engine::Color::black(),
                              .placeholderColor = engine::Color{0.5f, 0.5f, 0.5f, 1},
                              .order = look.order,
                              .multiLine = look.multiLine};
    auto& field = ui::inputField(parent, std::move(name), placeOf(box), {}, std::string(look.placeholder), drawn);
    GameObject& o = field.gameObject();
    // Tied to the end of editing, so the operation is not sent for each typed character.
    if (!operation.empty()) field.onEndEdit.addListener(forward(o, target, {std::move(operation)}));
    return o;
}

void modal(GameObject& panel, GameObject* close, Backdrop backdrop) {
    auto* layer = panel.getComponent<engine::ModalLayer>();
    // An existing layer is reused, so calling this again changes the panel's settings instead of
    // adding a second layer.
    if (layer == nullptr) layer = &panel.addComponent<engine::ModalLayer>();
    layer->backdrop = backdrop == Backdrop::Blocking ? engine::ModalLayer::Backdrop::Blocking
                                                     : engine::ModalLayer::Backdrop::None;
    // Cleared first so that the latest call decides: after a call with button A and another with
    // button B only B remains, and a null `close` leaves the list empty.
    layer->closeControls.clear();
    if (close != nullptr) layer->closeControls.push_back(close->handle());
}

ScrollList scrollList(GameObject& parent, std::string name, Box box, std::string contentName, ListLook look) {
    ui::ScrollLook drawn;
    drawn.background = engine::Color{0, 0, 0, 0.25f};
    // Decides whether the content is clipped by a separate child or by the scroll view's own
    // object.
    drawn.ownViewport = look.viewport == Viewport::OwnChild;
    drawn.contentName = std::move(contentName);
    // A starting height only; the content's layout replaces it when it fits the rows.
    drawn.contentHeight = look.contentHeight;
    drawn.rowSpacing = look.spacing;
    drawn.padding = {4, 4, 4, 4};
    auto& scroll = ui::scrollView(parent, std::move(name), placeOf(box), drawn);
    // The result holds references to objects owned by the scene, so it must not be used after they
    // are destroyed. Rows belong under `content`, not `view`.
    return {scroll.gameObject(), ui::contentOf(scroll)};
}

}  // namespace forgeon::scenes::uikit
