/*
 * Turns stored enemy records into groups of slots and counts the deaths of each slot. A record
 * passes through getEnemyValue and setEnemyValue, assignIndex then numbers the slots, and
 * gotEnemyDie uses that number to find the slot again and choose between respawn and finish.
 * Indices must be given before deaths are reported.
 */
#include "play/EnemySpawnPlan.h"

#include "storage/formats/EnemySpawnRecord.h"
#include "storage/formats/NameFields.h"

namespace forgeon::play {

std::optional<EnemyDataDetail> getEnemyValue(std::string_view recordLine) {
    const auto fields = storage::enemyRecordFields(recordLine);
    // Values are read by position in the returned list, so its order must match the assignments
    // below; entries past the eighth are ignored.
    if (fields.size() < 8) return std::nullopt;
    int values[8];
    for (int i = 0; i < 8; ++i) {
        auto parsed = storage::NameFields::wholeNumber(fields[static_cast<std::size_t>(i)].second);
        if (!parsed) return std::nullopt;
        values[i] = *parsed;
    }
    EnemyDataDetail d;
    d.posOnScene = values[0];
    d.toResurrectNumber = values[1];
    d.toSpawnNumber = values[2];
    d.huntAtMeter = values[3];
    d.startShotAtMeter = values[4];
    d.enemyCode = values[5];
    d.enemyType = values[6];
    d.level = values[7];
    return d;
}

std::string spawnPointPath(int group, int slot) {
    return "enemyGroup_" + std::to_string(group) + "/instatiatePos_" + std::to_string(slot);
}

int spawnGroupOf(const EnemyDataDetail& d, int storedIndex) { return d.posOnScene >= 0 ? d.posOnScene : storedIndex; }

void EnemySpawnPlan::setEnemyValue(const EnemyDataDetail& d) {
    // The fallback is the group count before this one is appended: a third record with position -1
    // gets group 2, and its first slot gets "enemyGroup_2/instatiatePos_0".
    const int k = spawnGroupOf(d, static_cast<int>(groups_.size()));
    ToInstantiateDataGroup group;
    for (int i = 0; i < d.toSpawnNumber; ++i) {
        ToInstantiateData slot;
        slot.enemyCode = d.enemyCode;
        slot.toResurrectNumber = d.toResurrectNumber;
        slot.toInstantiatePosition = spawnPointPath(k, i);
        slot.huntAtMeter = d.huntAtMeter;
        slot.startShotAtMeter = d.startShotAtMeter;
        slot.enemyType = d.enemyType;
        slot.level = d.level;
        group.ToInstantiateDataList.push_back(std::move(slot));
    }
    groups_.push_back(std::move(group));
}

int EnemySpawnPlan::assignIndex(ToInstantiateData& slot) {
    if (slot.enemyIdx < 0) slot.enemyIdx = nextIndex_++;
    return slot.enemyIdx;
}

ToInstantiateData* EnemySpawnPlan::slotOfIndex(int enemyIdx) {
    // Slots not yet created hold -1, so a negative index would match one of them. The pointer
    // returned below points into the group vectors and must not be kept across setEnemyValue or
    // clear.
    if (enemyIdx < 0) return nullptr;
    for (auto& group : groups_)
        for (auto& slot : group.ToInstantiateDataList)
            if (slot.enemyIdx == enemyIdx) return &slot;
    return nullptr;
}

DeathOutcome EnemySpawnPlan::gotEnemyDie(int enemyIdx) {
    ToInstantiateData* slot = slotOfIndex(enemyIdx);
    // A finished slot answers like an unknown one, so a repeated death report changes nothing.
    if (!slot || slot->enemyEndsJob) return DeathOutcome::UnknownIndex;
    if (slot->toResurrectNumber < 1) {
        slot->enemyEndsJob = true;
        return DeathOutcome::Finished;
    }
    // With toResurrectNumber 1, the first death counts 1, which is not above 1, and respawns; the
    // second counts 2 and finishes the slot.
    ++slot->alReadyResurrectedNumber;
    if (slot->alReadyResurrectedNumber > slot->toResurrectNumber) {
        slot->enemyEndsJob = true;
        return DeathOutcome::Finished;
    }
    return DeathOutcome::Respawn;
}

bool EnemySpawnPlan::allFinished() const {
    bool anySlot = false;
    for (const auto& group : groups_)
        for (const auto& slot : group.ToInstantiateDataList) {
            if (!slot.enemyEndsJob) return false;
            anySlot = true;
        }
    return anySlot;
}

}  // namespace forgeon::play
