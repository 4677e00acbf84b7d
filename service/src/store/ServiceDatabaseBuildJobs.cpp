// The build jobs in the SQLite store: one row per build request in build_jobs, moved on by
// conditional updates so that two workers can never take the same job or the same mail.
#include "store/ServiceDatabase.h"
#include "store/SqliteStatement.h"

#include <algorithm>
#include <chrono>
#include <sstream>

namespace forgeon::service {

using sqlite::nowSeconds;
using sqlite::Statement;

namespace {

// Steps an UPDATE ... RETURNING that moves at most one job; false when the statement failed.
bool stepClaim(Statement& st, std::optional<std::int64_t>& claimed) {
    // No matching row is not a failure: the first step then gives SQLITE_DONE, claimed stays empty
    // and the result is true.
    const int rc = st.step();
    if (rc == SQLITE_ROW) {
        claimed = st.integer(0);
        return st.step() == SQLITE_DONE;
    }
    return rc == SQLITE_DONE;
}

// Packs the lines into one text column for splitLines to take apart. Line breaks inside a line are
// dropped, otherwise one fault would read back as two: "a\nb" followed by "c" is stored as
// "ab\nc".
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += '\n';
        for (char c : line)
            if (c != '\n' && c != '\r') text += c;
    }
    return text;
}

// An empty text gives no lines at all, so a job stored without faults reads back with an empty
// list.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// selectBuildJobs reads these columns by position, so a change in their order or number has to be
// made there too. The inner join leaves out a job whose request row is gone, while the left join
// keeps one whose request has no upload and gives it an empty version. The space at the end lets a
// WHERE or ORDER BY follow.
constexpr const char* jobColumns =
    "SELECT j.request_id, r.name, r.game_name, r.unique_id, r.description, r.email, r.data_file_name, "
    "COALESCE(u.version, ''), j.platform, j.state, j.faults, j.bundle "
    "FROM build_jobs j JOIN build_requests r ON r.id = j.request_id "
    "LEFT JOIN archive_uploads u ON u.id = r.upload_id ";

}  // namespace

// Derives the job's first state from the request's stored row and inserts it. It opens no
// transaction and takes no lock itself; addMissingBuildJobs wraps a series of calls in one
// transaction.
Status ServiceDatabase::addBuildJob(std::int64_t requestId) {
    std::string description;
    std::string dataFileName;
    bool uploaded = false;
    {
        // The block ends this read before the INSERT: leaving it destroys the Statement, which
        // resets the query.
        Statement st(db_, statements_, "SELECT description, data_file_name, upload_id FROM build_requests WHERE id = ?1");
        if (!st.prepared() || !st.bindInt(1, requestId)) return failed(st.error());
        if (st.step() != SQLITE_ROW) return failed("the build request " + std::to_string(requestId) + " is gone");
        description = st.text(0);
        dataFileName = st.text(1);
        uploaded = !st.isNull(2);
    }
    const auto initial = initialBuildState(description, uploaded, dataFileName);
    // A job that starts as Failed or Waiting has its mail due at once: claimBuildJob takes only
    // queued jobs, so no worker would lead it to finishBuildJob, which otherwise sets mail_due.
    const bool ended = initial.state == BuildState::Failed || initial.state == BuildState::Waiting;
    Statement st(db_, statements_,
                 "INSERT INTO build_jobs (request_id, platform, state, faults, bundle, worker, mail_due, updated_at) "
                 "VALUES (?1, ?2, ?3, ?4, '', '', ?5, ?6)");
    if (!st.prepared()) return failed(st.error());
    if (!st.bindInt(1, requestId) || !st.bindText(2, platformOfDescription(description).value_or("")) ||
        !st.bindText(3, buildStateName(initial.state)) || !st.bindText(4, joinedLines(initial.faults)) ||
        !st.bindInt(5, ended ? 1 : 0) || !st.bindInt(6, nowSeconds()))
        return failed(st.error());
    if (st.step() != SQLITE_DONE) return failed(st.error());
    return succeeded();
}

// Collects the ids first and inserts afterwards in one transaction, so either each request found
// gets its job or none does.
Status ServiceDatabase::addMissingBuildJobs() {
    std::vector<std::int64_t> missing;
    {
        Statement st(db_, statements_,
                     "SELECT r.id FROM build_requests r WHERE NOT EXISTS "
                     "(SELECT 1 FROM build_jobs j WHERE j.request_id = r.id) ORDER BY r.id");
        if (!st.prepared()) return failed(st.error());
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) missing.push_back(st.integer(0));
        if (rc != SQLITE_DONE) return failed(st.error());
    }
    if (missing.empty()) return succeeded();
    if (auto begun = execute("BEGIN IMMEDIATE;"); !begun) return begun;
    for (auto id : missing) {
        if (auto added = addBuildJob(id); !added) {
            // Without the rollback the connection would stay inside the open transaction.
            if (auto undone = execute("ROLLBACK;"); !undone)
                return failed(added.error() + "; the rollback failed too: " + undone.error());
            return added;
        }
    }
    return execute("COMMIT;");
}

Result<std::vector<BuildJob>> ServiceDatabase::selectBuildJobs(std::optional<std::int64_t> id,
                                                               std::optional<std::size_t> limit) {
    using R = Result<std::vector<BuildJob>>;
    std::lock_guard lock(mutex_);
    static const std::string all = std::string(jobColumns) + "ORDER BY j.request_id";
    static const std::string one = std::string(jobColumns) + "WHERE j.request_id = ?1";
    static const std::string newest = std::string(jobColumns) + "ORDER BY j.request_id DESC LIMIT ?1";
    // An id wins over a limit; with neither, all jobs come in ascending order. Both use ?1, which
    // works because the two are never bound in the same call.
    Statement st(db_, statements_, id ? one.c_str() : limit ? newest.c_str() : all.c_str());
    if (!st.prepared()) return R::failure(st.error());
    if (id && !st.bindInt(1, *id)) return R::failure(st.error());
    if (!id && limit && !st.bindInt(1, static_cast<std::int64_t>(*limit))) return R::failure(st.error());
    std::vector<BuildJob> jobs;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        BuildJob job;
        job.id = st.integer(0);
        job.player = st.text(1);
        job.game = st.text(2);
        job.uniqueId = st.text(3);
        job.description = st.text(4);
        job.email = st.text(5);
        job.dataFileName = st.text(6);
        job.archiveVersion = st.text(7);
        job.platform = st.text(8);
        // A state name that buildStateFromName does not know reads as Failed.
        job.state = buildStateFromName(st.text(9)).value_or(BuildState::Failed);
        job.faults = splitLines(st.text(10));
        job.bundle = st.text(11);
        jobs.push_back(std::move(job));
    }
    if (rc != SQLITE_DONE) return R::failure(st.error());
    return R::success(std::move(jobs));
}

// An unknown id is a success with an empty optional; failure is kept for database errors.
Result<std::optional<BuildJob>> ServiceDatabase::buildJob(std::int64_t id) {
    using R = Result<std::optional<BuildJob>>;
    auto jobs = selectBuildJobs(id);
    if (!jobs) return R::failure(jobs.error());
    if (jobs.value().empty()) return R::success(std::nullopt);
    return R::success(std::move(jobs.value().front()));
}

Result<std::vector<BuildJob>> ServiceDatabase::buildJobs() { return selectBuildJobs(std::nullopt); }

Result<std::vector<BuildJob>> ServiceDatabase::latestBuildJobs(std::size_t limit) {
    auto jobs = selectBuildJobs(std::nullopt, limit);
    // The query sorts the newest first so that LIMIT keeps them; reversing restores ascending
    // order. With jobs 1 to 5 and a limit of 2 it reads 5, 4 and returns 4, 5.
    if (jobs) std::reverse(jobs.value().begin(), jobs.value().end());
    return jobs;
}

// Runs one update through inBatch. The work returns nothing, so a failing update is reported
// through result, and a failed batch takes precedence over it.
Status ServiceDatabase::updateJob(const std::function<bool()>& update) {
    Status result = failed("not run");
    const std::function<void()> work = [&] {
        if (!update()) return void(result = failed(sqlite3_errmsg(db_)));
        result = succeeded();
    };
    if (auto committed = inBatch(work); !committed) return committed;
    return result;
}

bool ServiceDatabase::anyBuildJob(const char* sql, const std::string& platform) {
    std::lock_guard lock(mutex_);
    Statement st(db_, statements_, sql);
    if (!st.prepared() || (!platform.empty() && !st.bindText(1, platform))) return true;  // let the write report it
    // Only SQLITE_DONE means no such job; a row and an error both count as a yes.
    return st.step() != SQLITE_DONE;
}

Result<std::optional<BuildJob>> ServiceDatabase::claimBuildJob(const std::string& platform, const std::string& worker) {
    using R = Result<std::optional<BuildJob>>;
    // Idle workers look often; a read keeps them from syncing an empty write each time.
    if (!anyBuildJob("SELECT 1 FROM build_jobs WHERE state = 'queued' AND platform = ?1 LIMIT 1", platform))
        return R::success(std::nullopt);
    std::optional<std::int64_t> claimed;
    const auto status = updateJob([&] {
        // One statement picks and takes the job, so no other worker sees it queued in between.
        Statement st(db_, statements_,
                     "UPDATE build_jobs SET state = 'checking', worker = ?1, updated_at = ?2 WHERE request_id = "
                     "(SELECT request_id FROM build_jobs WHERE state = 'queued' AND platform = ?3 "
                     "ORDER BY request_id LIMIT 1) AND state = 'queued' RETURNING request_id");
        if (!st.prepared() || !st.bindText(1, worker) || !st.bindInt(2, nowSeconds()) || !st.bindText(3, platform))
            return false;
        return stepClaim(st, claimed);
    });
    if (!status) return R::failure(status.error());
    // Another worker may have taken the job between the read above and the update; that leaves
    // claimed empty and is no error.
    if (!claimed) return R::success(std::nullopt);
    return buildJob(*claimed);
}

// Leaves worker and mail_due as they are. An id without a row changes nothing and still succeeds,
// since the step ends with SQLITE_DONE either way.
Status ServiceDatabase::markBuildJob(std::int64_t id, BuildState state) {
    return updateJob([&] {
        Statement st(db_, statements_, "UPDATE build_jobs SET state = ?1, updated_at = ?2 WHERE request_id = ?3");
        return st.prepared() && st.bindText(1, buildStateName(state)) && st.bindInt(2, nowSeconds()) &&
               st.bindInt(3, id) && st.step() == SQLITE_DONE;
    });
}

// The end state, the released worker and the due mail go into one UPDATE, so claimBuildMail cannot
// see the mail due before the result is stored.
Status ServiceDatabase::finishBuildJob(std::int64_t id, BuildState state, const std::vector<std::string>& faults,
                                       const std::string& bundle) {
    return updateJob([&] {
        Statement st(db_, statements_,
                     "UPDATE build_jobs SET state = ?1, faults = ?2, bundle = ?3, worker = '', mail_due = 1, "
                     "updated_at = ?4 WHERE request_id = ?5");
        return st.prepared() && st.bindText(1, buildStateName(state)) && st.bindText(2, joinedLines(faults)) &&
               st.bindText(3, bundle) && st.bindInt(4, nowSeconds()) && st.bindInt(5, id) && st.step() == SQLITE_DONE;
    });
}

Status ServiceDatabase::requeueBuildJob(std::int64_t id) {
    return updateJob([&] {
        // The state condition keeps a late call from putting an ended job back in the queue; it
        // then matches no row and still succeeds.
        Statement st(db_, statements_,
                     "UPDATE build_jobs SET state = 'queued', worker = '', updated_at = ?1 WHERE request_id = ?2 "
                     "AND state IN ('checking', 'building')");
        return st.prepared() && st.bindInt(1, nowSeconds()) && st.bindInt(2, id) && st.step() == SQLITE_DONE;
    });
}

// Requeues only jobs recorded under this worker's name, so jobs held by other workers are left
// alone.
Result<int> ServiceDatabase::recoverBuildJobs(const std::string& worker) {
    int recovered = 0;
    const auto status = updateJob([&] {
        Statement st(db_, statements_,
                     "UPDATE build_jobs SET state = 'queued', worker = '', updated_at = ?1 "
                     "WHERE state IN ('checking', 'building') AND worker = ?2");
        if (!st.prepared() || !st.bindInt(1, nowSeconds()) || !st.bindText(2, worker) || st.step() != SQLITE_DONE)
            return false;
        // sqlite3_changes tells of the latest write on the connection, so it has to be read before
        // another one runs.
        recovered = sqlite3_changes(db_);
        return true;
    });
    if (!status) return Result<int>::failure(status.error());
    return Result<int>::success(recovered);
}

Result<std::optional<BuildJob>> ServiceDatabase::claimBuildMail() {
    using R = Result<std::optional<BuildJob>>;
    if (!anyBuildJob("SELECT 1 FROM build_jobs WHERE mail_due = 1 LIMIT 1", {})) return R::success(std::nullopt);
    std::optional<std::int64_t> claimed;
    const auto status = updateJob([&] {
        // Picking the row and clearing its flag in one statement means that at most one caller
        // gets a given mail.
        Statement st(db_, statements_,
                     "UPDATE build_jobs SET mail_due = 0 WHERE request_id = "
                     "(SELECT request_id FROM build_jobs WHERE mail_due = 1 ORDER BY request_id LIMIT 1) "
                     "AND mail_due = 1 RETURNING request_id");
        if (!st.prepared()) return false;
        return stepClaim(st, claimed);
    });
    if (!status) return R::failure(status.error());
    if (!claimed) return R::success(std::nullopt);
    return buildJob(*claimed);
}

}  // namespace forgeon::service
