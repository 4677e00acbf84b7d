#include "net/HttpRequest.h"

#include <spdlog/spdlog.h>

// The browser build's transport: the released game needs no network, so every exchange ends at
// once with a clear failure, and the callers' failure paths (logged, turned into their result)
// are the ones that run.
namespace forgeon::net {

namespace {
constexpr const char* kNoNetwork = "no web requests from the browser build";
}

struct HttpRequest::Impl {};

HttpRequest::HttpRequest(std::string url) : impl_(std::make_unique<Impl>()), url_(std::move(url)) {}

HttpRequest::~HttpRequest() { leaveFlight(); }

void HttpRequest::leaveFlight() {
    if (inFlightCounted_) --inFlight_;
    inFlightCounted_ = false;
}

std::unique_ptr<HttpRequest> HttpRequest::get(std::string url) {
    return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(url)));
}

std::unique_ptr<HttpRequest> HttpRequest::post(std::string url, const HttpForm&) {
    return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(url)));
}

void HttpRequest::setTransportTimeout(long) {}

HttpRequest::UploadProgress HttpRequest::uploadProgress() const { return {}; }

void HttpRequest::setAnswerSink(std::FILE*) {}

void HttpRequest::setCaFile(const std::string&) {}

void HttpRequest::start() {
    if (started_) return;
    started_ = true;
    finish(0);
}

bool HttpRequest::poll() {
    start();
    return true;
}

void HttpRequest::perform() { start(); }

void HttpRequest::finish(int) {
    finished_ = true;
    error_ = kNoNetwork;
    spdlog::warn("web request {} failed: {}", redact(url_), error_);
}

}  // namespace forgeon::net
