/*
 * Gathers the client's web, mail and archive operations behind one set of static calls. Tasks step
 * their requests once per frame, while the plain functions that fetch, download or send mail block
 * their caller. Several tasks leave their outcome in the shared executedRequestResponce, so a
 * caller must read it before another such task overwrites it. Two other values pass between calls:
 * the country code kept in the preferences and the upload token kept per archive name, both of
 * which insertCompiledGameRequest adds to its form.
 */
#include "net/NetCommon.h"
#include "engine/core/ClassWideState.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <thread>

#include "engine/core/Time.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "net/HttpRequest.h"
#include "net/LinkOpener.h"
#include "net/MailText.h"
#include "net/Settings.h"
#include "net/SmtpSender.h"
#include "net/TimedRequest.h"
#include "net/WebAnswers.h"
#include "net/ZipArchive.h"

namespace forgeon::net {

namespace {

// GetCountryCodeViaIP writes this preference and insertCompiledGameRequest reads it, so both must
// use the same key.
constexpr const char* kCountryKey = "countryCode";

// The length 3 is given explicitly so that the zero byte counts as a forbidden character instead
// of ending the list. "game.zip" passes; "a/b.zip", ".." and an empty name do not.
bool isBareName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Returns an empty string for text that is all white space. For " a b " first is 1 and last is 3,
// so substr(1, 3) keeps "a b" with its inner space.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(first, last - first + 1);
}

// The token of each archive name's latest upload from this program, for the request that follows it.
std::map<std::string, std::string>& uploadTokens() {
    static std::map<std::string, std::string> tokens;
    return tokens;
}

// Runs a time-limited request frame by frame and leaves its response text; `progress` hears the
// body bytes sent after each frame's step.
engine::Task runTimed(std::unique_ptr<forgeon::net::HttpRequest> request, NetCommon::TransferProgress progress = {}) {
    // The loop steps first, reports second and tests the state last, so the counts after the final
    // step still reach the progress callback. A finished request ends without waiting for another
    // frame.
    forgeon::net::TimedRequest timed(std::move(request));
    for (;;) {
        const auto state = timed.step(engine::Time::deltaTime());
        if (progress && timed.request() != nullptr) {
            const auto sent = timed.request()->uploadProgress();
            progress(static_cast<std::uint64_t>(sent.sent), static_cast<std::uint64_t>(sent.total));
        }
        if (state != forgeon::net::TimedRequest::State::Running) break;
        co_await engine::nextFrame();
    }
    // Written only here, after the loop, so until the request ends the shared text still holds the
    // previous outcome.
    NetCommon::executedRequestResponce = forgeon::net::timedResponse(timed);
}

// Blocking GET; the answer, or nothing when the transport failed.
std::optional<std::string> fetchNow(const std::string& url) {
    // Blocks for as long as the transport allows, 30 seconds by default. An HTTP error status also
    // gives nothing, because error() is set for anything but 2xx.
    auto request = forgeon::net::HttpRequest::get(url);
    request->perform();
    if (!request->error().empty()) return std::nullopt;
    return request->text();
}

}  // namespace

std::string NetCommon::serviceUrl(const std::string& script) {
    return forgeon::net::Settings::shared().serviceFolderUrl() + script;
}

engine::Task NetCommon::insertNewPlayer(std::string _name, std::string _eMail, std::string _country,
                                        std::string _uniqueID, std::string _password, std::string _coins,
                                        std::string _platform, std::string _avatarFile) {
    const forgeon::net::HttpForm form = forgeon::net::registrationForm(
        {_name, _eMail, _country, _uniqueID, _password, _coins, _platform, _avatarFile});
    auto request = forgeon::net::HttpRequest::post(serviceUrl("playersData.php"), form);
    // No frame-based limit applies to this request, unlike those passed to runTimed; only the
    // transport's own timeout ends a silent exchange.
    request->start();
    while (!request->poll()) co_await engine::nextFrame();
    executedRequestResponce = forgeon::net::registrationResponse(request->error(), request->text());
}

engine::Task NetCommon::insertCompiledGameRequest(std::string playerName, std::string gameName, std::string uniqueId,
                                                  std::string eMail, std::string description,
                                                  std::string dataFileName) {
    // Empty until a country lookup has stored a code on this device.
    const std::string country = engine::Preferences::shared().getString(kCountryKey, "");
    forgeon::net::HttpForm form =
        forgeon::net::compiledGameForm({playerName, gameName, uniqueId, eMail, description, dataFileName}, country);
    // Names the archive this device just sent, so the service never ties the request to another
    // device's upload of the same name (behind the same address, say).
    if (const auto token = uploadTokens().find(dataFileName); token != uploadTokens().end())
        form.add("uploadToken", token->second);
    co_await runTimed(forgeon::net::HttpRequest::post(serviceUrl("gameDataAccess.php"), form));
}

engine::Task NetCommon::UploadFile(std::string fileAndPathToUpload, std::string _name, TransferProgress progress) {
    std::ifstream in(fileAndPathToUpload, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without end of file, so it is refused
    // here. An empty file leaves the stream good and is posted with no bytes.
    if (!in && !in.eof()) {
        spdlog::warn("upload: cannot read {}", fileAndPathToUpload);
        executedRequestResponce = "FAIL : cannot read " + fileAndPathToUpload;
        co_return;
    }
    co_await runTimed(
        forgeon::net::HttpRequest::post(serviceUrl("UploadBinaryFile.php"), forgeon::net::uploadForm(std::move(bytes), _name)),
        std::move(progress));
    // The token is inside the answer runTimed just stored, so it has to be taken out before
    // another request replaces that text.
    const std::string token = forgeon::net::uploadTokenOf(executedRequestResponce);
    // An answer without a token also forgets the earlier one; otherwise the next game request
    // would name an older upload of the same archive.
    if (token.empty()) uploadTokens().erase(_name);
    else uploadTokens()[_name] = token;
}

engine::Task NetCommon::GetCountryCodeViaIP() {
    auto request = forgeon::net::HttpRequest::get(forgeon::net::Settings::shared().get("geolocation.url"));
    request->start();
    while (!request->poll()) co_await engine::nextFrame();
    // A failed lookup stores the unknown-country value, replacing any code found earlier.
    const std::string code =
        request->error().empty() ? forgeon::net::parseCountryCode(request->text()) : std::string(forgeon::net::kUnknownCountry);
    engine::Preferences::shared().setString(kCountryKey, code);
}

// Asks a web page which address it sees, so the result is the public address and not that of a
// local interface. The call blocks.
std::string NetCommon::LocalIPAddress() {
    const auto page = fetchNow(forgeon::net::Settings::shared().get("ipecho.url"));
    return page ? forgeon::net::parsePublicAddress(*page) : std::string(forgeon::net::kUnknownAddress);
}

std::string NetCommon::checkIfSendEMailToKel() {
    const auto content = fetchNow(serviceUrl("checkForSendMailToKel.txt"));
    // Whether the fetch worked is passed separately, so an empty file can be told apart from a
    // failed fetch.
    return forgeon::net::switchValue(content.has_value(), content.value_or(std::string()));
}

bool NetCommon::downloadFileFromWeb(const std::string& name, const std::string& saveName) {
    if (!isBareName(name) || !isBareName(saveName)) {
        spdlog::warn("download: '{}' into '{}' refused: both must be bare file names", name, saveName);
        return false;
    }
    // Each download gets a folder of its own: saveName "abc" ends up as abc/abc.zip below the data
    // folder.
    const std::filesystem::path folder = engine::Folders::dataFolder() / saveName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        spdlog::warn("download: cannot create {}: {}", folder.string(), ec.message());
        return false;
    }
    const std::filesystem::path target = folder / (saveName + ".zip");
    // mkstemp replaces the X's in this string, so afterwards temp holds the real name that the
    // rename and unlink need. The file sits in the target's folder because a rename works only
    // within one file system.
    std::string temp = (folder / ".forgeon-tmp-download.XXXXXX").string();
    const int fd = ::mkstemp(temp.data());
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        if (fd >= 0) ::close(fd);
        spdlog::warn("download: cannot create a file in {}: {}", folder.string(), std::strerror(errno));
        return false;
    }
    auto request = forgeon::net::HttpRequest::get(serviceUrl(std::string(forgeon::net::kArchiveFolder) + "/" + MyEscapeURL(name)));
    // The sink must be set before perform and stay open until it returns, since the transfer
    // writes straight into it.
    request->setAnswerSink(file);
    request->perform();
    // fflush hands the buffered bytes to the system and fsync pushes them to disk. Both come
    // before the rename, so the final name is given only to a file whose bytes were written out.
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    std::fclose(file);
    // The tests run left to right, so the rename is tried only after a good answer and a good
    // flush. On failure an earlier archive under the target name stays as it was, and the partial
    // file is removed.
    if (!request->error().empty() || !flushed || std::rename(temp.c_str(), target.c_str()) != 0) {
        spdlog::warn("download of {} failed: {}", name,
                     request->error().empty() ? std::string("cannot write ") + target.string() : request->error());
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string NetCommon::compressZipNow(const std::string& path, const std::string& outFile,
                                      const TransferProgress& progress) {
    // Outcomes are texts: "*OK*" for success, or "FAIL : " followed by the reason.
    if (!isBareName(outFile)) return "FAIL : the archive name '" + outFile + "' is not a bare file name";
    const std::string error = forgeon::net::ZipArchive::pack(path, outFile, progress);
    if (!error.empty()) {
        spdlog::warn("packing {} failed: {}", path, error);
        return "FAIL : " + error;
    }
    return "*OK*";
}

namespace {

// Packing runs beside the frames so the screen keeps drawing and the bytes packed can be shown;
// the worker only counts, and the task passes the counts on from the interface thread.
struct PackingJob {
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> finished{false};
    // Not atomic: the worker writes it before setting finished, and the task reads it only after
    // seeing finished and joining.
    std::string outcome;
    std::thread worker;
    // A task dropped before the end (its scene went away) still waits for the archive to close.
    ~PackingJob() {
        if (worker.joinable()) worker.join();
    }
};

}  // namespace

engine::Task NetCommon::CompressZip(std::string _path, std::string sOutFile, TransferProgress progress) {
    auto job = std::make_shared<PackingJob>();
    // The worker gets a plain pointer. If it shared ownership it could be the last owner, and the
    // job's destructor would then make the thread join itself. The pointer stays valid because
    // that destructor waits for the worker before the members go.
    job->worker = std::thread([job = job.get(), path = std::move(_path), out = std::move(sOutFile)] {
        job->outcome = compressZipNow(path, out, [job](std::uint64_t done, std::uint64_t total) {
            // Relaxed order is enough for the counts, which only feed the display; no other data
            // depends on them.
            job->total.store(total, std::memory_order_relaxed);
            job->done.store(done, std::memory_order_relaxed);
        });
        // The release store pairs with the acquire load in the task's loop, so a task that sees
        // true also sees the outcome written above.
        job->finished.store(true, std::memory_order_release);
    });
    // Starts at the largest 64-bit value so that even a first count of 0 differs and is reported.
    // Counts of 0, 0 and 4096 in three frames then give two calls, for 0 and 4096.
    std::uint64_t shown = ~std::uint64_t{0};
    auto report = [&] {
        const std::uint64_t done = job->done.load(std::memory_order_relaxed);
        if (progress && done != shown) progress(done, job->total.load(std::memory_order_relaxed));
        shown = done;
    };
    while (!job->finished.load(std::memory_order_acquire)) {
        report();
        co_await engine::nextFrame();
    }
    job->worker.join();
    // Passes on bytes counted after the last frame's report, so the display can reach the final
    // count.
    report();
    executedRequestResponce = job->outcome;
}

bool NetCommon::DecompressZip(const std::string& _pathFileToDecompress, const std::string& _pathFolderToWrite) {
    const auto result = forgeon::net::ZipArchive::unpack(_pathFileToDecompress, _pathFolderToWrite);
    // An archive that unpacks without error still gives false when the unpacker does not find a
    // complete game in it.
    return result.error.empty() && result.completeGame;
}

std::string NetCommon::compressNow(const std::string& path, const std::string& outFile) {
    if (!isBareName(outFile)) return "FAIL : the stream name '" + outFile + "' is not a bare file name";
    const auto status = forgeon::net::DirectoryStream::write(path, engine::Folders::dataFolder() / outFile);
    if (!status) {
        spdlog::warn("packing {} failed: {}", path, status.error());
        return "FAIL : " + status.error();
    }
    return "*OK*";
}

// Never suspends: the whole folder is packed in one go on the calling thread, unlike CompressZip,
// which hands the work to a thread.
engine::Task NetCommon::Compress(std::string _path, std::string sOutFile) {
    executedRequestResponce = compressNow(_path, sOutFile);
    co_return;
}

engine::Status NetCommon::DecompressToDirectory(const std::string& sCompressedFile, const std::string& sDir,
                                                const ProgressDelegate& progress) {
    auto status = forgeon::net::DirectoryStream::read(sCompressedFile, sDir, progress);
    if (!status) spdlog::warn("reading {} failed: {}", sCompressedFile, status.error());
    return status;
}

engine::Status NetCommon::CompressFile(const std::string& sDir, const std::string& sRelativePath, gzFile stream) {
    return forgeon::net::DirectoryStream::writeEntry(sDir, sRelativePath, stream);
}

// False means either the end of the stream or an error, so a caller looping on the result needs
// status to tell them apart. It is filled in both cases.
bool NetCommon::DecompressFile(const std::string& sDir, gzFile stream, const ProgressDelegate& progress,
                               engine::Status* status) {
    bool more = false;
    auto result = forgeon::net::DirectoryStream::readEntry(sDir, stream, progress, more);
    if (status != nullptr) *status = result;
    return result && more;
}

std::string NetCommon::MyEscapeURL(const std::string& url) { return forgeon::net::escapeMailLinkText(url); }

void NetCommon::SendEmailByOpenURL(const std::string& email, const std::string& subject, const std::string& body) {
    // The address stays as given, less any line break.
    const std::string link = forgeon::net::mailtoLink(forgeon::net::headerSafe(email), subject, body);
    forgeon::net::openLink(link);
}

bool NetCommon::sendEMail(const std::string& mailTo, const std::string& subject, const std::string& body) {
    const forgeon::net::Settings& settings = forgeon::net::Settings::shared();
    const std::string address = trimmed(mailTo);
    const std::string suppressed = settings.get("smtp.suppressed_recipient");
    // The tests are ordered so that the blocking fetch of the switch happens only for the
    // suppressed recipient. A mail held back counts as sent, so the caller sees no failure.
    // Trimming first lets an address with stray spaces still match.
    if (!suppressed.empty() && address == suppressed && checkIfSendEMailToKel() == "0") {
        spdlog::info("mail to the suppressed recipient not sent: the switch is off");
        return true;
    }
    return forgeon::net::SmtpSender::send(settings, address, subject, body).ok();
}

// Defined here so any use links the registration of its reset below.
std::string NetCommon::executedRequestResponce;

// Clears the tokens together with the answer, so an upload from one test cannot add its token to a
// request in the next.
void NetCommon::resetForTests() {
    executedRequestResponce.clear();
    uploadTokens().clear();
}

namespace {
// Back to the start with every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add(&NetCommon::resetForTests);
}  // namespace

}  // namespace forgeon::net
