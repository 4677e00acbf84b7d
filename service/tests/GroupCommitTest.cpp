// The database's group commit against a disk played by the test: a write is acknowledged only once a
// sync that began after its commit has ended, one sync runs at a time, writes share syncs, and a sync
// that fails fails every write it was to make durable and every write after it.
#include "store/ServiceDatabase.h"
#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace forgeon::service::testing {
namespace {

using namespace std::chrono_literals;

PlayerRecord player(const std::string& name) { return {name, "IT", "u", "e@example.com", "1", "0", "1"}; }

class GroupCommitTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder_.path() / "service.db"; }

    // The names committed so far, read through a connection of the test's own.
    std::set<std::string> committedNames() const {
        std::set<std::string> names;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT name FROM players", -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW) names.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return names;
    }

    TemporaryFolder folder_;
    ServiceDatabase database_;
};

TEST_F(GroupCommitTest, WritesAreAcknowledgedOnlyAfterASyncThatBeganAfterTheirCommit) {
    // A slow disk: what a sync makes durable is what was committed when it began.
    std::mutex mutex;
    std::set<std::string> durable;
    std::atomic<int> inFlight{0};
    std::atomic<int> mostInFlight{0};
    std::atomic<int> syncs{0};
    database_.setLogSync([&](int) -> Status {
        const int now = ++inFlight;
        int seen = mostInFlight.load();
        while (now > seen && !mostInFlight.compare_exchange_weak(seen, now)) {}
        const auto covered = committedNames();
        std::this_thread::sleep_for(3ms);
        {
            std::lock_guard lock(mutex);
            durable.insert(covered.begin(), covered.end());
        }
        ++syncs;
        --inFlight;
        return succeeded();
    });
    ASSERT_TRUE(database_.open(file()));

    constexpr int threads = 16;
    constexpr int writesEach = 25;
    std::atomic<int> acknowledged{0};
    std::atomic<int> notYetDurable{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < writesEach; ++i) {
                const std::string name = "p" + std::to_string(t) + "_" + std::to_string(i);
                const auto inserted = database_.insertPlayer(player(name));
                if (!inserted || inserted.value() != PlayerInsert::Inserted) continue;
                ++acknowledged;
                std::lock_guard lock(mutex);
                if (!durable.count(name)) ++notYetDurable;
            }
        });
    for (auto& writer : writers) writer.join();

    EXPECT_EQ(acknowledged.load(), threads * writesEach);
    EXPECT_EQ(notYetDurable.load(), 0) << "writes acknowledged before a sync covered them";
    EXPECT_EQ(mostInFlight.load(), 1) << "syncs overlapped";
    // Sixteen writers behind a 3 ms disk: most syncs carry several writes.
    EXPECT_LE(syncs.load(), threads * writesEach / 2);
    EXPECT_EQ(committedNames().size(), static_cast<std::size_t>(threads * writesEach));
}

TEST_F(GroupCommitTest, AFailedSyncFailsItsWritesAndEveryLaterOne) {
    std::atomic<int> syncs{0};
    database_.setLogSync([&](int) -> Status {
        return ++syncs == 3 ? failed("cannot sync the database log: Input/output error") : succeeded();
    });
    ASSERT_TRUE(database_.open(file()));

    EXPECT_TRUE(database_.insertPlayer(player("first")));
    EXPECT_TRUE(database_.insertPlayer(player("second")));
    const auto lost = database_.insertPlayer(player("third"));
    ASSERT_FALSE(lost);
    EXPECT_NE(lost.error().find("Input/output error"), std::string::npos) << lost.error();
    // The disk may have dropped what it could not write and call the next sync a success.
    const auto later = database_.insertPlayer(player("fourth"));
    ASSERT_FALSE(later);
    EXPECT_NE(later.error().find("Input/output error"), std::string::npos) << later.error();
    EXPECT_FALSE(database_.insertForumMessage({"Mario", "IT", "m@example.com", "1", "1", "0", "hello"}));
    EXPECT_EQ(syncs.load(), 3);
    // What was acknowledged is still there, and reading goes on.
    const auto players = database_.players();
    ASSERT_TRUE(players);
    ASSERT_GE(players.value().size(), 2u);
    EXPECT_EQ(players.value()[0].name, "first");
    EXPECT_EQ(players.value()[1].name, "second");
}

}  // namespace
}  // namespace forgeon::service::testing
