/*
 * Hands byte strings straight to parseRequestHead, without a socket, and checks the status it
 * returns and the fields it fills in. One test follows a whole head in detail, the other runs a
 * table of heads, both with a limit of 4096 bytes.
 */
#include "HttpRequestHead.h"

#include <gtest/gtest.h>

namespace forgeon::service::testing {
namespace {

TEST(HttpRequestHeadTest, AWholeHeadIsReadWithItsLengthAndWishes) {
    // The blank line in front must be skipped and the lower-case header name recognised; "BODY" is
    // there to show that consumed ends exactly after the head.
    const std::string bytes = "\r\nPOST /a%20b/c.php?x=1&y=%41 HTTP/1.1\r\nHost: h\r\ncontent-length: 12\r\n"
                              "Connection: Keep-Alive, close\r\nExpect: 100-continue\r\n\r\nBODY";
    HttpRequestHead head;
    const auto parsed = parseRequestHead(bytes, 4096, head);
    ASSERT_EQ(parsed.status, HeadStatus::Complete);
    EXPECT_EQ(bytes.substr(parsed.consumed), "BODY");
    EXPECT_EQ(head.method, "POST");
    EXPECT_EQ(head.path, "/a b/c.php");
    // Only the path is decoded. The query keeps its escapes, so "%41" does not become "A" here.
    EXPECT_EQ(head.query, "x=1&y=%41");
    EXPECT_EQ(head.contentLength, 12u);
    // When one Connection header names both, close wins over Keep-Alive.
    EXPECT_FALSE(head.keepAlive);
    EXPECT_TRUE(head.expectsContinue);
    EXPECT_EQ(head.header("HOST"), "h");
}

TEST(HttpRequestHeadTest, HeadsAreJudgedBeforeTheyAreTrusted) {
    struct Case {
        std::string name;
        std::string bytes;
        HeadStatus status;
        // Compared only for complete heads; cases that leave it out expect the HTTP/1.1 default of
        // staying open.
        bool keepAlive = true;
    };
    // The 5000 bytes of filling pass the 4096 limit with or without the closing blank line, so an
    // unfinished head cannot ask for more input forever.
    const Case cases[] = {
        {"not yet ended", "GET / HTTP/1.1\r\nHost: h\r\n", HeadStatus::NeedMore},
        {"endless", "GET / HTTP/1.1\r\nX: " + std::string(5000, 'x'), HeadStatus::TooLarge},
        {"ended but too long", "GET / HTTP/1.1\r\nX: " + std::string(5000, 'x') + "\r\n\r\n", HeadStatus::TooLarge},
        {"HTTP/1.0 closes", "GET / HTTP/1.0\r\n\r\n", HeadStatus::Complete, false},
        {"HTTP/1.0 asks to stay", "GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", HeadStatus::Complete, true},
        {"target not a path", "GET http://x/ HTTP/1.1\r\n\r\n", HeadStatus::Malformed},
        {"space in method", "G T / HTTP/1.1\r\n\r\n", HeadStatus::Malformed},
        {"two spaces", "GET  / HTTP/1.1\r\n\r\n", HeadStatus::Malformed},
        {"header name with space", "GET / HTTP/1.1\r\nBad Name: v\r\n\r\n", HeadStatus::Malformed},
        {"length overflowing", "GET / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", HeadStatus::Malformed},
        {"length with sign", "GET / HTTP/1.1\r\nContent-Length: +5\r\n\r\n", HeadStatus::Malformed},
        {"same length twice", "GET / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\n", HeadStatus::Complete},
        {"percent at the end", "GET /a% HTTP/1.1\r\n\r\n", HeadStatus::Malformed},
        {"delete byte", "GET /\x7f HTTP/1.1\r\n\r\n", HeadStatus::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequestHead head;
        const auto parsed = parseRequestHead(c.bytes, 4096, head);
        EXPECT_EQ(parsed.status, c.status);
        if (c.status == HeadStatus::Complete) {
            EXPECT_EQ(head.keepAlive, c.keepAlive);
        }
    }
}

} // namespace
} // namespace forgeon::service::testing
