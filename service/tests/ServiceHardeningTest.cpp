/*
 * Checks what the service keeps on disk and to whom it credits things: file permissions, leftovers
 * of broken uploads, the upload behind a build request, limits per address and racing
 * registrations. Most requests leave through exchange() from a chosen loopback address, and the
 * effects are then read from the answers and straight from the service's database and archives.
 * Settings and prepared files must be in place before the first post(), get() or service(), which
 * starts the service. The rate limiter is also tested alone with made-up times, so nothing waits
 * for a window to pass.
 */
#include "base/PostRateLimiter.h"
#include "RawHttpClient.h"
#include "ServiceFixture.h"

#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>
#include <sstream>

namespace forgeon::service::testing {
namespace {

using namespace std::chrono_literals;

const std::string board = serviceFolder + "kelForum.php";
const std::string upload = serviceFolder + "UploadBinaryFile.php";
const std::string buildRequests = serviceFolder + "gameDataAccess.php";

unsigned permissionsOf(const std::filesystem::path& path) {
    struct stat info {};
    // The value lies outside the 0777 mask used below, so a missing file can never equal the
    // permissions of an existing one.
    if (::stat(path.c_str(), &info) != 0) return 01000;  // marks a missing file
    return info.st_mode & 0777u;
}

// Returns a whole request, ready to send. Values go in unescaped, so an "&" or "%" in one of them
// would change the fields.
std::string boardPost(const std::string& name, const std::string& email, const std::string& message) {
    return formPost(board, "action=insert&name=" + name + "&country=IT&email=" + email +
                               "&avatar=1&platform=1&emoticon=0&message=" + message);
}

// Carries no upload token, so the service has only the sender's address and the file name to find
// the matching upload. The email is already percent-encoded.
std::string buildRequestPost(const std::string& dataFileName, const std::string& uniqueId) {
    return formPost(buildRequests, "action=insert&name=Mario&dataFileName=" + dataFileName +
                                       "&gameType=0&country=IT&description=d&sceneName=NULL&uniqueId=" + uniqueId +
                                       "&gameName=Castle&userIcon=NULL&jobdone=0&builded=0&email=m%40example.com");
}

// Sends one whole request from an address and returns the answer.
std::string exchange(int port, const std::string& from, const std::string& request) {
    // The connection lives for this one exchange. A failed send gives an empty answer.
    RawHttpClient client(port, from);
    if (!client.send(request)) return {};
    return client.readAnswer();
}

using ServiceHardeningTest = ServiceFixture;

TEST_F(ServiceHardeningTest, DatabaseAndItsLogFilesAreReadableByTheOwnerOnly) {
    // A database made earlier under a loose mask is tightened too.
    std::ofstream(settings_.dbFile).close();
    // Set explicitly, since the mask of the test run may have created the file with tighter
    // permissions already.
    std::filesystem::permissions(settings_.dbFile, std::filesystem::perms(0644));
    // Starts the service and writes a row, so that SQLite's -wal and -shm files exist. They are
    // checked while the service still has the database open.
    ASSERT_EQ(post("playersData.php", {{"name", "Mario"}, {"password", "password"}}).status, 200);
    const std::string db = settings_.dbFile.string();
    for (const std::string& file : {db, db + "-wal", db + "-shm"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(permissionsOf(file), 0600u);
    }
}

TEST_F(ServiceHardeningTest, UploadsLeftHalfWrittenByAKilledServiceAreSweptAtStart) {
    const auto incoming = settings_.filesDir / ".incoming";
    // Laid out before the service starts. The nested folder makes sure the sweep removes whole
    // trees and not just plain files.
    std::filesystem::create_directories(incoming / "nested");
    std::ofstream(incoming / "upload-abc123") << std::string(1000, 'x');
    std::ofstream(incoming / "nested" / "part") << "y";
    std::filesystem::create_directories(settings_.filesDir / "gamesDataFiles");
    std::ofstream(settings_.filesDir / "gamesDataFiles" / "kept.zip") << "stored before";

    // This first request starts the service and with it the sweep, which must leave stored
    // archives alone.
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/kept.zip").body, "stored before");
    // is_empty throws for a path that does not exist, so the folder itself has to survive the
    // sweep.
    EXPECT_TRUE(std::filesystem::is_empty(incoming));
}

// The token an upload's answer carries.
std::string tokenOf(const std::string& answer) {
    // Searches from the end for the last marker and skips its 8 characters. Without a marker the
    // result is empty, which the length checks of the callers then catch.
    const auto at = bodyOf(answer).rfind(" upload=");
    return at == std::string::npos ? std::string() : bodyOf(answer).substr(at + 8);
}

TEST_F(ServiceHardeningTest, TwoDevicesBehindOneAddressEachGetTheirOwnUpload) {
    settings_.buildWorkers = 0;
    const int port = service().port();
    // All requests name the same file and come from the same address, so the token is all that can
    // tell the two uploads apart.
    const auto requestWith = [](const std::string& token, const std::string& uid) {
        return formPost(buildRequests, "action=insert&name=Mario&dataFileName=uid7_Castle.zip&gameType=0&country=IT"
                                       "&description=d&sceneName=NULL&uniqueId=" + uid +
                                       "&gameName=Castle&userIcon=NULL&jobdone=0&builded=0&email=m%40example.com"
                                       "&uploadToken=" + token);
    };
    // Both devices reach the service from the same address (a home router, the reverse proxy), and the
    // second one sends its archive before the first one's request arrives.
    const std::string first = tokenOf(exchange(port, "127.0.0.40", uploadPost(upload, "uid7_Castle.zip", "first device")));
    const std::string second = tokenOf(exchange(port, "127.0.0.40", uploadPost(upload, "uid7_Castle.zip", "second device")));
    // The tokens must be present and different before they are used, or the ties checked below
    // would mean nothing.
    ASSERT_EQ(first.size(), 32u);
    ASSERT_EQ(second.size(), 32u);
    EXPECT_NE(first, second);
    ASSERT_EQ(statusOf(exchange(port, "127.0.0.40", requestWith(first, "uid7"))), 200);
    ASSERT_EQ(statusOf(exchange(port, "127.0.0.40", requestWith(second, "uid8"))), 200);
    // A token that no upload carried ties the request to nothing.
    ASSERT_EQ(statusOf(exchange(port, "127.0.0.40", requestWith(std::string(32, '0'), "uid9"))), 200);

    const auto uploads = service().database().archiveUploads().value();
    ASSERT_EQ(uploads.size(), 2u);
    const auto requests = service().database().buildRequests().value();
    ASSERT_EQ(requests.size(), 3u);
    // Tying by the latest upload of that name would give the first request uploads[1], the second
    // device's archive.
    EXPECT_EQ(requests[0].uploadId, uploads[0].id);
    EXPECT_EQ(requests[1].uploadId, uploads[1].id);
    EXPECT_EQ(requests[2].uploadId, std::nullopt);
    // The store keeps a digest of each token, never the token itself.
    for (const auto& kept : uploads) {
        // 64 characters are stored where the client was given 32.
        EXPECT_EQ(kept.ownerToken.size(), 64u);
        EXPECT_NE(kept.ownerToken, first);
    }
}

TEST_F(ServiceHardeningTest, BuildRequestIsTiedToItsOwnUploadEvenWhenAnotherClientReusesTheName) {
    const int port = service().port();
    ASSERT_EQ(statusOf(exchange(port, "127.0.0.21", uploadPost(upload, "uid7_Castle.zip", "Mario's game"))), 200);
    // Someone else sends an archive of the same name before Mario's request arrives.
    ASSERT_EQ(statusOf(exchange(port, "127.0.0.66", uploadPost(upload, "uid7_Castle.zip", "someone else's"))), 200);
    ASSERT_EQ(bodyOf(exchange(port, "127.0.0.21", buildRequestPost("uid7_Castle.zip", "uid7"))),
              "***OK*** build request recorded");
    // A request without an upload of its own is recorded but tied to nothing.
    ASSERT_EQ(statusOf(exchange(port, "127.0.0.33", buildRequestPost("uid7_Castle.zip", "uid9"))), 200);

    const auto requests = service().database().buildRequests();
    ASSERT_TRUE(requests);
    ASSERT_EQ(requests.value().size(), 2u);
    ASSERT_TRUE(requests.value()[0].uploadId.has_value());
    EXPECT_FALSE(requests.value()[1].uploadId.has_value());
    // Follows the tie all the way, from request to upload, to version, to bytes, because an id
    // alone would not show whose archive it is.
    const auto tied = service().database().archiveUpload(*requests.value()[0].uploadId);
    ASSERT_TRUE(tied && tied.value());
    // The opened version comes with a descriptor and its size. The test closes the descriptor
    // itself after reading.
    auto version = service().archives().openVersion(tied.value()->version);
    ASSERT_TRUE(version);
    std::string bytes(version->bytes, '\0');
    // Reads from offset 0 and insists on the full length, so a short read cannot pass for the
    // content.
    EXPECT_EQ(::pread(version->fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    ::close(version->fd);
    EXPECT_EQ(bytes, "Mario's game");

    // A second request from Mario does not claim the same upload again.
    ASSERT_EQ(statusOf(exchange(port, "127.0.0.21", buildRequestPost("uid7_Castle.zip", "uid7"))), 200);
    // The only upload from this address already belongs to request 0, so the third request, at
    // index 2, stays without one.
    EXPECT_FALSE(service().database().buildRequests().value()[2].uploadId.has_value());
}

TEST_F(ServiceHardeningTest, BoardListsOnlyTheNewestMessagesAndNoAddresses) {
    settings_.boardMessages = 5;
    service();
    // Inserts straight into the database, which passes by the limit on posts per minute. The
    // service has to be running first, since it opens the database.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(service().database().insertForumMessage(
            {"Mario", "IT", "mario@example.com", "1", "1", "0", "message " + std::to_string(i)}));
    const auto list = post("kelForum.php", {{"action", "getData"}});
    ASSERT_EQ(list.status, 200);
    std::string expected;
    // Of messages 0 to 11 the newest five are 7 to 11, listed oldest first. The stored email
    // address appears as "none".
    for (int i = 7; i < 12; ++i) expected += "Mario#IT#none#1#1#0#message " + std::to_string(i) + "\n";
    EXPECT_EQ(list.body, expected);
    EXPECT_EQ(list.body.find('@'), std::string::npos);
}

TEST_F(ServiceHardeningTest, BoardPostsAreLimitedPerAddress) {
    settings_.boardPostsPerMinute = 3;
    const int port = service().port();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(statusOf(exchange(port, "127.0.0.41", boardPost("Spam", "none", "hello"))), 200) << i;
    EXPECT_EQ(statusOf(exchange(port, "127.0.0.41", boardPost("Spam", "none", "hello"))), 429);
    EXPECT_EQ(statusOf(exchange(port, "127.0.0.42", boardPost("Other", "none", "hi there"))), 200);
    // Three posts from the first address and one from the second. The refused one must not have
    // been stored.
    EXPECT_EQ(service().database().forumMessages().value().size(), 4u);
}

// Eight racers try the same forty names at once, so each name has one winner and seven losers, and
// an answer may only promise what the file really holds.
TEST_F(ServiceHardeningTest, RacingRegistrationsSharingCommitsKeepEveryAcknowledgedNameExactlyOnce) {
    const int port = service().port();
    std::atomic<int> acknowledged{0};
    std::atomic<int> taken{0};
    std::vector<std::thread> racers;
    for (int t = 0; t < 8; ++t) {
        racers.emplace_back([&, t] {
            // A separate address for each racer keeps the 320 attempts from counting against one
            // address's registration limit.
            RawHttpClient client(port, "127.0.0." + std::to_string(50 + t));
            // Every racer tries every name, each in its own order, so batches mix winners and losers.
            for (int i = 0; i < 40; ++i) {
                // 7 and 40 share no factor, so i * 7 reaches all forty names once, and t * 5
                // shifts the start: racer 0 goes 0, 7, 14 and racer 1 goes 5, 12, 19.
                const int n = (i * 7 + t * 5) % 40;
                // A racer that loses its connection gives up, which leaves the totals short and
                // fails the test.
                if (!client.send(formPost(serviceFolder + "playersData.php",
                                          "name=racer" + std::to_string(n) + "&password=password"))) return;
                const auto body = bodyOf(client.readAnswer());
                if (body == "***OK*** player registered") ++acknowledged;
                else if (body == "false : the name is already taken") ++taken;
            }
        });
    }
    for (auto& racer : racers) racer.join();
    EXPECT_EQ(acknowledged, 40);
    // 320 attempts less 40 winners leave 280. An answer with any other text counts in neither
    // total and so shows up here.
    EXPECT_EQ(taken, 8 * 40 - 40);
    // Stopped first, so the second reader sees the finished file. TearDown calls stop() again, so
    // it has to bear being called twice.
    service().stop();

    // What a fresh reader finds in the file is what was acknowledged.
    ServiceDatabase reopened;
    ASSERT_TRUE(reopened.open(settings_.dbFile));
    const auto players = reopened.players();
    ASSERT_TRUE(players);
    std::set<std::string> names;
    for (const auto& p : players.value()) names.insert(p.name);
    // Forty rows and forty distinct names together rule out both a lost name and a doubled one.
    EXPECT_EQ(players.value().size(), 40u);
    EXPECT_EQ(names.size(), 40u);
}

// Two posts are allowed in 60 seconds. Time is passed in by the caller, so the test can step
// through the window at once.
TEST(PostRateLimiterTest, AnAddressMayPostAgainOnceItsWindowHasPassed) {
    PostRateLimiter limiter(2, std::chrono::seconds(60));
    // An hour after the clock's zero, so looking back one window never goes below zero.
    const auto start = PostRateLimiter::Clock::time_point{} + std::chrono::hours(1);
    EXPECT_TRUE(limiter.allow("a", start));
    EXPECT_TRUE(limiter.allow("a", start + 10s));
    EXPECT_FALSE(limiter.allow("a", start + 20s));
    EXPECT_TRUE(limiter.allow("b", start + 20s));
    // Refusals must not count as posts: if those at 20 s and 59 s did, the one at 61 s would find
    // the window full.
    EXPECT_FALSE(limiter.allow("a", start + 59s));
    EXPECT_TRUE(limiter.allow("a", start + 61s));   // the first post has left the window
    EXPECT_FALSE(limiter.allow("a", start + 62s));  // the second has not
    // The post at 10 s has now left and only the one at 61 s remains, so there is room for one
    // more.
    EXPECT_TRUE(limiter.allow("a", start + 71s));
}

}  // namespace
}  // namespace forgeon::service::testing
