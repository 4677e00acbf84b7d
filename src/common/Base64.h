#pragma once
// Base64 (RFC 4648, with padding, no line breaks) for mail bodies and encoded words.
#include <string>
#include <string_view>

namespace common {

std::string base64(std::string_view bytes);

}  // namespace common
