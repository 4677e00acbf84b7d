// Uploads the service refuses, and uploads that meet a full disk, leave it serving.
#include "RawHttpClient.h"
#include "ServiceFixture.h"

#include <sys/resource.h>

namespace forgeon::service::testing {
namespace {

const std::string upload = serviceFolder + "UploadBinaryFile.php";
// On the wire two more dashes go in front of this text, and the closing line has two behind it as
// well.
const std::string boundary = "----refusalBoundary";

// The first argument may hold several header lines joined by "\r\n"; the blank line that ends the
// part head is added here.
std::string part(const std::string& disposition, const std::string& content) {
    return "--" + boundary + "\r\n" + disposition + "\r\n\r\n" + content + "\r\n";
}

std::string filePart(const std::string& fileName, const std::string& content) {
    return part("Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName +
                    "\"\r\nContent-Type: application/octet-stream",
                content);
}

std::string closing() { return "--" + boundary + "--\r\n"; }

// Content-Length is the true size of the body, even for a malformed one. The service therefore
// receives everything announced and has to judge the content, instead of waiting for more bytes.
std::string multipartPost(const std::string& body) {
    return "POST " + upload + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=" +
           boundary + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One malformed or oversized body, the status it must get, and a label for the failure trace.
struct RefusedBody {
    const char* what;
    std::string body;
    int status;
};

// The bodies are built by hand because a normal HTTP client would not produce most of them. A text
// field of 70 * 1024 = 71680 bytes is too large (413), while an overlong part head counts as
// malformed (400).
std::vector<RefusedBody> refusedBodies() {
    const std::string pathField = part("Content-Disposition: form-data; name=\"path\"", "gamesDataFiles");
    return {
        {"two file parts", pathField + filePart("a.zip", "first") + filePart("b.zip", "second") + closing(), 400},
        {"a 70 KB text field",
         part("Content-Disposition: form-data; name=\"frameCount\"", std::string(70 * 1024, '7')) +
             filePart("a.zip", "bytes") + closing(),
         413},
        {"a part without Content-Disposition",
         part("Content-Type: text/plain", "orphan") + filePart("a.zip", "bytes") + closing(), 400},
        // (Bytes after the closing boundary are an epilogue, which multipart bodies may carry and readers ignore.)
        {"a body that ends before its closing boundary", pathField + filePart("a.zip", "bytes"), 400},
        {"a 9 KB part head",
         part("Content-Disposition: form-data; name=\"path\"\r\nX-Padding: " + std::string(9 * 1024, 'p'),
              "gamesDataFiles") +
             filePart("a.zip", "bytes") + closing(),
         400},
    };
}

using UploadRefusalTest = ServiceFixture;

// After each refusal the service must close that connection, and a valid upload on a new one must
// succeed. This shows that no state of the refused request stays behind.
TEST_F(UploadRefusalTest, EachRefusedMultipartBodyIsAnsweredAndTheNextUploadSucceeds) {
    const int port = service().port();
    int round = 0;
    for (const auto& refused : refusedBodies()) {
        SCOPED_TRACE(refused.what);
        {
            RawHttpClient client(port);
            ASSERT_TRUE(client.send(multipartPost(refused.body)));
            const std::string answer = client.readAnswer();
            EXPECT_EQ(statusOf(answer), refused.status) << answer;
            EXPECT_TRUE(client.closedWithin(std::chrono::seconds(10)));
        }
        RawHttpClient next(port);
        // Each round stores under a new name, after1.zip and so on, so an earlier success cannot
        // hide a later failure.
        const std::string name = "after" + std::to_string(++round) + ".zip";
        ASSERT_TRUE(next.send(uploadPost(upload, name, "a good archive")));
        const std::string answer = next.readAnswer();
        EXPECT_EQ(statusOf(answer), 200) << answer;
        // rfind with position 0 tests for a prefix. "a good archive" is 14 bytes long, and what
        // follows "upload=" is left open.
        EXPECT_EQ(bodyOf(answer).rfind("*OK* stored " + name + " (14 bytes) upload=", 0), 0u) << answer;
    }
    // Nothing of the refused uploads was kept.
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/a.zip").status, 404);
}

// Holds the process to a file-size limit, the way a disk that is nearly full stops a writer.
class FileSizeLimit {
public:
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // can raise the soft one again. The limit applies to the whole process, and thus to the
    // service running in it.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit even when a failed ASSERT leaves the test early; later tests would
    // otherwise run under it.
    ~FileSizeLimit() { lift(); }
    // May be called more than once, since it sets the same saved values each time.
    void lift() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    // Must be filled before the limit is lowered, as it is the only record of the old values.
    rlimit saved_{};
};

// The upload of 2097152 bytes exceeds the limit of 524288, so writing fails partway. The service
// must answer 507, publish nothing under that name and go on serving.
TEST_F(UploadRefusalTest, AnUploadMeetingAFullDiskIsAnsweredWithAnErrorAndServingGoesOn) {
    const int port = service().port();
    const std::string big(2 * 1024 * 1024, 'z');
    FileSizeLimit full(512 * 1024);
    {
        RawHttpClient client(port);
        ASSERT_TRUE(client.send(uploadPost(upload, "big.zip", big)));
        const std::string answer = client.readAnswer();
        EXPECT_EQ(statusOf(answer), 507) << answer;
        EXPECT_EQ(bodyOf(answer), "error: the upload cannot be stored now; try again later");
    }
    // Smaller requests still fit and are served.
    {
        RawHttpClient client(port);
        ASSERT_TRUE(client.send(uploadPost(upload, "small.zip", "small archive")));
        EXPECT_EQ(statusOf(client.readAnswer()), 200);
    }
    // Registration writes to the database, so this shows that small writes outside the upload path
    // work under the limit too.
    EXPECT_EQ(post("playersData.php", {{"name", "Mario"}, {"password", "password"}}).body,
              "***OK*** player registered");
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/big.zip").status, 404);

    // Once there is room again the same upload is stored, without a restart.
    full.lift();
    RawHttpClient again(port);
    ASSERT_TRUE(again.send(uploadPost(upload, "big.zip", big)));
    EXPECT_EQ(statusOf(again.readAnswer(std::chrono::seconds(30))), 200);
    // Comparing sizes is enough to tell the full 2 MB from a file cut off at the limit.
    EXPECT_EQ(get(serviceFolder + "gamesDataFiles/big.zip").body.size(), big.size());
}

}  // namespace
}  // namespace forgeon::service::testing
