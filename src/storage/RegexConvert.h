#pragma once
// Filters that keep only ASCII letters and/or digits (every other byte, including each byte of
// a non-ASCII character, is dropped).

#include <string>
#include <string_view>

namespace forgeon::storage {

struct RegexConvert {
    static std::string ToAlphaNumericOnly(std::string_view input);
    static std::string ToAlphaOnly(std::string_view input);
    static std::string ToNumericOnly(std::string_view input);
};

}  // namespace forgeon::storage
