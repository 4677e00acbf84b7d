// Sections: life cycle | building | queries | agents | the frame | components.
#include "engine/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"

namespace engine {

namespace navigation_detail {
// One agent's place in the crowd and what was last passed on to it.
struct AgentSlot {
    NavMeshAgent* agent = nullptr;
    int index = -1;          // in the crowd; -1 = not placed on the mesh
    Vec3 written;            // the object's position as the crowd last wrote (or saw) it
    bool targetSet = false;  // a move target is in the crowd
    bool holding = false;    // held in place (stopped or arrived) by a zero velocity request
    bool arrived = false;    // within the stopping distance of the destination
    // The agent's own destination when it was last passed on, not the point on the mesh it was
    // snapped to; passOnRequests measures from here how far the target has moved.
    Vec3 requestedTarget;
    float remaining = std::numeric_limits<float>::infinity();
    // The agent's values as last given to the crowd, before paramsOf clamps them, so they compare
    // directly with the agent's fields.
    float speed = -1, acceleration = -1, radius = -1, height = -1;
};
}  // namespace navigation_detail

using navigation_detail::AgentSlot;

namespace {
// A polygon is usable when its flags share a bit with the filter. The query filter and the crowd's
// filter 0 both use this flag, so paths and agents accept the same ground.
constexpr unsigned short kWalkFlag = 1;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Detour takes these as half sizes: 2 to each side, 4 up and 4 down.
const float kSnapExtents[3] = {2.0f, 4.0f, 2.0f};  // how far a point may be from the mesh to count as on it

void toA(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vec3 fromA(const float* a) { return {a[0], a[1], a[2]}; }
}  // namespace

struct NavigationWorld::Impl {
    NavMeshData data;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    std::vector<std::unique_ptr<AgentSlot>> agents;  // in the order they entered
    std::future<NavMeshData> building;  // the scene's mesh, on its way (a dropped one is waited for)

    Impl() { filter.setIncludeFlags(kWalkFlag); }
    ~Impl() { freeMesh(); }
    void freeMesh() {
        // The crowd and the query both work on the mesh, so they go first. The free functions
        // accept null, so this also works when nothing was built.
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
        crowd = nullptr;
        query = nullptr;
        mesh = nullptr;
        data.reset();
    }
    // The nearest polygon and point to p within the extents; false when none.
    bool nearest(Vec3 p, const float* extents, dtPolyRef& ref, Vec3& onMesh) const {
        if (!query) return false;
        float pos[3], out[3];
        toA(p, pos);
        ref = 0;
        // Detour reports success with a zero reference when no polygon lies in the box, so both
        // have to be checked.
        if (dtStatusFailed(query->findNearestPoly(pos, extents, &filter, &ref, out)) || !ref) return false;
        onMesh = fromA(out);
        return true;
    }
};

// ---- life cycle ----------------------------------------------------------------------------------

NavigationWorld::NavigationWorld() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
NavigationWorld::~NavigationWorld() = default;

// For callers that cannot go on without navigation: it throws where the NavMesh facade returns
// false.
NavigationWorld& NavigationWorld::current() {
    NavigationWorld* w = Runtime::current().system<NavigationWorld>();
    if (!w) throw std::logic_error("the current runtime has no navigation");
    return *w;
}

void NavigationWorld::sceneCleared(Runtime&) {
    // Every agent of the old scene has left; the next scene builds its own mesh.
    impl_ = std::make_unique<Impl>();
    // Only marks the work; the mesh is built by sceneBuilt, or by the first query or frame that
    // calls ensureBuilt.
    needsBuild_ = true;
}

void NavigationWorld::sceneBuilt(Runtime& runtime) {
    needsBuild_ = false;
    if (impl_->building.valid()) impl_->building.wait();
    impl_->freeMesh();
    // The scene is read here; only the building (a copy of the geometry) runs beside the frames.
    impl_->building = std::async(std::launch::async, [geometry = NavGeometry::gather(runtime), s = settings] {
        return NavMeshBuilder::build(geometry, s);
    });
}

void NavigationWorld::finishBuild() {
    if (!impl_->building.valid()) return;
    install(impl_->building.get());
}

bool NavigationWorld::built() const {
    const_cast<NavigationWorld*>(this)->finishBuild();  // waiting for the mesh is no change one can see
    return impl_->mesh != nullptr;
}

// ---- building ------------------------------------------------------------------------------------

bool NavigationWorld::rebuild(Runtime& runtime) {
    needsBuild_ = false;
    if (impl_->building.valid()) impl_->building.wait();  // the scene's first mesh, now out of date
    impl_->building = {};
    impl_->freeMesh();
    return install(NavMeshBuilder::build(NavGeometry::gather(runtime), settings));
}

bool NavigationWorld::install(NavMeshData data) {
    // Agents leave the old crowd and are placed again on the new mesh.
    for (auto& s : impl_->agents) {
        s->index = -1;
        s->targetSet = s->holding = s->arrived = false;
    }
    if (!data) return false;
    // Detour links the tile in place, so every mesh gets its own copy of the shared bytes.
    const int size = static_cast<int>(data->size());
    auto* copy = static_cast<unsigned char*>(dtAlloc(data->size(), DT_ALLOC_PERM));
    std::memcpy(copy, data->data(), data->size());
    impl_->mesh = dtAllocNavMesh();
    if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(copy, size, DT_TILE_FREE_DATA))) {
        if (impl_->mesh) dtFreeNavMesh(impl_->mesh); else dtFree(copy);
        impl_->mesh = nullptr;
        spdlog::error("navigation: the built mesh was refused by Detour");
        return false;
    }
    impl_->data = data;
    impl_->query = dtAllocNavMeshQuery();
    impl_->query->init(impl_->mesh, 4096);
    impl_->crowd = dtAllocCrowd();
    impl_->crowd->init(std::max(maxAgents, 1), std::max(settings.agentRadius * 4, 2.0f), impl_->mesh);
    impl_->crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    // Avoidance at low cost: few samples, one refinement (hundreds of agents share a frame).
    dtObstacleAvoidanceParams avoid = *impl_->crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    impl_->crowd->setObstacleAvoidanceParams(0, &avoid);
    takeInAgents();
    return true;
}

void NavigationWorld::ensureBuilt(Runtime& runtime) {
    finishBuild();
    if (needsBuild_) rebuild(runtime);
}

// ---- queries -------------------------------------------------------------------------------------

bool NavigationWorld::samplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) {
    finishBuild();
    if (Runtime* rt = Runtime::currentOrNull()) ensureBuilt(*rt);
    if (!(maxDistance > 0)) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    Vec3 on;
    if (!impl_->nearest(point, extents, ref, on)) return false;
    const float d = Vec3::distance(point, on);
    if (d > maxDistance) return false;
    hit.position = on;
    hit.distance = d;
    return true;
}

bool NavigationWorld::calculatePath(Vec3 from, Vec3 to, NavMeshPath& path) {
    finishBuild();
    path.corners.clear();
    path.status = NavMeshPathStatus::Invalid;
    if (Runtime* rt = Runtime::currentOrNull()) ensureBuilt(*rt);
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    if (!impl_->nearest(from, kSnapExtents, startRef, start) || !impl_->nearest(to, kSnapExtents, endRef, end)) return false;
    constexpr int kMaxPolys = 512;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    float s[3], e[3];
    toA(start, s);
    toA(end, e);
    const dtStatus st = impl_->query->findPath(startRef, endRef, s, e, &impl_->filter, polys, &npolys, kMaxPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    const bool complete = polys[npolys - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (!complete) impl_->query->closestPointOnPoly(polys[npolys - 1], e, e, nullptr);
    float straight[kMaxPolys * 3];
    int ncorners = 0;
    impl_->query->findStraightPath(s, e, polys, npolys, straight, nullptr, nullptr, &ncorners, kMaxPolys);
    for (int i = 0; i < ncorners; ++i) path.corners.push_back(fromA(&straight[i * 3]));
    path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return true;
}

float NavMeshPath::length() const {
    float sum = 0;
    // Starts at the second corner, so a path with no corners or just one has length 0.
    for (std::size_t i = 1; i < corners.size(); ++i) sum += Vec3::distance(corners[i - 1], corners[i]);
    return sum;
}

// ---- agents --------------------------------------------------------------------------------------

namespace {
// `holding`: the agent is held in place. It still keeps its distance from the others (separation
// and the crowd's collisions push it), but it plans no way round them: sampling the velocities
// round a wanted velocity of zero was most of a standing crowd's cost.
dtCrowdAgentParams paramsOf(const NavMeshAgent& a, bool holding = false) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.05f);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.01f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 8;  // neighbours and walls this near steer it (dense crowds cost less)
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = holding ? DT_CROWD_SEPARATION
                            : DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                  DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    return p;
}
}  // namespace

void NavigationWorld::enter(NavMeshAgent& agent) {
    auto slot = std::make_unique<AgentSlot>();
    slot->agent = &agent;
    agent.slot_ = slot.get();
    impl_->agents.push_back(std::move(slot));
    // Without a mesh the slot just waits; rebuild or a later frame places it.
    if (built()) takeInAgents();
}

void NavigationWorld::leave(NavMeshAgent& agent) {
    finishBuild();
    AgentSlot* s = agent.slot_;
    if (!s) return;
    if (s->index >= 0 && impl_->crowd) impl_->crowd->removeAgent(s->index);
    agent.slot_ = nullptr;
    std::erase_if(impl_->agents, [&](const auto& p) { return p.get() == s; });
}

// Places each slot that has no index yet. Those too far from the mesh, or finding the crowd full,
// keep -1 and are tried again on the next frame.
void NavigationWorld::takeInAgents() {
    if (!impl_->crowd) return;
    for (auto& owned : impl_->agents) {
        AgentSlot& s = *owned;
        if (s.index >= 0) continue;
        NavMeshAgent& a = *s.agent;
        // The crowd works with the point on the ground: an object at height 3 with baseOffset 1 is
        // looked up at height 2.
        const Vec3 at = a.gameObject().worldPosition() - Vec3{0, a.baseOffset, 0};
        dtPolyRef ref;
        Vec3 on;
        if (!impl_->nearest(at, kSnapExtents, ref, on)) continue;
        float pos[3];
        toA(on, pos);
        dtCrowdAgentParams p = paramsOf(a);
        s.index = impl_->crowd->addAgent(pos, &p);
        if (s.index < 0) continue;  // the crowd is full
        s.speed = a.speed;
        s.acceleration = a.acceleration;
        s.radius = a.radius;
        s.height = a.height;
        s.targetSet = s.holding = s.arrived = false;
        // The object's real position, not the snapped one; otherwise passOnRequests would take the
        // difference for a move by other code and place the agent again.
        s.written = a.gameObject().worldPosition();
    }
}

bool NavigationWorld::agentOnMesh(const NavMeshAgent& agent) const {
    built();  // waits for a mesh still being built
    const AgentSlot* s = agent.slot_;
    if (!s || s->index < 0 || !impl_->crowd) return false;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(s->index);
    return ag && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavigationWorld::agentPathPending(const NavMeshAgent& agent) const {
    built();  // waits for a mesh still being built
    const AgentSlot* s = agent.slot_;
    if (!s || !agent.hasPath()) return false;
    if (s->index < 0 || !impl_->crowd) return true;
    if (!s->targetSet && !s->holding) return true;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(s->index);
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavigationWorld::agentRemainingDistance(const NavMeshAgent& agent) const {
    built();  // waits for a mesh still being built
    const AgentSlot* s = agent.slot_;
    if (!s || !agent.hasPath()) return 0;
    return s->remaining;
}

// ---- the frame -----------------------------------------------------------------------------------

void NavigationWorld::frame(Runtime& runtime) {
    // Without agents the mesh is not built here either; a query can still cause it.
    if (impl_->agents.empty()) return;
    ensureBuilt(runtime);
    if (!impl_->crowd) return;
    takeInAgents();
    // Requests go in before the update so they count in this step, and results are read after it.
    // With a delta time of 0 the crowd stands still, but both passes still run.
    passOnRequests();
    const float dt = static_cast<float>(runtime.clock().deltaTime());
    if (dt > 0) impl_->crowd->update(dt, nullptr);
    writeBack(dt);
}

void NavigationWorld::passOnRequests() {
    dtCrowd& crowd = *impl_->crowd;
    for (auto& owned : impl_->agents) {
        AgentSlot& s = *owned;
        NavMeshAgent& a = *s.agent;
        if (s.index < 0) continue;
        // Code moved the object (or warped the agent): the agent is placed again where it now stands.
        const Vec3 now = a.gameObject().worldPosition();
        if (a.warpRequested_ || (a.updatePosition && now != s.written)) {
            a.warpRequested_ = false;
            crowd.removeAgent(s.index);
            s.index = -1;
            continue;  // placed again below, with its target passed on afresh
        }
        if (a.speed != s.speed || a.acceleration != s.acceleration || a.radius != s.radius || a.height != s.height) {
            dtCrowdAgentParams p = paramsOf(a, s.holding);
            crowd.updateAgentParameters(s.index, &p);
            s.speed = a.speed;
            s.acceleration = a.acceleration;
            s.radius = a.radius;
            s.height = a.height;
        }
    }
    takeInAgents();
    for (auto& owned : impl_->agents) {
        AgentSlot& s = *owned;
        NavMeshAgent& a = *s.agent;
        if (s.index < 0) continue;
        const bool changed = a.destinationChanged_;
        a.destinationChanged_ = false;
        auto setHolding = [&](bool holding) {
            s.holding = holding;
            const dtCrowdAgentParams p = paramsOf(a, holding);
            crowd.updateAgentParameters(s.index, &p);
        };
        auto hold = [&] {
            if (s.holding) return;
            const float zero[3] = {0, 0, 0};
            crowd.requestMoveVelocity(s.index, zero);
            setHolding(true);
            s.targetSet = false;
        };
        if (!a.hasDestination_) {
            if (s.targetSet || s.holding) crowd.resetMoveTarget(s.index);
            if (s.holding) setHolding(false);
            s.targetSet = s.arrived = false;
            continue;
        }
        if (a.isStopped) {
            hold();
            continue;
        }
        const dtCrowdAgent* ag = crowd.getAgent(s.index);
        const Vec3 pos = fromA(ag->npos);
        // Arrived: held until the destination moves out of the stopping distance.
        if (s.arrived) {
            if (Vec3::distance(pos, a.destination_) <= std::max(a.stoppingDistance, 0.05f) + 0.1f) {
                hold();
                continue;
            }
            s.arrived = false;
        }
        if (s.holding) setHolding(false);
        if (!changed && s.targetSet) continue;
        if (s.targetSet && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float moved = Vec3::distance(a.destination_, s.requestedTarget);
            if (moved < 0.05f) continue;
            // A target that moved a little is slid along the mesh: no new path search.
            if (moved < 3.0f) {
                dtCrowdAgent* edit = crowd.getEditableAgent(s.index);
                float t[3];
                toA(a.destination_, t);
                if (edit->corridor.moveTargetPosition(t, impl_->query, crowd.getFilter(0)) &&
                    dtVdist(edit->corridor.getTarget(), t) < 0.1f) {
                    dtVcopy(edit->targetPos, edit->corridor.getTarget());
                    edit->targetRef = edit->corridor.getLastPoly();
                    s.requestedTarget = a.destination_;
                    continue;
                }
            }
        }
        dtPolyRef ref;
        Vec3 on;
        if (!impl_->nearest(a.destination_, kSnapExtents, ref, on)) continue;
        float t[3];
        toA(on, t);
        crowd.requestMoveTarget(s.index, ref, t);
        s.targetSet = true;
        s.requestedTarget = a.destination_;
        s.remaining = kInfinity;
    }
}

void NavigationWorld::writeBack(float dt) {
    dtCrowd& crowd = *impl_->crowd;
    for (auto& owned : impl_->agents) {
        AgentSlot& s = *owned;
        NavMeshAgent& a = *s.agent;
        if (s.index < 0) {
            a.velocity_ = {};
            continue;
        }
        const dtCrowdAgent* ag = crowd.getAgent(s.index);
        const Vec3 pos = fromA(ag->npos);
        a.velocity_ = fromA(ag->vel);
        GameObject& o = a.gameObject();
        if (a.updatePosition) {
            o.setWorldPosition(pos + Vec3{0, a.baseOffset, 0});
            // Read back rather than copied from the value set, because passOnRequests compares
            // exactly and a rounding difference would look like a move.
            s.written = o.worldPosition();
        }
        const Vec3 flat{a.velocity_.x, 0, a.velocity_.z};
        // Below 0.05 the direction is mostly noise, so the agent keeps its facing.
        if (a.updateRotation && flat.length() > 0.05f && dt > 0) {
            const Vec3 f = o.forward();
            // Yaw is measured from +z towards +x, so facing +x is 90 degrees.
            const float current = std::atan2(f.x, f.z) * kRadToDeg;
            const float wanted = std::atan2(flat.x, flat.z) * kRadToDeg;
            // Takes the short way round: from 170 to -170 the difference of -340 becomes 20. With
            // an angularSpeed of 120 and a dt of 0.05 the turn is then limited to 6, giving 176.
            float delta = std::remainder(wanted - current, 360.0f);
            const float maxTurn = a.angularSpeed * dt;
            delta = std::clamp(delta, -maxTurn, maxTurn);
            // Built from the yaw alone, so any tilt the object had is dropped.
            o.setWorldRotation(Quat::angleAxis(current + delta, Vec3::up()));
        }
        // Remaining distance: along the corners the crowd steers by, then straight to the target.
        if (s.holding && !a.isStopped) {
            s.remaining = Vec3::distance(pos, a.destination_);
        } else if (s.targetSet && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            float d = 0;
            Vec3 from = pos;
            for (int i = 0; i < ag->ncorners; ++i) {
                const Vec3 c = fromA(&ag->cornerVerts[i * 3]);
                d += Vec3::distance(from, c);
                from = c;
            }
            // The crowd knows only the next few corners. If the last one is not the end, a
            // straight leg is added: from the origin via (3,0,0) to a target at (3,0,4) gives 3 +
            // 4 = 7. On long winding paths this is an underestimate.
            const bool lastIsEnd = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
            if (!lastIsEnd) d += Vec3::distance(from, fromA(ag->targetPos));
            s.remaining = d;
            // Only noted here; passOnRequests holds the agent on the next frame.
            if (a.hasDestination_ && d <= std::max(a.stoppingDistance, 0.05f)) s.arrived = true;
        } else if (!s.targetSet && !s.holding) {
            s.remaining = a.hasDestination_ ? kInfinity : 0;
        }
    }
}

// ---- components ----------------------------------------------------------------------------------

namespace {
NavigationWorld* navigationOf(const Component& c) { return c.runtime().system<NavigationWorld>(); }
}  // namespace

void NavMeshAgent::onEnable() {
    if (NavigationWorld* w = navigationOf(*this)) w->enter(*this);
}

// Only the slot goes away. The destination stays in the component, so an agent enabled again is
// placed and sent on to it.
void NavMeshAgent::onDisable() {
    if (NavigationWorld* w = navigationOf(*this)) w->leave(*this);
}

// Stores the point on the mesh, not the one given, so distances are measured to somewhere
// reachable by the crowd's snapping. On failure the former destination stays in force.
bool NavMeshAgent::setDestination(Vec3 target) {
    NavigationWorld* w = navigationOf(*this);
    NavMeshHit hit;
    // A close look first (chasers call this every frame, mostly with a target on the ground).
    if (!w || (!w->samplePosition(target, 1.0f, hit) && !w->samplePosition(target, 4.0f, hit))) return false;
    destination_ = hit.position;
    hasDestination_ = true;
    destinationChanged_ = true;
    return true;
}

// The crowd is told on the next frame, when passOnRequests sees that there is no destination.
void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    destinationChanged_ = true;
}

// Moves the object at once, while the crowd follows on the next frame through warpRequested_. The
// destination is kept, so the agent sets off again from the new place.
bool NavMeshAgent::warp(Vec3 position) {
    NavigationWorld* w = navigationOf(*this);
    NavMeshHit hit;
    if (!w || !w->samplePosition(position - Vec3{0, baseOffset, 0}, 4.0f, hit)) return false;
    gameObject().setWorldPosition(hit.position + Vec3{0, baseOffset, 0});
    warpRequested_ = true;
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    NavigationWorld* w = navigationOf(*this);
    return w && w->agentOnMesh(*this);
}

bool NavMeshAgent::pathPending() const {
    NavigationWorld* w = navigationOf(*this);
    return w && w->agentPathPending(*this);
}

// Infinity without navigation, so a check for arrival does not succeed by accident; without a path
// the world answers 0.
float NavMeshAgent::remainingDistance() const {
    NavigationWorld* w = navigationOf(*this);
    return w ? w->agentRemainingDistance(*this) : kInfinity;
}

// ---- the facade on the current runtime -----------------------------------------------------------

bool NavMesh::calculatePath(Vec3 from, Vec3 to, NavMeshPath& path) {
    NavigationWorld* w = Runtime::current().system<NavigationWorld>();
    if (!w) {
        // Clears the caller's path, as the world's own calculatePath does before it searches.
        path = {};
        return false;
    }
    return w->calculatePath(from, to, path);
}

bool NavMesh::samplePosition(Vec3 point, float maxDistance, NavMeshHit& hit) {
    NavigationWorld* w = Runtime::current().system<NavigationWorld>();
    return w && w->samplePosition(point, maxDistance, hit);
}

bool NavMesh::isBuilt() {
    NavigationWorld* w = Runtime::current().system<NavigationWorld>();
    return w && w->built();
}

void NavMesh::rebuild() {
    Runtime& rt = Runtime::current();
    if (NavigationWorld* w = rt.system<NavigationWorld>()) w->rebuild(rt);
}

}  // namespace engine
