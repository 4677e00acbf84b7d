/*
 * Filters text by copying the bytes that pass a test into a new string in their original order;
 * the public functions differ only in that test.
 */
#include "storage/RegexConvert.h"

namespace forgeon::storage {
namespace {

// Explicit ranges keep the result independent of the current locale.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

template <class Keep>
std::string keepOnly(std::string_view input, Keep keep) {
    std::string out;
    for (char c : input)
        if (keep(c)) out.push_back(c);
    return out;
}

}  // namespace

// "Ab-1 c" becomes "Ab1c".
std::string RegexConvert::ToAlphaNumericOnly(std::string_view input) {
    return keepOnly(input, [](char c) { return isLetter(c) || isDigit(c); });
}
std::string RegexConvert::ToAlphaOnly(std::string_view input) { return keepOnly(input, isLetter); }
std::string RegexConvert::ToNumericOnly(std::string_view input) { return keepOnly(input, isDigit); }

}  // namespace forgeon::storage
