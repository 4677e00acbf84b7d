#pragma once
// Work on another thread whose result a coming frame reads (an archive being packed). A headless
// run waits for it between frames instead of racing it, so how many frames the work takes, and
// what a script sees after them, never depends on the machine's speed.
//
//     engine::BackgroundWork::Scope busy;            // on the thread that starts the work
//     std::thread([busy = std::move(busy)]() mutable { work(); busy.end(); });

#include <chrono>

namespace engine {

class BackgroundWork {
public:
    // Counts one piece of work as pending from its construction to `end()` or its destruction.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(Scope&& other) noexcept;
        Scope& operator=(Scope&&) = delete;
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        void end();

    private:
        bool counted_ = true;
    };

    static int pending();
    // Blocks until no work is pending or `bound` has passed; true when none is pending.
    static bool waitUntilIdle(std::chrono::milliseconds bound);
};

}  // namespace engine
