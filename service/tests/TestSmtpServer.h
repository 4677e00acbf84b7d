/*
 * Plays the mail provider in tests: it accepts submissions on a loopback port and keeps what each
 * one carried. The constructor makes a certificate, binds a port chosen by the system and starts a
 * thread that serves one connection at a time. Each connection fills an SmtpSession, which is
 * added to a list guarded by a mutex; sessions() hands out copies of it while the thread goes on.
 * The certificate file exists once the constructor returns, so a client can be given its path and
 * port() from then on. The destructor stops the thread before it frees anything the thread uses.
 */
#pragma once

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace forgeon::service::testing {

// What one mail submission carried, as the test server saw it.
struct SmtpSession {
    // Set only after the handshake has succeeded, not when STARTTLS is asked for.
    bool tlsStarted = false;
    std::string authPlain;  // decoded "\0user\0password"
    // Everything after "MAIL FROM:" as sent, including angle brackets and any parameters;
    // recipients are kept in the same raw form.
    std::string mailFrom;
    std::vector<std::string> recipients;
    // The message with CRLF line ends and without the closing dot. Dots doubled by the client for
    // transport are left as they came.
    std::string data;
    bool sawCommandBeforeTls = false;  // MAIL, RCPT, AUTH or DATA sent in the clear
};

// A small SMTP submission server on loopback with STARTTLS and AUTH PLAIN. Its certificate, for
// 127.0.0.1, is made when the server starts and written as PEM for the client's CA file.
class TestSmtpServer {
public:
    // NotOffered leaves STARTTLS out of the greeting and refuses the command, which shows how a
    // client behaves when it cannot encrypt.
    enum class Tls { Offered, NotOffered };

    // The thread is started last, because it uses the listener and the TLS context prepared before
    // it.
    TestSmtpServer(const std::filesystem::path& certificateFile, Tls tls) : tls_(tls) {
        makeCertificate(certificateFile);
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0)
            throw std::runtime_error("test smtp server cannot listen");
        // The address was bound with port 0, so the real port has to be read back from the socket.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { acceptLoop(); });
    }

    ~TestSmtpServer() {
        // The loop looks at this flag between connections, so an idle server ends within about 50
        // ms, while an open dialogue is finished first. Joining must come before the frees below.
        stopping_ = true;
        thread_.join();
        ::close(listener_);
        SSL_CTX_free(ctx_);
        X509_free(certificate_);
        EVP_PKEY_free(key_);
    }

    int port() const { return port_; }

    std::vector<SmtpSession> sessions() {
        // The server thread may be adding a session at this moment, so the list is copied under
        // the lock.
        std::lock_guard lock(mutex_);
        return sessions_;
    }

private:
    // Builds a self-signed certificate with a new key for every server. Only the certificate goes
    // to the file; the key stays in memory for the TLS context.
    void makeCertificate(const std::filesystem::path& file) {
        key_ = EVP_EC_gen("P-256");
        certificate_ = X509_new();
        // X.509 versions count from zero, so 2 means version 3, the first that can carry the
        // extensions added below.
        X509_set_version(certificate_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
        // Validity starts an hour in the past, so a small clock difference does not make the
        // certificate too new. It ends 24 hours from now.
        X509_gmtime_adj(X509_getm_notBefore(certificate_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate_), 24 * 3600);
        X509_set_pubkey(certificate_, key_);
        X509_NAME* name = X509_get_subject_name(certificate_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, as a self-signed certificate requires.
        X509_set_issuer_name(certificate_, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, certificate_, certificate_, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(certificate_, extension, -1);
            // X509_add_ext stores a copy, so the original is released here.
            X509_EXTENSION_free(extension);
        }
        // The signature covers all the fields above, so anything set after this step would make it
        // invalid.
        X509_sign(certificate_, key_, EVP_sha256());
        FILE* out = std::fopen(file.c_str(), "w");
        if (!out) throw std::runtime_error("cannot write the test certificate");
        PEM_write_X509(out, certificate_);
        std::fclose(out);

        ctx_ = SSL_CTX_new(TLS_server_method());
        // The context takes its own references to the certificate and key, which is why the
        // destructor releases all three.
        SSL_CTX_use_certificate(ctx_, certificate_);
        SSL_CTX_use_PrivateKey(ctx_, key_);
    }

    void acceptLoop() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            // Waiting at most 50 ms at a time, instead of blocking in accept, lets the loop notice
            // the stop flag.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            // A client that falls silent makes a read fail after 5 seconds; without this the
            // destructor could wait for it forever.
            timeval timeout{5, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            serve(fd);
            ::close(fd);
        }
    }

    // One connection: plain text until STARTTLS, then the same dialogue over TLS.
    void serve(int fd) {
        SmtpSession session;
        SSL* ssl = nullptr;
        // Bytes received but not yet used as lines. One read may bring half a line or several, so
        // the rest waits here for the next call.
        std::string pending;
        // Both helpers look at ssl on each call, so the dialogue moves to TLS as soon as that
        // pointer is set.
        auto send = [&](const std::string& line) {
            const std::string bytes = line + "\r\n";
            if (ssl) SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
            else (void)::write(fd, bytes.data(), bytes.size());
        };
        auto readLine = [&](std::string& line) {
            for (;;) {
                // A complete line already in store is returned without reading from the socket
                // again. False means the connection closed, failed or timed out.
                if (auto end = pending.find("\r\n"); end != std::string::npos) {
                    line = pending.substr(0, end);
                    pending.erase(0, end + 2);
                    return true;
                }
                char buffer[4096];
                const int n = ssl ? SSL_read(ssl, buffer, sizeof buffer)
                                  : static_cast<int>(::read(fd, buffer, sizeof buffer));
                if (n <= 0) return false;
                pending.append(buffer, static_cast<std::size_t>(n));
            }
        };
        auto upper = [](std::string text) {
            // toupper is undefined for negative values, which a plain char above 127 may have,
            // hence the cast to unsigned char.
            for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return text;
        };

        send("220 test.invalid ESMTP");
        std::string line;
        while (readLine(line)) {
            // A command without arguments has no space; find then gives npos and the whole line is
            // taken.
            const std::string command = upper(line.substr(0, line.find(' ')));
            const bool secured = ssl != nullptr;
            if (!secured && (command == "MAIL" || command == "RCPT" || command == "AUTH" || command == "DATA"))
                session.sawCommandBeforeTls = true;
            if (command == "EHLO" || command == "HELO") {
                send("250-test.invalid");
                // A dash after the code announces more lines and a space marks the last one. Once
                // TLS is on, STARTTLS is no longer listed.
                if (!secured && tls_ == Tls::Offered) send("250-STARTTLS");
                send("250 AUTH PLAIN");
            } else if (command == "STARTTLS" && tls_ == Tls::Offered && !secured) {
                // This answer must leave in the clear, so it is sent before ssl is set.
                send("220 go ahead");
                ssl = SSL_new(ctx_);
                SSL_set_fd(ssl, fd);
                if (SSL_accept(ssl) != 1) break;
                session.tlsStarted = true;
                // Anything the client sent in the clear behind STARTTLS is dropped, so it cannot
                // pass as a command received over TLS.
                pending.clear();
            } else if (command == "AUTH") {
                // "AUTH PLAIN " is 11 characters long. If nothing follows, the client waits for a
                // 334 before sending its credentials on a line of their own. They are recorded and
                // accepted whatever they are.
                std::string encoded = line.size() > 11 ? line.substr(11) : std::string();
                if (encoded.empty()) {
                    send("334 ");
                    if (!readLine(encoded)) break;
                }
                session.authPlain = decodeBase64(encoded);
                send("235 accepted");
            } else if (command == "MAIL") {
                // 10 is the length of "MAIL FROM:"; the 8 used for recipients is that of "RCPT
                // TO:".
                session.mailFrom = line.substr(10);
                send("250 ok");
            } else if (command == "RCPT") {
                session.recipients.push_back(line.substr(8));
                send("250 ok");
            } else if (command == "DATA") {
                send("354 go on");
                std::string data;
                while (readLine(line) && line != ".") data += line + "\r\n";
                session.data = data;
                {
                    // The session is stored before the 250 goes out, so a test that has seen its
                    // mail accepted will find it in sessions().
                    std::lock_guard lock(mutex_);
                    sessions_.push_back(session);
                }
                send("250 queued");
            } else if (command == "QUIT") {
                send("221 bye");
                break;
            } else {
                send("502 not here");
            }
        }
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        // A dialogue that ended without a message is recorded too, so a test can see how far a
        // client got before it gave up.
        if (session.data.empty()) {
            std::lock_guard lock(mutex_);
            sessions_.push_back(session);
        }
    }

    // EVP_DecodeBlock turns 4 characters into 3 bytes and counts padding as zero bytes, so one
    // byte per = is cut off again. "AGEAYg==" first gives 6 bytes, then 4: a zero, a, a zero and
    // b. Malformed text gives an empty string.
    static std::string decodeBase64(const std::string& text) {
        std::string out(text.size(), '\0');
        const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        if (n < 0) return {};
        out.resize(static_cast<std::size_t>(n));
        const auto padding = std::count(text.begin(), text.end(), '=');
        out.resize(out.size() - static_cast<std::size_t>(padding));
        return out;
    }

    Tls tls_;
    int listener_ = -1;
    int port_ = 0;
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
    SSL_CTX* ctx_ = nullptr;
    // Written by the destructor and read by the server thread, so it has to be atomic.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex mutex_;
    // Guarded by mutex_, since the server thread appends while a test reads.
    std::vector<SmtpSession> sessions_;
};

} // namespace forgeon::service::testing
