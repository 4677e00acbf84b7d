/*
 * Checks what CommandLine::parse makes of a list of words. A result is one of three things: a run
 * with its options, an answer that is neither a run nor an error (help or version), or a refusal
 * with a reason in `error`. The tests assert isRun() before they read the options, since only a
 * run is sure to have them.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace forgeon::app {
namespace {

// Puts the program's name in front, as in a real argument list, so the tests write only what
// follows it. The list is taken by value and the caller's words stay unchanged.
CommandLineResult parseWords(std::vector<std::string> words) {
    words.insert(words.begin(), "forgeon");
    return CommandLine::parse(words);
}

TEST(CommandLine, DefaultsAreAWindowedRunAtSixtyFrames) {
    CommandLineResult r = parseWords({});
    ASSERT_TRUE(r.isRun()) << r.error;
    EXPECT_FALSE(r.options->headless);
    EXPECT_DOUBLE_EQ(r.options->step, 1.0 / 60.0);
    EXPECT_FALSE(r.options->frames);
    EXPECT_FALSE(r.options->seconds);
    EXPECT_FALSE(r.options->script);
    EXPECT_FALSE(r.options->dataDir);
}

// Two command lines are needed because --frames and --seconds exclude each other, as the table of
// bad invocations shows.
TEST(CommandLine, EveryOptionReachesTheRun) {
    CommandLineResult r = parseWords({"--headless", "--step", "0.02", "--data-dir", "/tmp/d", "--config-dir",
                                      "/tmp/c", "--device-id", "dev-1", "--frames", "30", "--script", "a.txt"});
    ASSERT_TRUE(r.isRun()) << r.error;
    const RunOptions& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.step, 0.02);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.configDir, "/tmp/c");
    EXPECT_EQ(o.deviceId, "dev-1");
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.script, "a.txt");
    // No --window was given in this line, so these are the default sizes.
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
    CommandLineResult s = parseWords({"--headless", "--seconds", "2.5", "--window", "1600x900"});
    ASSERT_TRUE(s.isRun()) << s.error;
    EXPECT_EQ(s.options->seconds, 2.5);
    EXPECT_EQ(s.options->windowWidth, 1600);
    EXPECT_EQ(s.options->windowHeight, 900);
}

TEST(CommandLine, ReleasedNamesABundleFolderAndExcludesAChosenFirstScene) {
    // No test creates this folder: parsing takes the path as it stands.
    CommandLineResult r = parseWords({"--released", "/opt/Outbreak-linux-x86_64", "--headless"});
    ASSERT_TRUE(r.isRun()) << r.error;
    EXPECT_EQ(r.options->released, "/opt/Outbreak-linux-x86_64");
    EXPECT_FALSE(parseWords({"--released", "/b", "--scene", "KitDemoScene"}).isRun());
    EXPECT_FALSE(parseWords({"--released", ""}).isRun());
    EXPECT_FALSE(parseWords({"--released"}).isRun());
}

TEST(CommandLine, HelpListsEveryOptionAndToolCommand) {
    CommandLineResult r = parseWords({"--help"});
    EXPECT_FALSE(r.isRun());
    EXPECT_TRUE(r.error.empty());
    // Options that take a value show it, as a man page does.
    for (const char* entry : {"--headless", "--step SECONDS", "--data-dir DIR", "--config-dir DIR", "--device-id ID",
                              "--frames N", "--seconds S", "--script FILE", "--window WxH", "--released BUNDLE",
                              "--version", "--help", "forgeon dict dump FILE", "forgeon dict write FILE"}) {
        EXPECT_NE(r.helpText.find(entry), std::string::npos) << entry;
    }
}

TEST(CommandLine, VersionIsNotARunAndNotAnError) {
    // --headless alone would be a run; --version beside it turns the result into an answer without
    // one.
    CommandLineResult r = parseWords({"--headless", "--version"});
    EXPECT_FALSE(r.isRun());
    EXPECT_TRUE(r.error.empty());
    EXPECT_TRUE(r.versionRequested);
    EXPECT_FALSE(parseWords({"--headless"}).versionRequested);
}

// Each reason is a part of the error that must appear, usually the option at fault, so a refusal
// for some other cause does not pass.
TEST(CommandLine, BadInvocationsAreRefusedWithAReason) {
    struct Case { std::vector<std::string> words; const char* reason; };
    // "nan" has its own case because every ordering comparison with it is false, so a plain test
    // for too small or too large would let it through. A step of 5 is refused as well, so the
    // range is closed at both ends.
    const Case cases[] = {
        {{"--step", "0"}, "--step"},
        {{"--step", "-0.1"}, "--step"},
        {{"--step", "5"}, "--step"},
        {{"--step", "nan"}, "--step"},
        {{"--step", "fast"}, "step"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "ten"}, "frames"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--frames", "3", "--seconds", "1"}, "excludes"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--script"}, "script"},
        {{"--bogus"}, "bogus"},
        {{"--window", "1280"}, "--window"},
        {{"--window", "0x720"}, "--window"},
        {{"--window", "wide"}, "--window"},
        {{"stray"}, "stray"},
    };
    for (const Case& c : cases) {
        CommandLineResult r = parseWords(c.words);
        // front() needs at least one word, so a case with an empty list must not be added here.
        EXPECT_FALSE(r.isRun()) << c.words.front();
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.words.front() << ": " << r.error;
    }
}

}  // namespace
}  // namespace forgeon::app
