/*
 * Turns gathered geometry into a packed Detour navigation mesh and caches the result. build()
 * hashes the geometry and settings into a key, looks in a small in-memory list, then on disk, and
 * only then runs buildUncached(). That function rasterizes the triangles into voxels with Recast,
 * removes what an agent cannot stand on, traces the rest into polygons and packs them into one
 * block of bytes. The in-memory list is shared by all callers and guarded by a mutex, which is not
 * held while a mesh is loaded or built.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <utility>

#include "engine/navigation/NavMeshDiskCache.h"

namespace engine {

namespace {

// Recast's buffers freed on every way out.
struct RecastBuffers {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* poly = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~RecastBuffers() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

// The flag put on walkable polygons. Detour's query filters select polygons by such flags, so a
// polygon with flag 0 is not used by queries.
constexpr unsigned short kWalkFlag = 1;
constexpr std::size_t kCacheEntries = 8;

std::mutex g_cacheMutex;
std::list<std::pair<std::uint64_t, NavMeshData>> g_cache;  // most recent first

// Every setting that changes the result must be mixed in here, or build() would return a mesh made
// for other settings. The constants inside buildUncached() are not part of the key.
std::uint64_t cacheKey(const NavGeometry& g, const NavBuildSettings& s) {
    std::uint64_t h = g.digest();
    const float fields[] = {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                            static_cast<float>(s.maxCellsPerSide)};
    for (float f : fields) {
        std::uint32_t bits;
        // Hashes the exact bits of the float, so even a tiny change of a setting gives a new key.
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}

}  // namespace

// Returns null when there is no ground, when a Recast step fails, when nothing is walkable or when
// packing fails.
NavMeshData NavMeshBuilder::buildUncached(const NavGeometry& g, const NavBuildSettings& s) {
    if (g.empty()) return nullptr;
    Vec3 bmin, bmax;
    g.bounds(bmin, bmax);
    const float extent = std::max(bmax.x - bmin.x, bmax.z - bmin.z);
    rcConfig cfg{};
    // Cells grow on large worlds to limit the grid: with an extent of 1000, 500 cells per side and
    // a cell size of 0.3, the cell becomes 2. The lower limit of 16 also keeps a zero or negative
    // setting out of the division.
    cfg.cs = std::max(s.cellSize, extent / static_cast<float>(std::max(s.maxCellsPerSide, 16)));
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // From here on the agent is measured in cells, rounded to the strict side: height and radius
    // up, climb down. With ch = 0.2, a height of 1.9 becomes 10 cells and a climb of 0.5 becomes
    // 2. With cs = 0.3, a radius of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Twelve world units expressed in cells, so 24 at a cell size of 0.5. The two region areas
    // below are cell counts, so the ground they cover grows with the cell size.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is also the most vertices per polygon that Detour accepts.
    cfg.maxVertsPerPoly = 6;
    // The detail mesh only refines heights on the polygons; samples every few metres and half a
    // metre of error keep agents on the ground while staying cheap on a large rolling terrain.
    cfg.detailSampleDist = std::max(cfg.cs * 6, 4.0f);
    cfg.detailSampleMaxError = std::max(cfg.ch * 2, 0.4f);
    const float bminA[3] = {bmin.x, bmin.y, bmin.z};
    // Room for one agent above the highest ground, so that obstacles standing on it are still
    // rasterized to that height instead of being cut off at ground level.
    const float bmaxA[3] = {bmax.x, bmax.y + s.agentHeight, bmax.z};
    rcVcopy(cfg.bmin, bminA);
    rcVcopy(cfg.bmax, bmaxA);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastBuffers b;
    const int nverts = static_cast<int>(g.vertices.size() / 3);
    const int ntris = static_cast<int>(g.triangles.size() / 3);
    if (!rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
    // Walkable by slope, either winding: authored meshes and the terrain grid may face either way.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    // Compares the vertical share of the unit normal with the cosine of the limit: at 45 degrees
    // it must exceed about 0.707. Triangles without area have no normal and stay unwalkable.
    const float cosSlope = std::cos(cfg.walkableSlopeAngle * 3.14159265f / 180.0f);
    for (int t = 0; t < ntris; ++t) {
        const float* v0 = &g.vertices[static_cast<std::size_t>(g.triangles[3 * t]) * 3];
        const float* v1 = &g.vertices[static_cast<std::size_t>(g.triangles[3 * t + 1]) * 3];
        const float* v2 = &g.vertices[static_cast<std::size_t>(g.triangles[3 * t + 2]) * 3];
        float e0[3], e1[3], n[3];
        rcVsub(e0, v1, v0);
        rcVsub(e1, v2, v0);
        rcVcross(n, e0, e1);
        const float len = std::sqrt(rcVdot(n, n));
        if (len > 0 && std::fabs(n[1]) / len > cosSlope) areas[static_cast<std::size_t>(t)] = RC_WALKABLE_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, g.triangles.data(), areas.data(), ntris, *b.solid,
                              cfg.walkableClimb))
        return nullptr;
    // Obstacles after the ground: where their surface rises above it, the span's top is theirs and
    // stays unwalkable (Recast keeps the walkable flag only of tops within a climb of each other).
    const int nblocking = static_cast<int>(g.blockingTriangles.size() / 3);
    if (nblocking > 0) {
        std::vector<unsigned char> none(static_cast<std::size_t>(nblocking), RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, g.blockingTriangles.data(), none.data(), nblocking,
                                  *b.solid, cfg.walkableClimb))
            return nullptr;
    }
    // The first filter can make an unwalkable top walkable when it is within a climb of walkable
    // ground below it, as with a kerb. The footprints must therefore be marked after the filters,
    // or low obstacles could become walkable again.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf)) return nullptr;
    // Obstacles' footprints and the ground under water are never walkable (before the erosion, so
    // agents keep their radius away from both).
    for (const NavObstacle& o : g.obstacles) {
        std::vector<float> poly;
        for (Vec2 p : o.footprint) poly.insert(poly.end(), {p.x, o.minY, p.y});
        // The height range reaches one cell below and two above the obstacle, because voxel
        // heights are rounded and the surface may land slightly outside its exact limits.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(o.footprint.size()), o.minY - cfg.ch,
                             o.maxY + cfg.ch * 2, RC_NULL_AREA, *b.chf);
    }
    for (const NavWater& w : g.water) {
        const float poly[] = {w.minX, w.surfaceY, w.minZ, w.maxX, w.surfaceY, w.minZ,
                              w.maxX, w.surfaceY, w.maxZ, w.minX, w.surfaceY, w.maxZ};
        // Reaches from far below up to the surface, so the bed is excluded at any depth while a
        // bridge above the water stays walkable.
        rcMarkConvexPolyArea(&ctx, poly, 4, -1e6f, w.surfaceY, RC_NULL_AREA, *b.chf);
    }
    // The erosion shrinks the area by the agent's radius, so a path may treat the agent as a
    // point. The steps after it each read the result of an earlier one, and the regions need the
    // distance field first.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf)) return nullptr;
    if (!rcBuildDistanceField(&ctx, *b.chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *b.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    if (!rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours)) return nullptr;
    if (!rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.poly)) return nullptr;
    if (!rcBuildPolyMeshDetail(&ctx, *b.poly, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.detail))
        return nullptr;
    if (b.poly->npolys == 0) {
        spdlog::warn("navigation: nothing walkable in the world");
        return nullptr;
    }
    for (int i = 0; i < b.poly->npolys; ++i) b.poly->flags[i] = b.poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = b.poly->verts;
    params.vertCount = b.poly->nverts;
    params.polys = b.poly->polys;
    params.polyAreas = b.poly->areas;
    params.polyFlags = b.poly->flags;
    params.polyCount = b.poly->npolys;
    params.nvp = b.poly->nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, b.poly->bmin);
    rcVcopy(params.bmax, b.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        spdlog::warn("navigation: the mesh of {} polygons could not be packed (too many vertices for one tile?)",
                     b.poly->npolys);
        return nullptr;
    }
    // The block comes from Detour's allocator, so it is copied into a vector and released with
    // dtFree rather than delete.
    auto bytes = std::make_shared<std::vector<unsigned char>>(data, data + size);
    dtFree(data);
    return bytes;
}

// Failed builds are not cached, so the same unusable geometry is tried again on each call.
NavMeshData NavMeshBuilder::build(const NavGeometry& g, const NavBuildSettings& s) {
    const std::uint64_t key = cacheKey(g, s);
    {
        std::lock_guard lock(g_cacheMutex);
        for (auto it = g_cache.begin(); it != g_cache.end(); ++it)
            if (it->first == key) {
                // Moves the entry to the front without copying it, which keeps the list ordered by
                // last use.
                g_cache.splice(g_cache.begin(), g_cache, it);
                return g_cache.front().second;
            }
    }
    NavMeshData data = NavMeshDiskCache::load(key);
    if (!data) {
        data = buildUncached(g, s);
        if (!data) return nullptr;
        NavMeshDiskCache::store(key, *data);
    }
    std::lock_guard lock(g_cacheMutex);
    g_cache.emplace_front(key, data);
    // Entries are added one at a time, so dropping one is enough: the ninth pushes out the one
    // unused for longest.
    if (g_cache.size() > kCacheEntries) g_cache.pop_back();
    return data;
}

// Empties only the list in memory. A mesh stored on disk can still be loaded by the next build().
void NavMeshBuilder::clearCache() {
    std::lock_guard lock(g_cacheMutex);
    g_cache.clear();
}

std::size_t NavMeshBuilder::cacheSize() {
    std::lock_guard lock(g_cacheMutex);
    return g_cache.size();
}

}  // namespace engine
