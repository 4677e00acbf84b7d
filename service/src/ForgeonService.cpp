// Index: helpers (form fields, escaping, log-safe paths) - start/stop - routes and server hooks -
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
#include <sys/socket.h>

namespace forgeon::service {

namespace {

const std::string serviceFolder = "/_newapps/ForgeonNew/";
const std::string mailFolder = "/_newapps/PHPMailer/";
const std::string archiveFolderName = "gamesDataFiles";
constexpr std::size_t multipartSlack = 64u * 1024u;  // room for part headers around the file
constexpr std::size_t loggedPathLimit = 200;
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

// Route patterns are regular expressions; a literal path must not let "." match any character.
std::string literalPattern(const std::string& path) {
    std::string pattern;
    for (char c : path) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// Keeps one request on one log line whatever bytes the path holds.
std::string loggablePath(const std::string& path) {
    std::string out;
    for (char c : path.substr(0, loggedPathLimit)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 0x0f];
        } else {
            out += c;
        }
    }
    if (path.size() > loggedPathLimit) out += "...";
    return out;
}

std::size_t requestBytes(const httplib::Request& req) {
    std::size_t total = req.body.size();
    for (const auto& [name, part] : req.files) total += part.content.size();
    return total;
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
    : settings_(std::move(settings)), archives_(settings_.filesDir) {}

ForgeonService::~ForgeonService() { stop(); }

Result<int> ForgeonService::start() {
    using R = Result<int>;
    if (listener_.joinable()) return R::failure("service already started");
    if (auto valid = validateSettings(settings_); !valid) return R::failure(valid.error());
    if (auto opened = database_.open(settings_.dbFile); !opened) return R::failure(opened.error());
    if (auto prepared = archives_.prepare(); !prepared) return R::failure(prepared.error());

    registerRoutes();
    // The library's default also sets SO_REUSEPORT, which would let a second service share a port
    // that is already in use instead of failing to start.
    server_.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    const std::size_t bodyLimit = std::max(settings_.uploadLimit + multipartSlack, settings_.formLimit);
    server_.set_payload_max_length(bodyLimit);
    // A client that asks before sending a large body is told at once, instead of after the whole transfer.
    server_.set_expect_100_continue_handler([bodyLimit](const httplib::Request& req, httplib::Response& res) {
        const auto length = req.get_header_value<uint64_t>("Content-Length");
        if (length <= bodyLimit) return 100;
        answer(res, 413, "refused: the request is too large");
        return 413;
    });
    const std::string where = settings_.listenHost + ":" + std::to_string(settings_.listenPort);
    if (settings_.listenPort == 0) {
        port_ = server_.bind_to_any_port(settings_.listenHost);
    } else {
        port_ = server_.bind_to_port(settings_.listenHost, settings_.listenPort) ? settings_.listenPort : -1;
    }
    if (port_ < 0) return R::failure("cannot listen on " + where);
    if (!isLoopbackHost(settings_.listenHost))
        spdlog::warn("listening on {}, which is reachable from other machines", settings_.listenHost);

    started_ = true;
    listener_ = std::thread([this] {
        if (!server_.listen_after_bind()) spdlog::error("the service stopped listening unexpectedly");
        listenReturned_ = true;
    });
    return R::success(port_);
}

void ForgeonService::stop() {
    if (!listener_.joinable()) return;
    // stop() does nothing until the listener runs, so wait for it to get there.
    while (!server_.is_running() && !listenReturned_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_.stop();
    listener_.join();
}

void ForgeonService::wait() {
    if (!started_) return;
    while (!listenReturned_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void ForgeonService::registerRoutes() {
    using httplib::Request;
    using httplib::Response;
    auto route = [this](void (ForgeonService::*handler)(const Request&, Response&)) {
        return [this, handler](const Request& req, Response& res) { (this->*handler)(req, res); };
    };

    server_.Post(literalPattern(serviceFolder + "playersData.php"), route(&ForgeonService::handleRegistration));
    server_.Post(literalPattern(serviceFolder + "gameDataAccess.php"), route(&ForgeonService::handleGameData));
    server_.Post(literalPattern(serviceFolder + "UploadBinaryFile.php"), route(&ForgeonService::handleUpload));
    server_.Get(literalPattern(serviceFolder + archiveFolderName + "/") + "(.*)",
                route(&ForgeonService::handleArchiveDownload));
    server_.Post(literalPattern(serviceFolder + "kelForum.php"), route(&ForgeonService::handleForum));
    server_.Get(literalPattern(serviceFolder + "checkForSendMailToKel.txt"),
                [this](const Request&, Response& res) { res.set_content(settings_.mailSwitch, textType); });
    server_.Post(literalPattern(mailFolder + "KelMailer.php"), route(&ForgeonService::handleMailer));
    server_.Get(literalPattern("/_dev/geolocation"), route(&ForgeonService::handleGeolocation));
    server_.Get(literalPattern("/_dev/ipecho"), route(&ForgeonService::handleIpEcho));
    server_.Get(literalPattern("/api/v1.5/tr/translate"), route(&ForgeonService::handleTranslate));

    server_.set_error_handler([](const Request&, Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 404) res.set_content("not found", textType);
        else if (res.status == 413) res.set_content("refused: the request is too large", textType);
        else res.set_content("error " + std::to_string(res.status), textType);
    });
    server_.set_exception_handler([](const Request& req, Response& res, std::exception_ptr failure) {
        std::string what = "unknown failure";
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        spdlog::error("{} {} failed: {}", req.method, loggablePath(req.path), what);
        answer(res, 500, "error: the service failed to answer");
    });
    // Sizes only: bodies can hold the registration password or private mail.
    server_.set_logger([](const Request& req, const Response& res) {
        spdlog::info("{} {} {} in={}B out={}B", req.method, loggablePath(req.path), res.status, requestBytes(req),
                     res.body.size());
    });
}

bool ForgeonService::refuseOversizedForm(const httplib::Request& req, httplib::Response& res) const {
    if (requestBytes(req) <= settings_.formLimit) return false;
    answer(res, 413, "refused: the form is larger than " + std::to_string(settings_.formLimit) + " bytes");
    return true;
}

bool ForgeonService::registrationPasswordMatches(const std::string& offered) const {
    // Comparing digests keeps the time independent of where the texts differ and of their lengths.
    const auto expected = sha256(settings_.registrationPassword);
    const auto given = sha256(offered);
    return CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

void ForgeonService::handleRegistration(const httplib::Request& req, httplib::Response& res) {
    if (refuseOversizedForm(req, res)) return;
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

void ForgeonService::handleGameData(const httplib::Request& req, httplib::Response& res) {
    if (refuseOversizedForm(req, res)) return;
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
                                  fieldOrEmpty(req, "builded"),   fieldOrEmpty(req, "email")};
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

void ForgeonService::handleUpload(const httplib::Request& req, httplib::Response& res) {
    if (!req.is_multipart_form_data()) {
        answer(res, 400, "refused: expected a multipart form with a file part");
        return;
    }
    const auto part = req.files.find("file");
    if (part == req.files.end()) {
        answer(res, 400, "refused: the file part is missing");
        return;
    }
    if (const auto path = field(req, "path"); path && *path != archiveFolderName) {
        answer(res, 400, "refused: archives are stored in " + archiveFolderName + " only");
        return;
    }
    const auto& file = part->second;
    if (!ArchiveStore::isAcceptableName(file.filename)) {
        answer(res, 400, "refused: the file name must be a bare name without path separators or control characters");
        return;
    }
    if (file.content.size() > settings_.uploadLimit) {
        answer(res, 413, "refused: the file is larger than " + std::to_string(settings_.uploadLimit) + " bytes");
        return;
    }
    if (auto stored = archives_.store(file.filename, file.content); !stored) {
        spdlog::error("upload: {}", stored.error());
        answer(res, 500, "error: the file could not be stored");
        return;
    }
    answer(res, 200, "*OK* stored " + file.filename + " (" + std::to_string(file.content.size()) + " bytes)");
}

void ForgeonService::handleArchiveDownload(const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches.size() > 1 ? req.matches[1].str() : std::string();
    if (!ArchiveStore::isAcceptableName(name)) {
        answer(res, 400, "refused: not a bare file name");
        return;
    }
    auto bytes = archives_.load(name);
    if (!bytes) {
        answer(res, 404, "not found");
        return;
    }
    res.set_content(std::move(*bytes), archiveContentType(name));
}

void ForgeonService::handleForum(const httplib::Request& req, httplib::Response& res) {
    if (refuseOversizedForm(req, res)) return;
    const auto action = field(req, "action");
    if (!action) {
        answer(res, 400, "refused: the field action is missing");
        return;
    }
    if (*action == "insert") {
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
        const auto messages = database_.forumMessages();
        if (!messages) {
            spdlog::error("board: {}", messages.error());
            answer(res, 500, "error: the board is unavailable");
            return;
        }
        std::string lines;
        for (const auto& m : messages.value()) {
            lines += m.name + "#" + m.country + "#" + m.email + "#" + m.avatar + "#" + m.platform + "#" + m.emoticon +
                     "#" + m.message + "\n";
        }
        answer(res, 200, lines);
        return;
    }
    answer(res, 400, "refused: unknown action");
}

void ForgeonService::handleMailer(const httplib::Request& req, httplib::Response& res) {
    if (refuseOversizedForm(req, res)) return;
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

void ForgeonService::handleGeolocation(const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"country\": \"" + settings_.country + "\"}", "application/json");
}

void ForgeonService::handleIpEcho(const httplib::Request& req, httplib::Response& res) {
    res.set_content("<html><head><title>Current IP Check</title></head><body>Current IP Address: " +
                        xmlEscaped(req.remote_addr) + "</body></html>",
                    "text/html; charset=utf-8");
}

void ForgeonService::handleTranslate(const httplib::Request& req, httplib::Response& res) {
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
