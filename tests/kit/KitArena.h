#pragma once
// A small flat arena for kit tests: ground, the player with two weapons, the interface, a game
// controller and a spawner stand-in that record what the kit tells them.

#include <functional>
#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "kit/FpsPlayer.h"
#include "kit/KitRig.h"

namespace kittest {

// Records the messages the kit sends to the game controller and the spawner.
class Recorder : public engine::Component {
public:
    std::vector<bool> levelEnds;
    std::vector<bool> paused;
    std::vector<int> enemyDeaths;
    void gotLevelEnds(bool won) { levelEnds.push_back(won); }
    void GotGamePaused(bool p) { paused.push_back(p); }
    void GotEnemyDie(int index) { enemyDeaths.push_back(index); }
    const engine::OperationTable* operations() const override { return &operationTable(); }
    static const engine::OperationTable& operationTable() {
        static const auto table = engine::OperationTable::of<Recorder>({
            {"gotLevelEnds", &Recorder::gotLevelEnds},
            {"GotGamePaused", &Recorder::GotGamePaused},
            {"GotEnemyDie", &Recorder::GotEnemyDie},
        });
        return table;
    }
};

class KitArena {
public:
    // `extra` adds to the scene while it is built (world geometry the navigation mesh must see).
    // `words` are the display's words (English by default).
    explicit KitArena(std::function<void(engine::Scene&)> extra = {}, kit::HudWords words = {});

    engine::Runtime& rt() { return world.runtime(); }
    kit::FpsPlayer& player() { return *playerParts.player; }
    kit::WeaponList& weapons() { return *playerParts.weapons; }
    Recorder& controller() { return *controller_; }
    Recorder& spawner() { return *spawner_; }

    // A solid box (a wall, a crate) standing on the ground.
    engine::GameObject& wall(engine::Vec3 centre, engine::Vec3 size);
    engine::GameObject& enemy(std::string name, engine::Vec3 at, const kit::EnemySetup& setup);
    // Player at a place, looking along +Z.
    void placePlayer(engine::Vec3 at);

    void frames(int n) { world.frames(n); }
    void seconds(double s) { world.seconds(s); }
    void tapKey(engine::Key k);
    void holdKey(engine::Key k, bool down) { rt().input().queueKey(k, down); }

    testsupport::TestWorld world;
    kit::PlayerParts playerParts;
    kit::HudParts hud;

private:
    Recorder* controller_ = nullptr;
    Recorder* spawner_ = nullptr;
};

}  // namespace kittest
