/*
 * Exercises archive uploads and downloads over real connections: exact bytes, kept versions, name
 * and folder rules, and the size limit. Most tests go through upload(), which sends the client's
 * form, and then look at the answer, the files on disk or a download. Raw sockets are used where
 * an HTTP client would hide the detail, such as hanging up mid-download or sending a head without
 * its body. Tests with a small upload limit set it before their first contact with the service.
 */
#include "RawHttpClient.h"
#include "ServiceFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

namespace forgeon::service::testing {
namespace {

class UploadTest : public ServiceFixture {
protected:
    // The form the application sends: path, frame count, then the file part.
    httplib::Response upload(const std::string& name, const std::string& bytes, const std::string& path = "gamesDataFiles") {
        // Empty file name and content type make the first two items plain form fields; only the
        // last is sent as a file.
        httplib::MultipartFormDataItems items = {
            {"path", path, "", ""},
            {"frameCount", "0", "", ""},
            {"file", bytes, name, "application/octet-stream"},
        };
        auto result = http().Post((serviceFolder + "UploadBinaryFile.php").c_str(), items);
        // Without an answer there is no response to return. The exception fails the running test
        // and names the transport error.
        if (!result) throw std::runtime_error("transport error " + httplib::to_string(result.error()));
        return result.value();
    }
    std::filesystem::path archiveFolder() const { return settings_.filesDir / "gamesDataFiles"; }
    // Published archives and half-written uploads; kept versions are counted apart.
    std::size_t storedFiles() const {
        // Walks the whole files folder, so a stray file left outside the archive folder is counted
        // too.
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(settings_.filesDir))
            if (entry.is_regular_file() && entry.path().parent_path().filename() != "archiveVersions") ++count;
        return count;
    }
    // Returns 40 * 256 = 10240 bytes holding each byte value, including zero and line breaks, so
    // any text handling along the way would show as a difference.
    static std::string everyByte() {
        std::string bytes;
        for (int round = 0; round < 40; ++round)
            for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
        return bytes;
    }
};

TEST_F(UploadTest, StoredArchiveIsServedBackByteForByte) {
    const std::string bytes = everyByte();
    const auto answer = upload("uid7_Castle_KelCompressed.zip", bytes);
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("*OK*"), std::string::npos) << answer.body;

    std::ifstream onDisk(archiveFolder() / "uid7_Castle_KelCompressed.zip", std::ios::binary);
    // Stream buffer iterators read raw bytes without skipping white space. The extra parentheses
    // keep the line from being parsed as a function declaration.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(onDisk)), std::istreambuf_iterator<char>()), bytes);

    const auto fetched = get(serviceFolder + "gamesDataFiles/uid7_Castle_KelCompressed.zip");
    EXPECT_EQ(fetched.status, 200);
    EXPECT_EQ(fetched.body, bytes);
    EXPECT_EQ(fetched.get_header_value("Content-Type"), "application/zip");
}

// Larger than any socket buffer: the file leaves in many sends, and clients that stop reading and
// vanish in the middle of it leave the service answering the next one.
TEST_F(UploadTest, LargeArchiveIsServedWholeAndClientsThatLeaveMidwayHarmNoOne) {
    std::string bytes;
    // The block number in front of each block makes the blocks differ, so a skipped or repeated
    // stretch of the file is noticed.
    for (int block = 0; bytes.size() < 6u * 1024u * 1024u; ++block) bytes += std::to_string(block) + everyByte();
    ASSERT_EQ(upload("big.zip", bytes).status, 200);
    const std::string path = serviceFolder + "gamesDataFiles/big.zip";
    // Each reads the start of the file and hangs up while the service is still sending the rest, which
    // then meets a closed connection (sendfile raises SIGPIPE there unless it is ignored).
    for (int i = 0; i < 40; ++i) {
        RawHttpClient leaving(service().port());
        ASSERT_TRUE(leaving.send("GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        // Takes at most 300 KB of more than 6 MB. The client is destroyed at the end of each
        // round, which closes the connection early.
        ASSERT_GT(leaving.drain(300 * 1024), 0u);
    }
    // Gives the service a moment to run into the closed connections before the full downloads
    // begin.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int round = 0; round < 2; ++round) {
        const auto fetched = get(path);
        EXPECT_EQ(fetched.status, 200);
        EXPECT_EQ(fetched.get_header_value("Content-Length"), std::to_string(bytes.size()));
        // EXPECT_TRUE is used instead of EXPECT_EQ so that a failure does not print megabytes of
        // binary data.
        EXPECT_TRUE(fetched.body == bytes) << "the download differs from the upload";
    }
}

// The name serves the newest upload, while each upload's record leads to its own bytes through the
// version stored in it.
TEST_F(UploadTest, SecondUploadIsServedAndTheFirstIsKeptAsItsOwnVersion) {
    ASSERT_EQ(upload("game.zip", "first version").status, 200);
    ASSERT_EQ(upload("game.zip", "second").status, 200);
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/game.zip").body, "second");

    const auto uploads = service().database().archiveUploads();
    ASSERT_TRUE(uploads);
    ASSERT_EQ(uploads.value().size(), 2u);
    std::vector<std::string> kept;
    for (const auto& record : uploads.value()) {
        EXPECT_EQ(record.name, "game.zip");
        auto version = service().archives().openVersion(record.version);
        ASSERT_TRUE(version);
        // The buffer is sized from the opened version, and pread starts at offset 0 whatever the
        // descriptor's position. The descriptor is the test's to close.
        std::string bytes(version->bytes, '\0');
        EXPECT_EQ(::pread(version->fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        ::close(version->fd);
        kept.push_back(bytes);
    }
    // The order matters here: the records are expected oldest first.
    EXPECT_EQ(kept, (std::vector<std::string>{"first version", "second"}));
    // An empty folder shows that neither upload left a temporary file behind.
    EXPECT_TRUE(std::filesystem::is_empty(settings_.filesDir / ".incoming"));
}

TEST_F(UploadTest, NamesThatAreNotBareAreRefusedAndNothingIsWritten) {
    // The list covers path separators of both kinds, the two dot names, control characters, and a
    // name of 256 characters, one more than the usual limit of 255 bytes for a file name.
    const std::vector<std::string> names = {"../escape.zip", "../../etc/x", "sub/dir.zip", "back\\slash.zip", "..", ".",
                                            "bell\x07.zip", "del\x7f.zip", std::string(256, 'n')};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(upload(name, "payload").status, 400);
    }
    EXPECT_EQ(storedFiles(), 0u);
    // The count above covers only the files folder, so the places where "../escape.zip" might have
    // landed are checked by name.
    EXPECT_FALSE(std::filesystem::exists(settings_.filesDir / "escape.zip"));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "escape.zip"));
}

TEST_F(UploadTest, OtherTargetFoldersAndMissingPartsAreRefused) {
    // The target folder is part of the request but not a free choice: both another folder and an
    // empty one are refused.
    EXPECT_EQ(upload("game.zip", "payload", "../elsewhere").status, 400);
    EXPECT_EQ(upload("game.zip", "payload", "").status, 400);

    httplib::MultipartFormDataItems noFile = {{"path", "gamesDataFiles", "", ""}, {"frameCount", "0", "", ""}};
    auto missing = http().Post((serviceFolder + "UploadBinaryFile.php").c_str(), noFile);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 400);

    // This form is URL-encoded, so its "file" is an ordinary parameter and does not count as an
    // uploaded file.
    auto plain = http().Post((serviceFolder + "UploadBinaryFile.php").c_str(), httplib::Params{{"file", "x"}});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 400);
    EXPECT_EQ(storedFiles(), 0u);
}

// The limit counts the bytes of the file, not of the whole request: 1000 bytes pass although the
// multipart lines around them make the body longer, and 1001 are refused.
TEST_F(UploadTest, UploadLimitHoldsAtItsEdgeAndFarBeyondIt) {
    settings_.uploadLimit = 1000;
    EXPECT_EQ(upload("edge.zip", std::string(1000, 'a')).status, 200);
    EXPECT_EQ(upload("over.zip", std::string(1001, 'b')).status, 413);
    EXPECT_EQ(upload("huge.zip", std::string(512 * 1024, 'c')).status, 413);
    EXPECT_FALSE(std::filesystem::exists(archiveFolder() / "over.zip"));
    EXPECT_FALSE(std::filesystem::exists(archiveFolder() / "huge.zip"));
    // The service keeps answering after a refusal.
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/edge.zip").body, std::string(1000, 'a'));
}

// Sends only the head of a request and returns whatever the service answers before the body.
std::string answerToHeadOnly(int port, const std::string& head) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A service that stays silent makes the read give up after 10 seconds instead of hanging the
    // test.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        // The failure texts do not begin with "HTTP/1.1", so they fail the callers' prefix checks
        // and cannot pass for an answer.
        return "connect failed";
    }
    if (::write(fd, head.data(), head.size()) != static_cast<ssize_t>(head.size())) {
        ::close(fd);
        return "write failed";
    }
    char buffer[512];
    // One read of up to 512 bytes is enough, because the callers look only at the start of the
    // status line.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    // A closed connection (0) and an error or timeout (-1) both become an empty string.
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// With "Expect: 100-continue" a client waits for permission before it sends the body. The
// announced 50000000 bytes exceed the limit of 1000 and get 413 straight away; the announced 500
// get the interim answer 100.
TEST_F(UploadTest, AnnouncedOversizeIsRefusedBeforeTheBodyIsSent) {
    settings_.uploadLimit = 1000;
    const int port = service().port();
    const std::string head = "POST " + serviceFolder + "UploadBinaryFile.php HTTP/1.1\r\n"
                             "Host: 127.0.0.1\r\n"
                             "Content-Type: multipart/form-data; boundary=xyz\r\n"
                             "Content-Length: 50000000\r\n"
                             "Expect: 100-continue\r\n\r\n";
    EXPECT_EQ(answerToHeadOnly(port, head).rfind("HTTP/1.1 413", 0), 0u);

    const std::string small = "POST " + serviceFolder + "UploadBinaryFile.php HTTP/1.1\r\n"
                              "Host: 127.0.0.1\r\n"
                              "Content-Type: multipart/form-data; boundary=xyz\r\n"
                              "Content-Length: 500\r\n"
                              "Expect: 100-continue\r\n\r\n";
    EXPECT_EQ(answerToHeadOnly(port, small).rfind("HTTP/1.1 100", 0), 0u);
}

TEST_F(UploadTest, DownloadOfMissingOrNonBareNamesFails) {
    // A file outside the files folder that the requests below try to reach; its content would give
    // a leak away.
    std::ofstream(folder_.path() / "secret.txt") << "outside";
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/nothing.zip").status, 404);
    // Decoded, the name is "../../secret.txt". The check has to see the decoded form, since the
    // encoded one contains no slash.
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/..%2F..%2Fsecret.txt").status, 400);
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/%2e%2e").status, 400);
    // Here the dots are sent unencoded and the status is left open; what counts is that the
    // outside file's content does not come back.
    EXPECT_NE(get(serviceFolder + "gamesDataFiles/../../secret.txt").body, "outside");
}

} // namespace
} // namespace forgeon::service::testing
