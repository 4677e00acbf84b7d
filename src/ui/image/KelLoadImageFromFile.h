#pragma once
// The game-icon import on the import button: a click asks the scene's picker for a picture; the
// picked picture is shown in the preview, stretched to 512 x 512 and stored as "playerIcon.png".
// A picture that cannot be read clears the preview and keeps the stored icon as it was.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Result.h"
#include "engine/ui/Event.h"
#include "engine/ui/RawImage.h"

namespace forgeon::ui {

class OrlinImagePicker;

class KelLoadImageFromFile : public engine::Component {
public:
    static constexpr const char* kIconFileName = "playerIcon.png";
    static constexpr int kIconSize = 512;

    // Preview of the picked picture.
    engine::Handle<engine::RawImage> finalImage;
    // The picker; the scene's "OrlinImagePicker" when not set.
    engine::Handle<OrlinImagePicker> imagePicker;
    // The outcome of every import (stored, or why not), for a caller that wants to tell the player.
    engine::Event<const engine::Status&> importFinished;

    // Puts the import on `button` (which has an engine::Button) with `preview`'s raw image as the
    // preview; the scene's "OrlinImagePicker" is used (made when the scene has none).
    static KelLoadImageFromFile& attachTo(engine::GameObject& button, engine::GameObject* preview);

    void awake() override;
    void start() override;
    void onDestroy() override;

    // What a click on the button does.
    void OnClick();
    // The picker's answer: loads and stores the picture (one frame later).
    void gotPickedFile(const std::string& path);

    // The text of the last failed import, empty after a successful one.
    const std::string& lastError() const { return lastError_; }

private:
    engine::Task loadPicked(std::string path);
    void finish(engine::Status status);

    engine::ListenerId completedListener_ = 0;
    bool awaitingPick_ = false;
    std::string lastError_;
};

}  // namespace forgeon::ui
