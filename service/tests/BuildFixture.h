/*
 * Drives the service over HTTP as a client would and looks straight into its database for the
 * outcome. A test uploads an archive, records a request that names it, and hands the returned id
 * to ended(), which polls until the job's end state and its mail are both there. Trouble on the
 * way is thrown as an exception, since a fatal gtest assertion works only in functions that return
 * void.
 */
#pragma once
// The service with its build worker: uploads an archive, records a request for it and waits for the
// request's job to end, as the application and a player's browser would.

#include "ServiceFixture.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

namespace forgeon::service::testing {

// Binary mode keeps the bytes unchanged; a file that cannot be opened gives an empty string.
inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class BuildFixture : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        settings_.buildWorkers = 1;
        settings_.publicUrl = "https://builds.forgeon.example/";
    }

    // The platform goes into the TYPE field; the other fields are fixed.
    static std::string description(const std::string& platform) {
        return "TYPE=" + platform + "$SANDBOX=Unknown$GENERIC=NULL$IPADDR=203.0.113.7$VERSION=1.0$BUILD=3$BUNDLEID=$NONE=N";
    }

    httplib::Response upload(const std::string& name, const std::string& bytes) {
        httplib::MultipartFormDataItems items = {
            {"path", "gamesDataFiles", "", ""},
            {"frameCount", "0", "", ""},
            {"file", bytes, name, "application/octet-stream"},
        };
        // Only a missing answer throws; a refusal by the service comes back as a response whose
        // status the caller checks.
        auto result = http().Post((serviceFolder + "UploadBinaryFile.php").c_str(), items);
        if (!result) throw std::runtime_error("transport error " + httplib::to_string(result.error()));
        return result.value();
    }

    // Records a request as the application does; returns the id of the newest job.
    std::int64_t request(const std::string& uid, const std::string& game, const std::string& platform,
                         const std::string& dataFileName, const std::string& email = "maker@example.com") {
        const auto answer = post("gameDataAccess.php", {{"action", "insert"},
                                                        {"name", "Mario"},
                                                        {"dataFileName", dataFileName},
                                                        {"gameType", "0"},
                                                        {"country", "IT"},
                                                        {"description", description(platform)},
                                                        {"sceneName", "NULL"},
                                                        {"uniqueId", uid},
                                                        {"gameName", game},
                                                        {"userIcon", "NULL"},
                                                        {"jobdone", "0"},
                                                        {"builded", "0"},
                                                        {"email", email}});
        // Success is read from the body, where the service writes ***OK***; the HTTP status is not
        // looked at.
        if (answer.body.find("***OK***") == std::string::npos) throw std::runtime_error("not recorded: " + answer.body);
        const auto jobs = service().database().buildJobs();
        if (!jobs || jobs.value().empty()) throw std::runtime_error("no job for the request");
        // buildJobs sorts by request id, so the last one is the newest. If two requests were
        // recorded at the same time, it could belong to the other one.
        return jobs.value().back().id;
    }

    // Uploads `bytes` as the request's archive, then records the request.
    std::int64_t uploadAndRequest(const std::string& game, const std::string& platform = "LINUX",
                                  const std::string& bytes = "PK\x05\x06 an archive") {
        // The upload and the request have to carry the same archive name, so it is put together
        // once here.
        const std::string archive = "uid7_" + game + "_KelCompressed.zip";
        if (upload(archive, bytes).status != 200) throw std::runtime_error("upload refused");
        return request("uid7", game, platform, archive);
    }

    std::optional<BuildJob> job(std::int64_t id) {
        auto found = service().database().buildJob(id);
        if (!found) throw std::runtime_error(found.error());
        return found.value();
    }

    // Waits until the job has ended and its mail is in the outbox.
    BuildJob ended(std::int64_t id, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            const auto current = job(id);
            // finishBuildJob stores the end state before claimBuildMail can hand out the mail, so
            // the state alone would come too early for a test that reads the mail.
            if (current && (current->state == BuildState::Ready || current->state == BuildState::Failed ||
                            current->state == BuildState::Waiting) &&
                mailFor(current->game))
                return *current;
            // At 50 ms between looks, the default limit of 20 seconds allows about 400 of them.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        throw std::runtime_error("the job of request " + std::to_string(id) + " did not end in time");
    }

    // The second mail about `game` (the build worker's subjects all end in " For : GAME").
    std::optional<OutboxRecord> mailFor(const std::string& game) {
        auto rows = service().database().outbox();
        if (!rows) throw std::runtime_error(rows.error());
        // The 7 is the length of " For : ". For Outbreak, with 8 characters, the last 15 of the
        // subject are compared. The size check comes first because the subtraction is unsigned and
        // would wrap on a shorter subject. The first match in the outbox's order is returned.
        for (const auto& mail : rows.value())
            if (mail.subject.size() >= game.size() + 7 &&
                mail.subject.compare(mail.subject.size() - game.size() - 7, std::string::npos, " For : " + game) == 0)
                return mail;
        return std::nullopt;
    }

    // The service's own path of an absolute address it made.
    std::string pathOf(const std::string& address) const {
        // The base has no closing slash, so the path keeps its leading one: the base followed by
        // /play/7/ gives /play/7/.
        const std::string base = "https://builds.forgeon.example";
        if (address.rfind(base, 0) != 0) throw std::runtime_error("not an address of the service: " + address);
        return address.substr(base.size());
    }
};

}  // namespace forgeon::service::testing
