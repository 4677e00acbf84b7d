#include "storage/RaceDoneList.h"

#include <algorithm>

namespace forgeon::storage {


engine::Result<StringList> RaceDoneList::getRaceDoneList() {
    auto list = StorageCommon::getStringList(kFileName, true);
    if (!list.ok()) return engine::Result<StringList>::failure(list.error());
    // An error was returned above, so only a missing list gets seeded and a failed read never
    // leads to an overwrite.
    if (list->has_value()) return **list;
    StringList seeded{std::string(kFirstEntry)};
    if (auto saved = StorageCommon::saveStringList(seeded, kFileName); !saved)
        return engine::Result<StringList>::failure(saved.error());
    return seeded;
}

engine::Result<StringList> RaceDoneList::readWithoutCreating() {
    auto list = StorageCommon::getStringList(kFileName, true);
    if (!list.ok()) return engine::Result<StringList>::failure(list.error());
    if (list->has_value()) return **list;
    return StringList{std::string(kFirstEntry)};
}

engine::Status RaceDoneList::setRaceDone(int level) {
    auto list = getRaceDoneList();
    if (!list.ok()) return engine::Status::failure(list.error());
    std::string entry = std::to_string(level) + "#" + std::to_string(level + 1);
    StringList entries = *list;
    // Winning level 2 again finds "2#3" and succeeds without writing.
    if (std::find(entries.begin(), entries.end(), entry) != entries.end()) return engine::Status::success();
    entries.push_back(std::move(entry));
    return StorageCommon::saveStringList(entries, kFileName);
}

bool RaceDoneList::canPlayLevel(const StringList& entries, int level) {
    const std::string wanted = std::to_string(level);
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& e) {
        auto hash = e.find('#');
        // The whole remainder is compared, so "2#13" unlocks 13 but not 3.
        return hash != std::string::npos && std::string_view(e).substr(hash + 1) == wanted;
    });
}

bool RaceDoneList::isLevelDone(const StringList& entries, int level) {
    const std::string wanted = std::to_string(level);
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& e) {
        const auto hash = e.find('#');
        const std::string_view won = std::string_view(e).substr(0, hash);
        // "n#n" only opens level n (the seed "0#0"); a win always unlocks the level after it.
        if (hash != std::string::npos && std::string_view(e).substr(hash + 1) == won) return false;
        return won == wanted;
    });
}

LevelProgress RaceDoneList::progressOf(const StringList& entries, int level) {
    if (isLevelDone(entries, level)) return LevelProgress::Won;
    return level == 0 || canPlayLevel(entries, level) ? LevelProgress::Playable : LevelProgress::Locked;
}

}  // namespace forgeon::storage
