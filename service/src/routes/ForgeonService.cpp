// The service's routes: start and stop, the route table.
#include "routes/ForgeonService.h"

#include "routes/RouteForms.h"

#include "builds/BuildPages.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace forgeon::service {

using namespace routes;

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
    publicUrl_ = settings_.publicUrl;
    while (!publicUrl_.empty() && publicUrl_.back() == '/') publicUrl_.pop_back();
    if (publicUrl_.empty()) {
        const bool v6 = settings_.listenHost.find(':') != std::string::npos;
        publicUrl_ = "http://" + (v6 ? "[" + settings_.listenHost + "]" : settings_.listenHost) + ":" +
                     std::to_string(port_);
    }
    if (settings_.buildWorkers > 0) {
        BuildWorkerOptions build;
        std::error_code ignored;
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
        auto worker = std::make_unique<BuildWorker>(database_, mailer_, std::move(build));
        if (auto started = worker->start(); !started) return R::failure(started.error());
        builds_ = std::move(worker);
    }
    server->start();
    server_ = std::move(server);
    std::lock_guard lock(runningMutex_);
    running_ = true;
    return R::success(port_);
}

Status ForgeonService::serveConnection(int fd, const std::string& peer) {
    if (!server_) {
        ::close(fd);
        return failed("the service is not running");
    }
    return server_->adopt(fd, peer);
}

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
    // Counted before the body is read, so a client over its quota sends nothing to the disk.
    upload.admit = [this](const ServiceRequest& req) -> std::optional<Refusal> {
        if (!uploadsFromAddress_.allow(req.remote_addr))
            return Refusal{429, "refused: too many uploads from this address; wait an hour"};
        // A chunked upload has no length yet; its stored size is charged once it has arrived.
        if (!uploadBytesFromAddress_.spend(req.remote_addr, announcedLength(req).value_or(0))) return bytesRefusal;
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
    buildRoute_ = formRoute(nullptr, Execution::Worker);
    buildRoute_.handler = [this](ServiceRequest& req, ServiceReply& reply) { handleBuild(req, reply); };

    playRoute_ = formRoute(nullptr, Execution::Worker);
    playRoute_.handler = [this](ServiceRequest& req, ServiceReply& reply) { handlePlay(req, reply); };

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
    const std::string_view buildsPrefix = BuildPages::buildsPath;
    if (path.size() > buildsPrefix.size() && path.substr(0, buildsPrefix.size()) == buildsPrefix) return &buildRoute_;
    const std::string_view playPrefix = BuildPages::playPath;
    if (path.size() > playPrefix.size() && path.substr(0, playPrefix.size()) == playPrefix) return &playRoute_;
    return nullptr;
}

}  // namespace forgeon::service
