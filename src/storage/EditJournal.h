#pragma once
// The undo and redo history of one level's editing, kept in a journal file in the configuration
// folder (storage/formats/EditJournalFormat) and rewritten atomically after every change, so
// undo still works after a crash or a restart of the editor.
//
// Steps hold whole files: undo writes every file of a step back exactly as it was before the
// step, byte for byte, and redo writes it exactly as it was after. Neither acts blindly: undo
// first checks that each file still holds the bytes the step left, redo that it holds the bytes
// before the step; when a file differs (changed by another program, or a crash fell between the
// file's write and the journal's), nothing is written, that step is dropped and the outcome says
// why; the steps below it are checked the same way when their turn comes.
//
// Changes arrive in two kinds. A person's action opens a step (beginStep), collects every file
// change it makes (record) and closes it (commitStep): one undo step, and the redo list is gone.
// A change the editor makes on its own (restoring switches, completing a level file) joins the
// newest step that touched the same file, and the next redo of it starts from the new bytes, so
// undo still restores the bytes from before the person's change; with no such step it is simply
// part of the file as the history found it.
//
//   EditJournal journal = EditJournal::open(EditJournal::pathFor(levelFile), levelFile);
//   journal.beginStep("Enemy at position 3");
//   journal.record({levelFile, oldBytes, newBytes});
//   journal.commitStep();
//   auto outcome = journal.undo();   // the level file holds oldBytes again

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "storage/formats/EditJournalFormat.h"

namespace forgeon::storage {

class EditJournal {
public:
    static constexpr std::string_view kFolderName = "edit-journals";  // in the state folder
    static constexpr std::size_t kMaxSteps = 100;  // older steps are forgotten
    // The bytes the steps may hold together (each keeps whole files, rewritten with every step);
    // beyond it the oldest steps are forgotten, the newest is always kept.
    static constexpr std::size_t kMaxBytes = 4u << 20;

    // The journal file of an owner: a file in the configuration folder's "edit-journals" folder
    // whose name is derived from the owner (owners are file names of any characters).
    static std::filesystem::path pathFor(std::string_view owner);

    // Reads the journal at `path`. A missing file, one of another owner or one that cannot be
    // read at all starts an empty history (the reason is in loadNote()); a torn tail is ignored
    // and the records before it are kept.
    static EditJournal open(std::filesystem::path path, std::string owner);

    void beginStep(std::string label);
    // A file change: part of the open step, or a change the editor made on its own when no step
    // is open. A change that leaves the bytes as they were is ignored.
    void record(JournalFileChange change);
    // Closes the open step; a step that changed nothing is dropped. Returns the journal write.
    engine::Status commitStep();
    bool stepOpen() const { return open_.has_value(); }

    enum class Result { Done, NothingToDo, FilesDiffer, Failed };
    struct Outcome {
        Result result = Result::NothingToDo;
        std::string label;    // the step undone or redone
        std::string message;  // why it was refused or failed
    };
    Outcome undo();
    Outcome redo();
    bool canUndo() const { return !content_.undo.empty(); }
    bool canRedo() const { return !content_.redo.empty(); }

    const JournalContent& content() const { return content_; }
    const std::filesystem::path& path() const { return path_; }
    // Why the stored journal was not taken whole (empty when it was).
    const std::string& loadNote() const { return loadNote_; }

private:
    EditJournal(std::filesystem::path path, std::string owner);
    engine::Status save() const;
    void foldAutomatic(const JournalFileChange& change);
    enum class Direction { Undo, Redo };
    Outcome apply(Direction direction);

    std::filesystem::path path_;
    JournalContent content_;
    std::optional<JournalStep> open_;
    std::string loadNote_;
};

}  // namespace forgeon::storage
