/*
 * Checks how stored numbers are turned into enemy behaviour modes and how an enemy code is matched
 * to its template. The mode lookups are static and are tested through tables, while the template
 * lookup needs a spawner component in a test world with its spawn group filled in. Values without
 * an exact match end in a fixed fallback.
 */
#include "play/KelEnemySpawnController.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

namespace {

using forgeon::play::KelEnemySpawnController;
using kit::KelEnemyHuntMode;
using kit::KelEnemyShootMode;

TEST(SpawnModes, StoredDistancesMapToTheirModes) {
    // Distances are matched exactly and not rounded to the nearest mode: 45 lies between 30 and
    // 60, yet it gives HuntAtStart, as a negative value does.
    const std::pair<int, KelEnemyHuntMode> hunts[] = {
        {0, KelEnemyHuntMode::HuntAtStart},      {30, KelEnemyHuntMode::HuntAtMeters_30},
        {60, KelEnemyHuntMode::HuntAtMeters_60}, {100, KelEnemyHuntMode::HuntAtMeters_100},
        {45, KelEnemyHuntMode::HuntAtStart},     {-30, KelEnemyHuntMode::HuntAtStart}};
    for (const auto& [metres, mode] : hunts) EXPECT_EQ(KelEnemySpawnController::getHuntModeAttack(metres), mode) << metres;
    // The fallback here is the longest distance, so 7 does not become 10, and 0 gives
    // ShootAtMeter_100 as well.
    const std::pair<int, KelEnemyShootMode> shots[] = {
        {2, KelEnemyShootMode::ShootAtMeter_2},   {10, KelEnemyShootMode::ShootAtMeter_10},
        {20, KelEnemyShootMode::ShootAtMeter_20}, {50, KelEnemyShootMode::ShootAtMeter_50},
        {100, KelEnemyShootMode::ShootAtMeter_100}, {7, KelEnemyShootMode::ShootAtMeter_100},
        {0, KelEnemyShootMode::ShootAtMeter_100}};
    for (const auto& [metres, mode] : shots) EXPECT_EQ(KelEnemySpawnController::getShootMode(metres), mode) << metres;
}

TEST(SpawnModes, TemplatesAreFoundByTheCodesExactText) {
    testsupport::TestWorld world;
    auto& spawner = world.runtime().createObject("_EnemySpawner").addComponent<KelEnemySpawnController>();
    forgeon::storage::UserEnemiesData walker;
    walker.EnemyCode = "07";
    walker.EnemyTemplate = "EnemyZombieWalker";
    forgeon::storage::UserEnemiesData rifleman;
    rifleman.EnemyCode = "3";
    rifleman.EnemyTemplate = "EnemySoldierRifleman";
    spawner.enemySpawnGroup = {{walker, true}, {rifleman, true}};
    // The number is compared as text, so a code stored with a leading zero never matches; a failed
    // lookup gives an empty string.
    EXPECT_EQ(spawner.getTemplateFromEnemyCode(7), "") << "\"07\" is not the text of 7";
    EXPECT_EQ(spawner.getTemplateFromEnemyCode(3), "EnemySoldierRifleman");
}

}  // namespace
