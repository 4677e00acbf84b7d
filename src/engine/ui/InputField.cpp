#include "engine/ui/InputField.h"

#include "engine/ui/Label.h"

namespace engine {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t countCharacters(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += isContinuation(c) ? 0 : 1;
    return n;
}

// The first `limit` characters of s (whole UTF-8 sequences).
std::string firstCharacters(std::string_view s, std::size_t limit) {
    std::size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(s[i]))) {
            if (n == limit) break;
            ++n;
        }
    }
    return std::string(s.substr(0, i));
}
}  // namespace

void InputField::setText(std::string text) { apply(std::move(text), true); }
void InputField::setTextWithoutNotify(std::string text) { apply(std::move(text), false); }

void InputField::apply(std::string text, bool notify) {
    if (!multiLine) std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    if (characterLimit > 0 && countCharacters(text) > static_cast<std::size_t>(characterLimit))
        text = firstCharacters(text, static_cast<std::size_t>(characterLimit));
    if (text == text_) return;
    text_ = std::move(text);
    refresh();
    if (notify) onValueChanged.invoke(text_);
}

void InputField::refresh() {
    if (Label* l = textComponent.get()) l->setText(text_);
    if (Label* p = placeholder.get()) p->setEnabled(text_.empty());
}

void InputField::focus() {
    if (isUsable()) focused_ = true;
}

void InputField::appendText(std::string_view typed) {
    if (!focused_) return;
    setText(text_ + std::string(typed));
}

void InputField::backspace() {
    if (!focused_ || text_.empty()) return;
    std::size_t i = text_.size() - 1;
    while (i > 0 && isContinuation(static_cast<unsigned char>(text_[i]))) --i;
    setText(text_.substr(0, i));
}

void InputField::endEdit() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::typeText(std::string_view text) {
    focus();
    if (!focused_) return;
    setText(std::string(text));
    endEdit();
}

void InputField::onPointerClick(PointerEvent&) { focus(); }

}  // namespace engine
