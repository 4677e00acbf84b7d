#pragma once
// What the service shows of its build jobs: the status page of one request, the list of every request,
// the second mail, and the addresses they point to. Nothing here lists a mail address or the
// requester's network address.

#include "builds/BuildJob.h"
#include "store/ServiceDatabase.h"

#include <string>
#include <string_view>
#include <vector>

namespace forgeon::service {

class BuildPages {
public:
    // The folder below the service's address where builds are served.
    static constexpr std::string_view buildsPath = "/_newapps/ForgeonNew/builds/";
    static constexpr std::string_view listPath = "/_newapps/ForgeonNew/builds.json";
    // The folder below which each ready browser build is served as a page, "/play/<id>/".
    static constexpr std::string_view playPath = "/play/";

    // `baseUrl` is the service's public address without a trailing slash.
    static std::string statusAddress(const std::string& baseUrl, const BuildJob& job);
    // Empty unless the job is ready.
    static std::string bundleAddress(const std::string& baseUrl, const BuildJob& job);
    // Where a ready browser build plays ("<base>/play/<id>/"); empty for any other job.
    static std::string playAddress(const std::string& baseUrl, const BuildJob& job);

    // A bundle's file name as the builder must name it: letters, digits, ".", "_" and "-", not starting
    // with ".", ending in ".tar.gz".
    static bool isBundleName(std::string_view name);

    // How the state reads for a person ("waiting for a builder of WIN").
    static std::string stateText(const BuildJob& job);

    static std::string statusPage(const std::string& baseUrl, const BuildJob& job);
    static std::string listJson(const std::string& baseUrl, const std::vector<BuildJob>& jobs);

    // The second mail of a request, once its job has ended (ready, failed or waiting).
    static OutboxRecord endMail(const std::string& baseUrl, const BuildJob& job, const std::string& sender,
                                const std::string& senderName);

    static std::string htmlEscaped(std::string_view text);
};

}  // namespace forgeon::service
