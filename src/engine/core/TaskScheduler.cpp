/*
 * Runs coroutine tasks from their first step to their end. A started task runs at once up to its
 * first wait, and the two phase methods later resume tasks whose wait is over. A task that ends
 * has its frame destroyed, takes its awaited children with it and, if it completed, wakes whoever
 * awaits it. Records are marked dead first and erased by collect() once depth_ is back to 0, so
 * Record pointers stay usable through nested resumes.
 */
#include "engine/core/TaskScheduler.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Time waits resume when within this margin, so 360 steps of 1/60 s make exactly 6 s.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

bool TaskHandle::running() const {
    // Id 0 is the empty handle; real ids start at 1.
    return id != 0 && detail::taskRunning(id);
}

namespace detail {
std::uint64_t currentFrame() { return Runtime::current().clock().frameCount(); }
double currentGameTime() { return Runtime::current().clock().time(); }
double currentRealTime() { return Runtime::current().clock().realtimeSinceStartup(); }
bool taskRunning(std::uint64_t id) {
    // A handle may be asked after the runtime is gone, so a missing runtime reads as not running.
    Runtime* rt = Runtime::currentOrNull();
    return rt && rt->tasks().isRunning(TaskHandle{id});
}
}  // namespace detail

// Returning false makes the parent continue without suspending, which is what startChild reports
// when the child has already ended.
bool Task::ChildAwaiter::await_suspend(CoHandle parent) {
    return Runtime::current().tasks().startChild(std::exchange(child, {}), parent);
}

// Coroutine handles do not own their frames, so tasks still suspended must be destroyed
// explicitly.
TaskScheduler::~TaskScheduler() { stopAll(); }

TaskScheduler::Record* TaskScheduler::add(Task::CoHandle co, Component* owner, std::uint64_t parent) {
    auto r = std::make_unique<Record>();
    r->id = nextId_++;
    r->co = co;
    r->owner = owner;
    r->ownerPtr = owner;
    r->parent = parent;
    co.promise().id = r->id;
    if (owner) ++owner->taskCount_;
    // Each record is its own heap allocation, so the returned pointer survives later growth of the
    // vector.
    records_.push_back(std::move(r));
    return records_.back().get();
}

TaskHandle TaskScheduler::start(Task task, Component* owner) {
    Task::CoHandle co = task.release();
    if (!co) return {};
    Record* r = add(co, owner, 0);
    // The id is copied before the task runs: one that never waits is dead after resume(), and
    // collect() then erases its record.
    TaskHandle h{r->id};
    ++depth_;
    resume(*r);
    --depth_;
    collect();
    return h;
}

bool TaskScheduler::startChild(Task::CoHandle child, Task::CoHandle parent) {
    Record* p = findLive(parent.promise().id);
    Component* owner = p ? p->owner.get() : nullptr;
    Record* c = add(child, owner, p ? p->id : 0);
    auto& w = parent.promise().wait;
    // The wait is set up before the child runs. If the child ends at once, finish() finds the
    // parent still marked running and skips it, so the wait is cleared again and the parent
    // carries on through the false return.
    w = detail::WaitState{};
    w.kind = detail::WaitKind::Task;
    w.frame = detail::currentFrame();
    w.taskId = c->id;
    ++depth_;
    resume(*c);
    --depth_;
    if (c->dead) {
        w = detail::WaitState{};
        return false;
    }
    return true;
}

void TaskScheduler::resume(Record& r) {
    if (r.dead || r.running) return;
    // The old wait is cleared first, because the coroutine fills in a new one when it suspends
    // again.
    r.co.promise().wait = detail::WaitState{};
    r.running = true;
    ++depth_;
    r.co.resume();
    --depth_;
    r.running = false;
    // Reaching the end wins over a cancel made during the run: such a task counts as completed and
    // wakes its waiters.
    if (r.co.done()) finish(r, true);
    else if (r.cancelled) finish(r, false);
}

void TaskScheduler::finish(Record& r, bool completed) {
    if (r.dead) return;
    // Marked before anything else, so destructors in the frame that come back through cancel()
    // return at once.
    r.dead = true;
    // A stored exception is logged here, and completed stays true, so waiters are still resumed.
    if (auto& err = r.co.promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            spdlog::error("task {} ended with an error: {}", r.id, e.what());
        } catch (...) {
            spdlog::error("task {} ended with an unknown error", r.id);
        }
    }
    r.co.destroy();
    r.co = {};
    if (Component* o = r.owner.get()) --o->taskCount_;
    // Children started with `co_await task` end with their parent.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        Record& c = *records_[i];
        // Cancelling a child runs finish() on it in turn, so a whole chain of awaited tasks ends
        // together.
        if (!c.dead && c.parent == r.id) cancel(c);
    }
    if (!completed) return;
    // Whoever awaits this task continues right away, within the same phase.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        Record& w = *records_[i];
        if (w.dead || w.running) continue;
        auto& ws = w.co.promise().wait;
        if (ws.kind == detail::WaitKind::Task && ws.taskId == r.id) resume(w);
    }
}

void TaskScheduler::cancel(Record& r) {
    if (r.dead) return;
    if (r.running) {
        // Cannot destroy a frame that is executing; it ends at its next wait.
        r.cancelled = true;
        return;
    }
    finish(r, false);
}

TaskScheduler::Record* TaskScheduler::findLive(std::uint64_t id) const {
    for (const auto& r : records_)
        if (r->id == id) return r->dead ? nullptr : r.get();
    return nullptr;
}

void TaskScheduler::stop(TaskHandle task) {
    if (Record* r = findLive(task.id)) cancel(*r);
    collect();
}

// The stored address and the live handle must both match the owner; the task count gives a quick
// way out for components without tasks.
void TaskScheduler::stopAllOf(const Component& owner) {
    if (owner.taskCount_ == 0) return;
    ++depth_;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        Record& r = *records_[i];
        if (!r.dead && r.ownerPtr == &owner && r.owner.get() == &owner) cancel(r);
    }
    --depth_;
    collect();
}

void TaskScheduler::stopAll() {
    ++depth_;
    for (std::size_t i = 0; i < records_.size(); ++i) cancel(*records_[i]);
    --depth_;
    collect();
}

bool TaskScheduler::isRunning(TaskHandle task) const {
    const Record* r = findLive(task.id);
    return r && !r->cancelled;
}

std::size_t TaskScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->dead && !r->cancelled; }));
}

bool TaskScheduler::isDue(Record& r, std::uint64_t frame, double gameTime, double realTime) {
    auto& w = r.co.promise().wait;
    // A wait begun in this frame is not due yet, so a loop that waits for the next frame advances
    // one step per frame.
    if (w.frame >= frame) return false;
    switch (w.kind) {
        case detail::WaitKind::NextFrame: return true;
        case detail::WaitKind::GameTime: return gameTime + kTimeEpsilon >= w.until;
        case detail::WaitKind::RealTime: return realTime + kTimeEpsilon >= w.until;
        // Covers awaited tasks that were stopped: finish() wakes waiters directly just for
        // completed ones, so the others continue here in a later frame.
        case detail::WaitKind::Task: return !isRunning(TaskHandle{w.taskId});
        case detail::WaitKind::Condition:
            try {
                // An empty condition counts as met; one that throws a standard exception ends its
                // task.
                return !w.condition || w.condition();
            } catch (const std::exception& e) {
                spdlog::error("task {}: wait condition failed: {}", r.id, e.what());
                cancel(r);
                return false;
            }
        case detail::WaitKind::None:
        case detail::WaitKind::EndOfFrame: return false;
    }
    return false;
}

void TaskScheduler::resumeFramePhase(std::uint64_t frame, double gameTime, double realTime) {
    if (records_.empty()) return;
    ++depth_;
    snapshot_.clear();
    for (auto& r : records_)
        if (!r->dead && !r->running) snapshot_.push_back(r.get());
    // Resuming may start tasks, which may reuse snapshot_; iterate a private copy of the count.
    std::vector<Record*> due;
    // The list is moved into a local, so a nested phase works on its own list; swapping back
    // afterwards keeps the allocated capacity.
    due.swap(snapshot_);
    // State is checked again because an earlier task in the list may have stopped or resumed this
    // one.
    for (Record* r : due)
        if (!r->dead && !r->running && isDue(*r, frame, gameTime, realTime)) resume(*r);
    due.clear();
    snapshot_.swap(due);
    --depth_;
    collect();
}

void TaskScheduler::resumeEndOfFramePhase() {
    if (records_.empty()) return;
    ++depth_;
    std::vector<Record*> due;
    due.swap(snapshot_);
    due.clear();
    // No frame check here: a wait for the end of the frame begun in this frame ends in it. Tasks
    // that start such a wait while the list is being worked through are not in it and stay for the
    // next call.
    for (auto& r : records_)
        if (!r->dead && !r->running && r->co.promise().wait.kind == detail::WaitKind::EndOfFrame) due.push_back(r.get());
    for (Record* r : due)
        if (!r->dead && !r->running && r->co.promise().wait.kind == detail::WaitKind::EndOfFrame) resume(*r);
    due.clear();
    snapshot_.swap(due);
    --depth_;
    collect();
}

void TaskScheduler::collect() {
    // Erasing while a resume is on the stack would free records that its callers still use.
    if (depth_ > 0) return;
    std::erase_if(records_, [](const auto& r) { return r->dead; });
}

}  // namespace engine
