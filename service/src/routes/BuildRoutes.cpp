// The service's routes: build requests, the list of builds, status pages, bundles and browser builds.
#include "routes/ForgeonService.h"

#include "routes/RouteForms.h"

#include "builds/BuildPages.h"

#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace forgeon::service {

using namespace routes;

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
        if (!buildRequestsFromAddress_.allow(req.remote_addr)) {
            answer(res, 429, "refused: too many build requests from this address; wait an hour");
            return;
        }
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
        answer(res, 200, std::to_string(last.value().value_or(0)));
        return;
    }
    answer(res, 400, "refused: unknown action");
}

std::filesystem::path ForgeonService::bundleFolder(std::int64_t requestId) const {
    return BuildWorker::jobFolder(settings_.filesDir / bundleFolderName, requestId);
}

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
    const std::string_view rest = std::string_view(req.path).substr(BuildPages::buildsPath.size());
    const auto slash = rest.find('/');
    const auto id = requestIdOf(rest.substr(0, slash));
    if (!id) {
        answer(res, 404, "not found");
        return;
    }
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
    if (job.value()->state != BuildState::Ready || name != job.value()->bundle || !BuildPages::isBundleName(name)) {
        answer(res, 404, "not found");
        return;
    }
    // Sent from the file by the event loop, never read into memory here.
    const auto file = bundleFolder(*id) / std::string(name);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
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
        res.set_header("Location", std::string(BuildPages::playPath) + std::to_string(*id) + "/");
        return;
    }
    std::string_view name = rest.substr(slash + 1);
    if (name.empty()) name = "index.html";
    const PlayFile* served = PlayFile::named(name);
    const auto job = database_.buildJob(*id);
    if (!job) {
        spdlog::error("builds: {}", job.error());
        answer(res, 500, "error: the build requests are unavailable");
        return;
    }
    if (!served || !job.value() || BuildPages::playAddress(publicUrl_, *job.value()).empty()) {
        answer(res, 404, "not found");
        return;
    }
    const auto folder = bundleFolder(*id) / "play";
    const bool gzip = acceptsGzip(req.get_header_value("Accept-Encoding"));
    const auto file = folder / (std::string(name) + (gzip ? ".gz" : ""));
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) ::close(fd);
        spdlog::error("builds: the page file {} of request {} is missing", name, *id);
        answer(res, 404, "not found");
        return;
    }
    res.set_header("Content-Type", served->type);
    if (gzip) res.set_header("Content-Encoding", "gzip");
    res.set_header("Vary", "Accept-Encoding");
    // The page is looked at again on every visit; the files it names change only with a new build
    // of the request, so a browser keeps them an hour.
    res.set_header("Cache-Control", name == "index.html" ? "no-cache" : "public, max-age=3600");
    res.set_header("X-Content-Type-Options", "nosniff");
    reply.fileFd = fd;
    reply.fileSize = static_cast<std::uint64_t>(info.st_size);
}

}  // namespace forgeon::service
