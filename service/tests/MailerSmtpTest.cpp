/*
 * Sends mails through the service's mailer script to a test SMTP server and judges them by what
 * that server recorded: the encryption, the login, the envelope and the headers. Each test creates
 * the server first, copies its port and account into settings_ through useServer, and only then
 * posts the form with sendMail. The HTTP answer and the status of the single outbox row are
 * checked next to the server's sessions, so the three views of one send have to agree.
 */
#include "ServiceFixture.h"
#include "common/TestSmtpServer.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

namespace forgeon::service::testing {
namespace {

class MailerSmtpTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // Only the mailer script's mails go to the outbox: the build worker's own mail stays out of it.
        settings_.buildWorkers = 0;
    }
    // The maker's mail account, as the test server expects it.
    static TestSmtpServer::Options account(bool offerStartTls = true) {
        // The user and password have to equal the ones useServer writes into settings_; change
        // them in both places or the login no longer matches.
        TestSmtpServer::Options options;
        options.offerStartTls = offerStartTls;
        options.user = "support@forgeon.example";
        options.password = "smtp-secret-42";
        return options;
    }
    void useServer(const TestSmtpServer& server, bool trustItsCertificate) {
        settings_.smtp.host = "127.0.0.1";
        // The port is known only once the server object exists, so the server is built before this
        // call.
        settings_.smtp.port = server.port();
        settings_.smtp.user = "support@forgeon.example";
        settings_.smtp.password = "smtp-secret-42";
        settings_.smtp.timeout = std::chrono::milliseconds(5000);
        // Without this the test server's certificate has no CA file to vouch for it, which is the
        // state the untrusted certificate test needs.
        if (trustItsCertificate) settings_.smtp.caFile = server.caFile();
    }
    httplib::Response sendMail(const std::string& subject) {
        // The script confirms only a build request just recorded for the same recipient; without
        // this row the answer would be 403 and no SMTP session would follow.
        recordBuildRequest("player@example.com");
        auto result = http().Post("/_newapps/PHPMailer/KelMailer.php",
                                  httplib::Params{{"mailFrom", "noreply@forgeon.example"},
                                                  {"mailFromName", "Forgeon Support"},
                                                  {"emailTo", "player@example.com"},
                                                  {"subject", subject},
                                                  {"body", "Platform : APK<br>Game : Castle<br><br>"},
                                                  {"imageBelow", "OrlinLogo.png"}});
        if (!result) throw std::runtime_error("transport error " + httplib::to_string(result.error()));
        return result.value();
    }
    OutboxStatus onlyOutboxStatus() {
        auto rows = service().database().outbox();
        // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that has a
        // result. The fallback below is Kept, which no test here expects, so a missing row also
        // fails the caller's comparison.
        EXPECT_TRUE(rows && rows.value().size() == 1u);
        return rows && !rows.value().empty() ? rows.value().front().status : OutboxStatus::Kept;
    }
};

bool hasHeaderLine(const std::string& data, const std::string& line) {
    // The + 2 keeps the line break that ends the last header. For "A: 1\r\nB: 2\r\n\r\nbody" the
    // blank line is found at 10, so the head is the first 12 characters and "B: 2" still ends in
    // \r\n.
    const std::string head = data.substr(0, data.find("\r\n\r\n") + 2);
    // The first header has no line break before it, hence the separate test at position 0; the
    // others must match from line break to line break.
    return head.rfind(line + "\r\n", 0) == 0 || head.find("\r\n" + line + "\r\n") != std::string::npos;
}

bool hasHeaderStartingWith(const std::string& data, const std::string& start) {
    const std::string head = data.substr(0, data.find("\r\n\r\n") + 2);
    return head.rfind(start, 0) == 0 || head.find("\r\n" + start) != std::string::npos;
}

TEST_F(MailerSmtpTest, MailGoesOutOverStartTlsWithTheAccountAndCleanHeaders) {
    TestSmtpServer server(folder_.path(), account());
    useServer(server, true);
    std::ostringstream captured;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(captured);
    // The sink writes into the local stream, so it has to leave the logger before this test ends.
    spdlog::default_logger()->sinks().push_back(sink);

    // If the subject were copied unchanged, its line break would start a Bcc header of its own;
    // the header check below looks for exactly that.
    const auto answer = sendMail("Received\r\nBcc: victim@c.example");
    // Stopping first means that no worker is still logging while the sink list is changed.
    service().stop();
    spdlog::default_logger()->sinks().pop_back();

    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("*OK*"), std::string::npos) << answer.body;
    EXPECT_EQ(onlyOutboxStatus(), OutboxStatus::Sent);

    const auto sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    const auto& s = sessions[0];
    EXPECT_TRUE(s.tlsStarted);
    EXPECT_FALSE(s.sawCommandBeforeTls);
    // The explicit length is needed because the text starts with a zero byte, where a plain C
    // string would end. It counts 1 + 23 + 1 + 14 = 39: zero byte, user, zero byte, password.
    EXPECT_EQ(s.authPlain, std::string("\0support@forgeon.example\0smtp-secret-42", 39));
    // Cuts after '>' so that parameters behind the address do not matter. The envelope and From
    // carry the account's address, while the address from the form appears only in Reply-To.
    EXPECT_EQ(s.mailFrom.substr(0, s.mailFrom.find('>') + 1), "<support@forgeon.example>");
    EXPECT_EQ(s.recipients, std::vector<std::string>{"<player@example.com>"});
    EXPECT_TRUE(hasHeaderLine(s.data, "From: \"Forgeon Support\" <support@forgeon.example>")) << s.data;
    EXPECT_TRUE(hasHeaderLine(s.data, "Reply-To: <noreply@forgeon.example>")) << s.data;
    EXPECT_TRUE(hasHeaderLine(s.data, "To: <player@example.com>")) << s.data;
    EXPECT_FALSE(hasHeaderStartingWith(s.data, "Bcc:")) << s.data;
    EXPECT_EQ(captured.str().find("smtp-secret-42"), std::string::npos);
}

TEST_F(MailerSmtpTest, ServerWithoutStartTlsGetsNoMailAndNoPassword) {
    TestSmtpServer server(folder_.path(), account(false));
    useServer(server, true);
    const auto answer = sendMail("Hello");
    EXPECT_EQ(answer.status, 502);
    EXPECT_EQ(answer.body.find("*OK*"), std::string::npos);
    EXPECT_EQ(onlyOutboxStatus(), OutboxStatus::Failed);
    // A client that gives up early may leave any number of sessions, none included, so the loop
    // checks what each one must not hold instead of a count.
    for (const auto& s : server.sessions()) {
        EXPECT_FALSE(s.sawCommandBeforeTls);
        EXPECT_TRUE(s.authPlain.empty());
        EXPECT_TRUE(s.data.empty());
    }
}

TEST_F(MailerSmtpTest, UntrustedCertificateStopsTheSend) {
    TestSmtpServer server(folder_.path(), account());
    // The account and STARTTLS are in order here, so the certificate is the only thing left to
    // stop the send.
    useServer(server, false);
    const auto answer = sendMail("Hello");
    EXPECT_EQ(answer.status, 502);
    EXPECT_EQ(onlyOutboxStatus(), OutboxStatus::Failed);
    for (const auto& s : server.sessions()) {
        EXPECT_TRUE(s.authPlain.empty());
        EXPECT_TRUE(s.data.empty());
    }
}

}  // namespace
}  // namespace forgeon::service::testing
