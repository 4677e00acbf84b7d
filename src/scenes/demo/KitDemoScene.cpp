/*
 * Fills a scene with a small first-person arena in one pass: light, ground and crate, then the HUD
 * and report labels, the player, the props and three enemies. Order matters where later steps use
 * earlier results: the labels exist before the report components store their handles, the HUD
 * before it is linked to the player, and the controller before the enemies whose death callbacks
 * look it up. Nothing is kept here afterwards; those callbacks hold only a handle and a copied
 * name.
 */
#include "scenes/demo/KitDemoScene.h"

#include "scenes/play/PlayTemplates.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiBuilder.h"
#include "kit/CharacterDamage.h"
#include "kit/EnemyAI.h"
#include "kit/ExplosiveBarrel.h"
#include "kit/KitRig.h"
#include "kit/Mine.h"
#include "kit/Weapon.h"
#include "kit/WeaponList.h"
#include "scenes/demo/KitDemoReports.h"
#include "scenes/figures/CatalogueLooks.h"
#include "scenes/figures/FigureBuilder.h"
#include "scenes/figures/PropMeshes.h"

namespace forgeon::scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
namespace ui = engine::ui;

// One row of the enemy table in buildKitDemoScene. The name serves both as the object's name and
// as the word noted when that enemy dies.
struct Enemy {
    const char* name;
    Vec3 at;
    kit::EnemySetup setup;
    const char* catalogueCode;  // the look of this catalogue enemy
    int index;
};

}  // namespace

void buildKitDemoScene(engine::Scene& scene) {
    engine::Runtime& rt = scene.runtime();
    registerEffectTemplates();
    rt.renderSettings().ambientColor = {0.45f, 0.45f, 0.5f, 1};

    GameObject& sun = scene.createObject("Directional Light");
    sun.transform.rotation = engine::Quat::euler(50, -30, 0);
    sun.addComponent<engine::Light>().intensity = 1.1f;

    GameObject& ground = scene.createObject("Ground");
    // The slab is one unit thick, so centring it at -0.5 puts its top at y = 0, the height at
    // which the enemies, the barrel, the mine and the pickup are placed.
    ground.transform.position = {0, -0.5f, 0};
    {
        auto& c = ground.addComponent<engine::Collider>();
        c.size = {300, 1, 300};
        c.layer = engine::layers::Ground;
        // The ground is what characters walk on, so it must not count as an obstacle.
        c.blocksNavigation = false;
        auto& r = ground.addComponent<engine::MeshRenderer>();
        r.mesh = engine::MeshKind::Cube;
        r.color = Color{0.55f, 0.5f, 0.38f};
        ground.transform.scale = {300, 1, 300};
        // The size has to be one here: 1 times the scale of 300 gives a 300-unit collider that
        // matches the drawn cube.
        c.size = {1, 1, 1};  // the collider scales with the object
    }

    GameObject& crate = scene.createObject("Crate");
    // Half of the 1.5 edge, so the crate's underside rests at y = 0.
    crate.transform.position = {-6, 0.75f, 9};
    crate.transform.scale = {1.5f, 1.5f, 1.5f};
    crate.addComponent<engine::Collider>().layer = engine::layers::Obstacle;
    crate.addComponent<engine::MeshRenderer>().color = Color{0.5f, 0.35f, 0.2f};

    // ---- the interface and the reports ----
    kit::HudParts hud = kit::KitRig::buildHud(rt, kit::KitRig::platformHasTouch());
    GameObject& board = ui::canvas(rt, "CanvasKitDemo", 4);
    // Makes one right-aligned line of the report board and returns its handle for a KitDemoReports
    // field. Each line is 26 high and the tops below go up by 26 (16, 42, 68 and so on), so a new
    // line belongs at the next step. The labels ignore raycasts so they don't catch pointer input.
    auto reportLabel = [&](const char* name, float top) {
        auto& l = ui::label(board, name, ui::Place::topLeft(1000, top, 260, 26), "", 18, engine::TextAlign::MiddleRight);
        l.color = Color::white();
        l.raycastTarget = false;
        return l.gameObject().handle();
    };
    GameObject& controller = scene.createObject("GameController");
    controller.setTag("GameController");
    auto& reports = controller.addComponent<KitDemoReports>();
    reports.clockText = reportLabel("TextClock", 16);
    reports.pausedText = reportLabel("TextPaused", 42);
    reports.killsText = reportLabel("TextKills", 68);
    reports.deathReportsText = reportLabel("TextDeathReports", 94);
    reports.levelEndsText = reportLabel("TextLevelEnds", 120);
    reports.sincePauseText = reportLabel("TextSincePause", 146);
    GameObject& spawner = scene.createObject("_KitDemoSpawner");
    spawner.setTag("Respawn");
    auto& spawnerReports = spawner.addComponent<KitDemoReports>();
    // Both report components hold the same label here, so there is a single line for death reports
    // whichever of the two objects receives them.
    spawnerReports.deathReportsText = reports.deathReportsText;

    // ---- the player ----
    GameObject& playerRoot = scene.createObject("Player");
    kit::WeaponSetup pistol{"Pistol", 12, 24, 25, 4, 1.5f, 1.2f};
    // Only the pistol is marked as owned. The rifle keeps the default and has a pickup with the
    // same name laid out ahead of the player.
    pistol.owned = true;
    kit::WeaponSetup rifle{"Assault Rifle", 30, 0, 20, 10, 0.5f, 2.0f};
    rifle.shotSound = "shot_assault_rifle";
    kit::PlayerParts player = kit::KitRig::buildPlayer(playerRoot, {pistol, rifle});
    kit::KitRig::link(player, hud);
    player.weapons->grenades = 2;
    for (kit::Weapon* w : player.weapons->weapons()) {
        // The stuff codes of the catalogue: 0 the pistol, 1 the assault rifle.
        const int code = w->gameObject().name() == "Assault Rifle" ? 1 : 0;
        // The mesh follows the object's name: "Assault Rifle" gives code 1 and any other name
        // gives 0. A third weapon would therefore be drawn as a pistol until the choice above
        // knows it.
        addMeshRenderer(w->gameObject(), weaponMesh(code, WeaponView::Held));
    }
    if (auto* cam = player.camera->getComponent<engine::Camera>()) cam->backgroundColor = {0.55f, 0.7f, 0.9f, 1};

    // ---- things to take, and things that explode ----
    GameObject& pickup = scene.createObject("PickupAssaultRifle");
    pickup.transform.position = {0, 0, 5};
    // The name is the same string as in the rifle's setup above; change both together.
    kit::KitRig::buildPickup(pickup, kit::PickupKind::Weapon, "Assault Rifle", 60);
    addMeshRenderer(pickup.createChild("Look"), weaponMesh(1, WeaponView::Pickup));

    GameObject& barrel = scene.createObject("Barrel");
    barrel.transform.position = {5, 0, 10};
    {
        auto& c = barrel.addComponent<engine::Collider>();
        c.shape = engine::ColliderShape::Capsule;
        c.radius = 0.45f;
        c.height = 1.2f;
        // Centred at half the height of 1.2, so the capsule stands on the barrel's origin instead
        // of sinking into the ground.
        c.center = {0, 0.6f, 0};
        c.layer = engine::layers::Obstacle;
        barrel.addComponent<kit::ExplosiveBarrel>();
        addMeshRenderer(barrel.createChild("Look"), barrelMesh());
    }
    GameObject& mine = scene.createObject("Mine");
    mine.transform.position = {-10, 0, 3};
    mine.addComponent<kit::Mine>();
    addMeshRenderer(mine.createChild("Look"), mineMesh());

    // ---- the enemies ----
    kit::EnemySetup walker;  // notices the player late
    // The Walker stands at (-4, 0, 16), about 16.5 units from the origin, so the player starts
    // outside this range.
    walker.pursuitRange = 8;
    kit::EnemySetup rifleman;
    rifleman.attack = kit::EnemyAttack::Shoot;
    rifleman.pursuitRange = 40;
    // The Rifleman stands about 36.5 units from the origin, so the player starts beyond its
    // shooting range.
    rifleman.shootingRange = 20;
    rifleman.damage = 4;
    kit::EnemySetup brute;  // left alone, it hunts the player down
    brute.huntPlayer = true;
    brute.runSpeed = 3;
    brute.hitPoints = 400;
    brute.damage = 15;
    const Enemy enemies[] = {
        {"Walker", {-4, 0, 16}, walker, "0", 0},
        {"Rifleman", {6, 0, 36}, rifleman, "3", 1},
        {"Brute", {2, 0, 75}, brute, "2", 2},
    };
    for (const Enemy& e : enemies) {
        GameObject& o = scene.createObject(e.name);
        o.transform.position = e.at;
        // Figures face +Z, so half a turn makes them look down -Z towards the player's start.
        o.transform.rotation = engine::Quat::angleAxis(180, Vec3::up());
        // Must run before the lookup of CharacterDamage below, which counts on the component being
        // there.
        kit::KitRig::buildEnemy(o, e.setup);
        buildFigure(o.createChild("Figure"), enemyLook(e.catalogueCode));
        auto* damage = o.getComponent<kit::CharacterDamage>();
        damage->KelIdxForRespawn = e.index;
        // Inside the loop this name means the controller's handle and hides the label canvas
        // called board above.
        engine::ObjectHandle board = controller.handle();
        std::string name = e.name;
        // The callback captures the handle and the name by value, because the loop's variables are
        // gone by the time an enemy dies. The handle is resolved at that moment, and if the
        // controller or its reports component no longer exists the death is simply not noted.
        damage->onDie.push_back([board, name] {
            if (auto* c = board.get())
                if (auto* r = c->getComponent<KitDemoReports>()) r->noteKill(name);
        });
    }
}

}  // namespace forgeon::scenes
