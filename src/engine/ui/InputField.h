#pragma once
// A one-line (or multi-line) text field, edited as people expect of one: a caret that moves by
// character or word, a selection made with Shift or the pointer, Home/End, Delete and Backspace,
// select-all, copy, cut and paste through the clipboard, an input method's composition shown at
// the caret, and a length limit that refuses to grow the text and says so.
//
// Offsets (caret, anchor) are byte offsets into the UTF-8 text that always sit between whole
// characters. Code and typing change the text and fire onValueChanged; only the end of an edit by
// a person fires onEndEdit. One field at a time has the keyboard: focusing one ends the edit of
// the one before.
//
//     field.focus();
//     field.insertText("Forest");            // at the caret, replacing a selection
//     field.handleKey(Key::Left, {.shift = true});   // select the "t"
//     field.handleKey(Key::C, {.control = true});    // copy it

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Label;

class InputField : public Selectable {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Handle<Label> textComponent;  // shows the text
    Handle<Label> placeholder;    // shown while the text is empty
    int characterLimit = 0;       // 0 = no limit (counted in characters, not bytes)
    bool multiLine = false;
    // Shown beside the field when typing was cut at the limit; "{}" stands for the limit.
    std::string limitNotice = "At most {} characters";

    const std::string& text() const { return text_; }
    // Code's changes: the caret goes to the end of the new text and the selection is dropped.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);

    // ---- focus ----
    bool isFocused() const { return focused_; }
    void focus();
    // Leaves the field; fires onEndEdit with the text when it was being edited.
    void endEdit();
    // The field that has the keyboard, if any.
    static InputField* focusedField();
    // Focus, replace the whole text, end the edit: one complete entry.
    void typeText(std::string_view text);

    // ---- caret and selection ----
    enum class Extend { No, Yes };  // Yes keeps the anchor where it is (Shift held)
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    bool hasSelection() const { return caret_ != anchor_; }
    std::size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    std::string selectedText() const;
    // Puts the caret at a byte offset (moved back to a character's start and into the text).
    void setCaret(std::size_t offset, Extend extend = Extend::No);
    void selectAll();
    // Selects the word (or run of blanks) around an offset, as a double click does.
    void selectWordAt(std::size_t offset);

    // ---- editing (only while focused) ----
    // Inserts typed text at the caret, replacing the selection, within the limit; a one-line
    // field drops line breaks. Ends any composition (the input method's result arrives here).
    void insertText(std::string_view typed);
    void appendText(std::string_view typed) { insertText(typed); }
    enum class Unit { Character, Word };
    // Remove the selection, else the character (or word) before or after the caret.
    void backspace(Unit unit = Unit::Character);
    void deleteForward(Unit unit = Unit::Character);
    void copy() const;
    void cut();
    void paste();
    // The keyboard: arrows (by word with Control, selecting with Shift), Home/End, Backspace,
    // Delete, Return, Escape, Tab and the Control chords A, C, X, V. True when the key was an
    // editing key; every key counts as taken while focused, so none reaches the game.
    bool handleKey(Key key, KeyModifiers modifiers = {});

    // ---- input method ----
    // The text being composed (not yet part of the text) and the caret inside it, in bytes.
    void setComposition(std::string text, std::size_t caretInComposition);
    const std::string& composition() const { return composition_; }
    std::size_t compositionCaret() const { return compositionCaret_; }
    // The text as shown: the composition sits at the caret.
    std::string shownText() const;

    // True after typing or pasting was cut at the limit, until the next edit that fits or the end
    // of the edit; limitMessage() is the notice to show then.
    bool limitReached() const { return limitReached_; }
    std::string limitMessage() const;

    // Where the drawn view of the text starts (scrolled so the caret stays visible); the drawing
    // code keeps it, the field only forgets it when the text is replaced.
    float scrollX = 0;
    float scrollY = 0;

    void onPointerClick(PointerEvent& event) override;
    void onDisable() override;

private:
    void apply(std::string text, bool notify);
    // Replaces [from, to) with `inserted` (already cleaned), leaves the caret after it, notifies.
    void replaceRange(std::size_t from, std::size_t to, std::string inserted);
    std::string cleaned(std::string_view typed) const;
    std::size_t lineStart(std::size_t at) const;
    std::size_t lineEnd(std::size_t at) const;
    std::size_t verticalMove(std::size_t at, bool up) const;
    void refresh();

    std::string text_;
    std::size_t caret_ = 0, anchor_ = 0;
    std::string composition_;
    std::size_t compositionCaret_ = 0;
    bool focused_ = false;
    bool limitReached_ = false;
};

}  // namespace engine
