#pragma once
// A panel that holds the interface while it is open.
//
//   auto& layer = settingsPanel.addComponent<ModalLayer>();       // dims and blocks what is below
//   layer.closeControls = {backButton.handle()};                  // Escape presses Back
//   menuTabs.addComponent<ModalLayer>().backdrop = ModalLayer::Backdrop::None;  // Escape only
//
// While its object is active:
//  - with Backdrop::Blocking a dimming layer over the whole screen is drawn just below the panel and
//    takes every press outside it, so nothing underneath can be pressed (what is drawn after the
//    panel, such as a question box above it, still can);
//  - Escape closes it by clicking its close control (the last of `closeControls` that is active and
//    usable), exactly as a person pressing it would, so the controller's own closing code runs.
// Escape closes the topmost thing first: an open drop-down list, then the topmost layer. A blocking
// layer without a usable close control keeps the key (nothing below it closes or pauses); a
// non-blocking one passes it on to the layers below.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Runtime;

class ModalLayer : public Component {
public:
    enum class Backdrop { Blocking, None };

    Backdrop backdrop = Backdrop::Blocking;
    Color backdropColor{0.02f, 0.03f, 0.05f, 0.72f};
    std::vector<ObjectHandle> closeControls;  // tried last to first
    // A pop-up whose parent panel closes closes too, so it never shows again when the panel reopens.
    bool closesWithParent = true;

    bool blocking() const { return backdrop == Backdrop::Blocking; }
    // The control Escape presses now, if any.
    GameObject* closeControl() const;
    // A press on the backdrop reaches the panel's object and goes no further.
    bool handlesPointerEvents() const override { return blocking(); }
    void onDisable() override;
};

// What Escape closes before the game sees it: the topmost open drop-down list, else the topmost open
// layer with a usable close control (see above). True when the key is spent.
bool dismissTopmost(Runtime& runtime);

// The blocking layer whose backdrop lies over `object` (drawn after it and not one of its
// ancestors), or nullptr when a person can reach the object.
const ModalLayer* coveringLayer(GameObject& object);

// Runs dismissTopmost for an Escape pressed this frame and spends the key when something closed, so
// components reading Escape (the pause) see it only when nothing was open.
class EscapeDismissal : public EngineSystem {
public:
    FrameSlot slot() const override { return FrameSlot::Input; }
    void frame(Runtime& runtime) override;
};

}  // namespace engine
