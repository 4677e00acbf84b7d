#pragma once
// The store's prepared statement, shared by the files that implement ServiceDatabase.

#include "store/ServiceDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace forgeon::service::sqlite {

// The time rows record: seconds since the epoch.
inline std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One prepared statement; values are always bound, never spliced into the SQL.
// Statements are prepared once per connection and kept (keyed by their text), since the same few
// run thousands of times a second; each use starts from a reset statement with no bindings.
class Statement {
public:
    Statement(sqlite3* db, StatementCache& cache, const char* sql) : db_(db) {
        auto& kept = cache[sql];
        if (!kept && sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept, nullptr) != SQLITE_OK) {
            sqlite3_finalize(kept);
            kept = nullptr;
        }
        stmt_ = kept;
    }
    ~Statement() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return stmt_ != nullptr; }
    std::string error() const { return sqlite3_errmsg(db_); }

    // Binds texts to ?1, ?2, ... in order.
    bool bindTexts(std::initializer_list<std::string_view> values) {
        int index = 1;
        for (auto value : values) {
            if (sqlite3_bind_text(stmt_, index++, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
                SQLITE_OK)
                return false;
        }
        return true;
    }
    bool bindInt(int index, std::int64_t value) { return sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK; }
    bool bindText(int index, std::string_view value) {
        return sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }

    int step() { return sqlite3_step(stmt_); }

    std::string text(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace forgeon::service::sqlite
