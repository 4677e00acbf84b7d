/*
 * Stores players, build requests, forum messages and mails in four tables of one SQLite file.
 * open() has to succeed before the other methods are of use, since it sets db_ and creates the
 * tables they name. Each query method then follows one path: take the mutex, prepare a Statement,
 * bind, step, and turn the outcome into a Result or Status. The Statement is declared after the
 * lock, so it is finalised before the mutex is released. Errors come back as SQLite's own message
 * text.
 */
#include "ServiceDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <initializer_list>
#include <string_view>

namespace forgeon::service {

namespace {

// Wall-clock time in whole seconds, fractions cut off. It follows the system clock, so a later
// call can return a smaller number if that clock is set back.
std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// These words are what the outbox table's status column holds, and statusFromName() has to
// recognise the same spelling. Changing one would make rows already stored under the old word read
// back as Kept.
const char* statusName(OutboxStatus status) {
    switch (status) {
    case OutboxStatus::Kept: return "kept";
    case OutboxStatus::Sent: return "sent";
    case OutboxStatus::Failed: return "failed";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new status is left out of the switch.
    return "kept";
}

// Text that is neither "sent" nor "failed" reads as Kept, so an unknown word in a row does not
// make the whole listing fail.
OutboxStatus statusFromName(std::string_view name) {
    if (name == "sent") return OutboxStatus::Sent;
    if (name == "failed") return OutboxStatus::Failed;
    return OutboxStatus::Kept;
}

// One prepared statement; values are always bound, never spliced into the SQL.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // The length -1 makes SQLite read up to the terminating NUL. A failed prepare is not
        // thrown but left as a null stmt_, so callers check prepared() before they bind or step.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    // Finalising a null statement does nothing, so this also suits a failed prepare. Copying is
    // deleted because two owners would finalise the same statement twice.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return stmt_ != nullptr; }
    // The message belongs to the connection, not to this statement, so it must be read before
    // another call on the same connection replaces it.
    std::string error() const { return sqlite3_errmsg(db_); }

    // Binds texts to ?1, ?2, ... in order.
    bool bindTexts(std::initializer_list<std::string_view> values) {
        // SQLite numbers parameters from 1, while the result columns read by text() and integer()
        // count from 0.
        int index = 1;
        for (auto value : values) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the views need not
            // outlive it. An empty std::string is bound as empty text rather than NULL and so
            // satisfies the NOT NULL columns.
            if (sqlite3_bind_text(stmt_, index++, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
                SQLITE_OK)
                return false;
        }
        return true;
    }
    bool bindInt(int index, std::int64_t value) { return sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK; }

    int step() { return sqlite3_step(stmt_); }

    std::string text(int column) const {
        // The text is fetched before its length because sqlite3_column_text may convert the value,
        // and sqlite3_column_bytes then counts the converted form. SQL NULL gives a null pointer
        // and becomes an empty string, which lastBuildRequestTime() relies on.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    // Borrowed from ServiceDatabase, which closes it; only stmt_ is owned here.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Run at each open(). IF NOT EXISTS leaves existing tables as they are, so a column added here
// would not appear in a database file that already has the table. The UNIQUE on players.name is
// what insertPlayer() depends on, and the index on (unique_id, created_at) suits the lookup in
// lastBuildRequestTime().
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
CREATE TABLE IF NOT EXISTS outbox (
  id INTEGER PRIMARY KEY,
  mail_from TEXT NOT NULL, mail_from_name TEXT NOT NULL, email_to TEXT NOT NULL, subject TEXT NOT NULL,
  body TEXT NOT NULL, image_below TEXT NOT NULL, status TEXT NOT NULL,
  created_at INTEGER NOT NULL);
)sql";

} // namespace

ServiceDatabase::~ServiceDatabase() { sqlite3_close(db_); }

// Runs every statement in the text, as the schema needs, and ignores any rows. It takes no lock
// itself: open() already holds the mutex, and locking a std::mutex again on the same thread is not
// allowed.
Status ServiceDatabase::execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied before being freed.
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        return failed(text);
    }
    return succeeded();
}

Status ServiceDatabase::open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    if (db_) return failed("database already open");
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and must be
        // closed. The text is therefore copied first, and db_ is reset so that open() can be tried
        // again.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return failed("cannot open database " + file.string() + ": " + message);
    }
    // Waits up to 5000 ms for a lock held by another connection to the file before a statement
    // fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    if (auto wal = execute("PRAGMA journal_mode=WAL;"); !wal) return failed("cannot set journal mode: " + wal.error());
    if (auto made = execute(schema); !made) return failed("cannot create tables: " + made.error());
    return succeeded();
}

Result<PlayerInsert> ServiceDatabase::insertPlayer(const PlayerRecord& p) {
    using R = Result<PlayerInsert>;
    std::lock_guard lock(mutex_);
    Statement st(db_, "INSERT INTO players (name, country, uniqueid, email, avatar, coins, platform, created_at) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!st.prepared()) return R::failure(st.error());
    if (!st.bindTexts({p.name, p.country, p.uniqueId, p.email, p.avatar, p.coins, p.platform}) ||
        !st.bindInt(8, nowSeconds()))
        return R::failure(st.error());
    // A taken name is reported as a successful result with NameTaken, not as an error. The
    // extended code is needed because SQLITE_CONSTRAINT alone also covers other violations, such
    // as NOT NULL.
    const int rc = st.step();
    if (rc == SQLITE_DONE) return R::success(PlayerInsert::Inserted);
    // The unique index decides, so two simultaneous registrations of one name cannot both win.
    if (rc == SQLITE_CONSTRAINT && sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE)
        return R::success(PlayerInsert::NameTaken);
    return R::failure(st.error());
}

Result<std::vector<PlayerRecord>> ServiceDatabase::players() {
    using R = Result<std::vector<PlayerRecord>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT name, country, uniqueid, email, avatar, coins, platform FROM players ORDER BY id");
    if (!st.prepared()) return R::failure(st.error());
    std::vector<PlayerRecord> rows;
    int rc;
    // Columns fill PlayerRecord by position, so the SELECT list must keep the order of the
    // struct's fields.
    while ((rc = st.step()) == SQLITE_ROW)
        rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.text(6)});
    // The loop also ends on an error, so anything but SQLITE_DONE discards the rows read so far
    // instead of returning a partial list.
    if (rc != SQLITE_DONE) return R::failure(st.error());
    return R::success(std::move(rows));
}

Status ServiceDatabase::insertBuildRequest(const BuildRequestRecord& r) {
    std::lock_guard lock(mutex_);
    Statement st(db_, "INSERT INTO build_requests (name, data_file_name, game_type, country, description, scene_name, "
                      "unique_id, game_name, user_icon, jobdone, builded, email, created_at) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    if (!st.prepared()) return failed(st.error());
    // The twelve texts take ?1 to ?12, which leaves ?13 for the time. A new text field would shift
    // that number. The record's own createdAt is not used; the time is taken here.
    if (!st.bindTexts({r.name, r.dataFileName, r.gameType, r.country, r.description, r.sceneName, r.uniqueId,
                       r.gameName, r.userIcon, r.jobdone, r.builded, r.email}) ||
        !st.bindInt(13, nowSeconds()))
        return failed(st.error());
    if (st.step() != SQLITE_DONE) return failed(st.error());
    return succeeded();
}

Result<std::vector<BuildRequestRecord>> ServiceDatabase::buildRequests() {
    using R = Result<std::vector<BuildRequestRecord>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT name, data_file_name, game_type, country, description, scene_name, unique_id, "
                      "game_name, user_icon, jobdone, builded, email, created_at FROM build_requests ORDER BY id");
    if (!st.prepared()) return R::failure(st.error());
    std::vector<BuildRequestRecord> rows;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        // The time is the thirteenth column selected, hence index 12 when counting from 0.
        rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), st.text(6),
                        st.text(7), st.text(8), st.text(9), st.text(10), st.text(11), st.integer(12)});
    }
    if (rc != SQLITE_DONE) return R::failure(st.error());
    return R::success(std::move(rows));
}

Result<std::optional<std::int64_t>> ServiceDatabase::lastBuildRequestTime(const std::string& uniqueId) {
    using R = Result<std::optional<std::int64_t>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT MAX(created_at) FROM build_requests WHERE unique_id = ?1");
    if (!st.prepared()) return R::failure(st.error());
    if (!st.bindTexts({uniqueId})) return R::failure(st.error());
    // MAX without GROUP BY yields exactly one row even when nothing matches, so the absence of a
    // row means an error, not an unknown player.
    if (st.step() != SQLITE_ROW) return R::failure(st.error());
    // With no matching request MAX is NULL, which text() returns as empty; integer() would give 0,
    // which looks like a real time. With requests at 100 and 250, the text is "250" and the result
    // is 250.
    if (st.text(0).empty()) return R::success(std::nullopt);
    return R::success(st.integer(0));
}

Status ServiceDatabase::insertForumMessage(const ForumMessageRecord& m) {
    std::lock_guard lock(mutex_);
    Statement st(db_, "INSERT INTO forum_messages (name, country, email, avatar, platform, emoticon, message, "
                      "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!st.prepared()) return failed(st.error());
    if (!st.bindTexts({m.name, m.country, m.email, m.avatar, m.platform, m.emoticon, m.message}) ||
        !st.bindInt(8, nowSeconds()))
        return failed(st.error());
    if (st.step() != SQLITE_DONE) return failed(st.error());
    return succeeded();
}

Result<std::vector<ForumMessageRecord>> ServiceDatabase::forumMessages() {
    using R = Result<std::vector<ForumMessageRecord>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT name, country, email, avatar, platform, emoticon, message FROM forum_messages "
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
    std::lock_guard lock(mutex_);
    Statement st(db_, "INSERT INTO outbox (mail_from, mail_from_name, email_to, subject, body, image_below, status, "
                      "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!st.prepared()) return R::failure(st.error());
    if (!st.bindTexts({m.mailFrom, m.mailFromName, m.emailTo, m.subject, m.body, m.imageBelow, statusName(m.status)}) ||
        !st.bindInt(8, nowSeconds()))
        return R::failure(st.error());
    if (st.step() != SQLITE_DONE) return R::failure(st.error());
    // The rowid is the table's id, as needed by setOutboxStatus(). SQLite keeps it per connection,
    // so it is read while the mutex still keeps out other inserts.
    return R::success(sqlite3_last_insert_rowid(db_));
}

Status ServiceDatabase::setOutboxStatus(std::int64_t id, OutboxStatus status) {
    std::lock_guard lock(mutex_);
    Statement st(db_, "UPDATE outbox SET status = ?1 WHERE id = ?2");
    if (!st.prepared()) return failed(st.error());
    if (!st.bindTexts({statusName(status)}) || !st.bindInt(2, id)) return failed(st.error());
    // An UPDATE that matches no row also ends in SQLITE_DONE, so an unknown id is reported as
    // success.
    if (st.step() != SQLITE_DONE) return failed(st.error());
    return succeeded();
}

Result<std::vector<OutboxRecord>> ServiceDatabase::outbox() {
    using R = Result<std::vector<OutboxRecord>>;
    std::lock_guard lock(mutex_);
    Statement st(db_, "SELECT mail_from, mail_from_name, email_to, subject, body, image_below, status FROM outbox "
                      "ORDER BY id");
    if (!st.prepared()) return R::failure(st.error());
    std::vector<OutboxRecord> rows;
    int rc;
    // Rows come back in order of id, but the id itself is not selected. The stored status word is
    // turned back into the enumerator.
    while ((rc = st.step()) == SQLITE_ROW)
        rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3), st.text(4), st.text(5), statusFromName(st.text(6))});
    if (rc != SQLITE_DONE) return R::failure(st.error());
    return R::success(std::move(rows));
}

} // namespace forgeon::service
