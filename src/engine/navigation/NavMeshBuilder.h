#pragma once
// Builds Detour navigation mesh data from gathered geometry with Recast, and keeps recent results
// by the geometry's digest, in memory and on disk (NavMeshDiskCache), so a scene started again
// (or another scene on the same ground, or the same scene in the next run) does not build its
// mesh twice.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/navigation/NavGeometry.h"

namespace engine {

struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;   // steps it walks up
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.3f;        // metres; grown for large worlds so a side has at most maxCellsPerSide
    float cellHeight = 0.2f;
    int maxCellsPerSide = 1024;
};

// The bytes dtNavMesh::init takes (a single tile), shared by every runtime that uses them.
using NavMeshData = std::shared_ptr<const std::vector<unsigned char>>;

class NavMeshBuilder {
public:
    // The mesh for the geometry: from memory or disk when the same geometry was built before,
    // else built now. nullptr when nothing walkable came out (logged).
    static NavMeshData build(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    // Builds without looking in the cache (benchmarks).
    static NavMeshData buildUncached(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    // Forgets the meshes kept in memory (the disk keeps its own).
    static void clearCache();
    static std::size_t cacheSize();
};

}  // namespace engine
