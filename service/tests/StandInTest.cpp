/*
 * Checks the service's replacements for outside web services (geolocation, address echo and
 * translation), the mail switch file, and the answer to unknown paths. Two helpers repeat the
 * client's fixed-offset parsing, so an answer is judged by what the client would extract from it
 * as well as by its text. A test that needs another setting changes it before its first request.
 */
#include "ServiceFixture.h"

namespace forgeon::service::testing {
namespace {

using StandInTest = ServiceFixture;

// What the application takes from the geolocation answer: two characters, 11 after "country".
std::string countryAsTheClientReadsIt(const std::string& answer) {
    // In {"country": "DE"} the word starts at index 2, so the code is read at 13 and 14. Without
    // the space after the colon the same offsets would give E and a quote mark.
    const auto at = answer.find("country");
    if (at == std::string::npos || at + 13 > answer.size()) return "XX";
    return answer.substr(at + 11, 2);
}

// What the application takes from the echo page: after the first colon and one character, up to "<".
std::string addressAsTheClientReadsIt(const std::string& page) {
    const auto colon = page.find(':');
    if (colon == std::string::npos) return "0.0.0.0";
    std::string piece = page.substr(colon + 1);
    piece = piece.substr(0, piece.find(':'));
    if (piece.size() < 2) return "0.0.0.0";
    piece = piece.substr(1);
    return piece.substr(0, piece.find('<'));
}

TEST_F(StandInTest, GeolocationAnswersTheConfiguredCountryInTheExpectedSpacing) {
    settings_.country = "DE";
    const auto answer = get("/_dev/geolocation");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "{\"country\": \"DE\"}");
    EXPECT_EQ(countryAsTheClientReadsIt(answer.body), "DE");
}

TEST_F(StandInTest, IpEchoPageEndsInTheCallersAddress) {
    const auto answer = get("/_dev/ipecho");
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("Address: 127.0.0.1<"), std::string::npos) << answer.body;
    EXPECT_EQ(addressAsTheClientReadsIt(answer.body), "127.0.0.1");
}

// The text comes back untranslated, with markup characters escaped and UTF-8 bytes untouched. An
// empty text still gets its pair of markers.
TEST_F(StandInTest, TranslationGivesTheTextBackEscapedBetweenTextMarkers) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {"ERROR Name At The Least 5 Characters...", "ERROR Name At The Least 5 Characters..."},
        {"a < b & \"c\"", "a &lt; b &amp; &quot;c&quot;"},
        {"Caf\xc3\xa9 + more", "Caf\xc3\xa9 + more"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Encoding keeps the "&" and "+" inside a text from being read as a parameter separator
        // and a space.
        const auto query = "/api/v1.5/tr/translate?key=k&text=" + httplib::detail::encode_query_param(c.text) +
                           "&lang=en-it&format=plain&options=";
        const auto answer = get(query);
        EXPECT_EQ(answer.status, 200);
        const auto open = answer.body.find("<text>");
        ASSERT_NE(open, std::string::npos) << answer.body;
        const auto close = answer.body.find("</text>", open);
        ASSERT_NE(close, std::string::npos);
        // The 6 is the length of "<text>", so the comparison covers just what lies between the
        // markers.
        EXPECT_EQ(answer.body.substr(open + 6, close - open - 6), c.expected);
        EXPECT_NE(answer.body.find("lang=\"en-it\""), std::string::npos);
    }
    // A missing text parameter is an error, unlike the empty one in the table.
    EXPECT_EQ(get("/api/v1.5/tr/translate?key=k&lang=en-it").status, 400);
}

TEST_F(StandInTest, SwitchFileIsTheConfiguredTextExactly) {
    EXPECT_EQ(get(serviceFolder + "checkForSendMailToKel.txt").body, "0");
}

// The configured text is served without trimming, so a line break in the setting reaches the
// client.
TEST_F(StandInTest, SwitchFileKeepsALineBreak) {
    settings_.mailSwitch = "0\n";
    EXPECT_EQ(get(serviceFolder + "checkForSendMailToKel.txt").body, "0\n");
}

TEST_F(StandInTest, UnknownPathsAnswer404) {
    // "playersDataXphp" would match if the dot of the route were treated as a pattern wildcard
    // instead of a plain dot.
    for (const std::string path : {"/", "/_newapps/ForgeonNew/nothing.php", "/_newapps/ForgeonNew/playersDataXphp",
                                   "/_newapps/PHPMailer/other.php", "/_dev/other"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(get(path).status, 404);
        // POST is tried as well, since a path may be unknown to one method and handled by another.
        auto posted = http().Post(path.c_str(), httplib::Params{{"action", "insert"}});
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->status, 404);
    }
}

}  // namespace
}  // namespace forgeon::service::testing
