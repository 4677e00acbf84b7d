#pragma once
// A colour chooser: the colour, its HTML notation, and a report of every change, as an event and
// (optionally) as an operation by name on a receiver object. A linked text field shows the HTML
// notation and, when a person ends editing it with a valid colour, sets the colour.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class GameObject;
class InputField;

// "RRGGBB" (alpha 1) or "RRGGBBAA", upper or lower case, with or without a leading '#'.
std::optional<Color> parseHtmlColor(std::string_view text);
// "RRGGBB" in upper case.
std::string toHtmlRgb(Color c);
// "RRGGBBAA" in upper case.
std::string toHtmlRgba(Color c);

class ColorPicker : public Selectable {
public:
    Event<Color> onColorChanged;
    ObjectHandle receiver;        // gets `receiverOperation` with the colour after every change
    std::string receiverOperation;
    bool includeAlphaInText = false;

    Color color() const { return color_; }
    // Fires the change report when the colour differs.
    void setColor(Color c);
    void setColorWithoutNotify(Color c);
    std::string html() const { return includeAlphaInText ? toHtmlRgba(color_) : toHtmlRgb(color_); }
    // False (and no change) when the text is not a colour.
    bool setHtml(std::string_view text);

    // Keeps the field showing html() and listens to its end of edit.
    void linkTextField(InputField* field);
    void onDestroy() override;

private:
    void apply(Color c, bool notify);
    void showInField();
    Color color_ = Color::white();
    Handle<InputField> field_;
    std::uint64_t fieldListener_ = 0;
};

}  // namespace engine
