/*
 * Runs automation scripts against small test scenes and checks exit code, dumped text and error
 * text. A script that does not load gives 2 and runs nothing; a line that fails while running
 * gives 1 and an error that starts with the script's name and that line's number. The fixture
 * opens the controls scene once per test, and the world lives as long as the fixture, so a second
 * script in the same test goes on from the state the first one left.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ScriptHarness.h"
#include "ScriptTestScene.h"
#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "engine/ui/Label.h"

namespace {

class ScriptRun : public ::testing::Test {
protected:
    // The scenes are registered before one is loaded by name. Loading it directly means the
    // scripts start in the controls scene without passing through the loading scene.
    ScriptRun() {
        apptest::registerScriptTestScenes(h.world.runtime());
        h.world.runtime().loadSceneNow("ControlsScene");
    }
    apptest::ScriptHarness h;
};

TEST_F(ScriptRun, EveryCommandPassesWhenTheSceneBehaves) {
    const std::string shot = (h.world.folder() / "shot.png").string();
    // The lines build on each other, so their order matters. Switching the fog on twice leaves the
    // routed count at 1, since the second time changes nothing, and pressing the disabled button
    // is no failure but leaves the count at 2. A key held down shows in its label only after a
    // frame. "green" matches the swatch whatever its alpha, while the eight-digit form compares
    // alpha too. The raw string is interrupted near its end to insert the path of the picture.
    const std::string script = R"(# every command in its passing form
expect scene ControlsScene
expect active ModalPanel no
expect text CountLabel 0
press ButtonCount
press ButtonCount
expect text CountLabel 2
press ButtonDisabled
expect text CountLabel 2
expect usable ButtonDisabled no
expect usable ButtonCount yes
down DownPad
expect text PadLabel down
up UpPad
expect text PadLabel up
toggle ToggleFog on
expect on ToggleFog yes
expect text FogLabel on
expect text FogRouted routed 1
toggle ToggleFog on
expect text FogRouted routed 1
toggle ToggleFog off
expect on ToggleFog no
expect text FogLabel off
select DropdownLevel 2
expect text LevelLabel three
type InputName Ada  Lovelace
expect text InputName Ada  Lovelace
expect text NameLabel ended:Ada  Lovelace
type InputName
expect text InputName
expect text NameLabel ended:
press ButtonUseIt#2
expect text Picked item 2
press List/ButtonUseIt#3
expect text Picked item 3
key J tap
expect text KeyLabel J up 1
key J down
frames 1
expect text KeyLabel J down 2
key J up
frames 1
expect text KeyLabel J up 2
key Alt+Shift+J down
frames 1
expect text KeyLabel Alt+Shift+J down 3
key Alt+Shift+J up
frames 1
expect text KeyLabel J up 3
key J down
frames 1
expect text KeyLabel J down 4
key J up
button Fire tap
expect text KeyLabel Fire up 1
button Fire down
frames 1
expect text KeyLabel Fire down 2
button Fire up
frames 1
expect text KeyLabel Fire up 2
expect color Swatch green
expect color Swatch #00ff0080
expect color RedText red
expect color CountLabel white
expect active HiddenPanel no
expect active HiddenLabel no
expect text HiddenLabel secret
expect file saved.txt no
press ButtonSave
expect file saved.txt yes
dump HiddenPanel
shot )" + shot + R"(
wait 0.25
)";
    apptest::ScriptOutcome r = h.run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only the dump writes to the output. It covers the named object and what is below it,
    // indented by two spaces a level.
    EXPECT_EQ(r.out, "HiddenPanel [inactive]\n  HiddenLabel [inactive] text=\"secret\"\n");
    // Loading the file shows that the shot is a readable picture and not merely that something was
    // written.
    auto picture = engine::Image::loadFile(shot);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->width(), 1280);
    EXPECT_EQ(picture->height(), 720);
}

TEST_F(ScriptRun, AModalQuestionAnsweredWithButton2ReachesTheAskingController) {
    // Button2 is Yes and Button3 is No, while Button1 stays hidden; the later notice uses the same
    // panel with Button2 alone. Longer paths such as ModalPanel/Button2/Text reach the label
    // inside a button. In a raw string \n stays a backslash and an n, so the two-line text does
    // not break the script line in two.
    apptest::ScriptOutcome r = h.run(R"(press ButtonAsk
expect active ModalPanel yes
expect text Title Question
expect text Question Do you confirm?
expect active ModalPanel/Button1 no
expect text ModalPanel/Button2/Text Yes
expect text ModalPanel/Button3/Text No
expect text ModalPanel/Button3 No
expect text AnswerLabel
press ModalPanel/Button2
expect active ModalPanel no
expect text AnswerLabel Yes
press ButtonNotice
expect text Question Saved.\nAll good
expect active Button3 no
press Button2
expect text AnswerLabel Ok
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(ScriptRun, KeysTypeIntoAFieldAndChordsEditIt) {
    // The field goes through these states: "Forest Run", then with "Run" selected and cut "Forest
    // " with a trailing space, which Backspace removes. Home and paste give "RunForest" with the
    // caret after "Run", where the Cyrillic letters go in. While the field is being edited, J does
    // not reach the controller; Return ends the edit, and the next J does. The last line fails on
    // purpose, because a button takes no text.
    const std::string script = R"(keys InputName Forest Run
expect text InputName Forest Run
expect text NameLabel
key Ctrl+Shift+Left tap
key Ctrl+X tap
key Backspace tap
key Home tap
key Ctrl+V tap
keys InputName Дом
key J tap
expect text KeyLabel
key Return tap
expect text NameLabel ended:RunДомForest
key J tap
expect text KeyLabel J up 1
keys ButtonCount x
)";
    apptest::ScriptOutcome outcome = h.run(script);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("script:16:", 0), 0u) << "every line before the last passes: " << outcome.err;
    EXPECT_NE(outcome.err.find("no text field"), std::string::npos) << outcome.err;
}

TEST_F(ScriptRun, WaitEndsWhileTheGameIsPaused) {
    // The label moves from 1 to 31, so half a second of waiting takes 30 frames even though the
    // time scale is 0. A wait measured in scaled time would not end, and the limit of 1000 frames
    // would then fail the run instead of letting it hang.
    apptest::ScriptOutcome r = h.run("expect text FrameLabel 1\npress ButtonPause\nwait 0.5\nexpect text FrameLabel 31\n",
                                     forgeon::app::RunLimits{1000, std::nullopt});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(ScriptRun, ASceneChangePassesThroughTheLoadingScene) {
    // A press only asks for the change: the old scene is still active on the next line, the
    // loading scene follows after one frame, and the target is there after a second of waiting.
    apptest::ScriptOutcome r = h.run(R"(press ButtonOther
expect scene ControlsScene
frames 1
expect scene LoadingScene
wait 1
expect scene OtherScene
expect text OtherTitle Other scene
expect active ModalPanel no
)");
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

struct FailureCase {
    const char* script;
    // Counted from 1, with comment lines and blank lines included.
    int line;
    const char* found;  // part of what the failure says was found
};

// Takes the opened scene from ScriptRun and the row from the parameter interface, so each row runs
// in a scene of its own.
class ScriptFailure : public ScriptRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScriptFailure, StopsAtTheFailingLineAndSaysWhatWasFound) {
    const FailureCase& c = GetParam();
    apptest::ScriptOutcome r = h.run(c.script);
    EXPECT_EQ(r.exitCode, 1) << c.script;
    const std::string where = "script:" + std::to_string(c.line) + ": ";
    // The error must begin with the place, so an earlier failure on another line cannot hide in
    // front of the expected one.
    EXPECT_EQ(r.err.rfind(where, 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.found), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptFailure, ::testing::Values(
    FailureCase{"expect scene OtherScene", 1, "the active scene is \"ControlsScene\""},
    FailureCase{"press Nothing", 1, "no object 'Nothing'"},
    FailureCase{"press HiddenLabel", 1, "'HiddenLabel' is not active"},
    FailureCase{"press ButtonUseIt#4", 1, "only 3 active"},
    FailureCase{"# comment\n\nexpect text CountLabel 5", 3, "found \"0\""},
    FailureCase{"press ButtonCount\nexpect text CountLabel 2\npress ButtonCount", 2, "found \"1\""},
    FailureCase{"expect text Swatch x", 1, "no label or text field"},
    FailureCase{"expect text ButtonCount ButtonCoun", 1, "found \"ButtonCount\""},
    FailureCase{"expect active ButtonCount no", 1, "it is active"},
    FailureCase{"expect active HiddenPanel yes", 1, "it is not active"},
    FailureCase{"expect on ToggleFog yes", 1, "the switch is off"},
    FailureCase{"expect on ButtonCount yes", 1, "no switch"},
    FailureCase{"expect usable ButtonDisabled yes", 1, "usable is no"},
    FailureCase{"expect color Swatch red", 1, "the colour is #00FF0080"},
    FailureCase{"expect color Swatch #00FF00FF", 1, "#00FF0080"},
    FailureCase{"expect color ButtonCount/Text red", 1, "the colour is"},
    FailureCase{"expect file saved.txt yes", 1, "does not hold it"},
    FailureCase{"expect file ../saved.txt no", 1, "not a bare file name"},
    FailureCase{"toggle ToggleLocked on", 1, "stayed off (it is not usable)"},
    FailureCase{"toggle ButtonCount on", 1, "no switch"},
    FailureCase{"select DropdownLevel 3", 1, "3 option(s)"},
    FailureCase{"select ButtonCount 0", 1, "no drop-down"},
    FailureCase{"type ButtonCount x", 1, "no text field"},
    FailureCase{"key Banana tap", 1, "unknown key 'Banana'"},
    FailureCase{"key Ctrl+Banana tap", 1, "unknown key 'Banana'"},
    FailureCase{"key Ctrl+ tap", 1, "unknown key ''"},
    FailureCase{"button Fire tap\nexpect text KeyLabel Fire down 1", 2, "found \"Fire up 1\""},
    FailureCase{"dump Nothing", 1, "no object"},
    FailureCase{"expect text ModalPanel/Button9 x", 1, "no object 'ModalPanel/Button9'"}));

TEST_F(ScriptRun, AMalformedScriptIsABadInvocationAndRunsNothing) {
    apptest::ScriptOutcome r = h.run("press ButtonCount\ntoggle ToggleFog maybe\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("script:2: expected on|off"), std::string::npos) << r.err;
    // The first line is valid, yet the button was not pressed: the whole script has to load before
    // its first line runs.
    EXPECT_EQ(engine::find("CountLabel")->getComponent<engine::Label>()->text(), "0");
}

TEST_F(ScriptRun, AFrameLimitEndsAWaitingScriptAsFailed) {
    apptest::ScriptOutcome r = h.run("frames 2\nwait 10\n", forgeon::app::RunLimits{30, std::nullopt});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("script:2: wait 10: the run ended"), std::string::npos) << r.err;
}

TEST_F(ScriptRun, DumpListsTheWholeSceneIndentedWithControlStates) {
    apptest::ScriptOutcome r = h.run("toggle ToggleFog on\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The newline at the end of each entry pins the end of the line, so a control that shows a
    // further state would not match. Button2 counts as not usable because its panel is inactive.
    for (const char* line : {"GameController\n", "Canvas\n", "  ModalPanel [inactive]\n",
                             "    Button2 [inactive] usable=no\n", "  ToggleFog on=yes usable=yes\n",
                             "  DropdownLevel index=0 usable=yes\n", "  ButtonDisabled usable=no\n",
                             "    ButtonUseIt usable=yes\n", "  CountLabel text=\"0\"\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n--- dump:\n" << r.out;
}

TEST_F(ScriptRun, LocateGivesThePointWhereAClickPressesTheControl) {
    apptest::ScriptOutcome where = h.run("locate ButtonCount\n");
    ASSERT_EQ(where.exitCode, 0) << where.err;
    // Both start at -1, and the count of 2 from sscanf confirms that both coordinates were read.
    int x = -1, y = -1;
    ASSERT_EQ(std::sscanf(where.out.c_str(), "locate ButtonCount %d %d", &x, &y), 2) << where.out;
    // The click runs in the same scene as the locate before it. A count of exactly 1 shows that
    // the point hits the button and that locating it pressed nothing.
    apptest::ScriptOutcome clicked =
        h.run("click " + std::to_string(x) + " " + std::to_string(y) + "\nexpect text CountLabel 1\n");
    EXPECT_EQ(clicked.exitCode, 0) << clicked.err;

    // The controller is an object without a place on the screen, so locate fails for it instead of
    // printing a made-up point.
    apptest::ScriptOutcome nowhere = h.run("locate GameController\n");
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_NE(nowhere.err.find("it has no place on the screen"), std::string::npos) << nowhere.err;
}

}  // namespace
