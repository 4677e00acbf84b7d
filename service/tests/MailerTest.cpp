/*
 * Checks which mails the mailer script accepts and what it leaves in the outbox, with no mail
 * server or with one that cannot be reached. Tests post a form with send and then read the rows
 * back through the service's database. An accepted mail leaves a row marked Kept or Failed, while
 * a refused one (400, 403 or 429) leaves none. Since the script answers only for a recorded build
 * request, tests that expect a row call recordBuildRequest first.
 */
#include "mail/MailSender.h"
#include "ServiceFixture.h"


#include <algorithm>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace forgeon::service::testing {
namespace {

const std::string mailerPath = "/_newapps/PHPMailer/KelMailer.php";

class MailerTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // Only the mailer script's mails go to the outbox: the build worker's own mail stays out of it.
        settings_.buildWorkers = 0;
    }
    // A complete and valid form in which only the recipient varies, so a refusal can be traced to
    // the recipient or to the one field a test replaces.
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
        // A transport error leaves no response to return; throwing ends the test with the reason
        // instead of reading an empty result.
        if (!result) throw std::runtime_error("transport error " + httplib::to_string(result.error()));
        return result.value();
    }
    std::vector<OutboxRecord> outbox() {
        auto rows = service().database().outbox();
        // The failure is recorded here and an empty list returned, so callers check the size with
        // ASSERT before they index a row.
        EXPECT_TRUE(rows) << rows.error();
        return rows ? rows.value() : std::vector<OutboxRecord>{};
    }
};

// A loopback port with nothing listening on it.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing the address leaves the port at 0, which asks the kernel to choose a free one at
    // bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // getsockname reads this as the buffer size and writes the real length back; the call is what
    // reveals the port chosen by the kernel. The socket never listens and is closed at once, so a
    // connection to that port is refused.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order. Port 8080 is held as the bytes 1F 90, which a
    // little-endian machine would read as 36895 without the conversion.
    return ntohs(address.sin_port);
}

TEST_F(MailerTest, WithoutMailServerTheMailIsKeptInTheOutbox) {
    recordBuildRequest("player@example.com");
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
    // Covers an empty address, one without an at sign, a line break that would add a header, a
    // list of two, angle brackets, a double at sign and a space.
    for (const std::string to : {"", "no-at-sign", "a@b.example\r\nBcc: victim@c.example", "a@b.example, c@d.example",
                                 "<a@b.example>", "two@@b.example", "sp ace@b.example"}) {
        SCOPED_TRACE(to);
        const auto answer = send(form(to));
        // No build request is recorded in this test, yet the answer is 400 and not 403: the form
        // of the address has to be judged before the search for a request.
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.body.find("*OK*"), std::string::npos);
    }
    auto badSender = form("player@example.com");
    // Params is a multimap, so emplace alone would add a second mailFrom beside the valid one; the
    // old entry has to go first.
    badSender.erase("mailFrom");
    badSender.emplace("mailFrom", "x@y.example\nBcc: z@w.example");
    EXPECT_EQ(send(badSender).status, 400);
    EXPECT_TRUE(outbox().empty());
}

TEST_F(MailerTest, UnreachableMailServerIsAFailureAndTheMailIsKept) {
    settings_.smtp.host = "127.0.0.1";
    // Nothing listens on this port, so the connection itself fails and the account below is never
    // put to use.
    settings_.smtp.port = closedPort();
    settings_.smtp.user = "support@forgeon.example";
    settings_.smtp.password = "not-logged";
    settings_.smtp.timeout = std::chrono::milliseconds(3000);
    recordBuildRequest("player@example.com");
    const auto answer = send(form("player@example.com"));
    EXPECT_EQ(answer.status, 502);
    EXPECT_EQ(answer.body.find("*OK*"), std::string::npos) << answer.body;
    const auto rows = outbox();
    // The mail is stored although it could not be sent, so its content survives the 502.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, OutboxStatus::Failed);
    EXPECT_EQ(rows[0].emailTo, "player@example.com");
}

TEST_F(MailerTest, OnlyTheConfirmationOfARequestJustRecordedGoesOutAndOnlyOnce) {
    // No stored request names this recipient: the script relays nothing.
    const auto stranger = send(form("stranger@example.com"));
    EXPECT_EQ(stranger.status, 403);
    // The whole text is compared, so rewording the refusal in the service means changing it here
    // too.
    EXPECT_EQ(stranger.body, "refused: no build request just recorded names this recipient");

    recordBuildRequest("player@example.com");
    EXPECT_EQ(send(form("player@example.com")).body, "*OK* mail kept in the outbox");
    // One request, one confirmation.
    EXPECT_EQ(send(form("player@example.com")).status, 403);
    // A second request earns a second one.
    recordBuildRequest("player@example.com", "uid2");
    EXPECT_EQ(send(form("player@example.com")).status, 200);

    const auto rows = outbox();
    // Four posts, two rows: the stranger's mail and the repeated confirmation were refused without
    // being stored.
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) EXPECT_EQ(row.emailTo, "player@example.com");
}

TEST_F(MailerTest, MailsArePacedPerClientAddressAndPerRecipient) {
    settings_.mailsPerHour = 2;
    // Three requests, one more than the limit of 2, so that the third mail has a request of its
    // own. Otherwise it could be refused with 403 and the limit would not be tested.
    for (const std::string uid : {"u1", "u2", "u3"}) recordBuildRequest("player@example.com", uid);
    EXPECT_EQ(send(form("player@example.com")).status, 200);
    EXPECT_EQ(send(form("player@example.com")).status, 200);
    const auto third = send(form("player@example.com"));
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.body, "refused: too many mails; wait an hour");
    EXPECT_EQ(outbox().size(), 2u);
}

}  // namespace
}  // namespace forgeon::service::testing
