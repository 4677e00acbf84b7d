#pragma once
// Queries on the current runtime's navigation mesh, for code that needs to know where a character
// can walk: a path between two points, or the nearest walkable point to a place.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavMeshPathStatus {
    Complete,  // reaches the target
    Partial,   // ends at the reachable point nearest the target
    Invalid,   // no path (no mesh, or a point not near the mesh)
};

struct NavMeshPath {
    std::vector<Vec3> corners;  // from the start to the end, on the mesh
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    // Sum of the segment lengths.
    float length() const;
};

struct NavMeshHit {
    Vec3 position;      // on the mesh
    float distance = 0; // from the query point
};

class NavMesh {
public:
    // Plans from `from` to `to` (each snapped to the mesh within a few metres). True for a
    // complete or partial path.
    static bool calculatePath(Vec3 from, Vec3 to, NavMeshPath& path);
    // The nearest mesh point within `maxDistance` of `point`.
    static bool samplePosition(Vec3 point, float maxDistance, NavMeshHit& hit);
    // True when the current runtime has a built navigation mesh.
    static bool isBuilt();
    // Builds the mesh again from the world as it stands (after code moved obstacles at start).
    static void rebuild();
};

}  // namespace engine
