/*
 * Holds the text with its caret, anchor, composition and focus, and changes it in two places:
 * apply replaces the whole text for code, and replaceRange edits a range for the keyboard and
 * clipboard. Keys enter through handleKey and typed or pasted text through insertText, both
 * ignored without focus. One static handle, shared by all fields, records who has the keyboard, so
 * focus, endEdit and onDisable keep it in step with focused_. Listeners run last, once text and
 * caret agree.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/ClassWideState.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/Label.h"
#include "engine/ui/Utf8Text.h"

namespace engine {

namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// source files are initialised.
Handle<InputField>& focusedHandle() {
    static Handle<InputField> h;
    return h;
}

void resetFocus() { focusedHandle().reset(); }

// The initialiser is here for its side effect of registering resetFocus at startup; the value
// itself is not read.
[[maybe_unused]] const bool kReset = ClassWideState::add(&resetFocus);

// The first `limit` characters of s (whole UTF-8 sequences).
std::string firstCharacters(std::string_view s, std::size_t limit) { return std::string(s.substr(0, utf8::offsetOf(s, limit))); }

}  // namespace

// ---- text set by code ----------------------------------------------------------------------

void InputField::setText(std::string text) { apply(std::move(text), true); }
void InputField::setTextWithoutNotify(std::string text) { apply(std::move(text), false); }

void InputField::apply(std::string text, bool notify) {
    // Line breaks go before the limit is counted, so they use up none of it: with a limit of 3,
    // "a\nbc" keeps all of "abc".
    if (!multiLine) std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    if (characterLimit > 0 && utf8::count(text) > static_cast<std::size_t>(characterLimit))
        text = firstCharacters(text, static_cast<std::size_t>(characterLimit));
    // Setting the same text again leaves the caret, selection and composition as they are.
    if (text == text_) return;
    text_ = std::move(text);
    caret_ = anchor_ = text_.size();
    composition_.clear();
    scrollX = scrollY = 0;
    refresh();
    // The text is passed by reference, so if one listener changes it, the listeners after it see
    // the newer text.
    if (notify) onValueChanged.invoke(text_);
}

void InputField::refresh() {
    if (Label* l = textComponent.get()) l->setText(text_);
    if (Label* p = placeholder.get()) p->setEnabled(text_.empty());
}

// ---- focus ---------------------------------------------------------------------------------

InputField* InputField::focusedField() {
    InputField* f = focusedHandle().get();
    return f && f->focused_ ? f : nullptr;
}

void InputField::focus() {
    if (!isUsable() || focused_) return;
    // The other field must end its edit before the handle is overwritten, since the handle is how
    // it is found. Its onEndEdit listeners therefore run before this field is focused.
    if (InputField* other = focusedField(); other && other != this) other->endEdit();
    focused_ = true;
    limitReached_ = false;
    focusedHandle() = this;
}

void InputField::endEdit() {
    if (!focused_) return;
    focused_ = false;
    composition_.clear();
    limitReached_ = false;
    anchor_ = caret_;
    // Focus is fully released before the listeners run, so a listener can focus this or another
    // field without that being undone here.
    if (focusedHandle().get() == this) focusedHandle().reset();
    onEndEdit.invoke(text_);
}

void InputField::onDisable() {
    // A hidden field gives up the keyboard; nobody ended the edit, so nobody is told.
    if (!focused_) return;
    focused_ = false;
    composition_.clear();
    if (focusedHandle().get() == this) focusedHandle().reset();
}

void InputField::typeText(std::string_view text) {
    focus();
    // focus() does nothing on an unusable field, and then the text must not change either.
    if (!focused_) return;
    setText(std::string(text));
    endEdit();
}

void InputField::onPointerClick(PointerEvent&) { focus(); }

// ---- caret and selection -------------------------------------------------------------------

std::string InputField::selectedText() const { return text_.substr(selectionStart(), selectionEnd() - selectionStart()); }

void InputField::setCaret(std::size_t offset, Extend extend) {
    // Clamps first, then snaps: offset 1 in a text holding only a two-byte character lies inside
    // it and becomes 0.
    caret_ = utf8::snap(text_, std::min(offset, text_.size()));
    if (extend == Extend::No) anchor_ = caret_;
}

void InputField::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void InputField::selectWordAt(std::size_t offset) {
    auto [first, last] = utf8::wordAround(text_, std::min(offset, text_.size()));
    anchor_ = first;
    caret_ = last;
}

std::size_t InputField::lineStart(std::size_t at) const {
    // At 0, at - 1 would wrap around and search the whole text. Starting one before the offset
    // skips a break at the offset itself, which ends this line: in "ab\ncd", offset 4 finds the
    // break at 2 and gives 3.
    std::size_t nl = at == 0 ? std::string::npos : text_.rfind('\n', at - 1);
    return nl == std::string::npos ? 0 : nl + 1;
}

std::size_t InputField::lineEnd(std::size_t at) const {
    // The search includes the offset itself, so a caret just before a break is already at its
    // line's end.
    std::size_t nl = text_.find('\n', at);
    return nl == std::string::npos ? text_.size() : nl;
}

// The same character column on the line above or below (its end when that line is shorter).
std::size_t InputField::verticalMove(std::size_t at, bool up) const {
    const std::size_t start = lineStart(at);
    // The column is counted in characters, because lines with multi-byte characters would not
    // match up by bytes.
    const std::size_t column = utf8::count(std::string_view(text_).substr(start, at - start));
    std::size_t target;
    if (up) {
        if (start == 0) return 0;
        // start - 1 is the break that ends the line above, so its line start is the one wanted.
        target = lineStart(start - 1);
    } else {
        const std::size_t end = lineEnd(at);
        if (end == text_.size()) return text_.size();
        // Steps over the break. In "abcd\nxy", moving down from 3 has column 3 and target 5; "xy"
        // has only two characters, so the result is 7.
        target = end + 1;
    }
    const std::string_view line = std::string_view(text_).substr(target, lineEnd(target) - target);
    return target + utf8::offsetOf(line, column);
}

// ---- editing -------------------------------------------------------------------------------

std::string InputField::cleaned(std::string_view typed) const {
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c == '\r') {
            if (i + 1 < typed.size() && typed[i + 1] == '\n') continue;  // CR LF is one break
            if (multiLine) out.push_back('\n');
            continue;
        }
        if (c == '\n') {
            if (multiLine) out.push_back('\n');
            continue;
        }
        // Other control characters are no part of a name or a text a person means to keep.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) continue;
        // Bytes from 0x80 up, the parts of multi-byte characters, get this far because the
        // unsigned cast above keeps them from comparing as negative.
        out.push_back(c);
    }
    return out;
}

void InputField::replaceRange(std::size_t from, std::size_t to, std::string inserted) {
    std::string next = text_.substr(0, from) + inserted + text_.substr(to);
    const std::size_t newCaret = from + inserted.size();
    // Compared before the move below empties next. Replacing a selection with identical text moves
    // the caret but notifies nobody.
    const bool changed = next != text_;
    text_ = std::move(next);
    caret_ = anchor_ = newCaret;
    refresh();
    if (changed) onValueChanged.invoke(text_);
}

void InputField::insertText(std::string_view typed) {
    if (!focused_) return;
    composition_.clear();
    std::string piece = cleaned(typed);
    if (characterLimit > 0) {
        // Characters about to be replaced free their room. With a limit of 10, nine characters and
        // three of them selected, kept is 6 and room is 4, so "abcdef" goes in as "abcd" and
        // limitReached_ is set.
        const std::size_t kept = utf8::count(text_) - utf8::count(selectedText());
        const std::size_t limit = static_cast<std::size_t>(characterLimit);
        // The text can already exceed a limit that was lowered later, and the unsigned subtraction
        // would then wrap to a huge room.
        const std::size_t room = kept >= limit ? 0 : limit - kept;
        const std::size_t wanted = utf8::count(piece);
        limitReached_ = wanted > room;
        if (limitReached_) piece = firstCharacters(piece, room);
    }
    // With a selection, an empty piece still goes on and deletes the selected text.
    if (piece.empty() && !hasSelection()) return;
    replaceRange(selectionStart(), selectionEnd(), std::move(piece));
}

void InputField::backspace(Unit unit) {
    if (!focused_) return;
    limitReached_ = false;
    if (hasSelection()) {
        replaceRange(selectionStart(), selectionEnd(), {});
        return;
    }
    if (caret_ == 0) return;
    // Both helpers return the start of a whole unit, so a multi-byte character is removed
    // entirely.
    const std::size_t from = unit == Unit::Word ? utf8::previousWordStart(text_, caret_) : utf8::previous(text_, caret_);
    replaceRange(from, caret_, {});
}

void InputField::deleteForward(Unit unit) {
    if (!focused_) return;
    limitReached_ = false;
    if (hasSelection()) {
        replaceRange(selectionStart(), selectionEnd(), {});
        return;
    }
    if (caret_ >= text_.size()) return;
    const std::size_t to = unit == Unit::Word ? utf8::nextWordEnd(text_, caret_) : utf8::next(text_, caret_);
    replaceRange(caret_, to, {});
}

void InputField::copy() const {
    if (hasSelection()) Clipboard::setText(selectedText());
}

void InputField::cut() {
    if (!focused_ || !hasSelection()) return;
    copy();
    replaceRange(selectionStart(), selectionEnd(), {});
}

// Going through insertText gives pasted text the same focus check, cleaning and limit as typing.
void InputField::paste() { insertText(Clipboard::text()); }

bool InputField::handleKey(Key key, KeyModifiers mods) {
    if (!focused_) return false;
    // While an input method composes, its own keys shape the composition.
    if (!composition_.empty()) return true;
    const Extend extend = mods.shift ? Extend::Yes : Extend::No;
    const Unit unit = mods.control ? Unit::Word : Unit::Character;
    if (mods.control) {
        switch (key) {
        case Key::A: selectAll(); return true;
        case Key::C: copy(); return true;
        case Key::X: cut(); return true;
        case Key::V: paste(); return true;
        // Other keys held with Control continue to the switch below, where arrows and deletions
        // work by word.
        default: break;
        }
    }
    switch (key) {
    case Key::Left:
        // Without Shift, a selection collapses to its left edge instead of the caret moving one
        // step; Right does the same at the other edge.
        if (hasSelection() && extend == Extend::No)
            setCaret(selectionStart());
        else
            setCaret(unit == Unit::Word ? utf8::previousWordStart(text_, caret_) : utf8::previous(text_, caret_), extend);
        return true;
    case Key::Right:
        if (hasSelection() && extend == Extend::No)
            setCaret(selectionEnd());
        else
            setCaret(unit == Unit::Word ? utf8::nextWordEnd(text_, caret_) : utf8::next(text_, caret_), extend);
        return true;
    // Control widens Home and End from the current line to the whole text; a one-line field treats
    // both the same.
    case Key::Home: setCaret(multiLine && !mods.control ? lineStart(caret_) : 0, extend); return true;
    case Key::End: setCaret(multiLine && !mods.control ? lineEnd(caret_) : text_.size(), extend); return true;
    case Key::Up: setCaret(multiLine ? verticalMove(caret_, true) : 0, extend); return true;
    case Key::Down: setCaret(multiLine ? verticalMove(caret_, false) : text_.size(), extend); return true;
    case Key::Backspace: backspace(unit); return true;
    case Key::Delete: deleteForward(unit); return true;
    // Return breaks the line only in a multi-line field without Control, and that break counts
    // towards the limit. Otherwise it ends the edit.
    case Key::Return:
        if (multiLine && !mods.control)
            insertText("\n");
        else
            endEdit();
        return true;
    case Key::Escape:
    case Key::Tab: endEdit(); return true;
    default: return false;
    }
}

// ---- input method --------------------------------------------------------------------------

void InputField::setComposition(std::string text, std::size_t caretInComposition) {
    if (!focused_) return;
    composition_ = std::move(text);
    // This caret is clamped against the composition, not the text, and is a byte offset within it.
    compositionCaret_ = utf8::snap(composition_, std::min(caretInComposition, composition_.size()));
}

std::string InputField::shownText() const {
    if (composition_.empty()) return text_;
    // Text "ab" with the caret at 1 and composition "x" shows "axb"; text_ itself is unchanged.
    return text_.substr(0, caret_) + composition_ + text_.substr(caret_);
}

std::string InputField::limitMessage() const {
    std::string out = limitNotice;
    // Only the first "{}" is replaced, and a notice without one is returned as it is. A limit of
    // 20 gives "At most 20 characters".
    if (auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, std::to_string(characterLimit));
    return out;
}

}  // namespace engine
