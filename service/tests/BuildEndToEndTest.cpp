// The whole way of a released game through the service, with the application itself: the editor
// saves a two-level game, its data folder is packed and uploaded as the request panel does, the
// request is recorded, and the service's worker runs the real `forgeon build-game` on it.
#include "BuildFixture.h"
#include "builds/BuildPages.h"
#include "builds/ChildProgram.h"

#include <nlohmann/json.hpp>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

// FORGEON_APP_BINARY names the built application; without it (a build of the service alone) there is
// nothing to run.
#ifdef FORGEON_APP_BINARY

namespace forgeon::service::testing {
namespace {

const std::atomic<bool> keepGoing{false};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// A zip of one stored entry with any name, "../" included, which no packer of ours would write.
std::string zipWithEntry(const std::string& name, const std::string& content) {
    std::string out;
    const auto put16 = [&out](unsigned v) { out += static_cast<char>(v & 0xff); out += static_cast<char>((v >> 8) & 0xff); };
    const auto put32 = [&](unsigned long v) { put16(v & 0xffff); put16((v >> 16) & 0xffff); };
    const unsigned long crc = ::crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
    const auto header = [&](bool central) {
        put32(central ? 0x02014b50 : 0x04034b50);
        if (central) put16(20);
        put16(20), put16(0), put16(0), put16(0), put16(0);  // version, flags, stored, time, date
        put32(crc), put32(content.size()), put32(content.size());
        put16(static_cast<unsigned>(name.size())), put16(0);
        if (central) put16(0), put16(0), put16(0), put32(0), put32(0);  // comment, disk, attributes, offset 0
        out += name;
    };
    header(false);
    out += content;
    const auto centralStart = out.size();
    header(true);
    const auto centralSize = out.size() - centralStart;
    put32(0x06054b50), put16(0), put16(0), put16(1), put16(1);
    put32(centralSize), put32(centralStart), put16(0);
    return out;
}

class BuildEndToEndTest : public BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        settings_.builder = FORGEON_APP_BINARY;
        settings_.buildTimeout = std::chrono::seconds(180);
    }

    ChildOutcome runTool(const std::vector<std::string>& arguments, std::vector<std::string> environment = {}) {
        if (environment.empty()) environment = ChildProgram::environmentWithout({"FORGEON_"});
        ChildLimits limits;
        limits.timeLimit = std::chrono::seconds(120);
        limits.outputLimit = 64u * 1024u * 1024u;
        return ChildProgram::run(arguments, environment, limits, keepGoing);
    }

    // The editor saves a two-level game in a fresh profile that registers with this service.
    std::filesystem::path makeTwoLevelGame() {
        const auto data = folder_.path() / "data";
        const auto config = folder_.path() / "config";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(config);
        auto environment = ChildProgram::environmentWithout({"FORGEON_"});
        environment.push_back("FORGEON_SERVICE_BASE_URL=http://127.0.0.1:" + std::to_string(service().port()));
        const auto run = runTool({FORGEON_APP_BINARY, "--headless", "--data-dir", data.string(), "--config-dir",
                                  config.string(), "--device-id", "builddevice01", "--script",
                                  FORGEON_SERVICE_TEST_DATA "/two_level_game.script"},
                                 environment);
        EXPECT_EQ(run.end, ChildOutcome::End::Exited);
        EXPECT_EQ(run.code, 0) << run.out << run.err;
        return data;
    }

    // The data folder's top-level files in one zip, each entry named by its full path without the
    // leading slash, as the request panel packs them.
    std::string packed(const std::filesystem::path& data) {
        const auto archive = folder_.path() / "builddevice01_Outbreak_KelCompressed.zip";
        std::vector<std::string> arguments{"/usr/bin/zip", "-q", "-X", "-D", archive.string()};
        for (const auto& entry : std::filesystem::directory_iterator(data))
            if (entry.is_regular_file()) arguments.push_back(entry.path().string());
        const auto zipped = runTool(arguments);
        EXPECT_EQ(zipped.code, 0) << zipped.err;
        return readFile(archive);
    }
};

TEST_F(BuildEndToEndTest, ATwoLevelGameBecomesABundleThatDownloadsListsAndIsMailed) {
    const std::string archive = packed(makeTwoLevelGame());
    ASSERT_FALSE(archive.empty());
    ASSERT_EQ(upload("builddevice01_Outbreak_KelCompressed.zip", archive).status, 200);
    const auto id = request("builddevice01", "Outbreak", "LINUX", "builddevice01_Outbreak_KelCompressed.zip");

    const auto done = ended(id, std::chrono::seconds(180));
    ASSERT_EQ(done.state, BuildState::Ready) << (done.faults.empty() ? "" : done.faults.front());
    EXPECT_EQ(done.bundle, "Outbreak-linux-x86_64.tar.gz");

    // The list and the status page give the bundle's address; it downloads over HTTP.
    const auto list = nlohmann::json::parse(get(std::string(BuildPages::listPath)).body);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["state"], "ready");
    EXPECT_EQ(list[0]["game"], "Outbreak");
    const std::string bundleAddress = list[0]["bundle"];
    const auto page = get(std::string(BuildPages::buildsPath) + std::to_string(id));
    EXPECT_NE(page.body.find("href=\"" + bundleAddress + "\""), std::string::npos) << page.body;
    const auto bundle = get(pathOf(bundleAddress));
    ASSERT_EQ(bundle.status, 200);
    const auto downloaded = folder_.path() / done.bundle;
    writeFile(downloaded, bundle.body);

    // One folder holding the launcher, the program, the assets and the game's resources.
    const auto listed = runTool({"/bin/tar", "tzf", downloaded.string()});
    ASSERT_EQ(listed.code, 0) << listed.err;
    const auto entries = linesOf(listed.out);
    for (const auto& entry : entries) EXPECT_EQ(entry.rfind("Outbreak-linux-x86_64/", 0), 0u) << entry;
    for (const char* expected :
         {"Outbreak-linux-x86_64/play", "Outbreak-linux-x86_64/bin/forgeon",
          "Outbreak-linux-x86_64/share/forgeon/GameDataScriptableDefault.json",
          "Outbreak-linux-x86_64/share/forgeon/resources/builddevice01_gameDescription_Outbreak"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), expected), entries.end()) << expected;

    const auto mail = mailFor("Outbreak");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->emailTo, "maker@example.com");
    EXPECT_NE(mail->body.find(bundleAddress), std::string::npos) << mail->body;
}

// The browser build needs the web preset's output (scripts/build-web.sh); the builder finds it in
// this source tree unless FORGEON_WEB_PLAYER names another folder.
std::filesystem::path webPlayer() {
    const char* named = std::getenv("FORGEON_WEB_PLAYER");
    return named && *named ? std::filesystem::path(named) : std::filesystem::path(FORGEON_SOURCE_DIR "/build/web/src");
}

TEST_F(BuildEndToEndTest, ATwoLevelGameForTheBrowserPlaysAtItsAddressCompressedAndIsMailed) {
    if (!std::filesystem::exists(webPlayer() / "forgeon-web.wasm")) GTEST_SKIP() << "no web build (scripts/build-web.sh)";
    const std::string archive = packed(makeTwoLevelGame());
    ASSERT_EQ(upload("builddevice01_Outbreak_KelCompressed.zip", archive).status, 200);
    const auto id = request("builddevice01", "Outbreak", "WEB", "builddevice01_Outbreak_KelCompressed.zip");

    const auto done = ended(id, std::chrono::seconds(180));
    ASSERT_EQ(done.state, BuildState::Ready) << (done.faults.empty() ? "" : done.faults.front());
    EXPECT_EQ(done.bundle, "Outbreak-web.tar.gz");
    const auto list = nlohmann::json::parse(get(std::string(BuildPages::listPath)).body);
    ASSERT_EQ(list.size(), 1u);
    const std::string play = list[0]["play"];
    EXPECT_EQ(play, service().publicUrl() + "/play/" + std::to_string(id) + "/");
    const auto mail = mailFor("Outbreak");
    ASSERT_TRUE(mail);
    EXPECT_NE(mail->body.find(play), std::string::npos) << mail->body;

    // The page and its files, each with its type; gzip where the browser takes it, whole otherwise
    // (the bytes as sent: this client does not unpack them).
    http().set_decompress(false);
    const struct {
        const char* file;
        const char* type;
    } files[] = {{"", "text/html; charset=utf-8"},        {"game.js", "text/javascript"},
                 {"game.data", "application/octet-stream"}, {"forgeon-web.wasm", "application/wasm"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string path = pathOf(play) + f.file;
        const auto whole = http().Get(path, httplib::Headers{{"Accept-Encoding", "identity"}});
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->status, 200);
        EXPECT_EQ(whole->get_header_value("Content-Type"), f.type);
        EXPECT_FALSE(whole->has_header("Content-Encoding"));
        const auto packedFile = http().Get(path, httplib::Headers{{"Accept-Encoding", "gzip, deflate, br"}});
        ASSERT_TRUE(packedFile);
        EXPECT_EQ(packedFile->get_header_value("Content-Encoding"), "gzip");
        EXPECT_LT(packedFile->body.size(), whole->body.size());
    }
    EXPECT_EQ(http().Get(pathOf(play) + "index.html")->get_header_value("Cache-Control"), "no-cache");
    // Only the page's own files, only of a ready browser build.
    for (const std::string& path : {pathOf(play) + "../" + std::to_string(id), pathOf(play) + "Outbreak-web.tar.gz",
                                   std::string("/play/") + std::to_string(id + 1) + "/", std::string("/play/x/")})
        EXPECT_EQ(get(path).status, 404) << path;
    const auto bare = get("/play/" + std::to_string(id));
    EXPECT_EQ(bare.status, 301);
    EXPECT_EQ(bare.get_header_value("Location"), "/play/" + std::to_string(id) + "/");
}

TEST_F(BuildEndToEndTest, ArchivesTheBuilderCannotTrustEndFailedWithAClearLine) {
    struct Case {
        const char* game;
        std::string bytes;
        const char* named;  // what one of the lines names
    };
    const auto data = makeTwoLevelGame();
    // A game without its package: the checker names what is missing.
    std::filesystem::remove(data / "builddevice01_GAME_COMPLETE_Outbreak");
    const Case cases[] = {
        {"NotAnArchive", std::string(2000, 'x'), "cannot be read"},
        {"Escaping", zipWithEntry("../../escaped_GAME_COMPLETE_Escaping", "x"), "outside"},
        {"Outbreak", packed(data), "builddevice01_GAME_COMPLETE_Outbreak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        const std::string name = std::string("builddevice01_") + c.game + "_KelCompressed.zip";
        ASSERT_EQ(upload(name, c.bytes).status, 200);
        const auto done = ended(request("builddevice01", c.game, "LINUX", name), std::chrono::seconds(60));
        EXPECT_EQ(done.state, BuildState::Failed);
        ASSERT_FALSE(done.faults.empty());
        EXPECT_TRUE(std::any_of(done.faults.begin(), done.faults.end(),
                                [&](const std::string& line) { return line.find(c.named) != std::string::npos; }))
            << done.faults.front();
        // The lines are the builder's message, not its log, and never the service's folders.
        for (const auto& fault : done.faults) {
            EXPECT_NE(fault.front(), '[') << fault;
            EXPECT_EQ(fault.find(folder_.path().string()), std::string::npos) << fault;
        }
        EXPECT_FALSE(std::filesystem::exists(service().bundleFolder(done.id)));
        const auto mail = mailFor(c.game);
        ASSERT_TRUE(mail);
        EXPECT_NE(mail->body.find(BuildPages::htmlEscaped(done.faults.front())), std::string::npos);
    }
}

}  // namespace
}  // namespace forgeon::service::testing

#endif
