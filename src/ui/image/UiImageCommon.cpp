/*
 * Loads, scales and saves pictures for the UI. Names are resolved to the data folder through
 * StorageCommon, and both file loaders share the checks in loadTexture. Expected failures come
 * back as a Status, a Result or a null pointer, so callers must check before using the picture. It
 * also registers a reset for the state the picker classes share.
 */
#include "ui/image/UiImageCommon.h"
#include "engine/core/ClassWideState.h"

#include <spdlog/spdlog.h>

#include <system_error>

#include "storage/StorageCommon.h"
#include "ui/image/ImagePickerPanel.h"
#include "ui/image/OrlinImagePicker.h"
#include "ui/image/PendingImagePick.h"

namespace forgeon::ui {

engine::Status UiImageCommon::saveTexture(const engine::Image& tex, std::string_view texName) {
    auto path = forgeon::storage::StorageCommon::dataPath(texName);
    if (!path) {
        spdlog::error("saveTexture: {}", path.error());
        return engine::Status::failure(path.error());
    }
    engine::Status s = tex.savePng(*path);
    if (!s) spdlog::error("saveTexture: {}: {}", path->string(), s.error());
    return s;
}

engine::Result<engine::Image> UiImageCommon::loadTexture(const std::filesystem::path& file) {
    using R = engine::Result<engine::Image>;
    std::error_code ec;
    // False for a missing file, a folder and a path whose type cannot be read, so all three give
    // this message.
    if (!std::filesystem::is_regular_file(file, ec)) return R::failure("no picture file " + file.string());
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return R::failure("cannot read " + file.string() + ": " + ec.message());
    // Checked before loadFile, so an oversized file is refused without being read.
    if (size > kMaxPictureFileBytes)
        return R::failure(file.string() + " is too large for a picture (" + std::to_string(size) + " bytes)");
    return engine::Image::loadFile(file);
}

std::shared_ptr<engine::Image> UiImageCommon::getTextureFromFile(std::string_view fileName, bool addPersistentPath) {
    std::filesystem::path file;
    if (addPersistentPath) {
        auto path = forgeon::storage::StorageCommon::dataPath(fileName);
        if (!path) {
            spdlog::error("getTextureFromFile: {}", path.error());
            return nullptr;
        }
        file = *path;
    } else {
        // Without the data folder the name is used as given, so a relative one starts at the
        // working folder.
        file = std::filesystem::path(fileName);
    }
    auto loaded = loadTexture(file);
    if (!loaded) {
        spdlog::error("getTextureFromFile: {}", loaded.error());
        return nullptr;
    }
    return std::make_shared<engine::Image>(std::move(*loaded));
}

engine::Result<engine::Image> UiImageCommon::ScaleTexture(const engine::Image& source, int targetWidth,
                                                          int targetHeight) {
    using R = engine::Result<engine::Image>;
    if (source.empty()) return R::failure("cannot scale an empty picture");
    // The product is formed in 64 bits because two int sides can overflow: 50000 x 50000 is
    // 2500000000, above the int limit of 2147483647.
    if (targetWidth <= 0 || targetHeight <= 0 || targetWidth > engine::Image::kMaxSide ||
        targetHeight > engine::Image::kMaxSide ||
        std::int64_t{targetWidth} * targetHeight > engine::Image::kMaxPixels)
        return R::failure("cannot scale to " + std::to_string(targetWidth) + "x" + std::to_string(targetHeight));
    engine::Image out(targetWidth, targetHeight);
    for (int y = 0; y < targetHeight; ++y) {
        // Coordinates start at 0 and stay below 1: for a height of 512, row 256 samples at 0.5 and
        // row 511 at about 0.998. Each axis is scaled on its own, so the picture is stretched to
        // fit.
        const float v = static_cast<float>(y) / static_cast<float>(targetHeight);
        for (int x = 0; x < targetWidth; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(targetWidth);
            out.setPixel(x, y, source.sampleBilinear(u, v));
        }
    }
    return out;
}

void UiImageCommon::resetPictureStateForTests() {
    // clear drops a waiting pick without sending OnFailure or running its settle callback, so a
    // reset triggers no listeners.
    PendingImagePick::clear();
    OrlinImagePicker::setPlatformPicker(std::nullopt);
    ImagePickerPanel::setStartFolder({});
}

namespace {
// Back to the start with every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add(&UiImageCommon::resetPictureStateForTests);
}  // namespace

}  // namespace forgeon::ui
