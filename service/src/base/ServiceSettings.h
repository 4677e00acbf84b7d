#pragma once
// The service's settings: command line, environment and their checks.

#include "base/ServiceResult.h"
#include "common/SmtpSettings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace forgeon::service {

// Outgoing mail server; mail is only sent when a host is set.
using SmtpSettings = common::SmtpSettings;

struct ServiceSettings {
    std::string listenHost = "127.0.0.1";
    int listenPort = 8787;  // 0 picks a free port
    std::filesystem::path dbFile;
    std::filesystem::path filesDir;
    std::string registrationPassword = "password";  // secret shared by every client build
    std::string mailSwitch = "0";                   // the switch file's exact content
    std::string country = "XX";                     // what the geolocation stand-in reports
    std::size_t uploadLimit = 64u * 1024u * 1024u;  // largest archive accepted, in bytes
    std::size_t formLimit = 1024u * 1024u;          // largest plain form body, in bytes
    std::chrono::milliseconds headerTimeout{10000}; // a whole request head, idle time before it included
    std::chrono::milliseconds bodyTimeout{120000};  // a whole body, and sending a whole answer
    std::size_t connectionsPerAddress = 64;         // open connections one address may hold
    std::size_t eventLoops = 4;                     // threads reading and writing connections
    std::size_t boardMessages = 100;                // newest messages the board lists
    std::size_t boardPostsPerMinute = 6;            // posts one address may make in a minute
    std::size_t listedBuilds = 100;                 // newest build requests builds.json lists
    std::size_t keptVersions = 5;                   // versions of one archive name kept (beyond those queued jobs need)
    std::size_t uploadsPerHour = 20;                // uploads per client address, and per device (the name's prefix)
    std::uint64_t uploadBytesPerHour = 512ull * 1024u * 1024u;  // bytes of uploads per client address
    std::size_t buildRequestsPerHour = 30;          // build requests per client address
    std::size_t registrationsPerMinute = 60;        // registrations per client address
    std::size_t mailsPerHour = 10;                  // mails the mailer script sends per client address and per recipient
    SmtpSettings smtp;
    std::filesystem::path builder;                  // the builder program; empty: `forgeon` beside this program or on PATH
    std::size_t buildWorkers = 1;                   // builds run at once; 0 builds nothing and sends no build mail
    std::chrono::seconds buildTimeout{1800};        // one builder run
    std::uint64_t buildSizeLimit = 2ull * 1024u * 1024u * 1024u;  // largest file a builder run may write
    std::string publicUrl;                          // address in mails and lists; empty: http://listen address
};

// What main should do after reading its command line.
enum class CommandLineVerdict { Run, ExitSuccess, ExitFailure, ShowVersion };

struct CommandLineOutcome {
    CommandLineVerdict verdict = CommandLineVerdict::Run;
    std::string message;  // help text or error, for the caller to print
};

// Reads flags and FORGEON_SERVICE_* environment variables (flags win) into settings.
CommandLineOutcome parseCommandLine(const std::vector<std::string>& args, ServiceSettings& settings);

// Splits "host:port" or "[v6-host]:port".
Result<std::pair<std::string, int>> parseListenAddress(const std::string& text);

// Reads a secret from a file, dropping one trailing line break.
Result<std::string> readSecretFile(const std::filesystem::path& file);

// Checks values that would make the service misbehave later; the error names the setting.
Status validateSettings(const ServiceSettings& settings);

// The builder program the settings name: a path as given, a bare name looked up on PATH, and by
// default `forgeon` beside `selfProgram`, else in its ../bin (installed in sbin), else on PATH.
std::filesystem::path resolveBuilder(const std::filesystem::path& configured, const std::filesystem::path& selfProgram);

// True for 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackHost(const std::string& host);

}  // namespace forgeon::service
