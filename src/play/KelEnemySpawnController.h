#pragma once
// Turns the enemy records of the level being played into enemies. It sits on the object tagged
// "Respawn" and is started by the play controller: one group per record, one slot per enemy; each
// enemy is created at its slot's point below "_EnemiesSpawnPositions", created again after a death
// while it has respawns left, and when every slot is finished the level is won.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "kit/EnemyAI.h"
#include "play/EnemySpawnPlan.h"
#include "storage/Environment.h"
#include "storage/GameDataScriptable.h"
#include "storage/OrderedDictionary.h"

namespace forgeon::play {

struct EnemySpawnGroup {
    storage::UserEnemiesData enemyData;
    bool useIt = true;  // not read
};

class KelEnemySpawnController : public engine::Component {
public:
    // ---- authored fields ----
    std::shared_ptr<const storage::GameDataScriptable> gameDataScriptable;
    std::vector<EnemySpawnGroup> enemySpawnGroup;  // the enemies this scene can create
    bool instantiatePlayerForTesting = false;
    std::string testPlayerTemplate;
    engine::ObjectHandle playerPosition;
    bool setPlayerInvulnerable = false;
    std::string gameType{storage::namesOf(storage::Environment::Desert).code};
    int currentLevel = 0;

    // ---- internal ----
    storage::OrderedDictionary dictionaryGameData;
    EnemySpawnPlan plan;

    // The play controller's start (stage 3 of its start sequence).
    void StartOnRealGame();
    // A dying enemy's report, by operation name.
    void GotEnemyDie(int enemyIdx);

    // The level's record lines, in the package's order.
    std::vector<std::string> getAllEnemiesGroups() const;
    // The template of a catalogue enemy code ("07" does not match 7); empty when none.
    std::string getTemplateFromEnemyCode(int enemyCode) const;
    static kit::KelEnemyHuntMode getHuntModeAttack(int huntAtMeter);
    static kit::KelEnemyShootMode getShootMode(int startShotAtMeter);

    bool levelWonReported() const { return wonReported_; }
    int enemiesCreated() const { return created_; }

    void start() override;

    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

private:
    engine::Task startOnRealGame();
    engine::Task startForTesting();
    void readPackage();
    // Rebuilds the plan from the records; false (logged) when a record does not parse.
    bool buildGroups();
    void createAll();
    // Creates the slot's enemy; false when it has no template or its point is missing.
    bool create(ToInstantiateData& slot);
    void reportWinIfDone();

    bool wonReported_ = false;
    int created_ = 0;
};

}  // namespace forgeon::play
