// Index: helpers (paths, log lines) - address counter and shedding - connection (head, body, form
// parts, dispatch, answer, deadline) - event loop (sweep, admission) - acceptor - server.
#include "HttpServer.h"

#include "MultipartStreamParser.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <spdlog/spdlog.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <mutex>
#include <strings.h>
#include <unordered_map>

namespace forgeon::service {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using ErrorCode = boost::system::error_code;

constexpr std::size_t readChunk = 64 * 1024;
constexpr std::size_t sendfileChunk = 1024 * 1024;
// Unsent bytes a socket may queue before it stops reporting room. Without a cap, one sendfile queues a
// whole archive and the kernel sends it as the client's acknowledgements arrive, on the client's own
// time: on loopback the downloader's CPU then does the sending too, and its receive window never
// grows. With a small cap the loop that wrote the file keeps sending it, in large segments.
constexpr int unsentLimit = 32 * 1024;
// What one multipart part head costs beyond its names: its parsed fields and their map entry.
constexpr std::size_t partHeadCost = 256;
constexpr auto lingerTime = std::chrono::seconds(2);  // reading what a refused client still sends
constexpr auto sweepInterval = std::chrono::milliseconds(100);
const char* const textType = "text/plain; charset=utf-8";

bool isUrlEncodedForm(const httplib::Request& req) {
    const std::string type = req.get_header_value("Content-Type");
    return type.rfind("application/x-www-form-urlencoded", 0) == 0;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void removeSpool(SpoolFile& spool) {
    closeFd(spool.fd);
    if (!spool.path.empty()) {
        std::error_code ignored;
        std::filesystem::remove(spool.path, ignored);
    }
    spool = SpoolFile{};
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The percent-decoded path of a request target; nothing when an escape is broken.
std::optional<std::string> decodedPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            out += path[i];
            continue;
        }
        if (i + 2 >= path.size()) return std::nullopt;
        const int high = hexValue(path[i + 1]);
        const int low = hexValue(path[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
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

// A fault in the bytes the client sent, as opposed to the connection failing or ending.
bool isParseError(const ErrorCode& ec) {
    return ec.category() == make_error_code(http::error::bad_method).category() && ec != http::error::end_of_stream &&
           ec != http::error::partial_message;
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

// For the moments the process has no descriptor left: one reserve descriptor to take a waiting
// connection with and close it, so the listening socket does not stay readable forever, and one log
// line a second however many are refused. Only the acceptor's thread uses it.
class HttpServer::Shedding {
public:
    Shedding() { keepReserve(); }
    ~Shedding() { closeFd(reserveFd_); }

    void shedOne(int listenFd) {
        closeFd(reserveFd_);
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            ++shed_;
        }
        keepReserve();
        const auto now = Clock::now();
        if (shed_ > 0 && now - lastLog_ >= std::chrono::seconds(1)) {
            spdlog::warn("out of file descriptors: {} connection(s) refused", shed_);
            shed_ = 0;
            lastLog_ = now;
        }
    }

    // Opens the reserve again after a shedding could not (another thread took the freed descriptor).
    void keepReserve() {
        if (reserveFd_ < 0) reserveFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }

private:
    int reserveFd_ = -1;
    std::uint64_t shed_ = 0;  // refused since the last line about it
    Clock::time_point lastLog_{};
};

// What the connections of every loop share.
struct ServerShared {
    const HttpServerOptions& options;
    HttpServer::AddressCounter& addresses;
    WorkerPool& workers;
    WorkerPool& mailers;
    std::atomic<std::size_t>& connectionCount;
};

namespace {

// One client connection, living on one loop's thread. Beast reads its heads and bodies and writes its
// answers; the connection judges each request by its head, feeds the body to the form or upload
// readers, runs the route and keeps the deadlines.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    enum class Phase { ReadingHead, ReadingBody, Busy, Writing, Lingering };

    Connection(ServerShared& shared, tcp::socket socket, std::string address, int port)
        : shared_(shared), socket_(std::move(socket)), buffer_(shared.options.maxHeaderBytes + readChunk),
          address_(std::move(address)), port_(port) {}

    ~Connection() {
        removeSpool(spool_);
        closeFd(fileFd_);
        shared_.addresses.release(address_);
        --shared_.connectionCount;
    }

    void start() {
        ErrorCode ignored;
        socket_.non_blocking(true, ignored);
        readHead();
    }

    // Called by the loop's sweep: a request or an answer that has run out of time.
    void checkDeadline(Clock::time_point now) {
        if (closed_ || phase_ == Phase::Busy || now < deadline_) return;
        deadline_ = Clock::time_point::max();
        const bool midHead = phase_ == Phase::ReadingHead && (buffer_.size() > 0 || (parser_ && parser_->got_some()));
        if (midHead || phase_ == Phase::ReadingBody) {
            // The pending read ends with "aborted"; its handler answers 408.
            timedOut_ = true;
            ErrorCode ignored;
            socket_.cancel(ignored);
            return;
        }
        close();  // idle, a lingering refusal, or an answer the client would not read
    }

private:
    // --- the head --------------------------------------------------------------------------------

    void readHead() {
        phase_ = Phase::ReadingHead;
        deadline_ = Clock::now() + shared_.options.headerTimeout;
        route_ = nullptr;
        logMethod_.clear();
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(shared_.options.maxHeaderBytes));
        // The route's limit is set once the head names the route; Beast would judge the announced length
        // against its own default while reading the head.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        http::async_read_header(socket_, buffer_, *parser_,
                                [self = shared_from_this()](ErrorCode ec, std::size_t) { self->onHead(ec); });
    }

    void onHead(const ErrorCode& ec) {
        if (closed_) return;
        if (!ec) return beginRequest();
        logMethod_ = logPath_ = "-";
        if (timedOut_) return refuse(408, "refused: the request was not sent in time");
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            return refuse(431, "refused: the request head is too large");
        if (isParseError(ec)) return refuse(400, "refused: malformed request");
        close();  // the client went away, before or inside a head
    }

    void beginRequest() {
        auto& message = parser_->get();
        auto request = std::make_unique<ServiceRequest>();
        request->method = std::string(message.method_string());
        request->target = std::string(message.target());
        request->version = message.version() == 10 ? "HTTP/1.0" : "HTTP/1.1";
        request->remote_addr = address_;
        request->remote_port = port_;
        for (const auto& field : message)
            request->headers.emplace(std::string(field.name_string()), std::string(field.value()));
        logMethod_ = request->method;
        const std::string_view target(message.target().data(), message.target().size());
        const auto question = target.find('?');
        auto path = decodedPath(target.substr(0, question));
        logPath_ = path ? *path : "-";
        keepAlive_ = parser_->keep_alive();
        headOnly_ = request->method == "HEAD";
        request_ = std::move(request);
        if (!path || (message.version() != 10 && message.version() != 11))
            return refuse(400, "refused: malformed request");
        request_->path = *path;
        if (question != std::string_view::npos)
            httplib::detail::parse_query_text(std::string(target.substr(question + 1)), request_->params);

        const auto announced = parser_->content_length();
        const bool hasBody = parser_->chunked() || (announced && *announced > 0);
        const std::string method = headOnly_ ? std::string("GET") : request_->method;
        route_ = shared_.options.router ? shared_.options.router(method, request_->path) : nullptr;
        if (!route_) {
            // The body of an unknown script is never read.
            if (hasBody) return refuse(404, "not found");
            return answerNow(404, "not found");
        }
        if (announced && *announced > route_->bodyLimit)
            return refuse(413, tooLargeText());
        if (route_->admit)
            if (const auto refusal = route_->admit(*request_)) return refuse(refusal->status, refusal->text);
        parser_->body_limit(route_->bodyLimit);
        requestBytes_ = 0;
        textBytes_ = 0;
        parts_ = 0;
        partTooLarge_ = spoolFailed_ = currentPartSpooled_ = false;
        currentPart_ = nullptr;
        multipart_.reset();
        if (request_->is_multipart_form_data() && hasBody) {
            auto boundary = MultipartStreamParser::boundaryOf(request_->get_header_value("Content-Type"));
            if (!boundary) return refuse(400, "refused: a multipart body needs a boundary");
            multipart_ = std::make_unique<MultipartStreamParser>(*boundary, partSink());
        }
        if (parser_->is_done()) return completeRequest();
        phase_ = Phase::ReadingBody;
        deadline_ = Clock::now() + shared_.options.bodyTimeout;
        if (::strcasecmp(request_->get_header_value("Expect").c_str(), "100-continue") == 0 && buffer_.size() == 0) {
            static constexpr std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] const auto sent =
                ::send(socket_.native_handle(), goOn.data(), goOn.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        readBody();
    }

    std::string tooLargeText() const {
        return "refused: the request is larger than " + std::to_string(route_->bodyLimit) + " bytes";
    }

    // --- the body --------------------------------------------------------------------------------

    void readBody() {
        if (!chunk_) chunk_ = std::make_unique<char[]>(readChunk);
        auto& body = parser_->get().body();
        body.data = chunk_.get();
        body.size = readChunk;
        body.more = true;
        http::async_read(socket_, buffer_, *parser_,
                         [self = shared_from_this()](ErrorCode ec, std::size_t) { self->onBody(ec); });
    }

    void onBody(ErrorCode ec) {
        if (closed_) return;
        if (ec == http::error::need_buffer) ec = {};
        const std::size_t got = readChunk - parser_->get().body().size;
        if (got > 0 && !takeBody(std::string_view(chunk_.get(), got))) return;
        if (ec) {
            if (timedOut_) return refuse(408, "refused: the request was not sent in time");
            if (ec == http::error::body_limit) return refuse(413, tooLargeText());
            if (isParseError(ec)) return refuse(400, "refused: malformed request body");
            return close();
        }
        if (parser_->is_done()) return completeRequest();
        readBody();
    }

    // False once the body was refused (and answered).
    bool takeBody(std::string_view bytes) {
        requestBytes_ += bytes.size();
        if (!multipart_) {
            request_->body.append(bytes);
            return true;
        }
        if (multipart_->feed(bytes)) return true;
        if (partTooLarge_) refuse(413, "refused: the form fields are too large");
        else if (spoolFailed_) refuse(507, "error: the upload cannot be stored now; try again later");
        else refuse(400, "refused: malformed multipart body (" + multipart_->error() + ")");
        return false;
    }

    // Text parts go to the request's fields (within the route's text limit); the route's "file" part
    // goes to a temporary file.
    MultipartStreamParser::Sink partSink() {
        MultipartStreamParser::Sink sink;
        sink.begin = [this](const MultipartPartHeader& header) { return beginPart(header); };
        sink.data = [this](std::string_view bytes) { return partData(bytes); };
        sink.end = [this] {
            currentPart_ = nullptr;
            if (currentPartSpooled_) closeFd(spool_.fd);
            currentPartSpooled_ = false;
            return true;
        };
        return sink;
    }

    bool beginPart(const MultipartPartHeader& header) {
        // Part heads count against the fields' limit too: a body of empty parts is all heads.
        textBytes_ += header.name.size() + header.fileName.size() + header.contentType.size() + partHeadCost;
        if (++parts_ > route_->partLimit || textBytes_ > route_->textLimit) {
            partTooLarge_ = true;
            return false;
        }
        if (route_->spoolFilePart && header.name == "file" && header.hasFileName) {
            if (request_->hasSpooledFile) return false;  // one archive per upload
            auto spool = shared_.options.spool ? shared_.options.spool()
                                               : Result<SpoolFile>::failure("no spool folder");
            if (!spool) {
                spdlog::error("upload: {}", spool.error());
                spoolFailed_ = true;
                return false;
            }
            spool_ = spool.value();
            request_->hasSpooledFile = true;
            request_->spooledFile = spool_.path;
            request_->spooledFileName = header.fileName;
            currentPartSpooled_ = true;
            return true;
        }
        httplib::MultipartFormData part{header.name, {}, header.fileName, header.contentType};
        auto it = request_->files.emplace(header.name, std::move(part));
        currentPart_ = &it->second.content;
        currentPartSpooled_ = false;
        return true;
    }

    bool partData(std::string_view bytes) {
        if (currentPartSpooled_) {
            while (!bytes.empty()) {
                const ssize_t written = ::write(spool_.fd, bytes.data(), bytes.size());
                if (written < 0) {
                    if (errno == EINTR) continue;
                    // A full disk (or a file-size limit) refuses this upload; the next may fit.
                    spdlog::error("upload: cannot write a temporary file: {}", std::strerror(errno));
                    spoolFailed_ = true;
                    return false;
                }
                bytes.remove_prefix(static_cast<std::size_t>(written));
                request_->spooledBytes += static_cast<std::uint64_t>(written);
            }
            return true;
        }
        textBytes_ += bytes.size();
        if (textBytes_ > route_->textLimit) {
            partTooLarge_ = true;
            return false;
        }
        if (currentPart_) currentPart_->append(bytes);
        return true;
    }

    void completeRequest() {
        if (multipart_ && !multipart_->finished())
            return refuse(400, "refused: the multipart body ends before its closing boundary");
        multipart_.reset();
        chunk_.reset();
        closeFd(spool_.fd);
        if (isUrlEncodedForm(*request_)) httplib::detail::parse_query_text(request_->body, request_->params);
        dispatch();
    }

    // --- running the route -----------------------------------------------------------------------

    void dispatch() {
        const Route& route = *route_;
        // The spooled file now belongs to the request; the job removes whatever the handler left.
        spool_ = SpoolFile{};
        if (route.execution == Execution::Inline) {
            ServiceReply reply;
            runHandler(route, *request_, reply);
            request_.reset();
            return sendReply(std::move(reply));
        }
        phase_ = Phase::Busy;
        auto job = [self = shared_from_this(), handler = &route,
                    request = std::shared_ptr<ServiceRequest>(std::move(request_))] {
            auto reply = std::make_shared<ServiceReply>();
            runHandler(*handler, *request, *reply);
            asio::post(self->socket_.get_executor(), [self, reply] { self->sendReply(std::move(*reply)); });
        };
        (route.execution == Execution::Mail ? shared_.mailers : shared_.workers).submit(std::move(job));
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

    // --- answering -------------------------------------------------------------------------------

    void answerNow(int status, const std::string& text) {
        ServiceReply reply;
        reply.response.status = status;
        reply.response.set_content(text, textType);
        request_.reset();
        sendReply(std::move(reply));
    }

    // Answers and closes without reading the rest of the request.
    void refuse(int status, const std::string& text) {
        keepAlive_ = false;
        multipart_.reset();
        chunk_.reset();
        removeSpool(spool_);
        answerNow(status, text);
    }

    void sendReply(ServiceReply reply) {
        if (closed_) return closeFd(reply.fileFd);
        auto& res = reply.response;
        if (res.status < 100) res.status = 200;
        const bool hasFile = reply.fileFd >= 0;
        const std::uint64_t bodySize = hasFile ? reply.fileSize : res.body.size();
        answer_.emplace(static_cast<http::status>(res.status), 11);
        bool hasType = false;
        for (const auto& [name, value] : res.headers) {
            if (::strcasecmp(name.c_str(), "Content-Length") == 0) continue;
            if (::strcasecmp(name.c_str(), "Content-Type") == 0) hasType = true;
            answer_->insert(name, value);
        }
        if (!hasType) answer_->set(http::field::content_type, textType);
        answer_->keep_alive(keepAlive_);
        if (!headOnly_ && !hasFile) answer_->body() = std::move(res.body);
        answer_->content_length(bodySize);
        if (hasFile && !headOnly_) {
            fileFd_ = reply.fileFd;
            fileOffset_ = 0;
            fileSize_ = reply.fileSize;
        } else {
            closeFd(reply.fileFd);
        }
        logRequest(res.status, bodySize);
        phase_ = Phase::Writing;
        deadline_ = Clock::now() + shared_.options.bodyTimeout;
        timedOut_ = false;
        // The head alone when a file follows: its length is the file's, which the body cannot tell Beast.
        serializer_.emplace(*answer_);
        if (fileFd_ >= 0) serializer_->split(true);
        writeAnswer();
    }

    void writeAnswer() {
        auto done = [self = shared_from_this()](ErrorCode ec, std::size_t) {
            if (self->closed_) return;
            if (ec) return self->close();
            self->sendFile();
        };
        if (fileFd_ >= 0) http::async_write_header(socket_, *serializer_, std::move(done));
        else http::async_write(socket_, *serializer_, std::move(done));
    }

    void sendFile() {
        while (fileFd_ >= 0 && static_cast<std::uint64_t>(fileOffset_) < fileSize_) {
            const auto left = fileSize_ - static_cast<std::uint64_t>(fileOffset_);
            const ssize_t sent = ::sendfile(socket_.native_handle(), fileFd_, &fileOffset_,
                                            static_cast<std::size_t>(std::min<std::uint64_t>(left, sendfileChunk)));
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                socket_.async_wait(tcp::socket::wait_write, [self = shared_from_this()](ErrorCode ec) {
                    if (self->closed_) return;
                    if (ec) return self->close();
                    self->sendFile();
                });
                return;
            }
            if (sent <= 0) return close();  // gone, or the file shrank: the promised length cannot be kept
        }
        closeFd(fileFd_);
        serializer_.reset();
        answer_.reset();
        finishAnswer();
    }

    void finishAnswer() {
        if (keepAlive_) return readHead();  // a pipelined request may already wait in the buffer
        // Read what the client still sends for a while, so the answer is not lost to a reset.
        ErrorCode ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        phase_ = Phase::Lingering;
        deadline_ = Clock::now() + lingerTime;
        buffer_.clear();
        linger();
    }

    void linger() {
        buffer_.consume(buffer_.size());
        socket_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](ErrorCode ec, std::size_t) {
            if (self->closed_) return;
            if (ec) return self->close();
            self->linger();
        });
    }

    void close() {
        if (closed_) return;
        closed_ = true;
        ErrorCode ignored;
        socket_.close(ignored);
    }

    // One line per request; sizes only: bodies can hold the registration password or private mail.
    void logRequest(int status, std::uint64_t bodySize) const {
        spdlog::info("{} {} {} in={}B out={}B", logMethod_, loggablePath(logPath_), status, requestBytes_, bodySize);
    }

    ServerShared& shared_;
    tcp::socket socket_;
    beast::flat_buffer buffer_;
    std::string address_;
    int port_ = 0;
    Phase phase_ = Phase::ReadingHead;
    Clock::time_point deadline_ = Clock::time_point::max();
    bool timedOut_ = false;
    bool closed_ = false;

    std::optional<http::request_parser<http::buffer_body>> parser_;
    std::unique_ptr<char[]> chunk_;  // body bytes on their way to a form or a file; only while reading one
    std::unique_ptr<ServiceRequest> request_;
    const Route* route_ = nullptr;
    bool keepAlive_ = true;
    bool headOnly_ = false;
    std::string logMethod_;
    std::string logPath_;
    std::uint64_t requestBytes_ = 0;

    std::unique_ptr<MultipartStreamParser> multipart_;
    SpoolFile spool_;
    std::string* currentPart_ = nullptr;
    bool currentPartSpooled_ = false;
    bool partTooLarge_ = false;
    bool spoolFailed_ = false;
    std::size_t parts_ = 0;
    std::size_t textBytes_ = 0;

    std::optional<http::response<http::string_body>> answer_;
    std::optional<http::response_serializer<http::string_body>> serializer_;
    int fileFd_ = -1;
    off_t fileOffset_ = 0;
    std::uint64_t fileSize_ = 0;
};

} // namespace

// One thread's io_context and the connections it serves; a sweep a tenth of a second keeps their
// deadlines.
class HttpServer::EventLoop {
public:
    explicit EventLoop(ServerShared shared) : shared_(shared) {}

    asio::io_context& context() { return context_; }

    void run() {
        auto work = asio::make_work_guard(context_);
        scheduleSweep();
        context_.run();
    }

    void requestStop() { context_.stop(); }

    // Takes a connected socket onto this loop (on its thread), or refuses it when the caps are reached.
    void admit(tcp::socket socket, std::string peer, int port) {
        if (shared_.connectionCount.load() >= shared_.options.maxConnections || !shared_.addresses.acquire(peer)) {
            static constexpr std::string_view busy =
                "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
                "Content-Length: 29\r\nConnection: close\r\n\r\nrefused: too many connections";
            [[maybe_unused]] const auto sent =
                ::send(socket.native_handle(), busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            return;  // the socket closes as it goes
        }
        ++shared_.connectionCount;
        ErrorCode ignored;  // a socket pair has no TCP options
        // Answers go out in one write, so nothing is gained by waiting to fill a segment.
        socket.set_option(tcp::no_delay(true), ignored);
        ::setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_NOTSENT_LOWAT, &unsentLimit, sizeof unsentLimit);
        auto connection = std::make_shared<Connection>(shared_, std::move(socket), std::move(peer), port);
        connections_.push_back(connection);
        connection->start();
    }

private:
    void scheduleSweep() {
        sweepTimer_.expires_after(sweepInterval);
        sweepTimer_.async_wait([this](ErrorCode ec) {
            if (ec) return;
            sweep();
            scheduleSweep();
        });
    }

    void sweep() {
        const auto now = Clock::now();
        std::erase_if(connections_, [now](const std::weak_ptr<Connection>& weak) {
            const auto connection = weak.lock();
            if (!connection) return true;
            connection->checkDeadline(now);
            return false;
        });
    }

    ServerShared shared_;
    asio::io_context context_{1};
    asio::steady_timer sweepTimer_{context_};
    std::vector<std::weak_ptr<Connection>> connections_;
};

// Accepts on the listening socket (on the first loop's thread) and hands each connection to the next
// loop in turn.
class HttpServer::Acceptor {
public:
    Acceptor(std::vector<std::unique_ptr<EventLoop>>& loops, Shedding& shedding, int listenFd, int family)
        : loops_(loops), shedding_(shedding), acceptor_(loops.front()->context()) {
        acceptor_.assign(family == AF_INET6 ? tcp::v6() : tcp::v4(), listenFd);
    }

    void start() { acceptNext(); }

    void stop() {
        asio::post(acceptor_.get_executor(), [this] {
            ErrorCode ignored;
            acceptor_.close(ignored);
        });
    }

private:
    void acceptNext() {
        EventLoop& target = *loops_[next_++ % loops_.size()];
        acceptor_.async_accept(target.context(), [this, &target](ErrorCode ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !acceptor_.is_open()) return;
            if (ec == asio::error::no_descriptors || ec.value() == ENFILE) shedding_.shedOne(acceptor_.native_handle());
            if (!ec) {
                asio::post(target.context(), [&target, socket = std::move(socket)]() mutable {
                    ErrorCode failed;
                    const auto peer = socket.remote_endpoint(failed);
                    if (failed) return;
                    target.admit(std::move(socket), peer.address().to_string(), peer.port());
                });
            }
            acceptNext();
        });
    }

    std::vector<std::unique_ptr<EventLoop>>& loops_;
    Shedding& shedding_;
    tcp::acceptor acceptor_;
    std::size_t next_ = 0;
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
            listenFamily_ = a->ai_family;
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
    const int boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port)
                                                      : ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
    return R::success(boundPort);
}

void HttpServer::start() {
    // sendfile has no MSG_NOSIGNAL: a client that goes away in the middle of a download would otherwise
    // end the whole process with SIGPIPE. Every write here reports EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    // Under a file-size limit a write past it fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    workers_ = std::make_unique<WorkerPool>("service", std::max<std::size_t>(1, options_.workerThreads));
    mailers_ = std::make_unique<WorkerPool>("mail", std::max<std::size_t>(1, options_.mailThreads));
    const ServerShared shared{options_, *addresses_, *workers_, *mailers_, connectionCount_};
    for (std::size_t i = 0; i < std::max<std::size_t>(1, options_.eventLoops); ++i)
        loops_.push_back(std::make_unique<EventLoop>(shared));
    if (listenFd_ >= 0) {
        acceptor_ = std::make_unique<Acceptor>(loops_, *shedding_, listenFd_, listenFamily_);
        listenFd_ = -1;  // the acceptor owns it now
        acceptor_->start();
    }
    for (auto& loop : loops_) threads_.emplace_back([l = loop.get()] { l->run(); });
}

Status HttpServer::adopt(int fd, const std::string& peer) {
    in_addr parsed{};
    if (::inet_pton(AF_INET, peer.c_str(), &parsed) != 1 || loops_.empty() || stopped_) {
        ::close(fd);
        return failed("cannot take a connection from " + peer);
    }
    EventLoop& loop = *loops_[nextLoop_++ % loops_.size()];
    asio::post(loop.context(), [&loop, fd, peer] {
        tcp::socket socket(loop.context());
        ErrorCode ec;
        socket.assign(tcp::v4(), fd, ec);
        if (ec) {
            ::close(fd);
            return;
        }
        loop.admit(std::move(socket), peer, 0);
    });
    return succeeded();
}

void HttpServer::stop() {
    if (stopped_ || loops_.empty()) return;
    stopped_ = true;
    if (acceptor_) acceptor_->stop();
    for (auto& loop : loops_) loop->requestStop();
    for (auto& thread : threads_) thread.join();
    threads_.clear();
    // Jobs still running post into loops that no longer run; the loops stay alive until the pools end.
    workers_->stop();
    mailers_->stop();
    acceptor_.reset();
    loops_.clear();
}

}  // namespace forgeon::service
