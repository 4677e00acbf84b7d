/*
 * Turns raw request data into checked values, reporting an unusable one as nullopt rather than
 * throwing. Form reading has one path: field looks a name up, fieldOrEmpty flattens an absent
 * field to an empty string, and firstMissing and firstEmpty run these over a list and stop at the
 * first hit. Nothing is kept between calls, so they may come in any order.
 */
#include "routes/RouteForms.h"

#include "base/RandomToken.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <unistd.h>

namespace forgeon::service::routes {

std::optional<std::uint64_t> announcedLength(const httplib::Request& req) {
    if (!req.has_header("Content-Length")) return std::nullopt;
    const std::string value = req.get_header_value("Content-Length");
    std::uint64_t length = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    // The whole value must be a number that fits: "12x" stops early at the x, and a value beyond
    // 64 bits sets ec, so both give nullopt.
    if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return length;
}

std::string uploadTokenDigest(const std::string& token) {
    if (token.empty()) return {};
    const auto digest = sha256(token);
    return hexOf(digest.data(), digest.size());
}

std::string workerName() {
    // gethostname may cut a long name without ending it; passing one byte less than the zeroed
    // buffer keeps the last byte as terminator.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "forgeon-service";
    return host;
}

std::optional<std::int64_t> requestIdOf(std::string_view text) {
    // Eighteen digits at most stay below the int64 limit of about 9.22e18, so the loop cannot
    // overflow. The leading zero rule also refuses "0" itself.
    if (text.empty() || text.size() > 18 || text.front() == '0') return std::nullopt;
    std::int64_t id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

void answer(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text, textType);
}

bool acceptsGzip(std::string_view header) {
    std::size_t start = 0;
    while (start < header.size()) {
        // Without a further comma find gives npos; min turns that into the header's end, and start
        // then passes it and ends the loop.
        const auto end = std::min(header.find(',', start), header.size());
        std::string_view item = header.substr(start, end - start);
        start = end + 1;
        const auto semicolon = std::min(item.find(';'), item.size());
        std::string_view coding = item.substr(0, semicolon);
        while (!coding.empty() && coding.front() == ' ') coding.remove_prefix(1);
        while (!coding.empty() && coding.back() == ' ') coding.remove_suffix(1);
        if (coding != "gzip") continue;
        const std::string_view params = item.substr(semicolon);
        const auto q = params.find("q=");
        if (q == std::string_view::npos) return true;
        // The first gzip item decides. "gzip;q=0.5" leaves "0.5", whose 5 makes it accepted;
        // "gzip;q=0.0" has no nonzero digit and is refused.
        const std::string_view value = params.substr(q + 2);
        // q=0, 0.0, 0.00 and 0.000 refuse; any other weight takes it.
        return !(value.substr(0, 1) == "0" && value.find_first_of("123456789") == std::string_view::npos);
    }
    return false;
}

// A field sent empty still counts as present, which is what separates firstMissing from
// firstEmpty.
std::optional<std::string> field(const httplib::Request& req, const std::string& name) {
    if (req.has_param(name)) return req.get_param_value(name);
    if (auto part = req.files.find(name); part != req.files.end()) return part->second.content;
    return std::nullopt;
}

std::string fieldOrEmpty(const httplib::Request& req, const std::string& name) {
    return field(req, name).value_or(std::string());
}

std::string boardField(std::string text) {
    std::erase_if(text, [](char c) { return c == '#' || c == '\r' || c == '\n'; });
    return text;
}

std::array<unsigned char, 32> sha256(std::string_view text) {
    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

const char* archiveContentType(const std::string& name) {
    // The size test keeps the compare position from wrapping below zero. The match is
    // case-sensitive, so "a.ZIP" goes out as octet-stream.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".zip") == 0 ? "application/zip"
                                                                             : "application/octet-stream";
}

std::optional<std::string> firstMissing(const httplib::Request& req, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!field(req, name)) return std::string(name);
    return std::nullopt;
}

std::optional<std::string> firstEmpty(const httplib::Request& req, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (fieldOrEmpty(req, name).empty()) return std::string(name);
    return std::nullopt;
}

}  // namespace forgeon::service::routes
