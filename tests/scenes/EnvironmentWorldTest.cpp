// The world of each environment scene as engine data, in a headless run: ground, obstacles, water
// and spawn points, the same that a window draws and that physics and navigation are built from.
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EnvironmentEditorFixture.h"
#include "editor/SpawnMarkerLabels.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/world/SpawnPoint.h"
#include "engine/world/Terrain.h"
#include "engine/world/Water.h"
#include "scenes/environment/EnvironmentGround.h"

using namespace envtest;
using forgeon::scenes::WorldKind;

namespace {

// One row drives each looped test below. The scene and type texts are handed to openLevel
// together, kind picks the authored height function that groundHeight evaluates, and the remaining
// fields are what the opened world has to show.
struct WorldCase {
    const char* scene;
    const char* type;
    WorldKind kind;
    // Number of enemy groups. They are numbered from 0, so the last one is positions - 1, and each
    // holds five slots.
    int positions;
    // A lower bound on colliders in the Obstacle layer, not on objects: an object with two such
    // colliders counts twice.
    int minObstacles;
    // Checked both ways: true needs at least one Water component in the scene, false needs none.
    bool water;
};

const WorldCase kWorlds[] = {
    {"DesertScene", "DESERT", WorldKind::Desert, 12, 100, false},
    {"ForestScene", "FOREST", WorldKind::Forest, 20, 290, false},
    {"CaveScene", "CAVE", WorldKind::Cave, 8, 134, false},
    {"VillageScene", "VILLAGE", WorldKind::Village, 30, 152, false},
    {"MountainScene", "MOUNTAIN", WorldKind::Mountain, 50, 109, false},
    {"SwampScene", "SWAMP", WorldKind::Swamp, 16, 45, true},
    {"VolcanoScene", "VOLCANO", WorldKind::Volcano, 100, 60, false},
};

// Points to compare at: the centre, the play area, its edge and the far parts of the world.
const float kPoints[][2] = {{0, 0}, {20, -30}, {-50, 40}, {70, 10}, {-101, -87}, {150, 120},
                            {-180, 200}, {233.3f, -7.7f}, {-12.5f, 199.9f}, {96, -96}};

// Height of a drawn surface at a point: the first triangle of the mesh over or under it, interpolated.
std::optional<float> meshHeightAt(const engine::Mesh& m, engine::Vec3 origin, float x, float z) {
    // Reads the indices three at a time. The i + 2 bound skips an incomplete last triple and ends
    // at once for an empty mesh.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        // Only the origin is added, so the result holds for objects that are neither turned nor
        // scaled.
        const engine::Vec3 a = m.vertices[m.indices[i]].position + origin;
        const engine::Vec3 b = m.vertices[m.indices[i + 1]].position + origin;
        const engine::Vec3 c = m.vertices[m.indices[i + 2]].position + origin;
        // d is twice the signed area of the triangle seen from above. A vertical or collapsed
        // triangle gives nearly 0 and is skipped, because the weights below divide by d.
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-9f) continue;
        // Weights of the corners a, b and c at the point. With a, b, c at (x, z) = (0, 0), (1, 0),
        // (0, 1), d is 1, and the point (0.25, 0.25) gets u = 0.5, v = 0.25 and w = 0.25. Corner
        // heights 0, 2 and 4 then give 0 + 0.5 + 1 = 1.5.
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        const float w = 1 - u - v;
        // A negative weight means the point is outside. The small allowance keeps points on a
        // shared edge or on a vertex from falling between two triangles through rounding.
        if (u < -1e-5f || v < -1e-5f || w < -1e-5f) continue;
        return u * a.y + v * b.y + w * c.y;
    }
    // An empty result tells callers that no surface lies at this point, which a height of 0 could
    // not express.
    return std::nullopt;
}

// Height of the drawn ground at a point: the look's triangle under it, interpolated.
std::optional<float> drawnHeight(const engine::Terrain& t, float x, float z) {
    // The look is dereferenced here, so it must be set; the ground test asserts that before its
    // first call.
    return meshHeightAt(*t.look, t.gameObject().worldPosition(), x, z);
}

// How far from its centre a collider reaches across the ground.
float footprint(const engine::Collider& c) {
    switch (c.shape) {
    // Half the diagonal on the ground, so the circle holds the box however it is turned about the
    // vertical: a 3 by 4 box reaches 2.5.
    case engine::ColliderShape::Box: return 0.5f * std::hypot(c.size.x, c.size.z);
    case engine::ColliderShape::Sphere:
    case engine::ColliderShape::Capsule: return c.radius;
    case engine::ColliderShape::TriangleMesh: {
        engine::Vec3 mn, mx;
        // Fills both corners of the bounding box. The collider's mesh must be set, which the props
        // test asserts before it calls footprint or bottom.
        c.mesh->bounds(mn, mx);
        return std::max({std::hypot(mn.x, mn.z), std::hypot(mx.x, mx.z)});
    }
    case engine::ColliderShape::HeightField: return 0;
    }
    return 0;
}

// The lowest point of a collider, below its object's origin.
float bottom(const engine::Collider& c) {
    // The result is relative to the object, so callers add the object's world height. A box
    // centred at y 1 with a height of 2 has its bottom at 0.
    switch (c.shape) {
    case engine::ColliderShape::Box: return c.center.y - c.size.y / 2;
    case engine::ColliderShape::Sphere: return c.center.y - c.radius;
    // The height is taken as the whole capsule with its round ends, which agrees with the props
    // test asking for at least twice the radius.
    case engine::ColliderShape::Capsule: return c.center.y - c.height / 2;
    case engine::ColliderShape::TriangleMesh: {
        engine::Vec3 mn, mx;
        c.mesh->bounds(mn, mx);
        return mn.y;
    }
    case engine::ColliderShape::HeightField: return 0;
    }
    return 0;
}

// Adds two collectors to the editor fixture. They walk the running scene anew on each call and
// keep nothing, so a test gathers its pointers again after each openLevel.
class EnvironmentWorld : public EnvironmentEditor {
protected:
    // Takes all colliders of an object, and inactive objects too, so a switched-off obstacle is
    // checked like the others.
    std::vector<engine::Collider*> colliders() {
        std::vector<engine::Collider*> all;
        world.runtime().forEachObject(
            [&](engine::GameObject& o) {
                for (auto* c : o.getComponents<engine::Collider>()) all.push_back(c);
                return true;
            },
            engine::IncludeInactive::Yes);
        return all;
    }
    // Takes at most one component from each object, so the size of the result counts objects.
    // Inactive ones are included; a test that cares about that has to filter them itself.
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> found;
        world.runtime().forEachObject(
            [&](engine::GameObject& o) {
                if (auto* c = o.getComponent<T>()) found.push_back(c);
                return true;
            },
            engine::IncludeInactive::Yes);
        return found;
    }
};

// Three sources of height are held against each other: the authored groundHeight function, the
// Terrain's height field and the triangles of its look.
TEST_F(EnvironmentWorld, GroundIsAValidHeightFieldMatchingWhatIsDrawn) {
    for (const WorldCase& c : kWorlds) {
        SCOPED_TRACE(c.scene);
        openLevel(c.scene, c.type, 0);
        auto terrains = all<engine::Terrain>();
        // An ASSERT rather than an EXPECT, because front() on an empty vector is undefined. A
        // failed ASSERT leaves the test, so the worlds after it in the table are not tried.
        ASSERT_EQ(terrains.size(), 1u) << "one ground covers the world";
        const engine::Terrain& t = *terrains.front();
        ASSERT_TRUE(t.valid());
        ASSERT_TRUE(t.look);
        // 460 across is 230 to each side of the centre. The point at x = 233.3 in kPoints asks for
        // slightly more, since it too must lie on the drawn ground.
        EXPECT_GE(t.size, 2 * 230.0f) << "the ground reaches past the props";
        float highest = 0;
        for (const auto& p : kPoints) {
            const float h = t.heightAt(p[0], p[1]);
            // Takes the absolute height, so a hollow of -0.8 counts as relief just as a hill of
            // 0.8 does.
            highest = std::max(highest, std::fabs(h));
            auto drawn = drawnHeight(t, p[0], p[1]);
            ASSERT_TRUE(drawn) << p[0] << "," << p[1] << " lies on the drawn ground";
            // The height field and the drawn triangles share their samples; between samples the two
            // interpolations may part by a little.
            EXPECT_NEAR(h, *drawn, 0.3f) << p[0] << "," << p[1];
        }
        // At every sample the three agree exactly: the authored heights, the field and the look.
        for (int j = 0; j < t.samplesPerSide; j += 10)
            for (int i = 0; i < t.samplesPerSide; i += 10) {
                // The field is centred on the origin, so sample 0 lies at -size / 2. With a size
                // of 480 and a cell of 4, sample 10 lies at -240 + 40 = -200. Off these sample
                // positions the tight tolerance below would not hold.
                const float x = -t.size / 2 + t.cellSize() * static_cast<float>(i);
                const float z = -t.size / 2 + t.cellSize() * static_cast<float>(j);
                const float expected = forgeon::scenes::groundHeight(c.kind, x, z);
                ASSERT_NEAR(t.heightAt(x, z), expected, 1e-3f) << x << "," << z;
                ASSERT_NEAR(*drawnHeight(t, x, z), expected, 1e-3f) << x << "," << z;
            }
        EXPECT_EQ(t.heightAt(0, 0), 0.0f) << "the play area is level";
        // The cave is excused, so its floor may stay within half a unit of level at the compared
        // points.
        if (c.kind != WorldKind::Cave) {
            EXPECT_GT(highest, 0.5f) << "the far ground has relief";
        }

        // The ground's collider has to sit on the same object as its Terrain.
        const auto* ground = t.gameObject().getComponent<engine::Collider>();
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->shape, engine::ColliderShape::HeightField);
        EXPECT_EQ(ground->layer, engine::layers::Ground);
        // The ground is what is walked on; if it blocked navigation like the props do, it would
        // count as an obstacle to itself.
        EXPECT_FALSE(ground->blocksNavigation);
    }
}

TEST_F(EnvironmentWorld, PropsAreDrawnObstaclesThatLeaveTheSpawnPointsFree) {
    for (const WorldCase& c : kWorlds) {
        SCOPED_TRACE(c.scene);
        openLevel(c.scene, c.type, 0);
        auto points = all<engine::SpawnPoint>();
        int obstacles = 0;
        for (engine::Collider* col : colliders()) {
            // Leaves out the ground's own collider and whatever else is not in the Obstacle layer.
            if (col->layer != engine::layers::Obstacle) continue;
            ++obstacles;
            EXPECT_FALSE(col->isTrigger);
            EXPECT_TRUE(col->blocksNavigation);
            engine::GameObject& o = col->gameObject();
            const auto* drawn = o.getComponent<engine::MeshRenderer>();
            // The lines below dereference the renderer and then its mesh, so both checks have to
            // stop the test.
            ASSERT_NE(drawn, nullptr) << o.name() << " is drawn where it blocks";
            EXPECT_EQ(drawn->mesh, engine::MeshKind::Custom);
            // The surface test at the end of the file recognises props by this flag together with
            // a custom mesh.
            EXPECT_TRUE(drawn->isStatic);
            ASSERT_TRUE(drawn->customMesh);
            switch (col->shape) {
            case engine::ColliderShape::Box:
                // One side of zero or less is enough to leave the box without volume, so the
                // smallest of the three is checked.
                EXPECT_GT(std::min({col->size.x, col->size.y, col->size.z}), 0.0f) << o.name();
                break;
            // The two round ends alone take up twice the radius: a radius of 0.5 needs a height of
            // at least 1, and at exactly 1 the capsule is a sphere.
            case engine::ColliderShape::Capsule: EXPECT_GE(col->height, 2 * col->radius) << o.name(); break;
            case engine::ColliderShape::TriangleMesh:
                ASSERT_TRUE(col->mesh) << o.name();
                EXPECT_GT(col->mesh->triangleCount(), 0u);
                break;
            // Spheres and height fields end up here as well, although footprint and bottom can
            // measure them.
            default: ADD_FAILURE() << o.name() << " has an unexpected obstacle shape";
            }
            // Obstacles stand on or in the ground, never floating above it.
            const engine::Vec3 at = o.worldPosition();
            // Compared with the authored height under the object's origin. With the object at 1.2
            // and its bottom at -0.2, the lowest point is 1.0, which passes over ground at 1.0 and
            // fails over ground at 0.9.
            EXPECT_LE(at.y + bottom(*col), forgeon::scenes::groundHeight(c.kind, at.x, at.z) + 0.05f) << o.name();
            const float reach = footprint(*col);
            for (const engine::SpawnPoint* p : points) {
                const engine::Vec3 s = p->gameObject().worldPosition();
                // The distance is measured on the ground plane and ignores height, so an obstacle
                // hanging over a spawn point counts as covering it.
                ASSERT_GT(std::hypot(s.x - at.x, s.z - at.z), reach) << o.name() << " covers spawn point " << p->number;
            }
        }
        EXPECT_GE(obstacles, c.minObstacles);
        EXPECT_EQ(!all<engine::Water>().empty(), c.water);
    }
}

TEST_F(EnvironmentWorld, EverySpawnSlotCarriesItsPositionNumberAndStandsOnTheGround) {
    for (const WorldCase& c : kWorlds) {
        SCOPED_TRACE(c.scene);
        openLevel(c.scene, c.type, 0);
        const engine::Terrain& ground = *all<engine::Terrain>().front();
        // Five slots a position, and the player's own marker at the start.
        EXPECT_EQ(all<engine::SpawnPoint>().size(), static_cast<std::size_t>(c.positions) * 5 + 1);
        const auto* start = obj("EditorPlayerStart").getComponent<engine::SpawnPoint>();
        ASSERT_NE(start, nullptr);
        // The player's start carries its own group number, which is how it is told apart from the
        // enemy groups in the same component type.
        EXPECT_EQ(start->number, forgeon::editor::SpawnMarkerLabels::kPlayerStartGroup);
        const engine::Vec3 startAt = obj("EditorPlayerStart").worldPosition();
        // Much tighter than the 0.3 allowed elsewhere, because the marker is compared with the
        // height field itself and not with a second interpolation.
        EXPECT_NEAR(startAt.y, ground.heightAt(startAt.x, startAt.z), 1e-4f);
        for (int k = 0; k < c.positions; ++k)
            for (int i = 0; i < 5; ++i) {
                // Builds paths such as _EnemiesSpawnPositions/enemyGroup_3/instatiatePos_4. The
                // spelling is part of the object's name, and the lookup depends on it.
                const std::string path = "_EnemiesSpawnPositions/enemyGroup_" + std::to_string(k) + "/instatiatePos_" +
                                         std::to_string(i);
                engine::GameObject& slot = obj(path);
                const auto* point = slot.getComponent<engine::SpawnPoint>();
                ASSERT_NE(point, nullptr) << path;
                EXPECT_EQ(point->number, k) << path;
                EXPECT_EQ(point->slot, i) << path;
                const engine::Vec3 at = slot.worldPosition();
                EXPECT_NEAR(at.y, ground.heightAt(at.x, at.z), 1e-4f) << path;
            }
    }
}

TEST_F(EnvironmentWorld, PhysicsAndNavigationUseTheAuthoredGroundAndObstacles) {
    for (const WorldCase& c : kWorlds) {
        SCOPED_TRACE(c.scene);
        openLevel(c.scene, c.type, 0);
        const engine::Terrain& ground = *all<engine::Terrain>().front();
        for (const auto& p : kPoints) {
            engine::RaycastHit hit;
            // The ray starts at height 200 and runs 400 down, so it covers heights from 200 to
            // -200. The layer argument keeps props and roofs from stopping it before the ground.
            ASSERT_TRUE(engine::Physics::raycast({p[0], 200, p[1]}, {0, -1, 0}, hit, 400, engine::layers::Ground))
                << p[0] << "," << p[1];
            EXPECT_NEAR(hit.point.y, ground.heightAt(p[0], p[1]), 0.3f) << p[0] << "," << p[1];
        }
        // A ray from the play area out towards an obstacle stops at an obstacle.
        for (engine::Collider* col : colliders()) {
            // Triangle meshes are passed over because their position need not lie inside their
            // surface, so a ray aimed at it could miss.
            if (col->layer != engine::layers::Obstacle || col->shape == engine::ColliderShape::TriangleMesh) continue;
            const engine::Vec3 target = col->gameObject().worldPosition() + col->center;
            // Starting at the target's own height makes the ray level. The target must stand away
            // from the world's vertical axis, or the direction would have no length.
            const engine::Vec3 from{0, target.y, 0};
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::raycast(from, (target - from).normalized(), hit, 400, engine::layers::Obstacle));
            // Another obstacle may stand nearer and be hit first, so the hit is only required not
            // to lie beyond the target.
            EXPECT_LE(hit.distance, engine::Vec3::distance(from, target));
            // One suitable collider for each world is enough; without the break each obstacle
            // would cost a ray.
            break;
        }
        // Enemies walk between the spawn positions on the navigation mesh.
        const engine::Vec3 first = obj("_EnemiesSpawnPositions/enemyGroup_0").worldPosition();
        const engine::Vec3 last =
            obj("_EnemiesSpawnPositions/enemyGroup_" + std::to_string(c.positions - 1)).worldPosition();
        ASSERT_TRUE(engine::NavMesh::isBuilt());
        engine::NavMeshPath path;
        ASSERT_TRUE(engine::NavMesh::calculatePath(first, last, path));
        // The status is checked apart from the call's own result, so both have to report success
        // between the first and the last group.
        EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete);
    }
}

// The three worlds whose names promised more than flat ground: the volcano's cone and its lava
// lying on it, the swamp's open water with reeds and dead trees, the cave's vault and torches.
TEST_F(EnvironmentWorld, VolcanoSwampAndCaveAreWhatTheirNamesSay) {
    using namespace forgeon::scenes;
    // Gathers the objects with exactly this name, inactive ones included; the result is empty when
    // there are none.
    auto named = [&](std::string_view name) {
        std::vector<engine::GameObject*> out;
        world.runtime().forEachObject(
            [&](engine::GameObject& o) {
                if (o.name() == name) out.push_back(&o);
                return true;
            },
            engine::IncludeInactive::Yes);
        return out;
    };
    // Works only for objects with a MeshRenderer and a custom mesh. The reference must not be used
    // after the next openLevel.
    auto meshOf = [](engine::GameObject* o) -> const engine::Mesh& {
        return *o->getComponent<engine::MeshRenderer>()->customMesh;
    };

    openLevel("VolcanoScene", "VOLCANO", 0);
    {
        const engine::Terrain& t = *all<engine::Terrain>().front();
        const engine::Vec3 c = kVolcanoCentre;
        // The rim is sampled one crater radius from the centre along z. If it were 40, the crater
        // floor would have to lie below 35 and the flank at 0.6 of the cone's radius below 20.
        const float rim = t.heightAt(c.x, c.z + kVolcanoCraterRadius);
        EXPECT_GT(rim, 35.0f) << "a cone rises behind the play area";
        EXPECT_LT(t.heightAt(c.x, c.z), rim - 5.0f) << "with a crater in its summit";
        EXPECT_LT(t.heightAt(c.x, c.z + kVolcanoRadius * 0.6f), rim * 0.5f) << "and flanks falling away";
        const auto flows = named("LavaFlow");
        ASSERT_GE(flows.size(), 5u);
        for (engine::GameObject* flow : flows) {
            const engine::Mesh& m = meshOf(flow);
            // Looks at each fifth vertex of the flow.
            for (std::size_t i = 0; i < m.vertices.size(); i += 5) {
                const engine::MeshVertex& v = m.vertices[i];
                EXPECT_EQ(v.emissive, 1.0f);
                // The vertex position is used as a world position, which holds while the flow
                // object itself stands at the origin.
                const auto ground = drawnHeight(t, v.position.x, v.position.z);
                ASSERT_TRUE(ground);
                // Lying on the drawn ground, neither floating nor buried.
                EXPECT_GT(v.position.y - *ground, 0.05f) << v.position.x << "," << v.position.z;
                EXPECT_LT(v.position.y - *ground, 0.6f) << v.position.x << "," << v.position.z;
            }
        }
    }

    openLevel("SwampScene", "SWAMP", 0);
    {
        const engine::Terrain& t = *all<engine::Terrain>().front();
        // at(0) throws when no object has the name, so the test fails there instead of reading
        // past an empty vector.
        engine::GameObject* marsh = named("MarshWater").at(0);
        const float level = marsh->worldPosition().y;
        int flooded = 0;
        for (int i = 0; i < 40; ++i) {
            // Forty steps of 0.157 make about 6.28, one full circle, while the radius cycles
            // through 90, 115, 140, 165 and 190. Step 7, for example, looks at radius 140 and
            // angle 1.099.
            const float a = static_cast<float>(i) * 0.157f, r = 90.0f + static_cast<float>(i % 5) * 25.0f;
            // The comparison adds 1 for each point whose ground lies below the water level.
            flooded += t.heightAt(r * std::cos(a), r * std::sin(a)) < level;
        }
        EXPECT_GT(flooded, 8) << "open water over the hollows around the play area";
        for (const engine::SpawnPoint* p : all<engine::SpawnPoint>()) {
            const engine::Vec3 at = p->gameObject().worldPosition();
            ASSERT_GT(t.heightAt(at.x, at.z), level) << "spawn point " << p->number << " stands dry";
        }
        EXPECT_GT(meshOf(named("Reeds").at(0)).vertices.size(), 1000u);
        EXPECT_GE(named("DeadTree").size(), 40u);
    }

    openLevel("CaveScene", "CAVE", 0);
    {
        const auto roofs = named("CaveRoof");
        ASSERT_EQ(roofs.size(), 1u);
        for (const engine::SpawnPoint* p : all<engine::SpawnPoint>()) {
            const engine::Vec3 at = p->gameObject().worldPosition();
            // The roof is an ordinary mesh and no Terrain, so its height is read with meshHeightAt
            // and its own world position.
            const auto over = meshHeightAt(meshOf(roofs[0]), roofs[0]->worldPosition(), at.x, at.z);
            ASSERT_TRUE(over) << "rock closes the cave over spawn point " << p->number;
            EXPECT_GT(*over, at.y + 8.0f);
        }
        int torches = 0;
        // The collector also returns switched-off lights, so the sum counts a light only when it
        // is a point light and actually on.
        for (engine::Light* l : all<engine::Light>())
            torches += l->kind == engine::LightKind::Point && l->isActiveAndEnabled();
        EXPECT_GE(torches, 8);
    }
}

TEST_F(EnvironmentWorld, EveryOpeningBuildsTheSameWorld) {
    auto layout = [&] {
        // Five numbers for each collider in the order of the walk, so the same props created in
        // another order also count as a different layout.
        std::vector<float> v;
        for (engine::Collider* c : colliders()) {
            const engine::Vec3 p = c->gameObject().worldPosition();
            v.insert(v.end(), {p.x, p.y, p.z, c->size.x, c->radius});
        }
        return v;
    };
    openLevel("VillageScene", "VILLAGE", 0);
    const auto first = layout();
    // Another world is opened in between, so anything it leaves behind would show in the second
    // village.
    openLevel("DesertScene", "DESERT", 0);
    const auto other = layout();
    openLevel("VillageScene", "VILLAGE", 0);
    EXPECT_EQ(layout(), first);
    // Without this the test could pass on nothing: two empty layouts are equal as well.
    EXPECT_NE(other, first);
}

}  // namespace

// Each environment keeps its character in the surface pictures over its ground and props.
TEST_F(EnvironmentWorld, GroundAndPropsCarryTheSurfacesOfTheirEnvironment) {
    using engine::Surface;
    const std::pair<const char*, Surface> kPlayAreaGround[] = {
        {"DESERT", Surface::Sand},  {"FOREST", Surface::Grass}, {"CAVE", Surface::Rock},    {"VILLAGE", Surface::Grass},
        {"MOUNTAIN", Surface::Grass}, {"SWAMP", Surface::Grass}, {"VOLCANO", Surface::Basalt},
    };
    for (const WorldCase& c : kWorlds) {
        SCOPED_TRACE(c.scene);
        openLevel(c.scene, c.type, 0);
        const engine::Terrain& t = *all<engine::Terrain>().front();
        // Finds the vertex nearest the mesh's own origin. Squared lengths order the same way as
        // lengths and need no square root.
        const engine::MeshVertex* centre = &t.look->vertices.front();
        for (const engine::MeshVertex& v : t.look->vertices)
            if (v.position.lengthSquared() < centre->position.lengthSquared()) centre = &v;
        for (const auto& [type, surface] : kPlayAreaGround) {
            // Compares the characters, not the pointers. An environment without a row in
            // kPlayAreaGround would go through unchecked, so a new world needs a row there too.
            if (std::string_view(type) == c.type) {
                EXPECT_EQ(centre->surface, surface) << "where the player stands";
            }
        }
        int textured = 0, props = 0;
        for (engine::MeshRenderer* m : all<engine::MeshRenderer>()) {
            // What can move and what uses a built-in shape is not counted as a prop.
            if (!m->isStatic || !m->customMesh) continue;
            ++props;
            for (const engine::MeshVertex& v : m->customMesh->vertices)
                if (v.surface != Surface::Plain) {
                    ++textured;
                    // One textured vertex is enough; without the break a prop would be counted
                    // once per vertex.
                    break;
                }
        }
        // More than seven tenths, in whole numbers: of 100 props, 71 textured pass and 70 do not.
        // A world without props fails, as 0 is not greater than 0.
        EXPECT_GT(textured * 10, props * 7) << "most props show what they are made of";
    }
    // Begins at 1, so the surface with value 0 needs no picture.
    for (int s = 1; s < engine::kSurfaceCount; ++s) {
        const std::string name(engine::surfacePictureName(static_cast<Surface>(s)));
        // The path is built from the source folder, so the result does not depend on where the
        // test is started.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(FORGEON_SOURCE_DIR) / "assets" / (name + ".png")))
            << name << " is committed";
    }
}
