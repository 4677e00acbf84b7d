/*
 * Runs the threads that turn queued jobs into bundles by way of a separate builder program. Each
 * pass of run takes at most one due mail and one job; a job goes from buildNext through build to
 * finishRun, which maps the builder's exit to a final state. The threads share the wake counters
 * under mutex_, and stopping_ is also handed to the child run so that a stop reaches it. start has
 * to sweep the scratch folder before it queues interrupted jobs again, and do both before the
 * first thread begins.
 */
#include "builds/BuildWorker.h"

#include "base/WorkerPool.h"
#include "builds/BuildPages.h"
#include "mail/MailSender.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace forgeon::service {

namespace {

// A '\r' at the end of a line is dropped, so Windows line ends give the same lines, and a line
// holding nothing else counts as empty.
std::vector<std::string> nonEmptyLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The builder's message, without the service's own folders (the lines are shown to anyone).
std::vector<std::string> messageLines(std::string text, const std::filesystem::path& archive, const std::string& name,
                                      const std::filesystem::path& folder) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // path is not replaced without end. An empty path is skipped because find would match it
    // everywhere.
    const auto replaceAll = [&text](const std::string& what, const std::string& with) {
        if (what.empty()) return;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
            text.replace(at, what.size(), with);
    };
    replaceAll(archive.string(), name);
    replaceAll(folder.string(), "the bundle folder");
    auto lines = nonEmptyLines(text);
    // The builder's own log lines ("[2026-12-24 01:02:03.456] [logger] [level] ...") are for the
    // maker's log, not for the player: the message is what remains.
    std::erase_if(lines, [](const std::string& line) {
        // In "[2026-12" index 1 is the first digit of the year, index 4 its last and index 5 the
        // dash; the size test keeps these indexes in range. The casts are needed because isdigit
        // is undefined for negative char values.
        return line.size() > 6 && line[0] == '[' && std::isdigit(static_cast<unsigned char>(line[1])) &&
               std::isdigit(static_cast<unsigned char>(line[4])) && line[5] == '-';
    });
    // The cut comes after the log lines are gone, so they do not use up the five places.
    constexpr std::size_t shownLines = 5;
    if (lines.size() > shownLines) lines.resize(shownLines);
    return lines;
}

constexpr std::size_t keptFaultLines = 200;

// Fault lines are public (the list and the status page show them): a path into the builder's temporary
// folder becomes a path inside the player's archive, and the service's own folders are not named.
std::string withoutServicePaths(std::string line, const std::filesystem::path& scratchRoot,
                                const std::filesystem::path& filesRoot) {
    // Compiled once, on the first call. The pattern takes the folders before the temporary folder
    // and the slash after it along: "/tmp/forgeon-build-a1B2c3/level/x.png" becomes "level/x.png".
    // It has to run before the roots are replaced, or "(the service)" would be left standing in
    // front of the player's path.
    static const std::regex scratchFolder(R"((/[^\s'"]*)?/forgeon-build-[A-Za-z0-9]{6}(/|\b))");
    line = std::regex_replace(line, scratchFolder, "");
    for (const auto& root : {scratchRoot, filesRoot}) {
        const std::string text = root.string();
        // An empty text would match at every position and the loop below would never end.
        if (text.empty()) continue;
        for (auto at = line.find(text); at != std::string::npos; at = line.find(text, at))
            line.replace(at, text.size(), "(the service)");
    }
    return line;
}

}  // namespace

// scratch_ reads options_ and not the moved-from parameter; this works because options_ is
// declared before scratch_ in the class.
BuildWorker::BuildWorker(BuildJobQueue& queue, ServiceMailer& mailer, BuildWorkerOptions options)
    : queue_(queue), mailer_(mailer), options_(std::move(options)), scratch_(options_.scratchFolder) {}

// Destroying a std::thread that is still joinable ends the program, so the threads are stopped
// before the members go.
BuildWorker::~BuildWorker() { stop(); }

std::filesystem::path BuildWorker::jobFolder(const std::filesystem::path& bundleFolder, std::int64_t id) {
    return bundleFolder / std::to_string(id);
}

Status BuildWorker::start() {
    std::error_code error;
    std::filesystem::create_directories(options_.bundleFolder, error);
    if (error) return failed("cannot create " + options_.bundleFolder.string() + ": " + error.message());
    ::chmod(options_.bundleFolder.c_str(), 0700);
    // A job left running is taken again only once its builder is gone.
    if (auto swept = scratch_.sweep(); !swept) return swept;
    // buildNext claims jobs under the same workerName, so the name has to stay the same across
    // restarts for interrupted jobs to be found.
    const auto recovered = queue_.recoverBuildJobs(options_.workerName);
    if (!recovered) return failed("cannot queue the interrupted builds again: " + recovered.error());
    if (recovered.value() > 0) spdlog::info("builds: {} interrupted job(s) queued again", recovered.value());
    // Cleared before the first thread exists, because run leaves its loop at once when it is set.
    stopping_ = false;
    for (std::size_t i = 0; i < options_.threads; ++i) threads_.emplace_back([this] { run(); });
    return succeeded();
}

void BuildWorker::stop() {
    stopThreads(mutex_, stopping_, wake_, threads_);
}

void BuildWorker::wake() {
    {
        // Counting under the mutex keeps a wake from slipping in between a worker's test of its
        // condition and its sleep, where the notification would be lost until the idle poll.
        std::lock_guard lock(mutex_);
        ++wakes_;
    }
    wake_.notify_all();
}

bool BuildWorker::settle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The caller waits for a pass that saw its own wake number. If the count goes from 4 to 5, a
    // pass already under way with 4 does not satisfy it, and one that starts with 5 does.
    const std::uint64_t wake = ++wakes_;
    wake_.notify_all();
    return passEnded_.wait_for(lock, limit, [&] { return settledWakes_ >= wake && !stopping_; });
}

void BuildWorker::run() {
    while (!stopping_) {
        std::uint64_t seen = 0;
        {
            std::lock_guard lock(mutex_);
            // Read before the pass looks at the queue: a wake during the pass makes wakes_ differ
            // from seen, so the wait at the end returns at once and the queue is looked at again.
            seen = wakes_;
        }
        // Mails first: they are quick, and a finished build's mail should not wait for the next build.
        bool busy = sendDueMail();
        // buildNext stands on the left so that it runs even after a mail was handled; the other
        // order would skip it.
        if (!stopping_) busy = buildNext() || busy;
        {
            std::lock_guard lock(mutex_);
            // With several threads a pass that began earlier may end later; the maximum keeps the
            // count from going back.
            settledWakes_ = std::max(settledWakes_, seen);
        }
        passEnded_.notify_all();
        // A pass that did something is followed by another without a pause; the thread sleeps only
        // when there was neither a mail nor a job to take.
        if (busy) continue;
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, options_.idlePoll, [&] { return stopping_ || wakes_ != seen; });
    }
}

// Tells whether a mail was taken, not whether it was delivered: an unfit address or a refused mail
// is logged and still counts as work. A read error returns false, so run waits before it tries
// again.
bool BuildWorker::sendDueMail() {
    const auto due = queue_.claimBuildMail();
    if (!due) {
        spdlog::error("builds: cannot read the due mails: {}", due.error());
        return false;
    }
    if (!due.value()) return false;
    const BuildJob& job = *due.value();
    if (!MailSender::isPlainAddress(job.email)) {
        spdlog::warn("builds: request {} has no plain mail address; its mail is not sent", job.id);
        return true;
    }
    const auto delivered = mailer_.deliver(
        BuildPages::endMail(options_.baseUrl, job, options_.mailSender, options_.mailSenderName));
    if (!delivered) spdlog::error("builds: the mail of request {} could not be kept: {}", job.id, delivered.error());
    else if (delivered.value().delivery == MailDelivery::Refused)
        spdlog::error("builds: the mail of request {} could not be sent: {}", job.id, delivered.value().error);
    return true;
}

bool BuildWorker::builderAvailable() {
    const bool available = ::access(options_.builder.c_str(), X_OK) == 0;
    // The flag is shared by the threads, hence the lock. It limits the warning to once per outage:
    // it is cleared when the builder can be run again, so a later loss is logged anew.
    std::lock_guard lock(mutex_);
    if (!available && !builderMissingLogged_)
        spdlog::warn("builds: the builder {} cannot be run; LINUX and WEB requests stay queued",
                     options_.builder.string());
    builderMissingLogged_ = !available;
    return available;
}

bool BuildWorker::buildNext() {
    // Asked before any claim, so jobs stay queued while the builder is absent and do not fail one
    // after another.
    if (!builderAvailable()) return false;
    // The order of buildablePlatforms is a priority: WEB is asked for only when no LINUX job could
    // be taken.
    for (auto platform : buildablePlatforms) {
        const auto claimed = queue_.claimBuildJob(std::string(platform), options_.workerName);
        if (!claimed) {
            spdlog::error("builds: cannot take a job: {}", claimed.error());
            return false;
        }
        if (!claimed.value()) continue;
        build(*claimed.value());
        return true;
    }
    return false;
}

// Expects a job that is already claimed. Each way out settles it: early problems go through fail,
// a stop during the run queues the job again, and the other outcomes go to finishRun. A new return
// without one of these would leave the job marked as running.
void BuildWorker::build(const BuildJob& job) {
    const auto fail = [&](std::vector<std::string> faults) {
        if (auto done = queue_.finishBuildJob(job.id, BuildState::Failed, faults, {}); !done)
            spdlog::error("builds: cannot record the end of request {}: {}", job.id, done.error());
    };
    // Checking: the service's own part, before the builder looks inside the archive.
    const auto archive = options_.versionFolder / job.archiveVersion;
    std::error_code error;
    // An empty token has to be caught by itself, since joining it would name the version folder.
    // The overload with an error code answers false where the other would throw.
    if (job.archiveVersion.empty() || !std::filesystem::is_regular_file(archive, error))
        return fail({"the uploaded archive " + job.dataFileName +
                     " is no longer on the service; upload it, then send the request again"});
    const auto folder = jobFolder(options_.bundleFolder, job.id);
    // create_directory returns false for a folder that already exists, so a job that is built
    // again would fail here if the remains of its earlier attempt stayed.
    std::filesystem::remove_all(folder, error);
    if (!std::filesystem::create_directory(folder, error)) {
        spdlog::error("builds: cannot create {}: {}", folder.string(), error.message());
        return fail({"the service could not make room for the bundle; the maker has been told"});
    }
    if (auto marked = queue_.markBuildJob(job.id, BuildState::Building); !marked)
        spdlog::error("builds: cannot record that request {} is building: {}", job.id, marked.error());

    // An argument vector, never a shell: the player's names reach the builder as they are.
    const std::vector<std::string> arguments{options_.builder.string(), "build-game", "--archive", archive.string(),
                                             "--uid", job.uniqueId, "--game", job.game, "--platform",
                                             job.platform, "--out", folder.string()};
    // The service's own settings (passwords among them) stay out of the builder's environment.
    auto environment = ChildProgram::environmentWithout({"FORGEON_SERVICE_", "TMPDIR="});
    // The builder's temporary files go where the service sweeps them, whatever way the run ends.
    const auto scratch = scratch_.prepare(job.id);
    if (!scratch) {
        spdlog::error("builds: {}", scratch.error());
        return fail({"the service could not make room for the build; the maker has been told"});
    }
    // The inherited TMPDIR is on the list of what to leave out above, so this entry does not
    // compete with it.
    environment.push_back("TMPDIR=" + scratch.value().string());
    spdlog::info("builds: building request {}", job.id);
    // Holds this thread until the run is over. The callback gives the builder's process id to
    // scratch_, the object that start sweeps before interrupted jobs are queued again.
    const auto outcome = ChildProgram::run(arguments, environment, options_.limits, stopping_,
                                           [&](int pid) { scratch_.recordBuilder(job.id, pid); });
    // Done ahead of the branches below, so the scratch folder is released whatever the outcome
    // was.
    scratch_.release(job.id);
    // A stop says nothing about the game: the partial bundle is removed and the job goes back to
    // the queue without a recorded end.
    if (outcome.end == ChildOutcome::End::Stopped) {
        std::filesystem::remove_all(folder, error);
        if (auto requeued = queue_.requeueBuildJob(job.id); !requeued)
            spdlog::error("builds: cannot queue request {} again: {}", job.id, requeued.error());
        return;
    }
    finishRun(job, outcome, archive, folder);
}

// The state starts as Failed, and only two branches change it: exit code 0 with a bundle that
// exists gives Ready, and exit code 3 gives Waiting. The other branches just add the lines that
// say why.
void BuildWorker::finishRun(const BuildJob& job, const ChildOutcome& outcome, const std::filesystem::path& archive,
                            const std::filesystem::path& folder) {
    std::vector<std::string> faults;
    BuildState state = BuildState::Failed;
    std::string bundle;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options_.limits.timeLimit).count();
    switch (outcome.end) {
    case ChildOutcome::End::Exited:
        if (outcome.code == 0) {
            // The last non-empty line of the output is taken as the bundle's name: "packing"
            // followed by "game.tar.gz" gives "game.tar.gz". No output gives an empty name, which
            // isBundleName refuses.
            const auto lines = nonEmptyLines(outcome.out);
            const std::string named = lines.empty() ? std::string() : lines.back();
            std::error_code error;
            // The name is tested before it is joined to the folder, so a printed path with slashes
            // is refused without a look at the disk.
            if (BuildPages::isBundleName(named) && std::filesystem::is_regular_file(folder / named, error)) {
                state = BuildState::Ready;
                bundle = named;
            } else {
                faults.push_back("the builder reported a bundle but none was written; the maker has been told");
                spdlog::error("builds: request {}: the builder named \"{}\", which is not a bundle in {}", job.id,
                              named, folder.string());
            }
        } else if (outcome.code == 1) {
            faults = nonEmptyLines(outcome.out);
            // Only a longer list is resized, as resize would pad a shorter one with empty lines.
            if (faults.size() > keptFaultLines) faults.resize(keptFaultLines);
            if (faults.empty()) faults.push_back("the game checker refused the game without naming a fault");
        } else if (outcome.code == 2) {
            // A bad invocation (names the builder cannot use) or an archive it cannot read or refuses.
            faults.push_back("the builder refused the request or its archive " + job.dataFileName);
            for (auto& line : messageLines(outcome.err, archive, job.dataFileName, folder)) faults.push_back(line);
        } else if (outcome.code == 3) {
            // Waiting is no failure, so no fault lines are added.
            state = BuildState::Waiting;
        } else {
            faults.push_back("the builder ended with the unexpected exit code " + std::to_string(outcome.code));
            for (auto& line : messageLines(outcome.err, archive, job.dataFileName, folder)) faults.push_back(line);
        }
        break;
    case ChildOutcome::End::Signalled:
        // The system sends SIGXFSZ to a process that writes past its file size limit, so this
        // signal is reported as a bundle that grew too large and not as a crash.
        if (outcome.code == SIGXFSZ)
            faults.push_back("the bundle grew past the limit of " + std::to_string(options_.limits.fileSizeLimit) +
                             " bytes and the build was stopped");
        else
            faults.push_back("the builder crashed (signal " + std::to_string(outcome.code) + ", " +
                             ::strsignal(outcome.code) + ")");
        break;
    case ChildOutcome::End::TimedOut:
        faults.push_back("the builder took longer than " + std::to_string(seconds) + " seconds and was stopped");
        break;
    case ChildOutcome::End::TooMuchOutput:
        faults.push_back("the builder printed more than " + std::to_string(options_.limits.outputLimit) +
                         " bytes and was stopped");
        break;
    case ChildOutcome::End::NotStarted:
        faults.push_back("the builder could not be started; the maker has been told");
        spdlog::error("builds: request {}: {}", job.id, outcome.error);
        break;
    // build returns before this call when the run was stopped; the case is here to complete the
    // switch.
    case ChildOutcome::End::Stopped: break;
    }
    // The lines of all branches pass through here, so a new branch need not hide paths itself. The
    // parent of the bundle folder is used, which also covers the folders beside it.
    for (auto& line : faults) line = withoutServicePaths(line, scratch_.root(), options_.bundleFolder.parent_path());
    // Only a ready job keeps its folder. The files go before the end is recorded, so a job listed
    // as failed or waiting has no partial bundle being removed behind it.
    if (state != BuildState::Ready) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    spdlog::info("builds: request {} is {}", job.id, buildStateName(state));
    if (auto done = queue_.finishBuildJob(job.id, state, faults, bundle); !done)
        spdlog::error("builds: cannot record the end of request {}: {}", job.id, done.error());
}

}  // namespace forgeon::service
