#pragma once
// One line of the table scripts/bench.sh prints: every benchmark program reports each goal as
//   ROW|what|forgeon|peer|ratio|goal|PASS or FAIL
// and the script gathers the lines of all programs into one table.

#include <cstdio>
#include <string>

namespace bench {

inline bool row(const std::string& what, const std::string& ours, const std::string& peer, double ratio,
                double limit) {
    const bool ok = ratio <= limit;
    std::printf("ROW|%s|%s|%s|%.2f|<= %.2f|%s\n", what.c_str(), ours.c_str(), peer.c_str(), ratio, limit,
                ok ? "PASS" : "FAIL");
    std::fflush(stdout);
    return ok;
}

inline std::string seconds(double s) {
    char text[32];
    if (s < 0.01) std::snprintf(text, sizeof text, "%.2f ms", s * 1000);
    else std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}

}  // namespace bench
