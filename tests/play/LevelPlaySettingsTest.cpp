/*
 * Checks how the stored lines of one level become the look of its scene: fog, sky, light colour
 * and ambient colour. Each test builds a small ordered dictionary in memory, with keys made of
 * scene code, "LEVEL_DATA", level number and line number joined by "_", and values of the form
 * NAME=value. It passes that to resolveLevelLook with the scene code, the level and the number of
 * skies to choose from, so no world or file is involved. Missing, unreadable, repeated and
 * out-of-range values each have a fixed result here, and the order of the lines matters when a
 * name is repeated.
 */
#include "play/LevelPlaySettings.h"

#include <gtest/gtest.h>

namespace {

using forgeon::play::getDictioraryKeyForItem;
using forgeon::play::resolveLevelLook;
using forgeon::storage::OrderedDictionary;

// Channels run from 0 to 1, so they are scaled to byte values; 0.01 absorbs float rounding yet is
// far below one colour step. Alpha is not compared.
void expectRgb(engine::Color c, int r, int g, int b, const char* what) {
    EXPECT_NEAR(c.r * 255, r, 0.01) << what;
    EXPECT_NEAR(c.g * 255, g, 0.01) << what;
    EXPECT_NEAR(c.b * 255, b, 0.01) << what;
}

TEST(LevelPlaySettings, LevelOneNeverReadsLevelTen) {
    OrderedDictionary d{
        {"DESERT_LEVEL_DATA_10_0", "USE_FOG_ON_SCENE=TRUE"},
        {"DESERT_LEVEL_DATA_10_1", "USE_SKY_FOR_LEVEL=3"},
        {"DESERT_LEVEL_DATA_1_0", "SCENE_NAME_TYPE=DESERT"},
        {"DESERT_LEVEL_DATA_11_0", "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=2"},
    };
    // Matching the bare prefix "DESERT_LEVEL_DATA_1" would also catch levels 10 and 11, and give
    // fog and sky 3.
    auto look = resolveLevelLook(d, "DESERT", 1, 8);
    EXPECT_FALSE(look.fog);
    EXPECT_EQ(look.skyIndex, 0);
    EXPECT_FALSE(getDictioraryKeyForItem("DESERT", "1", "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=2", d, false));
    EXPECT_TRUE(getDictioraryKeyForItem("DESERT", "11", "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=2", d, false));
    // The last argument alone turns the hit above into a miss.
    EXPECT_FALSE(getDictioraryKeyForItem("DESERT", "11", "PLAYERS_STUFF_CODE_TO_USE_IN_LEVEL=2", d, true));
    EXPECT_TRUE(resolveLevelLook(d, "DESERT", 10, 8).fog);
}

TEST(LevelPlaySettings, ColoursFallBackAsTheEditorExpects) {
    expectRgb(resolveLevelLook({}, "CAVE", 0, 8).lightColor, 236, 250, 255, "no light line");
    expectRgb(resolveLevelLook({}, "CAVE", 0, 8).ambientColor, 236, 250, 255, "no environment line");

    // An unreadable environment colour gives 255, 222, 187, while a missing one gives 236, 250,
    // 255, so the two cases cannot share one fallback.
    OrderedDictionary broken{{"CAVE_LEVEL_DATA_0_0", "LEVEL_LIGHT_COLOR=ZZZZZZ"},
                             {"CAVE_LEVEL_DATA_0_1", "LEVEL_ENVIRONMENT_COLOR=nocolour"}};
    auto look = resolveLevelLook(broken, "CAVE", 0, 8);
    expectRgb(look.lightColor, 236, 250, 255, "bad light");
    expectRgb(look.ambientColor, 255, 222, 187, "bad environment");

    // Repeated names follow opposite rules: a later light replaces an earlier one, but a later sky
    // is ignored.
    OrderedDictionary twice{{"CAVE_LEVEL_DATA_0_0", "LEVEL_LIGHT_COLOR=FF0000FF"},
                            {"CAVE_LEVEL_DATA_0_1", "LEVEL_LIGHT_COLOR=00FF00FF"},
                            {"CAVE_LEVEL_DATA_0_2", "USE_SKY_FOR_LEVEL=2"},
                            {"CAVE_LEVEL_DATA_0_3", "USE_SKY_FOR_LEVEL=5"}};
    look = resolveLevelLook(twice, "CAVE", 0, 8);
    expectRgb(look.lightColor, 0, 255, 0, "last light wins");
    EXPECT_EQ(look.skyIndex, 2) << "first sky wins";
}

TEST(LevelPlaySettings, SkyOutsideTheListFallsBackToTheFirst) {
    // With 7 skies the indexes are 0 to 6, so 7 is the first one past the end.
    const char* values[] = {"USE_SKY_FOR_LEVEL=7", "USE_SKY_FOR_LEVEL=-1", "USE_SKY_FOR_LEVEL=x", "USE_SKY_FOR_LEVEL="};
    for (const char* v : values) {
        OrderedDictionary d{{"SWAMP_LEVEL_DATA_0_0", v}};
        EXPECT_EQ(resolveLevelLook(d, "SWAMP", 0, 7).skyIndex, 0) << v;
    }
    OrderedDictionary last{{"SWAMP_LEVEL_DATA_0_0", "USE_SKY_FOR_LEVEL=6"}};
    EXPECT_EQ(resolveLevelLook(last, "SWAMP", 0, 7).skyIndex, 6);
}

}  // namespace

TEST(LevelPlaySettings, FogDensityAndStartComeFromTheLevelOrKeepTheOldLook) {
    // A level written before the entries existed keeps the fog every level had.
    const auto old = resolveLevelLook({{"FOREST_LEVEL_DATA_0_0", "USE_FOG_ON_SCENE=TRUE"}}, "FOREST", 0, 7);
    EXPECT_FLOAT_EQ(old.fogDensity, 0.02f);
    EXPECT_FLOAT_EQ(old.fogStart, 0.0f);
    struct Case {
        const char* density;
        const char* start;
        float wantDensity, wantStart;
    };
    // Density is stored in thousandths, so 5 gives 0.005, while the start is taken as written.
    // 5000 would mean 5.0 and falls back to 0.02; it is not clamped.
    const Case cases[] = {
        {"LEVEL_FOG_DENSITY=5", "LEVEL_FOG_START=40", 0.005f, 40.0f},
        {"LEVEL_FOG_DENSITY=thick", "LEVEL_FOG_START=-3", 0.02f, 0.0f},  // unusable: the defaults
        {"LEVEL_FOG_DENSITY=5000", "LEVEL_FOG_START=", 0.02f, 0.0f},
    };
    for (const Case& c : cases) {
        // Level 1's density of 50 would show as 0.05 if it leaked into level 0.
        OrderedDictionary d{{"FOREST_LEVEL_DATA_0_0", c.density}, {"FOREST_LEVEL_DATA_0_1", c.start},
                            {"FOREST_LEVEL_DATA_1_0", "LEVEL_FOG_DENSITY=50"}};
        const auto look = resolveLevelLook(d, "FOREST", 0, 7);
        EXPECT_FLOAT_EQ(look.fogDensity, c.wantDensity) << c.density;
        EXPECT_FLOAT_EQ(look.fogStart, c.wantStart) << c.start;
    }
}
