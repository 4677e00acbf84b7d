#pragma once
// Threads that run the routes' database and mail work, apart from the event loops.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace forgeon::service {

// Tells threads that wait on `wake` to stop (under their mutex, so none misses it between its check
// and its wait) and joins them.
template <typename Flag>
void stopThreads(std::mutex& mutex, Flag& stopping, std::condition_variable& wake, std::vector<std::thread>& threads) {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (auto& thread : threads)
        if (thread.joinable()) thread.join();
    threads.clear();
}

// A fixed set of threads that run queued jobs in order of arrival. The web front hands it complete
// requests only, so a thread is never held by a client that is still sending.
class WorkerPool {
public:
    WorkerPool(std::string name, std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void submit(std::function<void()> job);

    // Runs what is queued, then ends every thread; safe to call more than once.
    void stop();

private:
    void run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace forgeon::service
