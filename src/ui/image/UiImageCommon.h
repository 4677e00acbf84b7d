#pragma once
// The interface layer's picture helpers (one part of CommonStaticDataAndFunctionsForForgeon):
// storing a picture as PNG in the data folder, reading a picture file, scaling a picture.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/image/Image.h"

namespace forgeon::ui {

class UiImageCommon {
public:
    // Picture files larger than this are refused before they are read (a picture of the largest
    // size the decoder accepts fits well below it).
    static constexpr std::uintmax_t kMaxPictureFileBytes = std::uintmax_t{64} << 20;

    // Encodes `tex` as PNG and replaces the data-folder file `texName` atomically, so a failed
    // write keeps the old file. Refuses names that are not bare file names.
    static engine::Status saveTexture(const engine::Image& tex, std::string_view texName);

    // The picture in `fileName` (inside the data folder when `addPersistentPath`), or nullptr when
    // the file is missing, too large or not a decodable PNG/JPEG (the reason is logged).
    static std::shared_ptr<engine::Image> getTextureFromFile(std::string_view fileName, bool addPersistentPath);

    // The same for a full path, with the reason when there is no picture.
    static engine::Result<engine::Image> loadTexture(const std::filesystem::path& file);

    // A new picture of the target size, sampled bilinearly at the lower-left corner of each target
    // pixel: (x / targetWidth, y / targetHeight). Fails for an empty source or a size the picture
    // type cannot hold.
    static engine::Result<engine::Image> ScaleTexture(const engine::Image& source, int targetWidth, int targetHeight);

    // Forgets the class-wide picture state: the waiting pick, a chosen picker kind and the
    // chooser's remembered folder (between tests, or runs in one process).
    static void resetPictureStateForTests();
};

}  // namespace forgeon::ui
