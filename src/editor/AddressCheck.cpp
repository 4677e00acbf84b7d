/*
 * Explains in one line why a typed web or mail address cannot be used. Both checks trim the text,
 * then run their tests in a fixed order and return the caption of the first that fails, so that
 * order decides which message a person sees. The platform's own isOpenableUrl is consulted in
 * both, and an empty result means that every test was passed.
 */
#include "editor/AddressCheck.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Platform.h"
#include "ui/Captions.h"

namespace forgeon::editor {
namespace {

// Returns a view into the caller's text, so it must not outlive that text. The casts matter
// because std::isspace is undefined for negative char values, which UTF-8 bytes can be.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

// A domain such as "example.com": labels of letters, digits, "-" and non-ASCII, one dot at least.
bool isDomain(std::string_view host) {
    // Refuses "localhost" (no dot), ".com", "example." and "a..b", so no label can be empty.
    if (host.empty() || host.front() == '.' || host.back() == '.' || host.find('.') == std::string_view::npos ||
        host.find("..") != std::string_view::npos)
        return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are let through first, so names in UTF-8 pass as typed and
        // std::isalnum decides only on ASCII.
        return u >= 0x80 || std::isalnum(u) || c == '-' || c == '.';
    });
}

}  // namespace

std::string webAddressProblem(std::string_view text) {
    const std::string_view address = trimmed(text);
    const std::string shown = "\"" + std::string(address) + "\"";
    std::string_view rest;
    if (startsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (startsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return ui::Captions::formatted("ProblemWebNoScheme", "{0} is not a web address: it must start with https:// or http://", {shown});
    if (std::any_of(address.begin(), address.end(), [](char c) {
            return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
        }))
        return ui::Captions::formatted("ProblemWebBlanks", "{0} is not a web address: it holds blanks", {shown});
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#:"));
    if (!isDomain(host))
        return ui::Captions::formatted("ProblemWebSiteName", "{0} is not a web address: \"{1}\" is no site name", {shown, host});
    // The opener's own rule has the last word: what passes here, the released game can open.
    if (!engine::Platform::isOpenableUrl(address))
        return ui::Captions::formatted("ProblemWebAddress", "{0} is not a web address", {shown});
    return {};
}

std::string mailAddressProblem(std::string_view text) {
    const std::string_view address = trimmed(text);
    const std::string shown = "\"" + std::string(address) + "\"";
    const std::size_t at = address.find('@');
    // An empty text ends here too, as it has no @; "a@b@c" is caught by the second search.
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos)
        return ui::Captions::formatted(
            "ProblemMailAt", "{0} is not a mail address: it needs one @, as in support@example.com", {shown});
    // "@example.com" has its @ at position 0 and so no name. The other addresses are put to the
    // opener as a mailto link.
    if (at == 0 || !engine::Platform::isOpenableUrl("mailto:" + std::string(address)))
        return ui::Captions::formatted(
            "ProblemMailName", "{0} is not a mail address: a name before the @ and no blanks are needed", {shown});
    // For "bob@" the part after the @ is an empty view, which isDomain refuses.
    if (!isDomain(address.substr(at + 1)))
        return ui::Captions::formatted("ProblemMailDomain", "{0} is not a mail address: \"{1}\" is no domain",
                                        {shown, address.substr(at + 1)});
    return {};
}

}  // namespace forgeon::editor
