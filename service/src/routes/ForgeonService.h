#pragma once
// The maker's web service as a whole: its store, mailer, archives, quotas, routes and transport.

#include "store/ArchiveStore.h"
#include "builds/BuildWorker.h"
#include "http/HttpServer.h"
#include "base/PostRateLimiter.h"
#include "store/ServiceDatabase.h"
#include "mail/ServiceMailer.h"
#include "base/ServiceResult.h"
#include "base/ServiceSettings.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace forgeon::service {

// The maker's web service: the scripts the application posts to, the files it fetches, and
// stand-ins for the public lookup and translation services.
class ForgeonService {
public:
    explicit ForgeonService(ServiceSettings settings);
    ~ForgeonService();
    ForgeonService(const ForgeonService&) = delete;
    ForgeonService& operator=(const ForgeonService&) = delete;

    // Opens the store, binds the socket and starts answering on a background thread.
    // Returns the bound port (useful when the settings ask for port 0).
    Result<int> start();

    // Stops answering and waits for running handlers; safe to call more than once.
    void stop();

    // Blocks until the listener has ended (stop() from another thread, or a listen failure).
    void wait();

    // Serves a connected socket as a client at the IPv4 address `peer` (after start()); takes `fd`.
    Status serveConnection(int fd, const std::string& peer);

    int port() const { return port_; }
    const ServiceSettings& settings() const { return settings_; }
    ServiceDatabase& database() { return database_; }
    const ArchiveStore& archives() const { return archives_; }
    // The build worker of a service with the worker role (none otherwise).
    BuildWorker* buildWorker() { return builds_.get(); }
    // The address players reach the service at, without a trailing slash (after start()).
    const std::string& publicUrl() const { return publicUrl_; }
    // Where the bundle of a build request is kept.
    std::filesystem::path bundleFolder(std::int64_t requestId) const;

private:
    using Handler = void (ForgeonService::*)(const ServiceRequest&, httplib::Response&);

    void registerRoutes();
    const Route* findRoute(std::string_view method, std::string_view path) const;
    Route formRoute(Handler handler, Execution execution);
    void handleRegistration(const ServiceRequest& req, httplib::Response& res);
    void handleGameData(const ServiceRequest& req, httplib::Response& res);
    void handleUpload(const ServiceRequest& req, httplib::Response& res);
    void handleArchiveDownload(const ServiceRequest& req, ServiceReply& reply);
    void handleBuildList(const ServiceRequest& req, httplib::Response& res);
    void handleBuild(const ServiceRequest& req, ServiceReply& reply);
    void handlePlay(const ServiceRequest& req, ServiceReply& reply);
    void handleForum(const ServiceRequest& req, httplib::Response& res);
    void handleMailer(const ServiceRequest& req, httplib::Response& res);
    void handleGeolocation(const ServiceRequest& req, httplib::Response& res);
    void handleIpEcho(const ServiceRequest& req, httplib::Response& res);
    void handleTranslate(const ServiceRequest& req, httplib::Response& res);

    bool registrationPasswordMatches(const std::string& offered) const;

    ServiceSettings settings_;
    ServiceDatabase database_;
    ServiceMailer mailer_;
    ArchiveStore archives_;
    PostRateLimiter boardPosts_;
    PostRateLimiter mailsFromAddress_;
    PostRateLimiter mailsToRecipient_;
    PostRateLimiter uploadsFromAddress_;
    PostRateLimiter uploadsFromDevice_;
    PostRateLimiter uploadBytesFromAddress_;
    PostRateLimiter buildRequestsFromAddress_;
    PostRateLimiter registrationsFromAddress_;
    std::map<std::string, Route, std::less<>> postRoutes_;
    std::map<std::string, Route, std::less<>> getRoutes_;
    Route archiveRoute_;
    Route buildRoute_;
    Route playRoute_;
    std::unique_ptr<BuildWorker> builds_;
    std::string publicUrl_;
    std::unique_ptr<HttpServer> server_;
    std::mutex runningMutex_;
    std::condition_variable runningChanged_;
    bool running_ = false;
    int port_ = -1;
};

}  // namespace forgeon::service
