#pragma once

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace forgeon::service {

// The request line and headers of one HTTP/1.x request, read before any of its body.
struct HttpRequestHead {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // percent-decoded, without the query
    std::string query;   // after '?', still encoded
    int minorVersion = 1;
    httplib::Headers headers;

    // The announced body length; nothing when absent. Check hasValidLength() first.
    std::optional<std::uint64_t> contentLength;
    bool chunked = false;     // a Transfer-Encoding was announced: the length is unknown before reading
    bool keepAlive = true;    // what the client asked for, from the version and Connection
    bool expectsContinue = false;

    std::string header(const std::string& name) const;
};

enum class HeadStatus { NeedMore, Complete, Malformed, TooLarge };

struct HeadParse {
    HeadStatus status = HeadStatus::NeedMore;
    std::size_t consumed = 0;  // bytes of the buffer the head took, when complete
};

// Reads one request head from the start of `buffer`. Heads over `limit` bytes are refused before they
// end, so a client cannot make the server hold an endless header; every length is checked, none trusted.
HeadParse parseRequestHead(std::string_view buffer, std::size_t limit, HttpRequestHead& head);

} // namespace forgeon::service
