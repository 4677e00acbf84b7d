/*
 * Turns a set of surface pictures into one GL texture array and keeps it bound for drawing. bind()
 * is the way in: it compares the given set with the one last uploaded and calls upload() only when
 * they differ, and upload() has surfaceLayer() prepare each layer's texels before sending them
 * together. The GL calls, the destructor's included, need the context that owns the texture to be
 * current.
 */
#include "frontend/SurfaceTextures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/image/Image.h"

namespace frontend {

std::vector<std::uint8_t> surfaceLayer(const engine::Image* picture) {
    constexpr int n = SurfaceTextures::kLayerSize;
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(n) * n * 4, 128);
    if (!picture || picture->empty()) return texels;
    const engine::Image scaled = picture->width() == n && picture->height() == n ? *picture : picture->resized(n, n);
    std::array<double, 3> sum{};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const engine::Color32 c = scaled.pixel32(x, y);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
        }
    std::array<double, 3> gain{};
    // Scales each channel so that its average lands on 128: a channel averaging 64 gets a gain of
    // 2, so a value of 100 becomes 200 and one of 150 is capped at 255 below. A channel that is
    // zero throughout keeps a gain of 1, which avoids dividing by zero.
    for (int k = 0; k < 3; ++k) gain[k] = sum[k] > 0 ? 128.0 * n * n / sum[k] : 1.0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const engine::Color32 c = scaled.pixel32(x, y);
            std::uint8_t* t = &texels[(static_cast<std::size_t>(y) * n + x) * 4];
            const std::array<std::uint8_t, 3> channel{c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k)
                t[k] = static_cast<std::uint8_t>(std::clamp(std::lround(channel[k] * gain[k]), 0l, 255l));
            t[3] = 255;
        }
    return texels;
}

SurfaceTextures::~SurfaceTextures() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void SurfaceTextures::bind(const std::shared_ptr<const SurfacePictures>& pictures, GLenum unit) {
    // The same address may hold a new set once the old one is gone.
    if (!texture_ || pictures.get() != uploaded_ || (pictures && life_.expired())) upload(pictures.get());
    // Held weakly, so the array does not keep the pictures alive; expiry is what tells a reused
    // address from the same set.
    life_ = pictures;
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glActiveTexture(GL_TEXTURE0);
}

void SurfaceTextures::upload(const SurfacePictures* pictures) {
    if (!texture_) glGenTextures(1, &texture_);
    uploaded_ = pictures;
    constexpr int n = kLayerSize;
    std::vector<std::uint8_t> all;
    all.reserve(static_cast<std::size_t>(n) * n * 4 * engine::kSurfaceCount);
    for (int layer = 0; layer < engine::kSurfaceCount; ++layer) {
        // A null set still fills every layer with grey, so bind() has a complete array to offer.
        const engine::Image* picture = pictures && layer > 0 ? pictures->pictures[static_cast<std::size_t>(layer)].get() : nullptr;
        const std::vector<std::uint8_t> texels = surfaceLayer(picture);
        all.insert(all.end(), texels.begin(), texels.end());
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, n, n, engine::kSurfaceCount, 0, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // One mipmap level per lookup, not two blended: the far ground calms down at half the cost.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

}  // namespace frontend
