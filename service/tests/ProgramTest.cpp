/*
 * Runs forgeon-service as a process of its own and checks what only a whole program shows: its
 * command line, environment, first output line, log and exit status. Each test gives it a
 * temporary folder, with stderr sent to a log file there. The two tests that start it successfully
 * read the bound port from the first line before they connect. Logs and files left by the builder
 * are read after the process has stopped, when nothing more is written to them.
 */
#include "ServiceFixture.h"
#include "ServiceProcess.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace forgeon::service::testing {
namespace {

// A file that cannot be opened reads as empty text, so a test that looks for something in it fails
// instead of throwing.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ProgramTest, PortZeroPrintsTheBoundPortAndTheEnvironmentSecretWorks) {
    TemporaryFolder folder;
    const auto log = folder.path() / "stderr.log";
    // Port 0 lets the system choose a free port, so tests do not collide over a fixed one.
    ServiceProcess process({"forgeon-service", "--listen", "127.0.0.1:0", "--db", (folder.path() / "s.db").string(),
                            "--files", (folder.path() / "files").string()},
                           {"FORGEON_SERVICE_REGISTRATION_PASSWORD=EnvOnlySecret9", "FORGEON_SERVICE_COUNTRY=SE"}, log);
    const std::string line = process.firstLine();
    const std::string prefix = "listening on 127.0.0.1:";
    // ASSERT, because the number is cut out after this prefix and stoi would throw on any other
    // line.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const int port = std::stoi(line.substr(prefix.size()));
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    auto geo = client.Get("/_dev/geolocation");
    ASSERT_TRUE(geo);
    EXPECT_EQ(geo->body, "{\"country\": \"SE\"}");
    // The password was given only in the environment, so a 200 shows that the variable was read.
    auto registered = client.Post("/_newapps/ForgeonNew/playersData.php",
                                  httplib::Params{{"name", "Mario"}, {"password", "EnvOnlySecret9"}});
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, 200);

    // A requested stop must end with status 0. It also comes before the log is read, so the
    // request's line is already there.
    EXPECT_EQ(process.stopWith(SIGTERM), 0);
    const std::string logged = readFile(log);
    EXPECT_NE(logged.find("POST /_newapps/ForgeonNew/playersData.php 200"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("EnvOnlySecret9"), std::string::npos);
}

TEST(ProgramTest, TheBuilderNamedInTheEnvironmentBuildsWithoutTheServicesSecrets) {
    TemporaryFolder folder;
    // A shell script stands in for the builder. It walks its arguments until it meets --out, takes
    // the next one as the output folder, writes a bundle there and prints the bundle's name.
    const auto builder = folder.path() / "builder";
    // Keeps its environment beside itself and writes a bundle, as the builder's contract says.
    std::ofstream(builder) << "#!/bin/sh\n"
                              "env > \"$(dirname \"$0\")/environment\"\n"
                              "while [ $# -gt 0 ]; do [ \"$1\" = --out ] && out=$2; shift; done\n"
                              "echo bundle > \"$out/Castle-linux-x86_64.tar.gz\"\n"
                              "echo Castle-linux-x86_64.tar.gz\n";
    ::chmod(builder.c_str(), 0755);
    const auto log = folder.path() / "stderr.log";
    // PATH is set explicitly because the script needs env and dirname, and because its exact value
    // is looked for later in the script's own environment.
    ServiceProcess process({"forgeon-service", "--listen", "127.0.0.1:0", "--db", (folder.path() / "s.db").string(),
                            "--files", (folder.path() / "files").string()},
                           {"PATH=/usr/bin:/bin", "FORGEON_SERVICE_REGISTRATION_PASSWORD=EnvOnlySecret9",
                            "FORGEON_SERVICE_BUILDER=" + builder.string(),
                            "FORGEON_SERVICE_PUBLIC_URL=https://games.example.org"},
                           log);
    const std::string line = process.firstLine();
    ASSERT_EQ(line.rfind("listening on 127.0.0.1:", 0), 0u) << line;
    httplib::Client client("127.0.0.1", std::stoi(line.substr(line.rfind(':') + 1)));
    // The file name here has to equal dataFileName in the request below; the upload goes first, so
    // the file is there when the request names it.
    httplib::MultipartFormDataItems upload = {{"path", "gamesDataFiles", "", ""},
                                              {"frameCount", "0", "", ""},
                                              {"file", "PK", "uid7_Castle_KelCompressed.zip", "application/zip"}};
    ASSERT_EQ(client.Post("/_newapps/ForgeonNew/UploadBinaryFile.php", upload)->status, 200);
    httplib::Params request{{"action", "insert"}, {"name", "Mario"}, {"dataFileName", "uid7_Castle_KelCompressed.zip"},
                            {"gameType", "0"}, {"country", "IT"}, {"description", "TYPE=LINUX$NONE=N"},
                            {"sceneName", "NULL"}, {"uniqueId", "uid7"}, {"gameName", "Castle"}, {"userIcon", "NULL"},
                            {"jobdone", "0"}, {"builded", "0"}, {"email", "m@example.com"}};
    ASSERT_EQ(client.Post("/_newapps/ForgeonNew/gameDataAccess.php", request)->status, 200);

    std::string listed;
    // The build goes on after the insert was answered, so the list is polled: at most 200 rounds
    // of 50 ms, about 10 seconds. The last list is kept for the failure message.
    for (int i = 0; i < 200 && listed.find("\"ready\"") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        listed = client.Get("/_newapps/ForgeonNew/builds.json")->body;
    }
    // The link must start with the configured public URL and not with the loopback address and
    // port this client used.
    EXPECT_NE(listed.find("\"https://games.example.org/_newapps/ForgeonNew/builds/1/Castle-linux-x86_64.tar.gz\""),
              std::string::npos)
        << listed;
    EXPECT_EQ(process.stopWith(SIGTERM), 0);
    const std::string environment = readFile(folder.path() / "environment");
    // Finding PATH proves that the script ran and saved its environment; without that, the two
    // absence checks below would pass on an empty file.
    EXPECT_NE(environment.find("PATH=/usr/bin:/bin"), std::string::npos) << environment;
    EXPECT_EQ(environment.find("EnvOnlySecret9"), std::string::npos) << environment;
    // Wider than the password check: no variable with the service's prefix may reach the builder,
    // whatever its value.
    EXPECT_EQ(environment.find("FORGEON_SERVICE_"), std::string::npos) << environment;
}

TEST(ProgramTest, BadCommandLineExitsWithAMessage) {
    TemporaryFolder folder;
    const auto log = folder.path() / "stderr.log";
    // --db is left out on purpose. The program must print no "listening" line, end by itself with
    // status 2 and name the option on stderr.
    ServiceProcess process({"forgeon-service", "--listen", "127.0.0.1:0"}, {}, log);
    EXPECT_EQ(process.firstLine(), "");
    EXPECT_EQ(process.stopWith(0), 2);
    EXPECT_NE(readFile(log).find("--db"), std::string::npos);
}

}  // namespace
}  // namespace forgeon::service::testing
