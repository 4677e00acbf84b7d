/*
 * The vector holds the pairs in order while the hash index maps a key to its position there, so
 * adding, erasing and clearing must change both together.
 */
#include "storage/OrderedDictionary.h"

namespace forgeon::storage {

OrderedDictionary::OrderedDictionary(std::initializer_list<Entry> entries) {
    for (const auto& e : entries) put(e.first, e.second);
}

void OrderedDictionary::put(std::string key, std::string value) {
    if (auto it = index_.find(key); it != index_.end()) {
        entries_[it->second].second = std::move(value);
        return;
    }
    // The key is copied here because the next line moves from it; the size before appending is the
    // new entry's position.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

void OrderedDictionary::reserve(std::size_t count) {
    entries_.reserve(count);
    index_.reserve(count);
}

const std::string* OrderedDictionary::find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

bool OrderedDictionary::erase(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    std::size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Erasing B from A, B, C moves C from position 2 to 1, so its index must follow.
    for (auto& [name, position] : index_)
        if (position > at) --position;
    return true;
}

void OrderedDictionary::clear() {
    entries_.clear();
    index_.clear();
}

}  // namespace forgeon::storage
