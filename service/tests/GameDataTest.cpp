#include "ServiceFixture.h"

#include <chrono>

namespace forgeon::service::testing {
namespace {

class GameDataTest : public ServiceFixture {
protected:
    // The fields in the order the application sends them.
    httplib::Params requestFields() const {
        return {{"action", "insert"},
                {"name", "Mario"},
                {"dataFileName", "uid7_Castle_KelCompressed.zip"},
                {"gameType", "0"},
                {"country", "IT"},
                {"description", "TYPE=APK$SANDBOX=Unknown$GENERIC=NULL$IPADDR=127.0.0.1$VERSION=1.0$BUILD=3"
                                "$BUNDLEID=com.example.game$GRANDLE=N"},
                {"sceneName", "NULL"},
                {"uniqueId", "uid7"},
                {"gameName", "Castle"},
                {"userIcon", "NULL"},
                {"jobdone", "0"},
                {"builded", "0"},
                {"email", "mario@example.com"}};
    }
    // Works on its own copy, so the caller's fields stay as they are; erasing by key removes every
    // value under that name.
    static httplib::Params without(httplib::Params fields, const std::string& name) {
        fields.erase(name);
        return fields;
    }
    // httplib::Params is a multimap: without the erase, emplace would add a second value beside
    // the old one and the request would carry both.
    static httplib::Params with(httplib::Params fields, const std::string& name, const std::string& value) {
        fields.erase(name);
        fields.emplace(name, value);
        return fields;
    }
    // A failed read yields an empty vector but also marks the test as failed, so a check for "no
    // records" cannot pass on a database error.
    std::vector<BuildRequestRecord> requests() {
        auto rows = service().database().buildRequests();
        EXPECT_TRUE(rows) << rows.error();
        return rows ? rows.value() : std::vector<BuildRequestRecord>{};
    }
};

TEST_F(GameDataTest, InsertRecordsEveryFieldAndAnswersTheMarker) {
    const auto answer = post("gameDataAccess.php", requestFields());
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("***OK***"), std::string::npos) << answer.body;

    const auto rows = requests();
    ASSERT_EQ(rows.size(), 1u);
    const auto& r = rows[0];
    EXPECT_EQ(r.name, "Mario");
    EXPECT_EQ(r.dataFileName, "uid7_Castle_KelCompressed.zip");
    EXPECT_EQ(r.gameType, "0");
    EXPECT_EQ(r.country, "IT");
    // The temporary map lives until the end of the full expression, so the iterator is still valid
    // while the two texts are compared.
    EXPECT_EQ(r.description, requestFields().find("description")->second);
    EXPECT_EQ(r.sceneName, "NULL");
    EXPECT_EQ(r.uniqueId, "uid7");
    EXPECT_EQ(r.gameName, "Castle");
    EXPECT_EQ(r.userIcon, "NULL");
    EXPECT_EQ(r.jobdone, "0");
    EXPECT_EQ(r.builded, "0");
    EXPECT_EQ(r.email, "mario@example.com");
}

TEST_F(GameDataTest, EmptyCountryIsAcceptedAsTheClientSendsItWhenUnknown) {
    // Empty is not the same as missing, and it depends on the field: an empty country is stored,
    // while an empty uniqueId or dataFileName is refused in the next test.
    EXPECT_EQ(post("gameDataAccess.php", with(requestFields(), "country", "")).status, 200);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].country, "");
}

TEST_F(GameDataTest, BadRequestsAreRefusedWith400AndRecordNothing) {
    struct Case {
        const char* what;
        httplib::Params fields;
    };
    const Case cases[] = {
        {"no action", without(requestFields(), "action")},
        {"unknown action", with(requestFields(), "action", "delete")},
        {"missing email", without(requestFields(), "email")},
        {"missing description", without(requestFields(), "description")},
        {"empty uniqueId", with(requestFields(), "uniqueId", "")},
        {"empty dataFileName", with(requestFields(), "dataFileName", "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answer = post("gameDataAccess.php", c.fields);
        EXPECT_EQ(answer.status, 400);
        EXPECT_EQ(answer.body.find("***OK***"), std::string::npos);
    }
    // One look after the loop covers all the cases, since a record left by any of them would still
    // be there.
    EXPECT_TRUE(requests().empty());
}

TEST_F(GameDataTest, HostileTextIsStoredVerbatim) {
    const std::string hostile = "x', '0'); DROP TABLE build_requests;--";
    EXPECT_EQ(post("gameDataAccess.php", with(requestFields(), "description", hostile)).status, 200);
    // A second, ordinary insert shows that the table still exists and takes rows after the hostile
    // text.
    EXPECT_EQ(post("gameDataAccess.php", requestFields()).status, 200);
    const auto rows = requests();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].description, hostile);
}

TEST_F(GameDataTest, LastRequestTimeIsPerPlayer) {
    EXPECT_EQ(post("gameDataAccess.php", {{"action", "getLastRequestTime"}, {"uniqueId", "uid7"}}).body, "0");
    // Whole seconds, rounded down and taken before the insert. A request stored within the same
    // second gives an equal number, which is why the comparison below is "at least" and not
    // "greater".
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    ASSERT_EQ(post("gameDataAccess.php", requestFields()).status, 200);
    const auto mine = post("gameDataAccess.php", {{"action", "getLastRequestTime"}, {"uniqueId", "uid7"}});
    EXPECT_EQ(mine.status, 200);
    EXPECT_GE(std::stoll(mine.body), before);
    // The insert for uid7 must not show under another uniqueId, which still gets the "0" of a
    // player without requests.
    EXPECT_EQ(post("gameDataAccess.php", {{"action", "getLastRequestTime"}, {"uniqueId", "uid8"}}).body, "0");
    EXPECT_EQ(post("gameDataAccess.php", {{"action", "getLastRequestTime"}}).status, 400);
}

}  // namespace
}  // namespace forgeon::service::testing
