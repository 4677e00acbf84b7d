#include "app/DictTool.h"

#include "storage/StorageCommon.h"

#include <spdlog/spdlog.h>

#include <iostream>
#include <optional>

namespace forgeon::app {
namespace {

using forgeon::storage::OrderedDictionary;
using forgeon::storage::StorageCommon;

constexpr int kFailure = 2;
constexpr const char* kUsage = "usage: forgeon dict dump FILE | forgeon dict write FILE < ENTRIES";

std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out.push_back(c);
        }
    }
    return out;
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

int dump(const std::string& file, std::ostream& out, std::ostream& err) {
    auto dictionary = StorageCommon::ReadDictionaryFromFileNoPrefix(file);
    if (!dictionary) {
        // The reader's message already names the file.
        err << "forgeon dict: " << dictionary.error() << "\n";
        return kFailure;
    }
    for (const auto& [key, value] : *dictionary) out << escaped(key) << '\t' << escaped(value) << '\n';
    out.flush();
    return 0;
}

int write(const std::string& file, std::istream& in, std::ostream& err) {
    OrderedDictionary dictionary;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // input written with CR LF
        auto tab = line.find('\t');
        auto key = tab == std::string::npos ? std::nullopt : unescaped(std::string_view(line).substr(0, tab));
        auto value = tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos
                         ? std::nullopt
                         : unescaped(std::string_view(line).substr(tab + 1));
        if (!key || !value) {
            err << "forgeon dict: not writing " << file << ": input line " << number
                << (tab == std::string::npos ? " has no tab between key and value"
                                             : " holds an unknown escape or a raw tab in its value")
                << "\n";
            return kFailure;
        }
        dictionary.put(std::move(*key), std::move(*value));
    }
    if (in.bad()) {
        err << "forgeon dict: not writing " << file << ": cannot read the input\n";
        return kFailure;
    }
    auto written = StorageCommon::WriteDictionaryToPath(dictionary, file);
    if (!written) {
        err << "forgeon dict: " << written.error() << "\n";  // names the file already
        return kFailure;
    }
    return 0;
}

}  // namespace

int runDictToolStreams(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.size() != 2 || (args[0] != "dump" && args[0] != "write")) {
        err << kUsage << "\n";
        return kFailure;
    }
    // The tool reports its own single error line; the storage layer's log lines would repeat it.
    const auto previousLevel = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
    int status = args[0] == "dump" ? dump(args[1], out, err) : write(args[1], in, err);
    spdlog::set_level(previousLevel);
    return status;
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
