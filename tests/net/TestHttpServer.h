#pragma once
// A real HTTP server on 127.0.0.1 (free port) for the request tests: records what it received
// and can hold an answer back until the test releases it.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer {
public:
    struct Received {
        std::string method, path, contentType, body;
        httplib::Params params;
        httplib::MultipartFormDataMap files;
    };

    TestHttpServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestHttpServer() {
        release();
        server_.stop();
        thread_.join();
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }

    // Answers GET and POST on `path` with `status` and `body`, recording each request.
    void answer(const std::string& path, std::string body, int status = 200) {
        auto handler = [this, body, status](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = status;
            res.set_content(body, "text/plain");
        };
        server_.Get(path, handler);
        server_.Post(path, handler);
    }

    // Answers GET and POST on `path` with a redirect to `location`, recording each request.
    void redirect(const std::string& path, std::string location, int status = 302) {
        auto handler = [this, location, status](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = status;
            res.set_header("Location", location);
        };
        server_.Get(path, handler);
        server_.Post(path, handler);
    }

    // Holds every request on `path` until release() (or 60 s), then answers `body`.
    void stall(const std::string& path, std::string body = "late") {
        auto handler = [this, body](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(60), [this] { return open_; });
            res.set_content(body, "text/plain");
        };
        server_.Get(path, handler);
        server_.Post(path, handler);
    }

    void release() {
        std::lock_guard lock(mutex_);
        open_ = true;
        released_.notify_all();
    }

    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    Received last() const {
        std::lock_guard lock(mutex_);
        return received_.empty() ? Received{} : received_.back();
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return received_.size();
    }

    // A port on which nothing listens (bound and closed again).
    static int closedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);  // never listened: connections are refused
        return ntohs(addr.sin_port);
    }

private:
    void record(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        received_.push_back(Received{req.method, req.path, req.get_header_value("Content-Type"), req.body, req.params,
                                     req.files});
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
    std::vector<Received> received_;
};
