// The undo history of one level: order, redo, restarts, torn journals and files changed behind it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "storage/EditJournal.h"
#include "storage/formats/EditJournalFormat.h"

using forgeon::storage::EditJournal;
using forgeon::storage::JournalFileChange;
using Result = forgeon::storage::EditJournal::Result;

namespace {

// Serves both as the level's file name in the data folder and as the owner given to the journal.
constexpr const char* kLevel = "uid_GAME_LEVELS_0_Zombies";
constexpr const char* kText = "uid_gameDescription_Zombies";

class EditJournalTest : public forgeon::testing::StorageFixture {
protected:
    std::filesystem::path journalPath() const { return EditJournal::pathFor(kLevel); }
    EditJournal openJournal() const { return EditJournal::open(journalPath(), kLevel); }

    // No value means that the file does not exist, which the tests keep apart from an empty file.
    std::optional<std::string> onDisk(const char* name) const {
        if (!std::filesystem::exists(data() / name)) return std::nullopt;
        return forgeon::testing::readBytes(data() / name);
    }
    // Writes the file as the editor would and records the step, as one action of the person.
    void change(EditJournal& journal, const char* label, const char* name, const std::optional<std::string>& bytes) {
        // Must be read before the write below, as the journal is handed both states and does not
        // look up the old one here.
        const std::optional<std::string> before = onDisk(name);
        if (bytes)
            forgeon::testing::writeBytes(data() / name, *bytes);
        else
            std::filesystem::remove(data() / name);
        // A step is opened, given its file changes and committed. The journal is told of the
        // change after the file was written, so record() describes the edit and does not perform
        // it.
        journal.beginStep(label);
        journal.record({name, before, bytes});
        ASSERT_TRUE(journal.commitStep());
    }
};

}  // namespace

TEST_F(EditJournalTest, UndoAndRedoWalkTheStepsInOrderByteForByte) {
    forgeon::testing::writeBytes(data() / kLevel, "A\r\n");
    EditJournal journal = openJournal();
    change(journal, "one", kLevel, "A\r\nB\n");
    change(journal, "two", kText, "about\n");
    change(journal, "three", kLevel, "B\n");

    // Each row is one move and the state of both files after it. Step "two" created the text file,
    // so undoing it must remove the file, not empty it. The third and fourth rows turn round in
    // the middle of the history, to show that a redone step can be undone again.
    const struct {
        bool undo;
        const char* label;
        std::optional<std::string> level;
        std::optional<std::string> text;
    } walk[] = {
        {true, "three", "A\r\nB\n", "about\n"},
        {true, "two", "A\r\nB\n", std::nullopt},
        {false, "two", "A\r\nB\n", "about\n"},
        {true, "two", "A\r\nB\n", std::nullopt},
        {true, "one", "A\r\n", std::nullopt},
        {false, "one", "A\r\nB\n", std::nullopt},
        {false, "two", "A\r\nB\n", "about\n"},
        {false, "three", "B\n", "about\n"},
    };
    for (const auto& w : walk) {
        const EditJournal::Outcome outcome = w.undo ? journal.undo() : journal.redo();
        EXPECT_EQ(outcome.result, Result::Done) << (w.undo ? "undo " : "redo ") << w.label;
        EXPECT_EQ(outcome.label, w.label);
        EXPECT_EQ(onDisk(kLevel), w.level) << w.label;
        EXPECT_EQ(onDisk(kText), w.text) << w.label;
    }
    // The walk ends with all three steps applied, so nothing is left to redo.
    EXPECT_EQ(journal.redo().result, Result::NothingToDo);
}

TEST_F(EditJournalTest, ANewChangeClearsTheRedoList) {
    EditJournal journal = openJournal();
    change(journal, "one", kLevel, "A\n");
    change(journal, "two", kLevel, "B\n");
    ASSERT_EQ(journal.undo().result, Result::Done);
    ASSERT_TRUE(journal.canRedo());
    change(journal, "three", kLevel, "C\n");
    EXPECT_FALSE(journal.canRedo());
    EXPECT_EQ(journal.redo().result, Result::NothingToDo);
    // Step "two" is gone for good: it was undone before "three" was made, so undoing "three" leads
    // straight back to the content of "one".
    EXPECT_EQ(journal.undo().label, "three");
    EXPECT_EQ(onDisk(kLevel), "A\n");
    // A step that leaves every file as it was is no step and keeps the redo list.
    journal.beginStep("nothing");
    journal.record({kLevel, std::string("A\n"), std::string("A\n")});
    ASSERT_TRUE(journal.commitStep());
    // The redo entry that must survive is "three", undone just above.
    EXPECT_TRUE(journal.canRedo());
}

TEST_F(EditJournalTest, TheHistorySurvivesAReopeningAndBelongsToItsOwnerOnly) {
    {
        // The inner scope destroys the first journal, so what the reopened one knows can come only
        // from the file.
        EditJournal journal = openJournal();
        change(journal, "one", kLevel, "A\n");
        change(journal, "two", kLevel, "B\n");
    }
    EditJournal reopened = openJournal();
    // An empty note means that the journal was read without damage.
    EXPECT_TRUE(reopened.loadNote().empty());
    EXPECT_EQ(reopened.undo().label, "two");
    EXPECT_EQ(onDisk(kLevel), "A\n");

    // The same file read for another owner is not that owner's history.
    EditJournal stranger = EditJournal::open(journalPath(), "uid_GAME_LEVELS_1_Zombies");
    // The path is the same but the owner names level 1 instead of level 0, so the steps are not
    // offered.
    EXPECT_FALSE(stranger.canUndo());
    EXPECT_FALSE(stranger.canRedo());
}

TEST_F(EditJournalTest, ATornJournalTailIsIgnoredAndTheEarlierStepsStillWork) {
    {
        EditJournal journal = openJournal();
        change(journal, "one", kLevel, "A\n");
        change(journal, "two", kLevel, "B\n");
        ASSERT_EQ(journal.undo().result, Result::Done);  // undo: one; redo: two (the last record)
    }
    const std::string bytes = forgeon::testing::readBytes(journalPath());
    // Cutting three bytes damages only the last record, which is the redo entry for "two"; the
    // undo entry for "one" lies before it.
    forgeon::testing::writeBytes(journalPath(), bytes.substr(0, bytes.size() - 3));

    EditJournal reopened = openJournal();
    // The loss is reported through the note, while the journal still opens and can be used.
    EXPECT_FALSE(reopened.loadNote().empty());
    EXPECT_FALSE(reopened.canRedo());
    const EditJournal::Outcome outcome = reopened.undo();
    EXPECT_EQ(outcome.result, Result::Done);
    EXPECT_EQ(outcome.label, "one");
    // The level file did not exist before step "one", so undoing it removes the file.
    EXPECT_EQ(onDisk(kLevel), std::nullopt);
    // The journal is whole again once written.
    auto decoded = forgeon::storage::EditJournalFormat::decode(forgeon::testing::readBytes(journalPath()));
    ASSERT_TRUE(decoded);
    // The undo above wrote the journal again, without the damaged tail.
    EXPECT_FALSE(decoded->tornTail);
}

TEST_F(EditJournalTest, AFileChangedBehindTheJournalIsNeverOverwritten) {
    const struct {
        const char* what;
        bool undoFirst;  // the refused direction is redo
    } cases[] = {{"undo", false}, {"redo", true}};
    for (const auto& c : cases) {
        // Each case starts from an empty history and a known file, so steps from the undo case
        // cannot leak into the redo case.
        std::filesystem::remove(journalPath());
        forgeon::testing::writeBytes(data() / kLevel, "A\n");
        EditJournal journal = openJournal();
        change(journal, "one", kLevel, "B\n");
        change(journal, "two", kLevel, "C\n");
        if (c.undoFirst) {
            ASSERT_EQ(journal.undo().result, Result::Done);
        }
        forgeon::testing::writeBytes(data() / kLevel, "edited elsewhere\n");

        const EditJournal::Outcome outcome = c.undoFirst ? journal.redo() : journal.undo();
        // Before touching a file, the journal compares it with the state the step expects: "C" for
        // an undo of "two", "B" for its redo. Neither matches the outside edit.
        EXPECT_EQ(outcome.result, Result::FilesDiffer) << c.what;
        EXPECT_NE(outcome.message.find(kLevel), std::string::npos) << outcome.message;
        EXPECT_EQ(onDisk(kLevel), "edited elsewhere\n") << c.what;
        // The refused step is gone, also from the stored journal; the next one is checked again.
        EXPECT_EQ(c.undoFirst ? openJournal().canRedo() : openJournal().canUndo(), !c.undoFirst) << c.what;
        // After the refusal "one" is next in line. It expects "B" on disk, so it is refused as
        // well and the outside edit stays. In the redo case "two" was the only entry, so no
        // further redo is left to try.
        if (!c.undoFirst) {
            EXPECT_EQ(journal.undo().result, Result::FilesDiffer);
            EXPECT_EQ(onDisk(kLevel), "edited elsewhere\n");
        }
    }
}

TEST_F(EditJournalTest, AStepOfAnotherFileStillUndoesAfterARefusal) {
    forgeon::testing::writeBytes(data() / kLevel, "A\n");
    EditJournal journal = openJournal();
    change(journal, "about", kText, "about\n");
    change(journal, "enemy", kLevel, "B\n");
    // The level file is replaced behind the journal (another level's editor, another program).
    forgeon::testing::writeBytes(data() / kLevel, "Z\n");
    EXPECT_EQ(journal.undo().result, Result::FilesDiffer);
    const EditJournal::Outcome outcome = journal.undo();
    // The refused "enemy" step was dropped, which exposes "about". Its own file is unchanged, so
    // the undo goes through even though the level file still differs.
    EXPECT_EQ(outcome.result, Result::Done);
    EXPECT_EQ(outcome.label, "about");
    EXPECT_EQ(onDisk(kText), std::nullopt);
    EXPECT_EQ(onDisk(kLevel), "Z\n");
}

TEST_F(EditJournalTest, TheEditorsOwnChangesJoinTheStepThatTouchedTheFile) {
    forgeon::testing::writeBytes(data() / kLevel, "A\n");
    EditJournal journal = openJournal();
    // A change with no step before it is part of the file as the history finds it.
    journal.record({kLevel, std::string("A\n"), std::string("A\nsky\n")});
    forgeon::testing::writeBytes(data() / kLevel, "A\nsky\n");
    // A record outside beginStep and commitStep does not make a step of its own, so there is still
    // nothing to undo.
    EXPECT_FALSE(journal.canUndo());

    change(journal, "enemy", kLevel, "A\nsky\nenemy\n");
    change(journal, "about", kText, "about\n");
    // The summary completes the level file: the enemy step now ends there.
    journal.record({kLevel, std::string("A\nsky\nenemy\n"), std::string("A\nsky\nenemy\nicon\n")});
    forgeon::testing::writeBytes(data() / kLevel, "A\nsky\nenemy\nicon\n");

    // "about" is the newest step, but the icon line went to "enemy", the last step that touched
    // the level file. Had "enemy" kept its old end state, its undo would find the icon line and be
    // refused.
    EXPECT_EQ(journal.undo().label, "about");
    EXPECT_EQ(journal.undo().label, "enemy");
    EXPECT_EQ(onDisk(kLevel), "A\nsky\n");
    // While undone, another completion of the file: the redo starts from it.
    journal.record({kLevel, std::string("A\nsky\n"), std::string("sky\nA\n")});
    forgeon::testing::writeBytes(data() / kLevel, "sky\nA\n");
    // The undone step now starts from "sky\nA\n"; without that, the reordered file would count as
    // changed from outside.
    EXPECT_EQ(journal.redo().result, Result::Done);
    EXPECT_EQ(onDisk(kLevel), "A\nsky\nenemy\nicon\n");
    EXPECT_EQ(journal.undo().result, Result::Done);
    // Undo returns to the adjusted start and not to the "A\nsky\n" first recorded.
    EXPECT_EQ(onDisk(kLevel), "sky\nA\n");
}

TEST_F(EditJournalTest, KeepsTheNewestStepsWithinTheByteBudget) {
    EditJournal journal = openJournal();
    // A step keeps the content before and after it, so two neighbouring steps would need about
    // four thirds of the budget.
    const std::string big(EditJournal::kMaxBytes / 3, 'x');
    for (char c : std::string("abcd")) change(journal, std::string(1, c).c_str(), kLevel, big + c);
    // Each step holds about two thirds of the budget: only the newest fits, and it is kept.
    ASSERT_TRUE(journal.canUndo());
    EXPECT_EQ(journal.undo().label, "d");
    EXPECT_FALSE(journal.canUndo());
    // The state before "d" is part of the kept step, so it can be restored even though step "c"
    // itself was dropped.
    EXPECT_EQ(onDisk(kLevel), big + 'c');
}

TEST_F(EditJournalTest, KeepsTheNewestStepsOnly) {
    EditJournal journal = openJournal();
    // The <= makes one step more than the limit, so step 0 has to be dropped.
    for (std::size_t i = 0; i <= EditJournal::kMaxSteps; ++i)
        change(journal, std::to_string(i).c_str(), kLevel, std::to_string(i) + "\n");
    std::size_t undone = 0;
    while (journal.undo().result == Result::Done) ++undone;
    EXPECT_EQ(undone, EditJournal::kMaxSteps);
    // The oldest step kept is number 1, and its starting content is what step 0 wrote; the state
    // before step 0, with no file, can no longer be reached.
    EXPECT_EQ(onDisk(kLevel), "0\n");
}
