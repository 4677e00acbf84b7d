// Enemy placement: the position switches, the enemy choice, the drop-downs, records, info and delete.
#include "EnvironmentEditorFixture.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "editor/SpawnMarkerLabels.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerInput.h"
#include "engine/world/WorldPick.h"
#include "engine/ui/RectTransform.h"
#include "scenes/environment/EditorEnemyFigures.h"
#include "scenes/environment/EditorPlayerStart.h"

using namespace envtest;
using forgeon::storage::buildEnemyRecord;

namespace {

std::vector<std::string> records(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.rfind("ENEMY_SPAWN_DATA#", 0) == 0) out.push_back(l);
    return out;
}

}  // namespace

class EnemyPlacement : public EnvironmentEditor {
protected:
    void SetUp() override {
        EnvironmentEditor::SetUp();
        openLevel("ForestScene", "FOREST", 0);
        press("ButtonSetEnemiesPositions");
    }
    // Turns the position on and stores it with the given drop-down indexes.
    void store(int position, int resurrect, int wave, int hunt, int shoot) {
        setSwitch("Toggle_Enemy_" + std::to_string(position), true);
        ASSERT_TRUE(shown("PanelSetEnemy"));
        choose("PanelSetEnemy/DropdownResurrectTimes", resurrect);
        choose("PanelSetEnemy/DropdownHowManyEnemyWave", wave);
        choose("PanelSetEnemy/DropdownHuntAtMeter", hunt);
        if (usable("PanelSetEnemy/DropdownStartShootAtMeter")) choose("PanelSetEnemy/DropdownStartShootAtMeter", shoot);
        press("ButtonSaveOnPanelSetEnemy");
    }
};

TEST_F(EnemyPlacement, PositionWithoutChosenEnemyGivesTheErrorAndWritesNothing) {
    const auto before = levelLines(0);
    setSwitch("Toggle_Enemy_2", true);
    EXPECT_TRUE(modalShown());
    EXPECT_EQ(modalTitle(), "Error!");
    EXPECT_EQ(text("ModalPanel/Question"), "Before Set Enemy You Must Select One");
    EXPECT_FALSE(switchOn("Toggle_Enemy_2"));
    EXPECT_FALSE(shown("PanelSetEnemy"));
    EXPECT_EQ(levelLines(0), before);
}

// The choice can be opened from the positions panel itself, before any position is being edited.
TEST_F(EnemyPlacement, EnemyIsChosenFromThePositionsPanel) {
    EXPECT_TRUE(shown("BasicGameCharacterPositions/ButtonSelectEnemyToUse"));
    chooseEnemy(4);  // Rifleman, a soldier with code 3
    EXPECT_FALSE(shown("ChooseEnemyToUseOnSetEnemies"));
    EXPECT_EQ(editor().workingGameLevelData.currentSelectedEnemyCode, "3");
    EXPECT_EQ(editor().workingGameLevelData.currentEnemyType, forgeon::storage::UserEnemiesData::EnemyType::Soldier);
    // Six catalogue enemies, each with its code; rebuilding the list does not grow it.
    chooseEnemy(1);
    int live = 0;
    engine::GameObject* root = editor().ChooseEnemiesButtonRoot.get();
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (!root->child(i).isDestroyed()) ++live;
    EXPECT_EQ(live, 6);
}

TEST_F(EnemyPlacement, StoringWritesOneRecordPerPositionLastInFile) {
    chooseEnemy(4);
    store(3, 2, 3, 1, 1);
    const std::string expected = buildEnemyRecord({3, 2, 5, 30, 10, 3, 1, 0});
    EXPECT_EQ(levelLines(0).back(), expected);
    EXPECT_EQ(color("Toggle_Enemy_3/TextSaved"), engine::Color::green());
    store(4, 0, 0, 0, 0);
    // Storing position 3 again (the settings of the remembered switch) moves its record to the end.
    setSwitch("Toggle_Enemy_4", false);
    editor().currentSelectedToggleEnemySet = &obj("Toggle_Enemy_3");
    choose("PanelSetEnemy/DropdownResurrectTimes", 0);
    choose("PanelSetEnemy/DropdownHowManyEnemyWave", 0);
    choose("PanelSetEnemy/DropdownHuntAtMeter", 0);
    choose("PanelSetEnemy/DropdownStartShootAtMeter", 0);
    editor().saveEnemySettings();
    const auto recs = records(levelLines(0));
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].find("POS_ON_SCENE=4@"), std::string("ENEMY_SPAWN_DATA#").size());
    EXPECT_EQ(recs[1], buildEnemyRecord({3, 0, 1, 0, 2, 3, 1, 0}));
    EXPECT_EQ(levelLines(0).back(), recs[1]);
}

TEST_F(EnemyPlacement, ZombieCannotChooseAShootingDistance) {
    chooseEnemy(1);  // Walker, a zombie
    setSwitch("Toggle_Enemy_0", true);
    EXPECT_FALSE(usable("PanelSetEnemy/DropdownStartShootAtMeter"));
    press("ButtonExitOnPanelSetEnemy");
    EXPECT_FALSE(switchOn("Toggle_Enemy_0"));
    chooseEnemy(5);
    setSwitch("Toggle_Enemy_1", true);
    EXPECT_TRUE(usable("PanelSetEnemy/DropdownStartShootAtMeter"));
}

TEST_F(EnemyPlacement, RestoringLocksStoredPositionsAndFreesTheOthers) {
    chooseEnemy(4);
    store(5, 0, 0, 0, 0);
    press("ButtonBackFromEnemySettings");
    press("ButtonSetEnemiesPositions");
    EXPECT_TRUE(switchOn("Toggle_Enemy_5"));
    EXPECT_FALSE(usable("Toggle_Enemy_5"));
    EXPECT_EQ(color("Toggle_Enemy_5/TextSaved"), engine::Color::green());
    EXPECT_FALSE(switchOn("Toggle_Enemy_6"));
    EXPECT_TRUE(usable("Toggle_Enemy_6"));
    EXPECT_EQ(color("Toggle_Enemy_6/TextSaved"), engine::Color::red());
}

TEST_F(EnemyPlacement, DeletingPositionOneKeepsTenToNineteen) {
    std::vector<std::string> lines = levelLines(0);
    for (int p : {1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) lines.push_back(buildEnemyRecord({p, 0, 1, 0, 2, 0, 0, 0}));
    writeLevel(0, lines);
    press("ButtonDelete_1");
    EXPECT_EQ(modalTitle(), "Deleting Settings");
    press("ModalPanel/Button2");  // Yes
    const auto recs = records(levelLines(0));
    ASSERT_EQ(recs.size(), 10u);
    for (std::size_t i = 0; i < recs.size(); ++i)
        EXPECT_EQ(recs[i], buildEnemyRecord({static_cast<int>(10 + i), 0, 1, 0, 2, 0, 0, 0}));
    EXPECT_FALSE(switchOn("Toggle_Enemy_1"));
    EXPECT_TRUE(switchOn("Toggle_Enemy_10"));
}

TEST_F(EnemyPlacement, InfoSaysTheRecordInWordsAndItsOkDeletesNothing) {
    std::vector<std::string> lines = levelLines(0);
    lines.push_back(buildEnemyRecord({7, 1, 2, 60, 20, 3, 1, 0}));
    writeLevel(0, lines);
    press("ButtonInfo_6");  // no record: nothing happens
    EXPECT_FALSE(modalShown());
    // A delete question left unanswered, then an info notice answered with Ok: nothing is deleted.
    press("ButtonDelete_7");
    press("ButtonInfo_7");
    EXPECT_EQ(modalTitle(), "Info Detail!");
    EXPECT_EQ(text("ModalPanel/Question"),
              "Position 7: Rifleman · 2 enemies · Hunts at 60 m · Shoots at 20 m · Comes back once");
    press("ModalPanel/Button2");  // Ok
    EXPECT_FALSE(modalShown());
    EXPECT_EQ(records(levelLines(0)).size(), 1u);
    EXPECT_EQ(engine::activeSceneName(), "ForestScene");
}

TEST_F(EnemyPlacement, AnsweredQuestionIsNotActedOnAgain) {
    std::vector<std::string> lines = levelLines(0);
    lines.push_back(buildEnemyRecord({2, 0, 1, 0, 2, 0, 0, 0}));
    lines.push_back(buildEnemyRecord({3, 0, 1, 0, 2, 0, 0, 0}));
    writeLevel(0, lines);
    press("ButtonDelete_2");
    press("ModalPanel/Button3");  // No
    EXPECT_EQ(records(levelLines(0)).size(), 2u);
    // An error notice afterwards is answered with Ok: the refused delete stays refused.
    setSwitch("Toggle_Enemy_4", true);
    EXPECT_EQ(modalTitle(), "Error!");
    press("ModalPanel/Button2");
    EXPECT_EQ(records(levelLines(0)).size(), 2u);
}

TEST_F(EnemyPlacement, PositionsEndAtTheFirstMissingSwitch) {
    std::vector<std::string> lines = levelLines(0);
    lines.push_back(buildEnemyRecord({4, 0, 1, 0, 2, 0, 0, 0}));
    lines.push_back(buildEnemyRecord({6, 0, 1, 0, 2, 0, 0, 0}));
    writeLevel(0, lines);
    engine::destroy(obj("Toggle_Enemy_5"));
    world.frames(1);
    press("ButtonBackFromEnemySettings");
    press("ButtonSetEnemiesPositions");
    EXPECT_TRUE(switchOn("Toggle_Enemy_4"));
    // Switch 6 lies beyond the gap, so the restore never reaches it.
    EXPECT_FALSE(switchOn("Toggle_Enemy_6"));
    EXPECT_EQ(color("Toggle_Enemy_6/TextSaved"), engine::Color::red());
}

// Position n is spawn group n: its marker carries its record, whatever order records were stored in.
TEST_F(EnemyPlacement, EachMarkerShowsTheRecordOfItsOwnPosition) {
    using forgeon::editor::SpawnMarkerLabels;
    chooseEnemy(4);
    store(7, 0, 3, 0, 0);  // five enemies
    store(2, 0, 1, 0, 0);  // two
    struct Case {
        int group, slot;
        const char* text;
        bool used;
    };
    const Case cases[] = {
        {7, 0, "7 \u00b7 Rifleman \u00d75", true}, {2, 0, "2 \u00b7 Rifleman \u00d72", true}, {2, 3, "", true},
        {0, 0, "0", false},             {1, 0, "1", false},
    };
    for (const Case& c : cases) {
        const auto label = SpawnMarkerLabels::labelFor(c.group, c.slot);
        ASSERT_TRUE(label) << c.group;
        EXPECT_EQ(label->text, c.text) << c.group << "/" << c.slot;
        EXPECT_EQ(label->used, c.used) << c.group << "/" << c.slot;
    }
    ASSERT_EQ(SpawnMarkerLabels::placed().count(7), 1u);
    EXPECT_EQ(SpawnMarkerLabels::placed().at(7).enemyCode, "3");
    press("ButtonDelete_7");
    press("ModalPanel/Button2");
    EXPECT_FALSE(SpawnMarkerLabels::labelFor(7, 0)->used);
    EXPECT_TRUE(SpawnMarkerLabels::labelFor(2, 0)->used);
}

// The 3D view: a click on a position's marker does what its switch does, and the stored group
// stands there as its enemy's figures, as many as it holds.
class MarkersInTheView : public EnemyPlacement {
protected:
    // Clicks the screen where the marker of `position` shows.
    void clickMarker(int position) {
        engine::Camera* camera = engine::viewingCamera(world.runtime());
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(camera->gameObject().name(), "EditorCamera") << "the editor looks through its orbit camera";
        const engine::Vec3 at =
            obj("_EnemiesSpawnPositions/enemyGroup_" + std::to_string(position)).worldPosition() + engine::Vec3{0, 1.2f, 0};
        const auto p = engine::projectToReference(*camera, at);
        ASSERT_TRUE(p);
        engine::pointerDownAt(world.runtime(), *p);
        engine::pointerUpAt(world.runtime(), *p);
        world.frames(1);
    }
    int figuresAt(int position) {
        int n = 0;
        obj("_EnemiesSpawnPositions/enemyGroup_" + std::to_string(position)).visit([&](engine::GameObject& o) {
            n += o.name() == forgeon::scenes::EditorEnemyFigures::kFigureName && !o.isDestroyed();
            return true;
        });
        return n;
    }
};

TEST_F(MarkersInTheView, ClickingAMarkerChoosesItsPositionAndItsGroupStandsThere) {
    chooseEnemy(4);
    press("ButtonBackFromEnemySettings");
    ASSERT_FALSE(shown("BasicGameCharacterPositions"));
    clickMarker(5);
    EXPECT_TRUE(shown("BasicGameCharacterPositions")) << "the positions panel opens with the position chosen";
    EXPECT_TRUE(shown("PanelSetEnemy"));
    EXPECT_TRUE(switchOn("Toggle_Enemy_5"));
    EXPECT_FALSE(switchOn("Toggle_Enemy_0"));
    choose("PanelSetEnemy/DropdownHowManyEnemyWave", 2);  // three enemies
    press("ButtonSaveOnPanelSetEnemy");
    press("ButtonBackFromEnemySettings");
    world.frames(1);
    EXPECT_EQ(figuresAt(5), 3);
    EXPECT_EQ(figuresAt(0), 0) << "the first record stands at its own position, not at group 0";
    // A second group; the first keeps its figures.
    clickMarker(9);
    EXPECT_TRUE(switchOn("Toggle_Enemy_9"));
    choose("PanelSetEnemy/DropdownHowManyEnemyWave", 0);  // one
    press("ButtonSaveOnPanelSetEnemy");
    world.frames(1);
    EXPECT_EQ(figuresAt(9), 1);
    EXPECT_EQ(figuresAt(5), 3);
    // A stored position is locked: its marker only shows the panel.
    press("ButtonBackFromEnemySettings");
    const auto before = levelLines(0);
    clickMarker(5);
    EXPECT_TRUE(shown("BasicGameCharacterPositions"));
    EXPECT_FALSE(shown("PanelSetEnemy"));
    EXPECT_EQ(levelLines(0), before);
    // Deleting the record takes its figures away.
    press("ButtonDelete_5");
    press("ModalPanel/Button2");
    world.frames(1);
    EXPECT_EQ(figuresAt(5), 0);
    EXPECT_EQ(figuresAt(9), 1);
}

TEST_F(MarkersInTheView, WithoutAChosenEnemyAMarkerGivesTheSwitchsError) {
    press("ButtonBackFromEnemySettings");
    clickMarker(3);
    EXPECT_TRUE(modalShown());
    EXPECT_EQ(modalTitle(), "Error!");
    EXPECT_FALSE(switchOn("Toggle_Enemy_3"));
}

TEST_F(MarkersInTheView, TheLookPanelStandsBesideTheLevelWhichStillTakesClicks) {
    chooseEnemy(4);
    press("ButtonBackFromEnemySettings");
    press("ButtonSetScene");
    ASSERT_TRUE(shown("PanelSceneSettings"));
    // At the right edge: the middle of the screen, where the level is, stays free.
    const auto* rect = obj("PanelSceneSettings").getComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_GT(rect->worldRect().x, 800.0f);
    // A marker left of the panel is clicked as ever: its position is chosen.
    clickMarker(5);
    EXPECT_TRUE(shown("BasicGameCharacterPositions"));
    EXPECT_TRUE(switchOn("Toggle_Enemy_5"));
}

TEST_F(MarkersInTheView, ThePlayersStartShowsTheChosenCharacterAndEachGroupItsEnemy) {
    using forgeon::editor::SpawnMarkerLabels;
    const auto start = SpawnMarkerLabels::labelFor(SpawnMarkerLabels::kPlayerStartGroup, 0);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->text, "Player start");
    auto figure = [&] { return obj("EditorPlayerStart").find(forgeon::scenes::EditorPlayerStart::kFigureName); };
    EXPECT_NE(figure(), nullptr) << "a figure stands at the start before any choice";
    press("ButtonBackFromEnemySettings");
    press("ButtonSetPlayerToUse");
    press("ButtonPlayerCharacter_2");
    world.frames(1);
    EXPECT_EQ(SpawnMarkerLabels::labelFor(SpawnMarkerLabels::kPlayerStartGroup, 0)->text, "Player start: Heavy");
    EXPECT_EQ(SpawnMarkerLabels::playerCharacter(), "2");
    ASSERT_NE(figure(), nullptr);
}
