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

#include <algorithm>
#include <cstdint>
#include <deque>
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

// Appends `text` to `out` with backslash, tab, LF and CR escaped; runs without them are copied whole.
void appendEscaped(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* escape = nullptr;
        switch (text[i]) {
            case '\\': escape = "\\\\"; break;
            case '\t': escape = "\\t"; break;
            case '\n': escape = "\\n"; break;
            case '\r': escape = "\\r"; break;
            default: continue;
        }
        out.append(text, start, i - start);
        out.append(escape, 2);
        start = i + 1;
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

// The whole content of `file`, or a message naming the file and the reason.
engine::Result<std::string> readBytes(const fs::path& file) {
    using R = engine::Result<std::string>;
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (!fs::exists(status)) return R::failure("no file " + file.string());
    if (fs::is_directory(status)) return R::failure("cannot read " + file.string() + ": it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in) return R::failure("cannot open " + file.string());
    std::string bytes;
    const auto size = fs::file_size(file, ec);
    if (!ec) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return R::failure("cannot read " + file.string());
    return bytes;
}

// The entries as the program reads them: a repeated key keeps its first place and its last value.
std::vector<DictionaryCodec::StoredPair> asRead(std::vector<DictionaryCodec::StoredPair> stored) {
    // An open-addressing table of entry numbers (a few bytes per pair) in place of a node per key:
    // the tool's cost is mostly the memory it touches.
    std::size_t capacity = 16;
    while (capacity < stored.size() * 2) capacity *= 2;
    std::vector<std::uint32_t> slots(capacity, 0);  // entry number + 1; 0 is free
    std::vector<DictionaryCodec::StoredPair> entries;
    entries.reserve(stored.size());
    const std::hash<std::string_view> hash;
    for (const auto& [key, value] : stored) {
        std::size_t at = hash(key) & (capacity - 1);
        while (slots[at] != 0 && entries[slots[at] - 1].first != key) at = (at + 1) & (capacity - 1);
        if (slots[at] == 0) {
            entries.emplace_back(key, value);
            slots[at] = static_cast<std::uint32_t>(entries.size());
        } else {
            entries[slots[at] - 1].second = value;
        }
    }
    return entries;
}

int dump(const std::string& file, std::ostream& out, std::ostream& err) {
    const auto bytes = readBytes(file);
    auto stored = bytes ? DictionaryCodec::decodeStored(*bytes)
                        : engine::Result<std::vector<DictionaryCodec::StoredPair>>::failure(bytes.error());
    if (!stored) {
        err << "forgeon dict: " << (bytes ? file + ": not a dictionary file: " : std::string()) << stored.error()
            << "\n";
        return kFailure;
    }
    // One buffer, one write: a stream insertion per piece costs more than the escaping.
    std::string text;
    text.reserve(bytes->size() + bytes->size() / 8);
    for (const auto& [key, value] : asRead(std::move(*stored))) {
        appendEscaped(text, key);
        text.push_back('\t');
        appendEscaped(text, value);
        text.push_back('\n');
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return 0;
}

// Standard input as one block: mapped when it is redirected from a file (no copy of it at all),
// else read whole.
class InputBytes {
public:
    explicit InputBytes(std::istream& in) {
        struct stat status {};
        if (&in == &std::cin && ::fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
            void* mapped = at == 0 ? ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE,
                                            STDIN_FILENO, 0)
                                   : MAP_FAILED;
            if (mapped != MAP_FAILED) {
                mapped_ = {static_cast<const char*>(mapped), static_cast<std::size_t>(status.st_size)};
                return;
            }
        }
        for (std::size_t got = 0;;) {
            read_.resize(std::max(read_.capacity(), got + (1 << 16) + got / 2));
            in.read(read_.data() + got, static_cast<std::streamsize>(read_.size() - got));
            got += static_cast<std::size_t>(in.gcount());
            if (!in) {
                read_.resize(got);
                break;
            }
        }
    }
    ~InputBytes() {
        if (!mapped_.empty()) ::munmap(const_cast<char*>(mapped_.data()), mapped_.size());
    }
    InputBytes(const InputBytes&) = delete;
    InputBytes& operator=(const InputBytes&) = delete;

    std::string_view bytes() const { return mapped_.empty() ? std::string_view(read_) : mapped_; }

private:
    std::string_view mapped_;
    std::string read_;
};

int write(const std::string& file, std::istream& in, std::ostream& err) {
    // The whole input first, then its lines as views of it: no copy per line.
    const InputBytes inputBytes(in);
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
    pairs.reserve(static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1);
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
    if (in.bad()) {
        err << "forgeon dict: not writing " << file << ": cannot read the input\n";
        return kFailure;
    }
    auto written = engine::AtomicFile::write(file, DictionaryCodec::encodeStored(asRead(std::move(pairs))));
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
