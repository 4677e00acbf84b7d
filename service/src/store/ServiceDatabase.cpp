#include "store/ServiceDatabase.h"
#include "store/SqliteStatement.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <initializer_list>
#include <string_view>

namespace forgeon::service {

using sqlite::nowSeconds;
using sqlite::Statement;

namespace {

const char* statusName(OutboxStatus status) {
    switch (status) {
    case OutboxStatus::Kept: return "kept";
    case OutboxStatus::Sent: return "sent";
    case OutboxStatus::Failed: return "failed";
    }
    return "kept";
}

OutboxStatus statusFromName(std::string_view name) {
    if (name == "sent") return OutboxStatus::Sent;
    if (name == "failed") return OutboxStatus::Failed;
    return OutboxStatus::Kept;
}


constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  country TEXT NOT NULL, uniqueid TEXT NOT NULL, email TEXT NOT NULL,
  avatar TEXT NOT NULL, coins TEXT NOT NULL, platform TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS build_requests (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL, data_file_name TEXT NOT NULL, game_type TEXT NOT NULL, country TEXT NOT NULL,
  description TEXT NOT NULL, scene_name TEXT NOT NULL, unique_id TEXT NOT NULL, game_name TEXT NOT NULL,
  user_icon TEXT NOT NULL, jobdone TEXT NOT NULL, builded TEXT NOT NULL, email TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS build_requests_by_player ON build_requests (unique_id, created_at);
CREATE TABLE IF NOT EXISTS forum_messages (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL, country TEXT NOT NULL, email TEXT NOT NULL, avatar TEXT NOT NULL,
  platform TEXT NOT NULL, emoticon TEXT NOT NULL, message TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS archive_uploads (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL, version TEXT NOT NULL UNIQUE, bytes INTEGER NOT NULL, uploader TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS archive_uploads_by_name ON archive_uploads (name, uploader);
CREATE TABLE IF NOT EXISTS build_jobs (
  request_id INTEGER PRIMARY KEY REFERENCES build_requests (id),
  platform TEXT NOT NULL, state TEXT NOT NULL, faults TEXT NOT NULL, bundle TEXT NOT NULL,
  worker TEXT NOT NULL, mail_due INTEGER NOT NULL, updated_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS build_jobs_by_state ON build_jobs (state, platform);
CREATE INDEX IF NOT EXISTS build_jobs_by_mail ON build_jobs (mail_due);
CREATE TABLE IF NOT EXISTS outbox (
  id INTEGER PRIMARY KEY,
  mail_from TEXT NOT NULL, mail_from_name TEXT NOT NULL, email_to TEXT NOT NULL, subject TEXT NOT NULL,
  body TEXT NOT NULL, image_below TEXT NOT NULL, status TEXT NOT NULL,
  created_at INTEGER NOT NULL);
)sql";

// The file holds players' mail addresses and mail bodies: only the service's own user may read it.
// SQLite gives its log files the mode of the database file.
Status makePrivate(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return failed("cannot open database " + file.string() + ": " + std::strerror(errno));
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!ok) return failed("cannot make " + file.string() + " private: " + std::strerror(errno));
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string companion = file.string() + suffix;
        if (::chmod(companion.c_str(), 0600) != 0 && errno != ENOENT)
            return failed("cannot make " + companion + " private: " + std::strerror(errno));
    }
    return succeeded();
}

}  // namespace


// A write waiting for its batch.
struct ServiceDatabase::PendingWrite {
    const std::function<void()>* work = nullptr;
    bool taken = false;  // in a batch that is committing
    bool done = false;   // committed and synced, or failed
    Status outcome = succeeded();
    std::condition_variable wake;  // under batchMutex_
};

ServiceDatabase::~ServiceDatabase() {
    {
        std::lock_guard lock(checkpointMutex_);
        closing_ = true;
    }
    checkpointWanted_.notify_all();
    if (checkpointer_.joinable()) checkpointer_.join();
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
    if (logFd_ >= 0) ::close(logFd_);
}

int ServiceDatabase::onLogGrown(void* self, sqlite3*, const char*, int pages) {
    constexpr int pagesBeforeCheckpoint = 10000;
    if (pages >= pagesBeforeCheckpoint) {
        auto* database = static_cast<ServiceDatabase*>(self);
        {
            std::lock_guard lock(database->checkpointMutex_);
            database->checkpointDue_ = true;
        }
        database->checkpointWanted_.notify_one();
    }
    return SQLITE_OK;
}

void ServiceDatabase::checkpointLoop(std::filesystem::path file) {
    sqlite3* own = nullptr;
    if (sqlite3_open_v2(file.c_str(), &own, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(own);
        return;  // commits then only grow the log; nothing is lost
    }
    sqlite3_busy_timeout(own, 1000);
    std::unique_lock lock(checkpointMutex_);
    while (!closing_) {
        checkpointWanted_.wait_for(lock, std::chrono::seconds(5), [this] { return closing_ || checkpointDue_; });
        if (closing_) break;
        checkpointDue_ = false;
        lock.unlock();
        // Passive: copies what it can without holding up writers; the log restarts from its beginning
        // at a later commit once everything in it is in the database file.
        sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(own);
}

Status ServiceDatabase::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        return failed(text);
    }
    return succeeded();
}

Status ServiceDatabase::open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    if (db_) return failed("database already open");
    if (auto privately = makePrivate(file); !privately) return privately;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return failed("cannot open database " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    if (auto wal = execute("PRAGMA journal_mode=WAL;"); !wal) return failed("cannot set journal mode: " + wal.error());
    // SQLite syncs the log before every checkpoint and the database file before the log starts over;
    // the sync after each commit is ours (syncLog), made outside the write lock so that the next batch
    // commits while it runs, and no write is acknowledged before it.
    if (auto sync = execute("PRAGMA synchronous=NORMAL;"); !sync) return failed("cannot set syncing: " + sync.error());
    if (auto made = execute(schema); !made) return failed("cannot create tables: " + made.error());
    if (auto migrated = migrate(); !migrated) return failed("cannot update tables: " + migrated.error());
    if (auto jobs = addMissingBuildJobs(); !jobs) return failed("cannot add build jobs: " + jobs.error());
    // Checkpoints leave the commit path: a commit that also had to copy the log into the file would
    // keep every write of its batch waiting.
    if (auto manual = execute("PRAGMA wal_autocheckpoint=0;"); !manual)
        return failed("cannot set checkpoints: " + manual.error());
    sqlite3_wal_hook(db_, &ServiceDatabase::onLogGrown, this);
    // The log file lives as long as this connection: SQLite starts it over in place, never replaces it.
    const std::string log = file.string() + "-wal";
    logFd_ = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
    if (logFd_ < 0) return failed("cannot open the database log " + log + ": " + std::strerror(errno));
    checkpointer_ = std::thread([this, file] { checkpointLoop(file); });
    return succeeded();
}

bool ServiceDatabase::hasColumn(const char* table, const char* column) {
    Statement columns(db_, statements_, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
    return columns.prepared() && columns.bindTexts({table, column}) && columns.step() == SQLITE_ROW;
}

Status ServiceDatabase::migrate() {
    // Registers made before build requests were tied to uploads, or had their confirmation mail
    // counted, lack those columns.
    if (!hasColumn("build_requests", "upload_id"))
        if (auto added = execute("ALTER TABLE build_requests ADD COLUMN upload_id INTEGER REFERENCES archive_uploads (id);");
            !added)
            return added;
    if (!hasColumn("build_requests", "confirmation_mailed"))
        if (auto added = execute("ALTER TABLE build_requests ADD COLUMN confirmation_mailed INTEGER NOT NULL DEFAULT 0;");
            !added)
            return added;
    // Uploads kept before they were tied to their sender by a token have none.
    if (!hasColumn("archive_uploads", "owner_token"))
        if (auto added = execute("ALTER TABLE archive_uploads ADD COLUMN owner_token TEXT NOT NULL DEFAULT '';"); !added)
            return added;
    if (!hasColumn("archive_uploads", "expired"))
        return execute("ALTER TABLE archive_uploads ADD COLUMN expired INTEGER NOT NULL DEFAULT 0;");
    return succeeded();
}

Status ServiceDatabase::inBatch(const std::function<void()>& work) {
    PendingWrite mine;
    mine.work = &work;
    std::unique_lock lock(batchMutex_);
    if (syncFault_) return failed(*syncFault_);
    waiting_.push_back(&mine);
    // Each write sleeps on its own condition and is woken only when it leads or its batch is done:
    // waking every waiting thread for every batch costs a busy machine more than the commits do.
    while (!mine.taken) {
        if (committing_) {
            mine.wake.wait(lock);
            continue;
        }
        // Lead: take every write that is waiting now, including this one, and commit them together.
        committing_ = true;
        std::vector<PendingWrite*> batch;
        batch.swap(waiting_);
        for (auto* write : batch) write->taken = true;
        lock.unlock();
        Status outcome = commitBatch(batch);
        lock.lock();
        const std::uint64_t number = ++committedBatches_;
        // The next batch commits while this one waits for the disk.
        committing_ = false;
        if (!waiting_.empty()) waiting_.front()->wake.notify_one();
        if (outcome) outcome = waitUntilSynced(lock, number);
        for (auto* write : batch) {
            write->outcome = outcome;
            write->done = true;
            if (write != &mine) write->wake.notify_one();
        }
    }
    while (!mine.done) mine.wake.wait(lock);
    return mine.outcome;
}

Status ServiceDatabase::commitBatch(const std::vector<PendingWrite*>& batch) {
    std::lock_guard db(mutex_);
    Status outcome = execute("BEGIN IMMEDIATE;");
    if (!outcome) return outcome;
    // A failing statement undoes only itself; its write reports that through its own result.
    for (auto* write : batch) (*write->work)();
    outcome = execute("COMMIT;");
    if (!outcome) {
        if (auto undone = execute("ROLLBACK;"); !undone)
            return failed(outcome.error() + "; the rollback failed too: " + undone.error());
    }
    return outcome;
}

Status ServiceDatabase::waitUntilSynced(std::unique_lock<std::mutex>& lock, std::uint64_t batch) {
    // One sync of the log at a time. A sync covers every batch that had committed when it began, so a
    // batch that committed during a sync waits for it to end and then either finds itself covered by the
    // next one another leader started, or starts it: syncs that overlap only queue up in the file
    // system's journal, and the batches behind them wait for all of them.
    while (syncedBatches_ < batch) {
        if (syncFault_) return failed(*syncFault_);
        if (syncing_) {
            syncFinished_.wait(lock);
            continue;
        }
        syncing_ = true;
        const std::uint64_t covered = committedBatches_;
        lock.unlock();
        const Status synced = syncLog();
        lock.lock();
        syncing_ = false;
        // After a failed sync the file system may have dropped the pages it could not write and report
        // the next sync as a success: nothing committed since can be called durable, so every later
        // write fails too, until the service is restarted and SQLite recovers the log from the disk.
        if (synced) syncedBatches_ = covered;
        else syncFault_ = synced.error();
        syncFinished_.notify_all();
    }
    return succeeded();
}

Status ServiceDatabase::syncLog() {
    // Everything a commit wrote is in the log file by the time COMMIT returns; once the file is synced
    // it survives a power cut, and only then is the write acknowledged.
    if (logSync_) return logSync_(logFd_);
    if (::fdatasync(logFd_) != 0) return failed(std::string("cannot sync the database log: ") + std::strerror(errno));
    return succeeded();
}

Result<PlayerInsert> ServiceDatabase::insertPlayer(const PlayerRecord& p) {
    using R = Result<PlayerInsert>;
    R result = R::failure("not run");
    const std::function<void()> work = [&] {
        Statement st(db_, statements_, "INSERT INTO players (name, country, uniqueid, email, avatar, coins, platform, created_at) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        if (!st.prepared()) return void(result = R::failure(st.error()));
        if (!st.bindTexts({p.name, p.country, p.uniqueId, p.email, p.avatar, p.coins, p.platform}) ||
            !st.bindInt(8, nowSeconds()))
            return void(result = R::failure(st.error()));
        const int rc = st.step();
        if (rc == SQLITE_DONE) return void(result = R::success(PlayerInsert::Inserted));
        // The unique index decides, so two simultaneous registrations of one name cannot both win.
        if (rc == SQLITE_CONSTRAINT && sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE)
            return void(result = R::success(PlayerInsert::NameTaken));
        result = R::failure(st.error());
    };
    if (auto committed = inBatch(work); !committed) return R::failure(committed.error());
    return result;
}

Result<std::vector<PlayerRecord>> ServiceDatabase::players() {
    using R = Result<std::vector<PlayerRecord>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, statements_, "SELECT name, country, uniqueid, email, avatar, coins, platform FROM players ORDER BY id");
    if (!st.prepared()) return R::failure(st.error());
    std::vector<PlayerRecord> rows;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.text(6)});
    if (rc != SQLITE_DONE) return R::failure(st.error());
    return R::success(std::move(rows));
}

Result<std::int64_t> ServiceDatabase::insertBuildRequest(const BuildRequestRecord& r) {
    using R = Result<std::int64_t>;
    R result = R::failure("not run");
    const std::function<void()> work = [&] {
        // The request and its job are recorded together or not at all.
        if (auto begun = execute("SAVEPOINT build_request;"); !begun) return void(result = R::failure(begun.error()));
        const auto undo = [&](const std::string& error) {
            // Both run whatever the first says: the savepoint must not outlive the request.
            const Status undone = execute("ROLLBACK TO build_request;");
            const Status released = execute("RELEASE build_request;");
            std::string why = error;
            if (!undone) why += "; the rollback failed too: " + undone.error();
            if (!released) why += "; the savepoint stayed: " + released.error();
            result = R::failure(why);
        };
        {
            // The request follows the newest upload of its archive name that no other request claimed yet and
            // that its sender made: the one whose token it presents, or (from clients that present none) the
            // newest from the same address. Not one someone else sent later, nor another device's behind the
            // same address.
            Statement st(db_, statements_,
                         "INSERT INTO build_requests (name, data_file_name, game_type, country, description, scene_name, "
                         "unique_id, game_name, user_icon, jobdone, builded, email, created_at, upload_id) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?15, "
                         "(SELECT u.id FROM archive_uploads u WHERE u.name = ?2 AND "
                         "(CASE WHEN ?14 <> '' THEN u.owner_token = ?14 ELSE u.uploader = ?13 END) AND NOT EXISTS "
                         "(SELECT 1 FROM build_requests b WHERE b.upload_id = u.id) ORDER BY u.id DESC LIMIT 1))");
            if (!st.prepared()) return undo(st.error());
            if (!st.bindTexts({r.name, r.dataFileName, r.gameType, r.country, r.description, r.sceneName, r.uniqueId,
                               r.gameName, r.userIcon, r.jobdone, r.builded, r.email, r.requester, r.uploadToken}) ||
                !st.bindInt(15, nowSeconds()))
                return undo(st.error());
            if (st.step() != SQLITE_DONE) return undo(st.error());
        }
        const std::int64_t id = sqlite3_last_insert_rowid(db_);
        if (auto job = addBuildJob(id); !job) return undo(job.error());
        if (auto released = execute("RELEASE build_request;"); !released) return undo(released.error());
        result = R::success(id);
    };
    if (auto committed = inBatch(work); !committed) return R::failure(committed.error());
    return result;
}

Result<bool> ServiceDatabase::claimRequestConfirmation(const std::string& email, std::int64_t since) {
    using R = Result<bool>;
    R result = R::failure("not run");
    const std::function<void()> work = [&] {
        Statement st(db_, statements_,
                     "UPDATE build_requests SET confirmation_mailed = 1 WHERE id = (SELECT id FROM build_requests "
                     "WHERE email = ?1 AND confirmation_mailed = 0 AND created_at >= ?2 ORDER BY id DESC LIMIT 1)");
        if (!st.prepared()) return void(result = R::failure(st.error()));
        if (!st.bindTexts({email}) || !st.bindInt(2, since)) return void(result = R::failure(st.error()));
        if (st.step() != SQLITE_DONE) return void(result = R::failure(st.error()));
        result = R::success(sqlite3_changes(db_) == 1);
    };
    if (auto committed = inBatch(work); !committed) return R::failure(committed.error());
    return result;
}

Result<std::vector<BuildRequestRecord>> ServiceDatabase::buildRequests() {
    using R = Result<std::vector<BuildRequestRecord>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, statements_, "SELECT name, data_file_name, game_type, country, description, scene_name, unique_id, "
                      "game_name, user_icon, jobdone, builded, email, created_at, upload_id FROM build_requests ORDER BY id");
    if (!st.prepared()) return R::failure(st.error());
    std::vector<BuildRequestRecord> rows;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        BuildRequestRecord row{st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.text(6),
                               st.text(7), st.text(8), st.text(9), st.text(10), st.text(11), st.integer(12), {}, {}, {}};
        if (!st.isNull(13)) row.uploadId = st.integer(13);
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return R::failure(st.error());
    return R::success(std::move(rows));
}

Result<std::optional<std::int64_t>> ServiceDatabase::lastBuildRequestTime(const std::string& uniqueId) {
    using R = Result<std::optional<std::int64_t>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, statements_, "SELECT MAX(created_at) FROM build_requests WHERE unique_id = ?1");
    if (!st.prepared()) return R::failure(st.error());
    if (!st.bindTexts({uniqueId})) return R::failure(st.error());
    if (st.step() != SQLITE_ROW) return R::failure(st.error());
    if (st.text(0).empty()) return R::success(std::nullopt);
    return R::success(st.integer(0));
}

Status ServiceDatabase::insertForumMessage(const ForumMessageRecord& m) {
    Status result = failed("not run");
    const std::function<void()> work = [&] {
        Statement st(db_, statements_, "INSERT INTO forum_messages (name, country, email, avatar, platform, emoticon, message, "
                          "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        if (!st.prepared()) return void(result = failed(st.error()));
        if (!st.bindTexts({m.name, m.country, m.email, m.avatar, m.platform, m.emoticon, m.message}) ||
            !st.bindInt(8, nowSeconds()))
            return void(result = failed(st.error()));
        if (st.step() != SQLITE_DONE) return void(result = failed(st.error()));
        result = succeeded();
    };
    if (auto committed = inBatch(work); !committed) return committed;
    return result;
}

Result<std::vector<ForumMessageRecord>> ServiceDatabase::latestForumMessages(std::size_t limit) {
    using R = Result<std::vector<ForumMessageRecord>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, statements_, "SELECT name, country, email, avatar, platform, emoticon, message FROM "
                      "(SELECT * FROM forum_messages ORDER BY id DESC LIMIT ?1) ORDER BY id");
    if (!st.prepared()) return R::failure(st.error());
    if (!st.bindInt(1, static_cast<std::int64_t>(limit))) return R::failure(st.error());
    std::vector<ForumMessageRecord> rows;
    rows.reserve(limit);
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.text(6)});
    if (rc != SQLITE_DONE) return R::failure(st.error());
    return R::success(std::move(rows));
}

Result<std::int64_t> ServiceDatabase::insertArchiveUpload(const ArchiveUploadRecord& u) {
    using R = Result<std::int64_t>;
    R result = R::failure("not run");
    const std::function<void()> work = [&] {
        Statement st(db_, statements_, "INSERT INTO archive_uploads (name, version, bytes, uploader, created_at, owner_token) "
                          "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        if (!st.prepared()) return void(result = R::failure(st.error()));
        if (!st.bindTexts({u.name, u.version}) || !st.bindInt(3, u.bytes) || !st.bindText(4, u.uploader) ||
            !st.bindInt(5, nowSeconds()) || !st.bindText(6, u.ownerToken))
            return void(result = R::failure(st.error()));
        if (st.step() != SQLITE_DONE) return void(result = R::failure(st.error()));
        result = R::success(sqlite3_last_insert_rowid(db_));
    };
    if (auto committed = inBatch(work); !committed) return R::failure(committed.error());
    return result;
}

Result<std::vector<std::string>> ServiceDatabase::expireArchiveVersions(const std::string& name, std::size_t keep) {
    using R = Result<std::vector<std::string>>;
    R result = R::failure("not run");
    const std::function<void()> work = [&] {
        // Older than the newest `keep` of the name, and needed by no job that may still run.
        Statement st(db_, statements_,
                     "UPDATE archive_uploads SET expired = 1 WHERE name = ?1 AND expired = 0 AND id NOT IN "
                     "(SELECT id FROM archive_uploads WHERE name = ?1 ORDER BY id DESC LIMIT ?2) AND NOT EXISTS "
                     "(SELECT 1 FROM build_requests b JOIN build_jobs j ON j.request_id = b.id WHERE b.upload_id = "
                     "archive_uploads.id AND j.state IN ('queued', 'checking', 'building', 'waiting')) "
                     "RETURNING version");
        if (!st.prepared()) return void(result = R::failure(st.error()));
        if (!st.bindTexts({name}) || !st.bindInt(2, static_cast<std::int64_t>(keep))) return void(result = R::failure(st.error()));
        std::vector<std::string> versions;
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) versions.push_back(st.text(0));
        if (rc != SQLITE_DONE) return void(result = R::failure(st.error()));
        result = R::success(std::move(versions));
    };
    if (auto committed = inBatch(work); !committed) return R::failure(committed.error());
    return result;
}

Result<std::vector<ArchiveUploadRecord>> ServiceDatabase::archiveUploads() {
    using R = Result<std::vector<ArchiveUploadRecord>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, statements_, "SELECT id, name, version, bytes, uploader, owner_token FROM archive_uploads ORDER BY id");
    if (!st.prepared()) return R::failure(st.error());
    std::vector<ArchiveUploadRecord> rows;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        rows.push_back({st.integer(0), st.text(1), st.text(2), st.integer(3), st.text(4), st.text(5)});
    if (rc != SQLITE_DONE) return R::failure(st.error());
    return R::success(std::move(rows));
}

Result<std::optional<ArchiveUploadRecord>> ServiceDatabase::archiveUpload(std::int64_t id) {
    using R = Result<std::optional<ArchiveUploadRecord>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, statements_, "SELECT id, name, version, bytes, uploader, owner_token FROM archive_uploads WHERE id = ?1");
    if (!st.prepared() || !st.bindInt(1, id)) return R::failure(st.error());
    const int rc = st.step();
    if (rc == SQLITE_DONE) return R::success(std::nullopt);
    if (rc != SQLITE_ROW) return R::failure(st.error());
    return R::success(ArchiveUploadRecord{st.integer(0), st.text(1), st.text(2), st.integer(3), st.text(4), st.text(5)});
}

Result<std::vector<ForumMessageRecord>> ServiceDatabase::forumMessages() {
    using R = Result<std::vector<ForumMessageRecord>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, statements_, "SELECT name, country, email, avatar, platform, emoticon, message FROM forum_messages "
                      "ORDER BY id");
    if (!st.prepared()) return R::failure(st.error());
    std::vector<ForumMessageRecord> rows;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.text(6)});
    if (rc != SQLITE_DONE) return R::failure(st.error());
    return R::success(std::move(rows));
}

Result<std::int64_t> ServiceDatabase::insertOutbox(const OutboxRecord& m) {
    using R = Result<std::int64_t>;
    R result = R::failure("not run");
    const std::function<void()> work = [&] {
        Statement st(db_, statements_, "INSERT INTO outbox (mail_from, mail_from_name, email_to, subject, body, image_below, "
                          "status, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        if (!st.prepared()) return void(result = R::failure(st.error()));
        if (!st.bindTexts({m.mailFrom, m.mailFromName, m.emailTo, m.subject, m.body, m.imageBelow,
                           statusName(m.status)}) ||
            !st.bindInt(8, nowSeconds()))
            return void(result = R::failure(st.error()));
        if (st.step() != SQLITE_DONE) return void(result = R::failure(st.error()));
        result = R::success(sqlite3_last_insert_rowid(db_));
    };
    if (auto committed = inBatch(work); !committed) return R::failure(committed.error());
    return result;
}

Status ServiceDatabase::setOutboxStatus(std::int64_t id, OutboxStatus status) {
    std::lock_guard lock(mutex_);
    Statement st(db_, statements_, "UPDATE outbox SET status = ?1 WHERE id = ?2");
    if (!st.prepared()) return failed(st.error());
    if (!st.bindTexts({statusName(status)}) || !st.bindInt(2, id)) return failed(st.error());
    if (st.step() != SQLITE_DONE) return failed(st.error());
    return succeeded();
}

Result<std::vector<OutboxRecord>> ServiceDatabase::outbox() {
    using R = Result<std::vector<OutboxRecord>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, statements_, "SELECT mail_from, mail_from_name, email_to, subject, body, image_below, status FROM outbox "
                      "ORDER BY id");
    if (!st.prepared()) return R::failure(st.error());
    std::vector<OutboxRecord> rows;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), statusFromName(st.text(6))});
    if (rc != SQLITE_DONE) return R::failure(st.error());
    return R::success(std::move(rows));
}

}  // namespace forgeon::service
