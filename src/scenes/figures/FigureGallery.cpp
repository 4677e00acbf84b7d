/*
 * Lays out a fixed scene below one root: a floor, a row of posed figures, a fallen one, a row of
 * weapons and a row of props, then a light and a camera. Each figure is placed, built, switched to
 * a state and evaluated at a chosen time, which freezes it in a telling pose. The camera looks
 * along +Z from behind the props, so the rows with smaller z stand nearer to it.
 */
#include "scenes/figures/FigureGallery.h"

#include <array>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/figures/CatalogueLooks.h"
#include "scenes/figures/FigureBuilder.h"
#include "scenes/figures/PropMeshes.h"
#include "scenes/figures/PartShapes.h"

namespace forgeon::scenes {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

struct Showing {
    FigureLook look;
    // Must be a state name from FigureParts.h, as registered by makeFigureController, not a clip
    // name such as "walk".
    const char* state;  // the pose shown, some way into its clip
    float seconds;
};

// Sets position and yaw but leaves the scale alone, so the props can be scaled separately.
void place(GameObject& o, Vec3 p, float yaw) {
    o.transform.position = p;
    o.transform.rotation = Quat::euler(0, yaw, 0);
}

}  // namespace

void buildFigureGallery(GameObject& root) {
    GameObject& floor = root.createChild("GalleryFloor");
    auto floorMesh = std::make_shared<engine::Mesh>();
    // The box is 0.1 thick and centred at -0.05, which puts its top at y = 0, where the figures'
    // feet belong.
    parts::appendBox(*floorMesh, {24, 0.1f, 12}, {{0, -0.05f, 2}, {}, {1, 1, 1}}, {0.55f, 0.55f, 0.52f});
    addMeshRenderer(floor, floorMesh);

    const std::array<Showing, 9> row = {{{enemyLook("0"), "Walk_1_Anim", 0.3f},
                                         {enemyLook("1"), "run_Anim", 0.15f},
                                         {enemyLook("2"), "attack_1_Anim", 0.3f},
                                         {enemyLook("3"), "idleStartAnim", 0.5f},
                                         {enemyLook("4"), "attackArmed_shoot", 0.1f},
                                         {enemyLook("5"), "idleStartAnim", 0.2f},
                                         {characterLook("0"), "idleStartAnim", 0.7f},
                                         {characterLook("1"), "Walk_2_Anim", 0.25f},
                                         {characterLook("2"), "idleStartAnim", 1.1f}}};
    // Nine figures two metres apart run from x = -8 to x = 8, centred on the camera.
    for (std::size_t i = 0; i < row.size(); ++i) {
        GameObject& f = root.createChild(row[i].look.name);
        // Turned three quarters towards the camera, so builds and held guns both show.
        place(f, {-8.0f + 2.0f * static_cast<float>(i), 0, 2.5f}, 215);
        engine::Animator& a = buildFigure(f, row[i].look);
        // The state has to be chosen before evaluate, which poses the figure that many seconds
        // into it.
        a.play(row[i].state);
        a.evaluate(row[i].seconds);
    }
    // One fallen zombie, to show the death pose.
    {
        GameObject& f = root.createChild("FallenWalker");
        place(f, {7.5f, 0, 0.8f}, 250);
        // Has the same look name as the first figure in the row, so both share meshes and
        // controller but hold different poses.
        engine::Animator& a = buildFigure(f, enemyLook("0"));
        a.play("deathBack_Anim");
        // The death clip lasts 1.2 seconds and does not loop, so any time past that shows the
        // final lying pose.
        a.evaluate(2);
    }

    const std::array<int, 17> stuff = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1000, 1001, 1002};
    for (std::size_t i = 0; i < stuff.size(); ++i) {
        GameObject& p = root.createChild("Pickup" + std::to_string(stuff[i]));
        // Seventeen pieces at 0.8 metre steps run from x = -6.4 to x = 6.4; changing the list's
        // length puts the row off centre.
        place(p, {-6.4f + 0.8f * static_cast<float>(i), 0, 0.2f}, 30);
        addMeshRenderer(p, weaponMesh(stuff[i], WeaponView::Pickup));
    }
    struct Prop {
        const char* name;
        engine::SharedMesh mesh;
        Vec3 at;
        // Enlarges small things such as the bullet so they can be seen from the camera, and
        // shrinks the explosion to fit the row.
        float scale;
    };
    const Prop props[] = {{"Barrel", barrelMesh(), {-5.5f, 0, -1.2f}, 1},
                          {"Cartridges", cartridgeBoxMesh(2), {-4.4f, 0, -1.2f}, 1},
                          {"Food", foodMesh(), {-3.6f, 0, -1.2f}, 1.5f},
                          {"Water", waterMesh(), {-2.9f, 0, -1.2f}, 1.5f},
                          {"Grenade", grenadeMesh(), {-2.3f, 0, -1.2f}, 3},
                          {"Mine", mineMesh(), {-1.5f, 0, -1.2f}, 1.5f},
                          {"Bullet", bulletMesh(), {-0.6f, 0.3f, -1.2f}, 6},
                          {"MuzzleFlash", muzzleFlashMesh(), {0.3f, 0.3f, -1.2f}, 3},
                          {"Blood", bloodPuffMesh(), {1.2f, 0.3f, -1.2f}, 3},
                          {"Dust", dustPuffMesh(), {2.2f, 0.2f, -1.2f}, 2},
                          {"Explosion", explosionMesh(), {3.6f, 0.3f, -1.4f}, 0.4f},
                          {"HeldRifle", weaponMesh(1, WeaponView::Held), {5.2f, 0.6f, -1.6f}, 2}};
    for (const Prop& p : props) {
        GameObject& o = root.createChild(p.name);
        // The std::string makes this compare text; two plain char pointers would compare
        // addresses.
        place(o, p.at, p.name == std::string("HeldRifle") ? 100.0f : 20.0f);
        o.transform.scale = {p.scale, p.scale, p.scale};
        addMeshRenderer(o, p.mesh);
    }

    GameObject& sun = root.createChild("GalleryLight");
    sun.transform.rotation = Quat::euler(50, -30, 0);
    sun.addComponent<engine::Light>().intensity = 1.1f;
    GameObject& cam = root.createChild("GalleryCamera");
    cam.transform.position = {0, 2.4f, -7.5f};
    // Tilted 12 degrees down from 2.4 metres up, the view's centre meets the floor about 11.3
    // metres ahead, near z = 3.8, just behind the standing figures.
    cam.transform.rotation = Quat::euler(12, 0, 0);
    auto& camera = cam.addComponent<engine::Camera>();
    camera.fieldOfView = 55;
    camera.backgroundColor = {0.62f, 0.7f, 0.8f, 1};
}

}  // namespace forgeon::scenes
