#pragma once
// One weapon of the player's weapon list. Its object's name is the weapon's name (the catalogue
// name of its stuff, "Pistol", "Assault Rifle", ...), which is how levels and pickups refer to it.
//
// Rounds live in two places: the magazine (`roundsInMagazine`, fired first) and the reserve
// (`ammunition`). An empty magazine reloads by itself when the reserve has rounds; `reload()`
// (the R key) refills a partly empty one. Reloading takes `reloadSeconds` of game time and moves
// as many rounds as fit from the reserve.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kit {

class Weapon : public engine::Component {
public:
    int ammunition = 0;         // reserve rounds
    int magazineSize = 12;
    int roundsInMagazine = 0;
    float reloadSeconds = 1.5f;
    float fireRate = 4;         // shots per second at most
    float spreadDegrees = 1;    // largest angle a shot strays from the aim, in any direction
    float damage = 25;          // per pellet
    int pellets = 1;            // shotguns fire several
    float range = 200;          // metres
    bool owned = false;         // the player has picked it up
    float recoilDegrees = 0.9f; // the view kicks up by this much with every shot of the player
    float bloomPerShot = 0.3f;  // how far one shot opens the crosshair (1 = wide open)
    float bloomFallPerSecond = 2.5f;
    std::string shotSound = "shot_pistol";   // clip names of the built-in sounds
    std::string reloadSound = "reload";
    std::string emptySound = "empty_click";

    // What happened to a press of the trigger.
    enum class FireResult { Fired, Empty, Reloading, TooSoon, NotOwned };

    // Fires from `origin` along `aim` if it can; every pellet strays by the spread, drawn from the
    // scene's generator. Shots hit the nearest collider (the shooter's own skipped) and deliver the
    // damage there. An empty magazine starts a reload when the reserve has rounds.
    FireResult fire(engine::Vec3 origin, engine::Vec3 aim, const engine::GameObject* shooter);

    // Starts a reload; false when already reloading, the magazine is full or the reserve is empty.
    bool reload();
    bool isReloading() const { return reloading_; }
    // Ends a reload whose time has come (the weapon list calls this every frame).
    void tick();

    int shotsFired() const { return shots_; }
    // 0 at rest to 1 after a fast burst: how far the crosshair stands open now.
    float bloom() const;

private:
    bool reloading_ = false;
    double reloadDoneAt_ = 0;
    double nextShotAt_ = 0;
    int shots_ = 0;
    float bloomAtShot_ = 0;
    double lastShotAt_ = -1e9;
};

}  // namespace kit
