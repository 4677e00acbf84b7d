/*
 * Keeps an on/off flag in step with its check mark, its group and its listeners. Changes go
 * through Toggle::apply(), which informs the group before this toggle's own listeners, so those of
 * the switches turned off run first. Toggles enter and leave the group's list through setGroup()
 * and onDestroy().
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::setIsOn(bool on) { apply(on, true); }
// Silences this toggle alone: group members turned off as a result still notify their listeners.
void Toggle::setIsOnWithoutNotify(bool on) { apply(on, false); }

void Toggle::apply(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->setEnabled(on);
    // The group hears only of switching on, so the setIsOn(false) calls made by turnedOn() do not
    // come back into it.
    if (on)
        if (ToggleGroup* g = group_.get()) g->turnedOn(*this);
    if (notify) onValueChanged.invoke(on);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get()) old->remove(*this);
    group_ = group;
    if (group) {
        group->add(*this);
        if (isOn_) group->turnedOn(*this);
    }
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::onPointerClick(PointerEvent&) {
    if (!isUsable()) return;
    ToggleGroup* g = group_.get();
    if (isOn_ && g && !g->allowSwitchOff) return;  // the group keeps one on
    setIsOn(!isOn_);
}

void Toggle::onDestroy() {
    if (ToggleGroup* g = group_.get()) g->remove(*this);
}

void ToggleGroup::add(Toggle& t) {
    Handle<Toggle> h(&t);
    if (std::find(toggles_.begin(), toggles_.end(), h) == toggles_.end()) toggles_.push_back(h);
}

void ToggleGroup::remove(Toggle& t) {
    Handle<Toggle> h(&t);
    std::erase(toggles_, h);
}

void ToggleGroup::turnedOn(Toggle& on) {
    // Copy: listeners of the switches turned off may change the group.
    auto members = toggles_;
    for (auto& h : members)
        if (Toggle* t = h.get(); t && t != &on && t->isOn()) t->setIsOn(false);
}

bool ToggleGroup::anyTogglesOn() const { return activeToggle() != nullptr; }

Toggle* ToggleGroup::activeToggle() const {
    for (auto& h : toggles_)
        if (Toggle* t = h.get(); t && t->isOn()) return t;
    return nullptr;
}

// Ignores allowSwitchOff, which restricts clicks and not calls from code.
void ToggleGroup::setAllTogglesOff() {
    auto members = toggles_;
    for (auto& h : members)
        if (Toggle* t = h.get()) t->setIsOn(false);
}

}  // namespace engine
