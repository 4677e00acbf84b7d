/*
 * Turns a click on a button into a stored game icon. The click opens the picker; its answer comes
 * back through the Completed event to the listener that awake() registered, and a coroutine then
 * loads the file, shows it in the preview, scales it and writes the PNG. awaitingPick_ ties an
 * answer to a click on this button, since other listeners can hang on the same picker. Each load
 * ends in finish(), which records the error text and then raises importFinished.
 */
#include "ui/image/KelLoadImageFromFile.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "engine/ui/Button.h"
#include "ui/Captions.h"
#include "ui/image/OrlinImagePicker.h"
#include "ui/image/UiImageCommon.h"

namespace forgeon::ui {

KelLoadImageFromFile& KelLoadImageFromFile::attachTo(engine::GameObject& button, engine::GameObject* preview) {
    engine::RawImage* raw = preview ? preview->getComponent<engine::RawImage>() : nullptr;
    if (preview && !raw) spdlog::warn("{}: the icon preview {} shows no picture", button.name(), preview->name());
    auto& import = button.addComponent<KelLoadImageFromFile>();
    import.finalImage = raw;
    return import;
}

void KelLoadImageFromFile::awake() {
    // A picker set before awake() is kept; the scene's own is looked up, or made, only when there
    // is none.
    if (!imagePicker.get()) imagePicker = &OrlinImagePicker::sceneInstance();
    // The listener holds a handle and resolves it at each call, so an answer that comes after this
    // component is gone is ignored.
    auto self = engine::Handle<KelLoadImageFromFile>(this);
    completedListener_ = imagePicker->Completed.addListener([self](const std::string& path) {
        if (auto* me = self.get()) me->gotPickedFile(path);
    });
}

void KelLoadImageFromFile::start() {
    auto* button = gameObject().getComponent<engine::Button>();
    if (!button) {
        spdlog::warn("{}: the icon import has no button to click", gameObject().name());
        return;
    }
    auto self = engine::Handle<KelLoadImageFromFile>(this);
    button->onClick.addListener([self] {
        if (auto* me = self.get()) me->OnClick();
    });
}

void KelLoadImageFromFile::onDestroy() {
    if (auto* picker = imagePicker.get(); picker && completedListener_) picker->Completed.removeListener(completedListener_);
    completedListener_ = 0;
}

void KelLoadImageFromFile::OnClick() {
    OrlinImagePicker* picker = imagePicker.get();
    if (!picker) {
        spdlog::error("{}: no image picker in this scene", gameObject().name());
        return;
    }
    // Set before Show(), so that an answer given during that call is not dropped by
    // gotPickedFile().
    awaitingPick_ = true;
    picker->Show(Captions::text({"PickerTitle", "Select Image"}), "AppOrlinImagePicker", 1024);
}

void KelLoadImageFromFile::gotPickedFile(const std::string& path) {
    // Only a pick this button asked for replaces the icon.
    if (!awaitingPick_) return;
    awaitingPick_ = false;
    startCoroutine(loadPicked(path));
}

// The path is taken by value: the coroutine keeps its own copy across the wait, when the caller's
// string may be gone.
engine::Task KelLoadImageFromFile::loadPicked(std::string path) {
    const std::string url = "file://" + path;
    co_await engine::nextFrame();
    auto loaded = UiImageCommon::loadTexture(path);
    if (!loaded) {
        spdlog::error("Failed to load texture url:{} ({})", url, loaded.error());
        if (auto* preview = finalImage.get()) preview->texture = nullptr;
        finish(engine::Status::failure(loaded.error()));
        co_return;
    }
    auto picture = std::make_shared<engine::Image>(std::move(*loaded));
    if (auto* preview = finalImage.get()) preview->texture = picture;
    auto scaled = UiImageCommon::ScaleTexture(*picture, kIconSize, kIconSize);
    engine::Status stored = scaled ? UiImageCommon::saveTexture(*scaled, kIconFileName)
                                   : engine::Status::failure(scaled.error());
    if (!stored) {
        // Nothing new was stored: the preview must not show a picture the icon file does not hold.
        if (auto* preview = finalImage.get()) preview->texture = nullptr;
        spdlog::error("game icon: {} not stored: {}", kIconFileName, stored.error());
    }
    finish(stored);
}

void KelLoadImageFromFile::finish(engine::Status status) {
    lastError_ = status ? std::string() : status.error();
    importFinished.invoke(status);
}

}  // namespace forgeon::ui
