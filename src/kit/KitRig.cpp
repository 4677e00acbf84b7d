/*
 * Assembles the player, the display, enemies and pickups out of components, so that a scene
 * supplies root objects and settings. buildPlayer and buildHud each return pointers to what they
 * made, and link takes both results to give the player's PauseMenu its panel, so it runs after
 * them. The builders add components without looking for existing ones, so an object should go
 * through its builder once.
 */
#include "kit/KitRig.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/platform/TouchScreen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiBuilder.h"
#include "kit/CharacterDamage.h"
#include "kit/CombatFeedback.h"
#include "kit/DeathFade.h"
#include "kit/FpsPlayer.h"
#include "kit/Hud.h"
#include "kit/KitAgent.h"
#include "kit/KitNames.h"
#include "kit/PauseMenu.h"
#include "kit/TouchButton.h"
#include "kit/TouchPad.h"
#include "kit/Weapon.h"
#include "kit/WeaponList.h"

namespace kit {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

namespace {

// Stands the capsule on the object's origin: at a height of 1.8 the centre is at 0.9 and the lower
// end at the feet. It does not block navigation, since a character moves about.
engine::Collider& addCapsule(GameObject& o, float radius, float height, std::uint32_t layer) {
    auto& c = o.addComponent<engine::Collider>();
    c.shape = engine::ColliderShape::Capsule;
    c.radius = radius;
    c.height = height;
    c.center = {0, height * 0.5f, 0};
    c.layer = layer;
    c.blocksNavigation = false;
    return c;
}

}  // namespace

// The nesting decides what each turn carries: yaw on the root turns everything, pitch on the
// camera tilts the weapons but not the body.
PlayerParts KitRig::buildPlayer(GameObject& root, const std::vector<WeaponSetup>& setups) {
    PlayerParts parts;
    parts.root = &root;
    root.setTag(names::kPlayerTag);
    GameObject& fps = root.createChild(names::kFpsPlayer);
    parts.player = &fps.addComponent<FpsPlayer>();
    // The controller sits on the root because that is the object that moves. Its size is copied
    // once from the FpsPlayer added above, so that component must come first, and a later change
    // to the player's radius or height has to be repeated here.
    auto& capsule = root.addComponent<engine::CharacterController>();
    capsule.radius = parts.player->radius;
    capsule.height = parts.player->height;
    capsule.center = {0, parts.player->height * 0.5f, 0};
    capsule.blocksNavigation = false;
    // Pickups and flying projectiles are left out so that they do not stop the player's walk.
    capsule.collisionMask = engine::layers::All & ~(engine::layers::Pickup | engine::layers::Projectile);
    fps.addComponent<PauseMenu>();

    GameObject& cam = fps.createChild(names::kFpsCamera);
    cam.transform.position = {0, parts.player->eyeHeight, 0};
    auto& camera = cam.addComponent<engine::Camera>();
    camera.fieldOfView = 65;
    // The weapons hang only 0.45 m ahead, so a more distant near plane could cut into them.
    camera.nearClipPlane = 0.05f;
    parts.camera = &cam;
    cam.addComponent<engine::AudioListener>();

    GameObject& gun = cam.createChild("Weapons");
    gun.setTag(names::kGunTag);
    gun.transform.position = {0.22f, -0.22f, 0.45f};
    parts.weapons = &gun.addComponent<WeaponList>();
    for (const WeaponSetup& s : setups) {
        GameObject& o = gun.createChild(s.name);
        auto& w = o.addComponent<Weapon>();
        w.magazineSize = s.magazineSize;
        w.ammunition = s.ammunition;
        w.damage = s.damage;
        w.fireRate = s.fireRate;
        w.spreadDegrees = s.spreadDegrees;
        w.reloadSeconds = s.reloadSeconds;
        w.pellets = s.pellets;
        w.range = s.range;
        w.owned = s.owned;
        if (!s.shotSound.empty()) w.shotSound = s.shotSound;
        if (s.owned) {
            // The first magazine is taken out of the reserve, so the total stays the same: 100
            // rounds with a magazine of 30 become 30 / 70, and 20 rounds become 20 / 0. A weapon
            // not yet owned keeps its whole count in reserve.
            w.roundsInMagazine = std::min(s.magazineSize, s.ammunition);
            w.ammunition -= w.roundsInMagazine;
        }
        // Owned or not, each weapon starts inactive; nothing here chooses the one in hand.
        o.setActive(false);
    }
    return parts;
}

bool KitRig::platformHasTouch() { return engine::hasTouchScreen(); }

HudParts KitRig::buildHud(engine::Runtime& runtime, bool withTouch, const HudWords& words) {
    HudParts parts;
    GameObject& canvas = ui::canvas(runtime, names::kUiCanvas, 5);
    parts.canvas = &canvas;
    auto& hud = canvas.addComponent<Hud>();
    hud.words = words;

    // Its colour is clear, so the image itself shows nothing; it is the object that Hud switches
    // and CombatFeedback is given.
    auto& cross = ui::image(canvas, names::kCrossHair, ui::Place::center(0, 0, 28, 28), nullptr, engine::Color::clear());
    cross.raycastTarget = false;
    CombatFeedback::build(canvas, cross.gameObject());
    parts.crossHair = &cross.gameObject();
    hud.crossHair = parts.crossHair->handle();

    // The return type must be spelled out, since a deduced one would drop the reference. The text
    // starts empty because Hud fills it in lateUpdate.
    auto statLabel = [&](const char* name, float top) -> GameObject& {
        auto& l = ui::label(canvas, name, ui::Place::topLeft(20, top, 420, 30), "", 22);
        l.color = engine::Color::white();
        l.bold = true;
        l.raycastTarget = false;
        return l.gameObject();
    };
    hud.hitPointsText = statLabel(names::kHudHitPoints, 16).handle();
    hud.hungerText = statLabel(names::kHudHunger, 48).handle();
    hud.thirstText = statLabel(names::kHudThirst, 80).handle();
    // Right alignment holds the text's edge at x = 1260 while reload and grenade notes lengthen
    // it.
    auto& ammo = ui::label(canvas, names::kHudAmmunition, ui::Place::topLeft(760, 670, 500, 34), "", 22,
                           engine::TextAlign::MiddleRight);
    ammo.color = engine::Color::white();
    ammo.bold = true;
    ammo.raycastTarget = false;
    hud.ammunitionText = ammo.gameObject().handle();

    GameObject& paused = ui::panel(canvas, names::kPausePanel, ui::Place::fill(), engine::Color{0, 0, 0, 0.55f});
    auto& caption = ui::label(paused, "Text", ui::Place::center(0, 0, 400, 60), words.paused, 40, engine::TextAlign::MiddleCenter);
    caption.color = engine::Color::white();
    // Starts hidden; the pointer kept in parts lets link reach the panel while it is inactive.
    paused.setActive(false);
    parts.pausePanel = &paused;

    auto& fade = ui::image(canvas, names::kDeathFade, ui::Place::fill(), nullptr, engine::Color{0, 0, 0, 0});
    // The fade covers the whole canvas even while transparent, so it must let presses through to
    // what it covers.
    fade.raycastTarget = false;
    fade.gameObject().addComponent<DeathFade>();
    parts.deathFade = &fade.gameObject();

    if (withTouch) parts.touchControls = &buildTouchControls(canvas);
    return parts;
}

GameObject& KitRig::buildTouchControls(GameObject& canvas) {
    GameObject& root = ui::panel(canvas, names::kDualTouchControls, ui::Place::fill());
    auto pad = [&](const char* name, float x, const char* caption) {
        auto& img = ui::image(root, name, ui::Place::center(x, -170, 240, 240), nullptr, engine::Color{1, 1, 1, 0.25f});
        img.gameObject().addComponent<TouchPad>();
        auto& text = ui::label(img.gameObject(), "Text", ui::Place::fill(), caption, 18, engine::TextAlign::MiddleCenter);
        // The caption fills the pad, so it gives up touches to the image that carries the
        // TouchPad.
        text.raycastTarget = false;
    };
    pad(names::kMoveTouchpad, -480, "Move");
    pad(names::kTurnAndLookTouchpad, 480, "Look");
    auto button = [&](const char* name, Vec2 at, const char* virtualButton, engine::Color color) {
        auto& img = ui::image(root, name, ui::Place::center(at.x, at.y, 110, 110), nullptr, color);
        img.gameObject().addComponent<TouchButton>().virtualButton = virtualButton;
    };
    // The places keep touches apart: this button spans y from -15 to 95 and the look pad ends at
    // -50, while the two buttons are 40 apart in x.
    button(names::kShootButton, {480, 40}, kFireButton, engine::Color{1, 0, 0, 0.6f});
    button(names::kGetWeaponButton, {330, 40}, kGetWeaponButton, engine::Color{1, 1, 1, 0.6f});
    return root;
}

void KitRig::link(const PlayerParts& player, const HudParts& hud) {
    // A missing player or panel is accepted, and the PauseMenu then keeps the panel it had.
    if (!player.player || !hud.pausePanel) return;
    if (auto* pause = player.player->getComponent<PauseMenu>()) pause->panel = hud.pausePanel->handle();
}

EnemyAI& KitRig::buildEnemy(GameObject& root, const EnemySetup& setup) {
    // These figures equal KitAgent's defaults, which size the navigation agent below; change them
    // together, or the body that is hit and the one that is steered will differ.
    addCapsule(root, 0.4f, 1.8f, engine::layers::Character);
    auto& damage = root.addComponent<CharacterDamage>();
    damage.hitPoints = setup.hitPoints;
    auto& agent = root.addComponent<KitAgent>();
    agent.speed = setup.runSpeed;
    auto& mesh = root.addComponent<engine::NavMeshAgent>();
    // Radius and height are copied only here. Speed differs: KitAgent::update writes its own over
    // this one while the agent is on the mesh.
    mesh.radius = agent.radius;
    mesh.height = agent.height;
    mesh.speed = setup.runSpeed;
    auto& ai = root.addComponent<EnemyAI>();
    ai.attack = setup.attack;
    ai.pursuitRange = setup.pursuitRange;
    ai.shootingRange = setup.shootingRange;
    ai.huntPlayer = setup.huntPlayer;
    ai.applySpawnModes = setup.spawned;
    ai.runSpeed = setup.runSpeed;
    // Both amounts take the one setting, so it holds whichever attack is chosen.
    ai.meleeDamage = setup.damage;
    ai.shotDamage = setup.damage;
    // Other attacks keep the default trigger and sounds of EnemyAI and CharacterDamage.
    if (setup.attack == EnemyAttack::Shoot) {
        ai.attackTrigger = "attackArmed_shoot";
        ai.attackSound = "shot_assault_rifle";
        ai.alertSound = "soldier_shout";
        ai.alertRepeatSeconds = 0;  // a soldier calls out once
        damage.deathSound = "soldier_death";
    }
    return ai;
}

Pickup& KitRig::buildPickup(GameObject& object, PickupKind kind, std::string weaponName, int amount) {
    auto& c = object.addComponent<engine::Collider>();
    c.shape = engine::ColliderShape::Box;
    c.size = {1.0f, 0.6f, 1.0f};
    c.center = {0, 0.3f, 0};
    // A trigger notices the player without standing in the way; the centre at half of 0.6 rests
    // the box on the object's origin.
    c.isTrigger = true;
    c.layer = engine::layers::Pickup;
    c.blocksNavigation = false;
    auto& p = object.addComponent<Pickup>();
    p.kind = kind;
    p.weaponName = std::move(weaponName);
    p.amount = amount;
    // Only cartridges are taken by walking over them; for other kinds the flag is turned off.
    p.takeOnTouch = kind == PickupKind::Cartridge;
    return p;
}

}  // namespace kit
