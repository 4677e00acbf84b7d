#pragma once
// A text-to-text map that remembers insertion order: the in-memory form of a dictionary file.
// Putting an existing key replaces its value where it stands, so a key repeated in a file keeps
// the position of its first occurrence and the value of its last.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace forgeon::storage {

class OrderedDictionary {
public:
    using Entry = std::pair<std::string, std::string>;

    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<Entry> entries);

    // Adds the pair at the end, or replaces the value of an existing key in place.
    void put(std::string key, std::string value);
    // The value, or nullptr when the key is absent.
    const std::string* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Removes the key; later entries move up one place.
    bool erase(std::string_view key);
    void clear();
    // Room for `count` entries without moving any (a reader that knows the count up front).
    void reserve(std::size_t count);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const OrderedDictionary& other) const { return entries_ == other.entries_; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
};

}  // namespace forgeon::storage
