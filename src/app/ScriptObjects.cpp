/*
 * Turns a script's object reference into game objects. `allMatches` starts from every object named
 * like the first segment and follows the remaining segments down through the children. `resolve`
 * then splits off the active matches and picks one by ordinal, or explains why none fits.
 */
#include "app/ScriptObjects.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace forgeon::app {
namespace {

// Adds every descendant path match of `segments[from..]` below `object` (children by exact name).
void collectBelow(engine::GameObject& object, const std::vector<std::string>& segments, std::size_t from,
                  std::vector<engine::GameObject*>& out) {
    // `from` is the index of the next segment to match, so reaching the end means `object` itself
    // is the match. For "A/B" the walk enters at A with 1 and adds B at 2. An object is added once
    // only, so ordinals count distinct objects.
    if (from == segments.size()) {
        if (std::find(out.begin(), out.end(), &object) == out.end()) out.push_back(&object);
        return;
    }
    // Every child with the right name is followed, not just the first, so two children B under one
    // A give two matches.
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        engine::GameObject& c = object.child(i);
        if (c.name() == segments[from]) collectBelow(c, segments, from + 1, out);
    }
}

}  // namespace

std::vector<engine::GameObject*> ScriptObjects::allMatches(const engine::Runtime& runtime, const ObjectRef& ref) {
    std::vector<engine::GameObject*> out;
    if (ref.segments.empty()) return out;
    runtime.forEachObject(
        [&](engine::GameObject& o) {
            if (o.name() == ref.segments.front() && !o.isDestroyed()) collectBelow(o, ref.segments, 1, out);
            return true;
        },
        engine::IncludeInactive::Yes);
    // Inactive objects are included so that `resolve` can tell "not active" from "no object".
    return out;
}

engine::GameObject* ScriptObjects::resolve(const engine::Runtime& runtime, const ObjectRef& ref, MatchState state,
                                           std::string& whyNot) {
    std::vector<engine::GameObject*> all = allMatches(runtime, ref);
    std::vector<engine::GameObject*> active;
    for (auto* o : all)
        if (o->activeInHierarchy()) active.push_back(o);
    // Ordinals count from 1, and `k - 1` relies on that. With three matches of which the second is
    // inactive, #2 takes the third object. #3 fails under ActiveOnly with "only 2 active object(s)
    // match", but under PreferActive falls back to the third of all matches.
    const auto k = static_cast<std::size_t>(ref.ordinal);
    if (active.size() >= k) return active[k - 1];
    if (state == MatchState::PreferActive && all.size() >= k) return all[k - 1];

    if (all.empty()) whyNot = "no object '" + ref.text + "' in the scene";
    else if (state == MatchState::ActiveOnly && active.empty())
        whyNot = "object '" + ref.text + "' is not active";
    else
        whyNot = "only " + std::to_string(state == MatchState::ActiveOnly ? active.size() : all.size()) +
                 (state == MatchState::ActiveOnly ? " active" : "") + " object(s) match '" + ref.text + "'";
    return nullptr;
}

std::string ScriptObjects::pathOf(const engine::GameObject& object) {
    std::string path = object.name();
    // Walks up to the root and puts each parent in front: "Button", "Panel/Button",
    // "Canvas/Panel/Button".
    for (const engine::GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace forgeon::app
