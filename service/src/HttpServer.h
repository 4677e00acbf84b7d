// The service's HTTP transport: Boost.Beast reads and writes the connections; this adds deadlines, caps
// and shedding, streams uploads to disk and hands complete requests to the routes.
#pragma once

#include "ServiceResult.h"
#include "WorkerPool.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace forgeon::service {

// A request as a handler sees it: the library's request type, plus the file part that the front
// wrote to disk while it arrived (routes that take archives never hold them in memory).
struct ServiceRequest : httplib::Request {
    bool hasSpooledFile = false;
    std::filesystem::path spooledFile;  // removed by the server after the handler unless moved away
    std::string spooledFileName;        // the file name the part announced
    std::uint64_t spooledBytes = 0;
};

// An answer: status, headers and body, and optionally a file sent after the head straight from the
// kernel's page cache.
struct ServiceReply {
    httplib::Response response;
    int fileFd = -1;             // owned by the reply; the server closes it
    std::uint64_t fileSize = 0;  // bytes of fileFd sent as the body instead of response.body
};

// Where a route's handler runs.
enum class Execution {
    Inline,  // on the event loop: quick answers that touch no database and no network
    Worker,  // on the worker pool: database work
    Mail     // on the mail pool: may wait for a mail server for many seconds
};

struct Refusal {
    int status = 400;
    std::string text;
};

struct Route {
    std::size_t bodyLimit = 0;         // largest announced body; larger ones are refused before reading
    std::size_t textLimit = 0;         // largest total of in-memory form fields of a multipart body
    Execution execution = Execution::Inline;
    bool spoolFilePart = false;        // the multipart part "file" goes to a temporary file
    std::size_t partLimit = 16;        // most parts a multipart body may hold
    std::function<void(ServiceRequest&, ServiceReply&)> handler;
    // Judges a request by its head, before any of its body is read; a refusal answers and closes.
    std::function<std::optional<Refusal>(const ServiceRequest&)> admit;
};

// A temporary file for an upload in progress.
struct SpoolFile {
    int fd = -1;
    std::filesystem::path path;
};

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;
    std::size_t eventLoops = 2;
    std::size_t workerThreads = 64;  // database jobs mostly wait for a shared commit
    std::size_t mailThreads = 8;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::chrono::milliseconds headerTimeout{10000};  // for a whole head, idle time before it included
    std::chrono::milliseconds bodyTimeout{120000};   // for a whole body, and for sending a whole answer
    std::size_t connectionsPerAddress = 64;
    std::size_t maxConnections = 20000;
    // Finds the route of a method and decoded path; nullptr answers 404.
    std::function<const Route*(std::string_view method, std::string_view path)> router;
    std::function<Result<SpoolFile>()> spool;  // makes a temporary file for a spooled part
};

// An HTTP/1.1 server built for clients that may be slow, idle or hostile: a few event loops read every
// connection without a thread of its own. Boost.Beast parses heads and bodies (chunked included) and
// writes answers; the server adds whole-head and whole-body deadlines, refuses a body by its announced
// length before reading it, caps connections per address, streams the file part of an upload to disk,
// sends stored files with sendfile and hands only complete requests to the worker pools.
class HttpServer {
public:
    explicit HttpServer(HttpServerOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the socket; returns the bound port.
    Result<int> bind();
    // Starts the event loops and pools (after bind()).
    void start();
    // Serves a socket connected elsewhere (a socket pair, say) as a connection from the IPv4 address
    // `peer`; the server owns `fd` from here on (after start()).
    Status adopt(int fd, const std::string& peer);
    // Stops accepting, ends the loops and waits for running jobs; safe to call more than once.
    void stop();

    class EventLoop;
    class AddressCounter;
    class Shedding;
    class Acceptor;

private:
    HttpServerOptions options_;
    int listenFd_ = -1;
    int listenFamily_ = 0;
    std::unique_ptr<AddressCounter> addresses_;
    std::unique_ptr<Shedding> shedding_;
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<WorkerPool> mailers_;
    std::vector<std::unique_ptr<EventLoop>> loops_;
    std::unique_ptr<Acceptor> acceptor_;
    std::vector<std::thread> threads_;
    std::atomic<std::size_t> connectionCount_{0};
    bool stopped_ = false;
    std::atomic<std::size_t> nextLoop_{0};
};

}  // namespace forgeon::service
