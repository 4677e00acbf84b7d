// Environment settings: colours through the picker, defaults, skies and fog.
#include <algorithm>

#include "EnvironmentEditorFixture.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/ColorPicker.h"

using namespace envtest;

namespace {

// Matches whole lines only. An entry with the same key and another value is not counted, so tests
// that want one entry per key count by prefix instead.
long countOf(const std::vector<std::string>& lines, const std::string& entry) {
    return std::count(lines.begin(), lines.end(), entry);
}

}  // namespace

// Each test starts from a first opening of DesertScene as level 0, with the default entries
// already in the file and the scene settings panel open.
class EnvironmentSettings : public EnvironmentEditor {
protected:
    void SetUp() override {
        EnvironmentEditor::SetUp();
        openLevel("DesertScene", "DESERT", 0);
        press("ButtonSetScene");
    }
    // Both accessors look their object up on each call, so after a second openLevel they reach the
    // scene that is open then.
    engine::Light& light() { return *obj("MainLight").getComponent<engine::Light>(); }
    engine::ColorPicker& picker() { return *obj("ColorPicker").getComponent<engine::ColorPicker>(); }
};

TEST_F(EnvironmentSettings, NewLevelKeepsTheSceneColoursUntilStored) {
    // The scene's own colours stay live; the file got the catalogue's defaults as authored.
    EXPECT_EQ(light().color, (engine::Color{1.0f, 0.93f, 0.78f, 1}));
    // The two sources really differ: the live green of 0.93 would be ED in hex, while the file
    // holds E8. The light entry is the first line written, hence index 0.
    EXPECT_EQ(levelLines(0)[0], "LEVEL_LIGHT_COLOR=FFE8B0FF");
}

TEST_F(EnvironmentSettings, PickerChangesOnlyTheColourItEdits) {
    const engine::Color lightBefore = light().color;
    // The two colour switches exclude each other, and the one that is on decides where the
    // picker's colour goes.
    setSwitch("ToggleColorEnvironment", true);
    EXPECT_FALSE(switchOn("ToggleColorLight"));
    picker().setColor({0.2f, 0.4f, 0.6f, 1});
    // The environment colour lives in the global render settings, not on an object of the scene.
    EXPECT_EQ(engine::renderSettings().ambientColor, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(light().color, lightBefore);
    setSwitch("ToggleColorLight", true);
    picker().setColor({1.0f, 0.5f, 0.0f, 1});
    EXPECT_EQ(light().color, (engine::Color{1.0f, 0.5f, 0.0f, 1}));
    EXPECT_EQ(engine::renderSettings().ambientColor, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(EnvironmentSettings, StoringWritesTheLiveColourAsEightUpperCaseDigits) {
    picker().setColor({1.0f, 0.5f, 0.0f, 1});
    // Whatever the text field holds, the live light colour is what is stored.
    type("ColorPickeInputFiels", "#00ff00");
    // Set directly on the light, past the picker and the text field, so the typed green and the
    // live orange are two different values when the button is pressed.
    light().color = {1.0f, 0.5f, 0.0f, 1};
    press("ButtonGetColorFromPicker");
    // 0.5 * 255 is 127.5, which rounds up to 128 and is written as 80. The entry was the first
    // line before; storing removes it there and puts the new one at the end.
    EXPECT_EQ(levelLines(0).back(), "LEVEL_LIGHT_COLOR=FF8000FF");
    EXPECT_EQ(countOf(levelLines(0), "LEVEL_LIGHT_COLOR=FF8000FF"), 1);
    // The working data follows the typed text, not the live light: the hash sign is dropped, the
    // digits become upper case and a full alpha of FF is added.
    EXPECT_EQ(editor().workingGameLevelData.s_currentLightColor, "00FF00FF");

    setSwitch("ToggleColorEnvironment", true);
    picker().setColor({0.1f, 0.2f, 0.3f, 0.4f});
    press("ButtonGetColorFromPicker");
    // The channels come to 25.5, 51, 76.5 and 102, rounded to 26, 51, 77 and 102, which gives 1A,
    // 33, 4D and 66. Alpha is stored as picked.
    EXPECT_EQ(levelLines(0).back(), "LEVEL_ENVIRONMENT_COLOR=1A334D66");
    const auto lines = levelLines(0);
    // Counts by key, so the default entry with its other value must be gone as well.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("LEVEL_ENVIRONMENT_COLOR=", 0) == 0; }),
              1);
}

TEST_F(EnvironmentSettings, ResetShowsTheDefaultsAndWritesNothing) {
    const auto before = levelLines(0);
    press("ButtonGetColorResetDafault");
    EXPECT_EQ(levelLines(0), before);
    EXPECT_EQ(light().color.r, 1.0f);
    // E8 is 232, so the green channel becomes about 0.91 and differs from the 0.93 the scene
    // started with.
    EXPECT_NEAR(light().color.g, 0xE8 / 255.0f, 1e-6);
    EXPECT_NEAR(engine::renderSettings().ambientColor.r, 0xD9 / 255.0f, 1e-6);
    EXPECT_EQ(editor().workingGameLevelData.s_currentLightColor, "FFE8B0FF");
    // Leaving by way of the question must not write the shown defaults either.
    press("ButtonExit");
    press("ModalPanel/Button2");
    EXPECT_EQ(levelLines(0), before);
}

TEST_F(EnvironmentSettings, StoredColoursComeBackOnReopening) {
    // The file already names its scene type. The environment value is deliberately unreadable
    // while the entries around it are valid, so one bad line must not stop the others from being
    // applied.
    writeLevel(0, {"LEVEL_LIGHT_COLOR=FF8000FF", "LEVEL_ENVIRONMENT_COLOR=#zz", "SCENE_NAME_TYPE=DESERT",
                   "USE_SKY_FOR_LEVEL=4", "USE_FOG_ON_SCENE=TRUE"});
    openLevel("DesertScene", "DESERT", 0);
    // Hex 80 is 128, so the colour comes back as 128/255, about 0.502, and not as the 0.5 it may
    // have been stored from.
    EXPECT_EQ(light().color, (engine::Color{1.0f, 128 / 255.0f, 0.0f, 1}));
    // A colour that does not parse leaves the scene's own ambient colour.
    EXPECT_EQ(engine::renderSettings().ambientColor, (engine::Color{0.78f, 0.70f, 0.55f, 1}));
    EXPECT_TRUE(switchOn("PanelSceneSettingsLight/ToggleWantFog"));
    EXPECT_TRUE(engine::renderSettings().fog);
    EXPECT_EQ(engine::renderSettings().skyMaterial, "AEP_Skybox_01");
    EXPECT_TRUE(switchOn("PanelSetSkyBox/Toggle_4"));
}

TEST_F(EnvironmentSettings, FogOnTwiceLeavesOneEntryAndOffRemovesIt) {
    setSwitch("PanelSceneSettingsLight/ToggleWantFog", true);
    EXPECT_TRUE(engine::renderSettings().fog);
    // Runs the handler again while the switch is still on; a plain append would leave two entries.
    editor().onTogleSkyWantFog(&obj("PanelSceneSettingsLight/ToggleWantFog"));
    EXPECT_EQ(countOf(levelLines(0), "USE_FOG_ON_SCENE=TRUE"), 1);
    setSwitch("PanelSceneSettingsLight/ToggleWantFog", false);
    EXPECT_EQ(countOf(levelLines(0), "USE_FOG_ON_SCENE=TRUE"), 0);
    EXPECT_FALSE(engine::renderSettings().fog);
    // Fog off is expressed by having no entry at all, not by an entry with another value.
    for (const auto& l : levelLines(0)) EXPECT_EQ(l.find("FOG"), std::string::npos) << l;
}

TEST_F(EnvironmentSettings, SkySwitchesSelectTheSkyAndStoreOneEntry) {
    press("ButtonShowPanelSkyBox");
    EXPECT_TRUE(shown("PanelSetSkyBox"));
    EXPECT_FALSE(shown("PanelSceneSettingsLight"));
    setSwitch("PanelSetSkyBox/Toggle_6", true);
    EXPECT_EQ(engine::renderSettings().skyMaterial, "MEP_MoonShine");
    // Sky 1 is DesertScene's starting sky, so choosing 6 has to release it.
    EXPECT_FALSE(switchOn("PanelSetSkyBox/Toggle_1"));
    const auto lines = levelLines(0);
    EXPECT_EQ(lines.back(), "USE_SKY_FOR_LEVEL=6");
    // The entry for sky 1 written on the first opening must have been replaced, not joined by a
    // second one.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("USE_SKY_FOR_LEVEL=", 0) == 0; }),
              1);
    press("ButtonExitPanelSetSkyBox");
    EXPECT_TRUE(shown("PanelSceneSettingsLight"));
}

TEST_F(EnvironmentSettings, UnknownStartingSkySelectsTheFirst) {
    ASSERT_TRUE(forgeon::storage::StorageCommon::deleteFile(levelFile(0)));
    // A material that belongs to none of the switches, so the lookup for the current sky finds no
    // match and has to fall back to index 0.
    engine::renderSettings().skyMaterial = "SomethingElse";
    editor().executePanelSetSkyBox();
    // Without a level file nothing is written, but the first sky is chosen.
    EXPECT_EQ(editor().workingGameLevelData.skyBoxIdx, 0);
    EXPECT_FALSE(fileExists(levelFile(0)));
}
