#pragma once
// A web request bounded by GAME time: the caller steps it once per frame with the frame's scaled
// elapsed time, so it never times out while the game is paused (time scale 0).

#include <memory>

#include "net/HttpRequest.h"

namespace forgeon::net {

class TimedRequest {
public:
    static constexpr double kDefaultTimeoutSeconds = 10.0;

    enum class State { Running, Finished, TimedOut };

    // Starts the request at once; the transport's own limit is switched off.
    explicit TimedRequest(std::unique_ptr<HttpRequest> request, double timeoutSeconds = kDefaultTimeoutSeconds);

    // One frame: completion is tested before the time-out, then the frame's game time is added.
    // A timed-out request is released at once.
    State step(double gameDeltaSeconds);

    State state() const { return state_; }
    double elapsed() const { return timer_; }
    // The request; nullptr after a time-out released it.
    const HttpRequest* request() const { return request_.get(); }
    // True when the request finished and the transport reported no error.
    bool succeeded() const { return state_ == State::Finished && request_ && request_->error().empty(); }

private:
    std::unique_ptr<HttpRequest> request_;
    double timeout_;
    double timer_ = 0.0;
    State state_ = State::Running;
};

}  // namespace forgeon::net
