#pragma once
// Sized shapes for the figure and prop builders, on top of the engine's unit shapes: a box of a
// size, a cylinder or cone of a radius and height centred on its middle, a sphere of a radius,
// a disc facing +Y. Each is placed by `at` (scaled, rotated, moved) and tinted.

#include "engine/render/Mesh.h"
#include "engine/render/MeshShapes.h"

namespace forgeon::scenes::parts {

using Placement = engine::MeshPlacement;

// A placement from a position, an optional rotation and an optional scale.
inline Placement at(engine::Vec3 p, engine::Quat r = engine::Quat::identity(), engine::Vec3 s = engine::Vec3::one()) {
    Placement t;
    t.position = p;
    t.rotation = r;
    t.scale = s;
    return t;
}

void appendBox(engine::Mesh& m, engine::Vec3 size, const Placement& at, engine::Color tint);
void appendCylinder(engine::Mesh& m, float radius, float height, int segments, const Placement& at, engine::Color tint);
// A cone pointing up (topRadius 0) or down (bottomRadius 0); with both radii set, a cylinder of
// their mean radius stands in for the frustum.
void appendCone(engine::Mesh& m, float bottomRadius, float topRadius, float height, int segments, const Placement& at,
                engine::Color tint);
void appendSphere(engine::Mesh& m, float radius, int segments, const Placement& at, engine::Color tint);
void appendDisc(engine::Mesh& m, float radius, int segments, const Placement& at, engine::Color tint);
// Sets the emissive weight of the vertices from `firstVertex` on (lamps, eyes, flashes).
void setEmissive(engine::Mesh& m, std::size_t firstVertex, float emissive);

}  // namespace forgeon::scenes::parts
