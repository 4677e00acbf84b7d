#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

namespace forgeon::service::testing {

// A plain TCP client that sends exactly the bytes a test gives it, at the pace the test chooses, from
// any loopback address (127.0.0.0/8 are all local), so tests can be slow, hostile or many clients.
class RawHttpClient {
public:
    RawHttpClient(int port, const std::string& sourceAddress = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) throw std::runtime_error("socket failed");
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0)
            throw std::runtime_error("bind to " + sourceAddress + " failed");
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<uint16_t>(port));
        target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    }
    ~RawHttpClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawHttpClient(const RawHttpClient&) = delete;
    RawHttpClient& operator=(const RawHttpClient&) = delete;

    bool connected() const { return connected_; }

    // False once the service has closed the connection.
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // Reads until one whole answer (head and Content-Length body) is in, the connection ends, or the
    // time runs out; returns what arrived.
    std::string readAnswer(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!answerComplete()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[65536];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closedByPeer_ = true;
                break;
            }
            received_.append(buffer, static_cast<std::size_t>(got));
        }
        // Hand out one answer; a pipelined one behind it stays for the next call.
        const std::size_t length = answerLength();
        std::string answer = received_.substr(0, length);
        received_.erase(0, length);
        return answer;
    }

    // True when the service closes the connection within the time (data that arrives first is dropped).
    bool closedWithin(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0) return true;
        }
    }

    // Reads and drops bytes until `count` have arrived, the connection ends, or the time runs out;
    // returns how many arrived.
    std::size_t drain(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        std::size_t got = 0;
        while (got < count) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[65536];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    }

    bool closedByPeer() const { return closedByPeer_; }

private:
    // Bytes of the first whole answer received, or of everything when it is not whole.
    std::size_t answerLength() const {
        const auto headEnd = received_.find("\r\n\r\n");
        if (headEnd == std::string::npos) return received_.size();
        if (received_.rfind("HTTP/1.1 100", 0) == 0) return headEnd + 4;  // an interim answer stands alone
        const auto lengthAt = received_.find("Content-Length: ");
        if (lengthAt == std::string::npos || lengthAt > headEnd) return received_.size();
        const auto length = std::stoull(received_.substr(lengthAt + 16));
        return std::min<std::size_t>(received_.size(), headEnd + 4 + length);
    }
    bool answerComplete() const {
        const auto headEnd = received_.find("\r\n\r\n");
        if (headEnd == std::string::npos) return false;
        if (received_.rfind("HTTP/1.1 100", 0) == 0) return true;
        const auto lengthAt = received_.find("Content-Length: ");
        if (lengthAt == std::string::npos || lengthAt > headEnd) return true;
        const auto length = std::stoull(received_.substr(lengthAt + 16));
        return received_.size() >= headEnd + 4 + length;
    }

    int fd_ = -1;
    bool connected_ = false;
    bool closedByPeer_ = false;
    std::string received_;
};

// The status of an answer's first line, or 0.
inline int statusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

inline std::string bodyOf(const std::string& answer) {
    const auto headEnd = answer.find("\r\n\r\n");
    return headEnd == std::string::npos ? std::string() : answer.substr(headEnd + 4);
}

// A whole URL-encoded form post.
inline std::string formPost(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A whole upload as the application sends it.
inline std::string uploadPost(const std::string& path, const std::string& fileName, const std::string& bytes) {
    const std::string boundary = "----forgeonTestBoundary";
    std::string body;
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"path\"\r\n\r\ngamesDataFiles\r\n";
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"frameCount\"\r\n\r\n0\r\n";
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + fileName +
            "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n";
    body += "--" + boundary + "--\r\n";
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=" + boundary +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace forgeon::service::testing
