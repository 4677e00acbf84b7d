#pragma once
// Low-poly shapes appended to a Mesh with a placement and a tint, for builders that make props and
// figures from parts. Every shape is centred on the origin before its transform: a box of `size`,
// a cylinder/cone/capsule standing on the Y axis with `height` between its ends, a sphere of
// `radius`, a disc facing +Y. Faces are flat-shaded (each triangle its own normal) for the
// faceted look; `segments` sets how round a shape is (at least 3).
//
//   Mesh m;
//   appendBox(m, {0.4f, 0.6f, 0.2f}, {{0, 1.2f, 0}}, shirt);
//   appendSphere(m, 0.12f, 8, {{0, 1.7f, 0}}, skin);

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// Position, rotation and scale applied to a shape's vertices (Transform with defaults).
using ShapePlacement = Transform;

void appendBox(Mesh& m, Vec3 size, const ShapePlacement& at, Color tint);
void appendCylinder(Mesh& m, float radius, float height, int segments, const ShapePlacement& at, Color tint);
// A cylinder whose top radius differs from its bottom one (a cone when one of them is 0).
void appendCone(Mesh& m, float bottomRadius, float topRadius, float height, int segments, const ShapePlacement& at,
                Color tint);
void appendSphere(Mesh& m, float radius, int segments, const ShapePlacement& at, Color tint);
// A cylinder of `height` with half spheres on its ends (total height + 2 * radius).
void appendCapsule(Mesh& m, float radius, float height, int segments, const ShapePlacement& at, Color tint);
void appendDisc(Mesh& m, float radius, int segments, const ShapePlacement& at, Color tint);
// Appends another mesh through a placement, tinting its vertex colours.
void appendMesh(Mesh& m, const Mesh& other, const ShapePlacement& at, Color tint = Color::white());
// Sets the emissive weight of the vertices from `firstVertex` on (muzzle flashes, sparks).
void setEmissive(Mesh& m, std::size_t firstVertex, float emissive);

}  // namespace engine
