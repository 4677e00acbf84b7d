#pragma once
// The engine's interface controls as drawing primitives, and the way back:
// pointer presses, typing and wheel turns delivered to the controls through the
// same engine entry points the automation script uses.
#include "frontend/UiFrame.h"

#include "engine/core/Handle.h"

namespace engine {
class Runtime;
class GameObject;
}  // namespace engine

namespace frontend {

class UiRenderer;

class EngineUi {
public:
    explicit EngineUi(UiRenderer& renderer) : renderer_(renderer) {}

    // Fills `out` with every active canvas's controls, in drawing order.
    void build(engine::Runtime& runtime, UiFrame& out);

    // Pointer in reference units (1280 x 720, origin top left). True when a control took the press.
    bool pointerDown(engine::Runtime& runtime, float x, float y);
    void pointerUp(engine::Runtime& runtime, float x, float y);
    // Typed text and editing keys for the focused text field; true when a field took them.
    bool textInput(engine::Runtime& runtime, const std::string& utf8);
    enum class EditKey { Backspace, Return, Escape, Tab };
    bool editKey(engine::Runtime& runtime, EditKey key);
    void wheel(engine::Runtime& runtime, float x, float y, float steps);
    // Whether a text field has the keyboard (keys then do not reach the game).
    bool typing() const;

private:
    UiRenderer& renderer_;
    engine::ObjectHandle pressed_;
    engine::ObjectHandle focused_;
    std::string editText_;
};

}  // namespace frontend
