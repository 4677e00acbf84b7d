/*
 * Turns a catalogue code into a newly filled FigureLook. Two constant tables pair code strings
 * with maker functions; a lookup scans one table, calls the maker it finds and falls back to the
 * walker or the ranger when nothing matches. Each maker starts from a base function for its kind,
 * which itself starts from FigureLook's defaults, then overwrites only what sets the figure apart.
 * Nothing is kept between calls, so each caller gets a look of its own.
 */
#include "scenes/figures/CatalogueLooks.h"

#include <array>

namespace forgeon::scenes {

using engine::Color;

namespace {

// Holding a function pointer instead of a finished look lets the tables be constexpr; the look is
// built only when its code is asked for.
struct Coded {
    std::string_view code;
    FigureLook (*make)();
};

// ---- the catalogue's enemies: three zombies, three soldiers ---------------------------------------

FigureLook zombie(const char* name) {
    FigureLook l;
    // The name is also the key under which buildFigure shares meshes and controller, so two
    // different looks must not use the same one.
    l.name = name;
    l.kind = FigureKind::Zombie;
    l.tornClothes = true;
    l.accent = {0.45f, 0.06f, 0.05f};  // dried blood
    l.boots = {0.2f, 0.17f, 0.14f};
    return l;
}

FigureLook walker() {
    FigureLook l = zombie("Walker");
    l.hunch = 24;
    l.armReach = 75;
    l.headTilt = 14;
    l.skin = {0.47f, 0.56f, 0.42f};     // grey-green
    l.shirt = {0.46f, 0.38f, 0.3f};     // a filthy brown shirt
    l.trousers = {0.3f, 0.34f, 0.42f};  // faded jeans
    // Scales the playback speed of the walk and run states only: at 0.8 the one-second walk cycle
    // takes 1.25 seconds.
    l.moveSpeedScale = 0.8f;
    return l;
}

FigureLook runner() {
    FigureLook l = zombie("Runner");
    l.height = 1.74f;
    // Below 1, which together with the torn clothes makes upperArmMesh draw bare upper arms; at 1
    // or more the tank top would gain sleeves.
    l.bulk = 0.82f;
    l.hunch = 16;
    l.armReach = 35;
    l.headTilt = -6;
    l.skin = {0.62f, 0.66f, 0.55f};     // pale, barely green
    l.shirt = {0.55f, 0.12f, 0.1f};     // a torn red tank top
    l.trousers = {0.16f, 0.16f, 0.18f};
    l.moveSpeedScale = 1.35f;
    return l;
}

FigureLook brute() {
    FigureLook l = zombie("Brute");
    l.height = 2.12f;
    l.bulk = 1.5f;
    l.hunch = 32;
    l.armReach = 45;
    l.headTilt = 4;
    l.skin = {0.33f, 0.44f, 0.3f};      // dark, swollen green
    l.shirt = {0.36f, 0.36f, 0.34f};    // grey work overalls
    l.trousers = {0.36f, 0.36f, 0.34f};
    l.boots = {0.12f, 0.1f, 0.08f};
    l.moveSpeedScale = 0.7f;
    return l;
}

FigureLook soldier(const char* name) {
    FigureLook l;
    l.name = name;
    l.kind = FigureKind::Soldier;
    l.skin = {0.8f, 0.63f, 0.5f};
    l.boots = {0.1f, 0.09f, 0.08f};
    return l;
}

FigureLook rifleman() {
    FigureLook l = soldier("Rifleman");
    l.shirt = {0.33f, 0.4f, 0.22f};     // olive drab
    l.trousers = {0.3f, 0.36f, 0.2f};
    l.accent = {0.22f, 0.24f, 0.16f};   // webbing
    l.headgear = Headgear::Helmet;
    l.headgearColor = {0.3f, 0.36f, 0.2f};
    // The vest takes its colour from the accent, and wearing one keeps torsoMesh from adding
    // shoulder boards.
    l.vest = true;
    l.gun = HeldGun::Rifle;
    return l;
}

FigureLook sniper() {
    FigureLook l = soldier("Sniper");
    l.height = 1.78f;
    l.bulk = 0.92f;
    l.skin = {0.66f, 0.5f, 0.38f};
    l.shirt = {0.55f, 0.5f, 0.34f};     // desert tan
    l.trousers = {0.48f, 0.43f, 0.3f};
    // Colours the belt and also the shoulder boards, which torsoMesh gives to a soldier without a
    // vest.
    l.accent = {0.38f, 0.33f, 0.22f};
    l.headgear = Headgear::Hood;
    l.headgearColor = {0.46f, 0.42f, 0.28f};
    l.backpack = true;
    l.gun = HeldGun::SniperRifle;
    return l;
}

FigureLook officer() {
    FigureLook l = soldier("Officer");
    l.height = 1.84f;
    l.shirt = {0.2f, 0.23f, 0.32f};     // a dark blue-grey dress uniform
    l.trousers = {0.14f, 0.15f, 0.2f};
    l.accent = {0.8f, 0.65f, 0.15f};    // gold boards and buckle
    l.headgear = Headgear::Cap;
    l.headgearColor = {0.16f, 0.18f, 0.26f};
    l.gun = HeldGun::Pistol;
    return l;
}

// ---- the catalogue's player characters ------------------------------------------------------------

FigureLook survivor(const char* name) {
    FigureLook l;
    l.name = name;
    l.kind = FigureKind::Survivor;
    return l;
}

FigureLook ranger() {
    FigureLook l = survivor("Ranger");
    l.shirt = {0.36f, 0.42f, 0.28f};    // a field jacket
    l.trousers = {0.38f, 0.3f, 0.22f};
    l.accent = {0.3f, 0.2f, 0.12f};
    l.headgear = Headgear::Cap;
    l.headgearColor = {0.42f, 0.36f, 0.24f};
    l.backpack = true;
    l.gun = HeldGun::Rifle;
    return l;
}

FigureLook scout() {
    FigureLook l = survivor("Scout");
    l.height = 1.72f;
    l.bulk = 0.88f;
    l.skin = {0.62f, 0.45f, 0.33f};
    l.shirt = {0.72f, 0.6f, 0.4f};      // a light sand jacket
    l.trousers = {0.25f, 0.27f, 0.3f};
    l.accent = {0.15f, 0.45f, 0.55f};
    l.headgear = Headgear::Bandana;
    l.headgearColor = {0.7f, 0.15f, 0.12f};
    l.gun = HeldGun::SubmachineGun;
    l.moveSpeedScale = 1.15f;
    return l;
}

FigureLook heavy() {
    FigureLook l = survivor("Heavy");
    l.height = 1.92f;
    l.bulk = 1.32f;
    l.skin = {0.9f, 0.74f, 0.62f};
    l.shirt = {0.3f, 0.3f, 0.32f};
    l.trousers = {0.2f, 0.2f, 0.22f};
    l.accent = {0.15f, 0.15f, 0.16f};   // body armour
    l.headgear = Headgear::Helmet;
    l.headgearColor = {0.22f, 0.22f, 0.24f};
    l.vest = true;
    l.gun = HeldGun::Shotgun;
    l.moveSpeedScale = 0.9f;
    return l;
}

// Codes are matched as whole strings, so "01" does not find "1". The fallbacks name their
// functions directly, so reordering a table does not change them.
constexpr std::array<Coded, 6> kEnemies = {{{"0", walker}, {"1", runner}, {"2", brute},
                                            {"3", rifleman}, {"4", sniper}, {"5", officer}}};
constexpr std::array<Coded, 3> kCharacters = {{{"0", ranger}, {"1", scout}, {"2", heavy}}};

// A linear scan in which the first match wins. The result points into a constant table, so it
// stays valid; null means the code is not listed.
template <std::size_t N>
const Coded* find(const std::array<Coded, N>& list, std::string_view code) {
    for (const Coded& c : list)
        if (c.code == code) return &c;
    return nullptr;
}

}  // namespace

FigureLook enemyLook(std::string_view enemyCode) {
    const Coded* c = find(kEnemies, enemyCode);
    // The fallback gives the same look as code "0"; a caller that must tell them apart asks
    // hasEnemyLook.
    return c ? c->make() : walker();
}

FigureLook characterLook(std::string_view characterCode) {
    const Coded* c = find(kCharacters, characterCode);
    return c ? c->make() : ranger();
}

bool hasEnemyLook(std::string_view enemyCode) { return find(kEnemies, enemyCode) != nullptr; }

bool hasCharacterLook(std::string_view characterCode) { return find(kCharacters, characterCode) != nullptr; }

}  // namespace forgeon::scenes
