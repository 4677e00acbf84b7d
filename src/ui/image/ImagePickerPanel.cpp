/*
 * Lets the person browse folders and pick one picture. showFolder is the centre: it reads a folder
 * with listFolder, replaces the entries, clears the selection and rebuilds the rows. A row click
 * comes back through chooseEntry, which either shows another folder or selects a file, and
 * openSelected or cancel then settles the waiting PendingImagePick. Rows refer to entries by
 * index, so the entries and the rows must be replaced together.
 */
#include "ui/image/ImagePickerPanel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/ui/UiBuilder.h"
#include "ui/Captions.h"
#include "ui/image/PendingImagePick.h"

namespace forgeon::ui {

namespace {

namespace ui = engine::ui;

constexpr Caption kFirstEntriesOnly{"PickerFirstEntriesOnly", "Only the first {0} entries are listed"};
constexpr Caption kNothingHere{"PickerNothingHere", "No folders or PNG/JPEG pictures here"};
constexpr Caption kSelected{"PickerSelected", "Selected: {0}"};

// A function-local static shared by all panels, so the folder outlives the panel that set it,
// until the program ends.
std::filesystem::path& rememberedFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

bool ImagePickerPanel::isPictureFile(const std::filesystem::path& file) {
    const std::string ext = lower(file.extension().string());
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

engine::Result<std::vector<ImagePickerPanel::Entry>> ImagePickerPanel::listFolder(const std::filesystem::path& folder,
                                                                                  bool& truncated) {
    using R = engine::Result<std::vector<Entry>>;
    truncated = false;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
    if (ec) return R::failure("cannot open " + folder.string() + ": " + ec.message());
    std::vector<Entry> folders, files;
    // A failed increment turns the iterator into the end iterator and leaves the loop, so the
    // error check after the loop is what catches a read that breaks off halfway.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) return R::failure("cannot read " + folder.string() + ": " + ec.message());
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // Kept apart from `ec`: an entry whose type cannot be read is skipped and does not fail
        // the whole listing.
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            folders.push_back({name, true});
        } else if (it->is_regular_file(typeError) && isPictureFile(it->path())) {
            files.push_back({name, false});
        }
    }
    if (ec) return R::failure("cannot read " + folder.string() + ": " + ec.message());
    auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    folders.insert(folders.end(), files.begin(), files.end());
    // The cut comes after sorting and joining, so files are dropped before folders: 480 folders
    // and 50 files make 530 entries, and the last 30 files go.
    if (folders.size() > kMaxRows) {
        folders.resize(kMaxRows);
        truncated = true;
    }
    return folders;
}

void ImagePickerPanel::setStartFolder(const std::filesystem::path& folder) { rememberedFolder() = folder; }

std::filesystem::path ImagePickerPanel::startFolder() {
    // A remembered folder wins, then a non-empty HOME, then the working directory.
    if (!rememberedFolder().empty()) return rememberedFolder();
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

void ImagePickerPanel::start() {
    // Guards against a second call, which would add the listeners twice and run each click's
    // action twice.
    if (wired_) return;
    wired_ = true;
    auto self = engine::Handle<ImagePickerPanel>(this);
    if (auto* b = upButton.get()) b->onClick.addListener([self] { if (auto* p = self.get()) p->goUp(); });
    if (auto* b = openButton.get()) b->onClick.addListener([self] { if (auto* p = self.get()) p->openSelected(); });
    if (auto* b = cancelButton.get()) b->onClick.addListener([self] { if (auto* p = self.get()) p->cancel(); });
    refreshButtons();
}

void ImagePickerPanel::setTitle(const std::string& title) {
    if (auto* l = titleLabel.get()) l->setText(title);
}

bool ImagePickerPanel::showFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) absolute = folder;
    // Drops a trailing separator: "/home/me/" has an empty filename and becomes "/home/me".
    // Otherwise parent_path in goUp would only strip the separator and stay in the same folder. A
    // bare root has no relative path and is left as it is.
    if (absolute.has_relative_path() && absolute.filename().empty()) absolute = absolute.parent_path();
    bool truncated = false;
    // Read into a local first, so a failure returns before the folder, entries, selection or rows
    // change.
    auto listed = listFolder(absolute, truncated);
    if (!listed) {
        spdlog::warn("image picker: {}", listed.error());
        setStatus(listed.error());
        return false;
    }
    folder_ = absolute;
    entries_ = std::move(*listed);
    selected_.clear();
    // Stored only after a successful read, so an unreadable folder is never remembered here.
    rememberedFolder() = folder_;
    if (auto* l = folderLabel.get()) l->setText(folder_.string());
    rebuildRows(truncated);
    setStatus(truncated ? Captions::formatted(kFirstEntriesOnly, {std::to_string(kMaxRows)})
                        : (entries_.empty() ? Captions::text(kNothingHere) : ""));
    refreshButtons();
    return true;
}

void ImagePickerPanel::goUp() {
    if (folder_.empty() || folder_ == folder_.root_path()) return;
    showFolder(folder_.parent_path());
}

void ImagePickerPanel::chooseEntry(std::size_t index) {
    if (index >= entries_.size()) return;
    const Entry& e = entries_[index];
    // Built before showFolder is called, since that replaces entries_ and leaves `e` dangling;
    // nothing may use `e` after that call.
    const std::filesystem::path target = folder_ / e.name;
    if (e.folder) {
        showFolder(target);
        return;
    }
    // Clicking the file that is already selected counts as opening it.
    if (selected_ == target) {
        openSelected();
        return;
    }
    selected_ = target;
    setStatus(Captions::formatted(kSelected, {e.name}));
    highlightRow(index);
    refreshButtons();
}

void ImagePickerPanel::highlightRow(std::size_t index) {
    engine::ScrollRect* view = list.get();
    if (!view) return;
    engine::GameObject& content = ui::contentOf(*view);
    // Must match the names rebuildRows gives its rows.
    const std::string selectedName = "PickerEntry_" + std::to_string(index);
    for (std::size_t i = 0; i < content.childCount(); ++i) {
        engine::GameObject& row = content.child(i);
        // A row destroyed by a rebuild can still be among the children and carry the same name as
        // a new one.
        if (row.isDestroyed()) continue;
        if (auto* img = row.getComponent<engine::UiImage>())
            img->color = row.name() == selectedName ? engine::Color{0.62f, 0.78f, 1.0f, 1.0f} : engine::Color::white();
    }
}

void ImagePickerPanel::openSelected() {
    if (selected_.empty()) return;
    engine::Status s = PendingImagePick::answer(selected_.string());
    // Only a refused answer removes the panel here; after an accepted one this method leaves it
    // alone.
    if (!s) {
        spdlog::warn("image picker: {}", s.error());
        engine::destroy(gameObject());
    }
}

void ImagePickerPanel::cancel() {
    engine::Status s = PendingImagePick::fail(kCancelledMessage);
    // As in openSelected, the panel destroys itself only when the failure could not be delivered,
    // so Cancel still closes a panel whose pick is no longer waiting.
    if (!s) engine::destroy(gameObject());
}

void ImagePickerPanel::rebuildRows(bool truncated) {
    engine::ScrollRect* view = list.get();
    if (!view) return;
    engine::GameObject& content = ui::contentOf(*view);
    // Counts down so that removing a child cannot shift the ones still to visit: three children
    // are taken as 2, 1, 0, and none skips the loop.
    for (std::size_t i = content.childCount(); i-- > 0;) {
        engine::GameObject& row = content.child(i);
        // Hidden first, so the old row does not show beside the new ones while its destruction is
        // pending.
        row.setActive(false);
        engine::destroy(row);
    }
    auto self = engine::Handle<ImagePickerPanel>(this);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        engine::Button& row = ui::button(content, "PickerEntry_" + std::to_string(i), ui::Place::sized(560, 30),
                                         e.folder ? "[" + e.name + "]" : e.name);
        // Captures the index and a handle, not the entry, whose storage goes with the next
        // listing; chooseEntry checks the index again.
        row.onClick.addListener([self, i] {
            if (auto* p = self.get()) p->chooseEntry(i);
        });
    }
    if (truncated)
        ui::label(content, "PickerMore", ui::Place::sized(560, 24), "...", 14, engine::TextAlign::MiddleLeft);
    view->setVerticalNormalizedPosition(1.0f);
}

void ImagePickerPanel::setStatus(const std::string& text) {
    if (auto* l = statusLabel.get()) l->setText(text);
}

void ImagePickerPanel::refreshButtons() {
    // Both states derive from selected_ and folder_, so this has to run after either changes.
    if (auto* b = openButton.get()) b->interactable = !selected_.empty();
    if (auto* b = upButton.get()) b->interactable = !folder_.empty() && folder_ != folder_.root_path();
}

}  // namespace forgeon::ui
