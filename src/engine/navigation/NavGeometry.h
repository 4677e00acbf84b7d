#pragma once
// What a navigation mesh is built from, gathered from the world: walkable triangles (ground, floors),
// obstacles (their triangles and their footprint, which is never walkable) and water (left out of
// the walkable area below its surface).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Runtime;

struct NavObstacle {
    std::vector<Vec2> footprint;  // convex outline on the ground (x, z), counter-clockwise or not
    float minY = 0, maxY = 0;
};

struct NavWater {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0, surfaceY = 0;
};

struct NavGeometry {
    std::vector<float> vertices;         // x, y, z per vertex
    std::vector<int> triangles;          // three vertex indices each: ground and floors, walkable where flat
    std::vector<int> blockingTriangles;  // obstacles' surfaces: never walkable, laid over the ground
    std::vector<NavObstacle> obstacles;
    std::vector<NavWater> water;

    bool empty() const { return triangles.empty(); }
    void addTriangle(Vec3 a, Vec3 b, Vec3 c, bool blocking = false);
    // Smallest box holding every walkable-candidate triangle (obstacles beyond it are clipped).
    void bounds(Vec3& min, Vec3& max) const;
    // A 64-bit digest of everything above: equal geometry gives equal digests (the mesh cache key).
    std::uint64_t digest() const;

    // Terrain, static colliders and water of the runtime's active objects.
    static NavGeometry gather(Runtime& runtime);
};

}  // namespace engine
