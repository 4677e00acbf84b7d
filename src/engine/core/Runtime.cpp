// Sections: objects | life cycle | the frame | destruction | scenes | free functions.
// The frame order itself is documented once, in Runtime.h, and implemented once, in step().
#include "engine/core/Runtime.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"

namespace engine {

namespace {
// Not owned. The free lookups such as find and findWithTag go through it, so they search whichever
// runtime was made current last.
Runtime* g_current = nullptr;
}

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)), platform_(options_.headless ? UrlOpening::Record : UrlOpening::Launch) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(options_.fixedStep > 0)) throw std::invalid_argument("runtime: fixed step must be positive");
    random_.reseed(options_.randomSeed);
    configurePlatform();
    g_current = this;
    scenes_.setFrameSource([this] { return clock_.frameCount(); });
    if (!options_.assetFolder.empty()) resources_.setAssetFolder(options_.assetFolder);
    platform_.setScreenSize(options_.screenWidth, options_.screenHeight);
    live_.reserve(1024);
    addDefaultSystems(*this);
}

Runtime::~Runtime() {
    Runtime* saved = g_current;
    g_current = this;  // hooks that run during teardown see this runtime
    tearingDown_ = true;
    // Objects go before tasks_, timers_ and systems_, because tearing down a component still calls
    // into the first two and runs its hooks.
    destroyAllObjects();
    tasks_.stopAll();
    timers_.clear();
    systems_.clear();
    // Another runtime that was current before becomes current again. If it was this one, the
    // pointer is cleared, so current() throws instead of returning a dead runtime.
    g_current = (saved == this) ? nullptr : saved;
}

// Hands over only the options that were set; with all three empty, neither Folders nor Device is
// touched. The constructor calls this before it sets g_current, so refused folders leave the
// current runtime as it was.
void Runtime::configurePlatform() {
    if (!options_.dataFolder.empty() || !options_.configFolder.empty()) {
        FolderOptions f;
        if (!options_.dataFolder.empty()) f.dataDir = options_.dataFolder;
        if (!options_.configFolder.empty()) f.configDir = options_.configFolder;
        FolderStatus st = Folders::configure(f);
        if (!st) throw std::runtime_error("runtime: folders refused: " + st.error);
    }
    if (!options_.deviceId.empty()) {
        DeviceOptions d;
        d.deviceId = options_.deviceId;
        Device::configure(d);
    }
}

Runtime& Runtime::current() {
    if (!g_current) throw std::logic_error("no engine runtime is current");
    return *g_current;
}

Runtime* Runtime::currentOrNull() { return g_current; }

void Runtime::makeCurrent() { g_current = this; }

// Logs a std::exception from one component's hook so that the remaining components still get their
// turn; other exception types pass through. Callers set flags such as awoken_ and started_ before
// calling, so a hook that throws is not tried again.
template <class F>
void Runtime::guarded(const char* hook, Component& c, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        spdlog::error("{} of a component on \"{}\" failed: {}", hook, c.gameObject().name(), e.what());
    }
}

// ---- objects -----------------------------------------------------------------------------------

GameObject& Runtime::createObject(std::string name, GameObject* parent) {
    if (parent && parent->runtime_ != this) throw std::invalid_argument("createObject: parent belongs to another runtime");
    // The constructor is private and open to friends only, so std::make_unique could not call it.
    std::unique_ptr<GameObject> o(new GameObject(*this, std::move(name)));
    GameObject& ref = *o;
    if (parent) {
        o->parent_ = parent;
        // A child made under an inactive parent starts out inactive in the hierarchy, so
        // components added to it do not wake yet.
        o->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(o));
    } else {
        roots_.push_back(std::move(o));
    }
    return ref;
}

GameObject& Runtime::instantiate(const Template& t, GameObject* parent) {
    if (!t.build) throw std::invalid_argument("instantiate: template \"" + t.name + "\" has no builder");
    // While the scope is open, added components are queued instead of woken, so their awake hooks
    // run once the whole tree exists. Inside an outer scope they wait for that one to close.
    BuildScope scope(*this);
    GameObject& root = createObject(t.name, parent);
    t.build(root);
    return root;
}

GameObject& Runtime::instantiate(const Template& t, Vec3 worldPosition, Quat worldRotation, GameObject* parent) {
    // This second scope keeps buildDepth_ above zero when the inner instantiate returns (2 to 1
    // instead of 1 to 0). Without it, awake would run before the rotation and position below are
    // set.
    BuildScope scope(*this);
    GameObject& root = instantiate(t, parent);
    root.setWorldRotation(worldRotation);
    root.setWorldPosition(worldPosition);
    return root;
}

GameObject& Runtime::instantiate(std::string_view templateName, GameObject* parent) {
    const Template* t = resources_.findTemplate(templateName);
    if (!t) throw std::invalid_argument("instantiate: no template named \"" + std::string(templateName) + "\"");
    return instantiate(*t, parent);
}

// Only marks and queues; runDestruction does the work, so the object stays usable for the rest of
// the frame. The flag keeps a second call from queueing it again, and teardown sets it on the
// whole subtree, so destroying a child of an object already torn down does nothing.
void Runtime::destroy(GameObject& object) {
    if (object.pendingDestroy_) return;
    object.pendingDestroy_ = true;
    destroyQueue_.push_back(object.handle());
}

void Runtime::destroy(Component& component) {
    if (component.pendingDestroy_) return;
    component.pendingDestroy_ = true;
    componentDestroyQueue_.push_back(component.handle());
}

// The slot count is read again on each round, so roots added by fn are visited too. A false from
// visit also ends the walk over the remaining roots.
void Runtime::forEachObject(const std::function<bool(GameObject&)>& fn, IncludeInactive inactive) const {
    for (std::size_t i = 0; i < roots_.slotCount(); ++i)
        if (GameObject* r = roots_.slot(i); r && !r->visit(fn, inactive)) return;
}

std::size_t Runtime::objectCount() const {
    std::size_t n = 0;
    forEachObject([&](GameObject&) { ++n; return true; }, IncludeInactive::Yes);
    return n;
}

// ---- life cycle ----------------------------------------------------------------------------------

void Runtime::componentAttached(Component& c) {
    // In a build, both awake and onEnable wait for flushAwakeQueue.
    if (buildDepth_ > 0) {
        awakeQueue_.push_back(c.handle());
        return;
    }
    if (!c.gameObject().activeInHierarchy()) return;  // wakes when its object is first activated
    c.awoken_ = true;
    guarded("awake", c, [&] { c.awake(); });
    // Checked after awake, so a component that switched itself off there gets no onEnable.
    refreshLive(c);
}

void Runtime::activeChanged(GameObject& o) {
    const bool active = o.activeInHierarchy();
    // Goes by index and reads the size again each time, since a hook may add components to this
    // object and make the vector reallocate.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        if (active && !c.awoken_) {
            if (buildDepth_ > 0) continue;  // queued; wakes when the build scope closes
            c.awoken_ = true;
            guarded("awake", c, [&] { c.awake(); });
        }
        if (c.awoken_) refreshLive(c);
        // Tasks are stopped here and in teardownComponent, not in refreshLive, so going inactive
        // ends them even for components that were not live.
        if (!active) tasks_.stopAllOf(c);
    }
}

// Compares the wanted state with live_ and acts only on a difference, so repeated calls neither
// list a component twice nor repeat its hooks. The flag and the list are updated before the hook
// runs, so a nested call from inside the hook sees the new state.
void Runtime::refreshLive(Component& c) {
    const bool shouldLive = c.enabled_ && c.awoken_ && !c.destroyed_ && c.gameObject().activeInHierarchy();
    if (shouldLive == c.live_) return;
    c.live_ = shouldLive;
    if (shouldLive) {
        c.liveIndex_ = static_cast<std::uint32_t>(live_.size());
        live_.push_back(&c);
        // Queued on every enable until start has run: runStarts drops a component that is disabled
        // when its turn comes, and this line queues it again when it returns.
        if (!c.started_) startQueue_.push_back(c.handle());
        guarded("onEnable", c, [&] { c.onEnable(); });
    } else {
        // The slot is emptied, not erased, so the liveIndex_ of other components and the loops in
        // runUpdates and runLateUpdates stay valid.
        live_[c.liveIndex_] = nullptr;
        ++liveHoles_;
        // Outside a frame nobody walks the list, so holes can go at once when they pile up.
        if (!inFrame_ && liveHoles_ > 64 && liveHoles_ * 2 > live_.size()) compactLive();
        guarded("onDisable", c, [&] { c.onDisable(); });
    }
}

void Runtime::closeBuildScope() {
    if (--buildDepth_ == 0) flushAwakeQueue();
}

// A hook that opens and closes a build scope of its own re-enters this function. The inner run
// works through the rest of the queue and clears it, and the outer loop then ends because it reads
// the size again.
void Runtime::flushAwakeQueue() {
    for (std::size_t i = 0; i < awakeQueue_.size(); ++i) {
        Component* c = awakeQueue_[i].get();
        if (!c || c->destroyed_) continue;
        // Stays unawoken; activeChanged wakes it when its object becomes active.
        if (!c->gameObject().activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            guarded("awake", *c, [&] { c->awake(); });
        }
        refreshLive(*c);
    }
    awakeQueue_.clear();
}

// ---- the frame -------------------------------------------------------------------------------------

void Runtime::step() { step(options_.fixedStep); }

void Runtime::step(double realDelta) {
    // A hook that stepped the runtime would start new walks over live_ and the queues while the
    // outer ones are still under way.
    if (inFrame_) throw std::logic_error("Runtime::step called inside a frame");
    makeCurrent();
    clock_.advance(realDelta);
    inFrame_ = true;
    // Clears the flag even when a draw hook throws; otherwise later calls to step and loadSceneNow
    // would be refused.
    struct FrameEnd {
        bool& flag;
        ~FrameEnd() { flag = false; }
    } frameEnd{inFrame_};
    input_.beginFrame();                                                                       // 1
    runSystems(FrameSlot::Input);
    // Comes before the updates, so a component that went live since the last frame has its start
    // before its first update.
    runStarts();
    runSystems(FrameSlot::Physics);                                                            // 2
    runSystems(FrameSlot::Navigation);                                                         // 3
    runUpdates();                                                                              // 4
    timers_.fireDue(clock_.time());                                                            // 5
    tasks_.resumeFramePhase(clock_.frameCount(), clock_.time(), clock_.realtimeSinceStartup());  // 6
    runSystems(FrameSlot::Animation);                                                          // 7
    runLateUpdates();                                                                          // 8
    runSystems(FrameSlot::Audio);                                                              // 9
    visibility_.update();                                                                      // 10
    if (preDrawHook_) preDrawHook_(*this);
    if (drawHook_) drawHook_(*this);
    tasks_.resumeEndOfFramePhase();                                                            // 11
    runDestruction();                                                                          // 12
    // Comes last, so the old scene gets its whole frame, queued destruction included, before its
    // objects are removed.
    runSceneSwitch();                                                                          // 13
    // Closed up only once half of it is holes: a frame that disables k components costs O(k).
    if (liveHoles_ * 2 > live_.size()) compactLive();
}

EngineSystem& Runtime::addSystem(std::unique_ptr<EngineSystem> system) {
    if (!system) throw std::invalid_argument("addSystem: no system");
    systems_.push_back(std::move(system));
    return *systems_.back();
}

// Systems that share a slot run in the order they were added. One that throws is logged and the
// others still run.
void Runtime::runSystems(FrameSlot slot) {
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        EngineSystem& s = *systems_[i];
        if (s.slot() != slot) continue;
        try {
            s.frame(*this);
        } catch (const std::exception& e) {
            spdlog::error("engine system failed in its frame slot: {}", e.what());
        }
    }
}

void Runtime::runStarts() {
    // A start hook may make further components live; they join the end of the queue and start in
    // this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        // A component switched off and on before its start is queued twice; started_ makes the
        // second entry do nothing.
        if (!c || !c->live_ || c->started_) continue;
        c->started_ = true;
        guarded("start", *c, [&] { c->start(); });
    }
    startQueue_.clear();
}

void Runtime::runUpdates() {
    // Fixed before the loop, so components that go live during the pass land beyond n and wait.
    // One that disables and re-enables itself in update also moves beyond n and is not updated
    // twice.
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_) guarded("update", *c, [&] { c->update(); });
    }
}

void Runtime::runLateUpdates() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        // A component first enabled during this frame's updates is in the list but not started, so
        // it gets no lateUpdate until a later runStarts has reached it.
        if (c && c->started_) guarded("lateUpdate", *c, [&] { c->lateUpdate(); });
    }
}

// Keeps the order and rewrites liveIndex_, through which refreshLive and teardownComponent empty a
// slot; a stale index would remove some other component. For example A, hole, B becomes A, B: B's
// index goes from 2 to 1 and the size from 3 to 2.
void Runtime::compactLive() {
    if (liveHoles_ == 0) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        live_[r]->liveIndex_ = static_cast<std::uint32_t>(w);
        live_[w++] = live_[r];
    }
    live_.resize(w);
    liveHoles_ = 0;
}

// ---- destruction ---------------------------------------------------------------------------------

void Runtime::teardownComponent(Component& c) {
    // Makes repeated teardown harmless, which eraseObjects and destroyAllObjects rely on when they
    // go over the same objects again to catch late additions.
    if (c.destroyed_) return;
    if (c.live_) {
        c.live_ = false;
        live_[c.liveIndex_] = nullptr;
        ++liveHoles_;
        guarded("onDisable", c, [&] { c.onDisable(); });
    }
    c.destroyed_ = true;
    // Done after onDisable, so tasks and timers that hook started are dropped too.
    tasks_.stopAllOf(c);
    timers_.cancelAll(c);
    // Pairs with awake: a component that never woke gets no onDestroy.
    if (c.awoken_) guarded("onDestroy", c, [&] { c.onDestroy(); });
}

void Runtime::teardown(GameObject& o) {
    o.pendingDestroy_ = true;
    // An object's own components go before those of its children. Nothing is freed here, so hooks
    // can still reach the whole subtree.
    for (std::size_t i = 0; i < o.components_.size(); ++i) teardownComponent(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.slotCount(); ++i)
        if (GameObject* c = o.children_.slot(i)) teardown(*c);
}

void Runtime::runDestruction() {
    // Hooks may destroy more; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Handle<Component>> comps;
        // Swapped out so that hooks can queue more components without disturbing this loop; those
        // are taken in the next round.
        comps.swap(componentDestroyQueue_);
        for (auto& h : comps) {
            Component* c = h.get();
            if (!c) continue;
            teardownComponent(*c);
            // Resolved again because the hooks just run may have removed the component. Erasing it
            // from its object's list is what frees it.
            if ((c = h.get())) {
                auto& list = c->gameObject().components_;
                std::erase_if(list, [&](const auto& p) { return p.get() == c; });
            }
        }
        std::vector<ObjectHandle> objs;
        objs.swap(destroyQueue_);
        for (auto& h : objs)
            if (GameObject* o = h.get()) teardown(*o);
        eraseObjects(objs);
    }
}

void Runtime::eraseObjects(const std::vector<ObjectHandle>& objs) {
    // Hooks may have added children or components meanwhile; they get their teardown too.
    for (const auto& h : objs)
        if (GameObject* o = h.get()) teardown(*o);
    // Each doomed object leaves its list in O(1) (objects under a doomed one go with it), and each
    // list touched closes up at most once: a frame that destroys k objects costs O(k), however
    // many siblings they had.
    std::vector<std::unique_ptr<GameObject>> released;
    std::vector<ObjectList*> touched;
    for (const auto& h : objs) {
        GameObject* o = h.get();
        // An object whose parent was taken earlier in this loop still resolves, because released
        // keeps the parent alive; it is then taken out of that parent's list.
        if (o == nullptr) continue;
        ObjectList& list = o->siblings();
        if (auto taken = list.take(*o)) {
            released.push_back(std::move(taken));
            // A list can appear here several times; once it has closed up it has no holes, so
            // settling it again returns at once.
            touched.push_back(&list);
        }
    }
    // Settled before the objects go: a list may belong to one of them.
    for (ObjectList* list : touched) list->settle();
    // The objects are freed together here, after all the lists are in order.
    released.clear();
}

void Runtime::destroyAllObjects() {
    // The queues can be dropped because every object is about to go anyway.
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    // Hooks may create new objects while the old ones go; those go too, round by round.
    while (!roots_.empty()) {
        // Emptying roots_ first leaves only objects created by hooks in it, and the loop condition
        // picks those up.
        std::vector<std::unique_ptr<GameObject>> doomed = roots_.takeAll();
        for (auto& o : doomed) teardown(*o);
        // Handles whatever the teardown hooks queued, while the doomed objects still exist.
        runDestruction();
        for (auto& o : doomed) teardown(*o);  // children added by the hooks above
        doomed.clear();
    }
    startQueue_.clear();
    awakeQueue_.clear();
    // The slots of torn-down components are already empty, so this only removes the holes.
    compactLive();
}

// ---- scenes --------------------------------------------------------------------------------------

void Runtime::runSceneSwitch() {
    auto req = scenes_.takeDueRequest(clock_.frameCount());
    if (req) switchScene(*req->entry);
}

void Runtime::switchScene(const SceneRegistry::Entry& e) {
    // The old objects go before the timers are cleared and the systems are told, so their hooks
    // still run with the old scene active.
    destroyAllObjects();
    timers_.clear();
    for (auto& s : systems_) s->sceneCleared(*this);
    scenes_.setActive(e);
    // Reseeded before the builder runs, so random draws made while building also repeat from one
    // load to the next.
    random_.reseed(options_.randomSeed);
    {
        BuildScope scope(*this);
        Scene scene(*this, e.name, e.buildIndex);
        e.builder(scene);
    }
    // The build scope has closed by now, so active components have had awake and onEnable, though
    // start waits for the next frame.
    for (auto& s : systems_) s->sceneBuilt(*this);
}

void Runtime::loadSceneNow(std::string_view name) {
    // Switching destroys every object at once, which would pull them away from the phase that is
    // walking them.
    if (inFrame_) throw std::logic_error("loadSceneNow inside a frame; use loadScene");
    const SceneRegistry::Entry* e = scenes_.entry(name);
    if (!e) throw std::invalid_argument("no scene named \"" + std::string(name) + "\"");
    makeCurrent();
    switchScene(*e);
}

// ---- free functions ------------------------------------------------------------------------------

namespace {
// Returns the first match in sibling order. Going by index closes up the child list of `o`; under
// find's walk this happens before visit reaches those children, so the list being walked is not
// shifted.
GameObject* childNamed(const GameObject& o, std::string_view name, IncludeInactive inactive) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        GameObject& c = o.child(i);
        if (c.name() == name && (inactive == IncludeInactive::Yes || c.activeInHierarchy())) return &c;
    }
    return nullptr;
}

// Walks "B/C" below `from`; empty parts are refused.
GameObject* walkPath(GameObject* from, std::string_view rest, IncludeInactive inactive) {
    // An empty rest returns `from` itself. Each part settles on the first child with that name:
    // for "B/C", if the first B has no C, a second B is not tried.
    while (from && !rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (part.empty()) return nullptr;
        from = childNamed(*from, part, inactive);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return from;
}
}  // namespace

GameObject* find(std::string_view nameOrPath) {
    Runtime& rt = Runtime::current();
    // A trailing slash is refused here because walkPath would ignore it: "A/B/" would otherwise
    // give the same object as "A/B".
    if (nameOrPath.empty() || nameOrPath.back() == '/') return nullptr;
    const bool rooted = nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    std::size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    if (first.empty() || (slash != std::string_view::npos && rest.empty())) return nullptr;
    GameObject* found = nullptr;
    if (rooted) {
        const ObjectList& roots = rt.roots();
        // Roots may share a name, so the search goes on to the next one when the rest of the path
        // fails below this one.
        for (std::size_t i = 0; i < roots.slotCount() && !found; ++i) {
            GameObject* r = roots.slot(i);
            if (r && r->activeInHierarchy() && r->name() == first) found = walkPath(r, rest, IncludeInactive::No);
        }
        return found;
    }
    rt.forEachObject(
        [&](GameObject& o) {
            // When the rest is missing below this object, found stays null and the walk goes on.
            // "A/B" therefore finds a B under a later A, at any depth.
            if (o.name() == first) found = walkPath(&o, rest, IncludeInactive::No);
            return found == nullptr;
        },
        IncludeInactive::No);
    return found;
}

GameObject* findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    Runtime::current().forEachObject(
        [&](GameObject& o) {
            if (o.compareTag(tag)) found = &o;
            return found == nullptr;
        },
        IncludeInactive::No);
    return found;
}

std::vector<GameObject*> findAllWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    Runtime::current().forEachObject(
        [&](GameObject& o) {
            if (o.compareTag(tag)) found.push_back(&o);
            return true;
        },
        IncludeInactive::No);
    return found;
}

// Goes to the runtime that owns the object, which need not be the current one.
void destroy(GameObject& object) { object.runtime().destroy(object); }
void destroy(Component& component) { component.runtime().destroy(component); }

namespace detail {
void forEachObject(const std::function<bool(GameObject&)>& fn, IncludeInactive inactive) {
    Runtime::current().forEachObject(fn, inactive);
}
}  // namespace detail

}  // namespace engine
