#include "RawHttpClient.h"
#include "ServiceFixture.h"

#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace forgeon::service::testing {
namespace {

using namespace std::chrono_literals;

const std::string registration = serviceFolder + "playersData.php";
const std::string upload = serviceFolder + "UploadBinaryFile.php";
// Answers with the value of settings_.mailSwitch, "1" in these tests, which makes it a small
// request with a known body.
const std::string mailSwitch = serviceFolder + "checkForSendMailToKel.txt";

// extra holds whole header lines, each with its own CRLF. The last CRLF added here ends the head,
// so an extra without its line end would leave the head open.
std::string headOf(const std::string& method, const std::string& path, const std::string& extra) {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

class HttpServerTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        settings_.eventLoops = 1;  // the hardest case: every connection shares one loop
        settings_.mailSwitch = "1";
    }
    int port() { return service().port(); }
};

TEST_F(HttpServerTest, HundredsOfSlowAndIdleClientsDoNotKeepAnOrdinaryClientWaiting) {
    // The 300 held clients must stay under the cap for one address, or they would be refused
    // instead of held.
    settings_.connectionsPerAddress = 1000;
    std::vector<std::unique_ptr<RawHttpClient>> slow;
    for (int i = 0; i < 300; ++i) {
        slow.push_back(std::make_unique<RawHttpClient>(port()));
        ASSERT_TRUE(slow.back()->connected());
        // Half of them start a head and stop; the other half never send a byte.
        if (i % 2 == 0) {
            ASSERT_TRUE(slow.back()->send("POST " + registration + " HTTP/1.1\r\nHo"));
        }
    }
    // Turns starvation into a failure after five seconds instead of a long wait.
    http().set_read_timeout(5, 0);
    const auto answer = post("playersData.php", {{"name", "Patient"}, {"password", "password"}});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "***OK*** player registered");
    EXPECT_EQ(get(mailSwitch).body, "1");
}

TEST_F(HttpServerTest, AHeadDrippedByteByByteMeetsTheWholeHeadDeadline) {
    settings_.headerTimeout = 500ms;
    RawHttpClient dripper(port());
    // At 20 ms a byte the padding alone takes 4 s, so the 500 ms deadline falls within the head,
    // after roughly 25 bytes.
    const std::string head = headOf("GET", mailSwitch, "X-Padding: " + std::string(200, 'p') + "\r\n");
    // Each byte arrives well inside any per-byte time-out; the head as a whole is far too late.
    const auto started = std::chrono::steady_clock::now();
    std::size_t sent = 0;
    for (; sent < head.size() && std::chrono::steady_clock::now() - started < 5s; ++sent) {
        if (!dripper.send(head.substr(sent, 1))) break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_LT(sent, head.size()) << "the whole head was accepted";
    const auto answer = dripper.readAnswer(2s);
    // Bytes sent after the service has closed can reset the connection and discard the 408 before
    // it is read, so an empty answer counts as well.
    EXPECT_TRUE(answer.empty() || statusOf(answer) == 408) << answer;
}

TEST_F(HttpServerTest, ABodyDrippedByteByByteMeetsTheWholeBodyDeadline) {
    settings_.bodyTimeout = 500ms;
    RawHttpClient dripper(port());
    // The head goes out in one piece, so that only the body deadline is at work from here on.
    ASSERT_TRUE(dripper.send(headOf("POST", registration,
                                    "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 400\r\n")));
    const auto started = std::chrono::steady_clock::now();
    int sent = 0;
    // All 400 bytes would take 8 s, so the loop ends on a failed send or on its own 5 s bound. The
    // 408 below shows that the service gave up on the body.
    for (; sent < 400 && std::chrono::steady_clock::now() - started < 5s; ++sent) {
        if (!dripper.send("a")) break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_LT(sent, 400) << "the whole body was accepted";
    EXPECT_EQ(statusOf(dripper.readAnswer(2s)), 408);
}

TEST_F(HttpServerTest, IdleConnectionsAreClosedAfterTheHeadDeadline) {
    settings_.headerTimeout = 300ms;
    RawHttpClient idle(port());
    EXPECT_TRUE(idle.closedWithin(3s));
    // A kept-alive connection after its answer counts as idle too.
    RawHttpClient kept(port());
    ASSERT_TRUE(kept.send(headOf("GET", mailSwitch, "")));
    EXPECT_EQ(statusOf(kept.readAnswer()), 200);
    EXPECT_TRUE(kept.closedWithin(3s));
}

TEST_F(HttpServerTest, ConnectionsPerAddressAreCappedAndOtherAddressesAreServed) {
    settings_.connectionsPerAddress = 4;
    std::vector<std::unique_ptr<RawHttpClient>> held;
    for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawHttpClient>(port(), "127.0.0.9"));
    // Let the service take all four before the fifth arrives.
    for (auto& c : held) {
        ASSERT_TRUE(c->send(headOf("GET", mailSwitch, "")));
        EXPECT_EQ(statusOf(c->readAnswer()), 200);
    }
    RawHttpClient fifth(port(), "127.0.0.9");
    const auto refused = fifth.readAnswer(3s);
    EXPECT_EQ(statusOf(refused), 503);
    EXPECT_EQ(bodyOf(refused), "refused: too many connections");

    RawHttpClient other(port(), "127.0.0.10");
    ASSERT_TRUE(other.send(headOf("GET", mailSwitch, "")));
    EXPECT_EQ(statusOf(other.readAnswer()), 200);

    // A closed connection frees its place once the service has seen it close.
    held.pop_back();
    EXPECT_TRUE(waitUntil([&] {
        RawHttpClient again(port(), "127.0.0.9");
        return again.send(headOf("GET", mailSwitch, "")) && statusOf(again.readAnswer()) == 200;
    })) << "the closed connection's place was never freed";
}

TEST_F(HttpServerTest, AnnouncedLengthsAreJudgedPerRouteBeforeAnyBodyIsSent) {
    settings_.formLimit = 1000;
    settings_.uploadLimit = 1000000;
    struct Case {
        std::string path;
        // Needs 64 bits: the largest case, 1ull << 40, would become 0 in a 32-bit number.
        std::uint64_t length;
        int expected;  // 100: invited to send the body; otherwise the refusal
    };
    // The form limit is inclusive: 1000 bytes are invited and 1001 refused. A length of 5000 is
    // too much for the form routes but fine for the upload, and an unknown path gets 404 whatever
    // its length.
    const Case cases[] = {
        {registration, 1000, 100},
        {registration, 1001, 413},
        {registration, 64u * 1024u * 1024u, 413},
        {serviceFolder + "kelForum.php", 5000, 413},
        {serviceFolder + "gameDataAccess.php", 5000, 413},
        {"/_newapps/PHPMailer/KelMailer.php", 5000, 413},
        {upload, 5000, 100},            // far above the form limit, within the archive limit
        {upload, 900000, 100},
        {upload, 5000000, 413},
        {upload, 1ull << 40, 413},
        {serviceFolder + "nowhere.php", 10, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.length));
        // A new connection for each case, because after a 100 the service waits for a body that
        // never comes and would take the next head for it.
        RawHttpClient client(port());
        ASSERT_TRUE(client.send(headOf("POST", c.path,
                                       "Content-Type: multipart/form-data; boundary=xyz\r\nContent-Length: " +
                                           std::to_string(c.length) + "\r\nExpect: 100-continue\r\n")));
        EXPECT_EQ(statusOf(client.readAnswer(3s)), c.expected);
    }
}

TEST_F(HttpServerTest, BrokenHeadsAreRefusedWithTheirOwnStatus) {
    struct Case {
        std::string name;
        std::string bytes;
        int expected;
    };
    const Case cases[] = {
        {"broken chunk size", headOf("POST", registration, "Transfer-Encoding: chunked\r\n") + "zz\r\nab\r\n0\r\n\r\n",
         400},
        {"two lengths", headOf("POST", registration, "Content-Length: 3\r\nContent-Length: 4\r\n"), 400},
        {"length not a number", headOf("POST", registration, "Content-Length: 12abc\r\n"), 400},
        {"negative length", headOf("POST", registration, "Content-Length: -1\r\n"), 400},
        {"no version", "GET " + mailSwitch + "\r\n\r\n", 400},
        {"unknown version", "GET " + mailSwitch + " HTTP/2.0\r\n\r\n", 400},
        // An obsolete line folding is read as one value (which the standard allows in place of a 400).
        {"folded header", headOf("GET", mailSwitch, "X-A: 1\r\n continued\r\n"), 200},
        {"control byte in a value", headOf("GET", mailSwitch, std::string("X-A: a\x01") + "b\r\n"), 400},
        {"broken percent", headOf("GET", serviceFolder + "gamesDataFiles/%zz", ""), 400},
        {"huge head", headOf("GET", mailSwitch, "X-Pad: " + std::string(20000, 'x') + "\r\n"), 431},
        {"unknown method", headOf("DELETE", mailSwitch, ""), 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawHttpClient client(port());
        ASSERT_TRUE(client.send(c.bytes));
        EXPECT_EQ(statusOf(client.readAnswer(3s)), c.expected);
    }
    EXPECT_EQ(get(mailSwitch).body, "1");  // and the service goes on answering
}

std::string chunked(const std::string& body, std::size_t piece) {
    std::string out;
    for (std::size_t at = 0; at < body.size(); at += piece) {
        const auto part = body.substr(at, piece);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", part.size());
        out += size + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

TEST_F(HttpServerTest, ChunkedBodiesAreReadAndHeldToTheRouteLimit) {
    settings_.formLimit = 1000;
    const std::string head =
        headOf("POST", registration, "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n");
    RawHttpClient client(port());
    ASSERT_TRUE(client.send(head + chunked("name=Chunky&password=password", 5)));
    EXPECT_EQ(bodyOf(client.readAnswer()), "***OK*** player registered");
    // The length is known only as it arrives, so the limit is kept while reading.
    RawHttpClient large(port());
    ASSERT_TRUE(large.send(head + chunked("name=Large&password=" + std::string(2000, 'p'), 100)));
    EXPECT_EQ(statusOf(large.readAnswer()), 413);
    EXPECT_EQ(post("playersData.php", {{"name", "Chunky"}, {"password", "password"}}).body,
              "false : the name is already taken");
}

TEST_F(HttpServerTest, PipelinedRequestsAreAnsweredInOrderOnOneConnection) {
    RawHttpClient client(port());
    // All three go out in one send, so the later ones wait behind the first. The third repeats the
    // first, and its "already taken" shows that the registration had been carried out by then.
    ASSERT_TRUE(client.send(formPost(registration, "name=First&password=password") + headOf("GET", mailSwitch, "") +
                            formPost(registration, "name=First&password=password")));
    const auto first = client.readAnswer();
    EXPECT_EQ(bodyOf(first), "***OK*** player registered");
    EXPECT_EQ(bodyOf(client.readAnswer()), "1");
    EXPECT_EQ(bodyOf(client.readAnswer()), "false : the name is already taken");
}

TEST_F(HttpServerTest, AnArchiveFarAboveTheFormLimitArrivesWholeThroughTheDisk) {
    settings_.formLimit = 4096;
    std::string bytes;
    // 131 is odd, so every run of 256 bytes holds each byte value once (0, 131, 6, ...), zero
    // bytes and line breaks included. An upload path that treated the archive as text would damage
    // it.
    for (int i = 0; i < 3 * 1024 * 1024; ++i) bytes += static_cast<char>((i * 131) & 0xff);
    RawHttpClient client(port());
    const std::string request = uploadPost(upload, "big.zip", bytes);
    // In pieces, as a real network delivers it.
    for (std::size_t at = 0; at < request.size(); at += 100000)
        ASSERT_TRUE(client.send(request.substr(at, 100000)));
    const auto answer = client.readAnswer();
    EXPECT_EQ(statusOf(answer), 200) << answer;
    const auto fetched = get(serviceFolder + "gamesDataFiles/big.zip");
    EXPECT_EQ(fetched.status, 200);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
    EXPECT_TRUE(fetched.body == bytes);
    // The upload's temporary file must be gone from here once the archive has its final name.
    EXPECT_TRUE(std::filesystem::is_empty(settings_.filesDir / ".incoming"));
}

TEST_F(HttpServerTest, AnUploadCutOffMidwayLeavesNothingBehind) {
    auto client = std::make_unique<RawHttpClient>(port());
    const std::string request = uploadPost(upload, "cut.zip", std::string(200000, 'c'));
    ASSERT_TRUE(client->send(request.substr(0, request.size() / 2)));
    const auto incoming = settings_.filesDir / ".incoming";
    const auto empty = [&] {
        std::error_code ec;
        return std::filesystem::is_empty(incoming, ec) || ec;
    };
    EXPECT_TRUE(waitUntil([&] { return !empty(); })) << "the upload never reached the disk";
    client.reset();
    EXPECT_TRUE(waitUntil(empty)) << "the cut-off upload stayed in " << incoming;
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/cut.zip").status, 404);
}

} // namespace
} // namespace forgeon::service::testing
