#pragma once
// The engine's interface controls as drawing primitives, and the way back:
// pointer presses, typing and wheel turns delivered to the controls through the
// same engine entry points the automation script uses (hit test, pointer
// down/up, the text field's typing operations).
#include "frontend/FieldTextLayout.h"
#include "frontend/UiFrame.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
class GameObject;
class Dropdown;
class InputField;
class Image;
class Label;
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
    // `clicks` counts a quick series of presses (2 selects a word in a text field, 3 all of it);
    // `extend` (Shift held) stretches a field's selection to the press.
    bool pointerDown(engine::Runtime& runtime, float x, float y, int clicks = 1, bool extend = false);
    void pointerUp(engine::Runtime& runtime, float x, float y);
    // Pointer moved with the primary button held: drags sliders and the colour picker, and
    // stretches a text field's selection.
    void pointerDrag(engine::Runtime& runtime, float x, float y);
    // Typed text (or an input method's result) for the focused text field; true when a field took it.
    bool textInput(engine::Runtime& runtime, const std::string& utf8);
    // An input method's composition in progress, with its caret counted in characters.
    bool textEditing(const std::string& utf8, int caretCharacters);
    // A key while a field has the keyboard (see InputField::handleKey; Up and Down move by drawn
    // line in a multi-line field). True when a field took it.
    bool editKey(engine::Key key, engine::KeyModifiers modifiers);
    // Wheel steps (positive = up) over the scroll view under the point.
    void wheel(engine::Runtime& runtime, float x, float y, float steps);
    // Whether a text field has the keyboard (keys then do not reach the game).
    bool typing() const;
    // The caret of the focused field as last drawn, in reference units (an input method puts its
    // candidate list beside it).
    std::optional<UiRect> caretRect() const { return caretRect_; }

private:
    // A drop-down's open list: it fits in the screen and scrolls (wheel or drag) when its
    // options do not.
    struct OpenList {
        engine::Handle<engine::Dropdown> dropdown;
        std::vector<UiRect> rows;  // one per option, reference units, origin top left, scrolled
        UiRect view;               // the part of the screen the list shows
        float rowHeight = 24;
        float scrollMax = 0;
        // The option under a point of the view (-1 outside it).
        int rowAt(float x, float y, float scroll) const;
    };
    OpenList* openListAt(float x, float y);
    void drawObject(engine::GameObject& o, UiFrame& out, const engine::ScrollRect* parentScroll);
    void drawControlExtras(engine::GameObject& o, const UiRect& r, UiFrame& out);
    void drawOpenLists(UiFrame& out);
    // Where a field's text is laid out: the layout and the reference point of its first line's left edge.
    struct FieldView {
        FieldTextLayout layout;
        float originX = 0, originY = 0;
        UiRect box;  // the text's own rectangle (the clip)
    };
    FieldView fieldView(const engine::InputField& field, std::string shown) const;
    void drawFieldText(engine::InputField& field, const engine::Label& label, UiFrame& out);
    void keepCaretVisible(engine::InputField& field, const FieldView& view, std::size_t caret);
    std::size_t fieldOffsetAt(const engine::InputField& field, float x, float y) const;
    std::string shortened(const engine::Label& label, float width) const;
    PictureSource pictureOf(const std::shared_ptr<engine::Image>& picture);
    engine::InputField* focusedField() const;
    void leaveFocusUnless(engine::GameObject* target);
    void dragTo(engine::GameObject& target, float x, float y);

    TextMeasure measure_;
    std::vector<OpenList> openLists_;
    std::vector<UiRect> clips_;  // scroll views being drawn, innermost last
    engine::ObjectHandle dragging_;
    engine::Handle<engine::InputField> selecting_;  // a field whose selection the pointer drags
    std::optional<UiRect> caretRect_;
    // The focused field's caret and text when last drawn: the view follows the caret only when
    // either changed, so a wheel may scroll a long text away from it.
    engine::Handle<engine::InputField> followed_;
    std::size_t followedCaret_ = 0;
    std::string followedText_;
    bool caretOn_ = true;
    // How far the open list is scrolled, and a press on it that may become a drag.
    engine::Handle<engine::Dropdown> listShown_;
    float listScroll_ = 0;
    struct ListPress {
        engine::Handle<engine::Dropdown> dropdown;
        float startY = 0, startScroll = 0;
        bool moved = false;
    } listPress_;
    std::uint64_t frame_ = 0;
};

// Reference rectangle (lower-left origin, y up) -> drawing rectangle (top-left origin, y down).
UiRect toUiRect(const engine::Rect& r);

}  // namespace frontend
