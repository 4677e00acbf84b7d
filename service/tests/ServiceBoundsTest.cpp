// Answers, logs and descriptors stay bounded whatever clients do: lists have a size, clients that never
// read cost little, a log nobody reads never stops serving, and running out of descriptors costs a line
// a second, not one per refused connection.
#include "RawHttpClient.h"
#include "ServiceFixture.h"
#include "ServiceProcess.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

namespace forgeon::service::testing {
namespace {

using namespace std::chrono_literals;

// Drives the service in two ways. Tests that change settings or look into the stores run it
// in-process through the fixture, where settings_ has to be filled before the first post(), get()
// or service(), because that call starts the service with them. Tests about memory, stderr or
// descriptors start the program itself through RunningService, so that what they measure or limit
// belongs to a process of its own, and they pass settings as flags. Where limits count per
// address, RawHttpClient sends from chosen loopback addresses, so one machine can play many
// clients.
const std::string board = serviceFolder + "kelForum.php";

// Returns the form body only, without request line or headers. The message goes in unescaped, so
// callers pass plain characters. The fixed fields come back in the list as "Mario#IT#none#1#1#0#",
// which the size check on the whole board counts on.
std::string boardPost(const std::string& message) {
    return "action=insert&name=Mario&country=IT&email=none&avatar=1&platform=1&emoticon=0&message=" + message;
}

// The program on a free port, and its address.
struct RunningService {
    // Waits for the first line of output, which is the only place the port is known: the program
    // is told to listen on port 0 and the system picks a free one.
    RunningService(const std::filesystem::path& folder, std::vector<std::string> extra, ServiceProcessOptions options = {})
        : process(withArguments(folder, std::move(extra)), {}, folder / "stderr.log", options) {
        const std::string line = process.firstLine();
        if (line.rfind("listening on 127.0.0.1:", 0) != 0) throw std::runtime_error("did not start: " + line);
        port = std::stoi(line.substr(line.rfind(':') + 1));
    }
    // Static because it runs in the initialiser list, before the object is complete. The flags of
    // the test come after the common ones.
    static std::vector<std::string> withArguments(const std::filesystem::path& folder, std::vector<std::string> extra) {
        std::vector<std::string> args{"forgeon-service", "--listen", "127.0.0.1:0", "--db", (folder / "s.db").string(),
                                      "--files", (folder / "files").string(), "--build-workers", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // Resident memory in bytes.
    std::size_t residentBytes() const {
        // Linux reports the figure in kB: in "VmRSS:   112640 kB" the label takes six characters,
        // stoull skips the blanks and stops at the unit, and 112640 * 1024 gives 115343360 bytes.
        std::ifstream status("/proc/" + std::to_string(process.pid()) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
        // Reached when the status file cannot be read, for instance because the process is gone,
        // or has no such line.
        return 0;
    }
    ServiceProcess process;
    int port = 0;
};

// Reads in binary so that bytes arrive unchanged. A file that cannot be opened gives an empty
// string, just as an empty file does.
std::string readFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using ServiceBoundsTest = ServiceFixture;

// Checks both sides of the message limit: 2000 characters are stored and 2001 are refused. A name
// of 201 is refused as well, although its message is short.
TEST_F(ServiceBoundsTest, BoardPostsAndTheBuildListHaveABoundedSize) {
    settings_.listedBuilds = 3;
    settings_.buildWorkers = 0;
    const auto longest = post("kelForum.php", {{"action", "insert"}, {"name", "Mario"}, {"message", std::string(2000, 'm')}});
    EXPECT_EQ(longest.body, "*OK* message stored");
    const auto tooLong = post("kelForum.php", {{"action", "insert"}, {"name", "Mario"}, {"message", std::string(2001, 'm')}});
    EXPECT_EQ(tooLong.status, 413);
    EXPECT_EQ(post("kelForum.php", {{"action", "insert"}, {"name", std::string(201, 'n')}, {"message", "hi"}}).status, 413);

    // recordBuildRequest throws unless the request was recorded, so ids 1 to 5 exist in the new
    // database. With three listed, the list holds 3, 4 and 5: the newest, but oldest first.
    for (int i = 1; i <= 5; ++i) recordBuildRequest("m@example.com", "uid" + std::to_string(i));
    const auto list = nlohmann::json::parse(get(serviceFolder + "builds.json").body);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["id"], 3);
    EXPECT_EQ(list[2]["id"], 5);
}

// The limit of twenty uploads is left at its default, while build requests and registrations are
// lowered to two so that the third of each is refused. Each part varies what it does not test, so
// that only one counter can be full.
TEST_F(ServiceBoundsTest, QuotasRefuseThe21stUploadFromOneAddressOrDeviceAndExcessRequests) {
    settings_.buildWorkers = 0;
    settings_.buildRequestsPerHour = 2;
    settings_.registrationsPerMinute = 2;
    const int port = service().port();
    const std::string upload = serviceFolder + "UploadBinaryFile.php";
    const std::string archive(1024 * 1024, 'a');
    // Opens a new connection for each upload, so the quota has to follow the address and not the
    // connection.
    const auto sendFrom = [&](const std::string& address, const std::string& name) {
        RawHttpClient client(port, address);
        client.send(uploadPost(upload, name, archive));
        return client.readAnswer();
    };
    // Every upload has a different uid, so no device comes near its own quota and only the address
    // can be refused next.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(statusOf(sendFrom("127.0.0.60", "uid" + std::to_string(i) + "_Castle.zip")), 200) << i;
    const std::string refused = sendFrom("127.0.0.60", "uid99_Castle.zip");
    EXPECT_EQ(statusOf(refused), 429);
    EXPECT_EQ(bodyOf(refused), "refused: too many uploads from this address; wait an hour");
    // The first accepted upload for uid99. The refusal just before must not have used up any of
    // the device's quota: this one and the nineteen below make exactly twenty, and the last of
    // them would fail if the refused one counted.
    EXPECT_EQ(statusOf(sendFrom("127.0.0.61", "uid99_Castle.zip")), 200) << "another address has its own quota";
    // One player's device, whatever address it comes from.
    for (int i = 0; i < 19; ++i) ASSERT_EQ(statusOf(sendFrom("127.0.1." + std::to_string(i + 1), "uid99_Castle.zip")), 200);
    // This address has sent nothing before, so only the device's count can refuse it.
    EXPECT_EQ(statusOf(sendFrom("127.0.2.1", "uid99_Castle.zip")), 429);

    // These go through the fixture's own client and use up the hourly limit of two. The third is
    // posted by hand because recordBuildRequest would throw on the refusal that is expected here.
    recordBuildRequest("m@example.com", "uid1");
    recordBuildRequest("m@example.com", "uid2");
    const auto third = post("gameDataAccess.php", {{"action", "insert"}, {"name", "Mario"}, {"dataFileName", "d.zip"},
                                                   {"gameType", "0"}, {"country", "IT"}, {"description", "d"},
                                                   {"sceneName", "NULL"}, {"uniqueId", "uid3"}, {"gameName", "Castle"},
                                                   {"userIcon", "NULL"}, {"jobdone", "0"}, {"builded", "0"},
                                                   {"email", "m@example.com"}});
    EXPECT_EQ(third.status, 429);
    EXPECT_EQ(third.body, "refused: too many build requests from this address; wait an hour");

    // Three different names, so the third is refused for the rate and not because its name is
    // taken.
    EXPECT_EQ(post("playersData.php", {{"name", "A"}, {"password", "password"}}).status, 200);
    EXPECT_EQ(post("playersData.php", {{"name", "B"}, {"password", "password"}}).status, 200);
    EXPECT_EQ(post("playersData.php", {{"name", "C"}, {"password", "password"}}).status, 429);
}

// The budget is 3145728 bytes, exactly three bare archives. The multipart framing around each one
// is what takes the third upload over it, so a change to the archive size or the budget has to
// keep that margin in mind.
TEST_F(ServiceBoundsTest, UploadBytesFromOneAddressHaveABudgetJudgedByTheHeadOrTheStoredSize) {
    settings_.buildWorkers = 0;
    settings_.uploadBytesPerHour = 3 * 1024 * 1024;
    const int port = service().port();
    const std::string upload = serviceFolder + "UploadBinaryFile.php";
    const std::string archive(1024 * 1024, 'a');
    // Takes a whole request, unlike the helper of the same name above, so that the chunked form
    // can be sent through it too.
    const auto sendFrom = [&](const std::string& address, const std::string& request) {
        RawHttpClient client(port, address);
        client.send(request);
        return client.readAnswer();
    };
    // Two uploads of a little over 1 MB each fit; the third would pass the budget by its announced length.
    ASSERT_EQ(statusOf(sendFrom("127.0.0.70", uploadPost(upload, "uid1_Castle.zip", archive))), 200);
    ASSERT_EQ(statusOf(sendFrom("127.0.0.70", uploadPost(upload, "uid2_Castle.zip", archive))), 200);
    const std::string refused = sendFrom("127.0.0.70", uploadPost(upload, "uid3_Castle.zip", archive));
    EXPECT_EQ(statusOf(refused), 429);
    EXPECT_EQ(bodyOf(refused), "refused: too many bytes uploaded from this address; wait an hour");
    EXPECT_EQ(statusOf(sendFrom("127.0.0.71", uploadPost(upload, "uid3_Castle.zip", archive))), 200)
        << "another address has its own budget";
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/uid3_Castle.zip").body.size(), archive.size());

    // A chunked upload has no length in its head: it is charged its stored size, and refused once over.
    std::string chunked = uploadPost(upload, "uid4_Castle.zip", archive);
    // Steps over the blank line, so the head keeps its terminator and the body begins at the first
    // boundary.
    const auto headEnd = chunked.find("\r\n\r\n") + 4;
    std::string head = chunked.substr(0, headEnd);
    const std::string body = chunked.substr(headEnd);
    // Swaps the header's text but leaves its line end in place. Both headers together would be
    // contradictory, so the length must go.
    const auto length = head.find("Content-Length:");
    head.replace(length, head.find("\r\n", length) - length, "Transfer-Encoding: chunked");
    // A chunk announces its size in hexadecimal. Even a 64-bit size needs only 16 digits, a line
    // end and the terminator, 19 bytes in all.
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    // The whole body travels as one chunk, and the chunk of size 0 with the empty line after it
    // ends the request.
    const std::string request = head + size + body + "\r\n0\r\n\r\n";
    EXPECT_EQ(statusOf(sendFrom("127.0.0.71", request)), 200);
    EXPECT_EQ(statusOf(sendFrom("127.0.0.71", request)), 429);
    // The refused repeat must leave the file stored before it in place, at full length.
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/uid4_Castle.zip").body.size(), archive.size());
}

TEST_F(ServiceBoundsTest, OldVersionsOfAnArchiveExpireUnlessAJobStillNeedsThem) {
    settings_.buildWorkers = 0;  // a recorded LINUX request stays queued
    settings_.keptVersions = 3;
    const int port = service().port();
    const std::string upload = serviceFolder + "UploadBinaryFile.php";
    // Reuses one archive name, so each call adds a version. The text carries the number by which
    // the versions are told apart later.
    const auto sendVersion = [&](int n) {
        RawHttpClient client(port);
        client.send(uploadPost(upload, "uid7_Castle.zip", "version " + std::to_string(n)));
        return statusOf(client.readAnswer());
    };
    ASSERT_EQ(sendVersion(1), 200);
    // The first version is what a queued build will read.
    ASSERT_EQ(post("gameDataAccess.php", {{"action", "insert"}, {"name", "Mario"}, {"dataFileName", "uid7_Castle.zip"},
                                          {"gameType", "0"}, {"country", "IT"}, {"description", "TYPE=LINUX$NONE=N"},
                                          {"sceneName", "NULL"}, {"uniqueId", "uid7"}, {"gameName", "Castle"},
                                          {"userIcon", "NULL"}, {"jobdone", "0"}, {"builded", "0"},
                                          {"email", "m@example.com"}})
                  .status,
              200);
    // Makes seven versions in all. The newest three are 5, 6 and 7, so 2, 3 and 4 go, while 1 is
    // older still but stays for the queued request.
    for (int n = 2; n <= 7; ++n) ASSERT_EQ(sendVersion(n), 200);

    // Compares contents, not file names, because the order of a directory listing is unspecified
    // and the naming of versions is not this test's concern.
    std::set<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(service().archives().versionFolder()))
        kept.insert(readFileText(entry.path()));
    EXPECT_EQ(kept, (std::set<std::string>{"version 1", "version 5", "version 6", "version 7"}));
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/uid7_Castle.zip").body, "version 7");
}

// Each part takes at most 55 bytes and carries an empty value, so the body stays below 300 kB. A
// limit on the size of the values alone would let it through.
TEST_F(ServiceBoundsTest, AMultipartBodyOfManyEmptyPartsIsRefusedByItsPartCount) {
    const int port = service().port();
    std::string body;
    for (int i = 0; i < 5000; ++i)
        body += "--b\r\nContent-Disposition: form-data; name=\"n" + std::to_string(i) + "\"\r\n\r\n\r\n";
    body += "--b--\r\n";
    RawHttpClient client(port);
    ASSERT_TRUE(client.send("POST " + serviceFolder + "UploadBinaryFile.php HTTP/1.1\r\nHost: x\r\n"
                            "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body));
    const std::string answer = client.readAnswer();
    EXPECT_EQ(statusOf(answer), 413) << answer;
    EXPECT_EQ(bodyOf(answer), "refused: the form fields are too large");
}

TEST_F(ServiceBoundsTest, TwentyClientsThatNeverReadAListKeepTheServiceSmall) {
    // Filling the board takes a hundred posts in quick succession from one address, so the limit
    // per minute is raised out of the way.
    RunningService running(folder_.path(), {"--board-posts-per-minute", "1000"});
    {
        httplib::Client client("127.0.0.1", running.port);
        // A megabyte a message would make each list answer a hundred megabytes; such posts are refused.
        const auto huge = client.Post(board.c_str(), boardPost(std::string(1024 * 1024, 'h')), "application/x-www-form-urlencoded");
        ASSERT_TRUE(huge && huge->status == 413);
        const std::string message(2000, 'x');
        for (int i = 0; i < 100; ++i) {
            const auto stored = client.Post(board.c_str(), boardPost(message), "application/x-www-form-urlencoded");
            ASSERT_TRUE(stored && stored->status == 200);
        }
    }
    // Measured once the board is full and the filling client is gone, so the stored messages are
    // not charged to the clients that follow.
    const std::size_t before = running.residentBytes();
    // Each asks for the whole board and the build list again and again, and reads nothing.
    std::vector<std::unique_ptr<RawHttpClient>> clients;
    std::string asks;
    // The requests are sent back to back on one connection without waiting for answers. Twenty
    // board lists of 202100 bytes each come to about 4 MB that a client leaves unread.
    for (int i = 0; i < 20; ++i) {
        asks += formPost(board, "action=getData");
        asks += "GET " + serviceFolder + "builds.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }
    for (int i = 0; i < 20; ++i) {
        clients.push_back(std::make_unique<RawHttpClient>(running.port, "127.0.0." + std::to_string(30 + i)));
        ASSERT_TRUE(clients.back()->send(asks));
    }
    std::this_thread::sleep_for(1s);  // let the service fill what it can; there is no event for "stuck"
    // Under the sanitizers the service starts at about 110 MB and every freed block is held a while,
    // so the bound is on what the clients add (a release build stays under 150 MB in all).
    const std::size_t during = running.residentBytes();
    EXPECT_LT(during - before, 100u * 1024 * 1024) << "before the clients: " << before << ", during: " << during;

    // Ordinary clients are still served.
    RawHttpClient ordinary(running.port, "127.0.0.99");
    ASSERT_TRUE(ordinary.send(formPost(board, "action=getData")));
    const std::string answer = ordinary.readAnswer();
    EXPECT_EQ(statusOf(answer), 200);
    // A line is 2000 characters of message and 21 around it, so a hundred lines make 202100 bytes.
    // The refused megabyte post must not appear among them.
    EXPECT_EQ(bodyOf(answer).size(), 100u * (2000 + std::string("Mario#IT#none#1#1#0#\n").size()));
}

TEST_F(ServiceBoundsTest, ALogThatNobodyReadsNeverStopsServing) {
    ServiceProcessOptions options;
    // A pipe takes only a limited amount before a blocking write waits for a reader, and here no
    // reader comes. A service that waited on its log would stop answering.
    options.stderrToUnreadPipe = true;
    RunningService running(folder_.path(), {}, options);
    httplib::Client client("127.0.0.1", running.port);
    // Turns a stalled service into a failed request after ten seconds, so the loop can name the
    // request that got no answer.
    client.set_read_timeout(10, 0);
    // Each request logs a line; far more than a pipe holds.
    for (int i = 0; i < 5000; ++i) {
        const auto answer = client.Get((serviceFolder + "checkForSendMailToKel.txt").c_str());
        ASSERT_TRUE(answer) << "request " << i << " was not answered";
        ASSERT_EQ(answer->status, 200);
    }
    // Stopping must work too while the pipe is still unread, and end with exit status 0.
    EXPECT_EQ(running.process.stopWith(SIGTERM), 0);
}

TEST_F(ServiceBoundsTest, RunningOutOfDescriptorsShedsConnectionsWithALineASecond) {
    ServiceProcessOptions options;
    options.openFiles = 128;
    // Both flags remove other reasons for closing a connection: all 300 come from one address, and
    // an idle one may wait 60 seconds for its header, far longer than the 10 seconds checked
    // below. What remains is the limit of 128 descriptors.
    RunningService running(folder_.path(), {"--connections-per-address", "1000", "--header-timeout", "60"}, options);
    {
        std::vector<std::unique_ptr<RawHttpClient>> idle;
        // With 128 descriptors, at least 172 of these connections cannot be held open.
        for (int i = 0; i < 300; ++i) idle.push_back(std::make_unique<RawHttpClient>(running.port));
        // The last of them were taken with the reserve descriptor and closed at once.
        EXPECT_TRUE(idle.back()->closedWithin(10s));
    }
    // The program is stopped before its log is read, so no line can be added during the count.
    running.process.stopWith(SIGTERM);
    std::ifstream log(folder_.path() / "stderr.log");
    int lines = 0;
    for (std::string line; std::getline(log, line);)
        if (line.find("out of file descriptors") != std::string::npos) ++lines;
    // Hundreds of refusals, a line a second at most (no line per refusal).
    EXPECT_LE(lines, 15);
}

}  // namespace
}  // namespace forgeon::service::testing
