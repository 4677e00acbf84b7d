/*
 * Puts together what play mode needs in an environment scene and hands it to one play controller,
 * which gets pointers to the panels, cameras, start marker, pickups, mines and barrels.
 * buildPlayContent registers the templates, adds the controller to the caller's object, then runs
 * the build helpers one after another; most of them create objects and store them in the
 * controller's fields. The equipment follows stuffLooks(), and its places are derived from the one
 * start point, so moving that point moves the arcs too. Catalogue data comes through
 * playCatalogue(), which may be null; the objects are then still built, with less data in them.
 */
#include "scenes/play/PlayContent.h"

#include "scenes/TranslatedCaptions.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "kit/ExplosiveBarrel.h"
#include "kit/KitNames.h"
#include "kit/KitRig.h"
#include "kit/Mine.h"
#include "kit/Pickup.h"
#include "play/GameControllerOnPlayGame.h"
#include "play/KelEnemySpawnController.h"
#include "play/Rotator.h"
#include "scenes/environment/EnvironmentUiKit.h"
#include "scenes/figures/PropMeshes.h"
#include "scenes/play/FlyOverCamera.h"
#include "scenes/play/PlayTemplates.h"
#include "storage/formats/LevelFileKeys.h"

namespace forgeon::scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using play::GameControllerOnPlayGame;
using play::PlayerStuffData;
using play::PlayerStuffTypeOnScene;

// The player starts behind the spawn rows, facing them (-Z). Its equipment lies in two arcs just
// ahead, every pickup within reach of the get-weapon control and in view; the cartridges of each
// weapon lie a few steps further along the same line.
constexpr Vec3 kPlayerStart{0, 0, 30};
// Turns the start marker to face -Z. ahead() has that direction built into its signs and does not
// read this value, so a new yaw needs a matching change there.
constexpr float kPlayerYaw = 180;
constexpr float kWeaponArcRadius = 3.5f;
constexpr float kSupplyArcRadius = 4.6f;
constexpr float kArcDegrees = 100;  // the arcs' spread, centred on the view
// Cartridge boxes lie 6.5, 7.6, 8.7, 9.8 and 10.9 from the start, the nearest still 1.9 beyond the
// supply arc.
constexpr float kCartridgeStart = 6.5f;
constexpr float kCartridgeStep = 1.1f;
constexpr int kCartridgePickups = 5;

// A point `radius` ahead of the start, turned `degrees` off the view (to the player's right when
// positive: the player faces -Z, so right is -X).
Vec3 ahead(float radius, float degrees) {
    // At 0 degrees the point is straight ahead: a radius of 3.5 gives (0, 0, 26.5). At 50 degrees
    // it is about (-2.68, 0, 27.75). The height is 0, so callers raise what should float.
    const float a = degrees * engine::kDegToRad;
    return {kPlayerStart.x - radius * std::sin(a), 0, kPlayerStart.z - radius * std::cos(a)};
}

// Spreads `count` items evenly from -50 to 50 degrees, both ends included: ten items lie 100 / 9,
// about 11.1 degrees apart. A single item goes to the middle, which also avoids a division by
// zero.
float arcAngle(int index, int count) {
    return count <= 1 ? 0 : -kArcDegrees / 2 + kArcDegrees * static_cast<float>(index) / static_cast<float>(count - 1);
}

// The operation every button here calls on the controller object. It is bound by name, so the
// compiler will not notice if the receiving side is renamed.
const char* kButtonOperation = "ButtonsClickOnPlayGameManagement";

GameObject& spinning(GameObject& pickup) {
    pickup.addComponent<play::Rotator>().rotationVector = {0, 60, 0};
    return pickup;
}

// One cartridge-count line per count the editor can store for the code.
std::vector<std::string> cartridgeLines(int code) {
    // Each line is the code's key with the count appended, six in all: 1 to 5 and the unlimited
    // value. A further count in the editor needs a line here too, or the entry will not list it.
    std::vector<std::string> lines;
    for (int count : {1, 2, 3, 4, 5, PlayerStuffData::kUnlimitedCartridges})
        lines.push_back(storage::LevelFileKeys::cartridgeKey(code) + std::to_string(count));
    return lines;
}

// The returned reference points into the controller's list. The next call may move the elements,
// so a caller must finish with one entry before asking for another.
PlayerStuffData& newEntry(GameControllerOnPlayGame& play, const StuffLook& stuff, PlayerStuffTypeOnScene type) {
    PlayerStuffData entry;
    entry._name = stuff.name;
    entry.codeToFindWeapon = storage::LevelFileKeys::playerStuff(stuff.code);
    entry.codeIfApplicanle = stuff.code;
    entry.playerStuffTypeOnScene = type;
    play.playerStuffDataList.push_back(std::move(entry));
    return play.playerStuffDataList.back();
}

// Walks the stuff list twice: first to count each arc's items, since arcAngle needs the total to
// space them, then to build. Each item gets one entry, one inactive pickup and, if it takes
// cartridges, a container with five inactive boxes; the entry keeps pointers to them.
void buildEquipment(GameObject& root, GameControllerOnPlayGame& play) {
    engine::Runtime& rt = engine::Runtime::current();
    int weapons = 0, supplies = 0;
    // The conditional yields one of the two counters itself, so the ++ applies to it: ten weapons
    // and seven supplies with the present table.
    for (const StuffLook& stuff : stuffLooks()) (stuff.pickup == kit::PickupKind::Weapon ? weapons : supplies)++;
    int weaponIndex = 0, supplyIndex = 0;
    for (const StuffLook& stuff : stuffLooks()) {
        const bool inWeaponRow = stuff.pickup == kit::PickupKind::Weapon;
        const float angle = inWeaponRow ? arcAngle(weaponIndex++, weapons) : arcAngle(supplyIndex++, supplies);
        // There are just two outcomes here, so food, water, health and loose ammunition are filed
        // as `weapon` too.
        const auto type = stuff.pickup == kit::PickupKind::Grenade ? PlayerStuffTypeOnScene::Grenade
                                                                    : PlayerStuffTypeOnScene::weapon;
        PlayerStuffData& entry = newEntry(play, stuff, type);

        GameObject& pickup = rt.createObject("Pickup_" + std::to_string(stuff.code), &root);
        pickup.transform.position = ahead(inWeaponRow ? kWeaponArcRadius : kSupplyArcRadius, angle);
        kit::KitRig::buildPickup(pickup, stuff.pickup, stuff.weaponName, stuff.pickupAmount);
        // The model hangs on a child of its own, so it can be raised by 0.35 and spun while the
        // pickup object, with what buildPickup added to it, stays still on the floor.
        GameObject& look = pickup.createChild("Look");
        look.transform.position = {0, 0.35f, 0};
        addMeshRenderer(look, weaponMesh(stuff.code, WeaponView::Pickup));
        spinning(look);
        pickup.setActive(false);  // shown by the play controller when the level allows it
        entry.weponOnSceneMain.push_back(&pickup);

        if (!stuff.hasCartridges) continue;
        entry.codeToFindCartrige = cartridgeLines(stuff.code);
        GameObject& container = rt.createObject("Cartridges_" + std::to_string(stuff.code), &root);
        // The container stays active and each box is switched off by itself, so one box can be
        // shown without its neighbours.
        entry.cartrigeContainerIfApplicable = &container;
        for (int i = 0; i < kCartridgePickups; ++i) {
            GameObject& box = container.createChild("Cartridge_" + std::to_string(stuff.code) + "_" + std::to_string(i));
            box.transform.position = ahead(kCartridgeStart + kCartridgeStep * static_cast<float>(i), angle);
            kit::KitRig::buildPickup(box, kit::PickupKind::Cartridge, stuff.weaponName, stuff.cartridgeRounds);
            addMeshRenderer(box, cartridgeBoxMesh(stuff.code));
            box.setActive(false);
            entry.cartrigeIsApplicable.push_back(&box);
        }
    }
}

// Each set hangs under a root that is switched off as a whole, and the controller receives only
// the roots. The mines and barrels themselves stay active, so turning on a root brings up its
// whole set at once.
void buildMinesAndBarrels(GameObject& root, GameControllerOnPlayGame& play) {
    engine::Runtime& rt = engine::Runtime::current();
    GameObject& mines = rt.createObject("_MinesToActivate", &root);
    // Mirrored pairs either side of x = 0, the line the player starts on; the nearest ones are 6
    // away from it.
    const Vec3 minePlaces[] = {{-14, 0, 12}, {14, 0, 12}, {-24, 0, -6}, {24, 0, -6}, {-6, 0, -22}, {6, 0, -22},
                               {-30, 0, -30}, {30, 0, -30}};
    int n = 0;
    for (const Vec3& at : minePlaces) {
        GameObject& mine = mines.createChild("Mine_" + std::to_string(n++));
        mine.transform.position = at;
        mine.addComponent<kit::Mine>();
        addMeshRenderer(mine, mineMesh());
    }
    mines.setActive(false);
    play.minesToActivateRoot = &mines;

    GameObject& barrels = rt.createObject("_ExplosiveBarrels", &root);
    const Vec3 barrelPlaces[] = {{-10, 0, 16}, {10, 0, 16}, {-20, 0, 0}, {20, 0, 0}, {0, 0, -14}};
    n = 0;
    for (const Vec3& at : barrelPlaces) {
        GameObject& barrel = barrels.createChild("Barrel_" + std::to_string(n++));
        barrel.transform.position = at;
        auto& c = barrel.addComponent<engine::Collider>();
        c.shape = engine::ColliderShape::Capsule;
        c.radius = 0.45f;
        c.height = 1.2f;
        // Half the height of 1.2, so the foot of the capsule is at the barrel's origin on the
        // floor.
        c.center = {0, 0.6f, 0};
        // Not a static obstacle of the world: a barrel goes away when it explodes.
        c.layer = engine::layers::Default;
        barrel.addComponent<kit::ExplosiveBarrel>();
        addMeshRenderer(barrel, barrelMesh());
    }
    // Barrels are a level extra: the play controller leaves them only where the level asks.
    barrels.setActive(false);
    play.explosiveBarrelsRoot = &barrels;
}

// Builds the four panels and gives the controller a pointer to each. Only the intro is left
// active, so it is the one that shows first; the hint and both end panels wait switched off. Fixed
// captions go through the translation helpers, while the labels that receive values do not.
void buildPanels(GameObject& canvas, GameObject& controller, GameControllerOnPlayGame& play) {
    // The intro panel: the level's picture, name, number and introduction, and the start button.
    GameObject& intro = envui::panel(canvas, "PanelTopView", {240, 110, 800, 500}, envui::kOverlayColor);
    play.PanelTopView = &intro;
    GameObject& picture = envui::rawImage(intro, "RawImageLevelImage", {30, 30, 240, 240});
    play.RawImageLevelImage = picture.getComponent<engine::RawImage>();
    envui::label(intro, "playScene_TextGameNameValue", "", {300, 30, 470, 50}, 32);
    translated(envui::label(intro, "TextLevelCaption", "Level", {300, 92, 120, 36}, 22));
    envui::label(intro, "playScene_TextGamelevelValue", "", {420, 92, 200, 36}, 22);
    envui::label(intro, "playScene_TextGameIntroValue", "", {300, 140, 470, 230}, 18);
    translatedCaption(envui::button(intro, "ButtonStartGame", "Start", {300, 400, 220, 60}, &controller, kButtonOperation));

    GameObject& hint = envui::panel(canvas, "PanelGameStartedInfo", {290, 24, 700, 70}, envui::kPanelColor);
    envui::label(hint, "TextStandAloneInfo", "", {16, 8, 668, 54}, 20);
    hint.setActive(false);
    play.PanelGameStartedInfo = &hint;

    // The end panels: what happened, the fight's counts, and where to go from here.
    GameObject& won = envui::panel(canvas, "PanelGameEndsWon", {340, 200, 600, 320}, envui::kOverlayColor);
    translated(envui::label(won, "TextWon", "Level complete!", {20, 30, 560, 70}, 40, Color{0.5f, 1.0f, 0.5f, 1}));
    envui::label(won, "TextLevelStats", "", {20, 120, 560, 60}, 20);
    // Three buttons of 170 with gaps of 15 and margins of 30 fill the panel's width of 600
    // exactly, so a fourth needs a new layout.
    translatedCaption(envui::button(won, "ButtonNextLevel", "Next level", {30, 220, 170, 60}, &controller, kButtonOperation));
    translatedCaption(envui::button(won, "ButtonPlayAgain", "Play again", {215, 220, 170, 60}, &controller, kButtonOperation));
    translatedCaption(envui::button(won, "ButtonBackFromWinnerPanel", "Back", {400, 220, 170, 60}, &controller, kButtonOperation));
    won.setActive(false);
    play.PanelGameEndsWon = &won;

    GameObject& lost = envui::panel(canvas, "PanelGameEndsLose", {340, 200, 600, 320}, envui::kOverlayColor);
    translated(envui::label(lost, "TextLost", "You died", {20, 30, 560, 70}, 40, Color{1.0f, 0.45f, 0.4f, 1}));
    // Shares its name with the label on the won panel, so a lookup by name has to start from the
    // right panel.
    envui::label(lost, "TextLevelStats", "", {20, 120, 560, 60}, 20);
    translatedCaption(envui::button(lost, "ButtonTryAgain", "Try again", {110, 220, 180, 60}, &controller, kButtonOperation));
    translatedCaption(envui::button(lost, "ButtonBackFromLosePanel", "Back", {310, 220, 180, 60}, &controller, kButtonOperation));
    lost.setActive(false);
    play.PanelGameEndsLose = &lost;
}

// The objects are created without a parent, so hiding a canvas or the equipment leaves them alone.
// The fly-over camera starts active and gets its position from its own component, which is why no
// transform is set for it here.
void buildCameras(GameControllerOnPlayGame& play) {
    engine::Runtime& rt = engine::Runtime::current();
    GameObject& flyOver = rt.createObject("animatedStartingCamera");
    auto& camera = flyOver.addComponent<engine::Camera>();
    camera.depth = 2;
    camera.farClipPlane = 600;
    flyOver.addComponent<FlyOverCamera>();
    play.animatedStartingCamera = &flyOver;

    GameObject& end = rt.createObject("CameraEndGame");
    end.transform.position = {0, 40, 55};
    // Faces -Z like the player and looks down 35 degrees: from a height of 40 the line of sight
    // meets the floor about 57 ahead, near z = -2.
    end.transform.rotation = engine::Quat::euler(35, 180, 0);
    auto& endCamera = end.addComponent<engine::Camera>();
    endCamera.depth = 3;
    endCamera.farClipPlane = 600;
    end.setActive(false);
    play.CameraEndGame = &end;

    GameObject& start = rt.createObject("thePlayerInstantiatePos");
    start.transform.position = kPlayerStart;
    start.transform.rotation = engine::Quat::euler(0, kPlayerYaw, 0);
    play.thePlayerInstantiatePos = &start;
}

}  // namespace

// Returns the constant that also places the start marker, so the two cannot drift apart.
engine::Vec3 playerStartPosition() { return kPlayerStart; }

namespace {

// Offers every catalogue enemy for spawning. Without a catalogue the tagged object and its
// component still exist, and nothing is added to the group.
void buildSpawner() {
    engine::Runtime& rt = engine::Runtime::current();
    GameObject& spawner = rt.createObject("_EnemySpawner");
    spawner.setTag(kit::names::kRespawnTag);
    auto& spawn = spawner.addComponent<play::KelEnemySpawnController>();
    if (const storage::GameDataScriptable* catalogue = playCatalogue())
        for (const storage::UserEnemiesData& enemy : catalogue->userEnemiesData) spawn.enemySpawnGroup.push_back({enemy, true});
}

}  // namespace

// `controller` and `playCanvas` must be set, as they are dereferenced unchecked; `pausePanel` may
// be null and then no exit button is made. `skies` must hold at least `skyCount` names. Call this
// once per scene, since a second call would add another controller and another set of objects.
GameControllerOnPlayGame& buildPlayContent(const PlayContentInputs& in) {
    registerPlayTemplates();
    auto& play = in.controller->addComponent<GameControllerOnPlayGame>();
    play.CanvasPlayGame = in.playCanvas;
    play.MobileCommands = in.touchControls;
    play.mainLight = in.mainLight;
    for (std::size_t i = 0; i < in.skyCount; ++i) play.SkyBoxes.emplace_back(in.skies[i]);
    play.thePlayerTemplate = kPlayerTemplateName;
    // The controller gets its own copy of the catalogue object instead of a pointer to the shared
    // one. Without a catalogue the field keeps its default.
    if (const storage::GameDataScriptable* catalogue = playCatalogue())
        play.gameDataScriptable = std::make_shared<storage::GameDataScriptable>(*catalogue);

    buildPanels(*in.playCanvas, *in.controller, play);
    if (in.pausePanel)
        translatedCaption(envui::button(*in.pausePanel, "ButtonExitOnPausedPanel", "Leave the level", {140, 150, 220, 44},
                                        in.controller, kButtonOperation));
    buildCameras(play);
    GameObject& equipment = engine::Runtime::current().createObject("_PlayerStuff");
    buildEquipment(equipment, play);
    buildMinesAndBarrels(equipment, play);
    buildSpawner();
    return play;
}

}  // namespace forgeon::scenes
