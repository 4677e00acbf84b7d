#pragma once
// The pickers of this program (see PickerKind).

#include <string>

#include "engine/core/Handle.h"
#include "ui/image/IPicker.h"

namespace forgeon::ui {

// No picker here: logs the failure and delivers it to the owner's OnFailure.
class UnsupportedPicker : public IPicker {
public:
    explicit UnsupportedPicker(engine::ObjectHandle owner) : owner_(owner) {}
    void Show(const std::string& title, const std::string& outputFileName, int maxSize) override;

private:
    engine::ObjectHandle owner_;
};

// A headless run: the pick waits until the automation command `pick PATH` answers it.
class ScriptedPicker : public IPicker {
public:
    explicit ScriptedPicker(engine::ObjectHandle owner) : owner_(owner) {}
    void Show(const std::string& title, const std::string& outputFileName, int maxSize) override;

private:
    engine::ObjectHandle owner_;
};

// A window: opens the file chooser panel (the template "ImagePickerPanel") above the scene. A
// script may answer the same pick with `pick PATH`, which closes the panel.
class FileChooserPanelPicker : public IPicker {
public:
    static constexpr const char* kTemplateName = "ImagePickerPanel";

    explicit FileChooserPanelPicker(engine::ObjectHandle owner) : owner_(owner) {}
    void Show(const std::string& title, const std::string& outputFileName, int maxSize) override;

private:
    engine::ObjectHandle owner_;
};

}  // namespace forgeon::ui
