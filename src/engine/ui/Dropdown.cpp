/*
 * Keeps the chosen index within the options and the caption in step with it. The setters and
 * choose() meet in apply, which clamps, ignores an unchanged index, refreshes the caption and then
 * notifies. Adding or clearing options refreshes the caption without firing onValueChanged.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace engine {

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, nullptr});
    refreshShownValue();
}

void Dropdown::addOptions(std::vector<Option> options) {
    for (auto& o : options) options_.push_back(std::move(o));
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::setValue(int value) { apply(value, true); }
void Dropdown::setValueWithoutNotify(int value) { apply(value, false); }

void Dropdown::apply(int value, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because
    // std::clamp needs an upper bound no lower than 0.
    int v = options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    if (v == value_) return;
    value_ = v;
    refreshShownValue();
    if (notify) onValueChanged.invoke(v);
}

void Dropdown::choose(int index) {
    // Closes first, so listeners see a closed list and picking the current option still closes it.
    expanded_ = false;
    setValue(index);
}

void Dropdown::refreshShownValue() {
    // With no options the index 0 is out of range, so the caption text and picture are blanked.
    const Option* o = (value_ >= 0 && value_ < static_cast<int>(options_.size())) ? &options_[value_] : nullptr;
    if (Label* l = captionText.get()) l->setText(o ? o->text : std::string());
    if (UiImage* i = captionImage.get()) i->picture = o ? o->picture : nullptr;
}

void Dropdown::onPointerClick(PointerEvent&) {
    if (isUsable()) expanded_ = !expanded_;
}

}  // namespace engine
