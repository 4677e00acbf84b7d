#pragma once
// Resumable tasks (C++20 coroutines), stepped by the runtime once per frame.
//
//   engine::Task MyComp::fadeOut() {
//       co_await engine::waitSeconds(2.0f);          // game time: stands still while paused
//       while (alpha > 0) { alpha -= engine::Time::deltaTime(); co_await engine::nextFrame(); }
//       co_await engine::endOfFrame();
//   }
//   ... startCoroutine(fadeOut());
//
// A task belongs to the component that started it and is destroyed (without resuming) when that
// component's object is destroyed or deactivated. Hazard: a coroutine member function keeps `this`,
// and a coroutine lambda keeps its captures only while the lambda object lives; prefer member
// functions or plain parameters, which are copied into the coroutine frame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Names a started task; stays valid (and reports not running) after the task ended.
struct TaskHandle {
    std::uint64_t id = 0;
    // True while the task has not finished and has not been stopped.
    bool running() const;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Condition, Task };

struct WaitState {
    WaitKind kind = WaitKind::None;
    std::uint64_t frame = 0;  // frame in which the wait began
    double until = 0;         // for time waits
    std::function<bool()> condition;
    std::uint64_t taskId = 0;  // for waits on another task
};

std::uint64_t currentFrame();
double currentGameTime();
double currentRealTime();
bool taskRunning(std::uint64_t id);

}  // namespace detail

class Task {
public:
    struct promise_type {
        detail::WaitState wait;
        std::exception_ptr error;
        std::uint64_t id = 0;  // set when the scheduler takes the task

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using CoHandle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() {
        if (h_) h_.destroy();
    }

    // True while this object still holds a coroutine that nobody has started.
    bool valid() const { return static_cast<bool>(h_); }
    // Hands the coroutine over (to the scheduler).
    CoHandle release() { return std::exchange(h_, {}); }

    // `co_await task` inside another task: runs it as a child and continues when it has finished.
    struct ChildAwaiter {
        CoHandle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(CoHandle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }
    ChildAwaiter operator co_await() & { return ChildAwaiter{release()}; }

private:
    explicit Task(CoHandle h) : h_(h) {}
    CoHandle h_;
};

namespace detail {

struct FrameAwaiter {
    WaitKind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoHandle h) const {
        auto& w = h.promise().wait;
        w = WaitState{};
        w.kind = kind;
        w.frame = currentFrame();
    }
    void await_resume() const noexcept {}
};

struct TimeAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoHandle h) const {
        auto& w = h.promise().wait;
        w = WaitState{};
        w.kind = kind;
        w.frame = currentFrame();
        w.until = (kind == WaitKind::GameTime ? currentGameTime() : currentRealTime()) + seconds;
    }
    void await_resume() const noexcept {}
};

struct ConditionAwaiter {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoHandle h) {
        auto& w = h.promise().wait;
        w = WaitState{};
        w.kind = WaitKind::Condition;
        w.frame = currentFrame();
        w.condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

struct HandleAwaiter {
    TaskHandle other;
    bool await_ready() const { return !other.running(); }
    void await_suspend(Task::CoHandle h) const {
        auto& w = h.promise().wait;
        w = WaitState{};
        w.kind = WaitKind::Task;
        w.frame = currentFrame();
        w.taskId = other.id;
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Resume in the next frame's task phase.
inline detail::FrameAwaiter nextFrame() { return {detail::WaitKind::NextFrame}; }
// Resume after drawing, at the end of this frame.
inline detail::FrameAwaiter endOfFrame() { return {detail::WaitKind::EndOfFrame}; }
// Resume once this many seconds of scaled game time have passed (at least one frame later).
inline detail::TimeAwaiter waitSeconds(float seconds) { return {detail::WaitKind::GameTime, seconds}; }
// Resume once this many seconds of real time have passed (ignores the time scale).
inline detail::TimeAwaiter waitSecondsRealtime(float seconds) { return {detail::WaitKind::RealTime, seconds}; }
// Resume in the first frame (after this one) in which the condition holds; checked once per frame.
inline detail::ConditionAwaiter waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }
// Resume once another started task has ended.
inline detail::HandleAwaiter waitFor(TaskHandle other) { return {other}; }
inline detail::HandleAwaiter operator co_await(TaskHandle other) { return {other}; }

}  // namespace engine
