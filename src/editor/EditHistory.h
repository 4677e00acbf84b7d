#pragma once
// The editor's undo and redo: the journal of the level being edited (storage/EditJournal), open
// while the editor edits, and fed by every write of the editor's files (editor/EditorFiles).
//
// Which writes form a step is decided by scopes: the handler of a person's action opens a
// PersonAction, and everything it writes is one undo step; code that puts the editor's switches
// back from the files (whose change events then run the same handlers) opens AutomaticWrites, so
// what it writes never becomes a step of its own. A write outside both is automatic too.
#include <functional>
#include <string>

#include "engine/core/ClassWideState.h"
#include "storage/EditJournal.h"

namespace forgeon::editor {

class EditHistory {
public:
    using Outcome = forgeon::storage::EditJournal::Outcome;

    // Opens the history of one level file (its journal in the configuration folder); a one-line
    // note for the person when the stored history could not be taken whole, else empty.
    static std::string open(const std::string& levelFileName);
    static void close();
    static bool isOpen();

    // A write of a file changed its bytes (EditorFiles calls this).
    static void recordChange(forgeon::storage::JournalFileChange change);

    static Outcome undo();
    static Outcome redo();
    static bool canUndo();
    static bool canRedo();

    // Runs after every recorded change, undo and redo: the editor recolours its saved light.
    static engine::ClassWide<std::function<void()>> onChange;
    // A journal write failed: the person is told in one line.
    static engine::ClassWide<std::function<void(const std::string& message)>> onProblem;

    class PersonAction {
    public:
        explicit PersonAction(std::string label);
        ~PersonAction();
        PersonAction(const PersonAction&) = delete;
        PersonAction& operator=(const PersonAction&) = delete;
    };

    // Putting the editor's controls back from the files (a panel opening, undo and redo): the
    // change events this fires would only write back what the files hold, moved to their end,
    // so they write nothing. Opening a panel then leaves a saved game saved, and undo leaves the
    // files exactly as the journal wrote them.
    class ReadOnlyRefresh {
    public:
        ReadOnlyRefresh();
        ~ReadOnlyRefresh();
        ReadOnlyRefresh(const ReadOnlyRefresh&) = delete;
        ReadOnlyRefresh& operator=(const ReadOnlyRefresh&) = delete;
    };
    static bool writesSuspended();

    class AutomaticWrites {
    public:
        AutomaticWrites();
        ~AutomaticWrites();
        AutomaticWrites(const AutomaticWrites&) = delete;
        AutomaticWrites& operator=(const AutomaticWrites&) = delete;
    };
};

}  // namespace forgeon::editor
