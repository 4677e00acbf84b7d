// Index: helpers (status texts, answer heads) - address counter - event loop (accept, read, head, body,
// dispatch, write, deadlines) - server (bind, start, stop).
#include "HttpServer.h"

#include "HttpRequestHead.h"
#include "MultipartStreamParser.h"

#include <spdlog/spdlog.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <strings.h>
#include <mutex>
#include <unordered_map>

namespace forgeon::service {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t readChunk = 64 * 1024;
constexpr std::size_t sendfileChunk = 1024 * 1024;
// Unsent bytes a socket may queue before it stops reporting room. Without a cap, one sendfile queues a
// whole archive and the kernel sends it as the client's acknowledgements arrive, on the client's own
// time: on loopback the downloader's CPU then does the sending too, and its receive window never
// grows. With a small cap the loop that wrote the file keeps sending it, in large segments.
constexpr int unsentLimit = 32 * 1024;
// What one multipart part head costs beyond its names: its parsed fields and their map entry.
constexpr std::size_t partHeadCost = 256;
constexpr auto lingerTime = std::chrono::seconds(2);      // reading what a refused client still sends
constexpr auto sweepInterval = std::chrono::milliseconds(100);
const char* const textType = "text/plain; charset=utf-8";

const char* reasonPhrase(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 507: return "Insufficient Storage";
    default: return "Unknown";
    }
}

bool isUrlEncodedForm(const httplib::Request& req) {
    const std::string type = req.get_header_value("Content-Type");
    return type.rfind("application/x-www-form-urlencoded", 0) == 0;
}

std::string peerAddress(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    }
    return text;
}

int peerPort(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    return 0;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Keeps one request on one log line whatever bytes the path holds.
std::string loggablePath(const std::string& path) {
    constexpr std::size_t limit = 200;
    std::string out;
    for (char c : path.substr(0, limit)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0x0f];
        } else {
            out += c;
        }
    }
    if (path.size() > limit) out += "...";
    return out;
}

} // namespace

// Open connections per peer address, shared by every loop.
class HttpServer::AddressCounter {
public:
    explicit AddressCounter(std::size_t limit) : limit_(limit) {}
    bool acquire(const std::string& address) {
        std::lock_guard lock(mutex_);
        auto& count = counts_[address];
        if (count >= limit_) return false;
        ++count;
        return true;
    }
    void release(const std::string& address) {
        std::lock_guard lock(mutex_);
        const auto it = counts_.find(address);
        if (it == counts_.end()) return;
        if (--it->second == 0) counts_.erase(it);
    }

private:
    std::size_t limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::size_t> counts_;
};

// What every loop shares for the moments the process has no descriptor left: one reserve descriptor
// to take a waiting connection with and close it, so the listening socket does not stay readable
// forever, and one log line a second however many are refused.
class HttpServer::Shedding {
public:
    Shedding() { keepReserve(); }
    ~Shedding() { closeFd(reserveFd_); }
    std::mutex mutex;  // held around every accept and every shedding

    // Opens the reserve again after a shedding could not (another thread took the freed descriptor).
    void keepReserve() {
        if (reserveFd_ < 0) reserveFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }

    void shedOne(int listenFd) {
        closeFd(reserveFd_);
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) ::close(fd);
        keepReserve();
        ++shed_;
        const auto now = Clock::now();
        if (now - lastLog_ >= std::chrono::seconds(1)) {
            spdlog::warn("out of file descriptors: {} connection(s) refused", shed_);
            shed_ = 0;
            lastLog_ = now;
        }
    }

private:
    int reserveFd_ = -1;
    std::uint64_t shed_ = 0;  // refused since the last line about it
    Clock::time_point lastLog_{};
};

class HttpServer::EventLoop {
public:
    EventLoop(const HttpServerOptions& options, int listenFd, AddressCounter& addresses, Shedding& shedding, WorkerPool& workers,
              WorkerPool& mailers, std::atomic<std::size_t>& connectionCount)
        : options_(options), listenFd_(listenFd), addresses_(addresses), shedding_(shedding), workers_(workers), mailers_(mailers),
          connectionCount_(connectionCount) {
        epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
        wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        epoll_event wake{};
        wake.events = EPOLLIN;
        wake.data.u64 = wakeKey;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake);
        epoll_event listen{};
        // Only one loop wakes per new connection.
        listen.events = EPOLLIN | EPOLLEXCLUSIVE;
        listen.data.u64 = listenKey;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &listen);
    }

    ~EventLoop() {
        for (auto& [id, connection] : connections_) release(*connection);
        connections_.clear();
        for (auto& done : finished_) closeFd(done.reply.fileFd);
        for (auto& [fd, address] : adopted_) ::close(fd);
        closeFd(epollFd_);
        closeFd(wakeFd_);
    }

    void run() {
        std::vector<epoll_event> events(256);
        auto lastSweep = Clock::now();
        while (!stopping_) {
            const int count = ::epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()),
                                           static_cast<int>(sweepInterval.count()));
            if (count < 0 && errno != EINTR) {
                spdlog::error("event loop: {}", std::strerror(errno));
                return;
            }
            for (int i = 0; i < count; ++i) {
                const auto key = events[static_cast<std::size_t>(i)].data.u64;
                const auto flags = events[static_cast<std::size_t>(i)].events;
                if (key == wakeKey) drainFinished();
                else if (key == listenKey) acceptOne();
                else onEvent(key, flags);
            }
            const auto now = Clock::now();
            if (now - lastSweep >= sweepInterval) {
                sweepDeadlines(now);
                lastSweep = now;
            }
        }
    }

    void requestStop() {
        stopping_ = true;
        wake();
    }

    // Called from any thread: the loop takes the connected socket as its own.
    void adopt(int fd, const sockaddr_storage& address) {
        {
            std::lock_guard lock(finishedMutex_);
            adopted_.push_back({fd, address});
        }
        wake();
    }

    // Called by a pool thread when a handler has answered.
    void post(std::uint64_t id, ServiceReply reply) {
        {
            std::lock_guard lock(finishedMutex_);
            finished_.push_back({id, std::move(reply)});
        }
        wake();
    }

private:
    static constexpr std::uint64_t wakeKey = 0;
    static constexpr std::uint64_t listenKey = 1;

    enum class Phase { ReadingHead, ReadingBody, Busy, Writing, Lingering };

    struct Connection {
        int fd = -1;
        std::uint64_t id = 0;
        std::string address;
        int port = 0;
        Phase phase = Phase::ReadingHead;
        Clock::time_point deadline;
        std::uint32_t events = 0;  // what epoll currently watches
        std::string in;            // received and not yet consumed

        // The request being read.
        std::unique_ptr<ServiceRequest> request;
        const Route* route = nullptr;
        bool keepAlive = true;
        bool headOnly = false;  // HEAD: the answer's head without its body
        std::uint64_t bodyLeft = 0;
        std::unique_ptr<MultipartStreamParser> multipart;
        SpoolFile spool;
        std::string* currentPart = nullptr;  // where the current in-memory part's bytes go
        bool currentPartSpooled = false;
        std::size_t textBytes = 0;
        bool partTooLarge = false;
        bool spoolFailed = false;  // the upload's temporary file could not be made or written
        std::size_t parts = 0;     // multipart parts begun
        std::string logMethod;
        std::string logPath;
        std::uint64_t requestBytes = 0;
        bool processing = false;  // inside process(): a finished answer must not start the next one itself

        // The answer being sent.
        std::string out;
        std::size_t outSent = 0;
        int fileFd = -1;
        off_t fileOffset = 0;
        std::uint64_t fileSize = 0;
    };

    struct Finished {
        std::uint64_t id;
        ServiceReply reply;
    };

    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
    }

    // --- accepting -------------------------------------------------------------------------------

    // One connection per wake: the listening socket stays readable while more wait, and the next wake
    // goes to a loop that is idle in epoll_wait, so a burst of connections spreads over the loops
    // instead of piling onto the first one woken.
    void acceptOne() {
        sockaddr_storage address{};
        int fd = -1;
        {
            // The loops accept one at a time, so none takes the descriptor that another one's shedding
            // has just freed for the connection it refuses.
            std::lock_guard lock(shedding_.mutex);
            shedding_.keepReserve();
            socklen_t length = sizeof address;
            fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EMFILE || errno == ENFILE) shedding_.shedOne(listenFd_);
                return;  // EAGAIN: another loop took it, or nothing left
            }
        }
        admit(fd, address);
    }

    void admit(int fd, const sockaddr_storage& address) {
        std::string peer = peerAddress(address);
        if (connectionCount_.load() >= options_.maxConnections || !addresses_.acquire(peer)) {
            static constexpr std::string_view busy =
                "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
                "Content-Length: 29\r\nConnection: close\r\n\r\nrefused: too many connections";
            [[maybe_unused]] const auto sent = ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            return;
        }
        ++connectionCount_;
        const int yes = 1;
        // Answers go out in one write, so nothing is gained by waiting to fill a segment.
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ::setsockopt(fd, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &unsentLimit, sizeof unsentLimit);
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->id = nextId_++;
        connection->address = std::move(peer);
        connection->port = peerPort(address);
        connection->deadline = Clock::now() + options_.headerTimeout;
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.u64 = connection->id;
        connection->events = event.events;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
        connections_.emplace(connection->id, std::move(connection));
    }

    void release(Connection& c) {
        if (c.spool.fd >= 0) closeFd(c.spool.fd);
        if (!c.spool.path.empty()) {
            std::error_code ignored;
            std::filesystem::remove(c.spool.path, ignored);
        }
        closeFd(c.fileFd);
        ::close(c.fd);
        addresses_.release(c.address);
        --connectionCount_;
    }

    void closeConnection(Connection& c) {
        const auto id = c.id;
        release(c);
        connections_.erase(id);
    }

    void watch(Connection& c) {
        // A connection waiting for its handler watches nothing: a half-closed peer would otherwise wake the
        // loop without end. Errors and hang-ups are always reported.
        std::uint32_t wanted = 0;
        if (c.phase == Phase::ReadingHead || c.phase == Phase::ReadingBody || c.phase == Phase::Lingering)
            wanted = EPOLLIN | EPOLLRDHUP;
        if (c.phase == Phase::Writing) wanted = EPOLLOUT;
        if (wanted == c.events) return;
        epoll_event event{};
        event.events = wanted;
        event.data.u64 = c.id;
        ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &event);
        c.events = wanted;
    }

    // --- reading ---------------------------------------------------------------------------------

    void onEvent(std::uint64_t id, std::uint32_t flags) {
        auto it = connections_.find(id);
        if (it == connections_.end()) return;
        Connection& c = *it->second;
        if (flags & (EPOLLERR | EPOLLHUP)) return closeConnection(c);
        if ((flags & EPOLLOUT) && c.phase == Phase::Writing) {
            if (!flush(c)) return;
        }
        if ((flags & (EPOLLIN | EPOLLRDHUP)) &&
            (c.phase == Phase::ReadingHead || c.phase == Phase::ReadingBody || c.phase == Phase::Lingering))
            readAvailable(c);
    }

    void readAvailable(Connection& c) {
        char buffer[readChunk];
        // A bounded number of reads per wake, so one fast upload cannot hold the loop.
        for (int round = 0; round < 16; ++round) {
            const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (got == 0) return closeConnection(c);
            if (got < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) return;
                return closeConnection(c);
            }
            if (c.phase == Phase::Lingering) continue;  // a refused body: read and drop
            c.in.append(buffer, static_cast<std::size_t>(got));
            if (!process(c)) return;  // closed
            if (c.phase == Phase::Busy || c.phase == Phase::Writing) return;
            // A short read emptied the socket; epoll reports the next bytes, so no call just to hear EAGAIN.
            if (static_cast<std::size_t>(got) < sizeof buffer) return;
        }
    }



    // Consumes buffered input as far as the current phase allows; false when the connection closed.
    bool process(Connection& c) {
        // The connection may close inside the loop; the flag then lives on in a destroyed object, so it
        // is only touched while the connection is known to be open.
        c.processing = true;
        const bool open = processBuffered(c);
        if (open) c.processing = false;
        return open;
    }

    bool processBuffered(Connection& c) {
        while (!c.in.empty()) {
            if (c.phase == Phase::ReadingHead) {
                HttpRequestHead head;
                const auto parsed = parseRequestHead(c.in, options_.maxHeaderBytes, head);
                if (parsed.status == HeadStatus::NeedMore) return true;
                if (parsed.status != HeadStatus::Complete) c.logMethod = c.logPath = "-";
                if (parsed.status == HeadStatus::TooLarge)
                    return refuse(c, 431, "refused: the request head is too large");
                if (parsed.status == HeadStatus::Malformed) return refuse(c, 400, "refused: malformed request");
                c.in.erase(0, parsed.consumed);
                if (!beginRequest(c, std::move(head))) return false;
            } else if (c.phase == Phase::ReadingBody) {
                const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(c.bodyLeft, c.in.size()));
                if (!takeBody(c, std::string_view(c.in).substr(0, take))) return false;
                // A refused body has its answer on the way and its request gone: nothing is left to complete.
                if (c.phase != Phase::ReadingBody) return true;
                c.in.erase(0, take);
                if (c.bodyLeft == 0 && !completeRequest(c)) return false;
            } else {
                return true;  // busy or writing: the rest waits for the next request
            }
        }
        return true;
    }

    bool beginRequest(Connection& c, HttpRequestHead head) {
        auto request = std::make_unique<ServiceRequest>();
        request->method = head.method;
        request->target = head.target;
        request->path = head.path;
        request->version = head.minorVersion == 1 ? "HTTP/1.1" : "HTTP/1.0";
        request->headers = std::move(head.headers);
        request->remote_addr = c.address;
        request->remote_port = c.port;
        if (!head.query.empty()) httplib::detail::parse_query_text(head.query, request->params);
        c.logMethod = head.method;
        c.logPath = head.path;
        c.requestBytes = 0;
        c.keepAlive = head.keepAlive;
        c.headOnly = head.method == "HEAD";
        c.request = std::move(request);

        if (head.chunked) return refuse(c, 411, "refused: send the body with a Content-Length");
        const std::uint64_t length = head.contentLength.value_or(0);
        const std::string& method = c.headOnly ? std::string("GET") : head.method;
        c.route = options_.router ? options_.router(method, head.path) : nullptr;
        if (!c.route) {
            // The body of an unknown script is never read.
            if (length > 0) return refuse(c, 404, "not found");
            return answerNow(c, 404, "not found");
        }
        if (length > c.route->bodyLimit)
            return refuse(c, 413, "refused: the request is larger than " + std::to_string(c.route->bodyLimit) +
                                      " bytes");
        if (c.route->admit)
            if (const auto refusal = c.route->admit(*c.request)) return refuse(c, refusal->status, refusal->text);
        c.bodyLeft = length;
        c.textBytes = 0;
        c.partTooLarge = false;
        c.spoolFailed = false;
        c.parts = 0;
        c.multipart.reset();
        c.currentPart = nullptr;
        c.currentPartSpooled = false;
        if (c.request->is_multipart_form_data() && length > 0) {
            auto boundary = MultipartStreamParser::boundaryOf(c.request->get_header_value("Content-Type"));
            if (!boundary) return refuse(c, 400, "refused: a multipart body needs a boundary");
            c.multipart = std::make_unique<MultipartStreamParser>(*boundary, partSink(c));
        }
        c.phase = Phase::ReadingBody;
        c.deadline = Clock::now() + options_.bodyTimeout;
        if (length == 0) return completeRequest(c);
        if (head.expectsContinue && c.in.empty()) {
            static constexpr std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] const auto sent = ::send(c.fd, goOn.data(), goOn.size(), MSG_NOSIGNAL);
        }
        return true;
    }

    // Text parts go to the request's fields (within the route's text limit); the route's "file" part
    // goes to a temporary file.
    MultipartStreamParser::Sink partSink(Connection& c) {
        MultipartStreamParser::Sink sink;
        sink.begin = [this, &c](const MultipartPartHeader& header) {
            // Part heads count against the fields' limit too: a body of empty parts is all heads.
            c.textBytes += header.name.size() + header.fileName.size() + header.contentType.size() + partHeadCost;
            if (++c.parts > c.route->partLimit || c.textBytes > c.route->textLimit) {
                c.partTooLarge = true;
                return false;
            }
            if (c.route->spoolFilePart && header.name == "file" && header.hasFileName) {
                if (c.request->hasSpooledFile) return false;  // one archive per upload
                auto spool = options_.spool ? options_.spool() : Result<SpoolFile>::failure("no spool folder");
                if (!spool) {
                    spdlog::error("upload: {}", spool.error());
                    c.spoolFailed = true;
                    return false;
                }
                c.spool = spool.value();
                c.request->hasSpooledFile = true;
                c.request->spooledFile = c.spool.path;
                c.request->spooledFileName = header.fileName;
                c.currentPartSpooled = true;
                return true;
            }
            httplib::MultipartFormData part{header.name, {}, header.fileName, header.contentType};
            auto it = c.request->files.emplace(header.name, std::move(part));
            c.currentPart = &it->second.content;
            c.currentPartSpooled = false;
            return true;
        };
        sink.data = [&c](std::string_view bytes) {
            if (c.currentPartSpooled) {
                while (!bytes.empty()) {
                    const ssize_t written = ::write(c.spool.fd, bytes.data(), bytes.size());
                    if (written < 0) {
                        if (errno == EINTR) continue;
                        // A full disk (or a file-size limit) refuses this upload; the next may fit.
                        spdlog::error("upload: cannot write a temporary file: {}", std::strerror(errno));
                        c.spoolFailed = true;
                        return false;
                    }
                    bytes.remove_prefix(static_cast<std::size_t>(written));
                    c.request->spooledBytes += static_cast<std::uint64_t>(written);
                }
                return true;
            }
            c.textBytes += bytes.size();
            if (c.textBytes > c.route->textLimit) {
                c.partTooLarge = true;
                return false;
            }
            if (c.currentPart) c.currentPart->append(bytes);
            return true;
        };
        sink.end = [&c] {
            c.currentPart = nullptr;
            if (c.currentPartSpooled) closeFd(c.spool.fd);
            c.currentPartSpooled = false;
            return true;
        };
        return sink;
    }

    bool takeBody(Connection& c, std::string_view bytes) {
        c.bodyLeft -= bytes.size();
        c.requestBytes += bytes.size();
        if (c.multipart) {
            if (!c.multipart->feed(bytes)) {
                if (c.partTooLarge) return refuse(c, 413, "refused: the form fields are too large");
                if (c.spoolFailed) return refuse(c, 507, "error: the upload cannot be stored now; try again later");
                return refuse(c, 400, "refused: malformed multipart body (" + c.multipart->error() + ")");
            }
            return true;
        }
        c.request->body.append(bytes);
        return true;
    }

    bool completeRequest(Connection& c) {
        if (c.multipart && !c.multipart->finished())
            return refuse(c, 400, "refused: the multipart body ends before its closing boundary");
        c.multipart.reset();
        closeFd(c.spool.fd);
        if (isUrlEncodedForm(*c.request)) httplib::detail::parse_query_text(c.request->body, c.request->params);
        return dispatch(c);
    }

    // --- answering -------------------------------------------------------------------------------

    bool dispatch(Connection& c) {
        const Route& route = *c.route;
        // The spooled file now belongs to the request; the job removes whatever the handler left.
        c.spool = SpoolFile{};
        if (route.execution == Execution::Inline) {
            ServiceReply reply;
            runHandler(route, *c.request, reply);
            c.request.reset();
            return sendReply(c, std::move(reply));
        }
        c.phase = Phase::Busy;
        watch(c);
        auto job = [this, id = c.id, handler = &route, request = std::shared_ptr<ServiceRequest>(std::move(c.request))] {
            ServiceReply reply;
            runHandler(*handler, *request, reply);
            post(id, std::move(reply));
        };
        (route.execution == Execution::Mail ? mailers_ : workers_).submit(std::move(job));
        return true;
    }

    static void runHandler(const Route& route, ServiceRequest& request, ServiceReply& reply) {
        try {
            route.handler(request, reply);
        } catch (const std::exception& e) {
            spdlog::error("{} {} failed: {}", request.method, loggablePath(request.path), e.what());
            reply = ServiceReply{};
            reply.response.status = 500;
            reply.response.set_content("error: the service failed to answer", textType);
        }
        if (request.hasSpooledFile) {
            std::error_code ignored;
            std::filesystem::remove(request.spooledFile, ignored);
        }
    }

    void drainFinished() {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto got = ::read(wakeFd_, &count, sizeof count);
        std::vector<Finished> done;
        std::vector<std::pair<int, sockaddr_storage>> adopted;
        {
            std::lock_guard lock(finishedMutex_);
            done.swap(finished_);
            adopted.swap(adopted_);
        }
        for (const auto& [fd, address] : adopted) admit(fd, address);
        for (auto& item : done) {
            auto it = connections_.find(item.id);
            if (it == connections_.end()) {
                closeFd(item.reply.fileFd);
                continue;
            }
            sendReply(*it->second, std::move(item.reply));
        }
    }

    bool answerNow(Connection& c, int status, const std::string& text) {
        ServiceReply reply;
        reply.response.status = status;
        reply.response.set_content(text, textType);
        c.request.reset();
        return sendReply(c, std::move(reply));
    }

    // Answers and closes without reading the rest of the request.
    bool refuse(Connection& c, int status, const std::string& text) {
        c.keepAlive = false;
        c.multipart.reset();
        closeFd(c.spool.fd);
        if (!c.spool.path.empty()) {
            std::error_code ignored;
            std::filesystem::remove(c.spool.path, ignored);
            c.spool = SpoolFile{};
        }
        c.in.clear();
        c.bodyLeft = 0;
        return answerNow(c, status, text);
    }

    bool sendReply(Connection& c, ServiceReply reply) {
        auto& res = reply.response;
        if (res.status < 100) res.status = 200;
        const bool hasFile = reply.fileFd >= 0;
        const std::uint64_t bodySize = hasFile ? reply.fileSize : res.body.size();
        std::string& out = c.out;
        out.clear();
        c.outSent = 0;
        out += "HTTP/1.1 ";
        out += std::to_string(res.status);
        out += ' ';
        out += reasonPhrase(res.status);
        out += "\r\n";
        bool hasType = false;
        for (const auto& [name, value] : res.headers) {
            if (::strcasecmp(name.c_str(), "Content-Length") == 0) continue;
            if (::strcasecmp(name.c_str(), "Content-Type") == 0) hasType = true;
            out += name;
            out += ": ";
            out += value;
            out += "\r\n";
        }
        if (!hasType) out += "Content-Type: text/plain; charset=utf-8\r\n";
        out += "Content-Length: ";
        out += std::to_string(bodySize);
        out += "\r\n";
        if (!c.keepAlive) out += "Connection: close\r\n";
        out += "\r\n";
        if (!c.headOnly && !hasFile) out += res.body;
        if (hasFile && !c.headOnly) {
            c.fileFd = reply.fileFd;
            c.fileOffset = 0;
            c.fileSize = reply.fileSize;
        } else {
            closeFd(reply.fileFd);
        }
        logRequest(c, res.status, bodySize);
        c.phase = Phase::Writing;
        c.deadline = Clock::now() + options_.bodyTimeout;
        return flush(c);
    }

    // Sends what it can; false when the connection closed.
    bool flush(Connection& c) {
        // A head followed by a file waits for the file's first bytes, so both leave in one segment.
        const bool fileFollows = c.fileFd >= 0 && static_cast<std::uint64_t>(c.fileOffset) < c.fileSize;
        const int more = fileFollows ? MSG_MORE : 0;
        while (c.outSent < c.out.size()) {
            const ssize_t sent = ::send(c.fd, c.out.data() + c.outSent, c.out.size() - c.outSent, MSG_NOSIGNAL | more);
            if (sent < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    watch(c);
                    return true;
                }
                closeConnection(c);
                return false;
            }
            c.outSent += static_cast<std::size_t>(sent);
        }
        while (c.fileFd >= 0 && static_cast<std::uint64_t>(c.fileOffset) < c.fileSize) {
            const auto left = c.fileSize - static_cast<std::uint64_t>(c.fileOffset);
            const ssize_t sent =
                ::sendfile(c.fd, c.fileFd, &c.fileOffset, static_cast<std::size_t>(std::min<std::uint64_t>(left, sendfileChunk)));
            if (sent < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    watch(c);
                    return true;
                }
                closeConnection(c);
                return false;
            }
            if (sent == 0) {  // the file shrank under us; the promised length cannot be kept
                closeConnection(c);
                return false;
            }
        }
        closeFd(c.fileFd);
        c.out.clear();
        c.outSent = 0;
        return finishAnswer(c);
    }

    bool finishAnswer(Connection& c) {
        if (!c.keepAlive) {
            // Read what the client still sends for a while, so the answer is not lost to a reset.
            ::shutdown(c.fd, SHUT_WR);
            c.phase = Phase::Lingering;
            c.deadline = Clock::now() + lingerTime;
            c.in.clear();
            watch(c);
            return true;
        }
        c.phase = Phase::ReadingHead;
        c.deadline = Clock::now() + options_.headerTimeout;
        c.route = nullptr;
        c.logMethod.clear();
        watch(c);
        // A pipelined request may already be waiting.
        if (!c.in.empty() && !c.processing) return process(c);
        return true;
    }

    // --- request log ---------------------------------------------------------------------------

    // One line per request; sizes only: bodies can hold the registration password or private mail.
    static void logRequest(const Connection& c, int status, std::uint64_t bodySize) {
        spdlog::info("{} {} {} in={}B out={}B", c.logMethod, loggablePath(c.logPath), status, c.requestBytes,
                     bodySize);
    }

    // --- deadlines -------------------------------------------------------------------------------

    void sweepDeadlines(Clock::time_point now) {
        std::vector<std::uint64_t> expired;
        for (const auto& [id, c] : connections_)
            if (c->phase != Phase::Busy && now >= c->deadline) expired.push_back(id);
        for (const auto id : expired) {
            auto it = connections_.find(id);
            if (it == connections_.end()) continue;
            Connection& c = *it->second;
            const bool midRequest = (c.phase == Phase::ReadingHead && !c.in.empty()) || c.phase == Phase::ReadingBody;
            if (midRequest) {
                if (c.phase == Phase::ReadingHead) c.logMethod = c.logPath = "-";
                refuse(c, 408, "refused: the request was not sent in time");
            } else {
                closeConnection(c);  // idle, a lingering refusal, or an answer the client would not read
            }
        }
    }

    const HttpServerOptions& options_;
    int listenFd_;
    AddressCounter& addresses_;
    Shedding& shedding_;
    WorkerPool& workers_;
    WorkerPool& mailers_;
    std::atomic<std::size_t>& connectionCount_;
    int epollFd_ = -1;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::uint64_t nextId_ = 2;  // 0 and 1 are the wake and listen keys
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    std::mutex finishedMutex_;
    std::vector<Finished> finished_;
    std::vector<std::pair<int, sockaddr_storage>> adopted_;  // sockets handed in by adopt()
};

HttpServer::HttpServer(HttpServerOptions options)
    : options_(std::move(options)), addresses_(std::make_unique<AddressCounter>(options_.connectionsPerAddress)),
      shedding_(std::make_unique<Shedding>()) {}

HttpServer::~HttpServer() {
    stop();
    closeFd(listenFd_);
}

Result<int> HttpServer::bind() {
    using R = Result<int>;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(options_.port);
    if (::getaddrinfo(options_.host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        return R::failure("cannot resolve " + options_.host);
    std::string problem = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        const int yes = 1;
        // Not SO_REUSEPORT: a second service must fail to start on a port that is in use.
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, SOMAXCONN) == 0) {
            listenFd_ = fd;
            break;
        }
        problem = std::strerror(errno);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (listenFd_ < 0) return R::failure(problem);
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length);
    return R::success(peerPort(bound));
}

void HttpServer::start() {
    // sendfile has no MSG_NOSIGNAL: a client that goes away in the middle of a download would otherwise
    // end the whole process with SIGPIPE. Every write here reports EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Under a file-size limit a write past it fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    workers_ = std::make_unique<WorkerPool>("service", std::max<std::size_t>(1, options_.workerThreads));
    mailers_ = std::make_unique<WorkerPool>("mail", std::max<std::size_t>(1, options_.mailThreads));
    for (std::size_t i = 0; i < std::max<std::size_t>(1, options_.eventLoops); ++i)
        loops_.push_back(std::make_unique<EventLoop>(options_, listenFd_, *addresses_, *shedding_, *workers_, *mailers_,
                                                     connectionCount_));
    for (auto& loop : loops_) threads_.emplace_back([l = loop.get()] { l->run(); });
}

Status HttpServer::adopt(int fd, const std::string& peer) {
    sockaddr_storage address{};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    v4->sin_family = AF_INET;
    if (::inet_pton(AF_INET, peer.c_str(), &v4->sin_addr) != 1 || loops_.empty() || stopped_) {
        ::close(fd);
        return failed("cannot take a connection from " + peer);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    loops_[nextLoop_++ % loops_.size()]->adopt(fd, address);
    return succeeded();
}

void HttpServer::stop() {
    if (stopped_ || loops_.empty()) return;
    stopped_ = true;
    for (auto& loop : loops_) loop->requestStop();
    for (auto& thread : threads_) thread.join();
    threads_.clear();
    // Jobs still running post into loops that no longer run; the loops stay alive until the pools end.
    workers_->stop();
    mailers_->stop();
    loops_.clear();
    closeFd(listenFd_);
}

} // namespace forgeon::service
