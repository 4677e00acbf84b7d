#pragma once
// The byte form of an edit journal: the undo and redo lists of one level's editing, kept in the
// configuration folder so that undo survives a crash and a restart of the editor.
//
//   forgeon-edit-journal 1\n
//   <record>*            each:  <tag> <payload length> <crc32, 8 hex digits>\n<payload>\n
//
// Tags: "owner" (payload: whose journal this is), "undo" and "redo" (payload: one step). Undo
// records come oldest first, redo records in the order they were undone (the next redo last).
// A step's payload is a run of fields, each <decimal length>:<bytes>: the label, the number of
// files, then per file its bare name and its bytes before and after, each bytes field preceded
// by a field "+" (present) or "-" (the file did not exist; no bytes field follows).
//
// Every record carries its own length and checksum, so a tail torn by a crash or a full disk is
// recognised: decoding stops there and keeps every record before it. Lengths and counts are
// never trusted beyond the bytes that remain.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace forgeon::storage {

// One file's change within a step; none means the file did not exist.
struct JournalFileChange {
    std::string fileName;  // bare name in the data folder
    std::optional<std::string> before;
    std::optional<std::string> after;
    bool operator==(const JournalFileChange&) const = default;
};

// What one action of the person changed, file by file, in the order the files were first touched.
struct JournalStep {
    std::string label;  // shown after undo and redo ("Enemy at position 3")
    std::vector<JournalFileChange> files;
    bool operator==(const JournalStep&) const = default;
};

struct JournalContent {
    std::string owner;              // the level file the journal belongs to
    std::vector<JournalStep> undo;  // oldest first; undo takes the last
    std::vector<JournalStep> redo;  // redo takes the last
    bool operator==(const JournalContent&) const = default;
};

class EditJournalFormat {
public:
    static constexpr std::string_view kHeader = "forgeon-edit-journal 1\n";

    struct Decoded {
        JournalContent content;
        bool tornTail = false;  // bytes after the last whole record were ignored
    };

    static std::string encode(const JournalContent& content);
    // A wrong header is a failure; a damaged record ends the decoding with what came before it.
    static engine::Result<Decoded> decode(std::string_view bytes);
};

}  // namespace forgeon::storage
