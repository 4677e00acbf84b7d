// Index: helpers (form fields, escaping) - start/stop - routes -
// registration - build requests - uploads and downloads - message board - mailer - stand-ins.
#include "ForgeonService.h"

#include "BuildPages.h"
#include "MailSender.h"
#include "RandomToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forgeon::service {

namespace {

const std::string serviceFolder = "/_newapps/ForgeonNew/";
const std::string mailFolder = "/_newapps/PHPMailer/";
// Serves both as the last folder of the download address and as the one value an upload's path
// field may have.
const std::string archiveFolderName = "gamesDataFiles";
const std::string bundleFolderName = "builds";
constexpr std::size_t multipartSlack = 64u * 1024u;  // room for part headers around the file
// Where builders keep their temporary files (swept at start and after every run).
const char* const scratchFolderName = ".scratch";
// Longest board message, and longest other field of a post, in bytes.
constexpr std::size_t boardMessageBytes = 2000;
constexpr std::size_t boardFieldBytes = 200;
// How long after a build request its confirmation mail may be sent.
constexpr auto confirmationWindow = std::chrono::hours(1);
const char* const textType = "text/plain; charset=utf-8";
// Shared by the check before the body is read and the later one for uploads that announced no
// length, so both give the same answer.
const Refusal bytesRefusal{429, "refused: too many bytes uploaded from this address; wait an hour"};

// The body length a request announced; nothing for a chunked one (the transport has checked the value).
std::optional<std::uint64_t> announcedLength(const httplib::Request& req) {
    if (!req.has_header("Content-Length")) return std::nullopt;
    const std::string value = req.get_header_value("Content-Length");
    std::uint64_t length = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    // The whole value has to be a number: "12x" would parse as 12 but leaves a character over, so
    // it counts as no announced length.
    if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return length;
}

// Who this service's build worker is in the job table: jobs it left running are its own to queue again.
std::array<unsigned char, 32> sha256(std::string_view text);

// What the store keeps of an upload token; empty for none.
std::string uploadTokenDigest(const std::string& token) {
    // No token must stay recognisable as such; hashing the empty text would give a digest that
    // looks like any other.
    if (token.empty()) return {};
    const auto digest = sha256(token);
    return hexOf(digest.data(), digest.size());
}

std::string workerName() {
    // One byte is held back from gethostname, which may leave a shortened name without its
    // terminating zero.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "forgeon-service";
    return host;
}

// A request id in a path: decimal digits only, no sign, no leading zero.
std::optional<std::int64_t> requestIdOf(std::string_view text) {
    // Eighteen digits stay below the 64-bit limit of about 9.2 * 10^18, so the sum below cannot
    // overflow. Refusing a leading zero gives each id one spelling and also rules out 0.
    if (text.empty() || text.size() > 18 || text.front() == '0') return std::nullopt;
    std::int64_t id = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // "417" grows as 4, 41, 417.
        id = id * 10 + (c - '0');
    }
    return id;
}

void answer(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text, textType);
}

// The files of a browser build's page and how they are served.
struct PlayFile {
    std::string_view name;
    const char* type;
    // The table is the full list of what may be served: a name from the address counts only if it
    // equals an entry, otherwise the result is nullptr. The entries are static, so the returned
    // pointer stays valid.
    static const PlayFile* named(std::string_view name) {
        static constexpr PlayFile files[] = {{"index.html", "text/html; charset=utf-8"},
                                             {"game.js", "text/javascript"},
                                             {"game.data", "application/octet-stream"},
                                             {"forgeon-web.js", "text/javascript"},
                                             {"forgeon-web.wasm", "application/wasm"},
                                             {"forgeon-web.data", "application/octet-stream"}};
        for (const auto& file : files)
            if (file.name == name) return &file;
        return nullptr;
    }
};

// Whether an Accept-Encoding header names gzip without refusing it ("gzip;q=0").
bool acceptsGzip(std::string_view header) {
    std::size_t start = 0;
    while (start < header.size()) {
        // Without a further comma find() gives npos, and min() turns that into the end of the
        // header.
        const auto end = std::min(header.find(',', start), header.size());
        std::string_view item = header.substr(start, end - start);
        // After the last item this lies one past the end, which finishes the loop.
        start = end + 1;
        const auto semicolon = std::min(item.find(';'), item.size());
        std::string_view coding = item.substr(0, semicolon);
        while (!coding.empty() && coding.front() == ' ') coding.remove_prefix(1);
        while (!coding.empty() && coding.back() == ' ') coding.remove_suffix(1);
        // In "br, gzip;q=0.5" the first item is skipped; the second, trimmed to "gzip", has the
        // weight "0.5", whose 5 makes it accepted.
        if (coding != "gzip") continue;
        const std::string_view params = item.substr(semicolon);
        const auto q = params.find("q=");
        if (q == std::string_view::npos) return true;
        const std::string_view value = params.substr(q + 2);
        // q=0, 0.0, 0.00 and 0.000 refuse; any other weight takes it.
        return !(value.substr(0, 1) == "0" && value.find_first_of("123456789") == std::string_view::npos);
    }
    return false;
}

// A form field from a URL-encoded body, the query, or a multipart text part.
std::optional<std::string> field(const httplib::Request& req, const std::string& name) {
    // A field that is present but empty comes back as an empty text, not as nothing;
    // firstMissing() relies on that difference.
    if (req.has_param(name)) return req.get_param_value(name);
    if (auto part = req.files.find(name); part != req.files.end()) return part->second.content;
    return std::nullopt;
}

// Treats a missing field like an empty one, for callers to whom the difference does not matter.
std::string fieldOrEmpty(const httplib::Request& req, const std::string& name) {
    return field(req, name).value_or(std::string());
}

// The board's wire format splits lines at "\n" and fields at "#".
std::string boardField(std::string text) {
    // The separators are dropped because the format has no way to escape them: "a#b" becomes "ab".
    std::erase_if(text, [](char c) { return c == '#' || c == '\r' || c == '\n'; });
    return text;
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    // One pass over the input, so the "&" of an entity just written is not escaped again.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::array<unsigned char, 32> sha256(std::string_view text) {
    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

const char* archiveContentType(const std::string& name) {
    // The length test makes a bare ".zip" an ordinary file, and the comparison is case-sensitive.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".zip") == 0 ? "application/zip"
                                                                             : "application/octet-stream";
}

// Fields that must be present; the first missing one is named.
std::optional<std::string> firstMissing(const httplib::Request& req, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!field(req, name)) return std::string(name);
    return std::nullopt;
}

// Stricter than firstMissing(): a field that is absent and one that is present without text are
// both named.
std::optional<std::string> firstEmpty(const httplib::Request& req, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (fieldOrEmpty(req, name).empty()) return std::string(name);
    return std::nullopt;
}

} // namespace

// The parameter has been moved into settings_, so the other members are built from settings_ and
// not from the parameter. Each limiter gets its allowance and the period it covers.
ForgeonService::ForgeonService(ServiceSettings settings)
    : settings_(std::move(settings)), mailer_(database_, settings_.smtp), archives_(settings_.filesDir),
      boardPosts_(settings_.boardPostsPerMinute, std::chrono::minutes(1)),
      mailsFromAddress_(settings_.mailsPerHour, std::chrono::hours(1)),
      mailsToRecipient_(settings_.mailsPerHour, std::chrono::hours(1)),
      uploadsFromAddress_(settings_.uploadsPerHour, std::chrono::hours(1)),
      uploadsFromDevice_(settings_.uploadsPerHour, std::chrono::hours(1)),
      uploadBytesFromAddress_(settings_.uploadBytesPerHour, std::chrono::hours(1)),
      buildRequestsFromAddress_(settings_.buildRequestsPerHour, std::chrono::hours(1)),
      registrationsFromAddress_(settings_.registrationsPerMinute, std::chrono::minutes(1)) {}

ForgeonService::~ForgeonService() { stop(); }

// Runs in order of dependence: settings, database, folders, routes, port, build workers, and
// requests last. server_ is set only after all of them succeeded, so after a failed start stop()
// has nothing to do and start() may be tried again. The result is the port actually bound.
Result<int> ForgeonService::start() {
    using R = Result<int>;
    if (server_) return R::failure("service already started");
    if (auto valid = validateSettings(settings_); !valid) return R::failure(valid.error());
    if (auto opened = database_.open(settings_.dbFile); !opened) return R::failure(opened.error());
    if (auto prepared = archives_.prepare(); !prepared) return R::failure(prepared.error());

    registerRoutes();
    HttpServerOptions options;
    options.host = settings_.listenHost;
    options.port = settings_.listenPort;
    options.eventLoops = settings_.eventLoops;
    options.headerTimeout = settings_.headerTimeout;
    options.bodyTimeout = settings_.bodyTimeout;
    options.connectionsPerAddress = settings_.connectionsPerAddress;
    // The router hands out pointers into the route tables, so the tables must be complete before
    // the server runs and stay unchanged while it does.
    options.router = [this](std::string_view method, std::string_view path) { return findRoute(method, path); };
    // Lets the transport write a file part straight into the archive store's incoming area instead
    // of holding it in memory.
    options.spool = [this]() -> Result<SpoolFile> {
        auto incoming = archives_.createIncoming();
        if (!incoming) return Result<SpoolFile>::failure(incoming.error());
        return Result<SpoolFile>::success({incoming.value().first, incoming.value().second});
    };
    auto server = std::make_unique<HttpServer>(std::move(options));
    const std::string where = settings_.listenHost + ":" + std::to_string(settings_.listenPort);
    // Binding comes before the address is composed: with port 0 the real port is known only now,
    // and the build workers need it in their base address.
    auto bound = server->bind();
    if (!bound) return R::failure("cannot listen on " + where + ": " + bound.error());
    port_ = bound.value();
    if (!isLoopbackHost(settings_.listenHost))
        spdlog::warn("listening on {}, which is reachable from other machines", settings_.listenHost);
    publicUrl_ = settings_.publicUrl;
    while (!publicUrl_.empty() && publicUrl_.back() == '/') publicUrl_.pop_back();
    if (publicUrl_.empty()) {
        // A host with a colon in it is an IPv6 address and needs brackets, or its last group would
        // run into the port.
        const bool v6 = settings_.listenHost.find(':') != std::string::npos;
        publicUrl_ = "http://" + (v6 ? "[" + settings_.listenHost + "]" : settings_.listenHost) + ":" +
                     std::to_string(port_);
    }
    // With no build workers builds_ stays null: requests are still recorded, but nothing in this
    // process builds them.
    if (settings_.buildWorkers > 0) {
        BuildWorkerOptions build;
        std::error_code ignored;
        // The path of the running program is handed over for finding the builder; if the link
        // cannot be read, that path is empty.
        build.builder = resolveBuilder(settings_.builder, std::filesystem::read_symlink("/proc/self/exe", ignored));
        build.limits.timeLimit = settings_.buildTimeout;
        build.limits.fileSizeLimit = settings_.buildSizeLimit;
        build.threads = settings_.buildWorkers;
        build.workerName = workerName();
        build.bundleFolder = settings_.filesDir / bundleFolderName;
        build.versionFolder = archives_.versionFolder();
        build.scratchFolder = settings_.filesDir / scratchFolderName;
        build.baseUrl = publicUrl_;
        build.mailSender = settings_.smtp.senderAddress();
        build.mailSenderName = settings_.smtp.senderName;
        // Held in a local until it has started, so a worker that failed to start never becomes
        // builds_.
        auto worker = std::make_unique<BuildWorker>(database_, mailer_, std::move(build));
        if (auto started = worker->start(); !started) return R::failure(started.error());
        builds_ = std::move(worker);
    }
    server->start();
    server_ = std::move(server);
    // running_ is shared with wait() and stop(), which may run on other threads, so it changes
    // under the mutex.
    std::lock_guard lock(runningMutex_);
    running_ = true;
    return R::success(port_);
}

// Takes over the descriptor in either case: it is closed here when the service is not running, and
// handed to the server otherwise.
Status ForgeonService::serveConnection(int fd, const std::string& peer) {
    if (!server_) {
        ::close(fd);
        return failed("the service is not running");
    }
    return server_->adopt(fd, peer);
}

// The server stops first, so no request is left to wake the build workers while they shut down.
// server_ stays set afterwards, which means a stopped service cannot be started again.
void ForgeonService::stop() {
    if (!server_) return;
    server_->stop();
    if (builds_) builds_->stop();
    std::lock_guard lock(runningMutex_);
    running_ = false;
    runningChanged_.notify_all();
}

void ForgeonService::wait() {
    std::unique_lock lock(runningMutex_);
    // The condition covers spurious wake-ups and also returns at once when the service has already
    // stopped.
    runningChanged_.wait(lock, [this] { return !running_; });
}

// Builds a route with the form limit for both the whole body and its text. A null handler leaves
// the route without one, for the caller to fill in when it needs the full reply, for example to
// send a file.
Route ForgeonService::formRoute(Handler handler, Execution execution) {
    Route route;
    route.bodyLimit = settings_.formLimit;
    route.textLimit = settings_.formLimit;
    route.execution = execution;
    if (handler)
        route.handler = [this, handler](ServiceRequest& req, ServiceReply& reply) {
            (this->*handler)(req, reply.response);
        };
    return route;
}

void ForgeonService::registerRoutes() {
    // start() may come here a second time after a failed attempt, so the tables are rebuilt from
    // nothing.
    postRoutes_.clear();
    getRoutes_.clear();
    // Handlers that use the database run as Worker or Mail; the Inline ones below do no database
    // work.
    postRoutes_[serviceFolder + "playersData.php"] = formRoute(&ForgeonService::handleRegistration, Execution::Worker);
    postRoutes_[serviceFolder + "gameDataAccess.php"] = formRoute(&ForgeonService::handleGameData, Execution::Worker);
    postRoutes_[serviceFolder + "kelForum.php"] = formRoute(&ForgeonService::handleForum, Execution::Worker);
    postRoutes_[mailFolder + "KelMailer.php"] = formRoute(&ForgeonService::handleMailer, Execution::Mail);

    // Archives are written to disk as they arrive; only their few text fields are held in memory.
    Route upload = formRoute(&ForgeonService::handleUpload, Execution::Worker);
    // The limit applies to the whole multipart body, so it leaves 64 KiB for the part headers and
    // fields. The file itself is held to the exact limit in handleUpload().
    upload.bodyLimit = settings_.uploadLimit + multipartSlack;
    upload.textLimit = std::min<std::size_t>(settings_.formLimit, multipartSlack);
    upload.spoolFilePart = true;
    // Counted before the body is read, so a client over its quota sends nothing to the disk.
    upload.admit = [this](const ServiceRequest& req) -> std::optional<Refusal> {
        if (!uploadsFromAddress_.allow(req.remote_addr))
            return Refusal{429, "refused: too many uploads from this address; wait an hour"};
        // A chunked upload has no length yet; its stored size is charged once it has arrived.
        if (!uploadBytesFromAddress_.spend(req.remote_addr, announcedLength(req).value_or(0))) return bytesRefusal;
        // No refusal means the body may be read.
        return std::nullopt;
    };
    postRoutes_[serviceFolder + "UploadBinaryFile.php"] = std::move(upload);

    Route mailSwitch = formRoute(nullptr, Execution::Inline);
    mailSwitch.handler = [this](ServiceRequest&, ServiceReply& reply) {
        reply.response.set_content(settings_.mailSwitch, textType);
    };
    getRoutes_[serviceFolder + "checkForSendMailToKel.txt"] = std::move(mailSwitch);
    getRoutes_["/_dev/geolocation"] = formRoute(&ForgeonService::handleGeolocation, Execution::Inline);
    getRoutes_["/_dev/ipecho"] = formRoute(&ForgeonService::handleIpEcho, Execution::Inline);
    getRoutes_["/api/v1.5/tr/translate"] = formRoute(&ForgeonService::handleTranslate, Execution::Inline);

    getRoutes_[std::string(BuildPages::listPath)] = formRoute(&ForgeonService::handleBuildList, Execution::Worker);
    // Paths that carry an id or a file name cannot be looked up by exact text, so this route and
    // the two after it are separate members that findRoute() matches by prefix.
    buildRoute_ = formRoute(nullptr, Execution::Worker);
    buildRoute_.handler = [this](ServiceRequest& req, ServiceReply& reply) { handleBuild(req, reply); };

    playRoute_ = formRoute(nullptr, Execution::Worker);
    playRoute_.handler = [this](ServiceRequest& req, ServiceReply& reply) { handlePlay(req, reply); };

    archiveRoute_ = formRoute(nullptr, Execution::Inline);
    archiveRoute_.handler = [this](ServiceRequest& req, ServiceReply& reply) { handleArchiveDownload(req, reply); };
}

// Tries the exact addresses first and then the prefixes. Methods other than GET and POST find
// nothing, and the result points into the service's own tables.
const Route* ForgeonService::findRoute(std::string_view method, std::string_view path) const {
    if (method == "POST") {
        const auto it = postRoutes_.find(path);
        return it == postRoutes_.end() ? nullptr : &it->second;
    }
    if (method != "GET") return nullptr;
    if (const auto it = getRoutes_.find(path); it != getRoutes_.end()) return &it->second;
    // The path has to be longer than the prefix: the bare folder address without a name is no
    // route. The two prefixes below follow the same rule.
    const std::string archivePrefix = serviceFolder + archiveFolderName + "/";
    if (path.size() > archivePrefix.size() && path.substr(0, archivePrefix.size()) == archivePrefix)
        return &archiveRoute_;
    const std::string_view buildsPrefix = BuildPages::buildsPath;
    if (path.size() > buildsPrefix.size() && path.substr(0, buildsPrefix.size()) == buildsPrefix) return &buildRoute_;
    const std::string_view playPrefix = BuildPages::playPath;
    if (path.size() > playPrefix.size() && path.substr(0, playPrefix.size()) == playPrefix) return &playRoute_;
    return nullptr;
}

bool ForgeonService::registrationPasswordMatches(const std::string& offered) const {
    // Comparing digests keeps the time independent of where the texts differ and of their lengths.
    const auto expected = sha256(settings_.registrationPassword);
    const auto given = sha256(offered);
    return CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

// Answers in a fixed order: password, name, quota, then the database. A wrong password is
// therefore reported before anything else about the request.
void ForgeonService::handleRegistration(const ServiceRequest& req, httplib::Response& res) {
    const auto password = field(req, "password");
    if (!password || !registrationPasswordMatches(*password)) {
        answer(res, 403, "refused: wrong registration password");
        return;
    }
    const std::string name = fieldOrEmpty(req, "name");
    if (name.empty()) {
        answer(res, 400, "refused: the field name is missing or empty");
        return;
    }
    // Counted after the password and name checks, so a refused attempt does not use up the
    // address's registrations.
    if (!registrationsFromAddress_.allow(req.remote_addr)) {
        answer(res, 429, "refused: too many registrations from this address; wait a minute");
        return;
    }
    // The values are matched by position, so their order has to follow the record's members.
    // Optional fields that were not sent are stored as empty text.
    const PlayerRecord player{name,
                              fieldOrEmpty(req, "country"),
                              fieldOrEmpty(req, "uniqueid"),
                              fieldOrEmpty(req, "email"),
                              fieldOrEmpty(req, "avatar"),
                              fieldOrEmpty(req, "coins"),
                              fieldOrEmpty(req, "platform")};
    // The insert itself reports a taken name; there is no lookup beforehand that another request
    // could slip in behind.
    const auto inserted = database_.insertPlayer(player);
    if (!inserted) {
        spdlog::error("player register: {}", inserted.error());
        answer(res, 500, "error: the player register is unavailable");
        return;
    }
    // The client treats any answer holding "false" as a refusal, so the success text must never hold it
    // (which is also why the name is not echoed back).
    if (inserted.value() == PlayerInsert::NameTaken) answer(res, 200, "false : the name is already taken");
    else answer(res, 200, "***OK*** player registered");
}

// One address serves two actions: "insert" records a build request, and "getLastRequestTime"
// returns the time of a device's latest one.
void ForgeonService::handleGameData(const ServiceRequest& req, httplib::Response& res) {
    const auto action = field(req, "action");
    if (!action) {
        answer(res, 400, "refused: the field action is missing");
        return;
    }
    if (*action == "insert") {
        // Twelve fields have to be present, though most may be empty. uploadToken is not among
        // them: a request without it is recorded with an empty digest.
        if (auto missing = firstMissing(req, {"name", "dataFileName", "gameType", "country", "description",
                                              "sceneName", "uniqueId", "gameName", "userIcon", "jobdone", "builded",
                                              "email"})) {
            answer(res, 400, "refused: the field " + *missing + " is missing");
            return;
        }
        // These four need a text as well; the fields checked above and not named here may be left
        // blank.
        if (auto empty = firstEmpty(req, {"name", "dataFileName", "uniqueId", "gameName"})) {
            answer(res, 400, "refused: the field " + *empty + " is empty");
            return;
        }
        // Comes after the field checks, so a malformed request does not count against the hourly
        // quota.
        if (!buildRequestsFromAddress_.allow(req.remote_addr)) {
            answer(res, 429, "refused: too many build requests from this address; wait an hour");
            return;
        }
        // Matched by position like the player record. The token is hashed the same way as in
        // handleUpload(), so the request and its upload can be tied together by comparing digests.
        BuildRequestRecord record{fieldOrEmpty(req, "name"),      fieldOrEmpty(req, "dataFileName"),
                                  fieldOrEmpty(req, "gameType"),  fieldOrEmpty(req, "country"),
                                  fieldOrEmpty(req, "description"), fieldOrEmpty(req, "sceneName"),
                                  fieldOrEmpty(req, "uniqueId"),  fieldOrEmpty(req, "gameName"),
                                  fieldOrEmpty(req, "userIcon"),  fieldOrEmpty(req, "jobdone"),
                                  fieldOrEmpty(req, "builded"),   fieldOrEmpty(req, "email"),
                                  0,                              req.remote_addr,
                                  std::nullopt,                   uploadTokenDigest(fieldOrEmpty(req, "uploadToken"))};
        if (auto stored = database_.insertBuildRequest(record); !stored) {
            spdlog::error("build request: {}", stored.error());
            answer(res, 500, "error: the build request could not be recorded");
            return;
        }
        // Woken only after the request is stored, so the worker finds it. Without build workers
        // there is nobody to wake.
        if (builds_) builds_->wake();
        answer(res, 200, "***OK*** build request recorded");
        return;
    }
    if (*action == "getLastRequestTime") {
        const std::string uniqueId = fieldOrEmpty(req, "uniqueId");
        if (uniqueId.empty()) {
            answer(res, 400, "refused: the field uniqueId is missing or empty");
            return;
        }
        const auto last = database_.lastBuildRequestTime(uniqueId);
        if (!last) {
            spdlog::error("build request lookup: {}", last.error());
            answer(res, 500, "error: the build requests are unavailable");
            return;
        }
        // A device without any request gets "0".
        answer(res, 200, std::to_string(last.value().value_or(0)));
        return;
    }
    answer(res, 400, "refused: unknown action");
}

// The transport has already written the file part to disk when this runs; the handler decides
// whether to keep it, records it and returns the token for the build request that follows.
void ForgeonService::handleUpload(const ServiceRequest& req, httplib::Response& res) {
    if (!req.is_multipart_form_data()) {
        answer(res, 400, "refused: expected a multipart form with a file part");
        return;
    }
    if (!req.hasSpooledFile) {
        answer(res, 400, "refused: the file part is missing");
        return;
    }
    // The field is optional; when sent, it has to name the one folder archives go to.
    if (const auto path = field(req, "path"); path && *path != archiveFolderName) {
        answer(res, 400, "refused: archives are stored in " + archiveFolderName + " only");
        return;
    }
    // The name comes from the client, so it is checked before it serves as a quota key or as the
    // name of a stored file.
    const std::string& name = req.spooledFileName;
    if (!ArchiveStore::isAcceptableName(name)) {
        answer(res, 400, "refused: the file name must be a bare name without path separators or control characters");
        return;
    }
    // The application names an archive after its player's unique id: UID_GAME_KelCompressed.zip.
    if (!uploadsFromDevice_.allow("device:" + name.substr(0, name.find('_')))) {
        // The key is the part before the first underscore: "u42_GAME_KelCompressed.zip" counts for
        // "device:u42". A name without an underscore counts as a whole.
        answer(res, 429, "refused: too many uploads for this player; wait an hour");
        return;
    }
    // The transport allowed some room around the file. With a limit of 65536 bytes the body may
    // hold 131072, so a file of 70000 bytes gets this far and is refused here.
    if (req.spooledBytes > settings_.uploadLimit) {
        answer(res, 413, "refused: the file is larger than " + std::to_string(settings_.uploadLimit) + " bytes");
        return;
    }
    // An upload with a length was charged at admission, and charging it again would count it
    // twice. One without a length was charged 0 there, so its real size is due now.
    if (!announcedLength(req) && !uploadBytesFromAddress_.spend(req.remote_addr, req.spooledBytes)) {
        answer(res, bytesRefusal.status, bytesRefusal.text);
        return;
    }
    const auto kept = archives_.keep(name, req.spooledFile);
    if (!kept) {
        spdlog::error("upload: {}", kept.error());
        answer(res, 500, "error: the file could not be stored");
        return;
    }
    // The token ties the upload to its sender: the request that follows presents it, so another device
    // behind the same address (NAT, a proxy) never gets this archive. Only its digest is kept.
    const std::string token = randomToken();
    // An empty token has an empty digest, which stands for no token at all, so an upload without a
    // real one is refused.
    if (token.empty()) {
        answer(res, 500, "error: the file could not be recorded");
        return;
    }
    // Two different tokens meet here: the one from keep() names the stored version, while the
    // digest at the end belongs to the sender's token.
    const ArchiveUploadRecord record{0, name, kept.value().token, static_cast<std::int64_t>(kept.value().bytes),
                                     req.remote_addr, uploadTokenDigest(token)};
    if (auto recorded = database_.insertArchiveUpload(record); !recorded) {
        // The version is on disk and published; only its tie to a later build request is missing.
        spdlog::error("upload record: {}", recorded.error());
        answer(res, 500, "error: the file could not be recorded");
        return;
    }
    // Old versions expire, so one name cannot fill the disk.
    if (const auto expired = database_.expireArchiveVersions(name, settings_.keptVersions); !expired)
        spdlog::error("upload expiry: {}", expired.error());
    else
        for (const auto& version : expired.value()) archives_.removeVersion(version);
    // The sender gets the token itself here, while the database holds just its digest, so it
    // cannot be looked up again later.
    answer(res, 200, "*OK* stored " + name + " (" + std::to_string(kept.value().bytes) + " bytes) upload=" + token);
}

void ForgeonService::handleArchiveDownload(const ServiceRequest& req, ServiceReply& reply) {
    const std::string prefix = serviceFolder + archiveFolderName + "/";
    // The clamp keeps substr() from throwing on a path shorter than the prefix; the name is then
    // empty and refused below.
    const std::string name = req.path.substr(std::min(prefix.size(), req.path.size()));
    if (!ArchiveStore::isAcceptableName(name)) {
        answer(reply.response, 400, "refused: not a bare file name");
        return;
    }
    auto archive = archives_.open(name);
    if (!archive) {
        answer(reply.response, 404, "not found");
        return;
    }
    reply.response.set_header("Content-Type", archiveContentType(name));
    // The open descriptor leaves with the reply, so it is not closed here.
    reply.fileFd = archive->fd;
    reply.fileSize = archive->bytes;
}

// Uses the worker's own rule for a job's folder, so that downloads look where the builder wrote.
std::filesystem::path ForgeonService::bundleFolder(std::int64_t requestId) const {
    return BuildWorker::jobFolder(settings_.filesDir / bundleFolderName, requestId);
}

// Returns the latest requests as JSON, up to the configured number.
void ForgeonService::handleBuildList(const ServiceRequest&, httplib::Response& res) {
    const auto jobs = database_.latestBuildJobs(settings_.listedBuilds);
    if (!jobs) {
        spdlog::error("builds: {}", jobs.error());
        answer(res, 500, "error: the build requests are unavailable");
        return;
    }
    res.set_content(BuildPages::listJson(publicUrl_, jobs.value()), "application/json");
}

// "<id>" is the request's status page, "<id>/<bundle>" its bundle once ready.
void ForgeonService::handleBuild(const ServiceRequest& req, ServiceReply& reply) {
    auto& res = reply.response;
    // findRoute() has matched the prefix, so what is left is the id and perhaps a name: "17" asks
    // for the page of request 17, and "17/x" for its file x.
    const std::string_view rest = std::string_view(req.path).substr(BuildPages::buildsPath.size());
    const auto slash = rest.find('/');
    const auto id = requestIdOf(rest.substr(0, slash));
    if (!id) {
        answer(res, 404, "not found");
        return;
    }
    // Two outcomes have to be told apart: a failed lookup is a 500, while a lookup that worked but
    // found no request is a 404.
    const auto job = database_.buildJob(*id);
    if (!job) {
        spdlog::error("builds: {}", job.error());
        answer(res, 500, "error: the build requests are unavailable");
        return;
    }
    if (!job.value()) {
        answer(res, 404, "no build request " + std::to_string(*id));
        return;
    }
    if (slash == std::string_view::npos) {
        res.set_content(BuildPages::statusPage(publicUrl_, *job.value()), "text/html; charset=utf-8");
        return;
    }
    const std::string_view name = rest.substr(slash + 1);
    // The name has to equal the one recorded for this request as well as look like a bundle name,
    // so text from the address cannot select another file in the folder.
    if (job.value()->state != BuildState::Ready || name != job.value()->bundle || !BuildPages::isBundleName(name)) {
        answer(res, 404, "not found");
        return;
    }
    // Sent from the file by the event loop, never read into memory here.
    const auto file = bundleFolder(*id) / std::string(name);
    // Size and type are read from the open descriptor and not from the path, so they describe the
    // very file that will be sent, even if the path is replaced meanwhile.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // This is the one path after a successful open that closes the descriptor; below it goes
        // out with the reply.
        if (fd >= 0) ::close(fd);
        spdlog::error("builds: the bundle of request {} is missing", *id);
        answer(res, 404, "not found");
        return;
    }
    res.set_header("Content-Type", "application/gzip");
    res.set_header("Content-Disposition", "attachment; filename=\"" + std::string(name) + "\"");
    reply.fileFd = fd;
    reply.fileSize = static_cast<std::uint64_t>(info.st_size);
}

// "<id>/" and "<id>/<file>": the page of a ready browser build, its files sent as the builder left
// them in the job's folder (play/), gzip-compressed where the browser takes that.
void ForgeonService::handlePlay(const ServiceRequest& req, ServiceReply& reply) {
    auto& res = reply.response;
    const std::string_view rest = std::string_view(req.path).substr(BuildPages::playPath.size());
    const auto slash = rest.find('/');
    const auto id = requestIdOf(rest.substr(0, slash));
    if (!id) {
        answer(res, 404, "not found");
        return;
    }
    if (slash == std::string_view::npos) {
        // The page's files are named relative to its folder, so the folder's address ends in "/".
        res.status = 301;
        // The address is rebuilt from the parsed number, so none of the client's own text is sent
        // back in the header.
        res.set_header("Location", std::string(BuildPages::playPath) + std::to_string(*id) + "/");
        return;
    }
    std::string_view name = rest.substr(slash + 1);
    // "17/" asks for the page itself.
    if (name.empty()) name = "index.html";
    // A deeper path such as "17/a/b" gives the name "a/b", which is not in the table, so it ends
    // as not found below.
    const PlayFile* served = PlayFile::named(name);
    const auto job = database_.buildJob(*id);
    if (!job) {
        spdlog::error("builds: {}", job.error());
        answer(res, 500, "error: the build requests are unavailable");
        return;
    }
    // An unknown file, an unknown request and a request without a playable page all give the same
    // answer.
    if (!served || !job.value() || BuildPages::playAddress(publicUrl_, *job.value()).empty()) {
        answer(res, 404, "not found");
        return;
    }
    const auto folder = bundleFolder(*id) / "play";
    const bool gzip = acceptsGzip(req.get_header_value("Accept-Encoding"));
    // Each file is looked for in the form the browser takes: "game.js.gz" with gzip and "game.js"
    // without. If that form is missing the answer is 404; the other form is not tried.
    const auto file = folder / (std::string(name) + (gzip ? ".gz" : ""));
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) ::close(fd);
        spdlog::error("builds: the page file {} of request {} is missing", name, *id);
        answer(res, 404, "not found");
        return;
    }
    // The type describes the unpacked content, so it is the same for both forms; Content-Encoding
    // tells the browser to unpack.
    res.set_header("Content-Type", served->type);
    if (gzip) res.set_header("Content-Encoding", "gzip");
    // The same address has two possible bodies, and Vary keeps a cache from giving the compressed
    // one to a browser that did not ask for it.
    res.set_header("Vary", "Accept-Encoding");
    // The page is looked at again on every visit; the files it names change only with a new build
    // of the request, so a browser keeps them an hour.
    res.set_header("Cache-Control", name == "index.html" ? "no-cache" : "public, max-age=3600");
    // Makes the browser keep to the declared type instead of guessing one from the content.
    res.set_header("X-Content-Type-Options", "nosniff");
    reply.fileFd = fd;
    // With gzip this is the compressed size, which is what goes over the wire.
    reply.fileSize = static_cast<std::uint64_t>(info.st_size);
}

// Stores a post or lists the latest ones, depending on the action. Fields are cleaned when they
// are stored, so the listing can join them without further checks.
void ForgeonService::handleForum(const ServiceRequest& req, httplib::Response& res) {
    const auto action = field(req, "action");
    if (!action) {
        answer(res, 400, "refused: the field action is missing");
        return;
    }
    if (*action == "insert") {
        // Counted before the fields are looked at, so a post refused further down still uses up
        // part of the address's allowance.
        if (!boardPosts_.allow(req.remote_addr)) {
            answer(res, 429, "refused: too many messages from this address; wait a minute");
            return;
        }
        const ForumMessageRecord message{boardField(fieldOrEmpty(req, "name")),     boardField(fieldOrEmpty(req, "country")),
                                         boardField(fieldOrEmpty(req, "email")),    boardField(fieldOrEmpty(req, "avatar")),
                                         boardField(fieldOrEmpty(req, "platform")), boardField(fieldOrEmpty(req, "emoticon")),
                                         boardField(fieldOrEmpty(req, "message"))};
        // Tested after cleaning: a name such as "##" is empty by now and is refused like a missing
        // one.
        if (message.name.empty() || message.message.empty()) {
            answer(res, 400, "refused: a message needs a name and a text");
            return;
        }
        // Every post is in every list answer: a long one would make each of them long.
        if (message.message.size() > boardMessageBytes || message.name.size() > boardFieldBytes ||
            message.country.size() > boardFieldBytes || message.email.size() > boardFieldBytes ||
            message.avatar.size() > boardFieldBytes || message.platform.size() > boardFieldBytes ||
            message.emoticon.size() > boardFieldBytes) {
            answer(res, 413, "refused: a message may hold " + std::to_string(boardMessageBytes) + " bytes and each other field " +
                                 std::to_string(boardFieldBytes));
            return;
        }
        if (auto stored = database_.insertForumMessage(message); !stored) {
            spdlog::error("board: {}", stored.error());
            answer(res, 500, "error: the message could not be stored");
            return;
        }
        answer(res, 200, "*OK* message stored");
        return;
    }
    if (*action == "getData") {
        // The number of messages is capped by the settings, which together with the length limits
        // on posts bounds the size of this answer.
        const auto messages = database_.latestForumMessages(settings_.boardMessages);
        if (!messages) {
            spdlog::error("board: {}", messages.error());
            answer(res, 500, "error: the board is unavailable");
            return;
        }
        // Each message becomes one line of seven fields, for example "Ann#IT#none#3#1#0#hello". An
        // empty board gives an empty text with status 200.
        std::string lines;
        // Posters' addresses stay private: the list carries "none", what the application itself sends.
        for (const auto& m : messages.value())
            lines += m.name + "#" + m.country + "#none#" + m.avatar + "#" + m.platform + "#" + m.emoticon + "#" +
                     m.message + "\n";
        answer(res, 200, lines);
        return;
    }
    answer(res, 400, "refused: unknown action");
}

// Every check has to pass before a mail goes out: plain addresses, both quotas, and a recent build
// request that names the recipient.
void ForgeonService::handleMailer(const ServiceRequest& req, httplib::Response& res) {
    OutboxRecord mail{fieldOrEmpty(req, "mailFrom"), fieldOrEmpty(req, "mailFromName"), fieldOrEmpty(req, "emailTo"),
                      fieldOrEmpty(req, "subject"),  fieldOrEmpty(req, "body"),         fieldOrEmpty(req, "imageBelow"),
                      OutboxStatus::Kept};
    if (!MailSender::isPlainAddress(mail.emailTo)) {
        answer(res, 400, "refused: emailTo must be one plain address");
        return;
    }
    // The sender may be left out; only one that was given has to be a plain address.
    if (!mail.mailFrom.empty() && !MailSender::isPlainAddress(mail.mailFrom)) {
        answer(res, 400, "refused: mailFrom must be one plain address");
        return;
    }
    // The recipient's quota is consulted only when the sending address is within its own, so a
    // client over its limit does not use up somebody else's allowance.
    if (!mailsFromAddress_.allow(req.remote_addr) || !mailsToRecipient_.allow(mail.emailTo)) {
        answer(res, 429, "refused: too many mails; wait an hour");
        return;
    }
    // The script sends the service's own mail only: one confirmation per build request just recorded,
    // to the address that request names. Anything else would relay mail for whoever asks.
    const auto since = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch() - confirmationWindow)
                           .count();
    // Claimed before the mail is delivered, so the right to send is settled before anything leaves
    // the service.
    const auto claimed = database_.claimRequestConfirmation(mail.emailTo, since);
    if (!claimed) {
        spdlog::error("mailer: {}", claimed.error());
        answer(res, 500, "error: the build requests are unavailable");
        return;
    }
    // A lookup that worked but claimed nothing is a refusal, not a service error.
    if (!claimed.value()) {
        answer(res, 403, "refused: no build request just recorded names this recipient");
        return;
    }
    // Two levels of result: a failure here means the mail could not even be kept and gives 500,
    // while a mail the delivery refused is reported in the value and gives 502 below.
    const auto delivered = mailer_.deliver(mail);
    if (!delivered) {
        spdlog::error("outbox: {}", delivered.error());
        answer(res, 500, "error: the mail could not be kept");
        return;
    }
    switch (delivered.value().delivery) {
    case MailDelivery::Sent: answer(res, 200, "*OK* mail sent"); break;
    case MailDelivery::Kept: answer(res, 200, "*OK* mail kept in the outbox"); break;
    case MailDelivery::Refused:
        spdlog::error("mailer: {}", delivered.value().error);
        answer(res, 502, "FAIL : the mail could not be sent");
        break;
    }
}

// The country comes from the settings and is the same for every caller; the request is not looked
// at.
void ForgeonService::handleGeolocation(const ServiceRequest&, httplib::Response& res) {
    res.set_content("{\"country\": \"" + settings_.country + "\"}", "application/json");
}

void ForgeonService::handleIpEcho(const ServiceRequest& req, httplib::Response& res) {
    // The address is the one the connection was accepted with, escaped like any other text placed
    // in markup.
    res.set_content("<html><head><title>Current IP Check</title></head><body>Current IP Address: " +
                        xmlEscaped(req.remote_addr) + "</body></html>",
                    "text/html; charset=utf-8");
}

void ForgeonService::handleTranslate(const ServiceRequest& req, httplib::Response& res) {
    const char* xmlType = "text/xml; charset=utf-8";
    // Only an absent text is an error; an empty one is answered with an empty translation. The
    // error is XML as well, so the client can parse either answer the same way.
    if (!req.has_param("text")) {
        res.status = 400;
        res.set_content("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Error code=\"400\" message=\"missing text\"/>",
                        xmlType);
        return;
    }
    // The language pair is just echoed in the answer, so its value has no effect on the text.
    const std::string lang = req.has_param("lang") ? req.get_param_value("lang") : std::string("en-en");
    // A stand-in translator: the text comes back unchanged in the service's answer shape.
    res.set_content("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Translation code=\"200\" lang=\"" +
                        xmlEscaped(lang) + "\"><text>" + xmlEscaped(req.get_param_value("text")) +
                        "</text></Translation>",
                    xmlType);
}

} // namespace forgeon::service
