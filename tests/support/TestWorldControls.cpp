/*
 * Operates controls through clicks, as a user would, instead of setting their state directly. Each
 * path-based helper looks the object up first; toggle, select and type then fetch the component,
 * click where needed and throw if the control did not respond, so a test stops at the step that
 * failed.
 */
#include <stdexcept>
#include <string>

#include "TestWorld.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Toggle.h"

namespace testsupport {

void TestWorld::press(std::string_view path) { press(object(path)); }

void TestWorld::press(engine::GameObject& o) {
    // The pointer functions receive no runtime, so this world's has to be current before they are
    // called.
    runtime_->makeCurrent();
    engine::click(o);
}

void TestWorld::pointerDown(engine::GameObject& o) {
    runtime_->makeCurrent();
    engine::pointerDown(o);
}

void TestWorld::pointerUp(engine::GameObject& o) {
    runtime_->makeCurrent();
    engine::pointerUp(o);
}

void TestWorld::toggle(std::string_view path, bool on) {
    engine::GameObject& o = object(path);
    auto* t = o.getComponent<engine::Toggle>();
    if (!t) throw std::runtime_error("\"" + std::string(path) + "\" is no switch");
    // A switch already in the wanted state is not clicked, so this call succeeds even if the
    // switch is unusable.
    if (t->isOn() == on) return;
    press(o);
    if (t->isOn() != on) throw std::runtime_error("switch \"" + std::string(path) + "\" did not change");
}

void TestWorld::select(std::string_view path, int index) {
    engine::GameObject& o = object(path);
    auto* d = o.getComponent<engine::Dropdown>();
    if (!d) throw std::runtime_error("\"" + std::string(path) + "\" is no drop-down");
    // The range is checked before the click, so a bad index leaves the drop-down unopened; three
    // entries accept 0 to 2.
    if (index < 0 || index >= static_cast<int>(d->options().size()))
        throw std::runtime_error("drop-down \"" + std::string(path) + "\" has no entry " + std::to_string(index));
    if (!d->isExpanded()) press(o);
    // Without this check, choose() would be called on a list that a user could not have opened.
    if (!d->isExpanded()) throw std::runtime_error("drop-down \"" + std::string(path) + "\" did not open");
    d->choose(index);
}

void TestWorld::type(std::string_view path, std::string_view text) {
    engine::GameObject& o = object(path);
    auto* f = o.getComponent<engine::InputField>();
    if (!f) throw std::runtime_error("\"" + std::string(path) + "\" is no text field");
    press(o);
    // setText is called from code, so focus gained by the click is the evidence that the field
    // accepts editing.
    if (!f->isFocused()) throw std::runtime_error("text field \"" + std::string(path) + "\" cannot be edited");
    f->setText(std::string(text));
    f->endEdit();
}

}  // namespace testsupport
