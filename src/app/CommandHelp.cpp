/*
 * Lays out the help text and the one-line usage hint from the fields of a CommandHelp, and spots a
 * request for help among a command's words. The -h,--help row is added here, so a command does not
 * list it among its own options.
 */
#include "app/CommandHelp.h"

namespace forgeon::app {
namespace {

// CLI11's column: option names padded to 30 characters, then their description.
constexpr std::size_t kOptionColumn = 30;

void appendOption(std::string& out, std::string_view name, std::string_view what) {
    std::string line = "  ";
    line += name;
    // "--uid UID" with its indent is 11 characters, so 19 spaces bring the description to column
    // 30. A line already 30 or longer gets one space, which keeps name and description apart.
    line.append(line.size() < kOptionColumn ? kOptionColumn - line.size() : 1, ' ');
    out += line;
    out += what;
    out += '\n';
}

}  // namespace

std::string CommandHelp::text() const {
    std::string out;
    for (std::size_t i = 0; i < usages.size(); ++i) {
        out += i == 0 ? "Usage: " : "       ";
        out += usages[i];
        out += '\n';
    }
    out += '\n';
    out += summary;
    out += "\n\nOptions:\n";
    appendOption(out, "-h,--help", "Print this help message and exit");
    for (const auto& [name, what] : options) appendOption(out, name, what);
    return out;
}

std::string CommandHelp::usageLine() const {
    std::string line = "Usage: ";
    for (std::size_t i = 0; i < usages.size(); ++i) {
        if (i > 0) line += " | ";
        line += usages[i];
    }
    line += " (";
    line += command;
    line += " --help for more)";
    return line;
}

bool asksForHelp(const std::vector<std::string>& words) {
    for (const std::string& w : words)
        if (w == "-h" || w == "--help") return true;
    return false;
}

}  // namespace forgeon::app
