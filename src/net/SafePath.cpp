/*
 * Turns backslashes into slashes first, then rebuilds the path segment by segment, so the checks
 * see the same pieces that are joined.
 */
#include "net/SafePath.h"

#include <string>

namespace forgeon::net {

std::optional<std::filesystem::path> safeJoin(const std::filesystem::path& root, std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    std::string text(relative);
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    if (text.front() == '/') return std::nullopt;
    if (text.size() >= 2 && text[1] == ':') return std::nullopt;  // drive letter
    std::filesystem::path joined = root;
    bool any = false;
    std::size_t pos = 0;
    // "a//./b/" splits into "a", "", ".", "b" and ""; only "a" and "b" are joined.
    while (pos <= text.size()) {
        std::size_t end = text.find('/', pos);
        if (end == std::string::npos) end = text.size();
        const std::string_view segment(text.data() + pos, end - pos);
        if (segment == "..") return std::nullopt;
        if (!segment.empty() && segment != ".") {
            joined /= std::filesystem::path(std::string(segment));
            any = true;
        }
        pos = end + 1;
    }
    // Text such as "." or "./" adds no segment and would otherwise return the root.
    if (!any) return std::nullopt;
    return joined;
}

}  // namespace forgeon::net
