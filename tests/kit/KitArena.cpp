/*
 * Builds the scene the kit tests play in: flat ground, a player with two weapons, the display and
 * two tagged recorders. The constructor registers a scene builder, loads the scene at once, which
 * fills the arena's members, and runs one frame so that the scene is under way before a test acts.
 * Walls and enemies made later join the running scene.
 */
#include "KitArena.h"

#include "kit/FpsInput.h"

namespace kittest {

using engine::Vec3;

KitArena::KitArena(std::function<void(engine::Scene&)> extra, kit::HudWords words) {
    kit::FpsInput::resetForTests();
    engine::Runtime& r = rt();
    r.scenes().registerScene("KitArena", 0, [this, extra, words](engine::Scene& scene) {
        engine::GameObject& ground = scene.createObject("Ground");
        // The box is 1 m thick, so a centre at -0.5 puts the walking surface at y 0.
        ground.transform.position = {0, -0.5f, 0};
        auto& c = ground.addComponent<engine::Collider>();
        c.size = {400, 1, 400};
        c.layer = engine::layers::Ground;
        c.blocksNavigation = false;

        engine::GameObject& gc = scene.createObject("GameController");
        gc.setTag("GameController");
        controller_ = &gc.addComponent<Recorder>();
        engine::GameObject& respawn = scene.createObject("_Spawner");
        respawn.setTag("Respawn");
        spawner_ = &respawn.addComponent<Recorder>();

        engine::GameObject& root = scene.createObject("Player");
        playerParts = kit::KitRig::buildPlayer(
            root, {{"Pistol", 12, 36, 25, 4, 0.0f, 1.0f}, {"Assault Rifle", 30, 90, 20, 10, 0.0f, 2.0f}});
        hud = kit::KitRig::buildHud(scene.runtime(), false, words);
        kit::KitRig::link(playerParts, hud);
        if (extra) extra(scene);
    });
    r.loadSceneNow("KitArena");
    frames(1);
}

// This adds a wall after the scene's start, too late for the navigation mesh; one that enemies
// must walk round belongs in `extra`.
engine::GameObject& KitArena::wall(Vec3 centre, Vec3 size) {
    engine::GameObject& w = rt().createObject("Wall");
    w.transform.position = centre;
    auto& c = w.addComponent<engine::Collider>();
    c.size = size;
    c.layer = engine::layers::Obstacle;
    return w;
}

engine::GameObject& KitArena::enemy(std::string name, Vec3 at, const kit::EnemySetup& setup) {
    engine::GameObject& e = rt().createObject(std::move(name));
    e.transform.position = at;
    // Facing the player's side of the arena (-Z).
    e.transform.rotation = engine::Quat::angleAxis(180, Vec3::up());
    kit::KitRig::buildEnemy(e, setup);
    return e;
}

void KitArena::placePlayer(Vec3 at) {
    playerParts.root->setWorldPosition(at);
    player().lookAt(at + Vec3{0, player().eyeHeight, 10});
}

void KitArena::tapKey(engine::Key k) {
    // Press and release go into separate frames, so that the key is down for one whole frame and a
    // later tap counts as a new press.
    rt().input().queueKey(k, true);
    frames(1);
    rt().input().queueKey(k, false);
    frames(1);
}

}  // namespace kittest
