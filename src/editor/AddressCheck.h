#pragma once
// Checks of the addresses typed into the general settings, so a person learns at once that the
// released game could not open them. Each gives the empty text for a usable address, else one
// line that says what is wrong.
#include <string>
#include <string_view>

namespace forgeon::editor {

// A web page: "http://" or "https://", a host with a dot in it, no blanks or control characters.
std::string webAddressProblem(std::string_view text);
// A mail address: one "@" between a name and a domain with a dot in it, no blanks.
std::string mailAddressProblem(std::string_view text);

}  // namespace forgeon::editor
