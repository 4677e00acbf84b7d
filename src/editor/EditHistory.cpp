/*
 * Keeps one undo journal for the open level, in state shared by the whole program. Changes reach
 * it through recordChange(); the outermost PersonAction opens a step before them and commits it
 * when it ends, so what is done within one action is undone together. While no level is open there
 * is no journal, and recording, undo and redo do nothing.
 */
#include "editor/EditHistory.h"

#include <spdlog/spdlog.h>

#include <optional>

#include "engine/core/ClassWideState.h"
#include "ui/Captions.h"

namespace forgeon::editor {

using forgeon::storage::EditJournal;

namespace {

struct State {
    std::optional<EditJournal> journal;
    int personDepth = 0;
    int automaticDepth = 0;
    int readOnlyDepth = 0;
};

State& state() {
    static State s;
    return s;
}

void changed() {
    if (EditHistory::onChange) EditHistory::onChange();
}

}  // namespace

engine::ClassWide<std::function<void()>> EditHistory::onChange;
engine::ClassWide<std::function<void(const std::string&)>> EditHistory::onProblem;

std::string EditHistory::open(const std::string& levelFileName) {
    State& s = state();
    s.journal = EditJournal::open(EditJournal::pathFor(levelFileName), levelFileName);
    s.personDepth = 0;
    s.automaticDepth = 0;
    s.readOnlyDepth = 0;
    return s.journal->loadNote();
}

void EditHistory::close() {
    State& s = state();
    // A step still open is committed first, as dropping the journal would leave it unfinished.
    if (s.journal && s.journal->stepOpen()) (void)s.journal->commitStep();
    s.journal.reset();
}

bool EditHistory::isOpen() { return state().journal.has_value(); }

void EditHistory::recordChange(forgeon::storage::JournalFileChange change) {
    State& s = state();
    if (!s.journal) return;
    // With a person's action under way the change joins its step (a restore inside the action
    // too: the step then ends with the restored bytes); otherwise the journal folds it in.
    s.journal->record(std::move(change));
    changed();
}

EditHistory::Outcome EditHistory::undo() {
    State& s = state();
    if (!s.journal) return {};
    Outcome outcome = s.journal->undo();
    if (outcome.result != EditJournal::Result::NothingToDo) changed();
    return outcome;
}

EditHistory::Outcome EditHistory::redo() {
    State& s = state();
    if (!s.journal) return {};
    Outcome outcome = s.journal->redo();
    if (outcome.result != EditJournal::Result::NothingToDo) changed();
    return outcome;
}

bool EditHistory::canUndo() { return state().journal && state().journal->canUndo(); }
bool EditHistory::canRedo() { return state().journal && state().journal->canRedo(); }

EditHistory::PersonAction::PersonAction(std::string label) {
    State& s = state();
    // The depth rises even when no step begins, since the destructor lowers it in any case. Only
    // an outermost action outside AutomaticWrites begins a step; an inner one joins it and its
    // label goes unused.
    if (s.personDepth++ == 0 && s.automaticDepth == 0 && s.journal) s.journal->beginStep(std::move(label));
}

EditHistory::PersonAction::~PersonAction() {
    State& s = state();
    // The count drops before any early return. From 2 to 1 the outer action is still running; from
    // 1 to 0 the step, if one is open, is committed.
    if (--s.personDepth > 0 || !s.journal || !s.journal->stepOpen()) return;
    if (auto written = s.journal->commitStep(); !written && onProblem)
        onProblem(ui::Captions::formatted("NoticeHistoryNotSaved", "The undo history could not be saved: {0}", {written.error()}));
    changed();  // the undo button becomes usable with the step
}

EditHistory::ReadOnlyRefresh::ReadOnlyRefresh() { ++state().readOnlyDepth; }
EditHistory::ReadOnlyRefresh::~ReadOnlyRefresh() { --state().readOnlyDepth; }
// The count holds nothing back by itself: recordChange() does not look at it, so code that writes
// must ask here.
bool EditHistory::writesSuspended() { return state().readOnlyDepth > 0; }

// Keeps a PersonAction begun meanwhile from opening a step; one already open stays open.
EditHistory::AutomaticWrites::AutomaticWrites() { ++state().automaticDepth; }
EditHistory::AutomaticWrites::~AutomaticWrites() { --state().automaticDepth; }

namespace {
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add([] {
    // Drops the journal without the commit that close() makes, and zeroes the depths.
    state() = State{};
});
}  // namespace

}  // namespace forgeon::editor
