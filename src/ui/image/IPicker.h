#pragma once
// The platform's image picker behind OrlinImagePicker. A picker answers by calling "OnComplete"
// (the picked file's path) or "OnFailure" (a message) by name on the picker's scene object.

#include <string>

namespace forgeon::ui {

class IPicker {
public:
    virtual ~IPicker() = default;
    // Asks the person for a picture. `outputFileName` and `maxSize` are hints a picker may use.
    virtual void Show(const std::string& title, const std::string& outputFileName, int maxSize) = 0;
};

// The pickers this program has.
enum class PickerKind {
    Unsupported,       // no picker on this platform: every pick fails at once
    FileChooserPanel,  // a window: a panel of folders and picture files drawn with the scene
    Scripted,          // a headless run: the automation command `pick PATH` answers
};

}  // namespace forgeon::ui
