/*
 * Checks outgoing mail from the text to the wire: escaping and mailto links are compared as plain
 * strings, while real sends go to an SMTP server on the loopback address. SmtpTest hands its
 * account straight to the sender in a config object; SendEMailTest reuses its folder but puts the
 * account into the shared settings, where sendEMail looks for it. Those settings are class-wide
 * state, so that fixture resets them before and after every test. What counts as delivered is read
 * from the messages the test server has stored.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "support/LogCapture.h"
#include "NetTestFolder.h"
#include "TestHttpServer.h"
#include "net/MailText.h"
#include "common/TestSmtpServer.h"
#include "net/NetCommon.h"
#include "net/Settings.h"
#include "net/SmtpSender.h"
#include "engine/core/ClassWideState.h"

using forgeon::net::NetCommon;

namespace {

// Each escaped byte becomes a percent sign and two lower-case hex digits, and a space becomes %20,
// not a plus. A real plus is therefore escaped too: "1+1" gives "1%2b1". Escaping goes byte by
// byte, so the two UTF-8 bytes of é give "%c3%a9".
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

// Only the subject and the body are escaped; the @ of the address stays as it is, although
// MyEscapeURL would turn it into %40.
TEST(MailLink, SubjectAndBodyEscapedAddressAsGiven) {
    EXPECT_EQ(forgeon::net::mailtoLink("dev@x.org", "From : My Game", "Your Question"),
              "mailto:dev@x.org?subject=From%20%3a%20My%20Game&body=Your%20Question");
}

// The client's sender: the account from the settings, one log line per attempt, never the password.
class SmtpTest : public ::testing::Test {
protected:
    // The port and the CA file come from the running server and the account from its options, so
    // an unchanged config logs in. A test that wants a refusal changes a field of the returned
    // copy.
    forgeon::net::SmtpConfig config(const TestSmtpServer& server, const TestSmtpServer::Options& o) const {
        forgeon::net::SmtpConfig c;
        c.host = "127.0.0.1";
        c.port = server.port();
        c.user = o.user;
        c.password = o.password;
        c.sender = o.user;
        c.caFile = server.caFile();
        c.timeout = std::chrono::milliseconds(5000);
        return c;
    }
    // Lives in the base class so that it exists before the members of a derived fixture, which use
    // its path in their initialisers.
    NetTestFolder folder;
};

TEST_F(SmtpTest, SendsFromTheConfiguredAccountAndLogsNoSecret) {
    TestSmtpServer::Options o;
    TestSmtpServer server(folder.path(), o);
    struct Case {
        const char* what;
        std::string password;
        bool sent;
    };
    const Case cases[] = {{"right password", o.password, true}, {"wrong password", "Wr0ng-Secret-Value", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto cfg = config(server, o);
        cfg.password = c.password;
        // A new capture for each case, so the recipient has to be logged by this very attempt,
        // whether it succeeds or fails.
        LogCapture log;
        const auto outcome = forgeon::net::SmtpSender::send(cfg, "player@x.org", "Compiled Request", "Platform : APK\nGame : G");
        EXPECT_EQ(outcome.ok(), c.sent) << outcome.error();
        EXPECT_NE(log.text().find("player@x.org"), std::string::npos) << log.text();
        EXPECT_EQ(log.text().find(c.password), std::string::npos) << log.text();
        EXPECT_EQ(outcome.error().find(c.password), std::string::npos);
    }
    // Two attempts but one stored message: the one with the wrong password left nothing on the
    // server.
    ASSERT_EQ(server.messages().size(), 1u);
    const std::string message = server.messages().front();
    EXPECT_NE(message.find("From: \"Forgeon Support\" <sender@forgeon.test>"), std::string::npos) << message;
    EXPECT_NE(message.find("Content-Type: text/plain"), std::string::npos) << message;
}

// sendEMail with the shared settings: the suppressed recipient and its switch on the service.
class SendEMailTest : public SmtpTest {
protected:
    void SetUp() override {
        // The reset has to come before the set calls, since it could otherwise wipe the values
        // just written.
        engine::resetClassWideState();
        auto& s = forgeon::net::Settings::shared();
        s.set("service.base_url", web.base());
        s.set("smtp.host", "127.0.0.1");
        s.set("smtp.port", std::to_string(smtp.port()));
        s.set("smtp.user", options.user);
        s.set("smtp.password", options.password);
        s.set("smtp.sender", options.user);
        s.set("smtp.ca_file", smtp.caFile());
        s.set("smtp.suppressed_recipient", "kel@forgeon.test");
    }
    void TearDown() override { engine::resetClassWideState(); }

    // Must stay above smtp: members are built in the order of declaration, and smtp takes these
    // options in its initialiser.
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
    // Each case has its own switch server, so with no content given the path has no handler and
    // the request ends in a 404. Missing, empty and exactly "0" all hold the mail back; "0\n"
    // differs from "0" and lets it through.
    for (const auto& c : cases) {
        TestHttpServer switchServer;
        if (c.switchContent) switchServer.answer("/_newapps/ForgeonNew/checkForSendMailToKel.txt", *c.switchContent);
        forgeon::net::Settings::shared().set("service.base_url", switchServer.base());
        // The SMTP server is shared by all cases and keeps its messages, so only the growth since
        // this count belongs to the case.
        const auto before = smtp.messages().size();
        // A suppressed mail is still reported as success; only the message count tells it from a
        // delivered one.
        EXPECT_TRUE(NetCommon::sendEMail(c.to, "subject", "body")) << c.to;
        EXPECT_EQ(smtp.messages().size() - before, c.delivered ? 1u : 0u) << "'" << c.to << "'";
    }
}

TEST_F(SendEMailTest, FailedSendIsFalse) {
    forgeon::net::Settings::shared().set("smtp.password", "not-the-password");
    EXPECT_FALSE(NetCommon::sendEMail("player@x.org", "s", "b"));
    forgeon::net::Settings::shared().set("smtp.host", "");
    EXPECT_FALSE(NetCommon::sendEMail("player@x.org", "s", "b"));
}

}  // namespace
