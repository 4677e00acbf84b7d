#include "play/EnemySpawnPlan.h"

#include <charconv>

namespace forgeon::play {

namespace {

std::optional<int> decimal(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<EnemyDataDetail> getEnemyValue(std::string_view recordLine) {
    auto hash = recordLine.find('#');
    if (hash == std::string_view::npos) return std::nullopt;
    std::string_view rest = recordLine.substr(hash + 1);
    int fields[8];
    for (int& field : fields) {
        if (rest.empty()) return std::nullopt;
        auto at = rest.find('@');
        std::string_view piece = rest.substr(0, at);
        rest = at == std::string_view::npos ? std::string_view{} : rest.substr(at + 1);
        auto eq = piece.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        // The value is the text between the first "=" and the next one.
        std::string_view value = piece.substr(eq + 1);
        value = value.substr(0, value.find('='));
        auto parsed = decimal(value);
        if (!parsed) return std::nullopt;
        field = *parsed;
    }
    EnemyDataDetail d;
    d.posOnScene = fields[0];
    d.toResurrectNumber = fields[1];
    d.toSpawnNumber = fields[2];
    d.huntAtMeter = fields[3];
    d.startShotAtMeter = fields[4];
    d.enemyCode = fields[5];
    d.enemyType = fields[6];
    d.level = fields[7];
    return d;
}

std::string spawnPointPath(int group, int slot) {
    return "enemyGroup_" + std::to_string(group) + "/instatiatePos_" + std::to_string(slot);
}

void EnemySpawnPlan::setEnemyValue(const EnemyDataDetail& d) {
    const int k = static_cast<int>(groups_.size());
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
    if (enemyIdx < 0) return nullptr;
    for (auto& group : groups_)
        for (auto& slot : group.ToInstantiateDataList)
            if (slot.enemyIdx == enemyIdx) return &slot;
    return nullptr;
}

DeathOutcome EnemySpawnPlan::gotEnemyDie(int enemyIdx) {
    ToInstantiateData* slot = slotOfIndex(enemyIdx);
    if (!slot || slot->enemyEndsJob) return DeathOutcome::UnknownIndex;
    if (slot->toResurrectNumber < 1) {
        slot->enemyEndsJob = true;
        return DeathOutcome::Finished;
    }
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
