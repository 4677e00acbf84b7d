/*
 * Turns the raw bytes at the front of a connection's buffer into a filled HttpRequestHead.
 * parseRequestHead finds the blank line that ends the head, gives the first line to
 * parseRequestLine and the later ones to applyHeader, and stops at the first that fails. Nothing
 * is kept between calls, so after NeedMore the caller passes the whole buffer again once more
 * bytes have arrived.
 */
#include "HttpRequestHead.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace forgeon::service {

namespace {

bool isTokenChar(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7f) return false;
    return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters of b as a has. tolower
    // is undefined for negative values, hence the casts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool containsTokenIgnoringCase(std::string_view list, std::string_view token) {
    std::size_t start = 0;
    while (start <= list.size()) {
        // The last item has no comma, so npos is clamped to the list's size; start then becomes
        // size + 1 and the loop ends.
        std::size_t end = std::min(list.find(',', start), list.size());
        std::string_view item = list.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (equalsIgnoringCase(item, token)) return true;
        start = end + 1;
    }
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding of a path; "+" stays a plus sign there.
std::optional<std::string> decodedPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            out += path[i];
            continue;
        }
        // Both hex digits must be present: "%4" fails here, while "%41" passes and gives 4 * 16 +
        // 1 = 65, "A".
        if (i + 2 >= path.size()) return std::nullopt;
        const int high = hexValue(path[i + 1]);
        const int low = hexValue(path[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        // The loop's own increment skips the third character. Output is not decoded again, so
        // "%2541" yields "%41".
        i += 2;
    }
    return out;
}

bool parseRequestLine(std::string_view line, HttpRequestHead& head) {
    const std::size_t firstSpace = line.find(' ');
    if (firstSpace == std::string_view::npos || firstSpace == 0) return false;
    const std::size_t secondSpace = line.find(' ', firstSpace + 1);
    // An empty target is refused here, because target.front() below needs at least one character.
    if (secondSpace == std::string_view::npos || secondSpace == firstSpace + 1) return false;
    const std::string_view method = line.substr(0, firstSpace);
    const std::string_view target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = line.substr(secondSpace + 1);
    if (!std::all_of(method.begin(), method.end(), isTokenChar)) return false;
    if (target.front() != '/') return false;
    for (char c : target)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    if (version == "HTTP/1.1") head.minorVersion = 1;
    else if (version == "HTTP/1.0") head.minorVersion = 0;
    else return false;
    head.method = std::string(method);
    head.target = std::string(target);
    // The query is cut off before decoding, so an encoded question mark stays in the path:
    // "/a%3Fb?x=1" gives path "/a?b" and query "x=1".
    const std::size_t question = target.find('?');
    auto path = decodedPath(target.substr(0, question));
    if (!path) return false;
    head.path = std::move(*path);
    head.query = question == std::string_view::npos ? std::string() : std::string(target.substr(question + 1));
    return true;
}

bool applyHeader(std::string_view name, std::string_view value, HttpRequestHead& head) {
    if (equalsIgnoringCase(name, "Content-Length")) {
        std::uint64_t length = 0;
        const auto* end = value.data() + value.size();
        const auto [ptr, ec] = std::from_chars(value.data(), end, length);
        // The whole value must be digits that fit 64 bits: "12a" leaves ptr short of end, a sign
        // is not accepted, and an overflow sets ec.
        if (value.empty() || ec != std::errc() || ptr != end) return false;
        // Two different lengths leave no way to know where the body ends.
        if (head.contentLength && *head.contentLength != length) return false;
        head.contentLength = length;
    } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
        // Any value counts; the event loop answers such a request with 411.
        head.chunked = true;
    } else if (equalsIgnoringCase(name, "Connection")) {
        // Within one header close wins over keep-alive; a later Connection header can override an
        // earlier one.
        if (containsTokenIgnoringCase(value, "close")) head.keepAlive = false;
        else if (containsTokenIgnoringCase(value, "keep-alive")) head.keepAlive = true;
    } else if (equalsIgnoringCase(name, "Expect")) {
        if (equalsIgnoringCase(value, "100-continue")) head.expectsContinue = true;
    }
    head.headers.emplace(std::string(name), std::string(value));
    return true;
}

} // namespace

std::string HttpRequestHead::header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

HeadParse parseRequestHead(std::string_view buffer, std::size_t limit, HttpRequestHead& head) {
    // Empty lines between requests are allowed and skipped.
    std::size_t start = 0;
    while (start + 1 < buffer.size() && buffer[start] == '\r' && buffer[start + 1] == '\n') start += 2;
    const std::size_t end = buffer.find("\r\n\r\n", start);
    if (end == std::string_view::npos) {
        // Without this check a head that does not end would keep the buffer growing.
        if (buffer.size() > limit) return {HeadStatus::TooLarge, 0};
        return {HeadStatus::NeedMore, 0};
    }
    if (end + 4 > limit) return {HeadStatus::TooLarge, 0};

    // Clears values from an earlier parse, since headers are added and a leftover length could
    // conflict. After Malformed the head may be partly filled.
    head = HttpRequestHead{};
    std::string_view block = buffer.substr(start, end - start);
    const std::size_t lineEnd = block.find("\r\n");
    if (!parseRequestLine(block.substr(0, lineEnd), head)) return {HeadStatus::Malformed, 0};
    // HTTP/1.1 stays open by default and 1.0 closes; this must precede the header loop so that
    // Connection can change it.
    head.keepAlive = head.minorVersion == 1;
    block = lineEnd == std::string_view::npos ? std::string_view() : block.substr(lineEnd + 2);
    while (!block.empty()) {
        const std::size_t next = block.find("\r\n");
        const std::string_view line = block.substr(0, next);
        block = next == std::string_view::npos ? std::string_view() : block.substr(next + 2);
        const std::size_t colon = line.find(':');
        // A folded line (starting with white space) or a name with odd bytes is refused outright.
        if (colon == std::string_view::npos || colon == 0) return {HeadStatus::Malformed, 0};
        const std::string_view name = line.substr(0, colon);
        if (!std::all_of(name.begin(), name.end(), isTokenChar)) return {HeadStatus::Malformed, 0};
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        for (char c : value)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) return {HeadStatus::Malformed, 0};
        if (!applyHeader(name, value, head)) return {HeadStatus::Malformed, 0};
    }
    // Counted from the buffer's start, so skipped empty lines are consumed too: one of them before
    // "GET / HTTP/1.0" gives end 16 and consumed 20.
    return {HeadStatus::Complete, end + 4};
}

} // namespace forgeon::service
