/*
 * Drives the job queue kept in the service database, from a recorded request through claiming,
 * recovery and finishing to the claim of its mail. Each test works on a fresh database file and
 * calls the store directly, without a worker or a server. A claim both picks a job and marks it,
 * so the tests look at what a second claim, a restart or a reopened file finds afterwards.
 */
#include "store/ServiceDatabase.h"
#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <thread>

namespace forgeon::service::testing {
namespace {

class BuildQueueTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a database that is not open.
    void SetUp() override { ASSERT_TRUE(database_.open(file())); }
    std::filesystem::path file() const { return folder_.path() / "service.db"; }

    // A request from 127.0.0.1 whose archive was uploaded from there first.
    std::int64_t requestWithUpload(const std::string& game, const std::string& platform = "LINUX") {
        const std::string archive = "uid_" + game + ".zip";
        // The upload goes in before the request, because a request whose archive is missing starts
        // as Failed and could not be claimed.
        EXPECT_TRUE(database_.insertArchiveUpload({0, archive, "v-" + game, 10, "127.0.0.1", {}}));
        BuildRequestRecord record{"Mario", archive, "0", "IT", "TYPE=" + platform + "$NONE=N", "NULL", "uid", game,
                                  "NULL", "0", "0", "m@example.com", 0, "127.0.0.1", std::nullopt, {}};
        const auto id = database_.insertBuildRequest(record);
        // Fatal assertions need a void function, so a failed insert is recorded here and the
        // caller gets id 0.
        EXPECT_TRUE(id) << id.error();
        return id ? id.value() : 0;
    }
    BuildState stateOf(std::int64_t id) { return database_.buildJob(id).value()->state; }

    // Declared before database_, so it is destroyed after it and the folder object outlives the
    // open database.
    TemporaryFolder folder_;
    ServiceDatabase database_;
};

TEST_F(BuildQueueTest, EachJobIsTakenOnceAmongRacingWorkers) {
    constexpr int jobs = 40;
    for (int i = 0; i < jobs; ++i) requestWithUpload("Game" + std::to_string(i));
    requestWithUpload("Tower", "WIN");
    std::mutex mutex;
    // A multiset keeps repeats: a job handed out twice makes its size 41, while the set built from
    // it below stays at 40. Both sizes must be 40 to show that no job was lost or doubled.
    std::multiset<std::int64_t> taken;
    std::vector<std::thread> workers;
    for (int w = 0; w < 6; ++w)
        workers.emplace_back([&, w] {
            for (;;) {
                auto job = database_.claimBuildJob("LINUX", "worker" + std::to_string(w));
                ASSERT_TRUE(job) << job.error();
                // An empty claim is a success with no job in it, and ends this worker's loop.
                if (!job.value()) return;
                EXPECT_EQ(job.value()->state, BuildState::Checking);
                // Taken only after the claim, so the claims themselves still race and just the
                // insert is serialised.
                std::lock_guard lock(mutex);
                taken.insert(job.value()->id);
            }
        });
    for (auto& t : workers) t.join();
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(jobs));
    EXPECT_EQ(std::set<std::int64_t>(taken.begin(), taken.end()).size(), static_cast<std::size_t>(jobs));
    // The other platform was never offered.
    EXPECT_EQ(stateOf(jobs + 1), BuildState::Waiting);
}

TEST_F(BuildQueueTest, AClaimCarriesWhatTheBuildNeeds) {
    const auto id = requestWithUpload("Castle");
    // The outer result tells whether the query worked; the optional inside it tells whether there
    // was a job.
    const auto job = database_.claimBuildJob("LINUX", "w").value();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->id, id);
    EXPECT_EQ(job->game, "Castle");
    EXPECT_EQ(job->uniqueId, "uid");
    EXPECT_EQ(job->archiveVersion, "v-Castle");
    EXPECT_EQ(job->dataFileName, "uid_Castle.zip");
    EXPECT_EQ(job->email, "m@example.com");
    // The only job is now Checking, so the queue has nothing more to give.
    EXPECT_FALSE(database_.claimBuildJob("LINUX", "w").value());
}

TEST_F(BuildQueueTest, RecoveryQueuesOnlyTheJobsOfTheWorkerThatRestarted) {
    const auto mine = requestWithUpload("Mine");
    const auto theirs = requestWithUpload("Theirs");
    // Claims follow the order of the requests, which is why each worker name gets a known job.
    ASSERT_EQ(database_.claimBuildJob("LINUX", "here").value()->id, mine);
    ASSERT_EQ(database_.claimBuildJob("LINUX", "there").value()->id, theirs);
    ASSERT_TRUE(database_.markBuildJob(mine, BuildState::Building));
    EXPECT_EQ(database_.recoverBuildJobs("here").value(), 1);
    EXPECT_EQ(stateOf(mine), BuildState::Queued);
    EXPECT_EQ(stateOf(theirs), BuildState::Checking);
    // The job went back to Queued in the first recovery, so a second one finds nothing held by
    // this worker.
    EXPECT_EQ(database_.recoverBuildJobs("here").value(), 0);
}

TEST_F(BuildQueueTest, EachEndedJobIsMailedOnce) {
    const auto ready = requestWithUpload("Castle");
    const auto waiting = requestWithUpload("Tower", "IOS");
    // Only ended jobs are due: the waiting one at once, the built one when it ends.
    auto first = database_.claimBuildMail().value();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->id, waiting);
    // The LINUX job is still Queued, so it is not due, and the waiting one was used up by the
    // claim above.
    EXPECT_FALSE(database_.claimBuildMail().value());
    ASSERT_TRUE(database_.claimBuildJob("LINUX", "w").value());
    ASSERT_TRUE(database_.finishBuildJob(ready, BuildState::Ready, {}, "Castle-linux-x86_64.tar.gz"));
    auto second = database_.claimBuildMail().value();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, ready);
    EXPECT_EQ(second->bundle, "Castle-linux-x86_64.tar.gz");
    EXPECT_FALSE(database_.claimBuildMail().value());
}

TEST_F(BuildQueueTest, FaultLinesReadBackAsLines) {
    const auto id = requestWithUpload("Castle");
    // Line breaks inside a fault are removed before storing, so two faults stay two lines:
    // "second\r\nthird" reads back as "secondthird".
    ASSERT_TRUE(database_.finishBuildJob(id, BuildState::Failed, {"level 1: first", "level 2: second\r\nthird"}, {}));
    EXPECT_EQ(database_.buildJob(id).value()->faults,
              (std::vector<std::string>{"level 1: first", "level 2: secondthird"}));
}

TEST_F(BuildQueueTest, RequestsRecordedBeforeJobsExistedGetJobsWhenOpened) {
    requestWithUpload("Castle");
    requestWithUpload("Tower", "WIN");
    {
        // A register from before the build worker: requests without jobs.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "DELETE FROM build_jobs;", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    // Opening is the step that creates the missing jobs, so a second object is opened on the same
    // file. Their states are worked out again from the requests: LINUX is Queued and WIN is
    // Waiting.
    ServiceDatabase reopened;
    ASSERT_TRUE(reopened.open(file()));
    const auto jobs = reopened.buildJobs().value();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].state, BuildState::Queued);
    EXPECT_EQ(jobs[1].state, BuildState::Waiting);
}

}  // namespace
}  // namespace forgeon::service::testing
