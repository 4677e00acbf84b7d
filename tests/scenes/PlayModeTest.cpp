// Play mode in a real environment scene: the intro, the start, the equipment the level allows, the
// spawned enemies with their respawns, the win recorded, the loss after the death fade.
#include <algorithm>
#include <filesystem>

#include "EnvironmentEditorFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "kit/CharacterDamage.h"
#include "kit/DeathFade.h"
#include "kit/EnemyAI.h"
#include "kit/FpsInput.h"
#include "kit/FpsPlayer.h"
#include "kit/HitScan.h"
#include "kit/KitAgent.h"
#include "kit/KitEffects.h"
#include "kit/KitRig.h"
#include "kit/Weapon.h"
#include "kit/WeaponList.h"
#include "play/GameControllerOnPlayGame.h"
#include "play/KelEnemySpawnController.h"
#include "play/TopViewSwitch.h"
#include "scenes/play/PlayTemplates.h"
#include "storage/RaceDoneList.h"
#include "support/LogCapture.h"
#include "storage/formats/EnemySpawnRecord.h"
#include "storage/formats/GamePackage.h"

using namespace envtest;

namespace {

using forgeon::play::GameControllerOnPlayGame;
using forgeon::storage::PlayContext;

// Builds one enemy line of a level in the package's own record format. Read the arguments as
// position, respawns, number to spawn, enemy code: record(3, 1, 2, 0) asks for two enemies of code
// 0 at position 3 that each come back once, so four kills finish it. With the default hunt of 0
// the enemies go after the player from the start.
std::string record(int pos, int resurrect, int spawn, int code, int hunt = 0, int shoot = 2) {
    forgeon::storage::EnemySpawnValues v;
    v.position = pos;
    v.resurrectTimes = resurrect;
    v.spawnNumber = spawn;
    v.huntAtMeter = hunt;
    v.startShootAtMeter = shoot;
    v.enemyCode = code;
    return forgeon::storage::buildEnemyRecord(v);
}

// Every environment scene with its scene-type code.
constexpr std::pair<const char*, const char*> kEnvironments[] = {
    {"DesertScene", "DESERT"},     {"ForestScene", "FOREST"}, {"CaveScene", "CAVE"},      {"VillageScene", "VILLAGE"},
    {"MountainScene", "MOUNTAIN"}, {"SwampScene", "SWAMP"},   {"VolcanoScene", "VOLCANO"}};

// Runs a level the way a player meets it: playLevel or playGame writes a package, sets the play
// context and opens the scene at its introduction, and start presses the start button. The player
// and the enemies exist only after start, so call the helpers in that order; killEveryEnemy before
// it finds nobody and returns 0.
class PlayMode : public EnvironmentEditor {
protected:
    // Writes the package of a one-level forest game and opens the level in play mode.
    void playLevel(const std::vector<std::string>& levelLines, const std::string& scene = "ForestScene",
                   const std::string& type = "FOREST") {
        // The level index is always 0 here, so the package's total is 1 and the level counts as
        // the last one.
        playGame({{type, levelLines}}, 0, scene);
    }
    // Writes the package of a game with these levels (scene type and lines each) and opens level
    // `level` in play mode.
    void playGame(const std::vector<std::pair<std::string, std::vector<std::string>>>& levels, int level,
                  const std::string& scene) {
        // Each level line becomes its own entry, keyed by scene type, level index and line index.
        // The line index restarts with each level: the second line of a first forest level is
        // FOREST_LEVEL_DATA_0_1, and the only line of a cave level after it is
        // CAVE_LEVEL_DATA_1_0.
        forgeon::storage::PackageEntries entries;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            int j = 0;
            for (const std::string& line : levels[i].second)
                entries.put(levels[i].first + "_LEVEL_DATA_" + std::to_string(i) + "_" + std::to_string(j++), line);
        }
        entries.put("EXT_DATA_INFO_LEVEL_INTRO_CODE_0", "Clear the forest");
        // The total is what the introduction shows after the slash and what decides whether the
        // won panel offers a next level.
        entries.put("EXT_DATA_INFO_TOTAL_LEVELS_NUMBER", std::to_string(levels.size()));
        ASSERT_TRUE(forgeon::storage::GamePackage(entries).write(std::string(kIdentifier) + "_GAME_COMPLETE_" + kGame).ok());
        const std::string& type = levels[static_cast<std::size_t>(level)].first;
        // The context is static and must be complete before openLevel, because the opened scene
        // has to find the package and its level through it. The identifier and game name must
        // match those in the file name written above.
        forgeon::storage::GameData::isGameInPlayMode = true;
        PlayContext::GameUniqueIdentifier = kIdentifier;
        PlayContext::GameName = kGame;
        PlayContext::CurrentGameLevelCode = level;
        PlayContext::CurrentGameTypeCode = type;
        openLevel(scene, type, level);
    }
    std::string sceneToLoad() { return engine::Preferences::shared().getString("SCENE_TOLOAD"); }
    // Kills every enemy through its respawns; the kills made.
    int killEveryEnemy() {
        // Counts blows, not deaths: each blow of 1000 is meant to kill. An enemy with r respawns
        // needs r + 1 rounds, so four rounds are enough for up to three respawns; with more, some
        // would still be alive on return. For two enemies with one respawn and one with none, the
        // rounds give 3 and then 2, so 5.
        int kills = 0;
        for (int round = 0; round < 4 && !livingEnemies().empty(); ++round) {
            for (kit::CharacterDamage* enemy : livingEnemies()) {
                enemy->ApplyDamage(1000);
                ++kills;
            }
            // Respawned enemies need this time to appear. Without it the next round could find
            // nobody alive and end the loop too early.
            world.seconds(0.2);
        }
        return kills;
    }
    GameControllerOnPlayGame& play() { return *obj("GameController").getComponent<GameControllerOnPlayGame>(); }
    std::vector<kit::CharacterDamage*> livingEnemies() {
        std::vector<kit::CharacterDamage*> alive;
        // Requiring an EnemyAI on the same object leaves out anything else that can take damage.
        // The order of the result is not fixed, so a test that needs the order of the records must
        // sort it.
        for (auto* d : engine::findObjectsOfType<kit::CharacterDamage>())
            if (d->isAlive() && d->gameObject().getComponent<kit::EnemyAI>()) alive.push_back(d);
        return alive;
    }
    void start() {
        press("ButtonStartGame");
        // Half a second lets the start finish and the enemies spawn, so tests can look for them
        // right after this call.
        world.seconds(0.5);
    }
};

TEST_F(PlayMode, IntroShowsTheLevelAndStartPlacesThePlayerWithItsEquipment) {
    playLevel({"SCENE_NAME_TYPE=FOREST", "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=0",
               "PLAYERS_STUFF_CARTRIGE_NUMB_FOR_CODE_0=2", "USE_FOG_ON_SCENE=TRUE"});
    EXPECT_EQ(text("playScene_TextGamelevelValue"), "1 / 1");
    EXPECT_EQ(text("playScene_TextGameIntroValue"), "Clear the forest");
    EXPECT_EQ(text("playScene_TextGameNameValue"), kGame);
    EXPECT_TRUE(world.runtime().renderSettings().fog);
    EXPECT_EQ(kit::FpsPlayer::find(), nullptr);

    start();
    ASSERT_NE(kit::FpsPlayer::find(), nullptr);
    ASSERT_NE(kit::FpsPlayer::find()->weapons(), nullptr);
    // Goes through the whole weapon list, not just what the level allows, so a weapon added with a
    // sound name that has no wav file in the source tree fails here.
    for (kit::Weapon* w : kit::FpsPlayer::find()->weapons()->weapons())
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(FORGEON_SOURCE_DIR) / "assets" / "sounds" /
                                            (w->shotSound + ".wav")))
            << w->gameObject().name() << " fires silently";
    EXPECT_FALSE(shown("PanelTopView"));
    EXPECT_TRUE(shown("PanelGameStartedInfo"));
    EXPECT_EQ(text("TextStandAloneInfo"), GameControllerOnPlayGame::kDesktopStartHint) << "the keys of a desktop";
    EXPECT_TRUE(shown("Pickup_0")) << "the level allows the pistol";
    EXPECT_FALSE(shown("Pickup_1"));
    // Cartridge pickups are numbered from 0, so an amount of 2 for code 0 stops at Cartridge_0_1
    // and Cartridge_0_2 must stay hidden.
    EXPECT_TRUE(shown("Cartridge_0_1"));
    EXPECT_FALSE(shown("Cartridge_0_2")) << "two cartridge pickups";
    EXPECT_EQ(world.tryObject("Pickup_9"), nullptr) << "survivor supplies are removed outside survivor mode";
    EXPECT_EQ(world.tryObject("animatedStartingCamera"), nullptr);
    world.seconds(6);
    EXPECT_FALSE(shown("PanelGameStartedInfo"));
    EXPECT_NE(world.tryObject("MiniMap"), nullptr);
}

TEST_F(PlayMode, EveryEnemyComesBackItsRespawnsThenTheWinIsShownAndRecorded) {
    // Two enemies with one respawn and one enemy with none: three are created at the start, and
    // five kills are needed to win.
    playLevel({"SCENE_NAME_TYPE=FOREST", record(3, 1, 2, 0), record(5, 0, 1, 3)});
    start();
    world.seconds(0.5);
    auto& spawner = *world.object("_EnemySpawner").getComponent<forgeon::play::KelEnemySpawnController>();
    EXPECT_EQ(spawner.enemiesCreated(), 3);
    // A shot at an enemy shows blood where it hits, for a moment; one into the ground, dust.
    kit::CharacterDamage* target = livingEnemies().front();
    // An enemy's position is at its feet, so 1.2 up aims at the body. The first shot starts 6
    // units away along z and flies straight back at it; the second starts 30 units to the side and
    // points down, so that it meets the ground and not the enemy.
    const engine::Vec3 chest = target->gameObject().worldPosition() + engine::Vec3{0, 1.2f, 0};
    ASSERT_TRUE(kit::HitScan::shoot(chest + engine::Vec3{0, 0, 6}, {0, 0, -1}, 20, 1, nullptr));
    kit::HitScan::shoot(chest + engine::Vec3{30, 0, 0}, {0, -1, 0}, 20, 1, nullptr);
    world.frames(1);
    EXPECT_NE(world.tryObject("EffectBlood"), nullptr);
    EXPECT_NE(world.tryObject("EffectDust"), nullptr);
    EXPECT_NE(world.tryObject("EffectTracer"), nullptr) << "the shot's path shows";
    world.seconds(0.6);
    EXPECT_EQ(world.tryObject("EffectBlood"), nullptr);
    EXPECT_EQ(killEveryEnemy(), 5) << "two walkers twice, one rifleman once";
    EXPECT_TRUE(spawner.levelWonReported());
    EXPECT_FALSE(shown("PanelGameEndsWon"));
    // The win is reported with the last kill, but the panel follows about five seconds later,
    // hence the check that it is still hidden before this wait.
    world.seconds(5.2);
    EXPECT_TRUE(shown("PanelGameEndsWon"));
    EXPECT_EQ(kit::FpsPlayer::find(), nullptr) << "the player is removed at the end";
    auto list = forgeon::storage::RaceDoneList::getRaceDoneList();
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(*list, (forgeon::storage::StringList{"0#0", "0#1"}));
    press("ButtonBackFromWinnerPanel");
    world.frames(3);
    EXPECT_EQ(engine::Preferences::shared().getString("SCENE_TOLOAD"), "MainMenuAnimated");
}

TEST_F(PlayMode, TheWonPanelCountsTheFightAndOpensTheNextLevelsIntroductionOrThisLevelAgain) {
    const std::vector<std::string> forest = {"SCENE_NAME_TYPE=FOREST", record(3, 0, 1, 0)};
    playGame({{"FOREST", forest}, {"CAVE", {"SCENE_NAME_TYPE=CAVE"}}}, 0, "ForestScene");
    EXPECT_EQ(text("playScene_TextGamelevelValue"), "1 / 2");
    start();
    world.seconds(0.5);
    // The player's pistol: one shot that strikes the walker (too weak to kill it), one into the sky.
    kit::Weapon* pistol = kit::FpsPlayer::find()->weapons()->weapons().front();
    // The pistol is set up by hand instead of being picked up. No spread makes the aimed shot
    // certain to go where it points, and the tiny damage keeps the walker alive, so that
    // killEveryEnemy still has exactly one enemy to beat.
    pistol->owned = true;
    pistol->roundsInMagazine = 5;
    pistol->damage = 0.01f;
    pistol->spreadDegrees = 0;
    kit::CharacterDamage* walker = livingEnemies().front();
    const engine::Vec3 chest = walker->gameObject().worldPosition() + engine::Vec3{0, 1.2f, 0};
    const engine::Vec3 from = chest + engine::Vec3{0, 0, 4};
    ASSERT_EQ(pistol->fire(from, chest - from, nullptr), kit::Weapon::FireResult::Fired);
    // The second shot must come back as Fired too, so the pistol gets a second to be ready again.
    world.seconds(1.0);
    ASSERT_EQ(pistol->fire(from, {0, 1, 0}, nullptr), kit::Weapon::FireResult::Fired);
    // These kills go through ApplyDamage and not through a weapon, so they add to the enemies
    // beaten but not to the shots: the panel still reads one hit out of two.
    EXPECT_EQ(killEveryEnemy(), 1);
    world.seconds(5.2);
    ASSERT_TRUE(shown("PanelGameEndsWon"));
    const std::string stats = text("PanelGameEndsWon/TextLevelStats");
    // The first 19 characters end with the tens digit of the seconds. Index 19 holds the last
    // digit, which depends on the exact timing and is left unchecked, and the rest is compared
    // from index 20. The fight must therefore stay under ten seconds.
    EXPECT_EQ(stats.substr(0, 19), "Level 1   Time 00:0") << stats;
    EXPECT_EQ(stats.substr(20), "   Enemies beaten 1   Hits 1 / 2") << stats;
    EXPECT_TRUE(shown("ButtonNextLevel"));
    EXPECT_TRUE(shown("ButtonPlayAgain"));
    EXPECT_TRUE(shown("ButtonBackFromWinnerPanel"));

    press("ButtonPlayAgain");
    world.frames(3);
    EXPECT_EQ(sceneToLoad(), "ForestScene");
    EXPECT_EQ(PlayContext::CurrentGameLevelCode, 0);

    // The next level opens in its own environment, at its introduction with its own picture.
    playGame({{"FOREST", forest}, {"CAVE", {"SCENE_NAME_TYPE=CAVE"}}}, 0, "ForestScene");
    start();
    killEveryEnemy();
    world.seconds(5.4);
    ASSERT_TRUE(shown("ButtonNextLevel"));
    press("ButtonNextLevel");
    world.frames(3);
    EXPECT_EQ(sceneToLoad(), "CaveScene");
    EXPECT_EQ(PlayContext::CurrentGameLevelCode, 1);
    EXPECT_EQ(PlayContext::CurrentGameTypeCode, "CAVE");
    // The button only names the scene to load and moves the context on to level 1. The test loads
    // that scene itself, skipping the loading scene, and the introduction then reads its level
    // from the context.
    world.runtime().loadSceneNow("CaveScene");
    world.frames(2);
    EXPECT_TRUE(shown("PanelTopView"));
    EXPECT_EQ(text("playScene_TextGamelevelValue"), "2 / 2");
    auto picture = world.object("RawImageLevelImage").getComponent<engine::RawImage>()->texture;
    ASSERT_NE(picture, nullptr);
    // Compares pointers, not pixels: the resources hand out one shared picture per name, so
    // equality means the image shows that very picture.
    EXPECT_EQ(picture, world.runtime().resources().picture("level_cave")) << "the cave's own picture";
    EXPECT_NE(picture, world.runtime().resources().picture("level_desert"));
}

TEST_F(PlayMode, TheLastLevelsWonPanelOffersNoNextLevel) {
    playLevel({"SCENE_NAME_TYPE=FOREST", record(3, 0, 1, 0)});
    start();
    killEveryEnemy();
    world.seconds(5.4);
    ASSERT_TRUE(shown("PanelGameEndsWon"));
    EXPECT_FALSE(shown("ButtonNextLevel"));
    EXPECT_TRUE(shown("ButtonPlayAgain"));
}

TEST_F(PlayMode, ThePlayersDeathShowsTheLostPanelAfterTheFadeAndRecordsNothing) {
    playLevel({"SCENE_NAME_TYPE=FOREST", record(1, 0, 1, 0)});
    start();
    kit::FpsPlayer* player = kit::FpsPlayer::find();
    ASSERT_NE(player, nullptr);
    // This first blow must have no effect. Only after the spawn protection has run out does the
    // same damage kill the player.
    player->applyDamage(10000);
    EXPECT_FALSE(player->isDead()) << "a fair start: nothing hurts at first";
    world.seconds(forgeon::scenes::kSpawnProtectionSeconds);
    player->applyDamage(10000);
    // At 60 frames a second this allows ten seconds for the fade. The level counts as ended by the
    // time it completes, before any panel shows.
    ASSERT_TRUE(world.framesUntil([] { auto* f = kit::DeathFade::find(); return f && f->complete(); }, 600));
    EXPECT_TRUE(play().levelEnded());
    // The two waits bracket the delay of the lost panel: still hidden 4.8 seconds after the fade,
    // visible at 5.2.
    world.seconds(4.8);
    EXPECT_FALSE(shown("PanelGameEndsLose"));
    world.seconds(0.4);
    EXPECT_TRUE(shown("PanelGameEndsLose"));
    EXPECT_FALSE(world.object("PanelGameEndsWon").activeSelf());
    EXPECT_FALSE(forgeon::storage::StorageCommon::fileExists("raceDoneList"));
    const std::string stats = text("PanelGameEndsLose/TextLevelStats");
    EXPECT_EQ(stats.rfind("Level 1   Time 00:0", 0), 0u) << stats;
    EXPECT_EQ(stats.substr(20), "   Enemies beaten 0   Hits 0 / 0") << stats;
    EXPECT_TRUE(shown("ButtonBackFromLosePanel"));
    press("ButtonTryAgain");
    world.frames(3);
    EXPECT_EQ(sceneToLoad(), "ForestScene");
    EXPECT_EQ(PlayContext::CurrentGameLevelCode, 0);
}

TEST_F(PlayMode, TheEndPanelsCountsReadInTheChosenLanguage) {
    // The language is chosen before the level opens, and both values are stored as strings,
    // including the switch.
    engine::Preferences::shared().setString("USE_LANGUAGE_CODE", "true");
    engine::Preferences::shared().setString("LANGUAGE_CODE", "de");
    playLevel({"SCENE_NAME_TYPE=FOREST", record(1, 0, 1, 0)});
    start();
    world.seconds(forgeon::scenes::kSpawnProtectionSeconds);
    kit::FpsPlayer::find()->applyDamage(10000);
    // Up to 15 seconds, since both the death fade and the delay of the panel after it have to
    // pass.
    ASSERT_TRUE(world.framesUntil([&] { return shown("PanelGameEndsLose"); }, 900));
    const std::string stats = text("PanelGameEndsLose/TextLevelStats");
    EXPECT_EQ(stats.rfind("Level 1   Zeit 00:0", 0), 0u) << stats;
    // "Zeit" is as long as "Time", so the counts still begin at index 20 in German.
    EXPECT_EQ(stats.substr(20), "   Besiegte Gegner 0   Treffer 0 / 0") << stats;
}

TEST(LevelStatsText, TimeIsWrittenInMinutesAndSecondsAndHoursOnlyWhenThereAreAny) {
    const struct {
        double seconds;
        // The edges of the format: 59.99 is cut down to 59 and not rounded up to a minute, 3599 is
        // the last value without hours, 7205 gives hours without a leading zero, and a negative
        // time reads as zero. The level passed as 2 counts from 0 and is written as Level 3.
        const char* time;
    } cases[] = {{0, "00:00"}, {59.99, "00:59"}, {61, "01:01"}, {3599, "59:59"}, {3600 * 2 + 5, "2:00:05"}, {-3, "00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(GameControllerOnPlayGame::levelStatsText(2, c.seconds, 7, 3, 9),
                  std::string("Level 3   Time ") + c.time + "   Enemies beaten 7   Hits 3 / 9");
}

TEST_F(PlayMode, TheLifeBarShowsThePlayersHitPoints) {
    playLevel({"SCENE_NAME_TYPE=FOREST"});
    start();
    kit::FpsPlayer* player = kit::FpsPlayer::find();
    ASSERT_NE(player, nullptr);
    auto* bar = obj("PanelPlayerLife/SliderPlayerLife").getComponent<engine::Slider>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), player->maxHitPoints);
    world.seconds(forgeon::scenes::kSpawnProtectionSeconds);
    // The bar is compared without running a frame, so taking damage has to update it directly.
    // Healing is allowed one frame to show.
    player->applyDamage(30);
    EXPECT_EQ(bar->value(), player->hitPoints) << "the hit moves the bar at once";
    EXPECT_LT(bar->value(), player->maxHitPoints);
    player->heal(10);
    world.frames(1);
    EXPECT_EQ(bar->value(), player->hitPoints) << "healing shows too";
}

// The distances chosen in the enemy panel are the ones the spawned enemies act on.
TEST_F(PlayMode, SpawnedEnemiesTakeTheHuntAndShootDistancesOfTheirRecord) {
    playLevel({"SCENE_NAME_TYPE=FOREST", record(1, 0, 1, 3, 100, 50), record(2, 0, 1, 0, 30, 2),
               record(3, 0, 1, 0, 0, 2)});
    start();
    world.seconds(0.5);
    std::vector<kit::EnemyAI*> ais;
    for (kit::CharacterDamage* e : livingEnemies()) ais.push_back(e->gameObject().getComponent<kit::EnemyAI>());
    ASSERT_EQ(ais.size(), 3u);
    // Sorting by the index that ties an enemy to its record puts the enemies in the order of the
    // records above, so ais[0] is the one with distances 100 and 50.
    std::sort(ais.begin(), ais.end(), [](kit::EnemyAI* a, kit::EnemyAI* b) {
        return a->gameObject().getComponent<kit::CharacterDamage>()->KelIdxForRespawn <
               b->gameObject().getComponent<kit::CharacterDamage>()->KelIdxForRespawn;
    });
    EXPECT_EQ(ais[0]->noticeRange, 100);
    EXPECT_EQ(ais[0]->shootingRange, 50);
    EXPECT_GE(ais[0]->sightDistance, 100) << "it sees as far as it hunts";
    // A hunt distance above 0 makes the enemy wait until the player is within that range; 0
    // switches hunting on at once, as the third enemy shows.
    EXPECT_FALSE(ais[0]->huntPlayer);
    EXPECT_EQ(ais[1]->noticeRange, 30);
    EXPECT_TRUE(ais[2]->huntPlayer) << "hunt 0 hunts from the start";
}

TEST_F(PlayMode, ARiflemanFiresWithAFlashAtItsMuzzle) {
    // Hunting from the start with a shooting distance of 100, the rifleman need not come close
    // before it fires.
    playLevel({"SCENE_NAME_TYPE=FOREST", record(1, 0, 1, 3, 0, 100)});
    start();
    world.seconds(forgeon::scenes::kSpawnProtectionSeconds);
    auto enemies = livingEnemies();
    ASSERT_EQ(enemies.size(), 1u);
    engine::GameObject& rifleman = enemies[0]->gameObject();
    engine::GameObject* flash = nullptr;
    ASSERT_TRUE(world.framesUntil(
        [&] {
            // A flash lasts only a moment, so it is looked for after every frame. The limit of 2.5
            // units ties it to this rifleman and not to a flash elsewhere.
            for (kit::TimedEffect* e : engine::findObjectsOfType<kit::TimedEffect>())
                if (e->gameObject().name() == kit::effects::kMuzzleFlash &&
                    engine::Vec3::distance(e->gameObject().worldPosition(), rifleman.worldPosition()) < 2.5f)
                    flash = &e->gameObject();
            return flash != nullptr;
        },
        20 * 60))
        << "no flash at the rifleman within 20 s";
}

TEST_F(PlayMode, TheTopViewKeyShowsTheLevelFromAboveAndBack) {
    playLevel({"SCENE_NAME_TYPE=FOREST"});
    start();
    auto* views = world.object("FPSPlayerKel").getComponent<forgeon::play::TopViewSwitch>();
    ASSERT_NE(views, nullptr);
    engine::GameObject& follow = obj("CameraFollowTopView");
    auto* camera = follow.getComponent<engine::Camera>();
    EXPECT_FALSE(camera->enabled());
    EXPECT_TRUE(shown("ImageCrossHair"));
    world.runtime().input().queueKey(engine::Key::V, true);
    // A frame has to run between key down and key up, so that the press is seen before the release
    // arrives.
    world.frames(1);
    world.runtime().input().queueKey(engine::Key::V, false);
    // Rising to the top view takes time, so the height is checked after three seconds. The way
    // back, by the button this time, takes effect within one frame.
    world.seconds(3);
    EXPECT_TRUE(views->inTopView());
    EXPECT_TRUE(camera->enabled());
    EXPECT_GT(follow.worldPosition().y, kit::FpsPlayer::find()->body().worldPosition().y + 40) << "high above";
    EXPECT_FALSE(shown("ImageCrossHair"));
    press("ButtonTopView");
    world.frames(1);
    EXPECT_FALSE(views->inTopView());
    EXPECT_FALSE(camera->enabled());
    EXPECT_TRUE(shown("ImageCrossHair"));
}

// The minimap's heading arrow points: its tip is narrow and its tail wide, so a turn shows.
TEST_F(PlayMode, TheMinimapsHeadingIsAnArrow) {
    playLevel({"SCENE_NAME_TYPE=FOREST"});
    start();
    auto* image = obj("MiniMap/MapArrow").getComponent<engine::UiImage>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->picture);
    const engine::Image& picture = *image->picture;
    auto opaqueInRow = [&](float fromTop) {
        // Turns a share of the height into a row counted from the top: 0.15 of a picture 64 high
        // is row 9. The share must stay below 1, since 1 would give a row past the last one.
        const int y = static_cast<int>(fromTop * static_cast<float>(picture.height()));
        int n = 0;
        for (int x = 0; x < picture.width(); ++x) n += picture.getPixel(x, y).a > 0.5f;
        return n;
    };
    // The row near the tip must be less than a third as wide as the one towards the tail: with 5
    // opaque pixels above, at least 16 are needed below. A plain square or disc would not pass.
    EXPECT_LT(opaqueInRow(0.15f) * 3, opaqueInRow(0.6f)) << "narrow tip at the top, wide towards the tail";
}

TEST_F(PlayMode, EveryEnvironmentStartsWithThePlayerTheEquipmentInReachAndItsEnemiesOnTheGround) {
    for (const auto& [scene, type] : kEnvironments) {
        SCOPED_TRACE(scene);
        // All environments run within one test, so the static game data of the previous round has
        // to be cleared before the next level is written.
        forgeon::storage::GameData::reset();
        kit::FpsInput::canFire = true;  // left on by an earlier play
        playLevel({std::string("SCENE_NAME_TYPE=") + type, "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=1", record(1, 0, 3, 3)},
                  scene, type);
        EXPECT_FALSE(kit::FpsInput::canFire) << "every play starts with the fire switch off";
        // A Fire press before the start flips the switch and touches no on-screen button yet.
        world.runtime().input().queueButton(kit::kFireButton, true);
        world.frames(1);
        world.runtime().input().queueButton(kit::kFireButton, false);
        world.frames(1);
        EXPECT_TRUE(kit::FpsInput::canFire);
        // Switched off again so that the play starts without the fire switch the check above
        // turned on.
        kit::FpsInput::canFire = false;
        start();
        kit::FpsPlayer* player = kit::FpsPlayer::find();
        ASSERT_NE(player, nullptr);
        const engine::Vec3 at = player->body().worldPosition();
        engine::GameObject& pickup = obj("Pickup_1");
        EXPECT_TRUE(pickup.activeInHierarchy());
        // The pickup has to lie within the player's reach at the starting point, so it can be
        // taken without walking.
        EXPECT_LT(engine::Vec3::distance(pickup.worldPosition(), at), player->takeReach);
        world.seconds(1);
        auto enemies = livingEnemies();
        EXPECT_EQ(enemies.size(), 3u);
        for (kit::CharacterDamage* e : enemies) {
            EXPECT_NEAR(e->gameObject().worldPosition().y, 0, 0.5f) << "standing on the ground";
            auto* agent = e->gameObject().getComponent<kit::KitAgent>();
            ASSERT_NE(agent, nullptr);
            // Both are asked for, since an agent can belong to the mesh and still be flagged as
            // standing off it.
            EXPECT_TRUE(agent->isOnNavMesh() && !agent->offMesh()) << e->gameObject().name();
        }
    }
}

// Every place the editor can put an enemy on is one it can walk from: an enemy stood on each
// point of every environment is on the navigation mesh.
TEST_F(PlayMode, EverySpawnPointOfEveryEnvironmentIsOnTheNavigationMesh) {
    for (const auto& [scene, type] : kEnvironments) {
        SCOPED_TRACE(scene);
        forgeon::storage::GameData::reset();
        openLevel(scene, type, 0);
        std::vector<kit::KitAgent*> agents;
        // Groups and slots are numbered without gaps, and the first missing number ends each loop.
        // A gap in a scene's numbering would leave the later points untested.
        for (int group = 0;; ++group) {
            engine::GameObject* g = engine::find("_EnemiesSpawnPositions/enemyGroup_" + std::to_string(group));
            if (!g) break;
            for (int slot = 0;; ++slot) {
                engine::GameObject* point = g->find("instatiatePos_" + std::to_string(slot));
                if (!point) break;
                engine::GameObject& e = world.runtime().createObject(
                    "Probe_" + std::to_string(group) + "_" + std::to_string(slot));
                // The position is set before the enemy is built, so that its agent starts out at
                // the spawn point and not at the origin.
                e.transform.position = point->worldPosition();
                kit::KitRig::buildEnemy(e, {});
                agents.push_back(e.getComponent<kit::KitAgent>());
            }
        }
        // Without this minimum a scene whose points were renamed would yield no agents, and the
        // loop below would pass without checking anything.
        EXPECT_GE(agents.size(), 8u) << "the scene's spawn points";
        world.frames(3);
        for (kit::KitAgent* a : agents)
            EXPECT_TRUE(a->isOnNavMesh() && !a->offMesh()) << a->gameObject().name() << " at "
                                                            << a->gameObject().worldPosition().x << " "
                                                            << a->gameObject().worldPosition().z;
    }
}

TEST_F(PlayMode, AnEnemyOffTheNavigationMeshInPlayIsAnErrorInTheLog) {
    playLevel({"SCENE_NAME_TYPE=FOREST", record(1, 0, 1, 0, 30, 2)});
    start();
    world.seconds(0.5);
    auto enemies = livingEnemies();
    ASSERT_EQ(enemies.size(), 1u);
    // Captured only from here on, so the message can only come from the move that follows and not
    // from the spawning.
    LogCapture log;
    enemies[0]->gameObject().setWorldPosition({5000, 0, 5000});
    world.seconds(0.2);
    EXPECT_TRUE(enemies[0]->gameObject().getComponent<kit::KitAgent>()->offMesh());
    EXPECT_NE(log.text().find("stands off the navigation mesh"), std::string::npos) << log.text();
}

TEST_F(PlayMode, HidingTheTouchPadsKeepsThemWorkingButUnseen) {
    playLevel({"SCENE_NAME_TYPE=FOREST"});
    play().hideMobileImages();
    // Hidden means a fully transparent image and a disabled label. The pad objects themselves
    // stay, because removing them would take their touch input away too.
    for (const char* pad : {"DualTouchControls/MoveTouchpad", "DualTouchControls/TurnAndLookTouchpad"}) {
        engine::GameObject& o = obj(pad);
        EXPECT_EQ(o.getComponent<engine::UiImage>()->color.a, 0) << pad;
        EXPECT_FALSE(o.find("Text")->getComponent<engine::Label>()->enabled()) << pad;
    }
    EXPECT_NE(world.tryObject("DualTouchControls/Shoot"), nullptr);
}

TEST_F(PlayMode, ASlotWithoutItsEnemyOrPointCountsAsFinished) {
    // Code 77 has no template; group 8 has no scene point in the forest (8 positions: 0..7).
    std::vector<std::string> lines{"SCENE_NAME_TYPE=FOREST", record(1, 0, 1, 77)};
    playLevel(lines);
    start();
    world.seconds(0.5);
    auto& spawner = *world.object("_EnemySpawner").getComponent<forgeon::play::KelEnemySpawnController>();
    EXPECT_EQ(spawner.enemiesCreated(), 0);
    // With no enemy created there is never a kill to trigger the win, so the empty slot itself has
    // to count as finished; otherwise the level could not end.
    EXPECT_TRUE(spawner.levelWonReported());
}

}  // namespace

namespace {

// Enemies start at the position the editor placed them on, not at the first group.
TEST_F(PlayMode, EnemiesStartAtTheirRecordsPosition) {
    playLevel({"SCENE_NAME_TYPE=FOREST", "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=1", record(6, 0, 2, 3)});
    start();
    const auto nearestPointOf = [&](int group, const engine::Vec3& at) {
        // Slots that do not exist are skipped. A group without points leaves the huge starting
        // value, so a missing group 6 fails the check against 1.5 below instead of passing.
        float best = 1e9f;
        for (int slot = 0; slot < 5; ++slot) {
            engine::GameObject* point = engine::find("_EnemiesSpawnPositions/enemyGroup_" + std::to_string(group) +
                                                     "/instatiatePos_" + std::to_string(slot));
            if (point) best = std::min(best, engine::Vec3::distance(point->worldPosition(), at));
        }
        return best;
    };
    auto enemies = livingEnemies();
    ASSERT_EQ(enemies.size(), 2u);
    for (kit::CharacterDamage* e : enemies) {
        const engine::Vec3 at = e->gameObject().worldPosition();
        // The limit leaves room for the steps an enemy may have taken in the half second since the
        // start. The second check shows it is nearer to its own group than to group 0.
        EXPECT_LT(nearestPointOf(6, at), 1.5f);
        EXPECT_GT(nearestPointOf(0, at), nearestPointOf(6, at));
    }
}

}  // namespace
