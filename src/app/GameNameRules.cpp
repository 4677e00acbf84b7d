/*
 * Checks a name part against the rules in turn and returns the reason for the first one broken, so
 * `a_b/c` is refused for its underscore.
 */
#include "app/GameNameRules.h"

namespace forgeon::app {

std::string gameNamePartProblem(std::string_view value) {
    if (value.empty()) return "it is empty";
    if (value == "." || value == "..") return "it is \".\" or \"..\"";
    for (char c : value) {
        if (c == '_') return "it holds \"_\", which separates the parts of the game's file names";
        if (c == '/' || c == '\\') return "it holds a path separator";
        if (c == '\0' || c == '\n' || c == '\r') return "it holds a control character";
    }
    return {};
}

}  // namespace forgeon::app
