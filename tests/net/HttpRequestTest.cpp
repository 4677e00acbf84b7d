/*
 * Runs HttpRequest and TimedRequest against servers on the local machine. A request is driven
 * either by start() and repeated poll() calls, as in a frame loop, or by perform(), which blocks
 * until the end; error(), status() and text() are read afterwards. TimedRequest takes over a
 * request and is stepped with game time until it is finished or timed out, and timedResponse()
 * turns that outcome into one line of text. The last test checks certificates over HTTPS.
 */
#include "net/HttpRequest.h"

#include <gtest/gtest.h>

#include "NetTestFolder.h"
#include "common/TestCertificate.h"
#include "TestHttpServer.h"
#include "net/TimedRequest.h"
#include "net/WebAnswers.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Polls until the request has finished, as the frame loop would, with a safety bound.
bool pollUntilDone(forgeon::net::HttpRequest& r) {
    // At least 20 s of real time in all. Polling comes before sleeping, so a finished request
    // returns without a wait.
    for (int i = 0; i < 20000; ++i) {
        if (r.poll()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(HttpRequest, GetReturnsTheAnswerWithoutBlockingTheCaller) {
    TestHttpServer server;
    server.answer("/hello", "hello there");
    auto r = forgeon::net::HttpRequest::get(server.url("/hello"));
    r->start();
    ASSERT_TRUE(pollUntilDone(*r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), "hello there");
    EXPECT_EQ(server.last().method, "GET");
}

// A run paces itself by this count, so it must fall back however an exchange ends.
TEST(HttpRequest, InFlightCountCoversSteppedExchangesUntilTheyEndOrAreReleased) {
    TestHttpServer server;
    server.answer("/hello", "hello there");
    // The count is shared by the whole class, so the numbers below hold only if no earlier
    // exchange is still counted.
    ASSERT_EQ(forgeon::net::HttpRequest::exchangesInFlight(), 0);
    auto done = forgeon::net::HttpRequest::get(server.url("/hello"));
    auto dropped = forgeon::net::HttpRequest::get(server.url("/hello"));
    auto blocking = forgeon::net::HttpRequest::get(server.url("/hello"));
    done->start();
    dropped->start();
    EXPECT_EQ(forgeon::net::HttpRequest::exchangesInFlight(), 2);
    blocking->perform();  // blocks, so never counted
    EXPECT_EQ(forgeon::net::HttpRequest::exchangesInFlight(), 2);
    ASSERT_TRUE(pollUntilDone(*done));
    EXPECT_EQ(forgeon::net::HttpRequest::exchangesInFlight(), 1);
    // This request was never polled to its end, so destroying it has to give its place back.
    dropped.reset();
    EXPECT_EQ(forgeon::net::HttpRequest::exchangesInFlight(), 0);
    // Its place was already given back when polling finished. Counting down again here would make
    // the result -1.
    done.reset();
    EXPECT_EQ(forgeon::net::HttpRequest::exchangesInFlight(), 0);
}

TEST(HttpRequest, UrlEncodedPostKeepsFieldOrderAndEncodesUtf8) {
    TestHttpServer server;
    server.answer("/form", "ok");
    forgeon::net::HttpForm form;
    // The names are deliberately not in alphabetical order: a sorted container would send alpha
    // first. A space becomes %20 and not a plus sign, "ü" becomes its two UTF-8 bytes C3 BC, and
    // an empty value still sends "mid=".
    form.add("zeta", "a b&c=d").add("alpha", "Grüße").add("mid", "");
    auto r = forgeon::net::HttpRequest::post(server.url("/form"), form);
    r->perform();
    ASSERT_EQ(r->error(), "");
    const auto got = server.last();
    EXPECT_EQ(got.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(got.body, "zeta=a%20b%26c%3Dd&alpha=Gr%C3%BC%C3%9Fe&mid=");
    EXPECT_EQ(got.params.find("zeta")->second, "a b&c=d");
    EXPECT_EQ(got.params.find("alpha")->second, "Grüße");
}

TEST(HttpRequest, MultipartCarriesTheFileAsOctetStreamUnderTheGivenName) {
    TestHttpServer server;
    server.answer("/upload", "stored");
    std::string bytes("PK\x03\x04\x00binary\xff", 12);
    auto r = forgeon::net::HttpRequest::post(server.url("/upload"), forgeon::net::uploadForm(bytes, "uid_game_KelCompressed.zip"));
    r->perform();
    ASSERT_EQ(r->error(), "");
    const auto got = server.last();
    // Only the start is compared, because the boundary text follows in the same header.
    EXPECT_EQ(got.contentType.rfind("multipart/form-data", 0), 0u) << got.contentType;
    ASSERT_EQ(got.files.count("file"), 1u);
    const auto& file = got.files.find("file")->second;
    EXPECT_EQ(file.content, bytes);
    EXPECT_EQ(file.filename, "uid_game_KelCompressed.zip");
    EXPECT_EQ(file.content_type, "application/octet-stream");
    // The path and frameCount fields are added by uploadForm itself; the caller passes only the
    // bytes and the file name.
    EXPECT_EQ(got.files.find("path")->second.content, "gamesDataFiles");
    EXPECT_EQ(got.files.find("frameCount")->second.content, "0");
}

TEST(HttpRequest, FailuresAreReportedAsTransportErrors) {
    TestHttpServer server;
    server.answer("/broken", "server fault", 500);
    server.answer("/missing", "nope", 404);
    TestHttpServer other;
    other.answer("/x", "followed");
    // The three redirects lead to a local file, another server and the same server, with different
    // status codes where one is given. All must be refused, whatever the target.
    server.redirect("/to-file", "file:///etc/passwd");
    server.redirect("/to-other-host", other.url("/x"), 301);
    server.redirect("/see-other", server.url("/missing"), 303);
    struct Case {
        std::string url;
        // Some parts lack their first letter, such as "onnect", so that they match with either a
        // capital or a small one.
        std::string errorPart;
    };
    const Case cases[] = {
        {server.url("/broken"), "HTTP error 500"},
        {server.url("/missing"), "HTTP error 404"},
        {"http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/x", "onnect"},
        {"ftp://127.0.0.1/x", "rotocol"},  // only web protocols
        {server.url("/to-file"), "redirects are not followed"},
        {server.url("/to-other-host"), "redirects are not followed"},
        {server.url("/see-other"), "redirects are not followed"},
    };
    for (const auto& c : cases) {
        auto r = forgeon::net::HttpRequest::get(c.url);
        r->perform();
        EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << c.url << ": " << r->error();
    }
    // Shows that the redirect was not merely reported as an error: the other server never received
    // a request.
    EXPECT_EQ(other.count(), 0u);
}

// Only a query parameter named exactly "key" is masked, up to the next "&" or the end. "monkey"
// merely ends in those letters, and "/key=x" belongs to the path, so both stay readable.
TEST(HttpRequest, RedactsKeyValuesInAddresses) {
    EXPECT_EQ(forgeon::net::HttpRequest::redact("http://h/api?key=SECRET&text=hi"), "http://h/api?key=***&text=hi");
    EXPECT_EQ(forgeon::net::HttpRequest::redact("http://h/api?text=hi&key=SECRET"), "http://h/api?text=hi&key=***");
    EXPECT_EQ(forgeon::net::HttpRequest::redact("http://h/api?monkey=1"), "http://h/api?monkey=1");
    EXPECT_EQ(forgeon::net::HttpRequest::redact("http://h/key=x"), "http://h/key=x");
}

class TimedRequestTest : public ::testing::Test {
protected:
    TestHttpServer server;
};

TEST_F(TimedRequestTest, StalledRequestTimesOutAfterTenSecondsOfGameTime) {
    server.stall("/slow");
    forgeon::net::TimedRequest timed(forgeon::net::HttpRequest::get(server.url("/slow")));
    // Counts the steps that left the request running. The loop does not sleep, so the ten seconds
    // are made up of kFrame steps and not of real time.
    int frames = 0;
    while (timed.step(kFrame) == forgeon::net::TimedRequest::State::Running) ++frames;
    EXPECT_EQ(timed.state(), forgeon::net::TimedRequest::State::TimedOut);
    // The timer must pass 10 s: 600 frames reach it, the next test of "greater than" fails it.
    EXPECT_GT(timed.elapsed(), 10.0);
    EXPECT_NEAR(frames * kFrame, 10.0, 2 * kFrame);
    EXPECT_EQ(timed.request(), nullptr);  // released
    EXPECT_EQ(forgeon::net::timedResponse(timed), "FAIL : ON CONNECTION TIME-OUT");
}

TEST_F(TimedRequestTest, NeverTimesOutWhileTheGameIsPaused) {
    server.stall("/slow", "finally");
    forgeon::net::TimedRequest timed(forgeon::net::HttpRequest::get(server.url("/slow")));
    // At 60 frames a second these would be 50 s, five times the limit, but steps of zero length
    // add nothing to the timer.
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(timed.step(0.0), forgeon::net::TimedRequest::State::Running) << "frame " << i;
    }
    // Wait until the server really holds the request, so its answer arrives only after release.
    for (int i = 0; i < 5000 && server.count() == 0; ++i) {
        timed.step(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server.release();
    // Game time stands still, so the sleep is what gives the server real time to answer. The count
    // keeps a lost answer from hanging the test.
    for (int i = 0; i < 20000 && timed.step(0.0) == forgeon::net::TimedRequest::State::Running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(timed.state(), forgeon::net::TimedRequest::State::Finished);
    EXPECT_EQ(forgeon::net::timedResponse(timed), "*OK* : finally");
}

TEST_F(TimedRequestTest, CompletionIsTestedBeforeTheTimeOut) {
    server.answer("/fast", "recorded ***OK***");
    server.stall("/slow");
    // A limit below zero is already passed at the first step, as when the timer crosses 10 s in
    // the frame in which the answer arrives.
    auto done = forgeon::net::HttpRequest::get(server.url("/fast"));
    // Performed before it is handed over, so the answer is already there at the first step.
    done->perform();
    forgeon::net::TimedRequest finished(std::move(done), -1.0);
    EXPECT_EQ(finished.step(kFrame), forgeon::net::TimedRequest::State::Finished);
    EXPECT_EQ(forgeon::net::timedResponse(finished), "*OK* : recorded ***OK***");

    // The same limit without an answer does time out, which shows that in the case above the
    // completed request took precedence.
    forgeon::net::TimedRequest pending(forgeon::net::HttpRequest::get(server.url("/slow")), -1.0);
    EXPECT_EQ(pending.step(kFrame), forgeon::net::TimedRequest::State::TimedOut);
}

TEST_F(TimedRequestTest, ErrorStatusAndRefusedConnectionAreFailures) {
    server.answer("/err", "refused", 503);
    const std::string urls[] = {server.url("/err"),
                                "http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/"};
    for (const auto& url : urls) {
        forgeon::net::TimedRequest timed(forgeon::net::HttpRequest::get(url));
        // Steps of zero length rule out a time-out, so the loop can end early only when the
        // request itself finishes.
        for (int i = 0; i < 20000 && timed.step(0.0) == forgeon::net::TimedRequest::State::Running; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(timed.state(), forgeon::net::TimedRequest::State::Finished) << url;
        // An error status or a refused connection gives the same text as a real time-out. Only
        // state() tells them apart.
        EXPECT_EQ(forgeon::net::timedResponse(timed), "FAIL : ON CONNECTION TIME-OUT") << url;
    }
}

}  // namespace

namespace {

// An HTTPS server with a certificate no system store knows: refused unless its CA is given.
TEST(HttpRequestTls, CertificatesAreVerified) {
    // Declared first and so destroyed last: the certificate files stay in place while the server
    // exists.
    NetTestFolder folder;
    TestCertificate certificate(folder.path());
    httplib::SSLServer server(certificate.certFile().c_str(), certificate.keyFile().c_str());
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    // The system picks a free port. Binding before the thread starts makes the number known here,
    // and waiting for is_running() keeps the first request from coming too early.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";

    auto untrusted = forgeon::net::HttpRequest::get(url);
    untrusted->perform();
    EXPECT_FALSE(untrusted->error().empty());
    EXPECT_EQ(untrusted->text(), "");

    auto trusted = forgeon::net::HttpRequest::get(url);
    // The server's own certificate file serves as the CA, and it has to be set before perform().
    trusted->setCaFile(certificate.certFile());
    trusted->perform();
    EXPECT_EQ(trusted->error(), "");
    EXPECT_EQ(trusted->text(), "secure");

    // The thread uses the server by reference, so it must end before the server is destroyed.
    // Destroying a thread that was not joined ends the program, which is why the checks above are
    // EXPECT: a failed ASSERT would return before reaching this line.
    server.stop();
    thread.join();
}

}  // namespace
