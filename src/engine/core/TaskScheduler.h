#pragma once
// Owns every running task and resumes them in the runtime's task phases.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine {

class Component;

class TaskScheduler {
public:
    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Takes the task and runs it at once up to its first wait. `owner` may be nullptr for a task
    // that belongs to the runtime itself.
    TaskHandle start(Task task, Component* owner);
    // Starts `child` as a task of `parent`'s owner and makes `parent` wait for it. Returns false
    // when the child finished at once (the parent then simply continues).
    bool startChild(Task::CoHandle child, Task::CoHandle parent);

    void stop(TaskHandle task);
    // Stops every task that belongs to `owner`.
    void stopAllOf(const Component& owner);
    void stopAll();
    bool isRunning(TaskHandle task) const;
    std::size_t runningCount() const;

    // Resumes tasks whose frame, time, condition or awaited task is due (waits begun this frame excluded).
    void resumeFramePhase(std::uint64_t frame, double gameTime, double realTime);
    // Resumes tasks waiting for the end of the frame.
    void resumeEndOfFramePhase();

private:
    struct Record {
        std::uint64_t id = 0;
        Task::CoHandle co;
        Handle<Component> owner;
        Component* ownerPtr = nullptr;  // identity only; never dereferenced without `owner`
        std::uint64_t parent = 0;
        bool running = false;
        bool cancelled = false;
        bool dead = false;
    };

    Record* add(Task::CoHandle co, Component* owner, std::uint64_t parent);
    void resume(Record& r);
    void finish(Record& r, bool completed);
    void cancel(Record& r);
    bool isDue(Record& r, std::uint64_t frame, double gameTime, double realTime);
    Record* findLive(std::uint64_t id) const;
    void collect();

    std::vector<std::unique_ptr<Record>> records_;
    std::vector<Record*> snapshot_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // >0 while a phase or a resume is on the stack: records are not erased then
};

}  // namespace engine
