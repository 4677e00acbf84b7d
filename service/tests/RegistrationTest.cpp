/*
 * Registers players through playersData.php and checks both the answer and the stored rows. A
 * taken name is refused with status 200 and the word "false" in the body, so the tests search the
 * body as well as the status; a wrong password, a missing name and an oversized form have status
 * codes of their own. Tests that need other settings change settings_ before their first request.
 * Refusals are confirmed by reading the players table, which must not have grown.
 */
#include "ServiceFixture.h"

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

namespace forgeon::service::testing {
namespace {

class RegistrationTest : public ServiceFixture {
protected:
    // The unique id is derived from the name, so different names never share an id and a repeated
    // name repeats the whole form.
    httplib::Response registerPlayer(const std::string& name, const std::string& password = "password") {
        return post("playersData.php", {{"name", name},
                                        {"country", "IT"},
                                        {"password", password},
                                        {"uniqueid", "uid-" + name},
                                        {"email", "email"},
                                        {"avatar", "3"},
                                        {"coins", "100"},
                                        {"platform", "2"}});
    }
    std::vector<PlayerRecord> players() {
        // Reads the database directly, so a test sees what was stored and not what the answer
        // claims.
        auto rows = service().database().players();
        EXPECT_TRUE(rows) << rows.error();
        return rows ? rows.value() : std::vector<PlayerRecord>{};
    }
};

TEST_F(RegistrationTest, NewNameIsStoredWithEveryFieldAndATakenNameAnswersFalse) {
    const auto first = registerPlayer("Mario");
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body.find("false"), std::string::npos) << first.body;

    const auto again = registerPlayer("Mario");
    EXPECT_EQ(again.status, 200);
    EXPECT_NE(again.body.find("false"), std::string::npos) << again.body;

    const auto rows = players();
    // The second attempt must neither add a row nor change the first, whose fields are compared
    // next.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Mario");
    EXPECT_EQ(rows[0].country, "IT");
    EXPECT_EQ(rows[0].uniqueId, "uid-Mario");
    EXPECT_EQ(rows[0].email, "email");
    EXPECT_EQ(rows[0].avatar, "3");
    EXPECT_EQ(rows[0].coins, "100");
    EXPECT_EQ(rows[0].platform, "2");
}

// The client reads "false" anywhere in the answer as a refusal, so a name holding it must still succeed.
TEST_F(RegistrationTest, SuccessAnswerNeverHoldsFalseEvenForSuchANickname) {
    // "falsetto" contains "false", so an answer that repeated the nickname would be read as a
    // refusal.
    const auto answer = registerPlayer("falsetto");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body.find("false"), std::string::npos) << answer.body;
    EXPECT_EQ(players().size(), 1u);
}

TEST_F(RegistrationTest, WrongOrMissingPasswordIsRefusedWith403AndStoresNothing) {
    // Each value is a near miss of "password": empty, one letter short, one too long, another
    // case, a leading space. Only an exact comparison refuses them all.
    for (const std::string password : {"", "passwor", "password1", "PASSWORD", " password"}) {
        SCOPED_TRACE("password '" + password + "'");
        EXPECT_EQ(registerPlayer("Luigi", password).status, 403);
    }
    // Leaving the field out is treated like a wrong password, with 403 and not the 400 of a
    // missing name.
    const auto noPassword = post("playersData.php", {{"name", "Luigi"}, {"country", "IT"}});
    EXPECT_EQ(noPassword.status, 403);
    EXPECT_TRUE(players().empty());
}

TEST_F(RegistrationTest, ConfiguredPasswordReplacesTheDefault) {
    settings_.registrationPassword = "sesame42";
    // Once a password is configured the default must stop working, not stay valid beside it.
    EXPECT_EQ(registerPlayer("Peach", "password").status, 403);
    EXPECT_EQ(registerPlayer("Peach", "sesame42").status, 200);
    EXPECT_EQ(players().size(), 1u);
}

TEST_F(RegistrationTest, NamesAreBoundNotSpliced) {
    // Pasted into a quoted SQL value, the quote would close the string and the DROP would run as a
    // statement of its own.
    const std::string hostile = "x'); DROP TABLE players;--";
    EXPECT_EQ(registerPlayer(hostile).body.find("false"), std::string::npos);
    EXPECT_EQ(registerPlayer("Bowser").body.find("false"), std::string::npos);
    // The same name is now taken, which shows that it was stored as given and that the table still
    // exists.
    EXPECT_NE(registerPlayer(hostile).body.find("false"), std::string::npos);
    const auto rows = players();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, hostile);
    EXPECT_EQ(rows[1].name, "Bowser");
}

TEST_F(RegistrationTest, MissingNameIsABadRequest) {
    // The password is right here, so the 400 can only come from the missing name.
    EXPECT_EQ(post("playersData.php", {{"password", "password"}}).status, 400);
    EXPECT_EQ(registerPlayer("").status, 400);
    EXPECT_TRUE(players().empty());
}

TEST_F(RegistrationTest, FormAboveTheLimitIsRefused) {
    // The name of 600 letters goes well over 512 bytes, and the form repeats it in the unique id;
    // the form for "Toad" needs only about 100 bytes.
    settings_.formLimit = 512;
    EXPECT_EQ(registerPlayer(std::string(600, 'n')).status, 413);
    // The refused form must not disturb the service: a normal one still passes afterwards.
    EXPECT_EQ(registerPlayer("Toad").status, 200);
    EXPECT_EQ(players().size(), 1u);
}

TEST_F(RegistrationTest, LogNamesTheRequestButNeverThePassword) {
    // Both passwords below begin with "UniqueSecret", so one search of the log covers the accepted
    // and the refused one.
    settings_.registrationPassword = "UniqueSecret77";
    std::ostringstream captured;
    // The sink keeps a reference to the local stream, so it has to be removed before the stream is
    // destroyed.
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(captured);
    auto logger = spdlog::default_logger();
    logger->sinks().push_back(sink);
    registerPlayer("Daisy", "UniqueSecret77");
    registerPlayer("Daisy", "UniqueSecret78");
    service().stop();  // every log line is written once the workers are joined
    logger->sinks().pop_back();

    const std::string log = captured.str();
    // One line for each attempt: the right password gave 200, the wrong one 403. Finding them also
    // proves that the log was captured, without which the last check would mean nothing.
    EXPECT_NE(log.find("POST /_newapps/ForgeonNew/playersData.php 200"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /_newapps/ForgeonNew/playersData.php 403"), std::string::npos) << log;
    EXPECT_EQ(log.find("UniqueSecret"), std::string::npos) << log;
}

}  // namespace
}  // namespace forgeon::service::testing
