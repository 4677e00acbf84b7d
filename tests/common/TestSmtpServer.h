/*
 * The constructor opens a listening socket and starts one thread, which handles connections
 * strictly one after another: serve() accepts, session() runs the dialogue, and the finished
 * record is filed before the connection is closed. Test code on other threads reads copies through
 * the getters; mutex_ guards the three record vectors, while atomics carry the flags and the
 * count. STARTTLS switches a connection over by setting Conn::ssl, which send() and readLine()
 * look at on each call. Destruction raises stop_ and joins the thread before the socket and the
 * TLS context go away.
 */
#pragma once
// A real SMTP submission server on 127.0.0.1 (free port) with STARTTLS and AUTH PLAIN, using a
// certificate made when the test starts (its caFile() is what a client must trust). It records
// every command with the state of the connection (plain or secured) when it arrived, and what
// each submission carried. The client's and the service's mail tests both use it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "TestCertificate.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestSmtpServer {
public:
    struct Options {
        bool offerStartTls = true;
        bool greet = true;  // false: accept and never say a word (a stalled server)
        // The account AUTH PLAIN must name; MAIL and RCPT need it. An empty user takes any login, or none.
        std::string user = "sender@forgeon.test";
        std::string password = "s3cret-Pa55";
    };

    // What one connection carried.
    struct Session {
        // Set only after the handshake succeeded, so a client that rejects the certificate
        // normally leaves it false.
        bool tlsStarted = false;
        std::string authPlain;  // decoded "\0user\0password"
        std::string mailFrom;   // the MAIL FROM argument as sent
        std::vector<std::string> recipients;
        std::string data;  // the message, dot lines removed
        bool sawCommandBeforeTls = false;  // MAIL, RCPT, AUTH or DATA sent in the clear
    };

    struct Command {
        std::string line;  // the command; AUTH lines only up to the mechanism
        // State on arrival: the STARTTLS command itself is still recorded as not secured.
        bool secured = false;
    };

    // The certificate, the context and the listening socket must exist before the thread starts,
    // as serve() uses them at once. A client may connect as soon as the constructor returns,
    // because the kernel queues connections from listen() on.
    TestSmtpServer(const std::filesystem::path& folder, Options options) : options_(std::move(options)) {
        certificate_ = std::make_unique<TestCertificate>(folder, "smtp-test");
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, certificate_->cert());
        SSL_CTX_use_PrivateKey(ctx_, certificate_->key());
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The zeroed address leaves the port at 0, so bind() picks a free one and getsockname()
        // below tells which. Tests can then run side by side without agreeing on a port.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listenFd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started in the constructor's body, when the members declared after thread_ are
        // initialised too.
        thread_ = std::thread([this] { serve(); });
    }

    ~TestSmtpServer() {
        // serve() and readLine() look at stop_ between polls of 50 ms, so the join normally
        // returns quickly. Closing the socket or freeing the context before it would pull them
        // from under the running thread.
        stop_ = true;
        thread_.join();
        ::close(listenFd_);
        SSL_CTX_free(ctx_);
    }
    TestSmtpServer(const TestSmtpServer&) = delete;
    TestSmtpServer& operator=(const TestSmtpServer&) = delete;

    int port() const { return port_; }
    const std::string& caFile() const { return certificate_->certFile(); }

    // Returns a copy taken under the lock, so the caller can walk through it while the server goes
    // on recording.
    std::vector<Command> commands() const {
        std::lock_guard lock(mutex_);
        return commands_;
    }
    std::vector<std::string> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    // The finished sessions. A client returns as soon as it reads the answer to QUIT, a moment
    // before this server files the session, so wait (briefly) for every accepted one.
    std::vector<Session> sessions() const {
        std::unique_lock lock(mutex_);
        // The wait releases the mutex, which lets serve() file the record. After 5 seconds it
        // returns whatever is there, so a session that is still open shows up as a missing entry
        // and not as a hang.
        sessionFiled_.wait_for(lock, std::chrono::seconds(5),
                               [&] { return static_cast<int>(sessions_.size()) >= connections_.load(); });
        return sessions_;
    }
    int connections() const { return connections_; }
    // Tells about the latest greeted connection only, since session() resets it at the start.
    bool authenticated() const { return authenticated_; }

private:
    // A null ssl means the connection is still plain. buffer keeps the bytes received beyond the
    // last line handed out.
    struct Conn {
        int fd = -1;
        SSL* ssl = nullptr;
        std::string buffer;
    };

    void serve() {
        while (!stop_) {
            pollfd p{listenFd_, POLLIN, 0};
            // The short timeout exists so that stop_ is looked at even when nobody connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            Conn c;
            c.fd = ::accept(listenFd_, nullptr, nullptr);
            if (c.fd < 0) continue;
            // Counted before the session runs: sessions() compares this number with the filed
            // records to know that one is still under way.
            ++connections_;
            // Only this thread sees the record until it is pushed, so session() can fill it
            // without the lock.
            Session record;
            session(c, record);
            {
                std::lock_guard lock(mutex_);
                sessions_.push_back(std::move(record));
            }
            sessionFiled_.notify_all();
            // ssl is also set after a failed handshake, so it is freed here on each path. SSL_free
            // leaves the descriptor open, which is why it is closed separately.
            if (c.ssl != nullptr) {
                SSL_shutdown(c.ssl);
                SSL_free(c.ssl);
            }
            ::close(c.fd);
        }
    }

    bool send(Conn& c, const std::string& text) {
        if (c.ssl != nullptr) return SSL_write(c.ssl, text.data(), static_cast<int>(text.size())) > 0;
        // MSG_NOSIGNAL turns a peer that has gone into an error return; otherwise SIGPIPE could
        // end the whole test program.
        return ::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }

    // One line without its CRLF; false when the peer went away or the test ends.
    bool readLine(Conn& c, std::string& line) {
        for (;;) {
            // The buffer is searched before anything is received. Two commands arriving in one
            // packet thus give two lines, the second without touching the socket.
            const auto end = c.buffer.find("\r\n");
            if (end != std::string::npos) {
                line = c.buffer.substr(0, end);
                c.buffer.erase(0, end + 2);
                return true;
            }
            // OpenSSL may hold decrypted bytes that poll() on the socket cannot see, so waiting is
            // skipped while some are pending.
            if (c.ssl == nullptr || SSL_pending(c.ssl) == 0) {
                pollfd p{c.fd, POLLIN, 0};
                int waited = 0;
                while (::poll(&p, 1, 50) == 0) {
                    // Each empty poll adds 50 ms. The limit is passed on the 601st one, at 30050
                    // ms, and the count starts afresh with the next wait.
                    if (stop_ || (waited += 50) > 30000) return false;
                }
            }
            char buf[4096];
            const int n = c.ssl != nullptr ? SSL_read(c.ssl, buf, sizeof buf)
                                           : static_cast<int>(::recv(c.fd, buf, sizeof buf, 0));
            if (n <= 0) return false;
            c.buffer.append(buf, static_cast<std::size_t>(n));
        }
    }

    void record(const std::string& line, bool secured) {
        std::lock_guard lock(mutex_);
        commands_.push_back(Command{line, secured});
    }

    static std::string decodeBase64(const std::string& text) {
        // Decoding gives three bytes for four characters, so the length of the text is always room
        // enough.
        std::string out(text.size(), '\0');
        const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        if (n < 0) return {};
        std::size_t len = static_cast<std::size_t>(n);
        // EVP_DecodeBlock counts padding as decoded zero bytes, so one byte is taken off for each
        // '='. "AGEAYg==" decodes to 6 bytes, and 4 remain: NUL, a, NUL, b.
        for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --len;
        out.resize(len);
        return out;
    }

    // Runs one dialogue until QUIT, a lost or idle peer, a failed handshake or the end of the
    // test. It just returns in each case; serve() files what was gathered and closes the
    // connection.
    void session(Conn& c, Session& s) {
        if (!options_.greet) {
            std::string ignored;
            // Input is read and dropped, which keeps the connection open without an answer until
            // the client gives up.
            while (!stop_ && readLine(c, ignored)) {
            }
            return;
        }
        // A login belongs to one connection and must not carry over to the next.
        authenticated_ = false;
        send(c, "220 test.local ESMTP\r\n");
        std::string line;
        while (readLine(c, line)) {
            const bool secured = c.ssl != nullptr;
            // Commands are matched in upper case, but arguments are taken from line, because
            // base64 and addresses depend on case.
            std::string upper = line;
            for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // The search starts behind "AUTH ", so it finds the blank after the mechanism: "AUTH
            // PLAIN AGEAYg==" is recorded as "AUTH PLAIN". Without a second blank the whole line
            // is kept.
            record(upper.rfind("AUTH", 0) == 0 ? upper.substr(0, upper.find(' ', 5)) : line, secured);
            const std::string verb = upper.substr(0, upper.find(' '));
            if (!secured && (verb == "MAIL" || verb == "RCPT" || verb == "AUTH" || verb == "DATA")) {
                s.sawCommandBeforeTls = true;
            }
            if (upper.rfind("EHLO", 0) == 0) {
                std::string reply = "250-test.local\r\n";
                if (!secured && options_.offerStartTls) reply += "250-STARTTLS\r\n";
                reply += "250 AUTH PLAIN\r\n";  // offered before TLS too: the client must not take it
                send(c, reply);
            } else if (upper == "STARTTLS" && !secured && options_.offerStartTls) {
                send(c, "220 ready for TLS\r\n");
                // Stored in the connection before the handshake, so serve() frees it even when
                // SSL_accept fails and the session ends here.
                c.ssl = SSL_new(ctx_);
                SSL_set_fd(c.ssl, c.fd);
                if (SSL_accept(c.ssl) != 1) return;
                s.tlsStarted = true;
                // Anything already buffered came in before the connection was secured and must not
                // be taken for a command sent under TLS.
                c.buffer.clear();
            } else if (upper.rfind("AUTH PLAIN", 0) == 0) {
                // "AUTH PLAIN " is 11 characters long. The credentials may follow on the same
                // line; if not, the empty 334 challenge asks for them on the next one.
                std::string response = line.size() > 11 ? line.substr(11) : std::string();
                if (response.empty()) {
                    send(c, "334 \r\n");
                    if (!readLine(c, response)) return;
                }
                const std::string decoded = decodeBase64(response);
                s.authPlain = decoded;
                const std::string expected = std::string(1, '\0') + options_.user + '\0' + options_.password;
                // PLAIN starts with an optional identity to act as. Both usual forms are accepted:
                // left empty, or repeating the user name.
                const bool ok = options_.user.empty() || decoded == expected ||
                                decoded == options_.user + std::string(1, '\0') + options_.user + '\0' + options_.password;
                authenticated_ = ok;
                send(c, ok ? "235 2.7.0 accepted\r\n" : "535 5.7.8 bad credentials\r\n");
            } else if (upper.rfind("MAIL FROM:", 0) == 0 || upper.rfind("RCPT TO:", 0) == 0) {
                const bool allowed = authenticated_ || options_.user.empty();
                // The prefixes "MAIL FROM:" and "RCPT TO:" are 10 and 8 characters long, and the
                // first letter is enough to tell them apart in this branch. Refused commands leave
                // no trace in the session, though they do appear in commands().
                if (allowed && upper[0] == 'M') s.mailFrom = line.substr(10);
                if (allowed && upper[0] == 'R') s.recipients.push_back(line.substr(8));
                send(c, allowed ? "250 ok\r\n" : "530 authentication required\r\n");
            } else if (upper == "DATA") {
                send(c, "354 go on\r\n");
                std::string message;
                while (readLine(c, line) && line != ".") message += line + "\r\n";
                s.data = message;
                {
                    // Stored before the 250 is sent, so a client that has read the answer can rely
                    // on messages() containing the mail.
                    std::lock_guard lock(mutex_);
                    messages_.push_back(message);
                }
                send(c, "250 queued\r\n");
            } else if (upper == "QUIT") {
                send(c, "221 bye\r\n");
                return;
            } else {
                send(c, "502 unknown\r\n");
            }
        }
    }

    Options options_;
    std::unique_ptr<TestCertificate> certificate_;
    SSL_CTX* ctx_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    std::thread thread_;
    // Written by one thread and read by another without the mutex, hence atomic, like the two
    // members below.
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<bool> authenticated_{false};
    // Mutable, as is the condition variable, so that the const getters can lock and wait.
    mutable std::mutex mutex_;
    mutable std::condition_variable sessionFiled_;
    std::vector<Command> commands_;
    std::vector<std::string> messages_;
    std::vector<Session> sessions_;
};
