#pragma once
// The help of the tool commands (dict, export, import, restore, check-game, build-game), laid out
// like the application's own --help (CLI11's layout): usage lines, a summary, then the options
// with their values. Help goes to standard output with exit status 0; a bad invocation names the
// fault and points at --help on standard error.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forgeon::app {

struct CommandHelp {
    std::string_view command;                 // "forgeon dict"
    std::vector<std::string_view> usages;     // "forgeon dict dump FILE", ...
    std::string_view summary;                 // one paragraph, lines already broken
    std::vector<std::pair<std::string_view, std::string_view>> options;  // {"--uid UID", "what it does"}

    // The full help text, ending in a newline.
    std::string text() const;
    // One line for standard error after a fault: the usages and where the help is.
    std::string usageLine() const;
};

// Whether the words after the command ask for help (-h or --help anywhere).
bool asksForHelp(const std::vector<std::string>& words);

}  // namespace forgeon::app
