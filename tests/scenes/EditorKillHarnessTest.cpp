// The editor's real writes, killed (SIGKILL) at random points: a child process opens the forest
// editor and repeats what a person does there (sky, light and environment colours, the level's
// introduction) until it is killed; after every kill the game's files and the undo journal must be
// whole, the files hold every entry exactly once, and the start-up sweep must leave no temporary
// behind.
//
// FORGEON_EDITOR_KILLS sets the number of kills (50 by default, a few seconds; 500 for the long
// run) and FORGEON_EDITOR_KILL_SEED the random kill points.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>

#include "EnvironmentEditorFixture.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Folders.h"
#include "engine/platform/TemporarySweep.h"
#include "storage/EditJournal.h"
#include "storage/formats/EditJournalFormat.h"
#include "storage/formats/LevelFileKeys.h"

using namespace envtest;
using forgeon::storage::LevelFileKeys;
using Kind = forgeon::storage::GameFileNames::GameWide;

namespace {

// The editor child writes as if on a slow disk, where each flush takes a couple of milliseconds:
// on a fast disk (or a memory-backed /tmp) a write is over in microseconds and random kills would
// almost never land inside one, so the harness could not show that a cut-short write is harmless.
std::atomic<bool> gSlowFlushes{false};

}  // namespace

// Replaces the C library's fsync for this test program; the written bytes are the same, only
// slower while gSlowFlushes is set (in the editor child).
extern "C" int fsync(int fd) {
    if (gSlowFlushes.load(std::memory_order_relaxed)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

int fromEnvironment(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int countStartingWith(const std::vector<std::string>& lines, std::string_view head) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(head, 0) == 0 ? 1 : 0;
    return n;
}

// What one kill left: the problems found (empty when the files are sound).
struct KillOutcome {
    std::vector<std::string> problems;
    int temporaries = 0;
    std::string sky, light, intro;
    int journalSteps = 0;  // 1 when an undo journal was found whole
};

bool isEightHex(std::string_view v) {
    return v.size() == 8 && v.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

}  // namespace

class EditorKills : public EnvironmentEditor {
protected:
    std::string level0() const { return levelFile(0); }
    std::string intro() const { return gameWide(Kind::LevelsIntro); }
    std::string icon() const { return gameWide(Kind::IconCode); }

    void seedFiles() {
        writeLevel(0, {"SCENE_NAME_TYPE=FOREST", "LEVEL_LIGHT_COLOR=FFFFFFFF", "LEVEL_ENVIRONMENT_COLOR=808080FF",
                       "USE_SKY_FOR_LEVEL=0"});
        ASSERT_TRUE(forgeon::storage::StorageCommon::saveStringList(
            std::vector<std::string>{"LEVEL_INTRO_CODE_0=start"}, intro()));
        ASSERT_TRUE(forgeon::storage::StorageCommon::saveFile(icon(), "0"));
    }

    // The child: the editor on level 0, doing one user action after the other until killed.
    // The child says "r" once the level is open and "a" after every action, so the parent can
    // place its kill by the child's own progress rather than by the clock: a loaded machine then
    // cuts the same spread of writes as an idle one.
    [[noreturn]] void editUntilKilled(int readyFd) {
        openLevel("ForestScene", "FOREST", 0);
        press("ButtonSetScene");
        if (::write(readyFd, "r", 1) != 1) ::_exit(3);
        const auto done = [readyFd] {
            if (::write(readyFd, "a", 1) != 1) ::_exit(3);
        };
        for (int i = 0;; ++i) {
            press("ButtonShowPanelSkyBox");
            setSwitch("PanelSetSkyBox/Toggle_" + std::to_string((i + 1) % 7), true);
            done();
            press("ButtonExitPanelSetSkyBox");
            setSwitch(i % 2 ? "ToggleColorEnvironment" : "ToggleColorLight", true);
            type("ColorPickeInputFiels", i % 3 ? "#336699" : "#CC8844");
            press("ButtonGetColorFromPicker");
            done();
            press("ButtonGeneralSettings");
            type("InputFieldLevelDescription", "intro " + std::to_string(i));
            press("ButtonSetScene");
            done();
        }
    }

    KillOutcome inspect() {
        KillOutcome out;
        auto problem = [&](std::string what) { out.problems.push_back(std::move(what)); };
        const std::set<std::string> expected = {level0(), intro(), icon()};
        for (const auto* folder : {&world.dataFolder(), &world.configFolder()}) {
            for (const auto& e : std::filesystem::directory_iterator(*folder)) {
                const std::string name = e.path().filename().string();
                if (engine::AtomicFile::isTemporaryName(name)) {
                    ++out.temporaries;
                } else if (folder == &world.dataFolder() && !expected.count(name) &&
                           !engine::Folders::isReservedName(name)) {
                    problem("unexpected file " + name);
                }
            }
        }
        for (const std::string& name : expected) {
            const auto path = world.dataFolder() / name;
            if (!std::filesystem::exists(path)) problem("lost " + name);
            else if (const std::string b = bytesOf(path); b.empty() || b.back() != '\n') problem("torn " + name);
        }
        const auto level = levelLines(0);
        for (auto [head, count] : {std::pair{std::string_view("SCENE_NAME_TYPE=FOREST"), 1},
                                   {LevelFileKeys::Sky, 1}, {LevelFileKeys::LightColor, 1},
                                   {LevelFileKeys::EnvironmentColor, 1}})
            if (countStartingWith(level, head) != count) problem("level file holds " + std::string(head) + " " +
                                                                 std::to_string(countStartingWith(level, head)) + " times");
        for (const auto& line : level) {
            if (line.rfind(LevelFileKeys::Sky, 0) == 0) out.sky = line;
            if (line.rfind(LevelFileKeys::LightColor, 0) == 0) out.light = line;
            for (auto key : {LevelFileKeys::LightColor, LevelFileKeys::EnvironmentColor})
                if (line.rfind(key, 0) == 0 && !isEightHex(std::string_view(line).substr(key.size())))
                    problem("damaged colour " + line);
        }
        // The undo journal is written like the files: whole, whatever the kill cut short.
        if (const auto journal = forgeon::storage::EditJournal::pathFor(level0()); std::filesystem::exists(journal)) {
            auto decoded = forgeon::storage::EditJournalFormat::decode(bytesOf(journal));
            if (!decoded) problem("edit journal unreadable: " + decoded.error());
            else if (decoded->tornTail) problem("edit journal torn");
            else ++out.journalSteps;
        }
        auto introLines = forgeon::storage::StorageCommon::getStringList(intro(), true);
        const std::vector<std::string> introEntries = introLines && *introLines ? **introLines : std::vector<std::string>{};
        if (introEntries.size() != 1 || introEntries[0].rfind("LEVEL_INTRO_CODE_0=", 0) != 0 ||
            introEntries[0].size() == std::string("LEVEL_INTRO_CODE_0=").size())
            problem("introduction list damaged (" + std::to_string(introEntries.size()) + " entries)");
        else
            out.intro = introEntries[0];
        return out;
    }

    // A fresh start sweeps what the killed process left; afterwards no temporary remains.
    int temporariesAfterSweep() {
        engine::TemporarySweep::claimAndSweep(world.dataFolder());
        engine::TemporarySweep::claimAndSweep(world.configFolder());
        engine::TemporarySweep::releaseForTests();
        int left = 0;
        // The configuration folder's journals live one level down.
        for (const auto* folder : {&world.dataFolder(), &world.configFolder()})
            for (const auto& e : std::filesystem::recursive_directory_iterator(*folder))
                left += engine::AtomicFile::isTemporaryName(e.path().filename().string()) ? 1 : 0;
        return left;
    }
};

TEST_F(EditorKills, NoFileIsLostTornOrLeftBehind) {
    seedFiles();
    const int kills = fromEnvironment("FORGEON_EDITOR_KILLS", 50);
    const auto seed = static_cast<unsigned>(fromEnvironment("FORGEON_EDITOR_KILL_SEED", 20261223));
    std::mt19937 random(seed);
    // Up to three rounds of the three actions, then a moment into the next one: every write of
    // every action is hit at some point (each flush takes 2 ms in the child).
    std::uniform_int_distribution<int> actionsBeforeKill(0, 8);
    std::uniform_int_distribution<int> killAfterMicros(0, 6000);
    int failedKills = 0, temporariesSeen = 0, temporariesLeft = 0, journalsWhole = 0;
    std::set<std::string> skies, lights, intros;
    for (int k = 0; k < kills; ++k) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            gSlowFlushes = true;
            editUntilKilled(ready[1]);
        }
        ::close(ready[1]);
        const auto nextByte = [fd = ready[0]] {
            pollfd p{fd, POLLIN, 0};
            char byte = 0;
            return ::poll(&p, 1, 60000) == 1 && ::read(fd, &byte, 1) == 1;
        };
        const bool started = nextByte();
        const int actions = actionsBeforeKill(random);
        bool progressed = started;
        for (int a = 0; progressed && a < actions; ++a) progressed = nextByte();
        if (progressed) std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicros(random)));
        ::kill(child, SIGKILL);
        ::close(ready[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "the editor child did not start (kill " << k << ")";
        ASSERT_TRUE(progressed) << "the editor child stopped acting (kill " << k << ")";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the editor child ended by itself, status " << status;

        const KillOutcome outcome = inspect();
        temporariesSeen += outcome.temporaries;
        journalsWhole += outcome.journalSteps;
        temporariesLeft += temporariesAfterSweep();
        if (!outcome.problems.empty()) ++failedKills;
        for (const auto& why : outcome.problems) ADD_FAILURE() << "kill " << k << " (seed " << seed << "): " << why;
        skies.insert(outcome.sky);
        lights.insert(outcome.light);
        intros.insert(outcome.intro);
    }
    std::printf("editor kill harness: %d kills, %d with a lost, torn or stray file, %d temporaries left by kills, "
                "%d after the start-up sweep; %zu skies, %zu light colours, %zu introductions seen\n",
                kills, failedKills, temporariesSeen, temporariesLeft, skies.size(), lights.size(), intros.size());
    EXPECT_EQ(failedKills, 0);
    EXPECT_EQ(temporariesLeft, 0);
    // The kills landed while the editor was writing: some cut a write short (its temporary was
    // left), and the stored values moved on between them.
    if (kills >= 20) {
        EXPECT_GT(temporariesSeen, 0);
        EXPECT_GE(skies.size(), 2u);
        EXPECT_GE(intros.size(), 2u);
        EXPECT_GT(journalsWhole, 0) << "the actions never reached the undo journal";
    }
}
