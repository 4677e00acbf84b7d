#pragma once
// The image picker front on the scene object "OrlinImagePicker": hands a pick to the platform's
// picker and reports its answer, which arrives by name at OnComplete or OnFailure.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Event.h"
#include "ui/image/IPicker.h"

namespace engine {
class Runtime;
}

namespace forgeon::ui {

class OrlinImagePicker : public engine::Component {
public:
    static constexpr const char* kObjectName = "OrlinImagePicker";
    static constexpr const char* kUnsupportedMessage = "Image picker is not supported on this platform";

    using ImageDelegate = engine::Event<std::string>;  // the picked file's path
    using ErrorDelegate = engine::Event<std::string>;  // a message

    OrlinImagePicker();

    ImageDelegate Completed;
    ErrorDelegate Failed;
    // The platform's picker, chosen when the component is created.
    std::unique_ptr<IPicker> picker;

    void Show(const std::string& title, const std::string& outputFileName, int maxSize);
    void OnComplete(const std::string& path);
    void OnFailure(const std::string& message);

    // Which picker a new component gets: the one set here, else the file chooser panel in a window
    // and the script-answered picker in a headless run.
    static void setPlatformPicker(std::optional<PickerKind> kind);
    static PickerKind platformPickerKind(const engine::Runtime& runtime);
    static std::unique_ptr<IPicker> makePicker(PickerKind kind, engine::GameObject& owner);

    // The picker of the current scene's "OrlinImagePicker" object; the object is created at the
    // scene's root when the scene has none, so an import button always has a picker.
    static OrlinImagePicker& sceneInstance();

    const engine::OperationTable* operations() const override { return &operationTable(); }
    static const engine::OperationTable& operationTable();
};

}  // namespace forgeon::ui
