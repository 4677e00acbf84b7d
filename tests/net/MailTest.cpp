#include <gtest/gtest.h>

#include <sstream>

#include "LogCapture.h"
#include "NetTestFolder.h"
#include "TestHttpServer.h"
#include "TestSmtpServer.h"
#include "net/MailText.h"
#include "net/NetCommon.h"
#include "net/Settings.h"
#include "net/SmtpSender.h"

namespace {

TEST(MyEscapeURL, EscapesSpacesControlsNonAsciiAndReservedBytes) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"A & B", "A%20%26%20B"},
        {"line\nbreak", "line%0abreak"},
        {"1+1", "1%2b1"},
        {"@&;:<>=?\"'/\\!#%+$,{}|^[]`", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"keep-._~*()AZaz09", "keep-._~*()AZaz09"},
        {"é", "%c3%a9"},
        {std::string("\x7f\t", 2), "%7f%09"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NetCommon::MyEscapeURL(c.in), c.out) << c.in;
}

TEST(MailLink, SubjectAndBodyEscapedAddressAsGiven) {
    EXPECT_EQ(net::mailtoLink("dev@x.org", "From : My Game", "Your Question"),
              "mailto:dev@x.org?subject=From%20%3a%20My%20Game&body=Your%20Question");
}

TEST(MailMessage, HeaderValuesNeverCarryALineBreak) {
    const net::MailMessage m{"sender@x.org", "Forgeon\r\nSupport", "to@x.org\r\nBcc: evil@x.org",
                             "Hello\r\nBcc: evil@x.org\nX-Evil: 1", "body line\r\nBcc: not a header\r\n"};
    const std::string text = net::formatMessage(m, "Wed, 23 Dec 2026 10:00:00 +0000", "1@x.org");
    const std::string head = text.substr(0, text.find("\r\n\r\n") + 2);
    std::istringstream lines(head);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_NE(line.rfind("Bcc:", 0), 0u) << line;
        EXPECT_NE(line.rfind("X-Evil", 0), 0u) << line;
    }
    EXPECT_EQ(count, 8);  // exactly the headers the sender writes
    EXPECT_NE(head.find("From: \"Forgeon  Support\" <sender@x.org>"), std::string::npos) << head;
    EXPECT_NE(head.find("Content-Type: text/plain; charset=utf-8"), std::string::npos);
    EXPECT_NE(net::formatMessage({"a@b", "Ü", "c@d", "Grüße", "x"}, "d", "i").find("Subject: =?UTF-8?B?R3LDvMOfZQ==?="),
              std::string::npos);
}

class SmtpTest : public ::testing::Test {
protected:
    net::SmtpConfig config(const TestSmtpServer& server, const TestSmtpServer::Options& o) const {
        net::SmtpConfig c;
        c.host = "127.0.0.1";
        c.port = server.port();
        c.user = o.user;
        c.password = o.password;
        c.sender = o.user;
        c.caFile = server.caFile();
        c.timeoutMs = 5000;
        return c;
    }
    NetTestFolder folder;
};

TEST_F(SmtpTest, SecuresTheConnectionBeforeAuthenticatingAndDelivers) {
    TestSmtpServer::Options o;
    TestSmtpServer server(folder.path(), o);
    LogCapture log;
    const auto outcome = net::SmtpSender::send(config(server, o), "player@x.org", "Compiled Request", "Platform : APK\nGame : G");
    ASSERT_TRUE(outcome.sent) << outcome.error;
    const auto commands = server.commands();
    std::size_t startTls = commands.size(), auth = commands.size();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].line == "STARTTLS" && startTls == commands.size()) startTls = i;
        if (commands[i].line.rfind("AUTH", 0) == 0 && auth == commands.size()) auth = i;
    }
    ASSERT_LT(startTls, commands.size());
    ASSERT_LT(auth, commands.size());
    EXPECT_LT(startTls, auth);
    EXPECT_TRUE(commands[auth].secured);
    for (const auto& c : commands) {
        if (c.line.rfind("MAIL", 0) == 0 || c.line.rfind("RCPT", 0) == 0) {
            EXPECT_TRUE(c.secured) << c.line;
        }
    }
    ASSERT_EQ(server.messages().size(), 1u);
    const std::string message = server.messages().front();
    EXPECT_NE(message.find("From: \"Forgeon Support\" <sender@forgeon.test>"), std::string::npos) << message;
    EXPECT_NE(message.find("To: <player@x.org>"), std::string::npos);
    EXPECT_NE(message.find("Subject: Compiled Request"), std::string::npos);
    EXPECT_EQ(message.find(o.password), std::string::npos);
    EXPECT_EQ(log.text().find(o.password), std::string::npos) << log.text();
}

TEST_F(SmtpTest, FailuresReturnFalseAndNeverRevealThePassword) {
    struct Case {
        const char* what;
        TestSmtpServer::Options server;
        bool wrongPassword;
        bool noCa;
    };
    TestSmtpServer::Options noTls;
    noTls.offerStartTls = false;
    const Case cases[] = {
        {"server without STARTTLS", noTls, false, false},
        {"wrong password", {}, true, false},
        {"unknown certificate authority", {}, false, true},
    };
    for (const auto& c : cases) {
        TestSmtpServer server(folder.path(), c.server);
        auto cfg = config(server, c.server);
        if (c.wrongPassword) cfg.password = "Wr0ng-Secret-Value";
        if (c.noCa) cfg.caFile.clear();
        LogCapture log;
        const auto outcome = net::SmtpSender::send(cfg, "player@x.org", "s", "b");
        EXPECT_FALSE(outcome.sent) << c.what;
        EXPECT_FALSE(outcome.error.empty()) << c.what;
        EXPECT_EQ(outcome.error.find(cfg.password), std::string::npos) << c.what;
        EXPECT_EQ(log.text().find(cfg.password), std::string::npos) << c.what;
        EXPECT_TRUE(server.messages().empty()) << c.what;
        for (const auto& cmd : server.commands()) {
            // Credentials never travel over a plain connection.
            if (cmd.line.rfind("AUTH", 0) == 0) {
                EXPECT_TRUE(cmd.secured) << c.what;
            }
        }
    }
}

TEST_F(SmtpTest, SilentServerTimesOut) {
    TestSmtpServer::Options o;
    o.greet = false;
    TestSmtpServer server(folder.path(), o);
    auto cfg = config(server, o);
    cfg.timeoutMs = 700;
    const auto started = std::chrono::steady_clock::now();
    const auto outcome = net::SmtpSender::send(cfg, "player@x.org", "s", "b");
    EXPECT_FALSE(outcome.sent);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(SmtpTest, UnusableAddressesAreRefusedBeforeConnecting) {
    TestSmtpServer::Options o;
    TestSmtpServer server(folder.path(), o);
    for (const std::string to : {"", "a@b.c\r\nRCPT TO:<evil@x.org>", "<a@b.c>", "a b@c.d"}) {
        EXPECT_FALSE(net::SmtpSender::send(config(server, o), to, "s", "b").sent) << to;
    }
    net::SmtpConfig none;
    EXPECT_FALSE(net::SmtpSender::send(none, "a@b.c", "s", "b").sent);
    EXPECT_EQ(server.connections(), 0);
}

// sendEMail with the shared settings: the suppressed recipient and its switch on the service.
class SendEMailTest : public SmtpTest {
protected:
    void SetUp() override {
        net::Settings::resetShared();
        auto& s = net::Settings::shared();
        s.set("service.base_url", web.base());
        s.set("smtp.host", "127.0.0.1");
        s.set("smtp.port", std::to_string(smtp.port()));
        s.set("smtp.user", options.user);
        s.set("smtp.password", options.password);
        s.set("smtp.sender", options.user);
        s.set("smtp.ca_file", smtp.caFile());
        s.set("smtp.suppressed_recipient", "kel@forgeon.test");
    }
    void TearDown() override { net::Settings::resetShared(); }

    TestSmtpServer::Options options;
    TestSmtpServer smtp{folder.path(), options};
    TestHttpServer web;
};

TEST_F(SendEMailTest, SuppressedRecipientFollowsTheSwitch) {
    struct Case {
        std::string to;
        std::optional<std::string> switchContent;  // nothing: the switch file is missing
        bool delivered;
    };
    const Case cases[] = {
        {"kel@forgeon.test", "0", false},
        {"  kel@forgeon.test ", "0", false},  // trimmed before the comparison
        {"kel@forgeon.test", std::nullopt, false},
        {"kel@forgeon.test", "", false},
        {"Kel@forgeon.test", "0", true},  // case matters: not the suppressed address
        {"kel@forgeon.test", "1", true},
        {"kel@forgeon.test", "yes", true},
        {"kel@forgeon.test", "0\n", true},
        {"player@x.org", "0", true},
    };
    for (const auto& c : cases) {
        TestHttpServer switchServer;
        if (c.switchContent) switchServer.answer("/_newapps/ForgeonNew/checkForSendMailToKel.txt", *c.switchContent);
        net::Settings::shared().set("service.base_url", switchServer.base());
        const auto before = smtp.messages().size();
        EXPECT_TRUE(NetCommon::sendEMail(c.to, "subject", "body")) << c.to;
        EXPECT_EQ(smtp.messages().size() - before, c.delivered ? 1u : 0u) << "'" << c.to << "'";
    }
}

TEST_F(SendEMailTest, FailedSendIsFalse) {
    net::Settings::shared().set("smtp.password", "not-the-password");
    EXPECT_FALSE(NetCommon::sendEMail("player@x.org", "s", "b"));
    net::Settings::shared().set("smtp.host", "");
    EXPECT_FALSE(NetCommon::sendEMail("player@x.org", "s", "b"));
}

}  // namespace
