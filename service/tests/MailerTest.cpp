#include "MailSender.h"
#include "ServiceFixture.h"

#include <openssl/evp.h>

#include <algorithm>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace forgeon::service::testing {
namespace {

const std::string mailerPath = "/_newapps/PHPMailer/KelMailer.php";

class MailerTest : public ServiceFixture {
protected:
    httplib::Params form(const std::string& to) const {
        return {{"mailFrom", "support@forgeon.example"},
                {"mailFromName", "Forgeon Support"},
                {"emailTo", to},
                {"subject", "ForgeonNew Compiled Request Received For : Castle"},
                {"body", "Platform : APK<br>Game : Castle<br><br>"},
                {"imageBelow", "OrlinLogo.png"}};
    }
    httplib::Response send(const httplib::Params& fields) {
        auto result = http().Post(mailerPath.c_str(), fields);
        if (!result) throw std::runtime_error("transport error " + httplib::to_string(result.error()));
        return result.value();
    }
    std::vector<OutboxRecord> outbox() {
        auto rows = service().database().outbox();
        EXPECT_TRUE(rows) << rows.error();
        return rows ? rows.value() : std::vector<OutboxRecord>{};
    }
};

// A loopback port with nothing listening on it.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST_F(MailerTest, WithoutMailServerTheMailIsKeptInTheOutbox) {
    const auto answer = send(form("player@example.com"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("*OK*"), std::string::npos) << answer.body;

    const auto rows = outbox();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mailFrom, "support@forgeon.example");
    EXPECT_EQ(rows[0].mailFromName, "Forgeon Support");
    EXPECT_EQ(rows[0].emailTo, "player@example.com");
    EXPECT_EQ(rows[0].subject, "ForgeonNew Compiled Request Received For : Castle");
    EXPECT_EQ(rows[0].body, "Platform : APK<br>Game : Castle<br><br>");
    EXPECT_EQ(rows[0].imageBelow, "OrlinLogo.png");
    EXPECT_EQ(rows[0].status, OutboxStatus::Kept);
}

TEST_F(MailerTest, RecipientsThatAreNotOnePlainAddressAreRefused) {
    for (const std::string to : {"", "no-at-sign", "a@b.example\r\nBcc: victim@c.example", "a@b.example, c@d.example",
                                 "<a@b.example>", "two@@b.example", "sp ace@b.example"}) {
        SCOPED_TRACE(to);
        const auto answer = send(form(to));
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.body.find("*OK*"), std::string::npos);
    }
    auto badSender = form("player@example.com");
    badSender.erase("mailFrom");
    badSender.emplace("mailFrom", "x@y.example\nBcc: z@w.example");
    EXPECT_EQ(send(badSender).status, 400);
    EXPECT_TRUE(outbox().empty());
}

TEST_F(MailerTest, UnreachableMailServerIsAFailureAndTheMailIsKept) {
    settings_.smtp.host = "127.0.0.1";
    settings_.smtp.port = closedPort();
    settings_.smtp.user = "support@forgeon.example";
    settings_.smtp.password = "not-logged";
    settings_.smtp.timeout = std::chrono::milliseconds(3000);
    const auto answer = send(form("player@example.com"));
    EXPECT_EQ(answer.status, 502);
    EXPECT_EQ(answer.body.find("*OK*"), std::string::npos) << answer.body;
    const auto rows = outbox();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, OutboxStatus::Failed);
    EXPECT_EQ(rows[0].emailTo, "player@example.com");
}

std::vector<std::string> headerLines(const std::string& message) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = message.find("\r\n", start)) != std::string::npos; start = end + 2) {
        if (end == start) break;  // blank line ends the header
        lines.push_back(message.substr(start, end - start));
    }
    return lines;
}

TEST(MailSenderTest, HeaderValuesNeverCarryALineBreak) {
    const MailMessage mail{"support@forgeon.example", "Evil\r\nBcc: a@b.example", "", "player@example.com",
                           "Hello\r\nBcc: victim@c.example\nX-Other: 1", "<p>body</p>"};
    const auto message = MailSender::composeMessage(mail, "Wed, 23 Dec 2026 10:00:00 +0000", "<id@x>");
    for (const auto& line : headerLines(message)) {
        SCOPED_TRACE(line);
        EXPECT_NE(line.rfind("Bcc:", 0), 0u);
        EXPECT_NE(line.rfind("X-Other:", 0), 0u);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.find('\r'), std::string::npos);
    }
    EXPECT_NE(message.find("Subject: Hello  Bcc: victim@c.example X-Other: 1\r\n"), std::string::npos) << message;
}

TEST(MailSenderTest, DisplayNamesAndSubjectsAreQuotedOrEncoded) {
    struct Case {
        std::string fromName, subject, expectFrom, expectSubject;
    };
    const Case cases[] = {
        {"Forgeon Support", "Plain", "From: \"Forgeon Support\" <s@x.example>", "Subject: Plain"},
        {"Say \"hi\"", "Plain", "From: \"Say \\\"hi\\\"\" <s@x.example>", "Subject: Plain"},
        {"Jos\xc3\xa9", "Caf\xc3\xa9", "From: =?UTF-8?B?Sm9zw6k=?= <s@x.example>", "Subject: =?UTF-8?B?Q2Fmw6k=?="},
        {"", "Plain", "From: <s@x.example>", "Subject: Plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromName);
        const MailMessage mail{"s@x.example", c.fromName, "", "p@y.example", c.subject, "b"};
        const auto lines = headerLines(MailSender::composeMessage(mail, "date", "<id@x>"));
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expectFrom), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expectSubject), lines.end());
    }
}

TEST(MailSenderTest, LongBodyIsSentInShortBase64Lines) {
    std::string body;
    for (int i = 0; i < 200; ++i) body += "Line " + std::to_string(i) + "<br>";
    const MailMessage mail{"s@x.example", "", "", "p@y.example", "s", body};
    const auto message = MailSender::composeMessage(mail, "date", "<id@x>");
    const auto split = message.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    std::string encoded;
    std::size_t start = split + 4;
    for (std::size_t end; (end = message.find("\r\n", start)) != std::string::npos; start = end + 2) {
        EXPECT_LE(end - start, 76u);
        encoded += message.substr(start, end - start);
    }
    std::string decoded(encoded.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                                  reinterpret_cast<const unsigned char*>(encoded.data()), static_cast<int>(encoded.size()));
    ASSERT_GE(n, 0);
    decoded.resize(static_cast<std::size_t>(n));
    while (decoded.size() > body.size() && decoded.back() == '\0') decoded.pop_back();
    EXPECT_EQ(decoded, body);
}

} // namespace
} // namespace forgeon::service::testing
