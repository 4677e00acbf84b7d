/*
 * Checks how a ServiceSettings is filled from built-in defaults, command-line flags, environment
 * variables and password files, without starting a service. Each test hands an argument list to
 * parseCommandLine, looks at the returned verdict (run, show the version, or exit with success or
 * failure) and then reads the fields that were set. The message beside the verdict carries the
 * help text or the reason for a refusal. The parser reads the process environment, so a test that
 * changes it must put it back before the next one runs.
 */
#include "ServiceFixture.h"
#include "base/ServiceSettings.h"

#include <fstream>

namespace forgeon::service::testing {
namespace {

// Ports run from 0 to 65535, and 0 is accepted. An IPv6 host needs brackets, which are not part of
// the parsed host: "[::1]:9000" gives "::1" and 9000, while "::1:80" is refused.
TEST(ServiceSettingsTest, ListenAddressesAreSplitIntoHostAndPort) {
    struct Case {
        std::string text;
        bool ok;
        std::string host;
        int port;
    };
    const Case cases[] = {
        {"127.0.0.1:0", true, "127.0.0.1", 0},     {"127.0.0.1:8787", true, "127.0.0.1", 8787},
        {"[::1]:9000", true, "::1", 9000},         {"localhost:65535", true, "localhost", 65535},
        {"127.0.0.1", false, "", 0},               {"127.0.0.1:", false, "", 0},
        {":80", false, "", 0},                     {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:8o", false, "", 0},            {"::1:80", false, "", 0},
        {"127.0.0.1:-1", false, "", 0},            {"127.0.0.1:0000080", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseListenAddress(c.text);
        // ASSERT leaves the test at the first mismatch, so value() below is reached only when the
        // result agrees with the table.
        ASSERT_EQ(parsed.ok(), c.ok) << (parsed ? "" : parsed.error());
        if (c.ok) {
            EXPECT_EQ(parsed.value().first, c.host);
            EXPECT_EQ(parsed.value().second, c.port);
        }
    }
}

// Holds only while no FORGEON_SERVICE_ variable for these settings is present in the environment,
// because the parser would take its value instead of the default.
TEST(ServiceSettingsTest, DefaultsBindToLoopback) {
    ServiceSettings settings;
    ASSERT_EQ(parseCommandLine(command({}), settings).verdict, CommandLineVerdict::Run);
    EXPECT_EQ(settings.listenHost, "127.0.0.1");
    EXPECT_TRUE(isLoopbackHost(settings.listenHost));
    EXPECT_EQ(settings.registrationPassword, "password");
    EXPECT_EQ(settings.mailSwitch, "0");
    EXPECT_EQ(settings.country, "XX");
    EXPECT_FALSE(settings.smtp.configured());
}

// Covers the conversions as well as the plain copies: numbers, a size with a unit, and the port
// taken out of the listen address.
TEST(ServiceSettingsTest, FlagsSetTheirValues) {
    ServiceSettings settings;
    const auto outcome =
        parseCommandLine(command({"--listen", "127.0.0.1:0", "--mail-switch", "1", "--country", "DE", "--upload-limit",
                                  "2MB", "--form-limit", "4096", "--smtp-host", "mail.example", "--smtp-port", "2525",
                                  "--smtp-user", "u@mail.example", "--smtp-ca-file", "/tmp/ca.pem"}),
                         settings);
    ASSERT_EQ(outcome.verdict, CommandLineVerdict::Run) << outcome.message;
    EXPECT_EQ(settings.listenPort, 0);
    EXPECT_EQ(settings.mailSwitch, "1");
    EXPECT_EQ(settings.country, "DE");
    // The unit is binary: "2MB" becomes 2 * 1024 * 1024 = 2097152 bytes. The form limit below has
    // no unit and is taken as bytes.
    EXPECT_EQ(settings.uploadLimit, 2u * 1024u * 1024u);
    EXPECT_EQ(settings.formLimit, 4096u);
    EXPECT_EQ(settings.smtp.host, "mail.example");
    EXPECT_EQ(settings.smtp.port, 2525);
    // No --smtp-sender is given, so the sender address falls back to the SMTP user.
    EXPECT_EQ(settings.smtp.senderAddress(), "u@mail.example");
    EXPECT_EQ(settings.smtp.caFile, "/tmp/ca.pem");
}

// The first two lists leave out --db and --files in turn, and each must fail. An upload limit of 0
// is refused too, rather than taken to mean no limit.
TEST(ServiceSettingsTest, BadValuesAreRefusedWithAMessage) {
    const std::vector<std::vector<std::string>> cases = {
        {"forgeon-service", "--files", "f"},
        {"forgeon-service", "--db", "d"},
        command({"--country", "X"}),
        command({"--country", "D1"}),
        command({"--listen", "nowhere"}),
        command({"--upload-limit", "0"}),
        command({"--upload-limit", "3GB"}),
        command({"--smtp-host", "mail.example"}),
        command({"--registration-password", "visible-in-ps"}),
        command({"--smtp-password", "visible-in-ps"}),
        command({"--registration-password-file", "/nonexistent/secret"}),
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        ServiceSettings settings;
        const auto outcome = parseCommandLine(args, settings);
        EXPECT_EQ(outcome.verdict, CommandLineVerdict::ExitFailure);
        EXPECT_FALSE(outcome.message.empty());
        // Passwords given directly as flags are refused, and the refusal must not repeat the
        // value, or the message would spread it further.
        EXPECT_EQ(outcome.message.find("visible-in-ps"), std::string::npos);
    }
}

// One file ends in "\n" and the other in "\r\n"; both endings are removed, while the space inside
// "mail secret" stays.
TEST(ServiceSettingsTest, PasswordsComeFromFilesWithoutTheirLineBreak) {
    TemporaryFolder folder;
    const auto registration = folder.path() / "registration";
    const auto smtp = folder.path() / "smtp";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the parser opens it.
    std::ofstream(registration) << "s3same\n";
    std::ofstream(smtp) << "mail secret\r\n";
    ServiceSettings settings;
    const auto outcome = parseCommandLine(
        command({"--registration-password-file", registration.string(), "--smtp-password-file", smtp.string()}),
        settings);
    ASSERT_EQ(outcome.verdict, CommandLineVerdict::Run) << outcome.message;
    EXPECT_EQ(settings.registrationPassword, "s3same");
    EXPECT_EQ(settings.smtp.password, "mail secret");
}

TEST(ServiceSettingsTest, EnvironmentSetsValuesAndFlagsWin) {
    ::setenv("FORGEON_SERVICE_COUNTRY", "FR", 1);
    ::setenv("FORGEON_SERVICE_REGISTRATION_PASSWORD", "fromenv", 1);
    // Both parses run while the variables are set, each into its own settings, so the second
    // result owes nothing to the first.
    ServiceSettings fromEnvironment;
    const auto first = parseCommandLine(command({}), fromEnvironment);
    ServiceSettings flagWins;
    const auto second = parseCommandLine(command({"--country", "ES"}), flagWins);
    ::unsetenv("FORGEON_SERVICE_COUNTRY");
    ::unsetenv("FORGEON_SERVICE_REGISTRATION_PASSWORD");

    // The checks wait until the variables are unset: a failing ASSERT returns at once and would
    // otherwise leave them in place for later tests in this process.
    ASSERT_EQ(first.verdict, CommandLineVerdict::Run) << first.message;
    EXPECT_EQ(fromEnvironment.country, "FR");
    EXPECT_EQ(fromEnvironment.registrationPassword, "fromenv");
    ASSERT_EQ(second.verdict, CommandLineVerdict::Run) << second.message;
    // The variable still said "FR" during this parse, so "ES" shows that the flag takes
    // precedence.
    EXPECT_EQ(flagWins.country, "ES");
}

// A new flag belongs in this list as well as in the parser. The last two entries are environment
// variables, which the help text has to name too.
TEST(ServiceSettingsTest, HelpListsEveryFlag) {
    ServiceSettings settings;
    const auto outcome = parseCommandLine({"forgeon-service", "--help"}, settings);
    ASSERT_EQ(outcome.verdict, CommandLineVerdict::ExitSuccess);
    for (const char* flag : {"--listen", "--db", "--files", "--registration-password-file", "--mail-switch",
                             "--country", "--upload-limit", "--form-limit", "--smtp-host", "--smtp-port", "--smtp-user",
                             "--smtp-password-file", "--smtp-sender", "--smtp-sender-name", "--smtp-ca-file",
                             "--version", "FORGEON_SERVICE_REGISTRATION_PASSWORD", "FORGEON_SERVICE_SMTP_PASSWORD"}) {
        EXPECT_NE(outcome.message.find(flag), std::string::npos) << flag;
    }
}

// Neither --db nor --files is given here, though an ordinary run is refused without them.
TEST(ServiceSettingsTest, VersionNeedsNoOtherSetting) {
    ServiceSettings settings;
    EXPECT_EQ(parseCommandLine({"forgeon-service", "--version"}, settings).verdict, CommandLineVerdict::ShowVersion);
    // A bad flag beside it is still an error, not a version line.
    EXPECT_EQ(parseCommandLine({"forgeon-service", "--version", "--bogus"}, settings).verdict,
              CommandLineVerdict::ExitFailure);
}

}  // namespace
}  // namespace forgeon::service::testing
