/*
 * Checks the help and the error output of the tool commands, first by calling their entry
 * functions with string streams, then by running the built program through a shell. Tables pair a
 * command word with its function and a text to look for, and both ways of running deliver a Ran to
 * compare. The last test runs the program twice with opposite redirections, to look at standard
 * output and standard error separately.
 */
#include "app/BuildGameCommand.h"
#include "app/CheckGameCommand.h"
#include "app/DictTool.h"
#include "app/GameTransferTool.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The status stays -1 when nothing could be started, a value no test expects. runProgram leaves
// err empty.
struct Ran {
    int status = -1;
    std::string out, err;
};

using Tool = std::function<int(const std::vector<std::string>&, std::ostream&, std::ostream&)>;

Ran runTool(const Tool& tool, const std::vector<std::string>& words) {
    std::ostringstream out, err;
    Ran r;
    r.status = tool(words, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Gives the dict tool the same call shape as the others, whose first word is the command: {"dict",
// "--help"} reaches it as {"--help"}. The list must hold at least that first word. Input is an
// empty stream, so the test never waits on its own standard input.
int dict(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    std::istringstream in;
    return forgeon::app::runDictToolStreams({words.begin() + 1, words.end()}, in, out, err);
}

struct HelpCase {
    const char* command;
    Tool tool;
    const char* shown;  // an option with its value, or a usage the help must show
};

// Every tool command answers --help alike: the help on standard output, nothing on standard
// error, exit status 0, laid out as the application's own help (usage, summary, options).
TEST(CommandHelp, EveryToolCommandPrintsItsHelpOnStandardOutputAndExitsZero) {
    // export, import and restore share one function, which can tell them apart only by the first
    // word; the usage line checked below must name the right one.
    const HelpCase cases[] = {
        {"dict", dict, "forgeon dict write FILE < ENTRIES"},
        {"export", forgeon::app::runGameTransferTool, "--data-dir DIR"},
        {"import", forgeon::app::runGameTransferTool, "--other-profile"},
        {"restore", forgeon::app::runGameTransferTool, "--config-dir DIR"},
        {"check-game", forgeon::app::runCheckGame, "--uid UID"},
        {"build-game", forgeon::app::runBuildGame, "--platform PLATFORM"},
    };
    for (const auto& c : cases) {
        for (const char* ask : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(c.command) + " " + ask);
            const Ran r = runTool(c.tool, {c.command, ask});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            // rfind with position 0 matches only at the very start, so nothing may be printed
            // before the usage.
            EXPECT_EQ(r.out.rfind(std::string("Usage: forgeon ") + c.command, 0), 0u) << r.out;
            EXPECT_NE(r.out.find("\nOptions:\n  -h,--help"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
        }
    }
}

TEST(CommandHelp, ABadInvocationPointsAtTheHelpOnStandardError) {
    const HelpCase cases[] = {
        {"dict", dict, "forgeon dict --help"},
        {"import", forgeon::app::runGameTransferTool, "forgeon import --help"},
        {"check-game", forgeon::app::runCheckGame, "forgeon check-game --help"},
        {"build-game", forgeon::app::runBuildGame, "forgeon build-game --help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The command word alone is the bad invocation: each of these tools needs something after
        // it.
        const Ran r = runTool(c.tool, {c.command});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage: forgeon "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    }
}

// The built program, as a person types it: runs `command`, keeping standard output and status.
Ran runProgram(const std::string& command) {
    Ran r;
    // popen hands the command to a shell, which is why callers can append redirections to it.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    // Reads until the pipe is empty before pclose waits, otherwise a child with much output could
    // block on a full pipe.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) r.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // The exit code is valid only after a normal exit; anything else becomes -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The single quotes keep a build folder with blanks in its path one word for the shell.
const std::string program = "'" + std::string(FORGEON_BINARY_DIR) + "/src/forgeon'";

TEST(CommandHelp, TheProgramPrintsEachHelpOnStandardOutput) {
    for (const std::string words : {"--help", "dict --help", "export --help", "import --help"}) {
        SCOPED_TRACE(words);
        // With standard error thrown away, help printed on the wrong stream would leave r.out
        // empty and fail the checks below.
        const Ran r = runProgram(program + " " + words + " 2>/dev/null");
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("Usage: forgeon"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("-h,--help"), std::string::npos) << r.out;
    }
}

// Log lines go to standard error: a headless run's standard output holds only what its script
// printed (here the dump of one object), while its log lines still reach standard error.
TEST(ProgramLog, AHeadlessRunKeepsStandardOutputForWhatItsScriptPrints) {
    // The test's own home (tests/main/IsolatedHomeMain.cpp).
    const std::string work = std::string(std::getenv("HOME")) + "/log-run";
    const std::string script = work + "/dump.txt";
    // Starts from an empty folder, so data saved by an earlier run cannot change the result. The
    // doubled backslashes leave \n for the shell's printf, which writes a script of three lines.
    ASSERT_EQ(std::system(("rm -rf '" + work + "' && mkdir -p '" + work + "' && printf 'frames 5\\nclick 5 5\\ndump ModalPanel/Button2\\n' > '" +
                           script + "'").c_str()),
              0);
    const std::string folders = " --data-dir '" + work + "/data' --config-dir '" + work + "/config' --device-id log";
    const Ran out = runProgram(program + " --headless" + folders + " --script '" + script + "' 2>/dev/null");
    ASSERT_EQ(out.status, 0) << out.out;
    // The dump must be the first thing printed, not merely be present.
    EXPECT_EQ(out.out.rfind("Button2", 0), 0u) << out.out;
    EXPECT_EQ(out.out.find("[info]"), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("[warning]"), std::string::npos) << out.out;
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output is discarded. The other way round both would be lost.
    const Ran err = runProgram(program + " --headless" + folders + " --script '" + script + "' 2>&1 >/dev/null");
    EXPECT_NE(err.out.find("[info]"), std::string::npos) << "no log line reached standard error:\n" << err.out;
}

}  // namespace
