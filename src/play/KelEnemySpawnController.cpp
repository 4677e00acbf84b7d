/*
 * Creates the enemies of a level from its package records and reports the win when every slot is
 * finished. StartOnRealGame reads the package, builds the plan and creates one enemy per slot,
 * with frames between the steps. Deaths come back through GotEnemyDie with the slot's index, and
 * EnemySpawnPlan decides whether the same slot is created again. Creation and death both end in
 * reportWinIfDone, which sends the result to the game controller once.
 */
#include "play/KelEnemySpawnController.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "kit/CharacterDamage.h"
#include "kit/FpsPlayer.h"
#include "kit/KitNames.h"
#include "storage/GameData.h"
#include "storage/IdentityCommon.h"
#include "storage/PreferenceKeys.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "storage/formats/GamePackage.h"

namespace forgeon::play {

namespace {

constexpr const char* kSpawnPositionsRoot = "_EnemiesSpawnPositions";

}  // namespace

const engine::OperationTable& KelEnemySpawnController::operationTable() {
    static const auto table = engine::OperationTable::of<KelEnemySpawnController>({
        {"StartOnRealGame", &KelEnemySpawnController::StartOnRealGame},
        {"GotEnemyDie", &KelEnemySpawnController::GotEnemyDie},
    });
    return table;
}

kit::KelEnemyHuntMode KelEnemySpawnController::getHuntModeAttack(int huntAtMeter) {
    // Only exact distances match: 30 gives HuntAtMeters_30, while 45 falls to the default and
    // hunts from the start.
    switch (huntAtMeter) {
    case 30: return kit::KelEnemyHuntMode::HuntAtMeters_30;
    case 60: return kit::KelEnemyHuntMode::HuntAtMeters_60;
    case 100: return kit::KelEnemyHuntMode::HuntAtMeters_100;
    default: return kit::KelEnemyHuntMode::HuntAtStart;
    }
}

kit::KelEnemyShootMode KelEnemySpawnController::getShootMode(int startShotAtMeter) {
    // Exact values again, but here the default is the longest range: 15 gives ShootAtMeter_100,
    // not a neighbouring step.
    switch (startShotAtMeter) {
    case 2: return kit::KelEnemyShootMode::ShootAtMeter_2;
    case 10: return kit::KelEnemyShootMode::ShootAtMeter_10;
    case 20: return kit::KelEnemyShootMode::ShootAtMeter_20;
    case 50: return kit::KelEnemyShootMode::ShootAtMeter_50;
    default: return kit::KelEnemyShootMode::ShootAtMeter_100;
    }
}

std::string KelEnemySpawnController::getTemplateFromEnemyCode(int enemyCode) const {
    const std::string code = std::to_string(enemyCode);
    // Codes are compared as text, so an authored "07" does not match 7. The first match wins, and
    // an empty result makes create() fail for that slot.
    for (const EnemySpawnGroup& group : enemySpawnGroup)
        if (group.enemyData.EnemyCode == code) return group.enemyData.EnemyTemplate;
    return {};
}

void KelEnemySpawnController::start() {
    if (instantiatePlayerForTesting) startCoroutine(startForTesting());
}

void KelEnemySpawnController::StartOnRealGame() { startCoroutine(startOnRealGame()); }

void KelEnemySpawnController::readPackage() {
    const std::string gameName(engine::Preferences::shared().getString(storage::PreferenceKeys::GAME_NAME));
    auto package = storage::GamePackage::readGame(storage::IdentityCommon::getSetRandUniqueIdentifier(), gameName);
    if (!package.ok()) {
        spdlog::error("The spawner could not read the game package: {}", package.error());
        // Clearing drops entries of an earlier read. With no records the plan stays empty, so no
        // enemy appears and no win is reported.
        dictionaryGameData.clear();
        return;
    }
    dictionaryGameData = package->entries();
    for (const auto& [key, value] : dictionaryGameData) spdlog::debug("{} : {}", key, value);
}

engine::Task KelEnemySpawnController::startOnRealGame() {
    readPackage();
    co_await engine::nextFrame();
    // The level and type come from GameData here, while GameControllerOnPlayGame reads
    // PlayContext; both must name the same level for the enemies to fit the scene.
    currentLevel = storage::GameData::workingOnLevelNumber;
    gameType = storage::GameData::workingOnLevelSceneType;
    co_await engine::nextFrame();
    // Stopping here skips createAll and its win check, so an unreadable record cannot end the
    // level as won.
    if (!buildGroups()) co_return;
    co_await engine::nextFrame();
    createAll();
}

engine::Task KelEnemySpawnController::startForTesting() {
    if (!testPlayerTemplate.empty()) {
        engine::Vec3 at = playerPosition ? playerPosition->worldPosition() : engine::Vec3{};
        engine::Quat turn = playerPosition ? playerPosition->worldRotation() : engine::Quat{};
        if (const engine::Template* t = runtime().resources().findTemplate(testPlayerTemplate)) {
            engine::GameObject& player = runtime().instantiate(*t, at, turn);
            // Set right after creation, a frame before the groups are built, so no enemy of the
            // plan can hurt the test player first.
            if (setPlayerInvulnerable)
                if (kit::FpsPlayer* fps = kit::FpsPlayer::of(player)) fps->invulnerable = true;
        }
    }
    co_await engine::nextFrame();
    if (!buildGroups()) co_return;
    co_await engine::nextFrame();
    createAll();
}

std::vector<std::string> KelEnemySpawnController::getAllEnemiesGroups() const {
    const std::string prefix = storage::GamePackageKeys::levelKeyPrefix(gameType, currentLevel);
    std::vector<std::string> records;
    // Records keep the dictionary's iteration order, which sets the order of the groups and
    // therefore the enemy indices.
    for (const auto& [key, value] : dictionaryGameData)
        if (value.find(storage::kEnemyRecordHead) != std::string::npos && key.find(prefix) != std::string::npos)
            records.push_back(value);
    return records;
}

bool KelEnemySpawnController::buildGroups() {
    // Clearing also restarts the indices at 0. The build is all or nothing: one bad record empties
    // the plan again, even if earlier ones were fine. A level without records still returns true.
    plan.clear();
    for (const std::string& record : getAllEnemiesGroups()) {
        auto detail = getEnemyValue(record);
        if (!detail) {
            spdlog::error("An enemy record of the level cannot be read, no enemy is created: {}", record);
            plan.clear();
            return false;
        }
        spdlog::info("Enemy record: position {}, resurrect {}, spawn {}, hunt {} m, shoot {} m, code {}, type {}, level {}",
                     detail->posOnScene, detail->toResurrectNumber, detail->toSpawnNumber, detail->huntAtMeter,
                     detail->startShotAtMeter, detail->enemyCode, detail->enemyType, detail->level);
        plan.setEnemyValue(*detail);
    }
    return true;
}

void KelEnemySpawnController::createAll() {
    for (auto& group : plan.groups())
        for (auto& slot : group.ToInstantiateDataList) {
            // The index must exist before create(), which copies it onto the enemy. A slot that
            // fails keeps its index.
            plan.assignIndex(slot);
            // A slot that cannot be created counts as finished, so the level stays winnable.
            if (!create(slot)) plan.finishSlot(slot);
        }
    // Needed for the case where no slot could be created: no death will ever be reported, so the
    // win has to be sent from here.
    reportWinIfDone();
}

bool KelEnemySpawnController::create(ToInstantiateData& slot) {
    const std::string templateName = getTemplateFromEnemyCode(slot.enemyCode);
    const engine::Template* t = templateName.empty() ? nullptr : runtime().resources().findTemplate(templateName);
    engine::GameObject* root = engine::find(kSpawnPositionsRoot);
    engine::GameObject* point = root ? root->find(slot.toInstantiatePosition) : nullptr;
    if (!t || !point) {
        spdlog::warn("Enemy slot {} cannot be created ({}), it counts as finished", slot.enemyIdx,
                     !t ? "no template for enemy code " + std::to_string(slot.enemyCode)
                        : "no scene point " + slot.toInstantiatePosition);
        return false;
    }
    engine::GameObject& enemy = runtime().instantiate(*t, point->worldPosition(), point->worldRotation());
    // Inactive children are searched too, so a template whose parts start switched off still
    // receives its modes and index.
    if (auto* ai = enemy.getComponentInChildren<kit::EnemyAI>(engine::IncludeInactive::Yes)) {
        ai->enemyHuntMode = getHuntModeAttack(slot.huntAtMeter);
        ai->enemyShootMode = getShootMode(slot.startShotAtMeter);
    }
    // This index ties the enemy to its slot; a respawned enemy gets the same one, so its next
    // death counts against the same slot.
    if (auto* damage = enemy.getComponentInChildren<kit::CharacterDamage>(engine::IncludeInactive::Yes))
        damage->KelIdxForRespawn = slot.enemyIdx;
    // Counts creations, not slots: a slot that respawns twice adds 3.
    ++created_;
    return true;
}

void KelEnemySpawnController::GotEnemyDie(int enemyIdx) {
    const DeathOutcome outcome = plan.gotEnemyDie(enemyIdx);
    if (outcome == DeathOutcome::Respawn) {
        ToInstantiateData* slot = plan.slotOfIndex(enemyIdx);
        // A respawn that cannot be created finishes the slot at once; otherwise it would wait for
        // a death that cannot come and block the win.
        if (slot && !create(*slot)) plan.finishSlot(*slot);
    }
    reportWinIfDone();
}

void KelEnemySpawnController::reportWinIfDone() {
    if (wonReported_ || !plan.allFinished()) return;
    // Set before the message is sent, and even when no controller is found, so the win is tried
    // once only. With two slots and no respawns, the first death leaves one slot open and the
    // second gets here.
    wonReported_ = true;
    if (engine::GameObject* controller = engine::findWithTag(kit::names::kGameControllerTag))
        controller->sendMessage("gotLevelEnds", true);
}

}  // namespace forgeon::play
