/*
 * Drives SmtpClient::send against a TestSmtpServer running in the same process and compares the
 * returned result with what the server recorded. Each test fills in the server Options, starts the
 * server from them and, in most cases, derives matching client settings with settingsFor before
 * altering what it wants to see fail. The server writes its certificate into the fixture's
 * temporary folder, and that file is the CA the client is told to trust. What went over the wire
 * is then read back through commands(), sessions(), messages() and connections().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "TemporaryFolder.h"
#include "TestSmtpServer.h"
#include "common/SmtpClient.h"

namespace {

using common::MailMessage;
using common::SmtpClient;
using common::SmtpSettings;

class SmtpClientTest : public ::testing::Test {
protected:
    // User and password come from the same Options the server was given, so a login succeeds
    // unless a test changes one side afterwards. The port can be read at once because the server's
    // constructor has already bound its socket.
    static SmtpSettings settingsFor(const TestSmtpServer& server, const TestSmtpServer::Options& o) {
        SmtpSettings s;
        s.host = "127.0.0.1";
        s.port = server.port();
        s.user = o.user;
        s.password = o.password;
        s.caFile = server.caFile();
        s.timeout = std::chrono::milliseconds(5000);
        return s;
    }
    static MailMessage mailTo(const std::string& to) {
        return MailMessage{"sender@forgeon.test", "Forgeon Support", "", to, "Compiled Request", "Platform : APK\nGame : G"};
    }
    // As a fixture member it outlives the server, which is a local of the test body: the server
    // thread is joined before the certificate files are removed.
    TemporaryFolder folder;
};

TEST_F(SmtpClientTest, SecuresTheConnectionBeforeAuthenticatingAndDelivers) {
    const TestSmtpServer::Options o;
    TestSmtpServer server(folder.path(), o);
    const auto sent = SmtpClient::send(settingsFor(server, o), mailTo("player@x.org"));
    ASSERT_TRUE(sent) << sent.error();

    const auto commands = server.commands();
    // commands.size() stands for "not found". Each condition keeps the first match, and the two
    // ASSERT_LT lines catch an index that was never set. For EHLO, STARTTLS, EHLO, AUTH PLAIN the
    // indexes become 1 and 3.
    std::size_t startTls = commands.size(), auth = commands.size();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].line == "STARTTLS" && startTls == commands.size()) startTls = i;
        if (commands[i].line.rfind("AUTH", 0) == 0 && auth == commands.size()) auth = i;
    }
    ASSERT_LT(startTls, commands.size());
    ASSERT_LT(auth, commands.size());
    EXPECT_LT(startTls, auth);

    // sessions() waits until the server thread has filed the connection, so reading it right after
    // send() returned does not race with that thread.
    const auto sessions = server.sessions();
    ASSERT_EQ(sessions.size(), 1u);
    const auto& s = sessions[0];
    EXPECT_TRUE(s.tlsStarted);
    EXPECT_FALSE(s.sawCommandBeforeTls);
    // The NUL bytes are added as characters because a "\0" literal converted to std::string would
    // be empty.
    EXPECT_EQ(s.authPlain, std::string(1, '\0') + o.user + '\0' + o.password);
    // The comparison stops at '>' so that parameters a client may append after the address do not
    // matter.
    EXPECT_EQ(s.mailFrom.substr(0, s.mailFrom.find('>') + 1), "<sender@forgeon.test>");
    EXPECT_EQ(s.recipients, std::vector<std::string>{"<player@x.org>"});
    EXPECT_NE(s.data.find("From: \"Forgeon Support\" <sender@forgeon.test>"), std::string::npos) << s.data;
    EXPECT_NE(s.data.find("To: <player@x.org>"), std::string::npos);
    EXPECT_NE(s.data.find("Subject: Compiled Request"), std::string::npos);
    EXPECT_EQ(s.data.find(o.password), std::string::npos);
}

// Each row stops the delivery at another point. Without STARTTLS the client has to give up
// although AUTH PLAIN is still advertised in the clear; with a wrong password the secured session
// gets a 535; without the CA file nothing vouches for the self-signed certificate.
TEST_F(SmtpClientTest, FailuresSendNothingAndNeverRevealThePassword) {
    struct Case {
        const char* what;
        bool offerStartTls;
        bool wrongPassword;
        bool trustCertificate;
    };
    const Case cases[] = {
        {"server without STARTTLS", false, false, true},
        {"wrong password", true, true, true},
        {"unknown certificate authority", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestSmtpServer::Options o;
        o.offerStartTls = c.offerStartTls;
        TestSmtpServer server(folder.path(), o);
        auto settings = settingsFor(server, o);
        if (c.wrongPassword) settings.password = "Wr0ng-Secret-Value";
        if (!c.trustCertificate) settings.caFile.clear();
        const auto sent = SmtpClient::send(settings, mailTo("player@x.org"));
        EXPECT_FALSE(sent);
        EXPECT_FALSE(sent.error().empty());
        // settings.password is the value the client was really given, so in the second row it is
        // the wrong password that must not be echoed in the message.
        EXPECT_EQ(sent.error().find(settings.password), std::string::npos);
        EXPECT_TRUE(server.messages().empty());
        for (const auto& s : server.sessions()) {
            EXPECT_FALSE(s.sawCommandBeforeTls);  // credentials and mail never travel in the clear
            EXPECT_TRUE(s.data.empty());
        }
    }
}

// With an empty user the server allows MAIL and RCPT without a login, so delivery succeeds and
// authPlain stays empty because no AUTH was needed.
TEST_F(SmtpClientTest, AnAccountWithoutUserSendsWithoutLoggingIn) {
    TestSmtpServer::Options o;
    o.user.clear();
    TestSmtpServer server(folder.path(), o);
    const auto sent = SmtpClient::send(settingsFor(server, o), mailTo("player@x.org"));
    ASSERT_TRUE(sent) << sent.error();
    ASSERT_EQ(server.sessions().size(), 1u);
    EXPECT_TRUE(server.sessions()[0].authPlain.empty());
    EXPECT_FALSE(server.sessions()[0].data.empty());
}

TEST_F(SmtpClientTest, SilentServerTimesOut) {
    TestSmtpServer::Options o;
    o.greet = false;
    TestSmtpServer server(folder.path(), o);
    auto settings = settingsFor(server, o);
    // A silent server gives up on a connection by itself only after about 30 seconds. The 10
    // second limit below therefore tells a client that honours its 700 ms from one that merely
    // waits for the server to hang up.
    settings.timeout = std::chrono::milliseconds(700);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(SmtpClient::send(settings, mailTo("player@x.org")));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(SmtpClientTest, UnusableAddressesAreRefusedBeforeConnecting) {
    const TestSmtpServer::Options o;
    TestSmtpServer server(folder.path(), o);
    // A CR LF inside an address would end the RCPT line and start another command, and angle
    // brackets or a blank would break the <address> form. The sender address is held to the same
    // rule below.
    for (const std::string to : {"", "a@b.c\r\nRCPT TO:<evil@x.org>", "<a@b.c>", "a b@c.d"}) {
        EXPECT_FALSE(SmtpClient::send(settingsFor(server, o), mailTo(to))) << to;
    }
    auto badSender = mailTo("player@x.org");
    badSender.fromAddress = "x@y.z>\r\nRCPT TO:<evil@x.org";
    EXPECT_FALSE(SmtpClient::send(settingsFor(server, o), badSender));
    EXPECT_FALSE(SmtpClient::send(SmtpSettings{}, mailTo("a@b.c")));
    // The server counts accepted connections, so zero shows that the refusals came from checking
    // the input and not from an answer of the server.
    EXPECT_EQ(server.connections(), 0);
}

}  // namespace
