#pragma once
// The router on every pressable control: turns a pointer event on its object into a call, by
// operation name, on a target object, passing the pressed object as the only argument.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace forgeon::ui {

// Which pointer event triggers the call (values are authored with scenes; keep them).
enum class _EventType { click = 0, buttUP = 1, ButtDown = 2 };

class ButtonMessageForUI : public engine::Component {
public:
    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

    // ---- authored settings ----
    _EventType useEvent = _EventType::click;
    engine::ObjectHandle toSendObject;  // the target; a destroyed target means no delivery
    std::string toSendObjectTag = "GameController";
    bool includeChildren = false;  // deliver to the target's whole subtree
    std::string functionToCall = "ButtonsClickManagement";
    bool wantAutoFind = false;      // find the target by tag at start
    bool recursiveFinding = false;  // keep looking once a second until found

    void start() override;
    void onPointerDown(engine::PointerEvent& event) override;
    void onPointerUp(engine::PointerEvent& event) override;
    void onPointerClick(engine::PointerEvent& event) override;

    // Delivers the call now (no effect without a live target).
    void clickCall();
    // Sets the target directly, with no lookup.
    void setTargetUGUI(engine::GameObject* target);
    // Repeats the start-up target lookup.
    void reserLinkConnection();
    // Debug trace of a pointer entering; exit has no effect.
    void KelOnPointerEnter(engine::GameObject* object);
    void KelOnPointerExit(engine::GameObject* object);

    // One run of the repeating lookup (scheduled by name while the target is missing).
    void findTargetByTagRepeating();

    // Pointer events reach the target only while the control on this object (if any) is usable.
    bool handlesPointerEvents() const override { return true; }

private:
    void lookUpTarget();
    bool controlUsable() const;
};

}  // namespace forgeon::ui
