/*
 * Checks the spawn plan from text record to finished level, without a scene or engine.
 * getEnemyValue parses a record, setEnemyValue turns it into a group with one slot per enemy, and
 * assignIndex numbers the slots. gotEnemyDie then takes such a number and tells whether that enemy
 * returns. Deaths can be matched to slots once the numbers are assigned, so planOf performs these
 * steps in that order.
 */
#include "play/EnemySpawnPlan.h"

#include <gtest/gtest.h>

namespace {

using forgeon::play::DeathOutcome;
using forgeon::play::EnemyDataDetail;
using forgeon::play::EnemySpawnPlan;
using forgeon::play::getEnemyValue;

// Writes the eight fields in the order the parser expects, since it goes by position. Type and
// level are fixed at 1 and 4, which the parsing test relies on.
std::string record(int pos, int resurrect, int spawn, int hunt = 0, int shoot = 2, int code = 1) {
    return "ENEMY_SPAWN_DATA#POS_ON_SCENE=" + std::to_string(pos) + "@RESURRECT_TIMES=" + std::to_string(resurrect) +
           "@SPAWN_NUMBER=" + std::to_string(spawn) + "@HUNT_AT_METER=" + std::to_string(hunt) +
           "@START_SHOOT_AT_METER=" + std::to_string(shoot) + "@ENEMY_CODE=" + std::to_string(code) +
           "@ENEMY_TYPE=1@LEVEL=4";
}

EnemySpawnPlan planOf(std::initializer_list<std::string> records) {
    EnemySpawnPlan plan;
    for (const std::string& r : records) {
        auto d = getEnemyValue(r);
        // ASSERT cannot be used in a function that returns a value, so the test goes on after a
        // failure and the next line must guard the access.
        EXPECT_TRUE(d) << r;
        if (d) plan.setEnemyValue(*d);
    }
    // Numbering starts after all records are in and runs on from group to group. The slots are
    // taken by reference because the index is written into them.
    for (auto& g : plan.groups())
        for (auto& s : g.ToInstantiateDataList) plan.assignIndex(s);
    return plan;
}

TEST(EnemySpawnPlan, ParsesTheEightFieldsByPosition) {
    auto d = getEnemyValue(record(7, 2, 3, 60, 10, 5));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->posOnScene, 7);
    EXPECT_EQ(d->toResurrectNumber, 2);
    EXPECT_EQ(d->toSpawnNumber, 3);
    EXPECT_EQ(d->huntAtMeter, 60);
    EXPECT_EQ(d->startShotAtMeter, 10);
    EXPECT_EQ(d->enemyCode, 5);
    EXPECT_EQ(d->enemyType, 1);
    EXPECT_EQ(d->level, 4);
}

TEST(EnemySpawnPlan, RefusesMalformedRecords) {
    // In turn: no fields, too few fields, a value that is no number, a field without an equals
    // sign and an empty value. The last three have all eight fields, so nothing but the one bad
    // field can be the cause.
    const char* bad[] = {
        "ENEMY_SPAWN_DATA",
        "ENEMY_SPAWN_DATA#POS_ON_SCENE=1@RESURRECT_TIMES=0",
        "ENEMY_SPAWN_DATA#POS_ON_SCENE=x@RESURRECT_TIMES=0@SPAWN_NUMBER=1@HUNT_AT_METER=0@START_SHOOT_AT_METER=2@ENEMY_CODE=1@ENEMY_TYPE=0@LEVEL=0",
        "ENEMY_SPAWN_DATA#POS_ON_SCENE=1@RESURRECT_TIMES@SPAWN_NUMBER=1@HUNT_AT_METER=0@START_SHOOT_AT_METER=2@ENEMY_CODE=1@ENEMY_TYPE=0@LEVEL=0",
        "ENEMY_SPAWN_DATA#POS_ON_SCENE=1@RESURRECT_TIMES=@SPAWN_NUMBER=1@HUNT_AT_METER=0@START_SHOOT_AT_METER=2@ENEMY_CODE=1@ENEMY_TYPE=0@LEVEL=0",
    };
    for (const char* line : bad) EXPECT_FALSE(getEnemyValue(line)) << line;
}

// Enemies start where the editor placed and drew them: the spawn group of the record's position.
TEST(EnemySpawnPlan, GroupsStartAtTheirPositionAndIndicesRunInRecordOrder) {
    // Position 5 comes before 2 on purpose: groups keep record order and are not sorted. Slot
    // numbers in the path restart at 0 in each group, while enemy indices run on, 0 and 1, then 2
    // to 4.
    EnemySpawnPlan plan = planOf({record(5, 0, 2), record(2, 0, 3)});
    ASSERT_EQ(plan.groups().size(), 2u);
    const auto& first = plan.groups()[0].ToInstantiateDataList;
    const auto& second = plan.groups()[1].ToInstantiateDataList;
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(first[1].toInstantiatePosition, "enemyGroup_5/instatiatePos_1");
    EXPECT_EQ(second[2].toInstantiatePosition, "enemyGroup_2/instatiatePos_2");
    EXPECT_EQ(first[0].enemyIdx, 0);
    EXPECT_EQ(first[1].enemyIdx, 1);
    EXPECT_EQ(second[0].enemyIdx, 2);
    EXPECT_EQ(second[2].enemyIdx, 4);
}

TEST(EnemySpawnPlan, AnEmptyGroupAndANegativePosition) {
    // A negative position (no editor writes one) falls back to the record's place in stored order.
    EnemySpawnPlan plan = planOf({record(1, 0, 0), record(-3, 0, 1)});
    ASSERT_EQ(plan.groups().size(), 2u);
    EXPECT_TRUE(plan.groups()[0].ToInstantiateDataList.empty());
    EXPECT_EQ(plan.groups()[1].ToInstantiateDataList[0].toInstantiatePosition, "enemyGroup_1/instatiatePos_0");
}

TEST(EnemySpawnPlan, EachEnemyComesBackResurrectTimesAndTheLastDeathWins) {
    // Two returns mean three lives each, so three enemies take 3 * 3 = 9 deaths. The plan must be
    // unfinished before every one of them, the ninth included.
    EnemySpawnPlan plan = planOf({record(1, 2, 3)});
    int deaths = 0;
    for (int round = 0; round < 3; ++round)
        for (int idx = 0; idx < 3; ++idx) {
            EXPECT_FALSE(plan.allFinished());
            DeathOutcome outcome = plan.gotEnemyDie(idx);
            ++deaths;
            EXPECT_EQ(outcome, round < 2 ? DeathOutcome::Respawn : DeathOutcome::Finished) << "round " << round;
        }
    EXPECT_EQ(deaths, 9);
    EXPECT_TRUE(plan.allFinished());
}

TEST(EnemySpawnPlan, NoResurrectFinishesAtOnceAndUnknownIndicesChangeNothing) {
    EnemySpawnPlan plan = planOf({record(1, 0, 1)});
    // With one slot, 0 is the sole valid index. A wrong one must neither use up a life nor finish
    // the level.
    EXPECT_EQ(plan.gotEnemyDie(7), DeathOutcome::UnknownIndex);
    EXPECT_EQ(plan.gotEnemyDie(-1), DeathOutcome::UnknownIndex);
    EXPECT_FALSE(plan.allFinished());
    EXPECT_EQ(plan.gotEnemyDie(0), DeathOutcome::Finished);
    EXPECT_TRUE(plan.allFinished());
}

TEST(EnemySpawnPlan, LevelWithoutSlotsIsNeverWon) {
    // Asking whether all of no slots are finished would naturally give true, and such a level
    // would be won at once. Both an empty plan and a group without enemies must give false.
    EXPECT_FALSE(planOf({}).allFinished());
    EXPECT_FALSE(planOf({record(1, 0, 0)}).allFinished());
}

}  // namespace
