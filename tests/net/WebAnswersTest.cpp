/*
 * Pins down the exact texts the web-answer helpers return and the exact fields their forms carry,
 * without touching a network. The two parsers run as parameterised suites: one row is one input
 * with its expected result, and input that cannot be read gives a fallback value instead of an
 * exception. The other helpers are called directly or from small tables. The cases share no state,
 * so they may run in any order.
 */
#include "net/WebAnswers.h"

#include <gtest/gtest.h>

namespace {

// Both parser suites share this row type. The tests stream the input into the failure message,
// because the generated test names carry no more than a row number.
struct TextCase {
    std::string input;
    std::string expected;
};

class CountryCodeTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CountryCodeTest, ReadsTheTwoLettersAfterTheMember) {
    EXPECT_EQ(forgeon::net::parseCountryCode(GetParam().input), GetParam().expected) << GetParam().input;
}

// The rows describe a read at a fixed distance: the two letters start four characters after the
// first "country" (quote, colon, space, quote). Without the space, the same step lands on the E
// and the closing quote, hence XX. "DEU" shows that the character after the pair counts too, and
// "countryName" that the first hit decides, even when the real member follows. Case is kept, so
// "it" stays lower case.
INSTANTIATE_TEST_SUITE_P(Answers, CountryCodeTest,
                         ::testing::Values(TextCase{R"({"country": "DE"})", "DE"},
                                           TextCase{R"({"ip": "1.2.3.4", "country": "it", "city": "Roma"})", "it"},
                                           TextCase{R"({"ip": "1.2.3.4"})", "XX"},            // no member
                                           TextCase{"", "XX"},                                 // empty
                                           TextCase{R"({"country": "D)", "XX"},               // one letter left
                                           TextCase{R"({"country": ")", "XX"},                // cut short
                                           TextCase{R"({"country":"DE"})", "XX"},             // compact: junk
                                           TextCase{R"({"country": "12"})", "XX"},            // not letters
                                           TextCase{R"({"country": null})", "XX"},
                                           TextCase{R"({"country": "DEU"})", "XX"},
                                           TextCase{"country", "XX"},
                                           TextCase{R"({"countryName": "Germany", "country": "DE"})", "XX"}));

class PublicAddressTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PublicAddressTest, ReadsTheAddressOrFallsBack) {
    EXPECT_EQ(forgeon::net::parsePublicAddress(GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PublicAddressTest,
    ::testing::Values(
        TextCase{"<html><body><p>Current IP Address: 10.0.0.1</p></body></html>", "10.0.0.1"},
        TextCase{"  \n<html><head><title>Current IP Check</title></head><body>Current IP Address: 203.0.113.7</body></html>\n",
                 "203.0.113.7"},
        TextCase{"<p>Your Address: 2001:db8::1</p>", "2001:db8::1"},  // IPv6 keeps its colons
        TextCase{"ip:X198.51.100.2<br>", "198.51.100.2"},               // first colon, first character dropped
        TextCase{"no colon at all", "0.0.0.0"},
        TextCase{"", "0.0.0.0"},
        TextCase{"Address: ", "0.0.0.0"},                                // empty piece
        TextCase{"a:", "0.0.0.0"},
        TextCase{"Address: 1.2.3.4$SANDBOX=evil</p>", "0.0.0.0"},      // never a "$" into a description
        TextCase{"Address: <b>1.2.3.4</b>", "0.0.0.0"}));

TEST(RegistrationResponse, JudgesTransportThenAnswer) {
    struct Case {
        std::string error, answer, expected;
    };
    // The error is judged first: when it is not empty, the answer is ignored and one fixed text
    // comes back. Otherwise the answer follows the mark unchanged, blanks included, and "false"
    // anywhere in it means failure.
    const Case cases[] = {
        {"", "inserted", "*OK* : inserted"},
        {"", "false", "*FAIL* : false"},
        {"", "name taken: falsehood", "*FAIL* : name taken: falsehood"},  // inside a longer word too
        // Silence is no registration, whatever the status said.
        {"", "", "*FAIL* : "},
        {"", "\r\n\t ", "*FAIL* : \r\n\t "},
        {"Couldn't connect to server", "", "*FAIL* : ON CONNECTION TIME-OUT OR NO INTERNET"},
        {"HTTP error 500", "boom", "*FAIL* : ON CONNECTION TIME-OUT OR NO INTERNET"},
        // A transport error is never a success, whatever its wording.
        {"Unknown error", "ok", "*FAIL* : ON CONNECTION TIME-OUT OR NO INTERNET"},
    };
    for (const auto& c : cases) {
        const std::string result = forgeon::net::registrationResponse(c.error, c.answer);
        EXPECT_EQ(result, c.expected) << c.error << " / " << c.answer;
        // rfind with position 0 is a starts-with test. A failure must not contain the success mark
        // as well, or a search for either mark would be ambiguous.
        if (c.expected.rfind("*FAIL*", 0) == 0) {
            EXPECT_EQ(result.find("*OK*"), std::string::npos);
        }
    }
}

TEST(SwitchValue, WholeContentOrZero) {
    // Content comes back untouched, so "0\n" keeps its newline and does not equal "0". Empty
    // content and a false first argument both give "0".
    EXPECT_EQ(forgeon::net::switchValue(true, "0\n"), "0\n");
    EXPECT_EQ(forgeon::net::switchValue(true, "1"), "1");
    EXPECT_EQ(forgeon::net::switchValue(true, ""), "0");
    EXPECT_EQ(forgeon::net::switchValue(false, "1"), "0");
}

TEST(MailBody, EveryLineEndsWithABreakAndOneMoreFollows) {
    // Two lines give three breaks, and an empty list still gives the closing one.
    EXPECT_EQ(forgeon::net::joinMailBody({"A", "B"}), "A<br>B<br><br>");
    EXPECT_EQ(forgeon::net::joinMailBody({}), "<br>");
}

// Lists names in part order, so that one vector comparison catches a missing, extra or moved
// field.
std::vector<std::string> names(const forgeon::net::HttpForm& form) {
    std::vector<std::string> out;
    for (const auto& p : form.parts()) out.push_back(p.name);
    return out;
}

TEST(Forms, FieldsInTheServiceOrder) {
    // The braces fill the argument by position, in a different order from the form's: the fourth
    // value becomes uniqueid and the last becomes avatar. Since all are strings, a swap would
    // still compile; the value checks are there to notice it.
    const auto reg = forgeon::net::registrationForm({"nick", "email", "IT", "uid", "pw", "10", "3", "2"});
    EXPECT_EQ(names(reg), (std::vector<std::string>{"name", "country", "password", "uniqueid", "email", "avatar",
                                                    "coins", "platform"}));
    EXPECT_EQ(reg.value("uniqueid"), "uid");
    EXPECT_EQ(reg.value("avatar"), "2");

    // The country is empty here yet must still be sent as a field, which the name list proves. The
    // action, the two NULL texts and the 0 are not among the arguments; the form supplies them.
    const auto rec = forgeon::net::compiledGameForm({"nick", "game", "uid", "a@b", "TYPE=APK", "uid_game_KelCompressed.zip"}, "");
    EXPECT_EQ(names(rec), (std::vector<std::string>{"action", "name", "dataFileName", "gameType", "country",
                                                    "description", "sceneName", "uniqueId", "gameName", "userIcon",
                                                    "jobdone", "builded", "email"}));
    EXPECT_EQ(rec.value("action"), "insert");
    EXPECT_EQ(rec.value("sceneName"), "NULL");
    EXPECT_EQ(rec.value("userIcon"), "NULL");
    EXPECT_EQ(rec.value("builded"), "0");
    EXPECT_EQ(rec.value("country"), "");

    const auto up = forgeon::net::uploadForm("bytes", "x.zip");
    EXPECT_EQ(names(up), (std::vector<std::string>{"path", "frameCount", "file"}));
    EXPECT_EQ(up.value("path"), "gamesDataFiles");
    EXPECT_TRUE(up.parts().back().isFile);
    EXPECT_EQ(up.parts().back().fileName, "x.zip");
}

}  // namespace
