#pragma once
// The spawner's bookkeeping, apart from the scene: enemy records parsed into groups of slots, the
// enemy index given at creation, and what each death report means (respawn the slot or finish it).
// KelEnemySpawnController turns these decisions into scene objects.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forgeon::play {

// One parsed enemy record ("ENEMY_SPAWN_DATA#POS_ON_SCENE=3@RESURRECT_TIMES=1@...").
struct EnemyDataDetail {
    int posOnScene = 0;  // the editor's position number: the scene's spawn group the enemies start at
    int toResurrectNumber = 0;
    int toSpawnNumber = 0;
    int huntAtMeter = 0;
    int startShotAtMeter = 0;
    int enemyCode = 0;
    int enemyType = 0;
    int level = 0;
};

// The record's eight "NAME=integer" fields after the "#", joined by "@"; none when a field is
// missing or is not a decimal integer (then no enemy of the level is created).
std::optional<EnemyDataDetail> getEnemyValue(std::string_view recordLine);

// One enemy slot of a group: created at its scene point, created again after a death while it
// has respawns left, finished after that.
struct ToInstantiateData {
    int enemyCode = 0;
    int toResurrectNumber = 0;
    int alReadyResurrectedNumber = 0;
    std::string toInstantiatePosition;  // path of the scene point below "_EnemiesSpawnPositions"
    int huntAtMeter = 0;
    int startShotAtMeter = 0;
    int enemyType = 0;
    int level = 0;
    int enemyIdx = -1;  // -1 until the slot's first creation
    bool enemyEndsJob = false;
};

struct ToInstantiateDataGroup {
    std::vector<ToInstantiateData> ToInstantiateDataList;
};

// Path of slot i of group k below "_EnemiesSpawnPositions".
std::string spawnPointPath(int group, int slot);
// The spawn group a record's enemies start at: its position number, as the editor places and
// draws it. Only a record with a negative position (no editor writes one) falls back to its place
// in the level's stored order.
int spawnGroupOf(const EnemyDataDetail& detail, int storedIndex);

// What a death report asks of the spawner.
enum class DeathOutcome {
    UnknownIndex,  // no slot holds the index: nothing changes
    Respawn,       // create the slot's enemy again, with the same index
    Finished,      // the slot is done
};

class EnemySpawnPlan {
public:
    // Appends one group for the record: toSpawnNumber slots (none for 0 or less) at the scene's
    // spawn group of the record's position, where the editor showed them.
    void setEnemyValue(const EnemyDataDetail& detail);
    void clear() { groups_.clear(); nextIndex_ = 0; }

    // Gives the slot its enemy index at its first creation (0, 1, 2, ... group by group, slot by
    // slot) and returns it.
    int assignIndex(ToInstantiateData& slot);
    // A death of the enemy with index n: counts it against the slot's respawns.
    DeathOutcome gotEnemyDie(int enemyIdx);
    // Marks a slot finished without a death (its enemy cannot be created).
    void finishSlot(ToInstantiateData& slot) { slot.enemyEndsJob = true; }
    // Every slot of every group is finished; false when there is no slot at all.
    bool allFinished() const;

    ToInstantiateData* slotOfIndex(int enemyIdx);
    std::vector<ToInstantiateDataGroup>& groups() { return groups_; }
    const std::vector<ToInstantiateDataGroup>& groups() const { return groups_; }

private:
    std::vector<ToInstantiateDataGroup> groups_;
    int nextIndex_ = 0;
};

}  // namespace forgeon::play
