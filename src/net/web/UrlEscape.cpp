/*
 * Percent-encodes text byte by byte: letters, digits and four marks stay, and other bytes become %
 * with two hex digits.
 */
#include "net/UrlEscape.h"

// A page has no curl; the same encoding, spelt out.
namespace forgeon::net {

std::string percentEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Unsigned, or a byte above 0x7F could give a negative index into kHex; 0xC3 becomes %C3.
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

}  // namespace forgeon::net
