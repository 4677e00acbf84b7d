/*
 * Turns tables of numbers into the templates that play instantiates: the player with its weapons,
 * the catalogue's enemies, the minimap and the short-lived effects. registerPlayTemplates only
 * stores build functions under names; the objects are built later, when a template is run. The
 * weapon table feeds two sides that must agree: buildPlayer makes the carried weapons from it and
 * stuffLooks describes the matching pickups, both taking the name from stuffName(). The catalogue
 * is looked up through the current runtime and may be null, in which case names fall back to a
 * numbered form and no enemy templates are added.
 */
#include "scenes/play/PlayTemplates.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshShapes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiImage.h"
#include "kit/CharacterDamage.h"
#include "kit/EnemyAI.h"
#include "kit/FpsPlayer.h"
#include "kit/KitEffects.h"
#include "kit/KitRig.h"
#include "kit/Weapon.h"
#include "kit/WeaponList.h"
#include "play/MapCanvasController.h"
#include "play/MapMarker.h"
#include "play/MinimapParts.h"
#include "scenes/figures/CatalogueLooks.h"
#include "scenes/figures/FigureBuilder.h"
#include "scenes/figures/PropMeshes.h"
#include "scenes/play/PlayContent.h"
#include "scenes/play/PlayerInterfaceBuilder.h"
#include "storage/CatalogueLoader.h"

namespace forgeon::scenes {

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

// One row of the weapon table. Having a row is what makes a stuff code a weapon: stuffLooks treats
// a code without one as a supply.
struct WeaponStats {
    int code;
    kit::WeaponSetup setup;  // name filled from the catalogue
};

// Melee weapons have a magazine that never runs dry in practice and a reach of a few metres.
constexpr int kMeleeRounds = 100000;

// Built once on first use and not changed afterwards, so the pointers statsOf returns stay good.
// Arguments run code, magazine, damage, rate, spread, reload, pellets, range: code 2 has 6 rounds,
// 14 damage, a rate of 1.2, 6 degrees of spread, 2.5 seconds to reload, 8 pellets and a range of
// 45.
const std::vector<WeaponStats>& weaponStats() {
    static const std::vector<WeaponStats> stats = [] {
        auto s = [](int code, int magazine, float damage, float rate, float spread, float reload, int pellets,
                    float range) {
            kit::WeaponSetup w;
            w.magazineSize = magazine;
            w.damage = damage;
            w.fireRate = rate;
            w.spreadDegrees = spread;
            w.reloadSeconds = reload;
            w.pellets = pellets;
            w.range = range;
            return WeaponStats{code, w};
        };
        return std::vector<WeaponStats>{
            s(0, 12, 25, 4, 1.5f, 1.2f, 1, 150),   s(1, 30, 22, 10, 2.0f, 2.0f, 1, 220),
            s(2, 6, 14, 1.2f, 6, 2.5f, 8, 45),     s(3, 32, 15, 14, 3, 1.8f, 1, 130),
            s(4, 5, 95, 0.8f, 0.2f, 2.8f, 1, 450), s(5, 1, 160, 0.5f, 0.5f, 3.0f, 1, 300),
            s(6, kMeleeRounds, 45, 2, 0, 0, 1, 2.6f), s(7, kMeleeRounds, 70, 1.2f, 0, 0, 1, 2.8f),
            s(8, 1, 60, 1, 0.5f, 1.0f, 1, 130),    s(13, kMeleeRounds, 20, 2, 0, 0, 1, 2.4f),
        };
    }();
    return stats;
}

// Without a catalogue, or an entry for the code in it, the name is made from the number, such as
// "Item 7", so different codes still get different names.
std::string stuffName(int code) {
    if (const storage::GameDataScriptable* c = playCatalogue())
        if (const auto* w = c->findWeapon(code)) return w->weaponName;
    return "Item " + std::to_string(code);
}

// A code the catalogue does not know counts as taking no cartridges, so no boxes are laid out for
// it.
bool stuffHasCartridges(int code) {
    if (const storage::GameDataScriptable* c = playCatalogue())
        if (const auto* w = c->findWeapon(code)) return w->hasThisWeaponCartrige;
    return false;
}

// Null is a normal answer and means that the code is not a weapon, as for 9 or 1000.
const WeaponStats* statsOf(int code) {
    for (const WeaponStats& w : weaponStats())
        if (w.code == code) return &w;
    return nullptr;
}

// A round picture for minimap markers and the arrow, drawn once.
std::shared_ptr<engine::Image> discPicture(Color colour, int size) {
    auto image = std::make_shared<engine::Image>(size, size);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            // The alpha fades over the last pixel before the radius, which smooths the edge. With
            // size 16 the radius is 8: pixel (0, 7) has its centre about 7.52 from the middle and
            // gets 0.48, the corners get 0, and the inside is clamped to 1.
            float alpha = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            image->setPixel(x, y, Color{colour.r, colour.g, colour.b, colour.a * alpha});
        }
    return image;
}

// The heading arrow: a pointed head with a notched tail, tip up (the player's heading at yaw 0),
// with a dark rim so it reads on the map's markers.
std::shared_ptr<engine::Image> arrowPicture(Color colour, int size) {
    auto image = std::make_shared<engine::Image>(size, size);
    const float s = static_cast<float>(size);
    auto inside = [&](float x, float y) {  // y from the tip (0) to the tail (1), x from -0.5 to 0.5
        if (y < 0.05f || y > 0.95f) return false;
        const float half = 0.3f * (y - 0.05f) / 0.9f;  // the head widens towards the tail, longer than wide
        // A shallow notch: at 20 pixels a deep one reads as two points instead of a tail.
        const float notch = 0.2f * (1 - std::fabs(x) / 0.3f);
        // The tail edge runs from y = 0.75 on the centre line to 0.95 at the outer corners, where
        // |x| is 0.3 and the notch has shrunk to nothing.
        return std::fabs(x) <= half && y <= 0.95f - notch;
    };
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // Pictures keep their bottom row first: the tip goes in the top rows.
            const float x = (static_cast<float>(px) + 0.5f) / s - 0.5f, y = 1 - (static_cast<float>(py) + 0.5f) / s;
            if (inside(x, y)) {
                // A pixel belongs to the rim when a point 1.5 pixels to its left, right, above or
                // below falls outside the shape.
                const bool rim = !inside(x - 1.5f / s, y) || !inside(x + 1.5f / s, y) || !inside(x, y - 1.5f / s) ||
                                 !inside(x, y + 1.5f / s);
                image->setPixel(px, py, rim ? Color{0, 0, 0, 0.85f} : colour);
            }
        }
    return image;
}

// `setups` and `codes` are filled in the same order, and the models are later matched to the kit's
// weapons by index. That relies on weapons() returning them in the order of the setups, so a row
// skipped for one list must be skipped for the other.
void buildPlayer(GameObject& root) {
    std::vector<kit::WeaponSetup> setups;
    std::vector<int> codes;
    // The built-in clip each weapon fires with.
    static const std::pair<int, const char*> kShotSounds[] = {
        {0, "shot_pistol"}, {1, "shot_assault_rifle"}, {2, "shot_shotgun"}, {3, "shot_submachine_gun"},
        {4, "shot_sniper_rifle"}, {5, "shot_rocket_launcher"}, {6, "swing_knife"}, {7, "swing_axe"},
        {8, "shot_bow"}, {13, "swing_knife"}};
    for (const WeaponStats& w : weaponStats()) {
        kit::WeaponSetup setup = w.setup;
        // stuffLooks puts the same name into the pickup's weaponName, so a pickup and the carried
        // weapon it belongs to agree.
        setup.name = stuffName(w.code);
        // A weapon missing from the sound table keeps the setup's default, so a new row in
        // weaponStats needs an entry there as well.
        for (const auto& [code, clip] : kShotSounds)
            if (code == w.code) setup.shotSound = clip;
        setups.push_back(setup);
        codes.push_back(w.code);
    }
    kit::PlayerParts parts = kit::KitRig::buildPlayer(root, setups);
    // A fair start: time to look round and reach the first weapon before anything hurts.
    parts.player->spawnProtectionSeconds = kSpawnProtectionSeconds;
    parts.player->lookSettleSeconds = 0.25f;
    if (auto* camera = parts.camera->getComponent<engine::Camera>()) {
        camera->depth = 5;  // over the scene's other cameras while the player lives
        camera->farClipPlane = 600;
    }
    parts.weapons->grenadeTemplate.clear();
    std::vector<kit::Weapon*> weapons = parts.weapons->weapons();
    // Stops at the shorter list, so a difference in count leaves a weapon without a model rather
    // than reading past the end.
    for (std::size_t i = 0; i < weapons.size() && i < codes.size(); ++i) {
        GameObject& look = weapons[i]->gameObject().createChild("Look");
        // Held a little lower and smaller than life size, so the weapon frames the view.
        look.transform.position = {0.04f, -0.05f, 0.05f};
        look.transform.scale = {0.7f, 0.7f, 0.7f};
        addMeshRenderer(look, weaponMesh(codes[i], WeaponView::Held));
    }
    // The player's interface: the kit's display, the life bar and the crosshair switch.
    root.addComponent<PlayerInterfaceBuilder>();
}

// What sets one enemy apart in a fight; buildEnemy copies it into the kit's setup beside the
// values that all enemies share.
struct EnemyStats {
    kit::EnemyAttack attack;
    float hitPoints;
    float runSpeed;
    float damage;
};

// Picks by code first and by type only for the rest, so code 4 shoots whatever its type says. The
// code is text and must match exactly. Values run attack, hit points, run speed, damage: a soldier
// without a line of its own gets 100 hit points, speed 3.2 and damage 5.
EnemyStats enemyStats(const storage::UserEnemiesData& enemy) {
    const bool soldier = enemy.enemyType == storage::UserEnemiesData::EnemyType::Soldier;
    if (enemy.EnemyCode == "1") return {kit::EnemyAttack::Melee, 70, 4.6f, 6};     // runner
    if (enemy.EnemyCode == "2") return {kit::EnemyAttack::Melee, 260, 2.3f, 18};   // brute
    if (enemy.EnemyCode == "4") return {kit::EnemyAttack::Shoot, 80, 2.6f, 12};    // sniper
    if (enemy.EnemyCode == "5") return {kit::EnemyAttack::Shoot, 160, 3.0f, 7};    // officer
    return soldier ? EnemyStats{kit::EnemyAttack::Shoot, 100, 3.2f, 5} : EnemyStats{kit::EnemyAttack::Melee, 100, 2.8f, 8};
}

// Runs each time an enemy template is instantiated. The kit's rig and the figure go on the same
// root, and one code selects both the fighting values and the look.
void buildEnemy(GameObject& root, const storage::UserEnemiesData& enemy) {
    const EnemyStats stats = enemyStats(enemy);
    kit::EnemySetup setup;
    setup.attack = stats.attack;
    setup.hitPoints = stats.hitPoints;
    setup.runSpeed = stats.runSpeed;
    setup.damage = stats.damage;
    setup.spawned = true;
    setup.pursuitRange = 30;
    kit::KitRig::buildEnemy(root, setup);
    buildFigure(root, enemyLook(enemy.EnemyCode));
    // Drawn when the first enemy is built and shared by all later ones.
    static const auto redDot = discPicture(Color{1, 0.2f, 0.15f, 1}, 16);
    root.addComponent<play::MapMarker>().markerSprite = redDot;
}

void buildMiniMap(GameObject& root) {
    auto& rect = root.addComponent<engine::RectTransform>();
    // Placed from the top right corner by its middle: 180 wide and centred 105 in, it ends 15 from
    // the right edge; centred 177 down, its top is 87 below the upper edge.
    rect.set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-105, -177}, {180, 180});
    auto& controller = root.addComponent<play::MapCanvasController>();
    controller.radarDistance = 40;
    controller.maxRadarDistance = 60;
    controller.hideOutOfRadius = false;
    static const auto disc = discPicture(Color{0.05f, 0.08f, 0.1f, 0.65f}, 128);
    static const auto arrow = arrowPicture(Color{0.3f, 1, 0.4f, 1}, 32);
    auto& inner = ui::image(root, "InnerMap", ui::Place::center(0, 0, 170, 170), disc);
    // The map and its arrow are for display only, so they leave pointer input to whatever lies
    // beneath.
    inner.raycastTarget = false;
    inner.gameObject().addComponent<play::InnerMap>();
    // Markers hang below the inner map and share its centre and its 170 by 170 area, so both use
    // one origin. The arrow is a child of the root instead, so moving or turning the inner map
    // does not carry it along.
    GameObject& group = ui::panel(inner.gameObject(), "MarkerGroup", ui::Place::center(0, 0, 170, 170));
    group.addComponent<play::MarkerGroup>();
    auto& heading = ui::image(root, "MapArrow", ui::Place::center(0, 0, 20, 20), arrow);
    heading.raycastTarget = false;
    heading.gameObject().addComponent<play::MapArrow>();
}

}  // namespace

// Looks the catalogue up afresh on each call, so the result follows the current runtime. The
// caller does not own the pointer and must test it for null, which is also the answer when no
// runtime exists.
const storage::GameDataScriptable* playCatalogue() {
    auto* rt = engine::Runtime::currentOrNull();
    if (!rt) return nullptr;
    return rt->resources().getAsset<storage::GameDataScriptable>(storage::kCatalogueResourceName).get();
}

// Describes 17 codes, 0 to 13 and then 1000 to 1002. The list is kept for the rest of the process,
// so the catalogue must be loaded before the first call: names and cartridge flags read without it
// would stay at their fallbacks.
const std::vector<StuffLook>& stuffLooks() {
    // Built on first use, after the catalogue is registered.
    static std::vector<StuffLook> looks;
    if (!looks.empty()) return looks;
    std::vector<int> codes;
    for (int c = 0; c <= 13; ++c) codes.push_back(c);
    for (int c = 1000; c <= 1002; ++c) codes.push_back(c);
    for (int code : codes) {
        StuffLook s;
        s.code = code;
        s.name = stuffName(code);
        if (const WeaponStats* w = statsOf(code)) {
            // Melee is recognised by magazine size alone, so the magazine of any other weapon must
            // stay below kMeleeRounds.
            const bool melee = w->setup.magazineSize >= kMeleeRounds;
            s.pickup = kit::PickupKind::Weapon;
            s.weaponName = s.name;
            // A weapon comes with three magazines and a cartridge box holds two: for a magazine of
            // 30 that is 90 and 60 rounds. A melee weapon gets the one large count as it is.
            s.pickupAmount = melee ? kMeleeRounds : w->setup.magazineSize * 3;
            s.hasCartridges = !melee && stuffHasCartridges(code);
            s.cartridgeRounds = w->setup.magazineSize * 2;
        } else if (code == 9) {
            s.pickup = kit::PickupKind::Food;
            s.pickupAmount = 60;
        } else if (code == 10) {
            s.pickup = kit::PickupKind::Water;
            s.pickupAmount = 60;
        } else if (code == 11 || code == 12) {  // medical kit and body armour give life back
            s.pickup = kit::PickupKind::Health;
            s.pickupAmount = code == 11 ? 50 : 100;
        } else if (code == 1001) {  // ammunition for the weapon in hand
            s.pickup = kit::PickupKind::Cartridge;
            s.pickupAmount = 60;
        } else {  // hand grenades and proximity mines are thrown
            s.pickup = kit::PickupKind::Grenade;
            // Codes 1000 and 1002 arrive here, as would any code added to the list without a
            // branch of its own; 1000 gives three, the others two.
            s.pickupAmount = code == 1000 ? 3 : 2;
        }
        looks.push_back(std::move(s));
    }
    return looks;
}

void registerPlayerTemplate() {
    auto& resources = engine::Runtime::current().resources();
    if (!resources.findTemplate(kPlayerTemplateName)) resources.addTemplate(kPlayerTemplateName, &buildPlayer);
}

// Entries without a template name are skipped, and of several that share one only the first is
// registered. Without a catalogue nothing is added, but a later call can still do it, since the
// check is made by name.
void registerEnemyTemplates() {
    const storage::GameDataScriptable* catalogue = playCatalogue();
    if (!catalogue) return;
    auto& resources = engine::Runtime::current().resources();
    for (const storage::UserEnemiesData& enemy : catalogue->userEnemiesData) {
        if (enemy.EnemyTemplate.empty() || resources.findTemplate(enemy.EnemyTemplate)) continue;
        // The entry is captured by value, because the template may run long after this loop and
        // must not depend on the catalogue's list staying where it is.
        resources.addTemplate(enemy.EnemyTemplate, [enemy](GameObject& root) { buildEnemy(root, enemy); });
    }
}

void registerMiniMapTemplate() {
    auto& resources = engine::Runtime::current().resources();
    if (!resources.findTemplate("MiniMap")) resources.addTemplate("MiniMap", &buildMiniMap);
}

// The tracer stands apart from the table: it brings its own mesh and sets only a lifetime. The
// table's effects also change scale, as the explosion does from 0.5 to 4 over 0.7 seconds.
void registerEffectTemplates() {
    auto& resources = engine::Runtime::current().resources();
    struct Effect {
        const char* name;
        // A function rather than a mesh, so the mesh is fetched when an effect is instantiated and
        // not during registration.
        engine::SharedMesh (*mesh)();
        float life, from, to;
    };
    static const Effect kEffects[] = {
        {kit::effects::kMuzzleFlash, &muzzleFlashMesh, 0.06f, 0.8f, 1.2f},
        {kit::effects::kBlood, &bloodPuffMesh, 0.35f, 0.6f, 1.4f},
        {kit::effects::kDust, &dustPuffMesh, 0.45f, 0.5f, 1.6f},
        {kit::effects::kExplosion, &explosionMesh, 0.7f, 0.5f, 4.0f},
    };
    if (!resources.findTemplate(kit::effects::kTracer))
        resources.addTemplate(kit::effects::kTracer, [](GameObject& root) {
            static const engine::SharedMesh streak = [] {
                auto mesh = std::make_shared<engine::Mesh>();
                engine::MeshPlacement at;
                // Shifted half its length along +Z, so the streak starts at the object's origin
                // and runs one unit forward instead of straddling it.
                at.position = {0, 0, 0.5f};
                at.scale = {0.025f, 0.025f, 1};
                engine::appendMesh(*mesh, engine::meshshapes::box(), at, Color{1, 0.9f, 0.5f, 1}, 1);
                return engine::SharedMesh(mesh);
            }();
            addMeshRenderer(root, streak);
            root.addComponent<kit::TimedEffect>().lifeSeconds = 0.05f;
        });
    for (const Effect& e : kEffects) {
        if (resources.findTemplate(e.name)) continue;
        resources.addTemplate(e.name, [e](GameObject& root) {
            addMeshRenderer(root, e.mesh());
            auto& timed = root.addComponent<kit::TimedEffect>();
            timed.lifeSeconds = e.life;
            timed.startScale = e.from;
            timed.endScale = e.to;
        });
    }
}

// The four steps do not depend on one another's order. Each skips names that already exist, so
// every scene build can call this.
void registerPlayTemplates() {
    registerEffectTemplates();
    registerPlayerTemplate();
    registerEnemyTemplates();
    registerMiniMapTemplate();
}

}  // namespace forgeon::scenes
