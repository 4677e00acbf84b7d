// A headless run keeps pace with the wall clock only while a web exchange is under way.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "app/RunSession.h"
#include "engine/core/Runtime.h"
#include "net/HttpRequest.h"
#include "support/TestWorld.h"

namespace {

// A loopback socket that accepts connections into its backlog and never answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            ADD_FAILURE() << "cannot open a loopback socket";
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/stall"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

double secondsOfHeadlessRun(testsupport::TestWorld& world, std::int64_t frames) {
    std::ostringstream err;
    forgeon::app::RunSession session(world.runtime(), forgeon::app::RunLimits{frames, std::nullopt}, nullptr, "", err);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(forgeon::app::RunSession::runHeadless(world.runtime(), session), 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(RunPacing, FramesKeepToTheWallClockWhileAnExchangeIsUnderWay) {
    testsupport::TestWorld world(testsupport::TestWorldOptions{1.0 / 60, false});
    SilentServer server;
    auto request = forgeon::net::HttpRequest::get(server.url());
    request->start();
    ASSERT_EQ(forgeon::net::HttpRequest::exchangesInFlight(), 1);
    // 30 frames of 1/60 s stand for half a second; paced, they cannot take less.
    EXPECT_GE(secondsOfHeadlessRun(world, 30), 0.45);
    request.reset();
    ASSERT_EQ(forgeon::net::HttpRequest::exchangesInFlight(), 0);
}

}  // namespace
