#pragma once

#include "routes/ForgeonService.h"
#include "common/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace forgeon::service::testing {

inline const std::string serviceFolder = "/_newapps/ForgeonNew/";

// A command line of the program with its two required folders and `flags`.
inline std::vector<std::string> command(std::initializer_list<std::string> flags) {
    std::vector<std::string> args{"forgeon-service", "--db", "d.sqlite", "--files", "files"};
    args.insert(args.end(), flags);
    return args;
}

// Waits for something the service does on its own threads: true as soon as `holds()` is, false
// when `limit` passed first. (A generous limit costs nothing: a passing test never waits it out.)
template <class Condition>
bool waitUntil(Condition holds, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs the service in-process on a free loopback port; tests may change settings_ before the first request.
class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.listenHost = "127.0.0.1";
        // Port 0 lets the system choose a free port; start() returns the real one.
        settings_.listenPort = 0;
        settings_.dbFile = folder_.path() / "service.db";
        settings_.filesDir = folder_.path() / "files";
    }

    void TearDown() override {
        client_.reset();
        // The service is absent if no request was made, and may already have been stopped by the
        // test.
        if (service_) service_->stop();
    }

    httplib::Client& http() {
        // client_ is set last, so it being present means that the service has started.
        if (!client_) {
            service_ = std::make_unique<ForgeonService>(settings_);
            auto port = service_->start();
            if (!port) throw std::runtime_error("service did not start: " + port.error());
            client_ = std::make_unique<httplib::Client>("127.0.0.1", port.value());
            client_->set_read_timeout(30, 0);
        }
        return *client_;
    }

    ForgeonService& service() {
        http();
        return *service_;
    }

    // Posts a URL-encoded form and insists that the transport worked.
    httplib::Response post(const std::string& script, const httplib::Params& fields) {
        auto result = http().Post((serviceFolder + script).c_str(), fields);
        if (!result) throw std::runtime_error("transport error " + httplib::to_string(result.error()));
        return result.value();
    }

    // Records a build request naming `email`, as the application does before its confirmation mail.
    void recordBuildRequest(const std::string& email, const std::string& uniqueId = "uid1") {
        const auto answer = post("gameDataAccess.php",
                                 {{"action", "insert"}, {"name", "Mario"}, {"dataFileName", uniqueId + "_Castle.zip"},
                                  {"gameType", "0"}, {"country", "IT"}, {"description", "TYPE=APK"},
                                  {"sceneName", "NULL"}, {"uniqueId", uniqueId}, {"gameName", "Castle"},
                                  {"userIcon", "NULL"}, {"jobdone", "0"}, {"builded", "0"}, {"email", email}});
        if (answer.body != "***OK*** build request recorded")
            throw std::runtime_error("build request not recorded: " + answer.body);
    }

    httplib::Response get(const std::string& path) {
        auto result = http().Get(path.c_str());
        if (!result) throw std::runtime_error("transport error " + httplib::to_string(result.error()));
        return result.value();
    }

    // Declared first and so destroyed last, after the service that uses its files.
    TemporaryFolder folder_;
    ServiceSettings settings_;
    std::unique_ptr<ForgeonService> service_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace forgeon::service::testing
