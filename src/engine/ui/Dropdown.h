#pragma once
// A drop-down list: options with text and an optional picture, the chosen index, and a change
// event that fires when the index changes (by code or by a choice).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;
class Label;
class UiImage;

class Dropdown : public Selectable {
public:
    struct Option {
        std::string text;
        std::shared_ptr<Image> picture;
    };

    Event<int> onValueChanged;
    Handle<Label> captionText;     // shows the chosen option's text
    Handle<UiImage> captionImage;  // shows the chosen option's picture

    const std::vector<Option>& options() const { return options_; }
    void addOptions(const std::vector<std::string>& texts);
    void addOptions(std::vector<Option> options);
    void clearOptions();

    int value() const { return value_; }
    // Clamped to the options (0 when there are none); fires onValueChanged when it changes.
    void setValue(int value);
    void setValueWithoutNotify(int value);
    // What a person's choice in the open list does: sets the value and closes the list.
    void choose(int index);
    bool isExpanded() const { return expanded_; }
    void refreshShownValue();

    void onPointerClick(PointerEvent& event) override;
    // A list never stays open behind a hidden panel.
    void onDisable() override { expanded_ = false; }

private:
    void apply(int value, bool notify);
    std::vector<Option> options_;
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace engine
