#pragma once
// A switch. onValueChanged fires whenever the flag changes, whoever changes it and whether or not
// the switch is shown; never when the value stays. A click while usable flips it.

#include "engine/core/Handle.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Handle<Graphic> graphic;  // the check mark: enabled while on

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    // Sets the flag without calling the listeners (authoring a scene).
    void setIsOnWithoutNotify(bool on);

    // Joins a group (nullptr leaves it). Joining while on turns the group's other switches off.
    void setGroup(ToggleGroup* group);
    ToggleGroup* group() const;

    void onPointerClick(PointerEvent& event) override;
    void onDestroy() override;

private:
    void apply(bool on, bool notify);
    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

// Keeps at most one of its switches on; with allowSwitchOff false a click cannot turn the one
// that is on off.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    const std::vector<Handle<Toggle>>& toggles() const { return toggles_; }
    bool anyTogglesOn() const;
    // The first switch that is on, or nullptr.
    Toggle* activeToggle() const;
    void setAllTogglesOff();

private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    void turnedOn(Toggle& t);
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
