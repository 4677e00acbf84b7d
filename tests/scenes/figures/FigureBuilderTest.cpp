/*
 * Builds the models of the catalogue's enemies, characters and weapons, and the props, and checks
 * that they are complete, distinct and correctly posed. The figure tests look up a FigureLook by
 * its code, turn it into objects through figureOf, run the fixture's world and then read part
 * positions and animator states back from it. At least one frame has to run between building and
 * reading, because the animator binds to its parts only when it is first evaluated. The prop tests
 * call the mesh functions directly and need no world.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/figures/CatalogueLooks.h"
#include "scenes/figures/FigureBuilder.h"
#include "scenes/figures/FigureParts.h"
#include "scenes/figures/PropMeshes.h"
#include "storage/CatalogueLoader.h"
#include "support/TestWorld.h"

using namespace forgeon::scenes;
using engine::GameObject;

namespace {

// Loads the catalogue from the source tree's assets, so the tests compare the looks with the real
// entries. A failed load throws with the loader's own message; in the fixture this happens while a
// member is being initialised, so the test fails before its body starts.
forgeon::storage::GameDataScriptable catalogue() {
    auto c = forgeon::storage::loadCatalogue(std::filesystem::path(FORGEON_SOURCE_DIR) / "assets" /
                                             std::string(forgeon::storage::kCatalogueFileName));
    if (!c) throw std::runtime_error(c.error());
    return *c;
}

// A summary that differs whenever two figures look different: every part's vertex colours and size.
std::string fingerprint(GameObject& root) {
    // Each part adds its name, its vertex count and a sample of its vertices, so two looks count
    // as different when at least one of these differs. Positions are the mesh's own, not the
    // world's: a changed pose leaves the text as it was.
    std::string out;
    for (auto* r : root.getComponentsInChildren<engine::MeshRenderer>(engine::IncludeInactive::Yes)) {
        out += r->gameObject().name() + ":" + std::to_string(r->customMesh->vertices.size());
        // Every seventh vertex keeps the text short. Red, green and height are cut to hundredths:
        // red 0.5, green 0.25 and y 1.5 add ",5025150".
        for (std::size_t i = 0; i < r->customMesh->vertices.size(); i += 7) {
            const auto& v = r->customMesh->vertices[i];
            out += "," + std::to_string(static_cast<int>(v.color.r * 100)) + std::to_string(static_cast<int>(v.color.g * 100)) +
                   std::to_string(static_cast<int>(v.position.y * 100));
        }
        out += ";";
    }
    return out;
}

// Googletest creates a new fixture for each test, so figures and running animations never carry
// over from one test to the next.
class FigureBuilderTest : public ::testing::Test {
protected:
    testsupport::TestWorld world;
    forgeon::storage::GameDataScriptable data = catalogue();

    GameObject& figureOf(const FigureLook& look) {
        // The scope lasts until the return, so the root and everything buildFigure adds to it are
        // created inside it.
        engine::Runtime::BuildScope scope(world.runtime());
        GameObject& root = world.runtime().createObject(look.name);
        buildFigure(root, look);
        return root;
    }

    // An ASSERT here leaves only this function. The calling loop goes on to its next figure, and
    // the trace tells which look a failure belongs to.
    void expectCompleteFigure(GameObject& root, const FigureLook& look) {
        SCOPED_TRACE(look.name);
        world.frames(1);  // the animator binds its parts when first evaluated
        for (std::string_view p : figure::kParts) {
            GameObject* part = nullptr;
            // Searches by name alone, so the check does not depend on where in the hierarchy a
            // part hangs. The callback returns true only until a match is stored.
            root.visit([&](GameObject& o) {
                if (o.name() == p) part = &o;
                return part == nullptr;
            });
            ASSERT_NE(part, nullptr) << p;
            auto* r = part->getComponent<engine::MeshRenderer>();
            ASSERT_NE(r, nullptr) << p;
            EXPECT_EQ(r->mesh, engine::MeshKind::Custom);
            ASSERT_TRUE(r->customMesh) << p;
            EXPECT_GT(r->customMesh->triangleCount(), 0u) << p;
        }
        auto* a = root.getComponent<engine::Animator>();
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->controller);
        for (const auto& st : figure::kStates) {
            const int i = a->controller->stateIndex(st.state);
            // Must come before the cast below: a negative index turned into std::size_t would
            // become a huge one and read far outside the states.
            ASSERT_GE(i, 0) << st.state;
            const auto& clip = a->controller->states[static_cast<std::size_t>(i)].clip;
            ASSERT_TRUE(clip) << st.state;
            EXPECT_GT(clip->length, 0) << st.state;
            // Every clip moves parts the figure has.
            for (const auto& t : clip->tracks) EXPECT_GE(a->skeleton().indexOf(t.part), 0) << t.part;
        }
        // Checked in both directions: an armed look without the Gun object fails, and so does an
        // unarmed look that has one.
        EXPECT_EQ(root.find("Hips/Torso/ArmR/ForearmR/Gun") != nullptr, look.gun != HeldGun::None);
    }
};

TEST_F(FigureBuilderTest, EveryCatalogueEnemyAndCharacterGetsItsOwnCompleteFigure) {
    std::set<std::string> prints;
    int zombies = 0, soldiers = 0;
    for (const auto& e : data.userEnemiesData) {
        // Ends the test before enemyLook is asked for a code that has no look.
        ASSERT_TRUE(hasEnemyLook(e.EnemyCode)) << e.EnemyName;
        const FigureLook look = enemyLook(e.EnemyCode);
        EXPECT_EQ(look.name, e.EnemyName);
        const bool zombie = e.enemyType == forgeon::storage::UserEnemiesData::EnemyType::Zombi;
        EXPECT_EQ(look.kind, zombie ? FigureKind::Zombie : FigureKind::Soldier) << e.EnemyName;
        (zombie ? zombies : soldiers)++;
        GameObject& root = figureOf(look);
        expectCompleteFigure(root, look);
        // The set drops repeats, so two figures with equal fingerprints leave it one short of the
        // number of catalogue entries compared at the end.
        prints.insert(fingerprint(root));
    }
    for (const auto& c : data.userPlayerCharacterData) {
        ASSERT_TRUE(hasCharacterLook(c.CharacterCode)) << c.CharacterName;
        const FigureLook look = characterLook(c.CharacterCode);
        EXPECT_EQ(look.name, c.CharacterName);
        GameObject& root = figureOf(look);
        expectCompleteFigure(root, look);
        prints.insert(fingerprint(root));
    }
    // These counts are fixed, so an enemy added to the catalogue needs its look and also a higher
    // number here.
    EXPECT_EQ(zombies, 3);
    EXPECT_EQ(soldiers, 3);
    // No two looks alike.
    EXPECT_EQ(prints.size(), data.userEnemiesData.size() + data.userPlayerCharacterData.size());
}

TEST_F(FigureBuilderTest, ZombiesHunchAndSoldiersStandUpright) {
    for (const char* code : {"0", "1", "2"}) EXPECT_GT(enemyLook(code).hunch, 10) << code;
    for (const char* code : {"3", "4", "5"}) {
        const FigureLook l = enemyLook(code);
        EXPECT_EQ(l.hunch, 0) << code;
        EXPECT_NE(l.gun, HeldGun::None) << code;
    }
    // The head of a hunched figure is ahead of its hips; a soldier's is above them.
    GameObject& zombie = figureOf(enemyLook("0"));
    GameObject& soldier = figureOf(enemyLook("3"));
    // One frame applies the idle pose; the positions below are read from the posed figures.
    world.frames(1);
    // Measures how far the head is ahead of the hips along world z. A head at 0.30 over hips at
    // 0.05 gives 0.25, which passes the zombie's limit of 0.15 and would fail the soldier's 0.08.
    // Being a difference, it does not depend on where the figure stands.
    auto lean = [](GameObject& root) {
        return root.find("Hips/Torso/Head")->worldPosition().z - root.find("Hips")->worldPosition().z;
    };
    EXPECT_GT(lean(zombie), 0.15f);
    EXPECT_LT(std::abs(lean(soldier)), 0.08f);
}

TEST_F(FigureBuilderTest, TriggersPlayTheirStatesAndDeathsEndLyingDown) {
    GameObject& root = figureOf(enemyLook("3"));
    auto& a = *root.getComponent<engine::Animator>();
    world.frames(1);
    EXPECT_EQ(a.currentState(), "idleStartAnim");
    // Taken in idle before any trigger, as the height the deaths are compared with.
    const float standing = root.find("Hips/Torso/Head")->worldPosition().y;
    for (const auto& st : figure::kStates) {
        // The deaths are left out here and played below, each from idle. The other triggers follow
        // one another a frame apart, so each one has to work from the state the previous one
        // started, not just from idle.
        if (st.state == "deathBack_Anim" || st.state == "deathFront_Anim") continue;
        a.setTrigger(st.trigger);
        world.frames(1);
        EXPECT_EQ(a.currentState(), st.state) << st.trigger;
    }
    for (const char* death : {"deathBack", "deathFront"}) {
        // Goes straight to idle without a trigger, which also gets the figure up again after the
        // first death.
        a.play("idleStartAnim");
        world.frames(1);
        a.setTrigger(death);
        world.seconds(2);
        SCOPED_TRACE(death);
        const float head = root.find("Hips/Torso/Head")->worldPosition().y;
        EXPECT_LT(head, 0.5f);
        EXPECT_GT(standing, 1.5f);
        // It stays down.
        world.seconds(1);
        // The height must be the same a second later, so a death clip has to hold its last pose;
        // one that looped or went back to idle would move the head.
        EXPECT_FLOAT_EQ(root.find("Hips/Torso/Head")->worldPosition().y, head);
    }
}

TEST_F(FigureBuilderTest, HitAndAngryReturnToIdleAtTheirEnd) {
    GameObject& root = figureOf(enemyLook("1"));
    auto& a = *root.getComponent<engine::Animator>();
    for (const char* trigger : {"hit", "angry"}) {
        a.setTrigger(trigger);
        world.frames(1);
        EXPECT_NE(a.currentState(), "idleStartAnim") << trigger;
        // Both clips have to be over within this time, so lengthening either beyond about 1.6
        // seconds fails the next check. Being back in idle also gives the second trigger a clean
        // start.
        world.seconds(1.6);
        EXPECT_EQ(a.currentState(), "idleStartAnim") << trigger;
    }
}

TEST_F(FigureBuilderTest, FiguresOfOneLookShareMeshesAndController) {
    GameObject& a = figureOf(enemyLook("2"));
    GameObject& b = figureOf(enemyLook("2"));
    // Compares the pointers, not the contents: both figures must hold the very same object. A
    // change made to a mesh through one figure would therefore show on all figures of that look.
    EXPECT_EQ(a.getComponent<engine::Animator>()->controller, b.getComponent<engine::Animator>()->controller);
    EXPECT_EQ(a.find("Hips")->getComponent<engine::MeshRenderer>()->customMesh,
              b.find("Hips")->getComponent<engine::MeshRenderer>()->customMesh);
    // A brute is bigger than a runner.
    GameObject& runner = figureOf(enemyLook("1"));
    world.frames(1);
    EXPECT_GT(a.find("Hips/Torso/Head")->worldPosition().y, runner.find("Hips/Torso/Head")->worldPosition().y + 0.2f);
}

TEST(PropMeshes, EveryStuffCodeTheCatalogueOffersHasHeldAndPickupModels) {
    const auto data = catalogue();
    // Holds addresses only to tell meshes apart. This relies on the meshes outliving m in the
    // loop, since a freed address could be given to the next mesh.
    std::set<const engine::Mesh*> distinct;
    for (const auto& w : data.userPlayerWeaponsData) {
        const int code = std::stoi(w.weaponCode);
        EXPECT_TRUE(hasWeaponMesh(code)) << w.weaponName;
        for (WeaponView view : {WeaponView::Held, WeaponView::Pickup}) {
            auto m = weaponMesh(code, view);
            ASSERT_TRUE(m) << w.weaponName;
            EXPECT_GT(m->triangleCount(), 4u) << w.weaponName;
            if (view == WeaponView::Held) distinct.insert(m.get());
        }
    }
    EXPECT_EQ(distinct.size(), data.userPlayerWeaponsData.size());
    // An unknown code is reported as having no model, yet asking for its mesh still yields one, so
    // callers get something to draw.
    EXPECT_FALSE(hasWeaponMesh(77));
    EXPECT_TRUE(weaponMesh(77, WeaponView::Pickup));  // a plain crate
    // Pickups rest on the ground: nothing below it, nothing floating far above it.
    for (int code : {0, 1, 2, 6, 9, 10, 1000, 1001, 1002}) {
        engine::Vec3 lo, hi;
        weaponMesh(code, WeaponView::Pickup)->bounds(lo, hi);
        // The lowest point may lie between -0.0001 and 0.02: the first allows for rounding, the
        // second for a small gap. A model starting at 0.03 would fail.
        EXPECT_GE(lo.y, -1e-4f) << code;
        EXPECT_LT(lo.y, 0.02f) << code;
    }
}

TEST(PropMeshes, PropsAndEffectsAreBuiltOnceAndGlowWhereTheyShould) {
    const std::pair<const char*, engine::SharedMesh> props[] = {
        {"cartridges", cartridgeBoxMesh(1)}, {"grenade", grenadeMesh()}, {"mine", mineMesh()}, {"barrel", barrelMesh()},
        {"food", foodMesh()}, {"water", waterMesh()}, {"bullet", bulletMesh()}, {"flash", muzzleFlashMesh()},
        {"blood", bloodPuffMesh()}, {"dust", dustPuffMesh()}, {"explosion", explosionMesh()}};
    for (const auto& [name, mesh] : props) {
        ASSERT_TRUE(mesh) << name;
        EXPECT_GT(mesh->triangleCount(), 4u) << name;
    }
    // Two calls must return the same pointer, while boxes for different cartridge codes must be
    // separate meshes.
    EXPECT_EQ(barrelMesh(), barrelMesh());
    EXPECT_NE(cartridgeBoxMesh(1), cartridgeBoxMesh(2));
    // One vertex with a positive emissive value is enough to count as glowing.
    auto glows = [](const engine::SharedMesh& m) {
        for (const auto& v : m->vertices)
            if (v.emissive > 0) return true;
        return false;
    };
    EXPECT_TRUE(glows(muzzleFlashMesh()));
    EXPECT_TRUE(glows(explosionMesh()));
    EXPECT_FALSE(glows(barrelMesh()));
    engine::Vec3 lo, hi;
    barrelMesh()->bounds(lo, hi);
    EXPECT_NEAR(hi.y - lo.y, 0.9f, 0.05f);  // a barrel is about 0.9 m tall
}

}  // namespace
