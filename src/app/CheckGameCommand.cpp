/*
 * Runs the game checker from the command line and turns its outcome into an exit status.
 * runCheckGame answers a help request first, then has parse turn the words into a CheckRequest,
 * checks that the folder exists, and hands it to the checker. Faults found in the game go to
 * `out`, while anything that keeps the check from running goes to `err`, so the two can be told
 * apart.
 */
#include "app/CheckGameCommand.h"

#include "app/CommandHelp.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/GameNameRules.h"
#include "app/ToolLog.h"
#include "scenes/check/ApplicationGameChecker.h"

namespace forgeon::app {
namespace {

const CommandHelp kHelp{
    "forgeon check-game",
    {"forgeon check-game DIR [--uid UID --game NAME]"},
    "Check the game in the data folder DIR, or in an unpacked request, before it is sent: exit\n"
    "status 0 when it is sound, 1 with one line per fault (the level and what to change), 2 for a\n"
    "bad invocation.",
    {{"--uid UID", "the player's unique identifier (with --game, for an unpacked request)"},
     {"--game NAME", "the game's name (with --uid)"}}};
// Also returned when the checker cannot be set up or throws, so status 1 is left to mean that the
// check ran and found faults.
constexpr int kBadInvocation = 2;

// Once parse has succeeded, `uid` and `game` are either both set or both empty.
struct CheckRequest {
    std::filesystem::path folder;
    std::optional<std::string> uid;
    std::optional<std::string> game;
};

// The request, or none with the reason in `why`.
std::optional<CheckRequest> parse(const std::vector<std::string>& words, std::string& why) {
    CheckRequest r;
    bool haveFolder = false;
    // Starts at 1 because words[0] is the command itself.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--uid" || w == "--game") {
            // The next word is taken as the value whatever it looks like, so "--uid --game" makes
            // "--game" the identifier. When an option is repeated, the last value wins.
            if (i + 1 >= words.size()) {
                why = w + " needs a value";
                return std::nullopt;
            }
            (w == "--uid" ? r.uid : r.game) = words[++i];
        } else if (!w.empty() && w[0] == '-') {
            why = "unknown option " + w;
            return std::nullopt;
        } else if (!haveFolder) {
            r.folder = w;
            haveFolder = true;
        } else {
            why = "only one folder can be checked at a time";
            return std::nullopt;
        }
    }
    if (!haveFolder) {
        why = "the folder to check is missing";
        return std::nullopt;
    }
    if (r.uid.has_value() != r.game.has_value()) {
        why = "--uid and --game go together";
        return std::nullopt;
    }
    // Comparing the pointer with &r.uid tells which option to name in the message.
    for (const auto* part : {&r.uid, &r.game}) {
        if (!part->has_value()) continue;
        if (std::string problem = gameNamePartProblem(**part); !problem.empty()) {
            why = (part == &r.uid ? "--uid " : "--game ") + **part + ": " + problem;
            return std::nullopt;
        }
    }
    return r;
}

}  // namespace

int runCheckGame(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (asksForHelp(words)) {
        out << kHelp.text();
        return 0;
    }
    std::string why;
    const auto request = parse(words, why);
    if (!request) {
        err << "forgeon check-game: " << why << "\n" << kHelp.usageLine() << "\n";
        return kBadInvocation;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(request->folder, ec)) {
        err << "forgeon check-game: " << request->folder.string() << " is not a folder\n";
        return kBadInvocation;
    }
    ToolLogScope quiet;
    auto checker = scenes::check::checkerWithShippedCatalogue();
    if (!checker) {
        err << "forgeon check-game: " << checker.error() << "\n";
        return kBadInvocation;
    }
    std::vector<std::string> faults;
    try {
        // Testing `uid` alone is enough before reading both, because parse refuses one without the
        // other.
        faults = request->uid ? checker->check(request->folder, *request->uid, *request->game)
                              : checker->check(request->folder);
    } catch (const std::exception& e) {
        err << "forgeon check-game: " << e.what() << "\n";
        return kBadInvocation;
    }
    for (const std::string& line : faults) out << line << "\n";
    return faults.empty() ? 0 : 1;
}

}  // namespace forgeon::app
