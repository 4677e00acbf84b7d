/*
 * Runs the whole path of a build request against a real service: upload, request, queue, builder
 * process, bundle or fault lines, pages, list and mail. A shell script takes the place of the
 * builder and picks its behaviour from the game's name, so one name stands for one outcome. Tests
 * adjust settings_ before their first request, then wait for the job to end and compare what the
 * database, the web pages and the outbox say about it. The script leaves its arguments in a file
 * beside itself, which shows whether and how it was started.
 */
#include "BuildFixture.h"
#include "builds/BuildPages.h"
#include "common/TestSmtpServer.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace forgeon::service::testing {
namespace {

// A stand-in for the application's builder that keeps its exit codes and output: what it does is
// chosen by the game's name. It writes the arguments it was given, one per line, beside itself.
const char* const testBuilder = R"sh(#!/bin/sh
here=$(dirname "$0")
: > "$here/arguments.tmp"
for a in "$@"; do printf '%s\n' "$a" >> "$here/arguments.tmp"; done
mv "$here/arguments.tmp" "$here/arguments"
while [ $# -gt 0 ]; do
  case "$1" in
    --archive) archive=$2; shift 2;;
    --game) game=$2; shift 2;;
    --out) out=$2; shift 2;;
    *) shift;;
  esac
done
case "$game" in
  Faulty)
    echo "level 1: enemy record 3 stands on position 7, which VolcanoScene lacks; move it to a position from 0 to 99"
    echo "level 2: the level file is missing; save level 2 or remove the levels after it"
    exit 1;;
  Unreadable)
    echo "[2026-12-24 01:02:03.456] [forgeon-tool] [warning] a log line for the maker" >&2
    echo "cannot read $archive: not a zip archive" >&2
    exit 2;;
  Foreign) exit 3;;
  Crash) kill -SEGV $$;;
  Hang) sleep 30;;
  Noisy) yes 'a fault line that repeats' | head -c 3000000; exit 1;;
  Liar) echo "nothing-linux-x86_64.tar.gz"; exit 0;;
  Odd) echo "something odd happened" >&2; exit 7;;
  Huge) exec head -c 300000 /dev/zero > "$out/huge.tar.gz";;
  *)
    name="$(printf %s "$game" | tr -c 'A-Za-z0-9._-' '_')-linux-x86_64"
    mkdir "$out/$name" && cp "$archive" "$out/$name/game.zip" &&
      tar czf "$out/$name.tar.gz.part" -C "$out" "$name" && mv "$out/$name.tar.gz.part" "$out/$name.tar.gz" &&
      rm -r "$out/$name" || exit 2
    echo "packed"
    echo "$name.tar.gz";;
esac
)sh";

class BuildWorkerTest : public BuildFixture {
protected:
    // The base goes first, because it prepares the folder and the settings that are changed here.
    // The builder gets a folder of its own, since the script writes its arguments file there.
    void SetUp() override {
        BuildFixture::SetUp();
        const auto folder = folder_.path() / "builder";
        std::filesystem::create_directory(folder);
        settings_.builder = folder / "forgeon";
        writeFile(settings_.builder, testBuilder);
        ::chmod(settings_.builder.c_str(), 0755);
        // Short enough to cut off "Hang", which sleeps for 30 seconds.
        settings_.buildTimeout = std::chrono::seconds(2);
        // Below the 300000 bytes that "Huge" writes, and far above what the ordinary case packs.
        settings_.buildSizeLimit = 100000;
    }

    // Gives one entry per argument, as the script writes one per line; an argument with a line
    // break in it would show up as two. The script renames the finished file into place, so a
    // half-written one is never read.
    std::vector<std::string> builderArguments() const {
        std::vector<std::string> lines;
        std::istringstream in(readFile(settings_.builder.parent_path() / "arguments"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The script writes this file before it looks at the game's name, so its absence means that
    // the builder was not started. It stays there for the rest of the test, so a check that
    // nothing ran must come before the first build.
    bool builderRan() const { return std::filesystem::exists(settings_.builder.parent_path() / "arguments"); }

    nlohmann::json listed() {
        const auto answer = get(std::string(BuildPages::listPath));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.get_header_value("Content-Type"), "application/json");
        return nlohmann::json::parse(answer.body);
    }
};

TEST_F(BuildWorkerTest, LinuxRequestIsBuiltServedListedAndMailed) {
    // A zip signature and 5000 more bytes. The script only copies the archive, so it need not be a
    // valid one.
    const std::string archive = std::string("PK\x03\x04", 4) + std::string(5000, 'z');
    const auto id = uploadAndRequest("Castle", "LINUX", archive);
    const auto done = ended(id);
    // Fatal, with the first fault as the message, because the later checks read a bundle that only
    // a Ready job has.
    ASSERT_EQ(done.state, BuildState::Ready) << (done.faults.empty() ? "" : done.faults.front());
    EXPECT_EQ(done.bundle, "Castle-linux-x86_64.tar.gz");
    EXPECT_TRUE(done.faults.empty());

    // The builder got an argument vector naming the kept upload and the job's own folder.
    const auto arguments = builderArguments();
    // The subcommand and five flag and value pairs: 1 + 5 * 2 = 11. Index 2 is the archive's path
    // and index 10 the output folder, which are checked apart from the fixed words.
    ASSERT_EQ(arguments.size(), 11u);
    EXPECT_EQ(arguments[0], "build-game");
    EXPECT_EQ(readFile(arguments[2]), archive);
    // Leaves out the first three entries and the last one, so 11 - 3 - 1 = 7 words are compared.
    const std::vector<std::string> rest(arguments.begin() + 3, arguments.end() - 1);
    EXPECT_EQ(rest, (std::vector<std::string>{"--uid", "uid7", "--game", "Castle", "--platform", "LINUX", "--out"}));
    EXPECT_EQ(std::filesystem::path(arguments[10]), service().bundleFolder(id));

    // The bundle downloads byte for byte from the address the list and the mail give.
    const auto list = listed();
    ASSERT_EQ(list.size(), 1u);
    const auto& entry = list[0];
    EXPECT_EQ(entry["id"], id);
    EXPECT_EQ(entry["player"], "Mario");
    EXPECT_EQ(entry["game"], "Castle");
    EXPECT_EQ(entry["platform"], "LINUX");
    EXPECT_EQ(entry["state"], "ready");
    EXPECT_TRUE(entry["faults"].empty());
    const std::string bundleAddress = entry["bundle"];
    EXPECT_EQ(bundleAddress,
              "https://builds.forgeon.example/_newapps/ForgeonNew/builds/" + std::to_string(id) + "/Castle-linux-x86_64.tar.gz");
    // The listed address carries the public host, which the test cannot reach, so only its path is
    // asked of the local service.
    const auto bundle = get(pathOf(bundleAddress));
    EXPECT_EQ(bundle.status, 200);
    EXPECT_EQ(bundle.get_header_value("Content-Type"), "application/gzip");
    // Compared with the file on disk, which shows that the compressed bytes are sent unaltered.
    EXPECT_EQ(bundle.body, readFile(service().bundleFolder(id) / done.bundle));
    EXPECT_GT(bundle.body.size(), 100u);

    const auto page = get(pathOf(entry["status"]));
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<td>ready</td>"), std::string::npos);
    // An ended job's page must not reload itself; the page of a queued job does.
    EXPECT_EQ(page.body.find("refresh"), std::string::npos);
    EXPECT_NE(page.body.find("href=\"" + bundleAddress + "\""), std::string::npos) << page.body;

    const auto mail = mailFor("Castle");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->emailTo, "maker@example.com");
    EXPECT_EQ(mail->subject, "ForgeonNew Compiled Game Ready For : Castle");
    EXPECT_NE(mail->body.find(bundleAddress), std::string::npos) << mail->body;
}

TEST_F(BuildWorkerTest, EveryWayABuildGoesWrongEndsFailedWithAClearLineAndAMail) {
    struct Case {
        const char* game;
        // Prefixes suffice because some lines go on with further details; the number of lines has
        // to match exactly.
        std::vector<std::string> faults;  // each is the start of one line, in order
    };
    // The script's exit code selects the wording. With 1, each printed line is a fault of the
    // game; with 2, a line about the archive comes first and the error text follows, without the
    // log line and with the archive's path cut to its name. A signal, the time limit, too much
    // output, a missing bundle, an unknown code and an oversized bundle each get a line from the
    // service itself.
    const Case cases[] = {
        {"Faulty",
         {"level 1: enemy record 3 stands on position 7, which VolcanoScene lacks",
          "level 2: the level file is missing"}},
        {"Unreadable", {"the builder refused the request or its archive uid7_Unreadable_KelCompressed.zip",
                        "cannot read uid7_Unreadable_KelCompressed.zip: not a zip archive"}},
        {"Crash", {"the builder crashed (signal 11"}},
        {"Hang", {"the builder took longer than 2 seconds and was stopped"}},
        {"Noisy", {"the builder printed more than 1048576 bytes and was stopped"}},
        {"Liar", {"the builder reported a bundle but none was written"}},
        {"Odd", {"the builder ended with the unexpected exit code 7", "something odd happened"}},
        {"Huge", {"the bundle grew past the limit of 100000 bytes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        const auto done = ended(uploadAndRequest(c.game));
        EXPECT_EQ(done.state, BuildState::Failed);
        // Fatal, as the loop below indexes both lists. It also catches a surplus line, such as the
        // maker's log line from "Unreadable".
        ASSERT_EQ(done.faults.size(), c.faults.size());
        // Searching backwards from position 0 can only match at the start, so this is a test for a
        // prefix.
        for (std::size_t i = 0; i < c.faults.size(); ++i) EXPECT_EQ(done.faults[i].rfind(c.faults[i], 0), 0u) << done.faults[i];
        // No half bundle is left or served, and the mail carries the lines.
        EXPECT_FALSE(std::filesystem::exists(service().bundleFolder(done.id)));
        const auto mail = mailFor(c.game);
        ASSERT_TRUE(mail);
        EXPECT_EQ(mail->subject, std::string("ForgeonNew Compiled Request Failed For : ") + c.game);
        // The mail body is HTML, so the fault has to be escaped in the same way before it is
        // looked for.
        EXPECT_NE(mail->body.find(BuildPages::htmlEscaped(done.faults.front())), std::string::npos) << mail->body;
    }
    // The service's own folders never reach the lines that anyone can read.
    for (const auto& entry : listed())
        for (const auto& fault : entry["faults"])
            EXPECT_EQ(fault.get<std::string>().find(folder_.path().string()), std::string::npos) << fault;
}

TEST_F(BuildWorkerTest, RequestsThatCannotBeBuiltHereNeverRunTheBuilder) {
    const auto windows = ended(uploadAndRequest("Tower", "WIN"));
    // Waiting counts as an end here: the wait is over and a mail goes out, although nothing was
    // built.
    EXPECT_EQ(windows.state, BuildState::Waiting);
    EXPECT_EQ(windows.platform, "WIN");
    const auto waitingMail = mailFor("Tower");
    ASSERT_TRUE(waitingMail);
    EXPECT_EQ(waitingMail->subject, "ForgeonNew Compiled Request Waiting For : Tower");
    EXPECT_NE(waitingMail->body.find("waits for a builder of WIN"), std::string::npos);

    // Recorded before (or without) its archive: nothing to build.
    const auto missing = ended(request("uid7", "Ghost", "LINUX", "uid7_Ghost_KelCompressed.zip"));
    EXPECT_EQ(missing.state, BuildState::Failed);
    ASSERT_EQ(missing.faults.size(), 1u);
    EXPECT_EQ(missing.faults[0].rfind("no archive named uid7_Ghost_KelCompressed.zip was uploaded", 0), 0u);

    const auto unknown = ended(uploadAndRequest("Moon", "PS5"));
    EXPECT_EQ(unknown.state, BuildState::Failed);
    // An unknown platform is stored as empty text, not as the name that was sent.
    EXPECT_EQ(unknown.platform, "");
    ASSERT_EQ(unknown.faults.size(), 1u);
    EXPECT_NE(unknown.faults[0].find("no known platform"), std::string::npos);

    // Must stand before "Foreign", whose run creates the arguments file that this check looks for.
    EXPECT_FALSE(builderRan());
    // The builder saying it has no builder for the platform leaves the request waiting too.
    EXPECT_EQ(ended(uploadAndRequest("Foreign")).state, BuildState::Waiting);
    EXPECT_TRUE(builderRan());
}

TEST_F(BuildWorkerTest, PlayersTextsReachTheBuilderAsTheyAreAndThePagesEscapeThem) {
    // One name that holds markup, a shell substitution and words that look like a flag. If it were
    // ever pasted into a command line, it would split into several arguments or run a command.
    const std::string game = "<b>\"Fort\" & 'Keep'</b> $(touch x) --out /etc";
    // The archive has a plain name of its own, because it is tied to the request by dataFileName
    // and not by the game's name.
    ASSERT_EQ(upload("uid7_Fort_KelCompressed.zip", "PK").status, 200);
    const auto done = ended(request("uid7", game, "LINUX", "uid7_Fort_KelCompressed.zip"));
    ASSERT_EQ(done.state, BuildState::Ready) << (done.faults.empty() ? "" : done.faults.front());
    // Index 6 is the value after --game: the whole text arrives as one argument, quotes and spaces
    // included.
    EXPECT_EQ(builderArguments().at(6), game);
    EXPECT_FALSE(std::filesystem::exists(settings_.builder.parent_path() / "x"));
    // The script turns every character outside its plain set into an underscore, so the bundle's
    // name passes the check for served names.
    EXPECT_EQ(get(std::string(BuildPages::buildsPath) + std::to_string(done.id) + "/" + done.bundle).status, 200);

    const auto page = get(std::string(BuildPages::buildsPath) + std::to_string(done.id));
    EXPECT_EQ(page.get_header_value("Content-Type"), "text/html; charset=utf-8");
    // The raw tag must be gone and its escaped form present; either check alone would also pass on
    // a page that dropped the name or showed it twice.
    EXPECT_EQ(page.body.find("<b>"), std::string::npos);
    EXPECT_NE(page.body.find("&lt;b&gt;&quot;Fort&quot; &amp; &#39;Keep&#39;&lt;/b&gt;"), std::string::npos) << page.body;
    EXPECT_EQ(mailFor(game)->body.find("<b>"), std::string::npos);
}

TEST_F(BuildWorkerTest, NeitherTheListNorThePagesShowMailOrNetworkAddresses) {
    ended(uploadAndRequest("Castle"));
    ended(uploadAndRequest("Faulty"));
    const auto list = get(std::string(BuildPages::listPath)).body;
    // Castle is the first request in a fresh database, so its id is 1.
    const auto page = get(std::string(BuildPages::buildsPath) + "1").body;
    // The addresses come from three places: the request's email field, the description's IPADDR
    // piece and the connection itself.
    for (const auto& text : {list, page}) {
        EXPECT_EQ(text.find("maker@example.com"), std::string::npos);
        EXPECT_EQ(text.find("203.0.113.7"), std::string::npos);
        EXPECT_EQ(text.find("127.0.0.1"), std::string::npos);
    }
    EXPECT_NE(list.find("$IPADDR=(not listed)$VERSION=1.0"), std::string::npos) << list;
}

TEST_F(BuildWorkerTest, BuildAddressesThatNameNothingAnswer404) {
    // This job has id 1, so "01" and "1x" in the list below would find it if ids were read
    // loosely.
    const auto ready = ended(uploadAndRequest("Castle"));
    const auto failed = ended(uploadAndRequest("Faulty"));
    const std::string builds(BuildPages::buildsPath);
    // Besides unknown and malformed ids there are a wrong bundle name, a path that climbs out of
    // the folder, the bundle of a failed job, and a number of 23 digits that no 64-bit id can
    // hold.
    for (const std::string& path :
         {builds + "99", builds + "0", builds + "01", builds + "-1", builds + "x", builds + "1x",
          builds + std::to_string(ready.id) + "/other.tar.gz", builds + std::to_string(ready.id) + "/../../service.db",
          builds + std::to_string(failed.id) + "/Faulty-linux-x86_64.tar.gz",
          builds + "99999999999999999999999"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(get(path).status, 404);
    }
    // The right address still answers, so the 404s above do not come from a route that is missing
    // altogether.
    EXPECT_EQ(get(builds + std::to_string(ready.id) + "/" + ready.bundle).status, 200);
}

TEST_F(BuildWorkerTest, WithoutARunnableBuilderLinuxRequestsStayQueued) {
    // Replaces the script from SetUp before the first request, so the service runs with a path
    // that does not exist.
    settings_.builder = folder_.path() / "no-such-builder";
    const auto id = uploadAndRequest("Castle");
    // The worker has looked at the queue since the request was recorded, and left it there.
    ASSERT_NE(service_->buildWorker(), nullptr);
    ASSERT_TRUE(service_->buildWorker()->settle(std::chrono::seconds(20)));
    EXPECT_EQ(job(id)->state, BuildState::Queued);
    // A queued job has not ended, so no mail is due yet.
    EXPECT_FALSE(mailFor("Castle"));
    // Its page says so and reloads itself until the job ends.
    const auto page = get(std::string(BuildPages::buildsPath) + std::to_string(id)).body;
    EXPECT_NE(page.find("<td>queued</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("http-equiv=\"refresh\""), std::string::npos) << page;
}

TEST_F(BuildWorkerTest, ABuildCutShortByAStopIsBuiltAfterTheRestart) {
    // Longer than the script's sleep, so the usual limit of 2 seconds cannot fail the job before
    // the service is stopped.
    settings_.buildTimeout = std::chrono::seconds(60);
    // "Hang" sleeps until the service stops it; the same name then builds once the builder is mended.
    const auto id = uploadAndRequest("Hang");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The service has to be stopped in the middle of the build, so the test polls until the job is
    // Building and gives up after 10 seconds.
    while (job(id)->state != BuildState::Building && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(job(id)->state, BuildState::Building);
    // The client goes before the service, so no open connection is left while it stops.
    client_.reset();
    service_->stop();
    service_.reset();

    std::string mended = testBuilder;
    // With its own case removed, "Hang" falls through to the default case and is packed. The text
    // must match the script exactly: if it is not found, replace throws.
    mended.replace(mended.find("  Hang) sleep 30;;\n"), std::string("  Hang) sleep 30;;\n").size(), "");
    writeFile(settings_.builder, mended);
    {
        ServiceDatabase database;
        ASSERT_TRUE(database.open(settings_.dbFile));
        // Already Queued while no service is running, so the stop itself gave the job back. The
        // block closes this database before the service opens the file again.
        EXPECT_EQ(database.buildJob(id).value()->state, BuildState::Queued);
    }
    // Starts a new service on the same settings and files, which takes the job from the queue
    // under its old id.
    const auto done = ended(id);
    EXPECT_EQ(done.state, BuildState::Ready);
    EXPECT_EQ(done.bundle, "Hang-linux-x86_64.tar.gz");
}

TEST_F(BuildWorkerTest, TheSecondMailGoesThroughTheMailServerWhenOneIsSet) {
    TestSmtpServer::Options account;
    account.user = "support@forgeon.example";
    account.password = "smtp-secret-42";
    TestSmtpServer server(folder_.path(), account);
    settings_.smtp.host = "127.0.0.1";
    settings_.smtp.port = server.port();
    settings_.smtp.user = account.user;
    settings_.smtp.password = account.password;
    // Lets the service accept the certificate that the test server presents.
    settings_.smtp.caFile = server.caFile();
    settings_.smtp.timeout = std::chrono::milliseconds(5000);

    ended(uploadAndRequest("Castle"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The mail is recorded as Kept first and sent afterwards, so the end of the job does not mean
    // that it has left yet.
    while (mailFor("Castle")->status == OutboxStatus::Kept && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(mailFor("Castle")->status, OutboxStatus::Sent);
    const auto sessions = server.sessions();
    // One session means that the mail was delivered once, with no second attempt.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_TRUE(sessions[0].tlsStarted);
    // The envelope's recipient, in the angle brackets that SMTP puts around an address.
    EXPECT_EQ(sessions[0].recipients, std::vector<std::string>{"<maker@example.com>"});
    EXPECT_NE(sessions[0].data.find("Subject: ForgeonNew Compiled Game Ready For : Castle"), std::string::npos)
        << sessions[0].data;
}

}  // namespace
}  // namespace forgeon::service::testing
