/*
 * Turns flags, environment variables and secret files into one checked ServiceSettings, and finds
 * the builder program. parseCommandLine drives the first part: it lets CLI11 fill the settings and
 * a few local copies, converts those copies back (the listen address through parseListenAddress),
 * loads the two passwords through loadSecret, and hands the result to validateSettings last. The
 * settings are ready for use only when the outcome is Run, since an earlier exit can leave them
 * partly filled. resolveBuilder works apart from this: it looks at the file system and PATH, and
 * takes an empty path to mean that no builder was named.
 */
#include "base/ServiceSettings.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace forgeon::service {

namespace {

constexpr const char* registrationPasswordEnv = "FORGEON_SERVICE_REGISTRATION_PASSWORD";
constexpr const char* smtpPasswordEnv = "FORGEON_SERVICE_SMTP_PASSWORD";

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Tells a variable that is set but empty from one that is not set, which environmentValue reports
// alike as an empty string. loadSecret needs the difference to know whether to replace its target.
bool hasEnvironmentValue(const char* name) { return std::getenv(name) != nullptr; }

// Secrets come from a file or the environment only, so they never show in a process list.
Status loadSecret(const std::string& file, const char* envName, const char* what, std::string& target) {
    // A named file wins over the environment, and a file that cannot be read is an error rather
    // than a reason to try the variable. The text in `what` tells which password failed.
    if (!file.empty()) {
        auto secret = readSecretFile(file);
        if (!secret) return failed(std::string(what) + ": " + secret.error());
        target = secret.value();
        return succeeded();
    }
    // Without a file or a variable the target keeps what it held, such as the default registration
    // password. A variable set to nothing does replace it with an empty string, which
    // validateSettings then refuses for the registration password.
    if (hasEnvironmentValue(envName)) target = environmentValue(envName);
    return succeeded();
}

}  // namespace

Result<std::pair<std::string, int>> parseListenAddress(const std::string& text) {
    using R = Result<std::pair<std::string, int>>;
    // Splitting at the last colon leaves the colons of an IPv6 host with the host: "[::1]:8787" is
    // cut at index 5 into "[::1]" and "8787", and the host is returned as ::1 without its
    // brackets.
    const auto colon = text.rfind(':');
    // Refuses a missing colon, an empty host (":80") and an empty port ("localhost:"). The
    // host.front() call below relies on the host not being empty.
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return R::failure("listen address \"" + text + "\" is not HOST:PORT");
    std::string host = text.substr(0, colon);
    const std::string portText = text.substr(colon + 1);
    if (host.front() == '[') {
        // Three characters are the least that can hold a bracketed host, so "[]" fails here, and
        // so does "[::1" without its closing bracket.
        if (host.size() < 3 || host.back() != ']') return R::failure("listen address \"" + text + "\" has a broken [host]");
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string::npos) {
        // Without brackets the split is ambiguous: "::1:8787" could be a whole address or a host
        // with a port, so it is refused instead of guessed at.
        return R::failure("listen address \"" + text + "\": write an IPv6 host in brackets");
    }
    // Five digits at most keep the sum below within int: the largest, 99999, is caught by the
    // range test after the loop. Leading zeros count too, so "000080" is refused. Port 0 passes,
    // as it asks for a free port.
    if (portText.size() > 5) return R::failure("listen port \"" + portText + "\" is out of range");
    int port = 0;
    for (char c : portText) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return R::failure("listen port \"" + portText + "\" is not a number");
        port = port * 10 + (c - '0');
    }
    if (port > 65535) return R::failure("listen port \"" + portText + "\" is out of range");
    return R::success({host, port});
}

Result<std::string> readSecretFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Result<std::string>::failure("cannot read " + file.string());
    std::string secret((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line feed goes first and then the carriage return, so "abc\r\n" and "abc\n" both give
    // "abc"; in the other order the carriage return would stay. Just one break is dropped, and
    // spaces are kept as part of the secret. An empty file gives an empty secret, not an error.
    if (!secret.empty() && secret.back() == '\n') secret.pop_back();
    if (!secret.empty() && secret.back() == '\r') secret.pop_back();
    return Result<std::string>::success(std::move(secret));
}

namespace {

bool isRunnable(const std::filesystem::path& file) {
    std::error_code error;
    // Folders carry execute bits too, so access alone would accept a folder named forgeon. The
    // error_code overload makes a missing or unreachable path count as false instead of throwing.
    return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

std::filesystem::path onPath(const std::string& name) {
    std::stringstream folders(environmentValue("PATH"));
    for (std::string folder; std::getline(folders, folder, ':');) {
        // Empty PATH entries, which a shell takes as the current folder, are skipped, so such an
        // entry does not pick up a builder from wherever the service was started. An unset PATH
        // reads as empty and finds nothing.
        if (folder.empty()) continue;
        if (const auto candidate = std::filesystem::path(folder) / name; isRunnable(candidate)) return candidate;
    }
    return {};
}

}  // namespace

std::filesystem::path resolveBuilder(const std::filesystem::path& configured, const std::filesystem::path& selfProgram) {
    if (!configured.empty()) {
        // A path with a folder part is made absolute against the current folder, so
        // "tools/forgeon" keeps its meaning if that folder changes later; whether it exists is not
        // checked. A bare "forgeon" has no parent path and goes to the PATH search.
        if (configured.has_parent_path()) return std::filesystem::absolute(configured);
        const auto found = onPath(configured.string());
        return found.empty() ? configured : found;
    }
    // For /opt/app/sbin/forgeon-service the tries are /opt/app/sbin/forgeon, then
    // /opt/app/bin/forgeon, then PATH.
    const auto beside = selfProgram.parent_path() / "forgeon";
    if (isRunnable(beside)) return beside;
    // Installed, the service is in <prefix>/sbin and the application in <prefix>/bin.
    if (const auto installed = selfProgram.parent_path().parent_path() / "bin" / "forgeon"; isRunnable(installed))
        return installed;
    const auto found = onPath("forgeon");
    // The result is not empty even when nothing was found: it is then the path beside this
    // program, which need not exist.
    return found.empty() ? beside : found;
}

bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

Status validateSettings(const ServiceSettings& settings) {
    if (settings.dbFile.empty()) return failed("--db is required (or FORGEON_SERVICE_DB)");
    if (settings.filesDir.empty()) return failed("--files is required (or FORGEON_SERVICE_FILES)");
    if (settings.listenPort < 0 || settings.listenPort > 65535) return failed("listen port out of range");
    if (settings.registrationPassword.empty()) return failed("the registration password must not be empty");
    // The client reads exactly two characters after the member name.
    if (settings.country.size() != 2 || !std::isalpha(static_cast<unsigned char>(settings.country[0])) ||
        !std::isalpha(static_cast<unsigned char>(settings.country[1])))
        return failed("--country must be two letters, got \"" + settings.country + "\"");
    // Form bodies are held in memory while a request is answered; archives go to disk as they arrive.
    constexpr std::size_t largestBody = std::size_t{2} * 1024u * 1024u * 1024u;
    // The bound itself is allowed: 2147483648 bytes passes and one more fails.
    if (settings.uploadLimit == 0 || settings.uploadLimit > largestBody)
        return failed("--upload-limit must be above 0 and at most 2GB");
    if (settings.formLimit == 0 || settings.formLimit > largestBody)
        return failed("--form-limit must be above 0 and at most 2GB");
    if (settings.headerTimeout.count() <= 0) return failed("--header-timeout must be above 0");
    if (settings.bodyTimeout.count() <= 0) return failed("--body-timeout must be above 0");
    // This count and those below are unsigned, so comparing with 0 covers the whole lower bound.
    // --build-workers has no such test because 0 is its way to turn building off.
    if (settings.connectionsPerAddress == 0) return failed("--connections-per-address must be above 0");
    if (settings.eventLoops == 0 || settings.eventLoops > 256) return failed("--event-loops must be 1 to 256");
    if (settings.boardMessages == 0) return failed("--board-messages must be above 0");
    if (settings.boardPostsPerMinute == 0) return failed("--board-posts-per-minute must be above 0");
    if (settings.mailsPerHour == 0) return failed("--mails-per-hour must be above 0");
    if (settings.listedBuilds == 0) return failed("--listed-builds must be above 0");
    if (settings.uploadsPerHour == 0) return failed("--uploads-per-hour must be above 0");
    if (settings.uploadBytesPerHour == 0) return failed("--upload-bytes-per-hour must be above 0");
    if (settings.keptVersions == 0) return failed("--kept-versions must be above 0");
    if (settings.buildRequestsPerHour == 0) return failed("--build-requests-per-hour must be above 0");
    if (settings.registrationsPerMinute == 0) return failed("--registrations-per-minute must be above 0");
    if (settings.buildWorkers > 64) return failed("--build-workers must be 0 to 64");
    if (settings.buildTimeout.count() <= 0) return failed("--build-timeout must be above 0");
    if (settings.buildSizeLimit == 0) return failed("--build-size-limit must be above 0");
    if (!settings.publicUrl.empty()) {
        const auto& url = settings.publicUrl;
        const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
        // The address goes into mails and pages as it is; it may not carry anything that would end an
        // attribute or a line.
        const bool plain = std::none_of(url.begin(), url.end(), [](char c) {
            // The cast matters: iscntrl is undefined for a negative char, which bytes above 127
            // become where char is signed.
            return std::iscntrl(static_cast<unsigned char>(c)) || c == ' ' || c == '"' || c == '\'' || c == '<' ||
                   c == '>' || c == '\\';
        });
        if (!scheme || !plain || url.find("://") + 3 >= url.size())
            return failed("--public-url must be an http:// or https:// address without spaces or quotes");
    }
    if (settings.smtp.configured()) {
        // Port 0 is refused here, unlike the listen port, since an outgoing connection has no free
        // port to pick.
        if (settings.smtp.port <= 0 || settings.smtp.port > 65535) return failed("--smtp-port out of range");
        if (settings.smtp.senderAddress().empty()) return failed("--smtp-sender or --smtp-user is needed with --smtp-host");
        for (char c : settings.smtp.host)
            if (std::iscntrl(static_cast<unsigned char>(c)) || c == '/' || c == ' ')
                return failed("--smtp-host is not a host name");
    }
    return succeeded();
}

CommandLineOutcome parseCommandLine(const std::vector<std::string>& args, ServiceSettings& settings) {
    CLI::App app{"The maker's web service for Forgeon: player register, build requests, archive uploads, "
                 "message board, mailer and stand-ins for the public lookup services.\n"
                 "Every flag can also be set through the environment variable shown beside it; a flag wins.\n"
                 "Passwords are read only from the environment (FORGEON_SERVICE_REGISTRATION_PASSWORD, "
                 "FORGEON_SERVICE_SMTP_PASSWORD) or from the files named below, never from a flag.",
                 args.empty() ? "forgeon-service" : args.front()};

    std::string listen = settings.listenHost + ":" + std::to_string(settings.listenPort);
    std::string dbFile = settings.dbFile.string();
    std::string filesDir = settings.filesDir.string();
    std::string registrationPasswordFile;
    std::string smtpPasswordFile;
    std::string caFile = settings.smtp.caFile.string();

    app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one (printed on stdout)")
        ->envname("FORGEON_SERVICE_LISTEN")->capture_default_str();
    app.add_option("--db", dbFile, "SQLite database file (created when missing)")->envname("FORGEON_SERVICE_DB");
    app.add_option("--files", filesDir, "folder for stored files; archives go to its gamesDataFiles folder")
        ->envname("FORGEON_SERVICE_FILES");
    app.add_option("--registration-password-file", registrationPasswordFile,
                   "file holding the registration password (default \"password\"; "
                   "or set FORGEON_SERVICE_REGISTRATION_PASSWORD)")
        ->envname("FORGEON_SERVICE_REGISTRATION_PASSWORD_FILE");
    app.add_option("--mail-switch", settings.mailSwitch, "exact content of checkForSendMailToKel.txt")
        ->envname("FORGEON_SERVICE_MAIL_SWITCH")->capture_default_str();
    app.add_option("--country", settings.country, "two-letter country the geolocation stand-in reports")
        ->envname("FORGEON_SERVICE_COUNTRY")->capture_default_str();
    // AsSizeValue(false) counts in steps of 1024, so "64MB" becomes 67108864, the same as the
    // default.
    app.add_option("--upload-limit", settings.uploadLimit, "largest archive accepted (bytes, or with KB/MB/GB)")
        ->envname("FORGEON_SERVICE_UPLOAD_LIMIT")->transform(CLI::AsSizeValue(false))->capture_default_str();
    app.add_option("--form-limit", settings.formLimit, "largest plain form body accepted (bytes, or with KB/MB)")
        ->envname("FORGEON_SERVICE_FORM_LIMIT")->transform(CLI::AsSizeValue(false))->capture_default_str();
    // The flags take seconds with fractions while the settings hold milliseconds: 10000 is offered
    // as 10, and "2.5" comes back as 2500.
    double headerSeconds = static_cast<double>(settings.headerTimeout.count()) / 1000.0;
    double bodySeconds = static_cast<double>(settings.bodyTimeout.count()) / 1000.0;
    app.add_option("--header-timeout", headerSeconds, "seconds a client has for a whole request head")
        ->envname("FORGEON_SERVICE_HEADER_TIMEOUT")->capture_default_str();
    app.add_option("--body-timeout", bodySeconds, "seconds a client has for a whole body (and to read an answer)")
        ->envname("FORGEON_SERVICE_BODY_TIMEOUT")->capture_default_str();
    app.add_option("--connections-per-address", settings.connectionsPerAddress,
                   "open connections one client address may hold")
        ->envname("FORGEON_SERVICE_CONNECTIONS_PER_ADDRESS")->capture_default_str();
    app.add_option("--event-loops", settings.eventLoops, "threads that read and write connections")
        ->envname("FORGEON_SERVICE_EVENT_LOOPS")->capture_default_str();
    app.add_option("--board-messages", settings.boardMessages, "newest messages the board lists")
        ->envname("FORGEON_SERVICE_BOARD_MESSAGES")->capture_default_str();
    app.add_option("--board-posts-per-minute", settings.boardPostsPerMinute,
                   "board posts one client address may make in a minute")
        ->envname("FORGEON_SERVICE_BOARD_POSTS_PER_MINUTE")->capture_default_str();
    app.add_option("--listed-builds", settings.listedBuilds, "newest build requests builds.json lists")
        ->envname("FORGEON_SERVICE_LISTED_BUILDS")->capture_default_str();
    app.add_option("--kept-versions", settings.keptVersions,
                   "versions of one archive name kept, besides those a job still needs")
        ->envname("FORGEON_SERVICE_KEPT_VERSIONS")->capture_default_str();
    app.add_option("--uploads-per-hour", settings.uploadsPerHour,
                   "uploads one client address, and one device, may make in an hour")
        ->envname("FORGEON_SERVICE_UPLOADS_PER_HOUR")->capture_default_str();
    app.add_option("--upload-bytes-per-hour", settings.uploadBytesPerHour,
                   "bytes of uploads one client address may send in an hour")
        ->envname("FORGEON_SERVICE_UPLOAD_BYTES_PER_HOUR")->capture_default_str();
    app.add_option("--build-requests-per-hour", settings.buildRequestsPerHour,
                   "build requests one client address may record in an hour")
        ->envname("FORGEON_SERVICE_BUILD_REQUESTS_PER_HOUR")->capture_default_str();
    app.add_option("--registrations-per-minute", settings.registrationsPerMinute,
                   "registrations one client address may make in a minute")
        ->envname("FORGEON_SERVICE_REGISTRATIONS_PER_MINUTE")->capture_default_str();
    app.add_option("--mails-per-hour", settings.mailsPerHour,
                   "mails the mailer script sends in an hour per client address and per recipient")
        ->envname("FORGEON_SERVICE_MAILS_PER_HOUR")->capture_default_str();
    app.add_option("--smtp-host", settings.smtp.host, "mail server; without it mail is kept in the outbox table")
        ->envname("FORGEON_SERVICE_SMTP_HOST");
    app.add_option("--smtp-port", settings.smtp.port, "mail server port (STARTTLS is required; 465 means TLS from the start)")
        ->envname("FORGEON_SERVICE_SMTP_PORT")->capture_default_str();
    app.add_option("--smtp-user", settings.smtp.user, "mail account user name")->envname("FORGEON_SERVICE_SMTP_USER");
    app.add_option("--smtp-password-file", smtpPasswordFile,
                   "file holding the mail account password (or set FORGEON_SERVICE_SMTP_PASSWORD)")
        ->envname("FORGEON_SERVICE_SMTP_PASSWORD_FILE");
    app.add_option("--smtp-sender", settings.smtp.sender, "sender address (default: the user name)")
        ->envname("FORGEON_SERVICE_SMTP_SENDER");
    app.add_option("--smtp-sender-name", settings.smtp.senderName, "sender display name when the form gives none")
        ->envname("FORGEON_SERVICE_SMTP_SENDER_NAME")->capture_default_str();
    app.add_option("--smtp-ca-file", caFile, "CA bundle that signs a private mail server's certificate")
        ->envname("FORGEON_SERVICE_SMTP_CA_FILE");
    std::string builder = settings.builder.string();
    app.add_option("--builder", builder,
                   "the builder program that makes released games (default: forgeon beside this program, or on PATH)")
        ->envname("FORGEON_SERVICE_BUILDER");
    app.add_option("--build-workers", settings.buildWorkers, "builds that run at once (0: this service builds nothing)")
        ->envname("FORGEON_SERVICE_BUILD_WORKERS")->capture_default_str();
    double buildSeconds = static_cast<double>(settings.buildTimeout.count());
    app.add_option("--build-timeout", buildSeconds, "seconds one build may take before it is stopped and fails")
        ->envname("FORGEON_SERVICE_BUILD_TIMEOUT")->capture_default_str();
    app.add_option("--build-size-limit", settings.buildSizeLimit,
                   "largest file a build may write, the bundle included (bytes, or with KB/MB/GB)")
        ->envname("FORGEON_SERVICE_BUILD_SIZE_LIMIT")->transform(CLI::AsSizeValue(false))->capture_default_str();
    app.add_option("--public-url", settings.publicUrl,
                   "the service's address as players reach it, for bundle links in mails and lists "
                   "(default: http:// and the listen address)")
        ->envname("FORGEON_SERVICE_PUBLIC_URL");
    bool version = false;
    app.add_flag("--version", version, "print the version and the commit, then exit");

    // argv points into the strings of args, which must stay unchanged until parse returns. CLI11
    // takes the first entry as the program name, so an empty args gets one put in.
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    if (argv.empty()) argv.push_back("forgeon-service");
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        // CallForHelp and ExtrasError both derive from ParseError, so they must be caught before
        // it, or asking for help would count as a failure.
        return {CommandLineVerdict::ExitSuccess, app.help()};
    } catch (const CLI::ExtrasError&) {
        // Name the unknown flags but never echo values: a mistyped flag may be followed by a secret.
        std::string flags;
        for (const auto& extra : app.remaining()) {
            // Skipping words without a leading dash drops a value given after a space, and cutting
            // at '=' drops an attached one: "--smtp-pass=abc" is reported as "--smtp-pass".
            if (extra.empty() || extra.front() != '-') continue;
            flags += (flags.empty() ? "" : ", ") + extra.substr(0, extra.find('='));
        }
        return {CommandLineVerdict::ExitFailure,
                (flags.empty() ? std::string("unexpected arguments") : "unknown flags: " + flags) +
                    "\nRun with --help for the flags."};
    } catch (const CLI::ParseError& e) {
        return {CommandLineVerdict::ExitFailure, std::string(e.what()) + "\nRun with --help for the flags."};
    }

    // Comes before the checks below, so --version works without --db and --files.
    if (version) return {CommandLineVerdict::ShowVersion, {}};

    auto address = parseListenAddress(listen);
    if (!address) return {CommandLineVerdict::ExitFailure, address.error()};
    settings.listenHost = address.value().first;
    settings.listenPort = address.value().second;
    settings.dbFile = dbFile;
    settings.filesDir = filesDir;
    settings.smtp.caFile = caFile;
    settings.builder = builder;
    // The fraction is cut off: "1.9" gives 1 second, and "0.5" gives 0, which validateSettings
    // refuses.
    settings.buildTimeout = std::chrono::seconds(static_cast<std::int64_t>(buildSeconds));
    while (settings.publicUrl.size() > 1 && settings.publicUrl.back() == '/') settings.publicUrl.pop_back();
    settings.headerTimeout = std::chrono::milliseconds(static_cast<std::int64_t>(headerSeconds * 1000.0));
    settings.bodyTimeout = std::chrono::milliseconds(static_cast<std::int64_t>(bodySeconds * 1000.0));

    // The passwords have no flag of their own, so they are loaded once parsing has supplied the
    // file names.
    auto registration = loadSecret(registrationPasswordFile, registrationPasswordEnv, "registration password",
                                   settings.registrationPassword);
    if (!registration) return {CommandLineVerdict::ExitFailure, registration.error()};
    auto smtp = loadSecret(smtpPasswordFile, smtpPasswordEnv, "smtp password", settings.smtp.password);
    if (!smtp) return {CommandLineVerdict::ExitFailure, smtp.error()};

    // Runs last so that it sees the final values: the URL without its trailing slashes, the
    // converted timeouts and the loaded password.
    auto valid = validateSettings(settings);
    if (!valid) return {CommandLineVerdict::ExitFailure, valid.error()};
    return {CommandLineVerdict::Run, {}};
}

}  // namespace forgeon::service
