// Index: helpers (form fields, escaping) - start/stop - routes -
// registration - build requests - uploads and downloads - message board - mailer - stand-ins.
#include "ForgeonService.h"

#include "MailSender.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <initializer_list>
#include <optional>

namespace forgeon::service {

namespace {

const std::string serviceFolder = "/_newapps/ForgeonNew/";
const std::string mailFolder = "/_newapps/PHPMailer/";
const std::string archiveFolderName = "gamesDataFiles";
constexpr std::size_t multipartSlack = 64u * 1024u;  // room for part headers around the file
const char* const textType = "text/plain; charset=utf-8";

void answer(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text, textType);
}

// A form field from a URL-encoded body, the query, or a multipart text part.
std::optional<std::string> field(const httplib::Request& req, const std::string& name) {
    if (req.has_param(name)) return req.get_param_value(name);
    if (auto part = req.files.find(name); part != req.files.end()) return part->second.content;
    return std::nullopt;
}

std::string fieldOrEmpty(const httplib::Request& req, const std::string& name) {
    return field(req, name).value_or(std::string());
}

// The board's wire format splits lines at "\n" and fields at "#".
std::string boardField(std::string text) {
    std::erase_if(text, [](char c) { return c == '#' || c == '\r' || c == '\n'; });
    return text;
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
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
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".zip") == 0 ? "application/zip"
                                                                             : "application/octet-stream";
}

// Fields that must be present; the first missing one is named.
std::optional<std::string> firstMissing(const httplib::Request& req, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!field(req, name)) return std::string(name);
    return std::nullopt;
}

std::optional<std::string> firstEmpty(const httplib::Request& req, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (fieldOrEmpty(req, name).empty()) return std::string(name);
    return std::nullopt;
}

} // namespace

ForgeonService::ForgeonService(ServiceSettings settings)
    : settings_(std::move(settings)), archives_(settings_.filesDir),
      boardPosts_(settings_.boardPostsPerMinute, std::chrono::minutes(1)) {}

ForgeonService::~ForgeonService() { stop(); }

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
    options.router = [this](std::string_view method, std::string_view path) { return findRoute(method, path); };
    options.spool = [this]() -> Result<SpoolFile> {
        auto incoming = archives_.createIncoming();
        if (!incoming) return Result<SpoolFile>::failure(incoming.error());
        return Result<SpoolFile>::success({incoming.value().first, incoming.value().second});
    };
    auto server = std::make_unique<HttpServer>(std::move(options));
    const std::string where = settings_.listenHost + ":" + std::to_string(settings_.listenPort);
    auto bound = server->bind();
    if (!bound) return R::failure("cannot listen on " + where + ": " + bound.error());
    port_ = bound.value();
    if (!isLoopbackHost(settings_.listenHost))
        spdlog::warn("listening on {}, which is reachable from other machines", settings_.listenHost);
    server->start();
    server_ = std::move(server);
    std::lock_guard lock(runningMutex_);
    running_ = true;
    return R::success(port_);
}

void ForgeonService::stop() {
    if (!server_) return;
    server_->stop();
    std::lock_guard lock(runningMutex_);
    running_ = false;
    runningChanged_.notify_all();
}

void ForgeonService::wait() {
    std::unique_lock lock(runningMutex_);
    runningChanged_.wait(lock, [this] { return !running_; });
}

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
    postRoutes_.clear();
    getRoutes_.clear();
    postRoutes_[serviceFolder + "playersData.php"] = formRoute(&ForgeonService::handleRegistration, Execution::Worker);
    postRoutes_[serviceFolder + "gameDataAccess.php"] = formRoute(&ForgeonService::handleGameData, Execution::Worker);
    postRoutes_[serviceFolder + "kelForum.php"] = formRoute(&ForgeonService::handleForum, Execution::Worker);
    postRoutes_[mailFolder + "KelMailer.php"] = formRoute(&ForgeonService::handleMailer, Execution::Mail);

    // Archives are written to disk as they arrive; only their few text fields are held in memory.
    Route upload = formRoute(&ForgeonService::handleUpload, Execution::Worker);
    upload.bodyLimit = settings_.uploadLimit + multipartSlack;
    upload.textLimit = std::min<std::size_t>(settings_.formLimit, multipartSlack);
    upload.spoolFilePart = true;
    postRoutes_[serviceFolder + "UploadBinaryFile.php"] = std::move(upload);

    Route mailSwitch = formRoute(nullptr, Execution::Inline);
    mailSwitch.handler = [this](ServiceRequest&, ServiceReply& reply) {
        reply.response.set_content(settings_.mailSwitch, textType);
    };
    getRoutes_[serviceFolder + "checkForSendMailToKel.txt"] = std::move(mailSwitch);
    getRoutes_["/_dev/geolocation"] = formRoute(&ForgeonService::handleGeolocation, Execution::Inline);
    getRoutes_["/_dev/ipecho"] = formRoute(&ForgeonService::handleIpEcho, Execution::Inline);
    getRoutes_["/api/v1.5/tr/translate"] = formRoute(&ForgeonService::handleTranslate, Execution::Inline);

    archiveRoute_ = formRoute(nullptr, Execution::Inline);
    archiveRoute_.handler = [this](ServiceRequest& req, ServiceReply& reply) { handleArchiveDownload(req, reply); };
}

const Route* ForgeonService::findRoute(std::string_view method, std::string_view path) const {
    if (method == "POST") {
        const auto it = postRoutes_.find(path);
        return it == postRoutes_.end() ? nullptr : &it->second;
    }
    if (method != "GET") return nullptr;
    if (const auto it = getRoutes_.find(path); it != getRoutes_.end()) return &it->second;
    const std::string archivePrefix = serviceFolder + archiveFolderName + "/";
    if (path.size() > archivePrefix.size() && path.substr(0, archivePrefix.size()) == archivePrefix)
        return &archiveRoute_;
    return nullptr;
}

bool ForgeonService::registrationPasswordMatches(const std::string& offered) const {
    // Comparing digests keeps the time independent of where the texts differ and of their lengths.
    const auto expected = sha256(settings_.registrationPassword);
    const auto given = sha256(offered);
    return CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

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
    const PlayerRecord player{name,
                              fieldOrEmpty(req, "country"),
                              fieldOrEmpty(req, "uniqueid"),
                              fieldOrEmpty(req, "email"),
                              fieldOrEmpty(req, "avatar"),
                              fieldOrEmpty(req, "coins"),
                              fieldOrEmpty(req, "platform")};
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

void ForgeonService::handleGameData(const ServiceRequest& req, httplib::Response& res) {
    const auto action = field(req, "action");
    if (!action) {
        answer(res, 400, "refused: the field action is missing");
        return;
    }
    if (*action == "insert") {
        if (auto missing = firstMissing(req, {"name", "dataFileName", "gameType", "country", "description",
                                              "sceneName", "uniqueId", "gameName", "userIcon", "jobdone", "builded",
                                              "email"})) {
            answer(res, 400, "refused: the field " + *missing + " is missing");
            return;
        }
        if (auto empty = firstEmpty(req, {"name", "dataFileName", "uniqueId", "gameName"})) {
            answer(res, 400, "refused: the field " + *empty + " is empty");
            return;
        }
        BuildRequestRecord record{fieldOrEmpty(req, "name"),      fieldOrEmpty(req, "dataFileName"),
                                  fieldOrEmpty(req, "gameType"),  fieldOrEmpty(req, "country"),
                                  fieldOrEmpty(req, "description"), fieldOrEmpty(req, "sceneName"),
                                  fieldOrEmpty(req, "uniqueId"),  fieldOrEmpty(req, "gameName"),
                                  fieldOrEmpty(req, "userIcon"),  fieldOrEmpty(req, "jobdone"),
                                  fieldOrEmpty(req, "builded"),   fieldOrEmpty(req, "email"),
                                  0,                              req.remote_addr,
                                  std::nullopt};
        if (auto stored = database_.insertBuildRequest(record); !stored) {
            spdlog::error("build request: {}", stored.error());
            answer(res, 500, "error: the build request could not be recorded");
            return;
        }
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
        answer(res, 200, std::to_string(last.value().value_or(0)));
        return;
    }
    answer(res, 400, "refused: unknown action");
}

void ForgeonService::handleUpload(const ServiceRequest& req, httplib::Response& res) {
    if (!req.is_multipart_form_data()) {
        answer(res, 400, "refused: expected a multipart form with a file part");
        return;
    }
    if (!req.hasSpooledFile) {
        answer(res, 400, "refused: the file part is missing");
        return;
    }
    if (const auto path = field(req, "path"); path && *path != archiveFolderName) {
        answer(res, 400, "refused: archives are stored in " + archiveFolderName + " only");
        return;
    }
    const std::string& name = req.spooledFileName;
    if (!ArchiveStore::isAcceptableName(name)) {
        answer(res, 400, "refused: the file name must be a bare name without path separators or control characters");
        return;
    }
    if (req.spooledBytes > settings_.uploadLimit) {
        answer(res, 413, "refused: the file is larger than " + std::to_string(settings_.uploadLimit) + " bytes");
        return;
    }
    const auto kept = archives_.keep(name, req.spooledFile);
    if (!kept) {
        spdlog::error("upload: {}", kept.error());
        answer(res, 500, "error: the file could not be stored");
        return;
    }
    const ArchiveUploadRecord record{0, name, kept.value().token, static_cast<std::int64_t>(kept.value().bytes),
                                     req.remote_addr};
    if (auto recorded = database_.insertArchiveUpload(record); !recorded) {
        // The version is on disk and published; only its tie to a later build request is missing.
        spdlog::error("upload record: {}", recorded.error());
        answer(res, 500, "error: the file could not be recorded");
        return;
    }
    answer(res, 200, "*OK* stored " + name + " (" + std::to_string(kept.value().bytes) + " bytes)");
}

void ForgeonService::handleArchiveDownload(const ServiceRequest& req, ServiceReply& reply) {
    const std::string prefix = serviceFolder + archiveFolderName + "/";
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
    reply.fileFd = archive->fd;
    reply.fileSize = archive->bytes;
}

void ForgeonService::handleForum(const ServiceRequest& req, httplib::Response& res) {
    const auto action = field(req, "action");
    if (!action) {
        answer(res, 400, "refused: the field action is missing");
        return;
    }
    if (*action == "insert") {
        if (!boardPosts_.allow(req.remote_addr)) {
            answer(res, 429, "refused: too many messages from this address; wait a minute");
            return;
        }
        const ForumMessageRecord message{boardField(fieldOrEmpty(req, "name")),     boardField(fieldOrEmpty(req, "country")),
                                         boardField(fieldOrEmpty(req, "email")),    boardField(fieldOrEmpty(req, "avatar")),
                                         boardField(fieldOrEmpty(req, "platform")), boardField(fieldOrEmpty(req, "emoticon")),
                                         boardField(fieldOrEmpty(req, "message"))};
        if (message.name.empty() || message.message.empty()) {
            answer(res, 400, "refused: a message needs a name and a text");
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
        const auto messages = database_.latestForumMessages(settings_.boardMessages);
        if (!messages) {
            spdlog::error("board: {}", messages.error());
            answer(res, 500, "error: the board is unavailable");
            return;
        }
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

void ForgeonService::handleMailer(const ServiceRequest& req, httplib::Response& res) {
    OutboxRecord mail{fieldOrEmpty(req, "mailFrom"), fieldOrEmpty(req, "mailFromName"), fieldOrEmpty(req, "emailTo"),
                      fieldOrEmpty(req, "subject"),  fieldOrEmpty(req, "body"),         fieldOrEmpty(req, "imageBelow"),
                      OutboxStatus::Kept};
    if (!MailSender::isPlainAddress(mail.emailTo)) {
        answer(res, 400, "refused: emailTo must be one plain address");
        return;
    }
    if (!mail.mailFrom.empty() && !MailSender::isPlainAddress(mail.mailFrom)) {
        answer(res, 400, "refused: mailFrom must be one plain address");
        return;
    }
    const auto kept = database_.insertOutbox(mail);
    if (!kept) {
        spdlog::error("outbox: {}", kept.error());
        answer(res, 500, "error: the mail could not be kept");
        return;
    }
    if (!settings_.smtp.configured()) {
        answer(res, 200, "*OK* mail kept in the outbox");
        return;
    }
    // Mail leaves from the maker's own account; the form's address becomes the reply address so the
    // service cannot be used to send in someone else's name.
    const auto& sender = settings_.smtp.senderAddress();
    const MailMessage message{sender, mail.mailFromName.empty() ? settings_.smtp.senderName : mail.mailFromName,
                              mail.mailFrom == sender ? std::string() : mail.mailFrom, mail.emailTo, mail.subject,
                              mail.body};
    const auto sent = MailSender::send(settings_.smtp, message);
    const auto status = sent ? OutboxStatus::Sent : OutboxStatus::Failed;
    if (auto updated = database_.setOutboxStatus(kept.value(), status); !updated)
        spdlog::error("outbox: {}", updated.error());
    if (!sent) {
        spdlog::error("mailer: {}", sent.error());
        answer(res, 502, "FAIL : the mail could not be sent");
        return;
    }
    answer(res, 200, "*OK* mail sent");
}

void ForgeonService::handleGeolocation(const ServiceRequest&, httplib::Response& res) {
    res.set_content("{\"country\": \"" + settings_.country + "\"}", "application/json");
}

void ForgeonService::handleIpEcho(const ServiceRequest& req, httplib::Response& res) {
    res.set_content("<html><head><title>Current IP Check</title></head><body>Current IP Address: " +
                        xmlEscaped(req.remote_addr) + "</body></html>",
                    "text/html; charset=utf-8");
}

void ForgeonService::handleTranslate(const ServiceRequest& req, httplib::Response& res) {
    const char* xmlType = "text/xml; charset=utf-8";
    if (!req.has_param("text")) {
        res.status = 400;
        res.set_content("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Error code=\"400\" message=\"missing text\"/>",
                        xmlType);
        return;
    }
    const std::string lang = req.has_param("lang") ? req.get_param_value("lang") : std::string("en-en");
    // A stand-in translator: the text comes back unchanged in the service's answer shape.
    res.set_content("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Translation code=\"200\" lang=\"" +
                        xmlEscaped(lang) + "\"><text>" + xmlEscaped(req.get_param_value("text")) +
                        "</text></Translation>",
                    xmlType);
}

} // namespace forgeon::service
