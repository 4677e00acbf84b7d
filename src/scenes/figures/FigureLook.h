#pragma once
// How one figure looks: its build, its colours and what it wears and carries. One look per
// catalogue enemy and per catalogue character; the figure builder turns a look into parts.

#include <string>

#include "engine/core/Math.h"

namespace forgeon::scenes {

enum class FigureKind { Zombie, Soldier, Survivor };
enum class Headgear { None, Helmet, Cap, Beret, Hood, Bandana };
// The gun a figure holds in its right hand (None = bare hands).
enum class HeldGun { None, Rifle, SniperRifle, Pistol, SubmachineGun, Shotgun };

struct FigureLook {
    std::string name;                 // for messages and the gallery
    FigureKind kind = FigureKind::Survivor;
    float height = 1.8f;              // metres, feet to crown
    float bulk = 1.0f;                // width of torso and limbs (1 = average)
    float hunch = 0;                  // degrees the torso leans forward at rest (zombies)
    float headTilt = 0;               // degrees the head hangs sideways
    float armReach = 0;               // degrees the arms reach forward at rest (zombies)
    engine::Color skin{0.85f, 0.68f, 0.55f};
    engine::Color shirt{0.4f, 0.4f, 0.45f};
    engine::Color trousers{0.25f, 0.25f, 0.3f};
    engine::Color boots{0.15f, 0.12f, 0.1f};
    engine::Color accent{0.6f, 0.1f, 0.1f};  // belt, stripes, wounds, badges
    engine::Color headgearColor{0.3f, 0.35f, 0.25f};
    Headgear headgear = Headgear::None;
    HeldGun gun = HeldGun::None;
    bool backpack = false;
    bool vest = false;                // a chest rig or armour over the shirt
    bool tornClothes = false;         // rags and wounds (zombies)
    float moveSpeedScale = 1.0f;      // plays walk and run clips faster (runners) or slower (brutes)
};

}  // namespace forgeon::scenes
