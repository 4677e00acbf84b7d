#pragma once
// The engine's interface controls as drawing primitives, and the way back:
// pointer presses, typing and wheel turns delivered to the controls through the
// same engine entry points the automation script uses (hit test, pointer
// down/up, the text field's typing operations).
#include "frontend/UiFrame.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
class GameObject;
class Dropdown;
class InputField;
class Image;
class ScrollRect;
}  // namespace engine

namespace frontend {

class EngineUi {
public:
    // Width of a text at a font size, in reference units (places the caret).
    using TextMeasure = std::function<float(std::string_view text, float fontSize)>;
    explicit EngineUi(TextMeasure measure = {}) : measure_(std::move(measure)) {}

    // Fills `out` with every active canvas's controls (canvases by sort order), then open lists on top.
    void build(engine::Runtime& runtime, UiFrame& out);

    // Pointer in reference units (1280 x 720, origin top left). True when a control took the press.
    bool pointerDown(engine::Runtime& runtime, float x, float y);
    void pointerUp(engine::Runtime& runtime, float x, float y);
    // Pointer moved with the primary button held: drags sliders and the colour picker.
    void pointerDrag(engine::Runtime& runtime, float x, float y);
    // Typed text for the focused text field; true when a field took it.
    bool textInput(engine::Runtime& runtime, const std::string& utf8);
    enum class EditKey { Backspace, Return, Escape, Tab };
    bool editKey(engine::Runtime& runtime, EditKey key);
    // Wheel steps (positive = up) over the scroll view under the point.
    void wheel(engine::Runtime& runtime, float x, float y, float steps);
    // Whether a text field has the keyboard (keys then do not reach the game).
    bool typing() const;

private:
    struct OpenList {
        engine::Handle<engine::Dropdown> dropdown;
        std::vector<UiRect> rows;  // one per option, reference units, origin top left
    };
    void drawObject(engine::GameObject& o, UiFrame& out, const engine::ScrollRect* parentScroll);
    void drawControlExtras(engine::GameObject& o, const UiRect& r, UiFrame& out);
    void drawOpenLists(UiFrame& out);
    PictureSource pictureOf(const std::shared_ptr<engine::Image>& picture);
    engine::InputField* focusedField() const;
    void leaveFocusUnless(engine::GameObject* target);
    void dragTo(engine::GameObject& target, float x, float y);

    TextMeasure measure_;
    std::vector<OpenList> openLists_;
    std::vector<UiRect> clips_;  // scroll views being drawn, innermost last
    engine::Handle<engine::InputField> focused_;
    engine::ObjectHandle dragging_;
    bool caretOn_ = true;
    bool swallowUp_ = false;  // the release after choosing from an open list
    std::uint64_t frame_ = 0;
};

// Reference rectangle (lower-left origin, y up) -> drawing rectangle (top-left origin, y down).
UiRect toUiRect(const engine::Rect& r);

}  // namespace frontend
