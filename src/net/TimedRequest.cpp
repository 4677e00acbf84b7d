/*
 * Moves one web request from Running to Finished or TimedOut; both are final, so later steps
 * return the same state without polling.
 */
#include "net/TimedRequest.h"

#include <spdlog/spdlog.h>

namespace forgeon::net {

TimedRequest::TimedRequest(std::unique_ptr<HttpRequest> request, double timeoutSeconds)
    : request_(std::move(request)), timeout_(timeoutSeconds) {
    request_->setTransportTimeout(0);
    request_->start();
}

TimedRequest::State TimedRequest::step(double gameDeltaSeconds) {
    if (state_ != State::Running) return state_;
    if (request_->poll()) {
        state_ = State::Finished;
        return state_;
    }
    // With a limit of 10 and steps of 4, the timer reads 12 after three steps and the fourth gives
    // up.
    if (timer_ > timeout_) {
        spdlog::warn("web request {} gave no answer within {} s of game time", HttpRequest::redact(request_->url()),
                     timeout_);
        request_.reset();
        state_ = State::TimedOut;
        return state_;
    }
    timer_ += gameDeltaSeconds;
    return state_;
}

}  // namespace forgeon::net
