/*
 * Builds sized, tinted shapes by stretching the engine's unit meshes and appending them to a mesh
 * the caller owns. The round shapes raise their segment count to a workable minimum, and compose
 * folds the size and the centring offset into the caller's placement. Emissive is set afterwards
 * by vertex index, so a caller notes the vertex count before it appends the glowing part.
 */
#include "scenes/figures/PartShapes.h"

#include <algorithm>

namespace forgeon::scenes::parts {

using engine::Mesh;
using engine::Quat;
using engine::Vec3;

namespace {

// `at` after a placement of the unit shape in the shape's own space (scale, then an offset).
Placement compose(const Placement& at, Vec3 unitScale, Vec3 offset, Quat turn = Quat::identity()) {
    Placement p;
    // The offset goes through the whole of `at`, so it scales and turns with the shape and a
    // centred cylinder stays centred when placed askew.
    p.position = at.applyToPoint(offset);
    p.rotation = at.rotation * turn;
    p.scale = Vec3::scale(at.scale, unitScale);
    return p;
}

}  // namespace

void appendBox(Mesh& m, Vec3 size, const Placement& at, engine::Color tint) {
    engine::appendMesh(m, engine::meshshapes::box(), compose(at, size, {}), tint);
}

void appendCylinder(Mesh& m, float radius, float height, int segments, const Placement& at, engine::Color tint) {
    // The unit cylinder stands from y = 0 to 1; ours is centred.
    engine::appendMesh(m, engine::meshshapes::cylinder(std::max(segments, 3)),
                       compose(at, {2 * radius, height, 2 * radius}, {0, -height * 0.5f, 0}), tint);
}

void appendCone(Mesh& m, float bottomRadius, float topRadius, float height, int segments, const Placement& at,
                engine::Color tint) {
    segments = std::max(segments, 3);
    // The top radius is tested first, so two zero radii give a cone of no width, not the cylinder.
    if (topRadius <= 0) {
        engine::appendMesh(m, engine::meshshapes::cone(segments),
                           compose(at, {2 * bottomRadius, height, 2 * bottomRadius}, {0, -height * 0.5f, 0}), tint);
    } else if (bottomRadius <= 0) {
        // Upside down: turned over about X, its base at the top.
        engine::appendMesh(m, engine::meshshapes::cone(segments),
                           compose(at, {2 * topRadius, height, 2 * topRadius}, {0, height * 0.5f, 0},
                                   Quat::euler(180, 0, 0)),
                           tint);
    } else {
        // Radii 0.018 and 0.03 give a straight cylinder of radius 0.024.
        appendCylinder(m, (bottomRadius + topRadius) * 0.5f, height, segments, at, tint);
    }
}

void appendSphere(Mesh& m, float radius, int segments, const Placement& at, engine::Color tint) {
    segments = std::max(segments, 4);
    engine::appendMesh(m, engine::meshshapes::sphere(std::max(2, segments / 2), segments),
                       compose(at, {2 * radius, 2 * radius, 2 * radius}, {}), tint);
}

void appendDisc(Mesh& m, float radius, int segments, const Placement& at, engine::Color tint) {
    engine::appendMesh(m, engine::meshshapes::disc(std::max(segments, 3)), compose(at, {2 * radius, 1, 2 * radius}, {}),
                       tint);
}

void setEmissive(Mesh& m, std::size_t firstVertex, float emissive) {
    // Runs to the end of the mesh, so call it before appending parts that should not glow.
    for (std::size_t i = firstVertex; i < m.vertices.size(); ++i) m.vertices[i].emissive = emissive;
}

}  // namespace forgeon::scenes::parts
