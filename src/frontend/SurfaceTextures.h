#pragma once
// The surface pictures as one GL texture array, layer k for engine surface k: each picture is
// scaled to a common size and divided by its own average colour (so every layer averages 0.5 and
// only its pattern shows over a mesh's colour). Layer 0, and any surface without a picture, is
// plain grey, which leaves a mesh as it is.
#include "frontend/SceneFrame.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace frontend {

class SurfaceTextures {
public:
    static constexpr int kLayerSize = 64;  // texels per side of every layer

    SurfaceTextures() = default;
    ~SurfaceTextures();
    SurfaceTextures(const SurfaceTextures&) = delete;
    SurfaceTextures& operator=(const SurfaceTextures&) = delete;

    // Binds the array for `pictures` to a texture unit, uploading it when the set changed.
    void bind(const std::shared_ptr<const SurfacePictures>& pictures, GLenum unit);

private:
    void upload(const SurfacePictures* pictures);
    GLuint texture_ = 0;
    const SurfacePictures* uploaded_ = nullptr;
    std::weak_ptr<const SurfacePictures> life_;
};

// One layer's texels (RGBA, kLayerSize squared) from a picture: scaled, its average divided out.
std::vector<std::uint8_t> surfaceLayer(const engine::Image* picture);

}  // namespace frontend
