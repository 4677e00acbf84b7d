/*
 * Checks the text of mail messages: the headers, the encoded body, address checking, dates and
 * message ids. Most tests format a message, cut its head into lines and compare whole lines, or
 * decode the base64 with OpenSSL and compare the result with the input. The line breaks placed in
 * names, subjects and addresses must not turn into extra headers.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/MailText.h"

namespace {

using common::MailBodyType;
using common::MailMessage;

// Collects the lines up to the first empty one. "A: 1\r\nB: 2\r\n\r\nbody" gives "A: 1" and "B:
// 2". A folded header comes back as several entries, since continuation lines are not joined.
std::vector<std::string> headerLines(const std::string& message) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = message.find("\r\n", start)) != std::string::npos; start = end + 2) {
        if (end == start) break;  // the blank line ends the head
        lines.push_back(message.substr(start, end - start));
    }
    return lines;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(MailText, HeaderValuesNeverCarryALineBreak) {
    // The body type is left out, and the last check below shows that this means plain text.
    const MailMessage m{"sender@x.org", "Forgeon\r\nSupport", "", "to@x.org\r\nBcc: evil@x.org",
                        "Hello\r\nBcc: evil@x.org\nX-Evil: 1", "body line\r\nBcc: not a header\r\n"};
    const auto lines = headerLines(common::formatMessage(m, "Wed, 23 Dec 2026 10:00:00 +0000", "1@x.org"));
    for (const auto& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_NE(line.rfind("Bcc:", 0), 0u);
        EXPECT_NE(line.rfind("X-Evil", 0), 0u);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    }
    // An exact count also catches an added header with a name the loop does not look for. Reply-To
    // is not among the eight, because the reply address is empty.
    EXPECT_EQ(lines.size(), 8u);  // exactly the headers the sender writes
    // Each carriage return and each line feed becomes one space, so "\r\n" leaves two spaces and
    // the lone "\n" in the subject leaves one.
    EXPECT_TRUE(hasLine(lines, "From: \"Forgeon  Support\" <sender@x.org>"));
    EXPECT_TRUE(hasLine(lines, "Subject: Hello  Bcc: evil@x.org X-Evil: 1"));
    EXPECT_TRUE(hasLine(lines, "Message-ID: <1@x.org>"));
    EXPECT_TRUE(hasLine(lines, "Content-Type: text/plain; charset=utf-8"));
}

TEST(MailText, DisplayNamesSubjectsAndReplyAddressesAreQuotedOrEncoded) {
    struct Case {
        std::string fromName, replyTo, subject, expectFrom, expectSubject;
    };
    // ASCII names are quoted, with inner quotes escaped; other names become an encoded word
    // without quotes; an empty name leaves only the address. One literal is split before its "e",
    // because "e" is a hex digit and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"Forgeon Support", "", "Plain", "From: \"Forgeon Support\" <s@x.example>", "Subject: Plain"},
        {"Say \"hi\"", "", "Plain", "From: \"Say \\\"hi\\\"\" <s@x.example>", "Subject: Plain"},
        {"Jos\xc3\xa9", "", "Caf\xc3\xa9", "From: =?UTF-8?B?Sm9zw6k=?= <s@x.example>", "Subject: =?UTF-8?B?Q2Fmw6k=?="},
        {"\xc3\x9c", "", "Gr\xc3\xbc\xc3\x9f" "e", "From: =?UTF-8?B?w5w=?= <s@x.example>", "Subject: =?UTF-8?B?R3LDvMOfZQ==?="},
        {"", "r@z.example", "Plain", "From: <s@x.example>", "Subject: Plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromName);
        const MailMessage mail{"s@x.example", c.fromName, c.replyTo, "p@y.example", c.subject, "b"};
        const auto lines = headerLines(common::formatMessage(mail, "date", "id@x"));
        EXPECT_TRUE(hasLine(lines, c.expectFrom));
        EXPECT_TRUE(hasLine(lines, c.expectSubject));
        // Compares two truth values, so the header must be there when a reply address is given and
        // absent when it is empty.
        EXPECT_EQ(hasLine(lines, "Reply-To: <" + c.replyTo + ">"), !c.replyTo.empty());
    }
}

// An encoded word may be 75 characters long. The markers take 12, which leaves room for 60 base64
// characters or 45 bytes, so 80 bytes need at least two words. Each word must decode by itself to
// whole characters.
TEST(MailText, LongSubjectsFoldIntoEncodedWordsThatKeepWholeCharacters) {
    std::string subject;
    for (int i = 0; i < 40; ++i) subject += "\xc3\xa9";  // 80 bytes of two-byte characters
    const MailMessage mail{"s@x.example", "", "", "p@y.example", subject, "b"};
    const std::string text = common::formatMessage(mail, "date", "id@x");
    const auto start = text.find("Subject: ");
    const auto end = text.find("\r\nMessage-ID:");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string decoded;
    std::size_t words = 0;
    // Stops at the Message-ID header. When no further word is found, find returns npos, which is
    // larger than end and stops the loop too.
    for (std::size_t at = text.find("=?UTF-8?B?", start); at < end; at = text.find("=?UTF-8?B?", at + 1)) {
        // The opening marker is 10 characters long. Base64 contains no question mark, so the next
        // "?=" is the end of this word.
        const auto close = text.find("?=", at + 10);
        const std::string encoded = text.substr(at + 10, close - at - 10);
        EXPECT_LE(close + 2 - at, 75u);
        std::string bytes(encoded.size(), '\0');
        const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                      reinterpret_cast<const unsigned char*>(encoded.data()), static_cast<int>(encoded.size()));
        ASSERT_GE(n, 0);
        // EVP_DecodeBlock returns three bytes for every four characters and counts padding as zero
        // bytes, so one byte is taken off per "=". A word of 44 bytes has 60 characters, decodes
        // to 45 and is cut back to 44.
        bytes.resize(static_cast<std::size_t>(n) - static_cast<std::size_t>(std::count(encoded.begin(), encoded.end(), '=')));
        EXPECT_EQ(bytes.size() % 2, 0u) << "a word cut a character";
        decoded += bytes;
        ++words;
    }
    EXPECT_GT(words, 1u);
    EXPECT_EQ(decoded, subject);
}

TEST(MailText, BodyIsBase64InShortLinesOfTheRightType) {
    std::string body;
    for (int i = 0; i < 200; ++i) body += "Line " + std::to_string(i) + "<br>";
    for (const auto type : {MailBodyType::PlainText, MailBodyType::Html}) {
        const MailMessage mail{"s@x.example", "", "", "p@y.example", "s", body, type};
        const auto message = common::formatMessage(mail, "date", "id@x");
        EXPECT_TRUE(hasLine(headerLines(message), type == MailBodyType::Html ? "Content-Type: text/html; charset=utf-8"
                                                                             : "Content-Type: text/plain; charset=utf-8"));
        const auto split = message.find("\r\n\r\n");
        ASSERT_NE(split, std::string::npos);
        std::string encoded;
        std::size_t start = split + 4;
        // Joins the body lines without their line breaks. Text after the last line break would not
        // be collected, so the body has to end with one.
        for (std::size_t end; (end = message.find("\r\n", start)) != std::string::npos; start = end + 2) {
            // 76 characters is the longest base64 line that MIME allows.
            EXPECT_LE(end - start, 76u);
            encoded += message.substr(start, end - start);
        }
        std::string decoded(encoded.size(), '\0');
        const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                                      reinterpret_cast<const unsigned char*>(encoded.data()), static_cast<int>(encoded.size()));
        ASSERT_GE(n, 0);
        // The count still includes padding. This body has 2290 bytes, which decode as 2292, and
        // the loop below drops the two zero bytes at the end but never cuts below the expected
        // length.
        decoded.resize(static_cast<std::size_t>(n));
        while (decoded.size() > body.size() && decoded.back() == '\0') decoded.pop_back();
        EXPECT_EQ(decoded, body);
    }
}

// A plain address has one "@" with text on both sides and no spaces, quotes, angle brackets,
// commas or line breaks. The long case has 255 characters.
TEST(MailText, OnlyBareAddressesArePlain) {
    struct Case {
        std::string address;
        bool plain;
    };
    const Case cases[] = {
        {"player@x.org", true},
        {"first.last+tag@sub.x.org", true},
        {"", false},
        {"no-at-sign", false},
        {"@x.org", false},
        {"player@", false},
        {"a@b@c", false},
        {"a b@c.d", false},
        {"<a@b.c>", false},
        {"a@b.c\r\nRCPT TO:<evil@x.org>", false},
        {"a@b.c,evil@x.org", false},
        {"\"a\"@b.c", false},
        {std::string(250, 'a') + "@b.cd", false},  // longer than a mail path may be
    };
    for (const auto& c : cases) EXPECT_EQ(common::isPlainAddress(c.address), c.plain) << c.address;
}

TEST(MailText, DatesAreUtcAndMessageIdsFreshAndSafe) {
    // The argument is in seconds since the start of 1970, and the result is in UTC whatever the
    // machine's time zone.
    EXPECT_EQ(common::mailDate(1798020000), "Wed, 23 Dec 2026 10:00:00 +0000");
    const std::string a = common::newMessageId("sender@mail.example");
    EXPECT_NE(a, common::newMessageId("sender@mail.example"));
    // The domain is taken from the sender, and a sender without "@" gets localhost. An id without
    // "@" would make substr throw and so fail the test.
    EXPECT_EQ(a.substr(a.find('@')), "@mail.example");
    const std::string noDomain = common::newMessageId("odd");
    EXPECT_EQ(noDomain.substr(noDomain.find('@')), "@localhost");
    EXPECT_EQ(common::newMessageId("a@b.example\r\nBcc: x").find_first_of("\r\n"), std::string::npos);
}

}  // namespace
