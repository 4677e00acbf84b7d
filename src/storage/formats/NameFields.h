#pragma once
// Names made of fields: file names, generated control names and level-file entries all join
// their parts with one separator ("_", "=", "@"). These split and read them in one place.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forgeon::storage {

class NameFields {
public:
    // Every field of `text` split at `separator`; empty fields kept, an empty text gives one.
    static std::vector<std::string> split(std::string_view text, char separator);
    // Field `index`, or the empty text when there are fewer fields.
    static std::string field(std::string_view text, char separator, std::size_t index);
    // The text between the first and the second `separator` (to the end without a second one);
    // empty when there is no separator.
    static std::string valueAfterFirst(std::string_view text, char separator = '=');
    // `text` as a whole decimal number: surrounding blanks and a leading "+" allowed, nothing else.
    static std::optional<int> wholeNumber(std::string_view text);
    // The same, into `out` (left as it was when the text is no number).
    static bool wholeNumber(std::string_view text, int& out);
    // Digits only (no sign, no blanks) that fit an int: the number fields of stored names.
    static std::optional<int> plainNumber(std::string_view digits);
};

}  // namespace forgeon::storage
