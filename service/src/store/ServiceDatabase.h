#pragma once
// The service's SQLite store: every table family's interface over one file, with group commits.

#include "store/ArchiveUploadStore.h"
#include "store/BoardStore.h"
#include "store/BuildJobQueue.h"
#include "store/BuildRequestStore.h"
#include "store/OutboxStore.h"
#include "store/PlayerStore.h"
#include "base/ServiceResult.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace forgeon::service {

using StatementCache = std::unordered_map<const char*, sqlite3_stmt*>;

// The service's SQLite store. Every statement is prepared with bound values; one connection,
// serialised by a mutex, because the server answers on several threads. Writes that arrive together
// share one transaction and one sync of the log (a group commit): each is acknowledged only after its
// commit is on disk, and the next batch commits while the last one is still being synced; one sync
// runs at a time and covers every batch committed before it began.
class ServiceDatabase final : public PlayerStore,
                              public BuildRequestStore,
                              public ArchiveUploadStore,
                              public BoardStore,
                              public OutboxStore,
                              public BuildJobQueue {
public:
    ServiceDatabase() = default;
    ~ServiceDatabase() override;
    ServiceDatabase(const ServiceDatabase&) = delete;
    ServiceDatabase& operator=(const ServiceDatabase&) = delete;

    // How a batch's commits are made durable: fdatasync of the log file unless replaced, before open(),
    // by a test that plays a slow or failing disk.
    using LogSync = std::function<Status(int logFd)>;
    void setLogSync(LogSync sync) { logSync_ = std::move(sync); }

    // Opens (or creates) the file and its tables; the file and its log are readable by the owner only.
    Status open(const std::filesystem::path& file);

    Result<PlayerInsert> insertPlayer(const PlayerRecord& player) override;
    Result<std::vector<PlayerRecord>> players() override;

    Result<std::int64_t> insertBuildRequest(const BuildRequestRecord& request) override;
    Result<std::vector<BuildRequestRecord>> buildRequests() override;
    Result<bool> claimRequestConfirmation(const std::string& email, std::int64_t since) override;
    Result<std::optional<std::int64_t>> lastBuildRequestTime(const std::string& uniqueId) override;

    Status insertForumMessage(const ForumMessageRecord& message) override;
    Result<std::vector<ForumMessageRecord>> forumMessages() override;
    Result<std::vector<ForumMessageRecord>> latestForumMessages(std::size_t limit) override;

    Result<std::int64_t> insertArchiveUpload(const ArchiveUploadRecord& upload) override;
    Result<std::vector<ArchiveUploadRecord>> archiveUploads() override;
    Result<std::vector<std::string>> expireArchiveVersions(const std::string& name, std::size_t keep) override;
    Result<std::optional<ArchiveUploadRecord>> archiveUpload(std::int64_t id) override;

    Result<std::int64_t> insertOutbox(const OutboxRecord& mail) override;
    Status setOutboxStatus(std::int64_t id, OutboxStatus status) override;
    Result<std::vector<OutboxRecord>> outbox() override;

    // Build jobs (ServiceDatabaseBuildJobs.cpp).
    Result<std::optional<BuildJob>> claimBuildJob(const std::string& platform, const std::string& worker) override;
    Status markBuildJob(std::int64_t id, BuildState state) override;
    Status finishBuildJob(std::int64_t id, BuildState state, const std::vector<std::string>& faults,
                          const std::string& bundle) override;
    Status requeueBuildJob(std::int64_t id) override;
    Result<int> recoverBuildJobs(const std::string& worker) override;
    Result<std::optional<BuildJob>> claimBuildMail() override;
    Result<std::optional<BuildJob>> buildJob(std::int64_t id) override;
    Result<std::vector<BuildJob>> buildJobs() override;
    Result<std::vector<BuildJob>> latestBuildJobs(std::size_t limit) override;

private:
    struct PendingWrite;

    // Adds the job of a request just inserted (mutex_ held, inside a transaction).
    Status addBuildJob(std::int64_t requestId);
    // Gives requests recorded before jobs existed a job each.
    Status addMissingBuildJobs();
    // One job (`id`), the newest `limit` jobs, or every job; oldest first.
    Result<std::vector<BuildJob>> selectBuildJobs(std::optional<std::int64_t> id, std::optional<std::size_t> limit = {});
    // Whether a query of the jobs finds a row (true when it cannot tell, so the caller tries).
    bool anyBuildJob(const char* sql, const std::string& platform);
    // Runs one update of the jobs inside a batch; `update` returns false when its statement failed.
    Status updateJob(const std::function<bool()>& update);

    Status execute(const char* sql);
    Status migrate();
    bool hasColumn(const char* table, const char* column);
    // Runs `work` inside a transaction shared with the writes waiting beside it; returns once the
    // transaction is durable (or failed). `work` runs with mutex_ held.
    Status inBatch(const std::function<void()>& work);
    // Runs one batch's writes in one transaction (mutex_ taken here).
    Status commitBatch(const std::vector<PendingWrite*>& batch);
    // Returns once a sync of the log that began after batch number `batch` committed has ended.
    Status waitUntilSynced(std::unique_lock<std::mutex>& lock, std::uint64_t batch);
    Status syncLog();

    // Copies the log into the database file on a thread of its own, so no commit waits for it.
    void checkpointLoop(std::filesystem::path file);
    static int onLogGrown(void* self, sqlite3*, const char*, int pages);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;  // guards db_ and statements_
    StatementCache statements_;

    int logFd_ = -1;  // the write-ahead log, synced after each batch
    LogSync logSync_;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointDue_ = false;
    bool closing_ = false;

    std::mutex batchMutex_;  // guards what follows
    std::vector<PendingWrite*> waiting_;
    bool committing_ = false;
    std::uint64_t committedBatches_ = 0;  // batches committed (or failed) so far, numbered from 1
    std::uint64_t syncedBatches_ = 0;     // the batches up to this number are on disk
    bool syncing_ = false;                // a sync of the log is running
    std::condition_variable syncFinished_;
    std::optional<std::string> syncFault_;  // set for good by the first failed sync
};

}  // namespace forgeon::service
