/*
 * Covers how the build settings are read from flags and the environment, and how the builder
 * program is then located. Parsing fills a ServiceSettings and returns a verdict with a message;
 * resolveBuilder works separately, from a configured name and the path of the service program. Two
 * tests change the environment of the whole process, so they put it back before they end.
 */
#include "ServiceFixture.h"
#include "base/ServiceSettings.h"
#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace forgeon::service::testing {
namespace {

TEST(BuildSettingsTest, BuildFlagsSetTheirValues) {
    ServiceSettings settings;
    const auto outcome = parseCommandLine(command({"--builder", "/opt/forgeon/bin/forgeon", "--build-workers", "3",
                                                   "--build-timeout", "90", "--build-size-limit", "500MB",
                                                   "--public-url", "https://games.example.org/"}),
                                          settings);
    ASSERT_EQ(outcome.verdict, CommandLineVerdict::Run) << outcome.message;
    EXPECT_EQ(settings.builder, "/opt/forgeon/bin/forgeon");
    EXPECT_EQ(settings.buildWorkers, 3u);
    EXPECT_EQ(settings.buildTimeout, std::chrono::seconds(90));
    // MB counts in steps of 1024, so 500MB is 524288000 bytes.
    EXPECT_EQ(settings.buildSizeLimit, 500ull * 1024 * 1024);
    // The final slash is dropped, so a path that starts with a slash can be appended without
    // doubling it.
    EXPECT_EQ(settings.publicUrl, "https://games.example.org");
}

TEST(BuildSettingsTest, BadBuildValuesAreRefusedByName) {
    struct Case {
        std::vector<std::string> flags;
        // The flag that the message has to mention, so that an operator can tell which value was
        // refused.
        std::string named;
    };
    // Zero is refused for the time and size limits. A public address needs a web scheme and a
    // host, and may hold no quotes, angle brackets or spaces, since it is written into pages and
    // mails.
    const Case cases[] = {
        {{"--build-workers", "65"}, "--build-workers"},
        {{"--build-timeout", "0"}, "--build-timeout"},
        {{"--build-size-limit", "0"}, "--build-size-limit"},
        {{"--public-url", "ftp://games.example.org"}, "--public-url"},
        {{"--public-url", "https://"}, "--public-url"},
        {{"--public-url", "https://games.example.org/\"><script>"}, "--public-url"},
        {{"--public-url", "https://games.example.org/a b"}, "--public-url"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags.back());
        // These arguments are accepted on their own, so a refusal can only come from the flags
        // appended to them.
        auto args = command({});
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        ServiceSettings settings;
        const auto outcome = parseCommandLine(args, settings);
        EXPECT_EQ(outcome.verdict, CommandLineVerdict::ExitFailure);
        EXPECT_NE(outcome.message.find(c.named), std::string::npos) << outcome.message;
    }
}

TEST(BuildSettingsTest, TheEnvironmentNamesTheBuilderAndAFlagWins) {
    ::setenv("FORGEON_SERVICE_BUILDER", "/from/environment/forgeon", 1);
    ServiceSettings fromEnvironment;
    ASSERT_EQ(parseCommandLine(command({}), fromEnvironment).verdict, CommandLineVerdict::Run);
    // Parsed while the variable is still set, which makes the two sources compete.
    ServiceSettings fromFlag;
    ASSERT_EQ(parseCommandLine(command({"--builder", "/from/flag/forgeon"}), fromFlag).verdict, CommandLineVerdict::Run);
    ::unsetenv("FORGEON_SERVICE_BUILDER");
    EXPECT_EQ(fromEnvironment.builder, "/from/environment/forgeon");
    EXPECT_EQ(fromFlag.builder, "/from/flag/forgeon");
}

TEST(BuildSettingsTest, TheBuilderIsFoundBesideTheServiceThenOnPath) {
    TemporaryFolder folder;
    const auto bin = folder.path() / "bin";
    const auto other = folder.path() / "other";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(other);
    // The execute bits matter: the search is for a program that can be run, not just for a file of
    // that name.
    const auto makeProgram = [](const std::filesystem::path& file) {
        std::ofstream(file) << "#!/bin/sh\n";
        ::chmod(file.c_str(), 0755);
    };
    // The order of these steps is part of the test: bin stays empty until the PATH lookup has been
    // checked, and "other" becomes the only folder on PATH.
    makeProgram(other / "forgeon");
    makeProgram(other / "my-builder");
    // Copied into a string, because the pointer from getenv may not outlive the setenv that
    // follows.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", other.c_str(), 1);

    // Not beside the service: the one on PATH.
    EXPECT_EQ(resolveBuilder({}, bin / "forgeon-service"), other / "forgeon");
    // Installed, the service in sbin finds the application in the prefix's bin, before PATH.
    const auto sbin = folder.path() / "sbin";
    // The service's own folder holds no builder here, so the match comes from the sibling folder:
    // sbin/forgeon-service leads to bin/forgeon.
    std::filesystem::create_directories(sbin);
    makeProgram(bin / "forgeon");
    EXPECT_EQ(resolveBuilder({}, sbin / "forgeon-service"), bin / "forgeon");
    // Beside the service wins over PATH.
    EXPECT_EQ(resolveBuilder({}, bin / "forgeon-service"), bin / "forgeon");
    // A bare name is looked up on PATH; a path is taken as it is.
    EXPECT_EQ(resolveBuilder("my-builder", bin / "forgeon-service"), other / "my-builder");
    // The file does not exist, yet the path comes back unchanged: an explicit path is neither
    // checked here nor replaced by a program from PATH.
    EXPECT_EQ(resolveBuilder(folder.path() / "absent", bin / "forgeon-service"), folder.path() / "absent");
    ::setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
}  // namespace forgeon::service::testing
