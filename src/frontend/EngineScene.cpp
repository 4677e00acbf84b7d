#include "frontend/EngineScene.h"

#include "engine/core/Runtime.h"

#include <charconv>
#include <string_view>

namespace frontend {

namespace {

// "enemyGroup_12" with prefix "enemyGroup_" -> 12.
std::optional<int> numberAfter(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view digits = name.substr(prefix.size());
    int v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || v < 0) return std::nullopt;
    return v;
}

}  // namespace

V3 toRenderSpace(const engine::Vec3& v) { return {v.x, v.y, -v.z}; }

Mat4 toRenderSpace(const engine::Vec3& p, const engine::Quat& q, const engine::Vec3& s) {
    // Mirroring z on both sides of the engine's matrix turns its rotation into ours.
    Mat4 flip = Mat4::scale({1, 1, -1});
    Mat4 engineModel = Mat4::translation({p.x, p.y, p.z}) * Mat4::fromQuat(q.x, q.y, q.z, q.w) * Mat4::scale({s.x, s.y, s.z});
    return flip * engineModel * flip;
}

void EngineScene::build(engine::Runtime& rt, SceneFrame& out) const {
    out = SceneFrame{};
    out.environment = rt.scenes().activeSceneName();
    // Without a scene camera, look over the play area from behind its south edge.
    out.camera.position = {0, 6, 22};
    out.camera.forward = normalize(V3{0, -0.25f, -1});
    engine::GameObject* spawnRoot = nullptr;
    rt.forEachObject(
        [&](engine::GameObject& o) {
            if (!spawnRoot && o.name() == "_EnemiesSpawnPositions") spawnRoot = &o;
            return true;
        },
        engine::IncludeInactive::Yes);
    if (spawnRoot && labeler_) addMarkers(*spawnRoot, out);
}

void EngineScene::addMarkers(engine::GameObject& root, SceneFrame& out) const {
    for (std::size_t g = 0; g < root.childCount(); ++g) {
        engine::GameObject& group = root.child(g);
        auto k = numberAfter(group.name(), "enemyGroup_");
        if (!k) continue;
        for (std::size_t s = 0; s < group.childCount(); ++s) {
            engine::GameObject& slot = group.child(s);
            auto i = numberAfter(slot.name(), "instatiatePos_");
            if (!i) continue;
            auto label = labeler_(*k, *i);
            if (!label) continue;
            out.markers.push_back({toRenderSpace(slot.worldPosition()), *k, *i, label->text, label->used});
        }
    }
}

}  // namespace frontend
