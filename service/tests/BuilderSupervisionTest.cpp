// Builders die with the service and leave no temporary files: a builder killed mid-run, and a service
// killed with SIGKILL while its builder runs, leave neither a process nor scratch behind.
#include "BuildFixture.h"
#include "ServiceProcess.h"

#include <sys/stat.h>

#include <fstream>

namespace forgeon::service::testing {
namespace {

// Writes into its temporary folder, notes its own id and that of a process it starts, then waits for
// that process; "Litter" kills itself instead, as a crash or the time limit would.
const char* const lingeringBuilder = R"sh(#!/bin/sh
here=$(dirname "$0")
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2;;
    *) shift;;
  esac
done
mkdir -p "$TMPDIR/forgeon-build-abc123/levels"
head -c 100000 /dev/zero > "$TMPDIR/forgeon-build-abc123/levels/1.json"
case "$game" in
  Litter) kill -KILL $$;;
  Leaky) echo "cannot read $TMPDIR/forgeon-build-abc123/levels/1.json: not a level" >&2; exit 2;;
esac
sleep 120 &
echo $! > "$here/helper.pid"
echo $$ > "$here/builder.pid.tmp" && mv "$here/builder.pid.tmp" "$here/builder.pid"
wait
)sh";

// True while the process runs (a process that ended but was not reaped yet does not count).
bool running(pid_t pid) {
    if (::kill(pid, 0) != 0) return false;
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

bool endsWithin(pid_t pid, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (running(pid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !running(pid);
}

pid_t pidIn(const std::filesystem::path& file, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pid_t pid = 0;
    std::ifstream(file) >> pid;
    return pid;
}

bool emptyOrMissing(const std::filesystem::path& folder) {
    std::error_code error;
    return !std::filesystem::exists(folder, error) || std::filesystem::is_empty(folder, error);
}

class BuilderSupervisionTest : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        builderFolder_ = folder_.path() / "builder";
        std::filesystem::create_directory(builderFolder_);
        settings_.builder = builderFolder_ / "forgeon";
        writeFile(settings_.builder, lingeringBuilder);
        ::chmod(settings_.builder.c_str(), 0755);
        settings_.buildTimeout = std::chrono::seconds(60);
    }
    std::filesystem::path scratch() const { return settings_.filesDir / ".scratch"; }
    std::filesystem::path builderFolder_;
};

TEST_F(BuilderSupervisionTest, ABuilderKilledMidRunLeavesNoScratchAndItsFaultNamesNoServicePath) {
    const auto killed = ended(uploadAndRequest("Litter"));
    EXPECT_EQ(killed.state, BuildState::Failed);
    ASSERT_FALSE(killed.faults.empty());
    EXPECT_EQ(killed.faults.front().rfind("the builder crashed (signal 9", 0), 0u) << killed.faults.front();
    EXPECT_TRUE(emptyOrMissing(scratch()));

    const auto leaky = ended(uploadAndRequest("Leaky"));
    ASSERT_EQ(leaky.faults.size(), 2u);
    EXPECT_EQ(leaky.faults[1], "cannot read levels/1.json: not a level");
    const auto list = get(serviceFolder + "builds.json").body;
    EXPECT_EQ(list.find("forgeon-build-"), std::string::npos) << list;
    EXPECT_EQ(list.find(folder_.path().string()), std::string::npos) << list;
    EXPECT_TRUE(emptyOrMissing(scratch()));
}

TEST_F(BuilderSupervisionTest, AServiceKilledWhileBuildingLeavesNoOrphanAndNoScratchAfterItsRestart) {
    const std::vector<std::string> args{"forgeon-service", "--listen", "127.0.0.1:0", "--db", settings_.dbFile.string(),
                                        "--files", settings_.filesDir.string(), "--builder", settings_.builder.string()};
    const std::vector<std::string> environment{"PATH=/usr/bin:/bin"};
    pid_t builder = 0;
    pid_t helper = 0;
    {
        ServiceProcess first(args, environment, folder_.path() / "first.log");
        const std::string line = first.firstLine();
        ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
        client_ = std::make_unique<httplib::Client>("127.0.0.1", std::stoi(line.substr(line.rfind(':') + 1)));
        ASSERT_EQ(upload("uid7_Castle_KelCompressed.zip", "PK\x05\x06 an archive").status, 200);
        ASSERT_EQ(post("gameDataAccess.php",
                       {{"action", "insert"}, {"name", "Mario"}, {"dataFileName", "uid7_Castle_KelCompressed.zip"},
                        {"gameType", "0"}, {"country", "IT"}, {"description", description("LINUX")},
                        {"sceneName", "NULL"}, {"uniqueId", "uid7"}, {"gameName", "Castle"}, {"userIcon", "NULL"},
                        {"jobdone", "0"}, {"builded", "0"}, {"email", "m@example.com"}})
                      .status,
                  200);
        builder = pidIn(builderFolder_ / "builder.pid", std::chrono::seconds(20));
        helper = pidIn(builderFolder_ / "helper.pid", std::chrono::seconds(5));
        ASSERT_GT(builder, 0);
        ASSERT_GT(helper, 0);
        ASSERT_FALSE(emptyOrMissing(scratch()));
        first.stopWith(SIGKILL);
    }
    client_.reset();
    // The builder dies with the service.
    EXPECT_TRUE(endsWithin(builder, std::chrono::seconds(10)));

    // The restart stops what the builder left running before it takes the job again, and sweeps the scratch.
    std::filesystem::remove(builderFolder_ / "builder.pid");
    ServiceProcess second(args, environment, folder_.path() / "second.log");
    ASSERT_EQ(second.firstLine().rfind("listening on", 0), 0u);
    EXPECT_TRUE(endsWithin(helper, std::chrono::seconds(10)));
    // The job runs again (the same builder waits again) on a swept folder.
    const pid_t again = pidIn(builderFolder_ / "builder.pid", std::chrono::seconds(20));
    EXPECT_GT(again, 0);
    EXPECT_NE(again, builder);
    second.stopWith(SIGTERM);
    EXPECT_TRUE(endsWithin(again, std::chrono::seconds(10)));
    EXPECT_TRUE(emptyOrMissing(scratch()));
}

}  // namespace
}  // namespace forgeon::service::testing
