/*
 * Answers height queries on a square grid: a world point becomes grid coordinates, is clamped to
 * the edge, and takes a blend of the four samples around it.
 */
#include "engine/world/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

bool Terrain::valid() const {
    return samplesPerSide >= 2 && size > 0 &&
           heights.size() == static_cast<std::size_t>(samplesPerSide) * static_cast<std::size_t>(samplesPerSide);
}

float Terrain::heightAt(float worldX, float worldZ) const {
    // Without a usable grid the ground counts as flat at the object's height.
    if (!valid()) return gameObject().worldPosition().y;
    const Vec3 origin = gameObject().worldPosition();
    const float last = static_cast<float>(samplesPerSide - 1);
    // Grid coordinates: sample 0 at origin - size/2.
    float gx = std::clamp((worldX - origin.x + size / 2) / cellSize(), 0.0f, last);
    float gz = std::clamp((worldZ - origin.z + size / 2) / cellSize(), 0.0f, last);
    // The cap keeps i0 + 1 inside the row: with 5 samples and gx = 4 at the far edge, i0 is 3 and
    // fx is 1, which gives sample 4.
    int i0 = std::min(static_cast<int>(gx), samplesPerSide - 2);
    int j0 = std::min(static_cast<int>(gz), samplesPerSide - 2);
    float fx = gx - static_cast<float>(i0), fz = gz - static_cast<float>(j0);
    auto at = [&](int i, int j) { return heights[static_cast<std::size_t>(j) * samplesPerSide + i]; };
    float h0 = at(i0, j0) + (at(i0 + 1, j0) - at(i0, j0)) * fx;
    float h1 = at(i0, j0 + 1) + (at(i0 + 1, j0 + 1) - at(i0, j0 + 1)) * fx;
    return origin.y + h0 + (h1 - h0) * fz;
}

}  // namespace engine
