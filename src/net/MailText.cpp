/*
 * Builds mail links by percent-encoding subject and body byte by byte, so that text inside them
 * cannot end a query field early; the address goes in unescaped.
 */
#include "net/MailText.h"

namespace forgeon::net {

namespace {

constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

}  // namespace

std::string escapeMailLinkText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so a byte such as 0xC3 shifts to a valid kHex index: it becomes %c3.
        const auto b = static_cast<unsigned char>(ch);
        if (b == ' ') {
            out += "%20";
        } else if (b < 32 || b > 126 || kReserved.find(ch) != std::string_view::npos) {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string mailtoLink(std::string_view email, std::string_view subject, std::string_view body) {
    return "mailto:" + std::string(email) + "?subject=" + escapeMailLinkText(subject) +
           "&body=" + escapeMailLinkText(body);
}

}  // namespace forgeon::net
