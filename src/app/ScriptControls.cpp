/*
 * Drives interface controls for script commands and reads their state back. A method that needs a
 * certain component looks it up first and returns a short phrase when it is absent; otherwise it
 * sends input through the engine and returns an empty outcome. The optional-returning readers give
 * nullopt for an absent component, so a caller can tell "no switch" from "switch is off". No state
 * is kept between calls: each one looks at the object's components afresh.
 */
#include "app/ScriptControls.h"

#include <cstdio>

#include "app/AutomationScript.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Utf8Text.h"

namespace forgeon::app {
namespace {

std::string yesNo(bool b) { return b ? "yes" : "no"; }

}  // namespace

// The outcome is empty whatever the click led to, because nothing is read back here.
ControlOutcome ScriptControls::press(engine::GameObject& object) {
    engine::click(object);
    return std::nullopt;
}

ControlOutcome ScriptControls::pointerDown(engine::GameObject& object) {
    engine::pointerDown(object);
    return std::nullopt;
}

ControlOutcome ScriptControls::pointerUp(engine::GameObject& object) {
    engine::pointerUp(object);
    return std::nullopt;
}

ControlOutcome ScriptControls::toggle(engine::GameObject& object, bool on) {
    engine::Toggle* t = object.getComponent<engine::Toggle>();
    if (!t) return std::string("it has no switch");
    // A switch already in the wanted state is left alone, since a click would flip it away from
    // that state.
    if (t->isOn() == on) return std::nullopt;
    engine::click(object);
    // The state is read again because a click need not change it. If on is wanted and an unusable
    // switch stays off, the outcome is "the switch stayed off (it is not usable)".
    if (t->isOn() != on)
        return std::string("the switch stayed ") + (t->isOn() ? "on" : "off") +
               (t->isUsable() ? "" : " (it is not usable)");
    return std::nullopt;
}

ControlOutcome ScriptControls::select(engine::GameObject& object, int index) {
    engine::Dropdown* d = object.getComponent<engine::Dropdown>();
    if (!d) return std::string("it has no drop-down");
    if (!d->isUsable()) return std::string("the drop-down is not usable");
    const auto count = d->options().size();
    // Valid indexes run from 0 to count - 1: with 3 options, index 3 gives "it has 3 option(s), so
    // no index 3". An empty list refuses every index.
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        return "it has " + std::to_string(count) + " option(s), so no index " + std::to_string(index);
    // A person opens the list with a click, then picks the option.
    engine::Handle<engine::Dropdown> keep(d);
    engine::click(object);
    // The click can run code that removes or disables the drop-down, so the pointer is fetched
    // again from the handle and tested before use.
    if (engine::Dropdown* still = keep.get(); still && still->isUsable()) still->choose(index);
    return std::nullopt;
}

ControlOutcome ScriptControls::type(engine::GameObject& object, const std::string& text) {
    engine::InputField* f = object.getComponent<engine::InputField>();
    if (!f) return std::string("it has no text field");
    // Tested before the click, so an unusable field is reported without being touched.
    if (!f->isUsable()) return std::string("the text field is not usable");
    // A person clicks into the field first, then types.
    engine::Handle<engine::InputField> keep(f);
    engine::click(object);
    if (engine::InputField* still = keep.get(); still && still->isUsable()) still->typeText(text);
    return std::nullopt;
}

ControlOutcome ScriptControls::typeKeys(engine::GameObject& object, const std::string& text) {
    engine::InputField* f = object.getComponent<engine::InputField>();
    if (!f) return std::string("it has no text field");
    if (!f->isUsable()) return std::string("the text field is not usable");
    engine::Handle<engine::InputField> keep(f);
    // A field that already has the keyboard is not clicked again, so successive calls carry on
    // with the same edit.
    if (!f->isFocused()) engine::click(object);
    for (std::size_t at = 0; at < text.size();) {
        // Steps by whole UTF-8 characters, not bytes: "aé" takes 3 bytes and goes in as two
        // pieces, bytes 0 to 1 and then 1 to 3.
        const std::size_t next = engine::utf8::next(text, at);
        engine::InputField* still = keep.get();
        // Checked before each character, as inserting one can run code that moves the focus or
        // removes the field. Characters typed before that point stay typed. Empty text never
        // reaches this test.
        if (!still || !still->isFocused()) return std::string("the text field lost the keyboard while typing");
        still->insertText(std::string_view(text).substr(at, next - at));
        at = next;
    }
    return std::nullopt;
}

std::optional<std::string> ScriptControls::shownText(const engine::GameObject& object) {
    if (const auto* f = object.getComponent<engine::InputField>()) return f->text();
    if (const auto* l = object.getComponent<engine::Label>()) return l->text();
    // A button, switch or drop-down shows the text of its caption label.
    if (object.getComponent<engine::Selectable>()) {
        // Direct children are tried in order first, so a caption right under the control wins over
        // a label nested deeper. The search below then covers the deeper levels, inactive objects
        // included.
        for (std::size_t i = 0; i < object.childCount(); ++i)
            if (const auto* l = object.child(i).getComponent<engine::Label>()) return l->text();
        if (const auto* l = object.getComponentInChildren<engine::Label>(engine::IncludeInactive::Yes)) return l->text();
    }
    return std::nullopt;
}

std::optional<bool> ScriptControls::isOn(const engine::GameObject& object) {
    if (const auto* t = object.getComponent<engine::Toggle>()) return t->isOn();
    return std::nullopt;
}

std::optional<bool> ScriptControls::usable(const engine::GameObject& object) {
    if (const auto* s = object.getComponent<engine::Selectable>()) return s->isUsable();
    return std::nullopt;
}

// The first match wins, in the order UiImage, Label, RawImage, so an object with both an image and
// a label reports the image's colour.
std::optional<engine::Color> ScriptControls::color(const engine::GameObject& object) {
    if (const auto* i = object.getComponent<engine::UiImage>()) return i->color;
    if (const auto* l = object.getComponent<engine::Label>()) return l->color;
    if (const auto* r = object.getComponent<engine::RawImage>()) return r->color;
    return std::nullopt;
}

// Each piece starts with a space, so the result can be appended straight after an object's name.
// Pieces for different components add up, but a text field hides a label's text on the same
// object.
std::string ScriptControls::describe(const engine::GameObject& object) {
    std::string out;
    // Appended piece by piece: GCC 12 at -O3 misreads `"\"" + s + "\""` as an overlapping copy.
    auto quoted = [](const std::string& s) {
        std::string q = "\"";
        q += AutomationScript::encodeEscapes(s);
        q += '"';
        return q;
    };
    if (const auto* f = object.getComponent<engine::InputField>()) out += " field=" + quoted(f->text());
    else if (const auto* l = object.getComponent<engine::Label>()) out += " text=" + quoted(l->text());
    if (const auto* t = object.getComponent<engine::Toggle>()) out += std::string(" on=") + yesNo(t->isOn());
    if (const auto* d = object.getComponent<engine::Dropdown>()) out += " index=" + std::to_string(d->value());
    if (const auto* s = object.getComponent<engine::Slider>()) out += " value=" + std::to_string(s->value());
    if (const auto* s = object.getComponent<engine::Selectable>()) out += " usable=" + yesNo(s->isUsable());
    // Where a camera stands, to the centimetre: a script can tell whether something moved it.
    if (object.getComponent<engine::Camera>()) {
        const engine::Vec3 p = object.transform.position;
        char where[96];
        // Two decimals keep dumps short: a position of 1, 2.5, -3 prints as (1.00, 2.50, -3.00).
        // snprintf cuts the text at the buffer's size instead of writing past it.
        std::snprintf(where, sizeof where, " position=(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
        out += where;
    }
    return out;
}

}  // namespace forgeon::app
