/*
 * Tests bounding spheres to decide which instances a frame draws and which need point lights. A
 * ViewReach is built for the frame, then offer() places each local sphere in the world, tests it
 * and appends matrix and tint to one list. clear() must come before a new frame's offers, or the
 * old instances stay.
 */
#include "frontend/InstanceSelection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace frontend {

SphereBounds boundsOf(const MeshData& mesh) {
    if (mesh.vertices.empty()) return {};
    V3 mn, mx;
    mesh.bounds(mn, mx);
    const V3 centre = (mn + mx) * 0.5f;
    // Half the box's diagonal: a 2 x 2 x 2 box gives about 1.73.
    return {centre, length(mx - centre)};
}

SphereBounds placed(const SphereBounds& local, const Mat4& model) {
    // The columns' lengths are the axis scales; with 1, 2 and 3 the radius triples, so the sphere
    // still holds the mesh.
    float largest = 0;
    for (int col = 0; col < 3; ++col)
        largest = std::max(largest, length(V3{model.at(0, col), model.at(1, col), model.at(2, col)}));
    return {model.transformPoint(local.centre), local.radius * largest};
}

float fogHidesBeyond(const SceneFrame& frame) {
    if (!frame.fog || frame.fogDensity <= 0) return std::numeric_limits<float>::infinity();
    // The shader keeps exp(-d²) of the colour, d = (distance - start) * density: below 0.5 / 255
    // when d² > ln(510).
    return std::max(frame.fogStart, 0.0f) + std::sqrt(std::log(510.0f)) / frame.fogDensity;
}

// Keeps a pointer to the frame's lights, so the frame must outlive this object.
ViewReach::ViewReach(const Mat4& m, const SceneFrame& frame)
    : eye_(frame.camera.position), fogEnd_(fogHidesBeyond(frame)), lights_(&frame.pointLights) {
    // The clip volume's planes w ± x, w ± y, w ± z, from the matrix rows, scaled to unit normals
    // so a sphere's radius can be set against them.
    int i = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            std::array<float, 4> p{};
            for (int col = 0; col < 4; ++col) p[col] = m.at(3, col) + sign * m.at(axis, col);
            const float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            // A plane without a direction stays unscaled, avoiding a division by zero.
            if (n > 1e-12f)
                for (float& v : p) v /= n;
            planes_[i++] = p;
        }
}

bool ViewReach::mayShow(const SphereBounds& s) const {
    // Rejects only spheres wholly behind one plane; one near a corner may pass unseen, which costs
    // time but loses nothing.
    for (const auto& p : planes_)
        if (p[0] * s.centre.x + p[1] * s.centre.y + p[2] * s.centre.z + p[3] < -s.radius) return false;
    return length(s.centre - eye_) - s.radius <= fogEnd_;
}

bool ViewReach::pointLightReaches(const SphereBounds& s) const {
    for (const PointLight& l : *lights_)
        if (length(l.position - s.centre) < std::max(l.range, 0.01f) + s.radius) return true;
    return false;
}

void InstanceLists::clear() {
    plain.clear();
    nearLights.clear();
    skipped = 0;
}

void InstanceLists::offer(const ViewReach& reach, const SphereBounds& local, const Mat4& model, Rgb tint, float glow) {
    const SphereBounds world = placed(local, model);
    if (!reach.mayShow(world)) {
        ++skipped;
        return;
    }
    put(reach, world, model, tint, glow);
}

void InstanceLists::put(const ViewReach& reach, const SphereBounds& world, const Mat4& model, Rgb tint, float glow) {
    pushInstance(reach.pointLightReaches(world) ? nearLights : plain, model, tint, glow);
}

float ViewReach::distanceTo(const SphereBounds& s) const { return std::max(length(s.centre - eye_) - s.radius, 0.0f); }

void pushInstance(std::vector<float>& out, const Mat4& model, Rgb tint, float glow) {
    // 16 matrix floats, then 4: the order the shader's attributes rely on.
    out.insert(out.end(), model.m.begin(), model.m.end());
    out.insert(out.end(), {tint.r, tint.g, tint.b, glow});
}

}  // namespace frontend
