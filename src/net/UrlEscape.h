#pragma once
// Percent-encoding of form and query values: every byte but letters, digits and "-._~" as %XX.
#include <string>
#include <string_view>

namespace forgeon::net {

std::string percentEscape(std::string_view text);

}  // namespace forgeon::net
