#pragma once
// A one-line (or multi-line) text field. Code and typing change the text and fire onValueChanged;
// only the end of an edit by a person fires onEndEdit.

#include <string>
#include <string_view>

#include "engine/core/Handle.h"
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

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);

    // ---- what a person does ----
    bool isFocused() const { return focused_; }
    void focus();
    void appendText(std::string_view typed);  // at the end, within the limit
    void backspace();                         // removes the last character
    // Leaves the field; fires onEndEdit with the text when it was being edited.
    void endEdit();
    // Focus, replace the whole text, end the edit: one complete entry.
    void typeText(std::string_view text);

    void onPointerClick(PointerEvent& event) override;

private:
    void apply(std::string text, bool notify);
    void refresh();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
