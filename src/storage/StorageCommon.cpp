/*
 * Gives the rest of the program its file access to the data folder, working on whole files held in
 * memory. A bare name first passes dataPath, which checks it and joins it to the folder; readWhole
 * then loads the bytes, and parseLines or DictionaryCodec turns them into entries. A change edits
 * that copy and hands the complete new content to engine::AtomicFile. Reads keep "missing" apart
 * from "failed", because a change may start from an empty list in the first case but must not in
 * the second. Nothing is cached or locked between calls, so changes to one file have to run one
 * after another.
 */
#include "storage/StorageCommon.h"

#include "engine/ui/Utf8Text.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Folders.h"
#include "storage/DictionaryCodec.h"
#include "storage/GameFileNames.h"
#include "storage/formats/NameFields.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <charconv>
#include <climits>
#include <fstream>
#include <functional>
#include <system_error>

namespace forgeon::storage {
namespace {

namespace fs = std::filesystem;
using engine::Result;
using engine::Status;

// Lists are written with LF alone, while parseLines also accepts CR LF and CR, so a file with
// other line ends is converted when it is next saved.
constexpr std::string_view kLineTerminator = "\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";


// Reads a whole file; none when it does not exist, a failure when it cannot be read.
Result<std::optional<std::string>> readWhole(const fs::path& path) {
    // The error_code overload reports a problem through the returned status instead of throwing.
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (!fs::exists(status)) return std::optional<std::string>{};
    // Opening a folder as a stream can succeed on some platforms and go wrong only at the read, so
    // folders are turned away by type first.
    if (fs::is_directory(status))
        return Result<std::optional<std::string>>::failure("cannot read " + path.string() + ": it is a folder");
    // Binary mode stops the platform from translating line ends, so the parsers get the bytes as
    // stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::optional<std::string>>::failure("cannot open " + path.string());
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Result<std::optional<std::string>>::failure("cannot read " + path.string());
    return std::optional<std::string>(std::move(bytes));
}

// The comparison is by bytes and case-sensitive. Containing is wider than it may look: the filter
// "A_1" also hits "A_10", and an empty filter hits every entry, whereas with useEqual an empty
// filter hits only empty entries.
bool matches(std::string_view entry, std::string_view filter, bool useEqual) {
    return useEqual ? entry == filter : entry.find(filter) != std::string_view::npos;
}

// Regular files directly in the data folder whose names satisfy `keep`.
std::vector<fs::path> dataFiles(const std::function<bool(const std::string&)>& keep) {
    std::vector<fs::path> out;
    std::error_code ec;
    const fs::path folder = engine::Folders::dataFolder();
    // increment(ec) reports a failure instead of throwing and ends the loop. The files found up to
    // then are still returned, so callers cannot tell a broken listing from a short one except by
    // the log.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The type test has its own error code: sharing ec would let one unreadable entry end the
        // whole listing.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string name = it->path().filename().string();
        if (engine::Folders::isReservedName(name) || !keep(name)) continue;
        out.push_back(it->path());
    }
    if (ec) spdlog::error("storage: cannot list {}: {}", folder.string(), ec.message());
    return out;
}

std::vector<std::string> asStrings(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    out.reserve(paths.size());
    for (const auto& p : paths) out.push_back(p.string());
    return out;
}

// Passes on the three outcomes of readWhole: a failure, none for a missing file, or the entries.
// An existing empty file gives an empty list, not none.
Result<std::optional<StringList>> readList(const fs::path& path) {
    auto bytes = readWhole(path);
    if (!bytes) return Result<std::optional<StringList>>::failure(bytes.error());
    if (!bytes->has_value()) return std::optional<StringList>{};
    return std::optional<StringList>(StorageCommon::parseLines(**bytes));
}

// Reads a bare-named list for a change; logs and reports failures.
Result<std::optional<StringList>> readListForChange(std::string_view fileName) {
    // dataPath logs a refused name itself; a read failure is only returned from here, and the
    // callers log it.
    auto path = StorageCommon::dataPath(fileName);
    if (!path) return Result<std::optional<StringList>>::failure(path.error());
    return readList(*path);
}

// The text is logged before it is moved into the status; the other order would log a moved-from
// string.
Status failLogged(std::string why) {
    spdlog::error("storage: {}", why);
    return Status::failure(std::move(why));
}


// Decodes UTF-8 into code points; a malformed sequence becomes U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // The high bits of the lead byte tell how many continuation bytes follow, and its
        // remaining low bits start the code point.
        if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from 0xF8 up, cannot start a sequence;
            // it costs one replacement character and decoding resumes at the next byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool good = true;
        // Each continuation byte adds six bits. For E2 82 AC, cp starts as 0x2, becomes 0x82 and
        // ends as 0x20AC. The bounds test comes first in the condition, so a sequence cut off by
        // the end of the text is never read past it.
        for (int k = 1; k <= extra && good; ++k) {
            good = i + static_cast<std::size_t>(k) < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
            if (good) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // The smallest code point that needs each number of extra bytes. Anything lower is an
        // overlong form: C0 80 decodes to 0, below 0x80, and is rejected.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!good || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the bytes after it are examined afresh: E2 41
            // gives U+FFFD and then "A", and the valid letter is not lost.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

// --- names and paths ------------------------------------------------------------------------

std::string StorageCommon::bareNameProblem(std::string_view fName) {
    // The returned text is worded to follow "refusing ", which dataPath puts in front of it.
    if (fName.empty()) return "an empty file name";
    if (fName == "." || fName == "..") return "the file name \"" + std::string(fName) + "\" names a folder";
    // Both separators are refused on every platform, so a name is accepted or refused alike
    // wherever the program runs.
    if (fName.find('/') != std::string_view::npos || fName.find('\\') != std::string_view::npos)
        return "the file name \"" + std::string(fName) + "\" holds a path separator";
    // System calls take paths that end at the first NUL, so such a name would reach a different,
    // shorter file name.
    if (fName.find('\0') != std::string_view::npos) return "the file name holds a NUL character";
    if (engine::Folders::isReservedName(fName))
        return "the file name \"" + std::string(fName) + "\" is reserved for the data folder's housekeeping";
    return {};
}

Result<fs::path> StorageCommon::dataPath(std::string_view fName) {
    // The failure is logged here, which is why callers return path.error() directly instead of
    // going through failLogged.
    if (std::string why = bareNameProblem(fName); !why.empty()) {
        spdlog::error("storage: refusing {}", why);
        return Result<fs::path>::failure("refusing " + why);
    }
    // The checks above matter for this join: operator/ drops the folder when the right side is an
    // absolute path such as "/x".
    return engine::Folders::dataFolder() / std::string(fName);
}

// --- file basics ----------------------------------------------------------------------------

bool StorageCommon::fileExists(std::string_view fName) {
    // A refused name, a folder of that name and a failed status query all give false.
    auto path = dataPath(fName);
    if (!path) return false;
    std::error_code ec;
    return fs::is_regular_file(*path, ec);
}

Status StorageCommon::deleteFile(std::string_view fName) {
    auto path = dataPath(fName);
    if (!path) return Status::failure(path.error());
    std::error_code ec;
    // A folder of that name also ends here as a success and is left in place. If the file
    // disappears before the removal, remove reports no error, so that is a success too.
    if (!fs::is_regular_file(*path, ec)) return Status::success();
    fs::remove(*path, ec);
    if (ec) return failLogged("cannot delete " + path->string() + ": " + ec.message());
    return Status::success();
}

Status StorageCommon::DeleteAllFileInFolder(const fs::path& _folder) {
    std::error_code ec;
    // The paths are collected before anything is deleted, because it is unspecified whether a
    // directory iterator notices entries removed while it runs.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc)) continue;
        if (it->path().filename() == std::string(engine::Folders::kDataMarkerName)) continue;
        files.push_back(it->path());
    }
    // A listing that broke off deletes nothing, not even the files already found.
    if (ec) return failLogged("cannot list " + _folder.string() + ": " + ec.message());
    // One stubborn file does not stop the others from being deleted; each is logged by name, and
    // the returned status carries only the count.
    int failures = 0;
    for (const auto& file : files) {
        std::error_code removeEc;
        fs::remove(file, removeEc);
        if (removeEc) {
            spdlog::error("storage: cannot delete {}: {}", file.string(), removeEc.message());
            ++failures;
        }
    }
    if (failures > 0) return Status::failure(std::to_string(failures) + " file(s) of " + _folder.string() + " could not be deleted");
    return Status::success();
}

Status StorageCommon::saveFile(std::string_view fileName, std::string_view data) {
    auto path = dataPath(fileName);
    if (!path) return Status::failure(path.error());
    std::string bytes(data);
    // readFromFile does not strip this terminator: saving "abc" reads back as "abc\n".
    bytes += kLineTerminator;
    auto written = engine::AtomicFile::write(*path, bytes);
    if (!written) return failLogged(written.error());
    return Status::success();
}

Result<std::string> StorageCommon::readFromFile(std::string_view _file) {
    auto path = dataPath(_file);
    if (!path) return Result<std::string>::failure(path.error());
    auto bytes = readWhole(*path);
    if (!bytes) {
        spdlog::error("storage: {}", bytes.error());
        return Result<std::string>::failure(bytes.error());
    }
    // A missing file is returned as a failure without a log entry, unlike a read error above.
    if (!bytes->has_value()) return Result<std::string>::failure("no file " + path->string());
    return std::move(**bytes);
}

// --- line lists -----------------------------------------------------------------------------

StringList StorageCommon::parseLines(std::string_view text) {
    // substr clamps its length, so a text shorter than the mark is simply unequal. Left in place,
    // the mark would become part of the first entry and break exact matches on it.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    StringList out;
    std::size_t start = 0;
    // start marks the beginning of the current entry. "a\r\nb\n\nc" gives "a", "b", "" and "c":
    // blank lines inside the text are kept as empty entries.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        out.emplace_back(text.substr(start, i - start));
        // Skips the LF of a CR LF pair, which would otherwise end a second, empty entry.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Keeps a last entry that has no terminator. After "a\n" start equals the size, so nothing is
    // added, and an empty text gives an empty list.
    if (start < text.size()) out.emplace_back(text.substr(start));
    return out;
}

// The last entry gets a terminator too, so an empty one at the end survives: "a" and "" become
// "a\n\n", which parseLines splits into the same two.
std::string StorageCommon::joinLines(const StringList& entries) {
    std::string out;
    for (const auto& e : entries) {
        out += e;
        out += kLineTerminator;
    }
    return out;
}

Result<std::optional<StringList>> StorageCommon::getStringList(std::string_view fileName,
                                                               bool addPersistemtDtaPathPrefix) {
    if (addPersistemtDtaPathPrefix) {
        auto r = readListForChange(fileName);
        if (!r) spdlog::error("storage: {}", r.error());
        return r;
    }
    const fs::path full{std::string(fileName)};
    // A path whose last part is refused as a bare name, for example one ending in a separator,
    // therefore gives none rather than a failure.
    if (!fileExists(full.filename().string())) return std::optional<StringList>{};
    auto r = readList(full);
    if (!r) spdlog::error("storage: {}", r.error());
    return r;
}

Status StorageCommon::saveStringList(const std::optional<StringList>& dataList, std::string_view fileName) {
    auto path = dataPath(fileName);
    if (!path) return Status::failure(path.error());
    // None differs from an empty list, which goes on and replaces the file with an empty one. The
    // name is checked before this, so a refused name fails even with none.
    if (!dataList) return Status::success();
    for (const auto& entry : *dataList)
        if (entry.find_first_of("\r\n") != std::string::npos)
            return failLogged("refusing to write " + path->string() + ": an entry holds a line break");
    auto written = engine::AtomicFile::write(*path, joinLines(*dataList));
    if (!written) return failLogged(written.error());
    return Status::success();
}

Status StorageCommon::insertItemInStringListAndSave(std::string_view itemVal, std::string_view _fileName) {
    auto list = readListForChange(_fileName);
    // Stopping on a read failure is essential: going on with an empty list would replace entries
    // that merely could not be read.
    if (!list) return failLogged(list.error());
    StringList entries = list->value_or(StringList{});
    // Earlier copies go first, so an existing item moves to the end: a, b, a, c with "a" inserted
    // becomes b, c, a.
    std::erase(entries, itemVal);
    entries.emplace_back(itemVal);
    return saveStringList(entries, _fileName);
}

Status StorageCommon::replaceEntries(std::string_view fileName, const EntryChange& change) {
    auto list = readListForChange(fileName);
    if (!list) return failLogged(list.error());
    if (!list->has_value() && change.whenMissing == EntryChange::WhenMissing::Skip) return Status::success();
    StringList entries = list->value_or(StringList{});
    // Entries equal to an added one are removed as well, so that they move to the end instead of
    // appearing twice. With a_1, b, c in the file, removeContaining "a_" and add b, d, the removal
    // leaves c and the result is c, b, d. An empty text in removeContaining clears the list.
    std::erase_if(entries, [&](const std::string& e) {
        return std::any_of(change.removeEqual.begin(), change.removeEqual.end(),
                           [&](const std::string& f) { return matches(e, f, true); }) ||
               std::any_of(change.removeContaining.begin(), change.removeContaining.end(),
                           [&](const std::string& f) { return matches(e, f, false); }) ||
               std::find(change.add.begin(), change.add.end(), e) != change.add.end();
    });
    entries.insert(entries.end(), change.add.begin(), change.add.end());
    // A change that adds nothing to a missing file leaves it missing.
    if (!list->has_value() && entries.empty()) return Status::success();
    // An existing file that loses its last entry is written empty, not deleted, so later calls
    // still see it as present.
    return saveStringList(entries, fileName);
}

Status StorageCommon::deleteItemInStringListAndSave(std::string_view itemVal, std::string_view _fileName) {
    return deleteItemInStringListAndSave(itemVal, _fileName, true);
}

Status StorageCommon::deleteItemInStringListAndSave(std::string_view filter, std::string_view _fileName,
                                                    bool useEqual) {
    auto list = readListForChange(_fileName);
    if (!list) return failLogged(list.error());
    if (!list->has_value()) return Status::success();
    StringList entries = std::move(**list);
    // The file is rewritten even when nothing matched.
    std::erase_if(entries, [&](const std::string& e) { return matches(e, filter, useEqual); });
    return saveStringList(entries, _fileName);
}

std::optional<StringList> StorageCommon::deleteLineInStringList(const std::optional<StringList>& _list,
                                                                std::string_view filter) {
    // Keeps "no list" distinct from a list whose entries were all removed; saveStringList treats
    // the two differently.
    if (!_list) return std::nullopt;
    StringList out;
    for (const auto& e : *_list)
        if (!matches(e, filter, false)) out.push_back(e);
    return out;
}

std::string StorageCommon::getCompleteLineInStringListByFilter(const StringList& data, std::string_view filter) {
    // List order decides between several matches, and an empty filter gives the first entry.
    for (const auto& e : data)
        if (matches(e, filter, false)) return e;
    return {};
}

std::string StorageCommon::getCompleteLineInStringListByFilter(std::string_view fileName, std::string_view filter) {
    auto list = getStringList(fileName, true);
    // A read failure has already been logged by getStringList; here it becomes the same empty text
    // as a missing file or no match.
    if (!list || !list->has_value()) return {};
    return getCompleteLineInStringListByFilter(**list, filter);
}

bool StorageCommon::isItemStringInStringList(const StringList& data, std::string_view filter, bool useEqualFilter) {
    return std::any_of(data.begin(), data.end(),
                       [&](const std::string& e) { return matches(e, filter, useEqualFilter); });
}

bool StorageCommon::isItemStringInStringListTypeFile(std::string_view _fileName, std::string_view filter,
                                                     bool useEqualFilter) {
    auto list = getStringList(_fileName, true);
    if (!list || !list->has_value()) return false;
    return isItemStringInStringList(**list, filter, useEqualFilter);
}

std::string StorageCommon::getSplittedAfterFirstValueFromLine(std::string_view line, char separator) {
    return NameFields::valueAfterFirst(line, separator);
}

// --- dictionaries ---------------------------------------------------------------------------

Status StorageCommon::WriteDictionaryToPath(const OrderedDictionary& dictionary, const fs::path& file) {
    // The path is used as given, without the bare-name check, which WriteDictionaryToFile makes
    // before it calls this.
    auto written = engine::AtomicFile::write(file, DictionaryCodec::encode(dictionary));
    if (!written) return failLogged(written.error());
    return Status::success();
}

Status StorageCommon::WriteDictionaryToFile(const OrderedDictionary& dictionary, std::string_view file) {
    auto path = dataPath(file);
    if (!path) return Status::failure(path.error());
    return WriteDictionaryToPath(dictionary, *path);
}

Result<OrderedDictionary> StorageCommon::ReadDictionaryFromFileNoPrefix(const fs::path& file) {
    auto bytes = readWhole(file);
    if (!bytes) {
        spdlog::error("storage: {}", bytes.error());
        return Result<OrderedDictionary>::failure(bytes.error());
    }
    // Returned without logging, so a caller may probe for a file that need not exist; unreadable
    // and undecodable files are logged.
    if (!bytes->has_value()) return Result<OrderedDictionary>::failure("no file " + file.string());
    auto decoded = DictionaryCodec::decode(**bytes);
    if (!decoded) {
        // The decoder sees only bytes, so the path is added here to tell which file was bad.
        std::string why = file.string() + ": not a dictionary file: " + decoded.error();
        spdlog::error("storage: {}", why);
        return Result<OrderedDictionary>::failure(why);
    }
    return decoded;
}

Result<OrderedDictionary> StorageCommon::ReadDictionaryFromFile(std::string_view file) {
    auto path = dataPath(file);
    if (!path) return Result<OrderedDictionary>::failure(path.error());
    return ReadDictionaryFromFileNoPrefix(*path);
}

// --- level files ----------------------------------------------------------------------------

std::optional<int> StorageCommon::levelNumberOfFileName(std::string_view fileName) {
    auto parsed = GameFileNames::parseLevelFile(fileName);
    if (!parsed) return std::nullopt;
    return parsed->level;
}

std::vector<std::string> StorageCommon::getAllSavedGameLevelFiles() {
    // This test is looser than parseLevelFile, so files without a readable level number are listed
    // too, and the sort has to cope with them.
    auto files = dataFiles([](const std::string& name) {
        return name.find(GameFileNames::kLevelsMiddle) != std::string::npos;
    });
    // Each name is parsed once, not at every comparison: folders can hold many levels.
    struct Keyed {
        std::optional<int> level;
        std::string name;
        fs::path path;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(files.size());
    for (auto& f : files) {
        // The name and level are taken before f is moved into the record, as the path is no longer
        // usable afterwards.
        std::string name = f.filename().string();
        auto level = levelNumberOfFileName(name);
        keyed.push_back({level, std::move(name), std::move(f)});
    }
    // Numbers are compared as integers, so level 2 comes before level 10, which text order would
    // reverse. The first test settles pairs where just one side has a number; after it both have
    // one or neither does, which makes reading *b.level valid. The name breaks ties and gives a
    // repeatable order.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.level.has_value() != b.level.has_value()) return a.level.has_value();
        if (a.level && *a.level != *b.level) return *a.level < *b.level;
        return a.name < b.name;
    });
    // The paths were moved out above, so the vector is emptied and refilled in sorted order.
    files.clear();
    for (auto& k : keyed) files.push_back(std::move(k.path));
    return asStrings(files);
}

std::vector<std::string> StorageCommon::getAllSavedGenericFiles(std::string_view filter) {
    auto files = dataFiles([&](const std::string& name) { return name.find(filter) != std::string::npos; });
    // Directory iteration has no specified order, so sorting is what makes the result repeatable.
    // An empty filter lists all regular files except reserved names.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return asStrings(files);
}

// Counts files, including those without a level number, so it is no substitute for the next free
// number: levels 0 and 3 count as 2, while the next free one is 4.
int StorageCommon::getSavedGamesLevelsNumber() { return static_cast<int>(getAllSavedGameLevelFiles().size()); }

int StorageCommon::getFirtsFreeLevelToCreate() {
    // Starting at -1 makes the result 0 when no file has a number. Gaps are not filled: levels 0,
    // 1 and 5 give 6.
    int highest = -1;
    for (const auto& full : getAllSavedGameLevelFiles()) {
        std::string name = fs::path(full).filename().string();
        auto level = levelNumberOfFileName(name);
        if (!level) {
            spdlog::warn("storage: level file {} carries no level number; ignored", name);
            continue;
        }
        highest = std::max(highest, *level);
    }
    return highest + 1;
}

// --- text helpers ---------------------------------------------------------------------------

std::string StorageCommon::ConvertStringToHex(std::string_view asciiString) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // Digits are produced from the lowest up and put in front. Padding stops at two, so widths
    // vary: 0x5 gives "05", 0x141 gives "141" and 0x20AC gives "20ac". ConvertHexToString reads
    // fixed pairs, so it restores only text whose characters go no higher than U+00FF.
    auto appendUnit = [&](std::uint16_t unit) {
        std::string hex;
        do {
            hex.insert(hex.begin(), kDigits[unit & 0xF]);
            unit >>= 4;
        } while (unit != 0);
        if (hex.size() < 2) hex.insert(hex.begin(), '0');
        out += hex;
    };
    for (char32_t cp : decodeUtf8(asciiString)) {
        if (cp >= 0x10000) {
            // Characters beyond 16 bits become a surrogate pair. U+1F600 leaves 0xF600, whose
            // upper bits 0x3D give d83d and lower ten bits 0x200 give de00.
            cp -= 0x10000;
            appendUnit(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            appendUnit(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            appendUnit(static_cast<std::uint16_t>(cp));
        }
    }
    return out;
}

Result<std::string> StorageCommon::ConvertHexToString(std::string_view HexValue) {
    // An even length guarantees that each step of the loop has two characters to read.
    if (HexValue.size() % 2 != 0)
        return Result<std::string>::failure("hexadecimal text of odd length " + std::to_string(HexValue.size()));
    std::string out;
    for (std::size_t i = 0; i < HexValue.size(); i += 2) {
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(HexValue.data() + i, HexValue.data() + i + 2, value, 16);
        // The end pointer must be checked as well: for "4g" from_chars succeeds with 4 and stops
        // at the "g".
        if (ec != std::errc() || ptr != HexValue.data() + i + 2)
            return Result<std::string>::failure("\"" + std::string(HexValue.substr(i, 2)) + "\" at " +
                                                std::to_string(i) + " is not a hexadecimal pair");
        // The value is passed on as a code point, not as a raw byte, so "e9" stands for U+00E9.
        engine::utf8::append(out, static_cast<char32_t>(value));
    }
    return out;
}

}  // namespace forgeon::storage
