/*
 * Turns a look into a tree of game objects below a root and puts an Animator on that root. The rig
 * says where each part rests, the meshes give its shape, and the controller moves it by part name.
 * These three are made when a look name is first met and shared by later figures of that name,
 * while the objects and the Animator belong to one figure.
 */
#include "scenes/figures/FigureBuilder.h"

#include <map>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "scenes/figures/FigureMeshes.h"
#include "scenes/figures/FigureParts.h"
#include "scenes/figures/FigureRig.h"
#include "scenes/figures/PropMeshes.h"

namespace forgeon::scenes {

using engine::GameObject;
namespace part = figure;

namespace {

// What every figure of one look shares.
struct LookAssets {
    FigureRig rig;
    FigureMeshes meshes;
    engine::SharedAnimatorController controller;
};

// Built once per look name; a game spawns many figures of few looks.
const LookAssets& assetsFor(const FigureLook& look) {
    // The name alone is the key: a look with changed colours or build but an old name gets the
    // assets made first.
    static std::map<std::string, LookAssets> cache;
    auto it = cache.find(look.name);
    if (it != cache.end() && !look.name.empty()) return it->second;
    LookAssets a;
    // The rig comes first because the meshes are sized from it.
    a.rig = FigureRig::of(look);
    a.meshes = FigureMeshes::of(look, a.rig);
    a.controller = makeFigureController(look);
    if (look.name.empty()) {  // an unnamed look is never shared
        static LookAssets unnamed;
        // Replaced by the next unnamed look, so the returned reference must not be kept beyond the
        // current build.
        unnamed = std::move(a);
        return unnamed;
    }
    // Map entries do not move when others are added, so earlier references stay valid.
    return cache.emplace(look.name, std::move(a)).first->second;
}

GameObject& addPart(GameObject& parent, std::string_view name, const engine::Transform& rest,
                    const engine::SharedMesh& mesh) {
    GameObject& o = parent.createChild(std::string(name));
    o.transform = rest;
    addMeshRenderer(o, mesh);
    return o;
}

}  // namespace

engine::Animator& buildFigure(GameObject& root, const FigureLook& look) {
    const LookAssets& a = assetsFor(look);
    const FigureRig& r = a.rig;
    const FigureMeshes& m = a.meshes;
    const float k = r.size;
    // The nesting carries motion: turning the torso takes the head and arms along, while the legs
    // hang from the hips and stay put.
    GameObject& hips = addPart(root, part::kHips, r.hips, m.hips);
    GameObject& torso = addPart(hips, part::kTorso, r.torso, m.torso);
    addPart(torso, part::kHead, r.head, m.head);
    GameObject& armL = addPart(torso, part::kArmL, r.armL, m.armL);
    GameObject& armR = addPart(torso, part::kArmR, r.armR, m.armR);
    addPart(armL, part::kForearmL, r.forearmL, m.forearmL);
    GameObject& forearmR = addPart(armR, part::kForearmR, r.forearmR, m.forearmR);
    GameObject& legL = addPart(hips, part::kLegL, r.legL, m.legL);
    GameObject& legR = addPart(hips, part::kLegR, r.legR, m.legR);
    addPart(legL, part::kShinL, r.shinL, m.shinL);
    addPart(legR, part::kShinR, r.shinR, m.shinR);
    if (m.gun) {
        // In the hand, the barrel along the forearm's length (FigureRig holds the forearm forward).
        engine::Transform grip;
        // The drop of 0.3 matches the centre of the hand box in forearmMesh; change both together.
        grip.position = {0, -0.3f * k, 0.02f * k};
        grip.rotation = engine::Quat::euler(90, 0, 0);
        addPart(forearmR, part::kGun, grip, m.gun);
    }
    engine::Animator& animator = root.addComponent<engine::Animator>();
    animator.controller = a.controller;
    return animator;
}

}  // namespace forgeon::scenes
