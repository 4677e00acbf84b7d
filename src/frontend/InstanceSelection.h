#pragma once
// Which instances of a mesh a frame must draw, and how. A software renderer shades every vertex of
// every instance it is given, whether it lands on screen or not, so each instance is tested here
// first: outside the view, or so deep in fog that it shows only the fog's colour, it is skipped.
// The instances that stay are sorted into those a point light reaches and the rest, which are
// drawn without the per-vertex point-light loop (it adds exactly nothing to them).
#include "frontend/Mat4.h"
#include "frontend/MeshData.h"
#include "frontend/SceneFrame.h"

#include <array>
#include <cstddef>
#include <vector>

namespace frontend {

// A sphere holding a mesh, in the mesh's own space or placed in the world.
struct SphereBounds {
    V3 centre;
    float radius = 0;
};

// The sphere round a mesh's bounding box (empty mesh: radius 0 at the origin).
SphereBounds boundsOf(const MeshData& mesh);
// The sphere moved by a model matrix; its radius grows with the matrix's largest scale.
SphereBounds placed(const SphereBounds& local, const Mat4& model);

// The distance past which fog leaves nothing of an object's own colour (below half a level in
// eight bits); infinite without fog.
float fogHidesBeyond(const SceneFrame& frame);

// What one frame can show: its view volume, the fog's reach and the point lights.
class ViewReach {
public:
    ViewReach(const Mat4& viewProjection, const SceneFrame& frame);
    // Whether any part of the sphere may show in the picture.
    bool mayShow(const SphereBounds& world) const;
    // Whether a point light of the frame reaches into the sphere.
    bool pointLightReaches(const SphereBounds& world) const;
    // From the eye to the sphere's nearest point (0 inside it).
    float distanceTo(const SphereBounds& world) const;

private:
    std::array<std::array<float, 4>, 6> planes_{};  // a x + b y + c z + d >= 0 inside, (a, b, c) unit
    V3 eye_;
    float fogEnd_;
    const std::vector<PointLight>* lights_;
};

// The instances of one mesh a frame draws: 20 floats each (matrix, tint), in two lists.
struct InstanceLists {
    std::vector<float> plain;   // no point light reaches them
    std::vector<float> nearLights;  // drawn with the point lights
    std::size_t skipped = 0;    // out of view or lost in fog this frame

    void clear();
    // Sorts one instance into its list, or skips it.
    void offer(const ViewReach& reach, const SphereBounds& local, const Mat4& model, Rgb tint, float glow);
    // Sorts an instance known to show (`world`: its placed bounds) into its list.
    void put(const ViewReach& reach, const SphereBounds& world, const Mat4& model, Rgb tint, float glow);
};

// One instance as the lit shader reads it: the model matrix, then tint and glow.
void pushInstance(std::vector<float>& out, const Mat4& model, Rgb tint, float glow);

}  // namespace frontend
