#pragma once
// File operations on the data folder: existence, deletion, single-text files, line lists,
// dictionary files and the listing of level files. Every other subsystem touches the data
// folder only through these. All are static and keep no state.
//
// Names: unless an operation says "full path", a file name is a bare name inside the data
// folder (engine::Folders::dataFolder()). A bare name that is empty, "." or "..", holds a path
// separator or a NUL, or is one of the folder's housekeeping names (engine::Folders::
// isReservedName) is refused: nothing is read or written and the failure is logged/returned.
//
// Writes: every write (line list, single text, dictionary) replaces the file atomically through
// engine::AtomicFile, so a failed write leaves the earlier file as it was.

#include "engine/core/Result.h"
#include "storage/OrderedDictionary.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forgeon::storage {

using StringList = std::vector<std::string>;

class StorageCommon {
public:
    // --- names and paths --------------------------------------------------------------------
    // Why `fName` is not a usable bare name, or empty text when it is.
    static std::string bareNameProblem(std::string_view fName);
    // Data folder + name; fails for a refused name.
    static engine::Result<std::filesystem::path> dataPath(std::string_view fName);

    // --- file basics ------------------------------------------------------------------------
    static bool fileExists(std::string_view fName);
    // Deletes the file when it exists; a missing file is no error.
    static engine::Status deleteFile(std::string_view fName);
    // Deletes every file directly inside `_folder` (full path); folders and the data folder's
    // own marker are left. A file that cannot be deleted is logged and skipped.
    static engine::Status DeleteAllFileInFolder(const std::filesystem::path& _folder);
    // Replaces the file with `data` and one line terminator.
    static engine::Status saveFile(std::string_view fileName, std::string_view data);
    // The whole file, final terminator included; a missing file is a failure.
    static engine::Result<std::string> readFromFile(std::string_view _file);

    // --- line lists -------------------------------------------------------------------------
    // The entries, none when the file is missing, a failure when it exists but cannot be read.
    // With `addPersistemtDtaPathPrefix` false, `fileName` is a full path: existence is tested by
    // its file-name part in the data folder and the entries are read from the full path.
    static engine::Result<std::optional<StringList>> getStringList(std::string_view fileName,
                                                                   bool addPersistemtDtaPathPrefix);
    // Replaces the file with the entries (none writes nothing). An entry holding a line break
    // would come back as several entries, so such a list is refused and nothing is written.
    static engine::Status saveStringList(const std::optional<StringList>& dataList, std::string_view fileName);
    // Afterwards the file holds exactly one `itemVal`, as its last entry (created when missing).
    static engine::Status insertItemInStringListAndSave(std::string_view itemVal, std::string_view _fileName);
    // Removes every entry equal to `itemVal`; a missing file stays missing.
    static engine::Status deleteItemInStringListAndSave(std::string_view itemVal, std::string_view _fileName);
    // Removes every entry equal to (`useEqual`) or containing `filter`; a missing file stays missing.
    static engine::Status deleteItemInStringListAndSave(std::string_view filter, std::string_view _fileName,
                                                        bool useEqual);
    // One change of a line list, written in one atomic replacement: every entry equal to one of
    // `removeEqual` or containing one of `removeContaining` goes, then each of `add` is placed
    // once, as the last entries. A user action that changes a file is one such replacement, so
    // a crash leaves the file before or after the action, never halfway.
    struct EntryChange {
        StringList removeEqual = {};
        StringList removeContaining = {};
        StringList add = {};
        // What a missing file does: stay missing, or start empty.
        enum class WhenMissing { Skip, Create } whenMissing = WhenMissing::Create;
    };
    static engine::Status replaceEntries(std::string_view fileName, const EntryChange& change);
    // A copy without the entries containing `filter`; none gives none.
    static std::optional<StringList> deleteLineInStringList(const std::optional<StringList>& _list,
                                                            std::string_view filter);
    // The first entry containing `filter`, or the empty text.
    static std::string getCompleteLineInStringListByFilter(const StringList& data, std::string_view filter);
    // The same on a file's entries; the empty text when the file is missing or unreadable.
    static std::string getCompleteLineInStringListByFilter(std::string_view fileName, std::string_view filter);
    static bool isItemStringInStringList(const StringList& data, std::string_view filter, bool useEqualFilter);
    // False when the file is missing or unreadable.
    static bool isItemStringInStringListTypeFile(std::string_view _fileName, std::string_view filter,
                                                 bool useEqualFilter);
    // The piece between the first and second `separator` (to the end without a second one);
    // empty when the line is empty or holds no separator.
    static std::string getSplittedAfterFirstValueFromLine(std::string_view line, char separator);

    // Parses line-list bytes: LF, CR LF and lone CR end entries, a leading byte-order mark is
    // skipped, the final terminator adds no empty entry.
    static StringList parseLines(std::string_view text);
    static std::string joinLines(const StringList& entries);

    // --- dictionaries -----------------------------------------------------------------------
    // Writes the count and the pairs in order. Failures are logged; the status is returned too
    // for callers that want to tell the player.
    static engine::Status WriteDictionaryToFile(const OrderedDictionary& dictionary, std::string_view file);
    static engine::Result<OrderedDictionary> ReadDictionaryFromFile(std::string_view file);
    // The same for a full path.
    static engine::Result<OrderedDictionary> ReadDictionaryFromFileNoPrefix(const std::filesystem::path& file);
    // Writes a dictionary to a full path (the dict tool); atomic like every other write.
    static engine::Status WriteDictionaryToPath(const OrderedDictionary& dictionary, const std::filesystem::path& file);

    // --- level files ------------------------------------------------------------------------
    // Full paths of the data folder's files whose names contain "_GAME_LEVELS_", ordered by
    // level number (levelNumberOfFileName), then by name; names without a number last.
    static std::vector<std::string> getAllSavedGameLevelFiles();
    // Full paths of the data folder's files whose names contain `filter`, ordered by name.
    static std::vector<std::string> getAllSavedGenericFiles(std::string_view filter);
    static int getSavedGamesLevelsNumber();
    // Highest level number among the level files + 1, or 0 when there is none.
    static int getFirtsFreeLevelToCreate();
    // The level number of a level file name (GameFileNames::parseLevelFile); none when the name
    // does not parse.
    static std::optional<int> levelNumberOfFileName(std::string_view fileName);

    // --- text helpers -----------------------------------------------------------------------
    // Each UTF-16 code unit of the text as lower-case hexadecimal, at least two digits each.
    static std::string ConvertStringToHex(std::string_view asciiString);
    // Two hexadecimal digits per character (code 0 to 255); odd length or a non-digit fails.
    static engine::Result<std::string> ConvertHexToString(std::string_view HexValue);
};

}  // namespace forgeon::storage
