#pragma once
// One HTTP exchange on libcurl. Either stepped without blocking (`start` once, then `poll` once
// per frame) or run to the end at once (`perform`, which blocks).
//
// A finished request reports `error()`: empty only when the server answered with a 2xx status,
// otherwise the transport's message, "HTTP error <status>", or, for a 3xx, a note that redirects
// are never followed (so no answer can send a request to another host or scheme). Addresses in log lines have the
// value of any key= query parameter masked.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "net/HttpForm.h"

namespace forgeon::net {

class HttpRequest {
public:
    // Transport limit for synchronous calls and untimed requests.
    static constexpr long kDefaultTransportTimeoutSeconds = 30;
    // Largest answer kept in memory; a longer one fails instead of exhausting memory.
    static constexpr long long kMaxAnswerBytes = 64ll * 1024 * 1024;

    static std::unique_ptr<HttpRequest> get(std::string url);
    // URL-encoded body when the form has only text fields, multipart otherwise.
    static std::unique_ptr<HttpRequest> post(std::string url, const HttpForm& form);

    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // 0 switches the transport's own limit off (the caller then bounds the wait itself).
    void setTransportTimeout(long seconds);
    // Sends the answer straight into an open file instead of memory (downloads).
    void setAnswerSink(std::FILE* file);
    // Extra root certificates, e.g. for a private server.
    void setCaFile(const std::string& path);

    // Begins the exchange; never blocks.
    void start();
    // Moves the exchange on without blocking; true once it has finished.
    bool poll();
    // Runs the whole exchange, blocking the caller.
    void perform();

    bool finished() const { return finished_; }
    const std::string& text() const { return answer_; }
    const std::string& error() const { return error_; }
    long status() const { return status_; }
    // Body bytes sent so far and the body's whole size (0 until the transport knows it); moves on
    // with each `poll`, so a caller can show an upload's progress frame by frame.
    struct UploadProgress {
        long long sent = 0;
        long long total = 0;
    };
    UploadProgress uploadProgress() const;
    const std::string& url() const { return url_; }

    // The address with key= values masked, for log lines.
    static std::string redact(std::string_view url);
    // Percent-encoded body of a form of text fields.
    static std::string urlEncode(const HttpForm& form);
    // Stepped exchanges begun and not yet finished or released. A headless run keeps its game
    // time from running ahead of real time while any is under way, so waits mean what they say.
    static int exchangesInFlight() { return inFlight_; }

private:
    explicit HttpRequest(std::string url);
    void finish(int curlCode);
    // Leaves the in-flight count once, however the exchange ended.
    void leaveFlight();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string url_;
    std::string answer_;
    std::string error_;
    long status_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool inFlightCounted_ = false;
    static inline int inFlight_ = 0;  // main thread only, like every request
};

}  // namespace forgeon::net
