/*
 * Percent-encodes text through libcurl's escaper, returning an owned copy; a failed call gives an
 * empty string.
 */
#include "net/UrlEscape.h"

#include <curl/curl.h>

namespace forgeon::net {

std::string percentEscape(std::string_view text) {
    char* raw = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (raw == nullptr) return {};
    std::string out(raw);
    curl_free(raw);
    return out;
}

}  // namespace forgeon::net
