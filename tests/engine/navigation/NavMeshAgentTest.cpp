/*
 * Lays out ground, walls and water, places agents on them and checks the paths they get and where
 * they end up after some simulated time. The tests never call a build: asking the mesh something,
 * setting a destination or loading a scene is enough to have one. Most tests share a walled field.
 * The others set up their own world to check water, the build cache, scene loading, mesh colliders
 * and a world with no ground. Positions are compared with tolerances, since agents steer and brake
 * rather than land on exact points.
 */
#include <gtest/gtest.h>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/world/Water.h"
#include "physics/PhysicsScene.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace physicstest;

namespace {

// A 40 m flat ground with a wall across the middle (x from -8 to 8 at z = 0) between start and goal.
class WalledField : public ::testing::Test {
protected:
    void SetUp() override {
        terrainGround(rt(), 40, 41, [](float, float) { return 0.0f; });
        // The wall spans z from -0.5 to 0.5 and is 2 m high. The ground helper turns
        // blocksNavigation off, while box leaves it at the collider's default, and here the wall
        // has to act as an obstacle.
        box(rt(), "Wall", {0, 1, 0}, {16, 2, 1});
    }
    Runtime& rt() { return world.runtime(); }
    // The position is set before the agent is added, so the component starts at the wanted place
    // and not at the origin. The game object owns the returned agent.
    NavMeshAgent& agentAt(Vec3 at, std::string name = "Walker") {
        GameObject& o = rt().createObject(std::move(name));
        o.transform.position = at;
        return o.addComponent<NavMeshAgent>();
    }
    testsupport::TestWorld world;
};

TEST_F(WalledField, AgentWalksAroundTheWallToItsDestination) {
    NavMeshAgent& a = agentAt({0, 0, -6});
    // The agent needs a frame to get onto the mesh before isOnNavMesh can be checked.
    world.frames(1);
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.setDestination({0, 0, 6}));
    a.stoppingDistance = 0.3f;
    float widest = 0;
    // The condition also records how far sideways the walk went. The path must no longer be
    // pending before the remaining distance counts, and the 0.35 limit is a little above the
    // stopping distance of 0.3, so an agent that halts slightly early still counts as arrived.
    const bool arrived = world.framesUntil(
        [&] {
            widest = std::max(widest, std::fabs(a.gameObject().transform.position.x));
            return !a.pathPending() && a.remainingDistance() <= 0.35f;
        },
        60 * 20);
    ASSERT_TRUE(arrived) << "stood at " << a.gameObject().transform.position.x << ", " << a.gameObject().transform.position.z;
    const Vec3 p = a.gameObject().transform.position;
    EXPECT_NEAR(p.z, 6, 0.6f);
    EXPECT_NEAR(p.x, 0, 0.6f);
    EXPECT_NEAR(p.y, 0, 0.25f) << "it stands on the ground";
    EXPECT_GT(widest, 8.0f) << "it went round the end of the wall, not through it";
    EXPECT_TRUE(a.isOnNavMesh());
    world.frames(30);
    EXPECT_LT(a.velocity().length(), 0.2f) << "it stops at the destination";
}

TEST_F(WalledField, StoppedAgentHoldsItsPlaceAndGoesOnWhenFreed) {
    NavMeshAgent& a = agentAt({-15, 0, -10});
    a.setDestination({15, 0, -10});
    world.seconds(1);
    const float before = a.gameObject().transform.position.x;
    EXPECT_GT(before, -14.5f);
    a.isStopped = true;
    // The resting place is read only after a second of braking, so the slowing down is not
    // mistaken for drift.
    world.seconds(1);  // brakes
    const float held = a.gameObject().transform.position.x;
    world.seconds(1);
    EXPECT_NEAR(a.gameObject().transform.position.x, held, 0.05f);
    // The destination is not set again: the stop only pauses the walk, and the old goal must still
    // be there.
    a.isStopped = false;
    world.seconds(2);
    EXPECT_GT(a.gameObject().transform.position.x, held + 3);
}

TEST_F(WalledField, PathGoesAroundTheWallAndIsLongerThanTheStraightLine) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath({0, 0, -6}, {0, 0, 6}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    // Each half of the way, from 6 m before the wall to its end 8 m aside, is at least sqrt(64 +
    // 36) = 10 m. Both halves make 20, less 1 m of slack, against 12 m straight through.
    EXPECT_GT(path.length(), 2 * std::sqrt(8.0f * 8.0f + 6.0f * 6.0f) - 1);
    EXPECT_NEAR(path.corners.back().z, 6, 0.3f);
}

TEST_F(WalledField, PointsOnTheWallOrFarOffAreNotOnTheMesh) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::samplePosition({5, 0.5f, 10}, 1, hit));
    EXPECT_NEAR(hit.position.y, 0, 0.25f);
    // The point lies exactly on the wall's top and the ground is 2 m below, so within 0.4 m only
    // the top itself could be found.
    EXPECT_FALSE(NavMesh::samplePosition({0, 2.0f, 0}, 0.4f, hit)) << "the wall's top is not walkable";
    EXPECT_FALSE(NavMesh::samplePosition({100, 0, 100}, 2, hit));
    NavMeshAgent& a = agentAt({0, 0, -6});
    // The ground ends 20 m from the origin, so the request is refused and leaves the agent without
    // a path.
    EXPECT_FALSE(a.setDestination({300, 0, 0}));
    EXPECT_FALSE(a.hasPath());
}

TEST_F(WalledField, AgentsAvoidEachOther) {
    // The two swap places along the same line, clear of the wall, so they meet head on and one
    // must give way.
    NavMeshAgent& a = agentAt({-10, 0, -8}, "A");
    NavMeshAgent& b = agentAt({10, 0, -8}, "B");
    a.setDestination({10, 0, -8});
    b.setDestination({-10, 0, -8});
    float closest = 100;
    for (int i = 0; i < 60 * 8; ++i) {
        world.frames(1);
        closest = std::min(closest, Vec3::distance(a.gameObject().transform.position, b.gameObject().transform.position));
    }
    // Two agents of radius 0.5 touch at a distance of 1, so 0.7 allows a slight squeeze but no
    // passing through.
    EXPECT_GT(closest, 0.7f) << "two agents of radius 0.5 pass without walking through each other";
    EXPECT_LT(a.remainingDistance(), 0.5f);
    EXPECT_LT(b.remainingDistance(), 0.5f);
}

// Agents held in place plan no way round the others (that is a standing crowd's cost), yet they
// still keep apart, and a walker still goes round them.
TEST_F(WalledField, HeldAgentsKeepApartAndAWalkerGoesRoundThem) {
    // The held pair starts only about 0.28 m apart (0.2 along x and 0.2 along z), well inside each
    // other's radius.
    NavMeshAgent& left = agentAt({0, 0, -10.1f}, "Left");
    NavMeshAgent& right = agentAt({0.2f, 0, -9.9f}, "Right");
    for (NavMeshAgent* held : {&left, &right}) {
        held->setDestination(held->gameObject().transform.position);
        held->isStopped = true;
    }
    // The straight line to the goal runs between the two held agents, so the walker has to leave
    // it.
    NavMeshAgent& walker = agentAt({-10, 0, -10}, "Walker");
    walker.setDestination({10, 0, -10});
    const auto apart = [](const NavMeshAgent& a, const NavMeshAgent& b) {
        return Vec3::distance(a.gameObject().transform.position, b.gameObject().transform.position);
    };
    float closest = 100;
    for (int i = 0; i < 60 * 8; ++i) {
        world.frames(1);
        closest = std::min({closest, apart(walker, left), apart(walker, right)});
    }
    EXPECT_GT(apart(left, right), 0.8f) << "two held agents of radius 0.5 that stood on each other moved apart";
    EXPECT_GT(closest, 0.7f) << "the walker went round the held ones";
    EXPECT_LT(walker.remainingDistance(), 0.5f);
}

TEST_F(WalledField, WarpedAgentContinuesFromItsNewPlace) {
    NavMeshAgent& a = agentAt({-10, 0, -8});
    world.frames(1);
    // The new place is on the other side of the wall. From the old one the goal is more than 28 m
    // away, too far for the two seconds below, so arriving shows that the walk began at the new
    // place.
    ASSERT_TRUE(a.warp({10, 0, 10}));
    a.setDestination({12, 0, 10});
    world.seconds(2);
    EXPECT_NEAR(a.gameObject().transform.position.x, 12, 0.5f);
    EXPECT_NEAR(a.gameObject().transform.position.z, 10, 0.5f);
}

TEST(Navigation, WaterIsLeftOutOfTheWalkableArea) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    // The ground drops from 0 to -1 beyond x = 5. The lake covers x from 4 to 20 at height -0.2,
    // which is above the bed but below the dry ground.
    terrainGround(rt, 40, 41, [](float x, float) { return x > 5 ? -1.0f : 0.0f; });
    GameObject& lake = rt.createObject("Lake");
    lake.transform.position = {12, -0.2f, 0};
    lake.addComponent<Water>().halfSizeX = 8;
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::samplePosition({0, 0, 0}, 0.5f, hit));
    // The point lies right on the lake bed, so it is the water and not the distance that makes
    // this fail.
    EXPECT_FALSE(NavMesh::samplePosition({12, -1, 0}, 0.5f, hit)) << "under water";
}

TEST(Navigation, TheSameGeometryIsBuiltOnceAndAgainWhenItChanges) {
    // The cache outlives a single world, so entries left by earlier tests would upset the counts
    // below.
    NavMeshBuilder::clearCache();
    for (int run = 0; run < 2; ++run) {
        testsupport::TestWorld world;
        terrainGround(world.runtime(), 20, 21, [](float, float) { return 0.0f; });
        ASSERT_TRUE(NavMesh::samplePosition({0, 0, 0}, 1, *std::make_unique<NavMeshHit>()));
        EXPECT_EQ(NavMeshBuilder::cacheSize(), 1u) << "run " << run;
    }
    testsupport::TestWorld world;
    terrainGround(world.runtime(), 20, 21, [](float, float) { return 0.5f; });
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::samplePosition({0, 0, 0}, 1, hit));
    // The tolerance of 0.25 is smaller than the 0.5 m step in height, so a reused flat mesh at 0
    // would fail here.
    EXPECT_NEAR(hit.position.y, 0.5f, 0.25f) << "not the cached flat ground at 0";
    EXPECT_EQ(NavMeshBuilder::cacheSize(), 2u);
}

TEST(Navigation, SceneStartBuildsTheMeshFromTheScenesGround) {
    testsupport::TestWorld world;
    Runtime& rt = world.runtime();
    rt.scenes().registerScene("Field", 0, [](Scene& s) {
        GameObject& g = s.createObject("Ground");
        g.transform.position = {0, -0.5f, 0};
        auto& c = g.addComponent<Collider>();
        c.size = {30, 1, 30};
        // The box is 1 m thick and centred at -0.5, so its top is at 0. It must not block
        // navigation, or the floor would count as an obstacle.
        c.blocksNavigation = false;
        GameObject& w = s.createObject("Walker");
        w.transform.position = {-5, 0, 0};
        // The goal is set while the scene is still being filled, and the walker is expected to
        // reach it once the scene runs.
        w.addComponent<NavMeshAgent>().setDestination({5, 0, 0});
    });
    rt.loadSceneNow("Field");
    EXPECT_TRUE(NavMesh::isBuilt());
    GameObject* walker = world.tryObject("Walker");
    ASSERT_NE(walker, nullptr);
    world.seconds(5);
    EXPECT_NEAR(walker->transform.position.x, 5, 0.3f);
}

}  // namespace

namespace {

// A flat-topped square of mesh triangles `half` metres across at height y.
SharedMesh plateau(float half, float y) {
    auto m = std::make_shared<Mesh>();
    for (Vec3 p : {Vec3{-half, y, -half}, Vec3{half, y, -half}, Vec3{half, y, half}, Vec3{-half, y, half}})
        m->vertices.push_back({p});
    // Both triangles are wound to face up. With half = 1 the first has edges (2, 0, 2) and (2, 0,
    // 0), whose cross product has y = 4.
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

TEST(Navigation, MeshObstaclesAreNeverWalkableWhileMeshFloorsAre) {
    struct Case {
        const char* name;
        bool blocks;
        bool walkableOnTop;
    };
    // Both rounds use the same plateau and differ only in blocksNavigation, so that flag alone
    // decides whether the top is walkable.
    for (const Case c : {Case{"floor", false, true}, Case{"obstacle", true, false}}) {
        testsupport::TestWorld world;
        Runtime& rt = world.runtime();
        terrainGround(rt, 40, 41, [](float, float) { return 0.0f; });
        GameObject& top = rt.createObject("Top");
        top.transform.position = {8, 0, 8};
        auto& col = top.addComponent<Collider>();
        col.shape = ColliderShape::TriangleMesh;
        col.mesh = plateau(4, 3);
        col.blocksNavigation = c.blocks;
        NavMeshHit hit;
        // The plateau is 3 m above the ground, so a reach of 0.5 m can find only its top.
        EXPECT_EQ(NavMesh::samplePosition({8, 3, 8}, 0.5f, hit), c.walkableOnTop) << c.name;
        EXPECT_TRUE(NavMesh::samplePosition({-8, 0, -8}, 0.5f, hit)) << c.name;
    }
}

}  // namespace

namespace {

TEST(Navigation, WithoutGroundAnAgentIsOffTheMeshAndNothingBreaks) {
    testsupport::TestWorld world;
    GameObject& o = world.runtime().createObject("Lost");
    auto& a = o.addComponent<NavMeshAgent>();
    EXPECT_FALSE(a.setDestination({5, 0, 5}));
    world.frames(5);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(NavMesh::isBuilt());
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::calculatePath({0, 0, 0}, {1, 0, 1}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    // An agent without a mesh must not move its object, not even slightly, hence the exact
    // comparison.
    EXPECT_EQ(o.transform.position, Vec3{});
}

TEST_F(WalledField, AWalkerFacesWhereItWalksAndLeavesTheMeshWhenDeactivated) {
    NavMeshAgent& a = agentAt({-15, 0, -10});
    // The goal is straight ahead along +z at x = -15, well past the wall's end at -8, so the
    // walker's forward direction should be almost exactly +z.
    a.setDestination({-15, 0, 10});
    world.seconds(2);
    const Vec3 f = a.gameObject().forward();
    EXPECT_NEAR(f.z, 1, 0.05f);
    EXPECT_GT(a.velocity().z, 2.0f);
    a.gameObject().setActive(false);
    const Vec3 at = a.gameObject().transform.position;
    world.seconds(1);
    EXPECT_EQ(a.gameObject().transform.position, at);
    EXPECT_FALSE(a.isOnNavMesh());
    a.gameObject().setActive(true);
    // Coming back onto the mesh takes a frame after the object is active again.
    world.frames(1);
    EXPECT_TRUE(a.isOnNavMesh());
}

}  // namespace
