#pragma once
// Ground as a height field: a square grid of heights centred on its object's position (the object
// is not rotated or scaled). Physics makes a static height-field collider of it, navigation walks
// on it, and the frontend draws `look` (or a plain mesh made from the heights when none is set).

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class Terrain : public Component {
public:
    int samplesPerSide = 0;        // grid points along x and along z (>= 2 when in use)
    float size = 0;                // metres from the first to the last sample, along x and z
    std::vector<float> heights;    // samplesPerSide * samplesPerSide, row by row along +z, x within a row
    SharedMesh look;               // optional coloured mesh in the object's space, drawn instead of the grid

    // Height in world units at a world point (bilinear between samples); the edge value outside.
    float heightAt(float worldX, float worldZ) const;
    float cellSize() const { return samplesPerSide > 1 ? size / static_cast<float>(samplesPerSide - 1) : 0; }
    // False while the grid is missing or its size does not fit samplesPerSide.
    bool valid() const;
};

}  // namespace engine
