#pragma once
// Unit shapes to build authored meshes from, and the one way to put a part into a mesh. Ground
// props, characters, weapons and pickups are all made of these parts:
//
//     engine::Mesh tree;
//     engine::appendMesh(tree, engine::meshshapes::cylinder(6), {{0, 0, 0}, {}, {0.4f, 3, 0.4f}}, bark);
//     engine::appendMesh(tree, engine::meshshapes::cone(6), {{0, 2, 0}, {}, {3, 4, 3}}, leaves);
//
// Every shape is white, centred on the y axis, with outward normals and triangles whose
// cross(b - a, c - a) points out of the shape.

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Where a part goes: scaled about its origin, then rotated, then moved.
struct MeshPlacement {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};

    Vec3 applyToPoint(Vec3 p) const { return position + rotation * Vec3::scale(scale, p); }
    // Normals go through the inverse scale so a squashed part keeps correct shading.
    Vec3 applyToNormal(Vec3 n) const;
};

namespace meshshapes {
Mesh box();                                // 1 x 1 x 1, centred
Mesh cone(int segments);                   // base radius 0.5 at y = 0, apex at y = 1
Mesh cylinder(int segments);               // radius 0.5, y from 0 to 1, top closed
Mesh sphere(int rings, int segments);      // radius 0.5, centred
Mesh capsule(int rings, int segments);     // radius 0.5, total height 2, centred
Mesh disc(int segments);                   // radius 0.5, flat at y = 0, facing up
}  // namespace meshshapes

// Appends `part` placed by `at`, its vertex colours multiplied by `tint` and its emissive weight
// raised to at least `emissive`.
void appendMesh(Mesh& into, const Mesh& part, const MeshPlacement& at, Color tint = Color::white(),
                float emissive = 0.0f);

// Rotation about the up axis by an angle in radians (builders that place props on a circle think
// in radians).
inline Quat yawRadians(float radians) { return Quat::angleAxis(radians * kRadToDeg, Vec3::up()); }

}  // namespace engine
