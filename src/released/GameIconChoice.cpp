/*
 * Chooses the icon by reading a code from a file and turning it into either an index into the
 * catalogue's icons or the player's own picture. picture gathers the facts from disk and leaves
 * the decision to builtInIndexOrCustom, which touches no files. Every path that can't honour the
 * code ends at built-in icon 0.
 */
#include "released/GameIconChoice.h"

#include <spdlog/spdlog.h>

#include "engine/image/Image.h"
#include "engine/resources/Resources.h"
#include "storage/GameDataScriptable.h"
#include "storage/GameFileNames.h"
#include "storage/StorageCommon.h"
#include "storage/formats/NameFields.h"
#include "ui/image/UiImageCommon.h"

namespace forgeon::released {

using storage::GameFileNames;
using storage::StorageCommon;

namespace {

std::string trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

int GameIconChoice::builtInIndexOrCustom(const std::string& code, std::size_t builtInCount, bool customPictureExists) {
    // With five built-in icons, "3" gives 3 and "7" gives 0; "100" gives -1 when the custom
    // picture exists and otherwise goes through the same range test as other numbers, giving 0.
    if (code == kCustomIconCode && customPictureExists) return -1;
    const auto index = storage::NameFields::wholeNumber(code);
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < builtInCount) return *index;
    return 0;
}

std::shared_ptr<engine::Image> GameIconChoice::picture(const storage::GameDataScriptable* catalogue,
                                                       const engine::Resources& resources) {
    const std::size_t builtIn = catalogue ? catalogue->defaultIconTextures.size() : 0;
    const auto builtInPicture = [&](int index) -> std::shared_ptr<engine::Image> {
        // Without a catalogue builtIn is 0, so this returns before the null pointer is used. The
        // index must not be negative, which the callers ensure.
        if (static_cast<std::size_t>(index) >= builtIn) return nullptr;
        return resources.picture(catalogue->defaultIconTextures[static_cast<std::size_t>(index)]);
    };
    const std::string codeFile = GameFileNames::gameWideFile(GameFileNames::GameWide::IconCode);
    if (!StorageCommon::fileExists(codeFile)) return builtInPicture(0);
    auto code = StorageCommon::readFromFile(codeFile);
    if (!code) {
        spdlog::warn("released game: the icon code cannot be read: {}", code.error());
        return builtInPicture(0);
    }
    const bool customExists = StorageCommon::fileExists(GameFileNames::kPlayerIcon);
    // The code is trimmed first because a line break at the end of the file would keep "100" from
    // matching.
    const int choice = builtInIndexOrCustom(trimmed(*code), builtIn, customExists);
    if (choice >= 0) return builtInPicture(choice);
    if (auto custom = forgeon::ui::UiImageCommon::getTextureFromFile(GameFileNames::kPlayerIcon, true)) return custom;
    // A picture that does not decode is no icon: the first built-in one stands in.
    spdlog::warn("released game: {} cannot be shown; the first built-in icon is used", GameFileNames::kPlayerIcon);
    return builtInPicture(0);
}

}  // namespace forgeon::released
