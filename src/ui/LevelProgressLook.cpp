/*
 * Turns a level's progress into what its list entry displays, the mark's colour and one visible
 * caption.
 */
#include "ui/LevelProgressLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Controls.h"

namespace forgeon::ui {

engine::Color LevelProgressLook::colourOf(storage::LevelProgress progress) {
    switch (progress) {
        case storage::LevelProgress::Won: return {0, 1, 0, 1};
        case storage::LevelProgress::Playable: return {1, 0.8f, 0, 1};  // #FFCC00
        case storage::LevelProgress::Locked: break;
    }
    return {1, 0, 0, 1};
}

void LevelProgressLook::show(engine::GameObject& holder, storage::LevelProgress progress) {
    engine::controls::setColor(engine::controls::descendant(&holder, kMark), colourOf(progress));
    // Matches by number: a progress value of 1 shows kCaptions[1] and hides the other two, so the
    // captions must keep the enum's order.
    for (std::size_t i = 0; i < kCaptions.size(); ++i)
        engine::controls::show(engine::controls::descendant(&holder, kCaptions[i]), i == static_cast<std::size_t>(progress));
}

}  // namespace forgeon::ui
