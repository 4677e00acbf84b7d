#include "app/DictTool.h"

#include "app/CommandHelp.h"
#include "engine/platform/AtomicFile.h"
#include "storage/DictionaryCodec.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace forgeon::app {
namespace {

// The tool reads and writes through the codec and the atomic writer alone, not the data-folder
// helpers: it runs in the small `forgeon` launcher, which must not pull in the engine's runtime.
using forgeon::storage::DictionaryCodec;
namespace fs = std::filesystem;

constexpr int kFailure = 2;
const CommandHelp& dictHelp() {
    static const CommandHelp help{
        "forgeon dict",
        {"forgeon dict dump FILE", "forgeon dict write FILE < ENTRIES"},
        "dump prints the entries of the game package FILE, one \"key<TAB>value\" line each, with\n"
        "backslash, tab, LF and CR written as \\\\, \\t, \\n and \\r; write replaces FILE with the entries\n"
        "read from standard input in the same form. Exit status 0, or 2 with one line on standard\n"
        "error naming the file and the fault.",
        {}};
    return help;
}

// What each byte becomes after a backslash when escaped; 0 for the bytes copied as they are.
constexpr std::array<char, 256> kEscapes = [] {
    std::array<char, 256> e{};
    e['\\'] = '\\';
    e['\t'] = 't';
    e['\n'] = 'n';
    e['\r'] = 'r';
    return e;
}();

// True when one of the eight bytes of `word` may need an escape: a control byte (tab, LF and CR
// are) or a backslash. Most texts have none, so they are tested eight bytes at a time.
bool mayNeedEscape(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const std::uint64_t backslashes = word ^ (ones * '\\');
    const std::uint64_t zeroByte = (backslashes - ones) & ~backslashes & highs;
    const std::uint64_t controlByte = (word - ones * 0x20) & ~word & highs;
    return (zeroByte | controlByte) != 0;
}

// Appends `text` to `out` with backslash, tab, LF and CR escaped; runs without them are copied whole.
void appendEscaped(std::string& out, std::string_view text) {
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        if (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            if (!mayNeedEscape(word)) {
                i += 8;
                continue;
            }
        }
        for (const std::size_t end = std::min(i + 8, text.size()); i < end; ++i) {
            const char escape = kEscapes[static_cast<unsigned char>(text[i])];
            if (escape == 0) continue;
            out.append(text, start, i - start);
            out.push_back('\\');
            out.push_back(escape);
            start = i + 1;
        }
    }
    out.append(text, start, text.size() - start);
}

// Undoes `escaped`; none for an unknown or dangling escape.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out.push_back('\\'); break;
            case 't': out.push_back('\t'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            default: return std::nullopt;
        }
    }
    return out;
}

// Bytes of a file or of standard input as one block: mapped when they are a regular file (no copy
// at all, and every page mapped in one go), else read whole.
class InputBytes {
public:
    // `fd` stays open for the life of the object when it is mapped; `in` is read when it is not.
    InputBytes(int fd, std::istream* in) {
        struct stat status {};
        if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            const off_t at = ::lseek(fd, 0, SEEK_CUR);
            void* mapped = at == 0 ? ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ,
                                            MAP_PRIVATE | MAP_POPULATE, fd, 0)
                                   : MAP_FAILED;
            if (mapped != MAP_FAILED) {
                mapped_ = {static_cast<const char*>(mapped), static_cast<std::size_t>(status.st_size)};
                return;
            }
        }
        if (in != nullptr) readAll(*in);
        else if (fd >= 0) readAll(fd);
    }
    ~InputBytes() {
        if (!mapped_.empty()) ::munmap(const_cast<char*>(mapped_.data()), mapped_.size());
    }
    InputBytes(const InputBytes&) = delete;
    InputBytes& operator=(const InputBytes&) = delete;

    std::string_view bytes() const { return mapped_.empty() ? std::string_view(read_) : mapped_; }
    bool failed() const { return failed_; }

private:
    void readAll(std::istream& in) {
        for (std::size_t got = 0;;) {
            read_.resize(std::max(read_.capacity(), got + (1 << 16) + got / 2));
            in.read(read_.data() + got, static_cast<std::streamsize>(read_.size() - got));
            got += static_cast<std::size_t>(in.gcount());
            if (!in) {
                read_.resize(got);
                failed_ = in.bad();
                return;
            }
        }
    }
    void readAll(int fd) {
        for (std::size_t got = 0;;) {
            read_.resize(std::max(read_.capacity(), got + (1 << 16) + got / 2));
            const ssize_t n = ::read(fd, read_.data() + got, read_.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                read_.resize(got);
                failed_ = n < 0;
                return;
            }
            got += static_cast<std::size_t>(n);
        }
    }

    std::string_view mapped_;
    std::string read_;
    bool failed_ = false;
};

// An open file's descriptor, closed with the object.
struct OpenFile {
    explicit OpenFile(const fs::path& file) : fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd;
};

// Output is made a block at a time and handed on whenever the block fills: the bytes pass
// through one buffer that stays in the cache instead of a copy of the whole output.
constexpr std::size_t kBlockBytes = 1 << 20;

// Asks for the large pages of the memory `bytes` from `at` (not yet touched) where the system
// offers them: a few faults instead of one per 4 KiB page, which cost the tool more than its work.
void adviseHugePages(void* at, std::size_t bytes) {
    constexpr std::uintptr_t kHuge = 2u << 20;
    if (bytes < 2 * kHuge) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(at) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(at) + bytes) & ~(kHuge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// The entries as the program reads them, in place: a repeated key keeps its first place and its
// last value.
void keepAsRead(std::vector<DictionaryCodec::StoredPair>& pairs) {
    // An open-addressing table (a few bytes per pair) in place of a node per key: the tool's cost
    // is mostly the memory it touches. A slot holds the entry number + 1 (0 is free) and, above
    // it, the high bits of the key's hash, so most other keys are told apart without a compare.
    std::size_t capacity = 16;
    while (capacity < pairs.size() * 2) capacity *= 2;
    std::vector<std::uint64_t> slots;
    slots.reserve(capacity);
    adviseHugePages(slots.data(), capacity * sizeof(std::uint64_t));
    slots.resize(capacity, 0);
    // The table is larger than the caches: each key's slot is fetched a few keys ahead of its use.
    constexpr std::size_t kAhead = 8;
    std::vector<std::uint64_t> hashes(pairs.size());
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < pairs.size(); ++i) hashes[i] = hash(pairs[i].first);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (i + kAhead < pairs.size()) __builtin_prefetch(&slots[hashes[i + kAhead] & (capacity - 1)]);
        const std::uint64_t h = hashes[i];
        const std::uint64_t tag = h >> 32 << 32;
        std::size_t at = h & (capacity - 1);
        for (;; at = (at + 1) & (capacity - 1)) {
            const std::uint64_t slot = slots[at];
            if (slot == 0) {
                pairs[kept] = pairs[i];
                slots[at] = tag | ++kept;
                break;
            }
            const std::size_t entry = (slot & 0xFFFFFFFFu) - 1;
            if ((slot & ~0xFFFFFFFFull) == tag && pairs[entry].first == pairs[i].first) {
                pairs[entry].second = pairs[i].second;
                break;
            }
        }
    }
    pairs.resize(kept);
}

int dump(const std::string& file, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (!fs::exists(status)) {
        err << "forgeon dict: no file " << file << "\n";
        return kFailure;
    }
    if (fs::is_directory(status)) {
        err << "forgeon dict: cannot read " << file << ": it is a folder\n";
        return kFailure;
    }
    const OpenFile opened(file);
    if (opened.fd < 0) {
        err << "forgeon dict: cannot open " << file << "\n";
        return kFailure;
    }
    const InputBytes bytes(opened.fd, nullptr);
    if (bytes.failed()) {
        err << "forgeon dict: cannot read " << file << "\n";
        return kFailure;
    }
    auto stored = DictionaryCodec::decodeStored(bytes.bytes());
    if (!stored) {
        err << "forgeon dict: " << file << ": not a dictionary file: " << stored.error() << "\n";
        return kFailure;
    }
    keepAsRead(*stored);
    // A block at a time, each one write: a stream insertion per piece costs more than the escaping.
    std::string block;
    block.reserve(kBlockBytes + 4096);
    for (const auto& [key, value] : *stored) {
        appendEscaped(block, key);
        block.push_back('\t');
        appendEscaped(block, value);
        block.push_back('\n');
        if (block.size() >= kBlockBytes) {
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
            block.clear();
        }
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.flush();
    return 0;
}

int write(const std::string& file, std::istream& in, std::ostream& err) {
    // The whole input first, then its lines as views of it: no copy per line.
    const InputBytes inputBytes(&in == &std::cin ? STDIN_FILENO : -1, &in);
    const std::string_view input = inputBytes.bytes();
    // Lines become views of the input; only a text with escapes gets a string of its own.
    std::deque<std::string> unescapedTexts;
    auto textOf = [&](std::string_view escapedText) -> std::optional<std::string_view> {
        if (escapedText.find('\\') == std::string_view::npos) return escapedText;
        auto text = unescaped(escapedText);
        if (!text) return std::nullopt;
        return unescapedTexts.emplace_back(std::move(*text));
    };
    std::vector<DictionaryCodec::StoredPair> pairs;
    const auto lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1;
    pairs.reserve(lines);
    adviseHugePages(pairs.data(), lines * sizeof(DictionaryCodec::StoredPair));
    std::string_view rest = input;
    for (int number = 1; !rest.empty(); ++number) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // input written with CR LF
        auto tab = line.find('\t');
        auto key = tab == std::string::npos ? std::nullopt : textOf(line.substr(0, tab));
        auto value = tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos
                         ? std::nullopt
                         : textOf(line.substr(tab + 1));
        if (!key || !value) {
            err << "forgeon dict: not writing " << file << ": input line " << number
                << (tab == std::string::npos ? " has no tab between key and value"
                                             : " holds an unknown escape or a raw tab in its value")
                << "\n";
            return kFailure;
        }
        pairs.emplace_back(*key, *value);
    }
    if (inputBytes.failed()) {
        err << "forgeon dict: not writing " << file << ": cannot read the input\n";
        return kFailure;
    }
    keepAsRead(pairs);
    auto written = engine::AtomicFile::writePieces(file, [&](const engine::AtomicFile::Put& put) {
        std::string block;
        block.reserve(kBlockBytes + 64);
        DictionaryCodec::appendCount(block, static_cast<std::uint32_t>(pairs.size()));
        for (const auto& [key, value] : pairs) {
            DictionaryCodec::appendString(block, key);
            DictionaryCodec::appendString(block, value);
            if (block.size() >= kBlockBytes) {
                if (!put(block)) return false;
                block.clear();
            }
        }
        return put(block);
    });
    if (!written) {
        err << "forgeon dict: " << written.error() << "\n";  // names the file already
        return kFailure;
    }
    return 0;
}

}  // namespace

int runDictToolStreams(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        out << dictHelp().text();
        return 0;
    }
    if (args.size() != 2 || (args[0] != "dump" && args[0] != "write")) {
        err << dictHelp().usageLine() << "\n";
        return kFailure;
    }
    return args[0] == "dump" ? dump(args[1], out, err) : write(args[1], in, err);
}

int runDictTool(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    // The tool is a filter over large inputs: C++ streams without the C stdio lock step read and
    // write in blocks instead of a character at a time.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    return runDictToolStreams(args, std::cin, std::cout, std::cerr);
}

}  // namespace forgeon::app
