// Load check of forgeon-service against slow and hostile clients, in one run:
//   1. 300 slow clients hold connections open, each dripping one header byte every 3 seconds (and
//      coming back whenever the service cuts them off), from ten addresses;
//   2. meanwhile 50 ordinary clients register players and post to the board for 12 seconds;
//      their answer times give the p99;
//   3. then 50 clients at once announce bodies far above the limits and push bytes anyway.
// The service's peak memory (VmHWM) covers all three. Prints one line per goal for scripts/bench.sh;
// exits 1 when a goal is missed.
//
// bench_service_load [path/to/forgeon-service]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Binds to the given loopback address before connecting, so one process can appear to the service
// as many clients with separate per-address limits. The source port stays 0, which lets the kernel
// pick a free one. On failure the result is -1 and no descriptor is left open; on success the
// caller owns the socket.
int connectFrom(const std::string& source, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Without TCP_NODELAY the kernel could hold back small writes to join them, which would
    // distort both the one-byte drip and the measured answer times.
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A blocking send may take just part of the bytes, so the loop continues from what was accepted.
// MSG_NOSIGNAL turns a closed peer into an error return. After false, part of the request may
// already be on the wire, so the connection cannot carry another one.
bool sendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads one answer with a Content-Length body; returns its status, or 0 on failure.
int readAnswer(int fd, std::string& pending) {
    // Bytes beyond the first answer stay in `pending` for the next call, so the caller keeps one
    // buffer per connection and clears it when it reconnects.
    for (;;) {
        const auto headEnd = pending.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            std::size_t length = 0;
            const auto at = pending.find("Content-Length: ");
            // The match must lie inside the head, or text in the body could be taken for the
            // header. 16 is the length of "Content-Length: "; without the header the body counts
            // as empty.
            if (at != std::string::npos && at < headEnd) length = std::stoul(pending.substr(at + 16));
            // With the blank line at offset 40 and a length of 23, the answer is complete once 40
            // + 4 + 23 = 67 bytes are there.
            if (pending.size() >= headEnd + 4 + length) {
                // "HTTP/1.1 " takes nine characters, so the status code starts at offset 9; atoi
                // stops at the space after it.
                const int status = std::atoi(pending.c_str() + 9);
                pending.erase(0, headEnd + 4 + length);
                return status;
            }
        }
        pollfd p{fd, POLLIN, 0};
        // The ten seconds apply to each wait for more bytes, not to the answer as a whole. A
        // timeout, a closed connection and an error all give 0.
        if (::poll(&p, 1, 10000) <= 0) return 0;
        char buffer[16384];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return 0;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

// The body is sent as given, so names and values must already be URL-encoded; the announced length
// is its size in bytes.
std::string formPost(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// VmHWM is the highest resident size the process has reached, in kB, so one reading covers the
// whole run. It has to be taken while the process still lives; -1 means the line was not found.
// The 6 skips "VmHWM:", and atol skips the blanks after it.
long peakMemoryKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// A port of -1 means the service gave no listening line, even when pid names a child that was
// started.
struct Service {
    pid_t pid = -1;
    int port = -1;
};

// Starts the service on port 0, so the kernel chooses a free port, and learns that port from the
// first line of the child's standard output. Blocks until that line ends or the child closes its
// output.
Service startService(const std::string& binary, const std::filesystem::path& folder) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);  // one log line per request would only measure the terminal
        const std::string db = (folder / "service.db").string();
        const std::string files = (folder / "files").string();
        // Every client comes from one address: the per-address quotas would measure refusals instead.
        ::execl(binary.c_str(), binary.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(), "--files",
                files.c_str(), "--registrations-per-minute", "1000000000", "--uploads-per-hour", "1000000000",
                "--build-requests-per-hour", "1000000000", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit leaves the parent's copied stdio buffers and exit
        // handlers alone.
        _exit(127);
    }
    ::close(out[1]);
    // The parent has closed its own write end by now; otherwise a child that died early would
    // never produce an end of file and the read below would wait forever.
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on", 0) != 0 || colon == std::string::npos) return {pid, -1};
    return {pid, std::atoi(line.c_str() + colon + 1)};
}

// Takes the values by copy because it sorts them. The rank is rounded to the nearest index: for
// 1000 values and p = 0.99, 0.99 * 999 + 0.5 = 989.51 picks index 989. An empty set gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Keeps `count` connections open that never finish their head.
void runSlowClients(int port, int count, std::atomic<bool>& stop, std::atomic<int>& open, std::atomic<int>& cutOff) {
    // The head stops inside a header value, with no blank line. Once it is used up, each further
    // 'x' just lengthens that value, so the request never completes.
    const std::string head = "POST /_newapps/ForgeonNew/playersData.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    struct Slow {
        // -1 marks a client that has to connect on the next pass.
        int fd = -1;
        std::size_t sent = 0;
        Clock::time_point next;
        std::string source;
    };
    std::vector<Slow> clients(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < clients.size(); ++i) {
        // 300 clients over ten addresses make 30 connections per address.
        clients[i].source = "127.0.1." + std::to_string(1 + i % 10);
        // First bytes are spread 10 ms apart, so the last of 300 clients starts at 2990 ms, within
        // the four seconds main() waits before it counts them.
        clients[i].next = Clock::now() + std::chrono::milliseconds(static_cast<int>(i) * 10);
    }
    // One thread serves every client with non-blocking reads and writes, so a single stalled
    // connection cannot hold up the others' drip.
    while (!stop) {
        const auto now = Clock::now();
        int alive = 0;
        for (auto& s : clients) {
            if (s.fd < 0) {
                s.fd = connectFrom(s.source, port);
                // A new connection has to begin the head from its first byte.
                s.sent = 0;
                if (s.fd < 0) continue;
            }
            // A cut-off connection reads as closed: note it and come back.
            char probe[512];
            const ssize_t n = ::recv(s.fd, probe, sizeof probe, MSG_DONTWAIT);
            // An answer counts as a cut-off too: the head is unfinished, so whatever the service
            // sends can only be its farewell. The client reconnects on the next pass and is
            // missing from the open count until then.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || n > 0) {
                ::close(s.fd);
                s.fd = -1;
                ++cutOff;
                continue;
            }
            ++alive;
            if (now >= s.next) {
                const char byte = s.sent < head.size() ? head[s.sent] : 'x';
                // A byte the socket did not take is not counted, so the same one is tried again
                // three seconds later.
                if (::send(s.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++s.sent;
                s.next = now + 3s;
            }
        }
        // Published once per pass, so readers see a finished count and not one still being added
        // up.
        open = alive;
        std::this_thread::sleep_for(50ms);
    }
    for (auto& s : clients)
        if (s.fd >= 0) ::close(s.fd);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 ? argv[1] : FORGEON_SERVICE_BINARY;
    char pattern[] = "/tmp/forgeon-load-XXXXXX";
    // Exit code 2 means the check could not run, as opposed to 1 for a missed goal.
    if (!::mkdtemp(pattern)) return 2;
    const std::filesystem::path folder = pattern;
    ::signal(SIGPIPE, SIG_IGN);

    const Service service = startService(binary, folder);
    if (service.port < 0) {
        std::fprintf(stderr, "the service did not start\n");
        return 2;
    }

    // 1. The slow crowd.
    std::atomic<bool> stopSlow{false};
    std::atomic<int> slowOpen{0};
    std::atomic<int> slowCutOff{0};
    // std::thread copies its arguments, hence std::ref; the three atomics live in main() and
    // outlast the join below.
    std::thread slow(runSlowClients, service.port, 300, std::ref(stopSlow), std::ref(slowOpen), std::ref(slowCutOff));
    std::this_thread::sleep_for(4s);  // every slow client connected and dripping
    const int slowAtStart = slowOpen.load();

    // 2. Ordinary clients, one request every 50 ms each, for 12 seconds (past the head deadline, so the
    //    slow crowd is cut off and comes back while they work).
    std::mutex latencyMutex;
    std::vector<double> latencies;
    std::atomic<int> failures{0};
    std::atomic<int> refusedPosts{0};
    std::vector<std::thread> ordinary;
    const auto until = Clock::now() + 12s;
    for (int c = 0; c < 50; ++c) {
        ordinary.emplace_back([&, c] {
            const std::string source = "127.0.2." + std::to_string(c + 1);
            int fd = -1;
            std::string pending;
            std::vector<double> mine;
            for (int i = 0; Clock::now() < until; ++i) {
                // The connection is kept between requests and reopened only after a failure, as an
                // ordinary client would do.
                if (fd < 0) {
                    fd = connectFrom(source, service.port);
                    pending.clear();
                    if (fd < 0) {
                        ++failures;
                        std::this_thread::sleep_for(50ms);
                        continue;
                    }
                }
                // Mostly registrations; every tenth request a board post (within the per-address limit).
                const bool boardPost = i % 10 == 5 && i < 60;
                // Client and round are both part of the player name, as in "player7x12", so no
                // registration collides with another in this run.
                const std::string request =
                    boardPost ? formPost("/_newapps/ForgeonNew/kelForum.php",
                                         "action=insert&name=P" + std::to_string(c) +
                                             "&country=IT&email=none&avatar=1&platform=1&emoticon=0&message=hello")
                              : formPost("/_newapps/ForgeonNew/playersData.php",
                                         "name=player" + std::to_string(c) + "x" + std::to_string(i) +
                                             "&country=IT&password=password&uniqueid=u&email=e&avatar=1&coins=0"
                                             "&platform=1");
                // Connecting lies outside the measured time; sending the request and reading the
                // full answer lie inside it.
                const auto start = Clock::now();
                const int status = sendAll(fd, request) ? readAnswer(fd, pending) : 0;
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                // Only answers with status 200 give a latency. A 429 is a quota at work: it adds
                // no time and is not a failure.
                if (status == 200) mine.push_back(ms);
                else if (status == 429) ++refusedPosts;
                else {
                    ++failures;
                    ::close(fd);
                    // After a failure a late answer could still arrive and be taken for the next
                    // request's, so the connection is given up.
                    fd = -1;
                }
                std::this_thread::sleep_for(50ms);
            }
            if (fd >= 0) ::close(fd);
            // Each client collects its own times and merges them once at the end, so the lock
            // never delays a measured request.
            std::lock_guard lock(latencyMutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (auto& t : ordinary) t.join();
    const int slowAtEnd = slowOpen.load();

    // 3. Fifty oversized bodies announced at once, the senders pushing bytes regardless of the answer.
    std::atomic<int> refusedEarly{0};
    std::vector<std::thread> hostile;
    for (int h = 0; h < 50; ++h) {
        hostile.emplace_back([&, h] {
            const int fd = connectFrom("127.0.3." + std::to_string(h + 1), service.port);
            if (fd < 0) return;
            // Even numbers announce a 1 GiB upload and odd ones a 64 MiB form, 25 of each, so both
            // kinds of body limit are exercised.
            const bool upload = h % 2 == 0;
            const std::string head =
                upload ? "POST /_newapps/ForgeonNew/UploadBinaryFile.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
                         "multipart/form-data; boundary=b\r\nContent-Length: 1073741824\r\n\r\n"
                       : "POST /_newapps/ForgeonNew/playersData.php HTTP/1.1\r\nHost: x\r\nContent-Type: "
                         "application/x-www-form-urlencoded\r\nContent-Length: 67108864\r\n\r\n";
            sendAll(fd, head);
            const std::string junk(64 * 1024, 'j');
            const auto stopAt = Clock::now() + 2s;
            // A full socket buffer and a broken connection both give -1, which does not end the
            // loop; the client keeps pushing until its two seconds are over.
            while (Clock::now() < stopAt && ::send(fd, junk.data(), junk.size(), MSG_NOSIGNAL | MSG_DONTWAIT) != 0) {
                std::this_thread::sleep_for(1ms);
            }
            std::string pending;
            // The refusal has to be readable after all the pushing: an answer lost to a connection
            // reset does not count.
            if (readAnswer(fd, pending) == 413) ++refusedEarly;
            ::close(fd);
        });
    }
    for (auto& t : hostile) t.join();
    // Read before SIGTERM, because the memory figures in /proc vanish with the process.
    const long peakKb = peakMemoryKb(service.pid);

    stopSlow = true;
    slow.join();
    ::kill(service.pid, SIGTERM);
    ::waitpid(service.pid, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);

    const double p50 = percentile(latencies, 0.50);
    const double p99 = percentile(latencies, 0.99);
    const double peakMb = static_cast<double>(peakKb) / 1024.0;
    const bool latencyMet = p99 < 100.0 && failures == 0;
    // A peak of -1, when no figure could be read, fails the goal instead of passing as a small
    // number.
    const bool memoryMet = peakKb > 0 && peakMb < 100.0 && refusedEarly == 50;

    // One line per goal for scripts/bench.sh: ROW|what|forgeon|peer|ratio|goal|PASS or FAIL
    const auto row = [](const char* what, const std::string& ours, const char* goal, bool met) {
        std::printf("ROW|%s|%s|-|-|%s|%s\n", what, ours.c_str(), goal, met ? "PASS" : "FAIL");
    };
    char text[160];
    std::snprintf(text, sizeof text, "%d open at the start, %d at the end (%d cut off and back)", slowAtStart,
                  slowAtEnd, slowCutOff.load());
    // A few of the 300 may be between two connections when the count is taken, so 295 is enough.
    row("service load: slow clients holding connections", text, "300", slowAtStart >= 295);
    std::snprintf(text, sizeof text, "%zu answered, %d failed, p50 %.2f ms, p99 %.2f ms", latencies.size(),
                  failures.load(), p50, p99);
    row("service load: 50 ordinary clients registering and posting beside them", text, "p99 < 100 ms, none failed",
        latencyMet);
    std::snprintf(text, sizeof text, "%d of 50 refused with 413; peak memory %.1f MB", refusedEarly.load(), peakMb);
    row("service load: 50 oversized bodies announced at once", text, "all refused, memory < 100 MB", memoryMet);
    return latencyMet && memoryMet ? 0 : 1;
}
