/*
 * Runs submitted jobs on a fixed set of threads that share one locked queue; stop lets them empty
 * it before it joins them.
 */
#include "base/WorkerPool.h"

#include <spdlog/spdlog.h>

namespace forgeon::service {

WorkerPool::WorkerPool(std::string name, std::size_t threads) : name_(std::move(name)) {
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::stop() {
    stopThreads(mutex_, stopping_, wake_, threads_);
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The job runs outside the lock, so other threads can add and take jobs meanwhile. A
        // std::exception is logged and the thread goes on to the next job.
        try {
            job();
        } catch (const std::exception& e) {
            spdlog::error("{} worker: {}", name_, e.what());
        }
    }
}

}  // namespace forgeon::service
