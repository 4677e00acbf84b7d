// The parts of HttpRequest that are text work only, shared by every transport.
#include "net/HttpRequest.h"
#include "net/UrlEscape.h"

namespace forgeon::net {

std::string HttpRequest::urlEncode(const HttpForm& form) {
    std::string body;
    for (const auto& part : form.parts()) {
        // The first part always leaves at least "=" in the body, so an empty body really means no
        // part came before.
        if (!body.empty()) body += '&';
        body += percentEscape(part.name) + "=" + percentEscape(part.value);
    }
    return body;
}

std::string HttpRequest::redact(std::string_view url) {
    std::string out(url);
    const auto query = out.find('?');
    if (query == std::string::npos) return out;
    std::size_t pos = query + 1;
    while (pos < out.size()) {
        std::size_t end = out.find('&', pos);
        if (end == std::string::npos) end = out.size();
        // Compared only at a parameter's start, so "monkey=1" is untouched. For "?key=abc&x=1",
        // pos is 1 and end 8; after the replacement end becomes 8 again, just past the three
        // stars.
        if (out.compare(pos, 4, "key=") == 0) {
            out.replace(pos + 4, end - (pos + 4), "***");
            end = pos + 7;
        }
        pos = end + 1;
    }
    return out;
}

}  // namespace forgeon::net
