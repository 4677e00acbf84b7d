// The service's routes: uploads and downloads of archives.
#include "routes/ForgeonService.h"

#include "routes/RouteForms.h"

#include "base/RandomToken.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fcntl.h>

namespace forgeon::service {

using namespace routes;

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
    // The application names an archive after its player's unique id: UID_GAME_KelCompressed.zip.
    if (!uploadsFromDevice_.allow("device:" + name.substr(0, name.find('_')))) {
        answer(res, 429, "refused: too many uploads for this player; wait an hour");
        return;
    }
    if (req.spooledBytes > settings_.uploadLimit) {
        answer(res, 413, "refused: the file is larger than " + std::to_string(settings_.uploadLimit) + " bytes");
        return;
    }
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
    if (token.empty()) {
        answer(res, 500, "error: the file could not be recorded");
        return;
    }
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
    answer(res, 200, "*OK* stored " + name + " (" + std::to_string(kept.value().bytes) + " bytes) upload=" + token);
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

}  // namespace forgeon::service
