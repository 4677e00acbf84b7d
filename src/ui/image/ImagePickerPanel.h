#pragma once
// The file chooser panel of a windowed run: lists the folders and PNG/JPEG files of one folder as
// rows; a folder row opens that folder, a file row selects the file (a second click on it opens
// it), "Up" goes to the parent folder, "Open" answers the waiting pick with the selected file and
// "Cancel" ends it as failed. The template in the scenes layer builds the controls.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Label;
class ScrollRect;
}  // namespace engine

namespace forgeon::ui {

class ImagePickerPanel : public engine::Component {
public:
    // Rows beyond this many are not listed (a note says so).
    static constexpr std::size_t kMaxRows = 500;
    static constexpr const char* kCancelledMessage = "The image pick was cancelled";

    struct Entry {
        std::string name;
        bool folder = false;
    };

    engine::Handle<engine::Label> titleLabel;
    engine::Handle<engine::Label> folderLabel;
    engine::Handle<engine::Label> statusLabel;
    engine::Handle<engine::ScrollRect> list;
    engine::Handle<engine::Button> upButton;
    engine::Handle<engine::Button> openButton;
    engine::Handle<engine::Button> cancelButton;

    void start() override;

    void setTitle(const std::string& title);
    // Lists `folder`; when it cannot be read the status says why and the old listing stays.
    bool showFolder(const std::filesystem::path& folder);
    void goUp();
    void openSelected();
    void cancel();
    // The action of row `index` of the listing (what a click on it does).
    void chooseEntry(std::size_t index);

    const std::filesystem::path& folder() const { return folder_; }
    const std::vector<Entry>& entries() const { return entries_; }
    const std::filesystem::path& selected() const { return selected_; }

    // Folders and picture files of `folder`, folders first, each group sorted by name; hidden
    // entries are left out. Fails when the folder cannot be read.
    static engine::Result<std::vector<Entry>> listFolder(const std::filesystem::path& folder, bool& truncated);
    // ".png", ".jpg" or ".jpeg" in any case.
    static bool isPictureFile(const std::filesystem::path& file);

    // Where the next panel opens: the folder the last one showed, else this one.
    static void setStartFolder(const std::filesystem::path& folder);
    static std::filesystem::path startFolder();

private:
    void rebuildRows(bool truncated);
    // Marks the selected file's row.
    void highlightRow(std::size_t index);
    void setStatus(const std::string& text);
    void refreshButtons();

    std::filesystem::path folder_;
    std::vector<Entry> entries_;
    std::filesystem::path selected_;
    bool wired_ = false;
};

}  // namespace forgeon::ui
