// Feeds arbitrary bytes to the readers of the geolocation and address-echo answers and checks
// their promises: a country is two ASCII letters, an address only hex digits, dots and colons.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/WebAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string country = forgeon::net::parseCountryCode(bytes);
    if (country.size() != 2) std::abort();
    for (unsigned char c : country)
        if (!std::isalpha(c)) std::abort();
    for (unsigned char c : forgeon::net::parsePublicAddress(bytes))
        if (!std::isxdigit(c) && c != '.' && c != ':') std::abort();
    return 0;
}
