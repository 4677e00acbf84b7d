// The request form's checks, the description it sends, the confirmation mail and its messages.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "shell/CompiledRequestForm.h"

using namespace forgeon::shell;
using namespace std::chrono_literals;

namespace {

// The expected texts also fix the order of the checks: an empty address has no @ either, yet it is
// reported as too short, so length is judged first. "a@b" is refused and "a@bc" passes, which puts
// the minimum at four characters. The two entries are compared with case, so ab@cd and AB@CD
// differ.
TEST(CompiledRequestForm, OnePlainAddressTypedTwiceIsAccepted) {
    const struct {
        const char* first;
        const char* second;
        const char* problem;  // nullptr: accepted
    } cases[] = {
        {"a@bc", "a@bc", nullptr},
        {"player@example.com", "player@example.com", nullptr},
        {"first.last+tag@mail.example", "first.last+tag@mail.example", nullptr},
        {"a@b", "a@b", "the address is too short"},
        {"", "", "the address is too short"},
        {"ab@cd", "ab@ce", "the two addresses differ"},
        {"ab@cd", "AB@CD", "the two addresses differ"},
        {"abcd", "abcd", "an address holds exactly one @"},
        {"a@b@c", "a@b@c", "an address holds exactly one @"},
        {"@bcd", "@bcd", "a name is missing before the @"},
        {"abc@", "abc@", "a domain is missing after the @"},
    };
    for (const auto& c : cases) {
        const auto problem = CompiledRequestForm::emailProblem(c.first, c.second);
        if (c.problem == nullptr) {
            EXPECT_EQ(problem, std::nullopt) << c.first;
        } else {
            // An unexpected acceptance turns into the text "(accepted)", so the comparison fails
            // readably instead of reading an empty optional.
            EXPECT_EQ(problem.value_or("(accepted)"), c.problem) << c.first;
        }
    }
}

TEST(CompiledRequestForm, AListOfAddressesOrAHeaderLineIsRefused) {
    const char* refused[] = {
        "a@b.c,d@e.f", "a@b.c;d@e.f", "a b@c.d", "a@b.c\nBcc: x@y.z", "a@b.c\r\n", "\"A\" <a@b.c>", "a@b.c\t",
    };
    for (const char* address : refused) {
        const auto problem = CompiledRequestForm::emailProblem(address, address);
        ASSERT_TRUE(problem.has_value()) << address;
        EXPECT_NE(problem->find("one address only"), std::string::npos) << *problem;
    }
}

// The description separates its pieces with $, so a $ inside a value would read as the start of
// another piece. An empty value is accepted.
TEST(CompiledRequestForm, ADollarOrALineBreakInAPieceIsRefusedNamingTheField) {
    EXPECT_EQ(CompiledRequestForm::pieceProblem("Version", "1.0.2-beta"), std::nullopt);
    EXPECT_EQ(CompiledRequestForm::pieceProblem("Bundle", ""), std::nullopt);
    for (const char* value : {"1$0", "$", "1\n2", "3\r"}) {
        const auto problem = CompiledRequestForm::pieceProblem("Build", value);
        ASSERT_TRUE(problem.has_value()) << value;
        EXPECT_EQ(*problem, "ERROR! Wrong Build... (it may hold no \"$\" and no line break)");
    }
}

// The switches are set so that using the wrong one shows: the first APK row has gradle off and
// macStore on and must end in GRANDLE=N. APK follows gradle, MAC follows macStore, and WIN, IOS
// and LINUX end in NONE=N even with both switches on.
TEST(CompiledRequestForm, EachPlatformHasItsTypeAndItsOwnLastPiece) {
    const std::string common = "$SANDBOX=Unknown$GENERIC=NULL$IPADDR=203.0.113.7$VERSION=1.0$BUILD=3$BUNDLEID=com.example.game";
    const struct {
        CompiledRequestPlatform platform;
        bool gradle, macStore;
        std::string expected;
    } cases[] = {
        {CompiledRequestPlatform::APK, false, true, "TYPE=APK" + common + "$GRANDLE=N"},
        {CompiledRequestPlatform::APK, true, false, "TYPE=APK" + common + "$GRANDLE=Y"},
        {CompiledRequestPlatform::WIN, true, true, "TYPE=WIN" + common + "$NONE=N"},
        {CompiledRequestPlatform::MAC, true, false, "TYPE=MAC" + common + "$MACSTORE=N"},
        {CompiledRequestPlatform::MAC, false, true, "TYPE=MAC" + common + "$MACSTORE=Y"},
        {CompiledRequestPlatform::IOS, true, true, "TYPE=IOS" + common + "$NONE=N"},
        {CompiledRequestPlatform::LINUX, true, true, "TYPE=LINUX" + common + "$NONE=N"},
    };
    for (const auto& c : cases) {
        CompiledRequestPieces p{c.platform, "Unknown", "203.0.113.7", "1.0", "3", "com.example.game", c.gradle, c.macStore};
        EXPECT_EQ(CompiledRequestForm::description(p), c.expected);
    }
    // Empty pieces keep their key and equals sign, so the number of pieces doesn't depend on what
    // was typed.
    CompiledRequestPieces empty{CompiledRequestPlatform::WIN, "NotSandboxed", "0.0.0.0", "", "", "", false, false};
    EXPECT_EQ(CompiledRequestForm::description(empty),
              "TYPE=WIN$SANDBOX=NotSandboxed$GENERIC=NULL$IPADDR=0.0.0.0$VERSION=$BUILD=$BUNDLEID=$NONE=N");
}

// The numbers are checked beside the names, so reordering the enumerators fails here.
TEST(CompiledRequestForm, TheSwitchesNameTheSixPlatformsAndTheirStoredValuesStay) {
    const struct {
        const char* toggle;
        int value;
        const char* name;
    } cases[] = {{"ToggleCompiledAndroid", 0, "APK"}, {"ToggleCompiledWin", 1, "WIN"}, {"ToggleCompiledMac", 2, "MAC"},
                 {"ToggleCompiledIOS", 3, "IOS"},     {"ToggleCompiledLinux", 4, "LINUX"},
                 {"ToggleCompiledWeb", 5, "WEB"}};
    for (const auto& c : cases) {
        const auto platform = CompiledRequestForm::platformOfToggle(c.toggle);
        ASSERT_TRUE(platform.has_value()) << c.toggle;
        EXPECT_EQ(static_cast<int>(*platform), c.value);
        EXPECT_STREQ(CompiledRequestForm::platformName(*platform), c.name);
    }
    // Lookup takes the whole switch name: the shared beginning ToggleCompiled alone matches no
    // platform.
    EXPECT_EQ(CompiledRequestForm::platformOfToggle("MACWantStoreVersion"), std::nullopt);
    EXPECT_EQ(CompiledRequestForm::platformOfToggle("ToggleCompiled"), std::nullopt);
}

// One mail is produced in two forms, separate script lines and a single SMTP body. The body has
// its own leading spaces and a team line before the address, so it isn't just the script lines
// joined.
TEST(CompiledRequestForm, TheConfirmationMailNamesPlatformGameAndTheMakersAddress) {
    const auto mail = CompiledRequestForm::confirmationMail(CompiledRequestPlatform::LINUX, "Outbreak", "https://maker.example/");
    EXPECT_EQ(mail.subject, "ForgeonNew Compiled Request Received For : Outbreak");
    EXPECT_EQ(mail.scriptLines, (std::vector<std::string>{"Platform : LINUX", "Game : Outbreak",
                                                          "Notice! May Take Up To 24 Hours To Get Game Link",
                                                          "https://maker.example/"}));
    EXPECT_EQ(mail.smtpBody,
              " Platform : LINUX\nGame : Outbreak\n Notice! May Take Up To 24 Hours To Get Game Link\nForgeonNew "
              "Team\nhttps://maker.example/");
}

// openingRefusal inserts the given text unchanged, fraction included, while recordingRefusal
// formats a duration and drops the part below a second. Exactly two hours gets the wording without
// a time; the two durations with extra ticks show theirs. Thirty hours is one day and six hours,
// hence 1.06:00:00.
TEST(CompiledRequestTexts, TheSixHourRefusalsShowTheRemainingTime) {
    using Ticks = CompiledRequestTime::Ticks;
    EXPECT_EQ(CompiledRequestTexts::openingRefusal("05:12:33.1234567"),
              "ERROR! : You Can Ask For Compiled Game Max Every 6 Hours... Remaining : 05:12:33.1234567");
    EXPECT_EQ(CompiledRequestTexts::recordingRefusal(Ticks(5h + 12min + 33s) + Ticks(1234567)),
              "ERROR! : You Can Ask For Compiled Game Max Every 6 Hours Now Remains : 05:12:33");
    EXPECT_EQ(CompiledRequestTexts::recordingRefusal(Ticks(2h)), "ERROR! : You Can Ask For Compiled Game Max Every 6 Hours...");
    // Beyond a day (a clock set back) the day count stays in the text.
    EXPECT_EQ(CompiledRequestTexts::recordingRefusal(Ticks(30h) + Ticks(5)),
              "ERROR! : You Can Ask For Compiled Game Max Every 6 Hours Now Remains : 1.06:00:00");
}

// The heading comes from the constant, so rewording it doesn't break this test; what is fixed is a
// line break before each fault and none after the last.
TEST(CompiledRequestTexts, GameFaultsComeOnePerLineUnderTheirHeading) {
    EXPECT_EQ(CompiledRequestTexts::gameFaults({"level 0: a", "level 1: b"}),
              std::string(CompiledRequestTexts::kGameFaults.english) + "\nlevel 0: a\nlevel 1: b");
}

}  // namespace
