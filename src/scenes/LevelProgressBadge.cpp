/*
 * Puts down the mark in the locked colour, then stacks every caption, paired with its English text
 * by index, in one box and hides it.
 */
#include "scenes/MenuUiKit.h"
#include "ui/LevelProgressLook.h"

namespace forgeon::scenes::menuui {

void levelProgressBadge(engine::GameObject& parent, Box mark, Box caption, int fontSize) {
    using Look = forgeon::ui::LevelProgressLook;
    image(parent, Look::kMark, mark, Look::colourOf(storage::LevelProgress::Locked));
    for (std::size_t i = 0; i < Look::kCaptions.size(); ++i) {
        engine::GameObject& text = translated(label(parent, Look::kCaptions[i], Look::kEnglish[i], caption, fontSize));
        text.setActive(false);
    }
}

}  // namespace forgeon::scenes::menuui
