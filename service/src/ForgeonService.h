#pragma once

#include "ArchiveStore.h"
#include "ServiceDatabase.h"
#include "ServiceResult.h"
#include "ServiceSettings.h"

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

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

    // Stops answering and waits for the background thread; safe to call more than once.
    void stop();

    // Blocks until the listener has ended (stop() from another thread, or a listen failure).
    void wait();

    int port() const { return port_; }
    const ServiceSettings& settings() const { return settings_; }
    ServiceDatabase& database() { return database_; }
    const ArchiveStore& archives() const { return archives_; }

private:
    void registerRoutes();
    void handleRegistration(const httplib::Request& req, httplib::Response& res);
    void handleGameData(const httplib::Request& req, httplib::Response& res);
    void handleUpload(const httplib::Request& req, httplib::Response& res);
    void handleArchiveDownload(const httplib::Request& req, httplib::Response& res);
    void handleForum(const httplib::Request& req, httplib::Response& res);
    void handleMailer(const httplib::Request& req, httplib::Response& res);
    void handleGeolocation(const httplib::Request& req, httplib::Response& res);
    void handleIpEcho(const httplib::Request& req, httplib::Response& res);
    void handleTranslate(const httplib::Request& req, httplib::Response& res);

    // Refuses a plain form body above the form limit; true when it did.
    bool refuseOversizedForm(const httplib::Request& req, httplib::Response& res) const;
    bool registrationPasswordMatches(const std::string& offered) const;

    ServiceSettings settings_;
    ServiceDatabase database_;
    ArchiveStore archives_;
    httplib::Server server_;
    std::thread listener_;
    std::atomic<bool> started_{false};
    std::atomic<bool> listenReturned_{false};
    int port_ = -1;
};

} // namespace forgeon::service
