// The request, packing and mailer tasks run in a real runtime's frame loop against a loopback
// server, as the application's flows run them.
#include <gtest/gtest.h>

#include <functional>

#include "NetTestFolder.h"
#include "TestHttpServer.h"
#include "support/TestWorld.h"
#include "engine/platform/Preferences.h"
#include "net/KelFinalSendEMail.h"
#include "net/NetCommon.h"
#include "net/Settings.h"
#include "net/WebAnswers.h"

using forgeon::net::NetCommon;
using forgeon::net::KelFinalSendEMail;

namespace {

// Begins and ends with a slash, so it can follow a base address and be followed directly by a file
// name.
const std::string kFolder = "/_newapps/ForgeonNew/";

// Gives each test a loopback server, already set as the service address, and a world whose frames
// drive the tasks. Tasks report through static fields such as executedRequestResponce, so tests
// read the outcome there after run() returns.
class NetTasksTest : public ::testing::Test {
protected:
    // The world starts and ends with every class-wide value reset.
    void SetUp() override { forgeon::net::Settings::shared().set("service.base_url", server.base()); }

    // Starts the task and runs frames until it has ended; returns the frames it took.
    int run(engine::Task task, int maxFrames = 20000) {
        world.runtime().makeCurrent();
        const engine::TaskHandle handle = world.runtime().tasks().start(std::move(task), nullptr);
        // Frames pass much faster than real time, while the server answers in real time. The short
        // sleep on every 16th frame keeps the two from drifting too far apart: ten seconds of game
        // time are 600 frames, which include 37 sleeps, so a loopback answer has at least 37 ms to
        // arrive before such a limit is reached.
        int frames = 0;
        while (handle.running() && frames < maxFrames) {
            world.frames(1);
            ++frames;
            if (frames % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The frame limit turns a task that never ends into a failed test instead of a hang. This
        // is an EXPECT because the fatal ASSERT macros need a function that returns void.
        EXPECT_FALSE(handle.running()) << "task still running after " << maxFrames << " frames";
        return frames;
    }

    // Declared before the world, so it is destroyed after it and is still there while the world
    // shuts down.
    TestHttpServer server;
    testsupport::TestWorld world;
};

TEST_F(NetTasksTest, RegistrationResponses) {
    struct Case {
        std::string answer;
        int status;
        std::string expected;
    };
    // With a 200 the answer's text is kept behind the verdict, and without the OK mark the verdict
    // is a failure. With the 403 the text is dropped and the fixed connection message takes its
    // place.
    const Case cases[] = {
        {"***OK*** player registered", 200, "*OK* : ***OK*** player registered"},
        {"insert false", 200, "*FAIL* : insert false"},
        {"refused: wrong registration password", 403, "*FAIL* : ON CONNECTION TIME-OUT OR NO INTERNET"},
    };
    for (const auto& c : cases) {
        TestHttpServer one;
        one.answer(kFolder + "playersData.php", c.answer, c.status);
        forgeon::net::Settings::shared().set("service.base_url", one.base());
        // The outcome is static, so without this a task that wrote nothing could pass on the text
        // of the case before.
        NetCommon::executedRequestResponce.clear();
        run(NetCommon::insertNewPlayer("nickname", "email", "IT", "uid-1", "password", "0", "3", "2"));
        EXPECT_EQ(NetCommon::executedRequestResponce, c.expected);
        const auto got = one.last();
        // Compares the whole body, which fixes the names and the order of the fields. The last
        // three arguments "0", "3", "2" are coins, platform and avatar, yet the body sends avatar
        // first, then coins and platform.
        EXPECT_EQ(got.body, "name=nickname&country=IT&password=password&uniqueid=uid-1&email=email&avatar=2&coins=0&platform=3");
    }
}

// Only a 2xx answer that says something registers a player; every other way a server can
// answer leaves the registration failed, and a redirect is never followed anywhere.
TEST_F(NetTasksTest, RegistrationFailsForEveryAnswerThatIsNotASpokenSuccess) {
    // Offers a successful answer at the redirect target, so a client that followed the redirect
    // would register the player and be noticed.
    TestHttpServer elsewhere;
    elsewhere.answer("/stolen", "***OK*** player registered");
    struct Case {
        const char* what;
        std::function<void(TestHttpServer&, const std::string&)> serve;
        std::string expected;
    };
    const std::string transport(forgeon::net::kRegistrationTransportFailure);
    // The answers without text keep the "*FAIL* : " prefix and whatever blanks were sent: " \r\n"
    // comes back unchanged behind it. The redirects and the 304 give the transport message
    // instead.
    const Case cases[] = {
        {"empty 200", [](TestHttpServer& s, const std::string& p) { s.answer(p, ""); }, "*FAIL* : "},
        {"blank 200", [](TestHttpServer& s, const std::string& p) { s.answer(p, " \r\n"); }, "*FAIL* :  \r\n"},
        {"204", [](TestHttpServer& s, const std::string& p) { s.answer(p, "", 204); }, "*FAIL* : "},
        {"302 to file", [](TestHttpServer& s, const std::string& p) { s.redirect(p, "file:///etc/passwd"); }, transport},
        {"301 to another host",
         [&](TestHttpServer& s, const std::string& p) { s.redirect(p, elsewhere.url("/stolen"), 301); }, transport},
        {"307 to the same host",
         [](TestHttpServer& s, const std::string& p) { s.redirect(p, s.url("/ok"), 307); }, transport},
        {"304", [](TestHttpServer& s, const std::string& p) { s.answer(p, "", 304); }, transport},
    };
    for (const auto& c : cases) {
        TestHttpServer one;
        // The target of the 307 case really exists on the same server and reports success, so only
        // refusing the redirect can give the expected failure.
        one.answer("/ok", "***OK*** player registered");
        c.serve(one, kFolder + "playersData.php");
        forgeon::net::Settings::shared().set("service.base_url", one.base());
        NetCommon::executedRequestResponce.clear();
        run(NetCommon::insertNewPlayer("nickname", "email", "IT", "uid-1", "password", "0", "3", "2"));
        EXPECT_EQ(NetCommon::executedRequestResponce, c.expected) << c.what;
        EXPECT_EQ(NetCommon::executedRequestResponce.find("*OK*"), std::string::npos) << c.what;
        // The handler of "/ok" records its requests as well, so following the 307 would make this
        // count two.
        EXPECT_EQ(one.count(), 1u) << c.what << ": a redirect was followed";
    }
    EXPECT_EQ(elsewhere.count(), 0u);
}

// The time-limited requests judge the transport alone, and a redirect is a failed transport.
TEST_F(NetTasksTest, TimedRequestsFailOnRedirects) {
    TestHttpServer elsewhere;
    elsewhere.answer("/x", "***OK*** recorded");
    server.redirect(kFolder + "gameDataAccess.php", elsewhere.url("/x"));
    run(NetCommon::insertCompiledGameRequest("n", "g", "u", "e", "d", "f"));
    // The time-limited requests write their failure as "FAIL : ", without the stars that
    // registration puts around the word.
    EXPECT_EQ(NetCommon::executedRequestResponce, "FAIL : ON CONNECTION TIME-OUT");
    EXPECT_EQ(elsewhere.count(), 0u);
}

TEST_F(NetTasksTest, RegistrationWithoutAServerFails) {
    // Nothing listens on this port, so the connection is refused at once and the task ends without
    // waiting for a time limit.
    forgeon::net::Settings::shared().set("service.base_url", "http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()));
    run(NetCommon::insertNewPlayer("n", "e", "c", "u", "p", "0", "0", "0"));
    EXPECT_EQ(NetCommon::executedRequestResponce, "*FAIL* : ON CONNECTION TIME-OUT OR NO INTERNET");
}

TEST_F(NetTasksTest, CompiledRequestSendsTheStoredCountryAndTheAnswer) {
    server.answer(kFolder + "gameDataAccess.php", "***OK*** build request recorded");
    // The request has no country argument; the task takes the country from this preference, so it
    // must be stored before the task starts.
    engine::Preferences::shared().setString("countryCode", "DE");
    run(NetCommon::insertCompiledGameRequest("nick", "game", "uid", "a@b.c", "TYPE=APK$SANDBOX=Unknown", "f.zip"));
    EXPECT_EQ(NetCommon::executedRequestResponce, "*OK* : ***OK*** build request recorded");
    const auto got = server.last();
    EXPECT_EQ(got.params.find("country")->second, "DE");
    // The parameters are already decoded by the server, so the dollar and equals signs inside the
    // description must come back unharmed and must not split it into further fields.
    EXPECT_EQ(got.params.find("description")->second, "TYPE=APK$SANDBOX=Unknown");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It fixes the order of the leading fields, including gameType, which no argument supplies.
    EXPECT_EQ(got.body.rfind("action=insert&name=nick&dataFileName=f.zip&gameType=0&country=DE&", 0), 0u) << got.body;
}

TEST_F(NetTasksTest, StalledCompiledRequestFailsAfterTenSecondsOfGameTime) {
    // The handler holds its answer until release(), which the server's destructor calls, so the
    // test can end without waiting for the 60 seconds the handler would allow.
    server.stall(kFolder + "gameDataAccess.php");
    const int frames = run(NetCommon::insertCompiledGameRequest("n", "g", "u", "e", "d", "f"));
    EXPECT_EQ(NetCommon::executedRequestResponce, "FAIL : ON CONNECTION TIME-OUT");
    // A frame counts as 1/60 s of game time, so the limit is expected at 600 frames, give or take
    // 6.
    EXPECT_NEAR(frames / 60.0, 10.0, 0.1);
}

TEST_F(NetTasksTest, PausedGameNeverTimesARequestOut) {
    server.stall(kFolder + "UploadBinaryFile.php", "*OK* stored");
    NetTestFolder files;
    NetTestFolder::write(files / "a.zip", "zipbytes");
    world.runtime().makeCurrent();
    // A time scale of zero stops game time while frames go on. The 1800 frames below would be 30
    // seconds at normal speed, well past the ten after which a stalled compiled request fails.
    world.runtime().clock().setTimeScale(0.0f);
    const auto handle = world.runtime().tasks().start(NetCommon::UploadFile((files / "a.zip").string(), "a.zip"), nullptr);
    world.frames(60 * 30);  // half a minute of frames, no game time
    EXPECT_TRUE(handle.running());
    // Still the empty text left by the reset at the start of the world: a task that is waiting
    // reports nothing.
    EXPECT_EQ(NetCommon::executedRequestResponce, "");
    server.release();
    // run() starts its own task and so can't be used for one that is already running. Game time
    // stays stopped here, so the upload has to finish on the answer alone. The sleep on every
    // frame gives the server thread at least four seconds in all before the loop gives up.
    for (int i = 0; i < 20000 && handle.running(); ++i) {
        world.frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(NetCommon::executedRequestResponce, "*OK* : *OK* stored");
    const auto got = server.last();
    // Stops the test if the part is missing, since the next line dereferences what find returns.
    ASSERT_EQ(got.files.count("file"), 1u);
    EXPECT_EQ(got.files.find("file")->second.content, "zipbytes");
}

TEST_F(NetTasksTest, UploadJudgesOnlyTheTransport) {
    // A refusal sent with status 200 still counts as a completed upload: the text is passed on
    // behind "*OK* : " for the caller to read.
    server.answer(kFolder + "UploadBinaryFile.php", "refused: too large");
    NetTestFolder files;
    NetTestFolder::write(files / "a.zip", "z");
    run(NetCommon::UploadFile((files / "a.zip").string(), "a.zip"));
    EXPECT_EQ(NetCommon::executedRequestResponce, "*OK* : refused: too large");

    // The local file does not exist, so the task has to end with a failure of its own and replace
    // the success left by the upload above.
    run(NetCommon::UploadFile((files / "missing.zip").string(), "missing.zip"));
    EXPECT_EQ(NetCommon::executedRequestResponce.rfind("FAIL : ", 0), 0u);
    EXPECT_EQ(NetCommon::executedRequestResponce.find("*OK*"), std::string::npos);
}

TEST_F(NetTasksTest, UploadProgressReachesTheWholeBodyAndLeavesTheOutcomeAsItWas) {
    server.answer(kFolder + "UploadBinaryFile.php", "*OK* stored a.zip");
    NetTestFolder files;
    // Large enough for the size of the body to be compared with that of the file: the total must
    // exceed these 200,000 bytes because the multipart framing is counted too.
    const std::string bytes(200'000, 'z');
    NetTestFolder::write(files / "a.zip", bytes);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    // The callback writes to a local vector by reference, which works because run() returns only
    // after the task has ended or the frame limit has failed the test.
    run(NetCommon::UploadFile((files / "a.zip").string(), "a.zip",
                              [&](std::uint64_t sent, std::uint64_t total) { told.emplace_back(sent, total); }));
    EXPECT_EQ(NetCommon::executedRequestResponce, "*OK* : *OK* stored a.zip");
    ASSERT_FALSE(told.empty());
    const auto [sent, total] = told.back();
    EXPECT_GT(total, bytes.size()) << "the multipart body holds the file and its fields";
    EXPECT_EQ(sent, total);
    // Progress may repeat a value but must never go back.
    for (std::size_t i = 1; i < told.size(); ++i) EXPECT_GE(told[i].first, told[i - 1].first);
    EXPECT_EQ(server.last().files.find("file")->second.content, bytes);
}

TEST_F(NetTasksTest, TheRequestAfterAnUploadPresentsTheTokenItsAnswerCarried) {
    const std::string token = "0123456789abcdef0123456789abcdef";
    // The token is the text after "upload=" at the end of the answer. The upload task keeps it,
    // and the next compiled request for the same archive name sends it as uploadToken.
    server.answer(kFolder + "UploadBinaryFile.php", "*OK* stored f.zip (1 bytes) upload=" + token);
    server.answer(kFolder + "gameDataAccess.php", "***OK*** build request recorded");
    NetTestFolder files;
    NetTestFolder::write(files / "f.zip", "z");
    run(NetCommon::UploadFile((files / "f.zip").string(), "f.zip"));
    run(NetCommon::insertCompiledGameRequest("nick", "game", "uid", "a@b.c", "TYPE=LINUX", "f.zip"));
    const auto withToken = server.last();
    // The count is checked first because the following line dereferences the result of find.
    ASSERT_EQ(withToken.params.count("uploadToken"), 1u);
    EXPECT_EQ(withToken.params.find("uploadToken")->second, token);
    // A request for another archive presents nothing.
    run(NetCommon::insertCompiledGameRequest("nick", "game", "uid", "a@b.c", "TYPE=LINUX", "other.zip"));
    EXPECT_EQ(server.last().params.count("uploadToken"), 0u);

    // An older service's answer carries no token: the request that follows presents none.
    TestHttpServer older;
    // The same archive name is uploaded again on purpose: a token kept from the first server would
    // match it and show up in the request below.
    older.answer(kFolder + "UploadBinaryFile.php", "*OK* stored f.zip (1 bytes)");
    older.answer(kFolder + "gameDataAccess.php", "***OK*** build request recorded");
    forgeon::net::Settings::shared().set("service.base_url", older.base());
    run(NetCommon::UploadFile((files / "f.zip").string(), "f.zip"));
    EXPECT_EQ(NetCommon::executedRequestResponce, "*OK* : *OK* stored f.zip (1 bytes)");
    run(NetCommon::insertCompiledGameRequest("nick", "game", "uid", "a@b.c", "TYPE=LINUX", "f.zip"));
    EXPECT_EQ(older.last().params.count("uploadToken"), 0u);
}

TEST_F(NetTasksTest, CountryLookupStoresTheCodeOrXX) {
    server.answer("/geo", R"({"ip": "127.0.0.1", "country": "FR"})");
    server.answer("/geo-bad", R"({"ip": "127.0.0.1"})");
    // The body names a valid country but the status is 500, so the lookup must ignore it and store
    // XX.
    server.answer("/geo-err", R"({"country": "FR"})", 500);
    const std::pair<std::string, std::string> cases[] = {{"/geo", "FR"}, {"/geo-bad", "XX"}, {"/geo-err", "XX"}};
    for (const auto& [path, code] : cases) {
        // A value that no case expects, so a lookup that stores nothing fails the check instead of
        // passing on an earlier result.
        engine::Preferences::shared().setString("countryCode", "old");
        forgeon::net::Settings::shared().set("geolocation.url", server.url(path));
        run(NetCommon::GetCountryCodeViaIP());
        EXPECT_EQ(engine::Preferences::shared().getString("countryCode"), code) << path;
    }
}

// These calls return their result directly and need no frames. The address is cut out of the HTML
// page, while the content of the switch file comes back unchanged, line break included.
TEST_F(NetTasksTest, BlockingLookups) {
    server.answer("/_dev/ipecho", "<html><body>Current IP Address: 127.0.0.1</body></html>");
    EXPECT_EQ(NetCommon::LocalIPAddress(), "127.0.0.1");
    server.answer(kFolder + "checkForSendMailToKel.txt", "0\n");
    EXPECT_EQ(NetCommon::checkIfSendEMailToKel(), "0\n");

    forgeon::net::Settings::shared().set("service.base_url", "http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()));
    EXPECT_EQ(NetCommon::LocalIPAddress(), "0.0.0.0");
    // Without a server the answer is "0", the value with which sendEMail holds back mail to the
    // suppressed recipient.
    EXPECT_EQ(NetCommon::checkIfSendEMailToKel(), "0");
}

TEST_F(NetTasksTest, DownloadReplacesOnlyOnSuccess) {
    server.answer(kFolder + "gamesDataFiles/u_g_KelCompressed.zip", "archive bytes");
    const auto data = world.dataFolder();
    EXPECT_TRUE(NetCommon::downloadFileFromWeb("u_g_KelCompressed.zip", "restored"));
    // The second argument names both the folder and the archive in it: "restored" gives
    // restored/restored.zip below the data folder.
    EXPECT_EQ(NetTestFolder::read(data / "restored" / "restored.zip"), "archive bytes");

    EXPECT_FALSE(NetCommon::downloadFileFromWeb("absent.zip", "restored"));  // 404
    EXPECT_EQ(NetTestFolder::read(data / "restored" / "restored.zip"), "archive bytes");
    // The archive exists on the server, so only the target name can be the reason for the refusal:
    // "../outside" would leave the data folder.
    EXPECT_FALSE(NetCommon::downloadFileFromWeb("u_g_KelCompressed.zip", "../outside"));
    EXPECT_FALSE(std::filesystem::exists(data.parent_path() / "outside"));
    for (const auto& e : std::filesystem::directory_iterator(data / "restored")) {
        EXPECT_EQ(e.path().filename(), "restored.zip");  // no temporary left behind
    }
}

TEST_F(NetTasksTest, PackingTasksLeaveTheirOutcome) {
    // Puts a package into the data folder first, so there is something to pack.
    NetTestFolder::write(world.dataFolder() / "1_GAME_COMPLETE_g", "pkg");
    run(NetCommon::CompressZip(world.dataFolder().string(), "1_g_KelCompressed.zip"));
    EXPECT_EQ(NetCommon::executedRequestResponce, "*OK*");
    EXPECT_TRUE(std::filesystem::exists(world.dataFolder() / "1_g_KelCompressed.zip"));
    // Both tasks report the same "*OK*", so without clearing, the second check could pass on the
    // first outcome.
    NetCommon::executedRequestResponce.clear();
    // The limit of one frame makes this stricter than the other runs: the stream must be packed by
    // the end of the first frame.
    run(NetCommon::Compress(world.dataFolder().string(), "stream.bin"), 1);
    EXPECT_EQ(NetCommon::executedRequestResponce, "*OK*");
}

TEST_F(NetTasksTest, MailerScriptWithDefaultsAndItsVerdict) {
    server.answer("/_newapps/PHPMailer/KelMailer.php", "*OK* mail sent");
    // The line break in the subject would begin a new mail header if it were passed on, so the
    // subject that reaches the script must contain neither character. Image, sender address and
    // sender name are left out here to show their defaults.
    run(KelFinalSendEMail::sendEMailPhp("to@x.org", "Subject\r\nBcc: evil@x.org", {"A", "B"}));
    EXPECT_TRUE(KelFinalSendEMail::sendResult);
    const auto got = server.last();
    EXPECT_EQ(got.params.find("mailFrom")->second, "support@forgeon.example");
    EXPECT_EQ(got.params.find("mailFromName")->second, "Forgeon Support");
    EXPECT_EQ(got.params.find("imageBelow")->second, "OrlinLogo.png");
    // Each line is followed by a break and one more closes the text: A and B give
    // "A<br>B<br><br>".
    EXPECT_EQ(got.params.find("body")->second, "A<br>B<br><br>");
    EXPECT_EQ(got.params.find("subject")->second.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(got.body.rfind("mailFrom=", 0), 0u);

    // Two ways to fail: an error status, and a 200 whose text lacks the OK mark.
    const std::pair<std::string, int> refusals[] = {{"FAIL : the mail could not be sent", 502}, {"no marker", 200}};
    for (const auto& [answer, status] : refusals) {
        TestHttpServer other;
        other.answer("/_newapps/PHPMailer/KelMailer.php", answer, status);
        forgeon::net::Settings::shared().set("service.base_url", other.base());
        KelFinalSendEMail::sendResult = false;
        // Passes the optional arguments, so the image checked below must be "pic.png" and not the
        // default. The list of body lines may be empty.
        run(KelFinalSendEMail::sendEMailPhp("to@x.org", "s", {}, "pic.png", "me@x.org", "Me"));
        EXPECT_FALSE(KelFinalSendEMail::sendResult) << answer;
        EXPECT_EQ(other.last().params.find("imageBelow")->second, "pic.png");
    }
}

}  // namespace

namespace {

// The test platform keeps a list of the addresses it was asked to open, which shows the finished
// link. The line break in the body travels as %0a and the ampersand as %26, so neither can end the
// body or start another field.
TEST(MailLinkOpening, GoesThroughThePlatformWithEscapedTexts) {
    testsupport::TestWorld world;
    world.runtime().makeCurrent();
    NetCommon::SendEmailByOpenURL("dev@x.org", "From : A & B", "Your Question\nline 2");
    const auto& opened = world.runtime().platform().openedUrls();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), "mailto:dev@x.org?subject=From%20%3a%20A%20%26%20B&body=Your%20Question%0aline%202");
}

}  // namespace
