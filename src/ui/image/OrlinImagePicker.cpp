/*
 * Connects callers that want a picture to whichever picker suits the run. Show passes the request
 * to the picker made in the constructor; the answer comes back by name through operationTable to
 * OnComplete or OnFailure, which raise the matching event.
 */
#include "ui/image/OrlinImagePicker.h"

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "ui/image/ImagePickers.h"

namespace forgeon::ui {

namespace {

std::optional<PickerKind>& chosenKind() {
    static std::optional<PickerKind> kind;
    return kind;
}

}  // namespace

// The kind is read once here, so a later setPlatformPicker affects new components and not this
// one.
OrlinImagePicker::OrlinImagePicker() : picker(makePicker(platformPickerKind(runtime()), gameObject())) {}

void OrlinImagePicker::Show(const std::string& title, const std::string& outputFileName, int maxSize) {
    if (picker) picker->Show(title, outputFileName, maxSize);
}

void OrlinImagePicker::OnComplete(const std::string& path) {
    spdlog::info("OnComplete path : {}", path);
    if (Completed.listenerCount() > 0) Completed.invoke(path);
}

void OrlinImagePicker::OnFailure(const std::string& message) {
    spdlog::info("OnFailure : {}", message);
    if (Failed.listenerCount() > 0) Failed.invoke(message);
}

// Passing nullopt brings back the choice by headless or windowed run.
void OrlinImagePicker::setPlatformPicker(std::optional<PickerKind> kind) { chosenKind() = kind; }

PickerKind OrlinImagePicker::platformPickerKind(const engine::Runtime& runtime) {
    if (chosenKind()) return *chosenKind();
    return runtime.options().headless ? PickerKind::Scripted : PickerKind::FileChooserPanel;
}

std::unique_ptr<IPicker> OrlinImagePicker::makePicker(PickerKind kind, engine::GameObject& owner) {
    switch (kind) {
        case PickerKind::FileChooserPanel: return std::make_unique<FileChooserPanelPicker>(owner.handle());
        case PickerKind::Scripted: return std::make_unique<ScriptedPicker>(owner.handle());
        case PickerKind::Unsupported: break;
    }
    // Reached for Unsupported and for a value outside the enum, so the result is never null.
    return std::make_unique<UnsupportedPicker>(owner.handle());
}

OrlinImagePicker& OrlinImagePicker::sceneInstance() {
    engine::Runtime& rt = engine::Runtime::current();
    OrlinImagePicker* found = nullptr;
    // The scan goes on until a live object with this name also has the component. If none does, an
    // object found by name gets the component added, and a new object is created only when that
    // lookup finds nothing.
    rt.forEachObject(
        [&](engine::GameObject& o) {
            if (o.name() == kObjectName && !o.isDestroyed()) found = o.getComponent<OrlinImagePicker>();
            return found == nullptr;
        },
        engine::IncludeInactive::No);
    if (found) return *found;
    engine::GameObject* object = engine::find(kObjectName);
    if (!object) object = &rt.createObject(kObjectName);
    return object->addComponent<OrlinImagePicker>();
}

const engine::OperationTable& OrlinImagePicker::operationTable() {
    // These strings must match the names the pickers and PendingImagePick send, or an answer would
    // not reach its method.
    static const auto table = engine::OperationTable::of<OrlinImagePicker>({
        {"OnComplete", &OrlinImagePicker::OnComplete},
        {"OnFailure", &OrlinImagePicker::OnFailure},
    });
    return table;
}

}  // namespace forgeon::ui
