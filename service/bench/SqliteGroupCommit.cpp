// The peer of the service's registration row: the same players table in a plain SQLite WAL file,
// written by 50 threads through one committer that takes every waiting insert into one transaction and
// makes it durable with one fdatasync of the log per batch. No HTTP, no forms: what the disk and
// SQLite allow, for the service's registrations to be measured against in the same run.
//   sqlite_group_commit_peer FOLDER [seconds]   prints "rows/s p99-ms"
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int writerThreads = 50;

// Lives on the writer's stack while the queue holds a pointer to it. That works because write()
// does not return before done is set; done is read and written under the committer's mutex.
struct Pending {
    std::string name;
    bool done = false;
};

// Writers meet the database only through the queue: they add a row and sleep, while the single
// thread in run() uses the connection and the prepared statement. The mutex therefore guards the
// queue and the done flags, not SQLite.
class GroupCommitter {
public:
    explicit GroupCommitter(const std::string& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) fail("open");
        exec("PRAGMA journal_mode=WAL;");
        // In WAL mode NORMAL does not sync the log at each commit, so durability rests on the
        // fdatasync in run().
        exec("PRAGMA synchronous=NORMAL;");
        // Without automatic checkpoints no commit has to copy log pages back into the database
        // file, which would show up as a latency spike.
        exec("PRAGMA wal_autocheckpoint=0;");
        exec("CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, country TEXT, uniqueid TEXT,"
             " email TEXT, avatar TEXT, coins TEXT, platform TEXT, created_at INTEGER);");
        // Opened after the table is created, since the log file appears with the first use of the
        // database in WAL mode.
        logFd_ = ::open((file + "-wal").c_str(), O_RDWR | O_CLOEXEC);
        if (logFd_ < 0) fail("open the log");
        sqlite3_prepare_v2(db_,
                           "INSERT INTO players (name, country, uniqueid, email, avatar, coins, platform, created_at)"
                           " VALUES (?1, 'IT', 'u', 'e', '1', '0', '1', ?2)",
                           -1, &insert_, nullptr);
    }
    ~GroupCommitter() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
        ::close(logFd_);
    }

    // Returns once the row is on disk.
    void write(Pending& row) {
        std::unique_lock lock(mutex_);
        queue_.push_back(&row);
        wake_.notify_one();
        // Every finished batch wakes all waiting writers, so each one checks its own row and goes
        // back to sleep if it was not in that batch.
        done_.wait(lock, [&] { return row.done; });
    }

    void run(const std::atomic<bool>& stop) {
        std::vector<Pending*> batch;
        while (!stop) {
            {
                std::unique_lock lock(mutex_);
                // The 50 ms limit lets the loop notice stop even when no row arrives.
                wake_.wait_for(lock, std::chrono::milliseconds(50), [&] { return !queue_.empty(); });
                // Takes everything that is waiting and releases the lock, so rows queued during
                // the commit and sync form the next batch.
                batch.assign(queue_.begin(), queue_.end());
                queue_.clear();
            }
            if (batch.empty()) continue;
            exec("BEGIN IMMEDIATE;");
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch()).count();
            for (auto* row : batch) {
                // SQLITE_STATIC skips copying the name; its owner is blocked in write() until the
                // batch is done, so the text stays valid.
                sqlite3_bind_text(insert_, 1, row->name.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_int64(insert_, 2, now);
                sqlite3_step(insert_);
                sqlite3_reset(insert_);
            }
            exec("COMMIT;");
            if (::fdatasync(logFd_) != 0) fail("fdatasync");
            // Rows are marked only after the sync succeeded, and under the lock, or a writer about
            // to sleep could miss the wake-up. Once the lock is released the rows may be gone, so
            // the batch must not be read again.
            std::lock_guard lock(mutex_);
            for (auto* row : batch) row->done = true;
            done_.notify_all();
        }
    }

private:
    [[noreturn]] static void fail(const char* what) {
        std::fprintf(stderr, "sqlite peer: cannot %s\n", what);
        std::exit(2);
    }
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    int logFd_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Pending*> queue_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [seconds]\n", argv[0]);
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
    const std::string file = std::string(argv[1]) + "/peer.db";
    ::unlink(file.c_str());
    ::unlink((file + "-wal").c_str());
    ::unlink((file + "-shm").c_str());
    GroupCommitter committer(file);
    std::atomic<bool> stop{false};
    std::thread commits([&] { committer.run(stop); });
    // One list per thread needs no lock while writing; the lists are joined after the threads have
    // ended.
    std::vector<std::vector<double>> latencies(writerThreads);
    std::vector<std::thread> writers;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (int t = 0; t < writerThreads; ++t) {
        writers.emplace_back([&, t] {
            for (long n = 0; Clock::now() < until; ++n) {
                Pending row{"p" + std::to_string(t) + "n" + std::to_string(n)};
                const auto started = Clock::now();
                committer.write(row);
                latencies[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            }
        });
    }
    for (auto& w : writers) w.join();
    // The committer stops last: a writer still waiting for its row would otherwise never wake.
    stop = true;
    commits.join();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // The index is cut down, not rounded: with 1000 values, 0.99 * 999 = 989.01 gives index 989.
    const double p99 = all.empty() ? 0 : all[static_cast<std::size_t>(0.99 * static_cast<double>(all.size() - 1))];
    std::printf("%.0f %.2f\n", static_cast<double>(all.size()) / seconds, p99);
    return 0;
}
