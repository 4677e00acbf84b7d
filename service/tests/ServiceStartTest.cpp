/*
 * Starts services inside the test process and checks two promises: a start that cannot work
 * returns an error with a text, and registrations arriving together cannot both take one name. The
 * first test keeps one working service alive while others fail beside it; the second sends
 * requests from several threads to the fixture's service.
 */
#include "ServiceFixture.h"

#include <fstream>
#include <future>

namespace forgeon::service::testing {
namespace {

TEST(ServiceStartTest, UnusableStoreOrAddressIsAClearFailure) {
    TemporaryFolder folder;
    std::ofstream(folder.path() / "plain-file") << "x";
    ServiceSettings good;
    // Port 0 lets the system pick a free port; start() returns the one chosen, which the "port
    // already taken" case then asks for.
    good.listenPort = 0;
    good.dbFile = folder.path() / "s.db";
    good.filesDir = folder.path() / "files";

    // The holder must outlive the loop below, or its port would be free again.
    ForgeonService holder(good);
    const auto held = holder.start();
    ASSERT_TRUE(held) << held.error();

    struct Case {
        const char* what;
        ServiceSettings settings;
    };
    std::vector<Case> cases;
    // Each case starts as a copy of the working settings and then spoils one of them, so the
    // failure can be traced to that change.
    cases.push_back({"database in a missing folder", good});
    cases.back().settings.dbFile = folder.path() / "missing" / "s.db";
    cases.push_back({"files folder is a file", good});
    cases.back().settings.filesDir = folder.path() / "plain-file";
    cases.push_back({"port already taken", good});
    cases.back().settings.listenPort = held.value();
    // A separate database keeps the holder's s.db out of this case, which is about the port.
    cases.back().settings.dbFile = folder.path() / "other.db";
    cases.push_back({"bad country", good});
    cases.back().settings.country = "Italy";

    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ForgeonService service(c.settings);
        const auto started = service.start();
        EXPECT_FALSE(started);
        EXPECT_FALSE(started.error().empty());
    }
}

using RegistrationRaceTest = ServiceFixture;

TEST_F(RegistrationRaceTest, SimultaneousRegistrationsOfOneNameLetExactlyOneWin) {
    const int port = service().port();
    std::vector<std::future<std::string>> answers;
    for (int i = 0; i < 8; ++i) {
        // With launch::async each request gets its own thread at once; the default policy could
        // put them off until get() and run them one after another.
        answers.push_back(std::async(std::launch::async, [port, i] {
            httplib::Client client("127.0.0.1", port);
            auto result = client.Post("/_newapps/ForgeonNew/playersData.php",
                                      httplib::Params{{"name", "Racer"}, {"password", "password"},
                                                      {"uniqueid", "uid" + std::to_string(i)}});
            return result ? result->body : std::string("transport error");
        }));
    }
    int accepted = 0;
    int refused = 0;
    for (auto& answer : answers) {
        const auto body = answer.get();
        // A transport error matches neither text, so the totals 1 and 7 also show that all eight
        // requests were answered.
        if (body.find("false") != std::string::npos) ++refused;
        else if (body.find("***OK***") != std::string::npos) ++accepted;
    }
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(refused, 7);
    EXPECT_EQ(service().database().players().value().size(), 1u);
}

}  // namespace
}  // namespace forgeon::service::testing
