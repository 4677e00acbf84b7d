/*
 * Splits separated text and reads whole numbers strictly, so that trailing characters or overflow
 * give none instead of a partial value. wholeNumber tolerates surrounding blanks and a sign;
 * plainNumber takes digits alone.
 */
#include "storage/formats/NameFields.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace forgeon::storage {

// Keeps empty fields, so n separators always give n + 1 fields: "a__b" split at "_" gives "a", ""
// and "b", and empty text gives one empty field.
std::vector<std::string> NameFields::split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t cut = text.find(separator, start);
        fields.emplace_back(text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) return fields;
        start = cut + 1;
    }
}

std::string NameFields::field(std::string_view text, char separator, std::size_t index) {
    auto fields = split(text, separator);
    // An index past the end gives the same empty string as a field that is empty.
    return index < fields.size() ? std::move(fields[index]) : std::string();
}

std::string NameFields::valueAfterFirst(std::string_view text, char separator) {
    const std::size_t first = text.find(separator);
    if (first == std::string_view::npos) return {};
    const std::string_view rest = text.substr(first + 1);
    // Stops at a second separator: with "=", "K=a=b" gives "a".
    return std::string(rest.substr(0, rest.find(separator)));
}

std::optional<int> NameFields::wholeNumber(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses "12a", which from_chars alone would read as 12.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool NameFields::wholeNumber(std::string_view text, int& out) {
    const auto value = wholeNumber(text);
    // On failure out keeps its earlier value, so a caller can set a default beforehand.
    if (value) out = *value;
    return value.has_value();
}

std::optional<int> NameFields::plainNumber(std::string_view digits) {
    // The digit check rules out signs and blanks, which leaves leading zeros allowed: "07" gives
    // 7.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // INT_MAX is refused too: the next free level after it could not be numbered.
    if (ec != std::errc{} || end != digits.data() + digits.size() || value == INT_MAX) return std::nullopt;
    return value;
}

}  // namespace forgeon::storage
