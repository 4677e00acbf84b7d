/*
 * Keeps one owner's undo and redo steps in memory and mirrors them to a journal file. Recorded
 * changes gather in the open step until commitStep moves it to the undo list; a change recorded
 * with no step open is folded into existing steps instead. Undo and redo share apply, which
 * compares every file of the newest step with the disk before writing, then moves the step to the
 * opposite list. In both lists the newest usable step is at the back. Committing a real change,
 * folding, applying or dropping a step ends in save, which rewrites the whole journal.
 */
#include "storage/EditJournal.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Folders.h"
#include "storage/StorageCommon.h"

namespace forgeon::storage {
namespace {

namespace fs = std::filesystem;

using FileBytes = std::optional<std::string>;

// A data-folder file's bytes (none when it does not exist), or a failure when it cannot be read.
engine::Result<FileBytes> readDataFile(std::string_view name) {
    auto path = StorageCommon::dataPath(name);
    if (!path) return engine::Result<FileBytes>::failure(path.error());
    std::error_code ec;
    if (!fs::exists(*path, ec)) return FileBytes{};
    std::ifstream in(*path, std::ios::binary);
    if (!in) return engine::Result<FileBytes>::failure("cannot open " + path->string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return engine::Result<FileBytes>::failure("cannot read " + path->string());
    return FileBytes(std::move(bytes));
}

// Puts a data-folder file into the given state: these bytes, or no file.
engine::Status writeDataFile(std::string_view name, const FileBytes& bytes) {
    // No bytes means the file did not exist in that state, so restoring it means deleting it. An
    // empty string is different: it restores a file of zero length.
    if (!bytes) return StorageCommon::deleteFile(name);
    auto path = StorageCommon::dataPath(name);
    if (!path) return engine::Status::failure(path.error());
    auto written = engine::AtomicFile::write(*path, *bytes);
    if (!written) return engine::Status::failure(written.error());
    return engine::Status::success();
}

std::string hexOfOwner(std::string_view owner) {
    // FNV-1a: a stable short name for any owner text; the owner itself is stored inside.
    std::uint64_t hash = 14695981039346656037ull;
    // Iterating as unsigned char keeps bytes of 0x80 and above from sign-extending into the hash,
    // so the name does not depend on whether char is signed.
    for (unsigned char c : owner) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hexadecimal digits, zero-padded, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The pointer refers into step.files and is good only until that vector changes.
JournalFileChange* changeOf(JournalStep& step, std::string_view fileName) {
    for (JournalFileChange& file : step.files)
        if (file.fileName == fileName) return &file;
    return nullptr;
}

// Drops the files a step leaves as they were; true when nothing is left of the step.
bool pruneStep(JournalStep& step) {
    // Compares whole contents, where absent equals absent but not an empty file. A file created
    // and removed again within one step therefore disappears from it.
    std::erase_if(step.files, [](const JournalFileChange& f) { return f.before == f.after; });
    return step.files.empty();
}

std::size_t bytesOf(const JournalStep& step) {
    std::size_t total = step.label.size();
    for (const JournalFileChange& f : step.files)
        total += f.fileName.size() + (f.before ? f.before->size() : 0) + (f.after ? f.after->size() : 0);
    return total;
}

}  // namespace

fs::path EditJournal::pathFor(std::string_view owner) {
    return engine::Folders::stateFolder() / std::string(EditJournal::kFolderName) / (hexOfOwner(owner) + ".journal");
}

EditJournal::EditJournal(fs::path path, std::string owner) : path_(std::move(path)) {
    content_.owner = std::move(owner);
}

EditJournal EditJournal::open(fs::path path, std::string owner) {
    EditJournal journal(std::move(path), std::move(owner));
    std::error_code ec;
    if (!fs::exists(journal.path_, ec)) return journal;
    std::ifstream in(journal.path_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that exists but could not be opened leaves the stream failed without end-of-file, and
    // lands here.
    if (!in && !in.eof()) {
        journal.loadNote_ = "the undo history could not be read";
        spdlog::warn("edit journal {}: cannot be read; starting an empty history", journal.path_.string());
        return journal;
    }
    auto decoded = EditJournalFormat::decode(bytes);
    if (!decoded) {
        journal.loadNote_ = "the undo history was damaged and is not used";
        spdlog::warn("edit journal {}: {}; starting an empty history", journal.path_.string(), decoded.error());
        return journal;
    }
    if (decoded->content.owner != journal.content_.owner) {
        // Two owners whose names hash alike: this history is not ours.
        spdlog::warn("edit journal {}: belongs to another level; starting an empty history", journal.path_.string());
        return journal;
    }
    if (decoded->tornTail) {
        journal.loadNote_ = "the end of the undo history was damaged; earlier steps are kept";
        spdlog::warn("edit journal {}: torn tail ignored, {} undo and {} redo steps kept", journal.path_.string(),
                     decoded->content.undo.size(), decoded->content.redo.size());
    }
    // Replaced only after the owner matched. Each earlier return keeps the empty content with the
    // requested owner, so the next save writes a journal for that owner.
    journal.content_ = std::move(decoded->content);
    return journal;
}

void EditJournal::beginStep(std::string label) {
    if (open_) return;  // the outer action owns the step
    open_ = JournalStep{.label = std::move(label), .files = {}};
}

void EditJournal::record(JournalFileChange change) {
    if (change.before == change.after) return;
    if (!open_) {
        foldAutomatic(change);
        return;
    }
    // A file appears once per step. Changes A to B and then B to C are kept as A to C, so the
    // first "before" survives and undo goes straight back to A.
    if (JournalFileChange* known = changeOf(*open_, change.fileName))
        known->after = std::move(change.after);
    else
        open_->files.push_back(std::move(change));
}

engine::Status EditJournal::commitStep() {
    if (!open_) return engine::Status::success();
    // Moving out of an optional leaves it engaged, so the reset is what actually closes the step.
    JournalStep step = std::move(*open_);
    open_.reset();
    // Returns before the redo list is cleared, so an action that changed nothing does not cost the
    // user their redo steps.
    if (pruneStep(step)) return engine::Status::success();
    content_.undo.push_back(std::move(step));
    content_.redo.clear();
    if (content_.undo.size() > kMaxSteps)
        content_.undo.erase(content_.undo.begin(),
                            content_.undo.begin() + static_cast<std::ptrdiff_t>(content_.undo.size() - kMaxSteps));
    // Drops the oldest steps until the rest fit in 4 MiB. Steps of 3, 2 and 1 MiB total 6, so the
    // first goes and 3 remain. A lone 5 MiB step stays, because the loop stops before the newest
    // one.
    std::size_t total = 0;
    for (const JournalStep& kept : content_.undo) total += bytesOf(kept);
    std::size_t oldest = 0;
    while (total > kMaxBytes && oldest + 1 < content_.undo.size()) total -= bytesOf(content_.undo[oldest++]);
    content_.undo.erase(content_.undo.begin(), content_.undo.begin() + static_cast<std::ptrdiff_t>(oldest));
    return save();
}

// Rewrites history around a change that is no step of its own. If a step took the file from A to B
// and the change makes it C, the step becomes A to C, and undo finds C on disk and restores A. The
// redo list is kept, unlike in commitStep.
void EditJournal::foldAutomatic(const JournalFileChange& change) {
    bool changed = false;
    // The newest step that touched the file now ends with the new bytes, so undoing it (after
    // undoing the newer steps, which left this file alone) still finds what it expects.
    for (auto it = content_.undo.rbegin(); it != content_.undo.rend(); ++it) {
        if (JournalFileChange* known = changeOf(*it, change.fileName)) {
            known->after = change.after;
            // A step can become empty when the change brings back its "before" bytes.
            // std::next(it).base() is the forward iterator to the same element as it; the erase
            // invalidates the loop iterator, so the break must follow.
            if (pruneStep(*it)) content_.undo.erase(std::next(it).base());
            changed = true;
            break;
        }
    }
    // The next redo that touches the file starts from the new bytes.
    for (auto it = content_.redo.rbegin(); it != content_.redo.rend(); ++it) {
        if (JournalFileChange* known = changeOf(*it, change.fileName)) {
            known->before = change.after;
            if (pruneStep(*it)) content_.redo.erase(std::next(it).base());
            changed = true;
            break;
        }
    }
    // The result is dropped because record returns nothing; save has already logged any failure.
    if (changed) (void)save();
}

EditJournal::Outcome EditJournal::undo() { return apply(Direction::Undo); }
EditJournal::Outcome EditJournal::redo() { return apply(Direction::Redo); }

EditJournal::Outcome EditJournal::apply(Direction direction) {
    const bool undoing = direction == Direction::Undo;
    std::vector<JournalStep>& from = undoing ? content_.undo : content_.redo;
    std::vector<JournalStep>& to = undoing ? content_.redo : content_.undo;
    // Also refuses while a step is open, since its changes are not yet in the history. The default
    // outcome is NothingToDo.
    if (open_ || from.empty()) return {};
    // A reference into the list, so the label has to be copied into an outcome before the step is
    // moved or popped.
    const JournalStep& step = from.back();
    // The explicit reference return types avoid copying whole file contents at each call.
    const auto expected = [&](const JournalFileChange& f) -> const FileBytes& { return undoing ? f.after : f.before; };
    const auto wanted = [&](const JournalFileChange& f) -> const FileBytes& { return undoing ? f.before : f.after; };

    // All files are checked before the first write, so a mismatch in the last one still leaves the
    // data folder untouched. A file that cannot be read fails the call but keeps the step for
    // another try.
    for (const JournalFileChange& file : step.files) {
        auto onDisk = readDataFile(file.fileName);
        if (!onDisk) return {Result::Failed, step.label, onDisk.error()};
        if (*onDisk != expected(file)) {
            // Only this step is dropped: every other one is checked again when its turn comes, and
            // steps of other files (a game text, say) may well still apply.
            Outcome refused{Result::FilesDiffer, step.label,
                            file.fileName + " was changed outside the editor, so this step is dropped"};
            spdlog::warn("edit journal: {} of \"{}\" refused: {}", undoing ? "undo" : "redo", step.label,
                         refused.message);
            from.pop_back();
            (void)save();
            return refused;
        }
    }
    // Every file is as the step expects: write them, taking back the ones written when one fails.
    for (std::size_t i = 0; i < step.files.size(); ++i) {
        // Files are written last to first: with three files, i = 0 writes index 2. If index 0 then
        // fails, the inner loop puts back indexes 2 and 1.
        const JournalFileChange& file = step.files[step.files.size() - 1 - i];
        auto written = writeDataFile(file.fileName, wanted(file));
        if (!written) {
            for (std::size_t k = 0; k < i; ++k) {
                const JournalFileChange& back = step.files[step.files.size() - 1 - k];
                (void)writeDataFile(back.fileName, expected(back));
            }
            spdlog::error("edit journal: writing {} failed: {}", file.fileName, written.error());
            // The step stays in its list, so the same undo or redo can be tried again.
            return {Result::Failed, step.label, written.error()};
        }
    }
    Outcome done{Result::Done, step.label, {}};
    to.push_back(std::move(from.back()));
    from.pop_back();
    // The files are already written, so a failed save leaves the result as Done and only adds a
    // message.
    if (auto saved = save(); !saved) done.message = "the undo history could not be saved: " + saved.error();
    return done;
}

// Logs its own failures, which lets callers discard the status. An already existing folder is not
// an error for create_directories.
engine::Status EditJournal::save() const {
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        spdlog::error("edit journal: cannot create {}: {}", path_.parent_path().string(), ec.message());
        return engine::Status::failure("cannot create " + path_.parent_path().string() + ": " + ec.message());
    }
    auto written = engine::AtomicFile::write(path_, EditJournalFormat::encode(content_));
    if (!written) {
        spdlog::error("edit journal: {}", written.error());
        return engine::Status::failure(written.error());
    }
    return engine::Status::success();
}

}  // namespace forgeon::storage
