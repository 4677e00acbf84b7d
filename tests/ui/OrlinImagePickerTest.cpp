/*
 * Checks how a request for a picture travels through OrlinImagePicker. Show() hands the request to
 * the picker kind in use, and the outcome comes back through the Completed or Failed event. With
 * the scripted kind the request waits in PendingImagePick until the test answers it, and one
 * request at a time can wait there. The kind has to be selected before the scene's picker is first
 * asked for, which pickerOf() takes care of.
 */
#include "ui/image/OrlinImagePicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "support/TestWorld.h"
#include "ui/image/ImagePickers.h"
#include "ui/image/PendingImagePick.h"
#include "ui/image/UiImageCommon.h"

using namespace forgeon::ui;

namespace {

// Records what a picker reports.
struct Answers {
    std::vector<std::string> completed;
    std::vector<std::string> failed;
    // The listeners hold this object's address, so it must stay where it is and outlive the last
    // report from the picker.
    void listen(OrlinImagePicker& p) {
        p.Completed.addListener([this](const std::string& path) { completed.push_back(path); });
        p.Failed.addListener([this](const std::string& message) { failed.push_back(message); });
    }
};

class OrlinImagePickerTest : public ::testing::Test {
protected:
    // Selects the kind first, since sceneInstance() creates the picker from the current selection.
    OrlinImagePicker& pickerOf(PickerKind kind) {
        OrlinImagePicker::setPlatformPicker(kind);
        return OrlinImagePicker::sceneInstance();
    }
    testsupport::TestWorld world;
};

TEST_F(OrlinImagePickerTest, UnsupportedPlatformFailsAtOnceWithItsMessage) {
    OrlinImagePicker& picker = pickerOf(PickerKind::Unsupported);
    Answers answers;
    answers.listen(picker);
    picker.Show("Select Image", "AppOrlinImagePicker", 1024);
    EXPECT_TRUE(answers.completed.empty());
    // No frame has run since Show(), so the failure was reported during the call itself.
    EXPECT_EQ(answers.failed, std::vector<std::string>{OrlinImagePicker::kUnsupportedMessage});
    EXPECT_FALSE(PendingImagePick::pending()) << "nothing waits for an answer";
}

TEST_F(OrlinImagePickerTest, ScriptedPickWaitsUntilAnswered) {
    OrlinImagePicker& picker = pickerOf(PickerKind::Scripted);
    Answers answers;
    answers.listen(picker);
    // An early answer is refused and not kept, so the request that follows still has to wait for
    // its own.
    EXPECT_FALSE(PendingImagePick::answer("/tmp/early.png")) << "no pick was asked for yet";
    picker.Show("Select Image", "AppOrlinImagePicker", 1024);
    EXPECT_TRUE(PendingImagePick::pending());
    world.frames(3);
    EXPECT_TRUE(answers.completed.empty()) << "a pick is only answered by its answer";
    ASSERT_TRUE(PendingImagePick::answer("/tmp/pic.png"));
    EXPECT_EQ(answers.completed, std::vector<std::string>{"/tmp/pic.png"});
    EXPECT_FALSE(PendingImagePick::pending());
    EXPECT_FALSE(PendingImagePick::answer("/tmp/again.png")) << "one answer per pick";
    EXPECT_EQ(answers.completed.size(), 1u);
}

TEST_F(OrlinImagePickerTest, ANewPickReplacesAWaitingOneAsCancelled) {
    OrlinImagePicker& picker = pickerOf(PickerKind::Scripted);
    Answers answers;
    answers.listen(picker);
    picker.Show("Select Image", "AppOrlinImagePicker", 1024);
    picker.Show("Select Image", "AppOrlinImagePicker", 1024);
    // The replaced request ends through Failed, so its caller is not left waiting. The answer
    // below then belongs to the second request alone.
    EXPECT_EQ(answers.failed.size(), 1u);
    ASSERT_TRUE(PendingImagePick::answer("/tmp/second.png"));
    EXPECT_EQ(answers.completed, std::vector<std::string>{"/tmp/second.png"});
}

TEST_F(OrlinImagePickerTest, APickWhosePickerIsGoneCannotBeAnswered) {
    OrlinImagePicker& picker = pickerOf(PickerKind::Scripted);
    picker.Show("Select Image", "AppOrlinImagePicker", 1024);
    engine::destroy(picker.gameObject());
    // The frame lets the destruction take effect; after it the waiting request no longer counts as
    // pending.
    world.frames(1);
    EXPECT_FALSE(PendingImagePick::pending());
    EXPECT_FALSE(PendingImagePick::answer("/tmp/late.png"));
}

TEST_F(OrlinImagePickerTest, WindowWithoutTheChooserTemplateReportsAFailure) {
    // This world contains no chooser template, so the panel kind has nothing to open and must
    // report that instead of leaving a request waiting.
    OrlinImagePicker& picker = pickerOf(PickerKind::FileChooserPanel);
    Answers answers;
    answers.listen(picker);
    picker.Show("Select Image", "AppOrlinImagePicker", 1024);
    EXPECT_EQ(answers.failed.size(), 1u);
    EXPECT_FALSE(PendingImagePick::pending());
}

TEST_F(OrlinImagePickerTest, AnswersArriveByNameOnThePickerObject) {
    OrlinImagePicker& picker = pickerOf(PickerKind::Scripted);
    Answers first, second;
    first.listen(picker);
    second.listen(picker);
    engine::GameObject* object = engine::find(OrlinImagePicker::kObjectName);
    ASSERT_NE(object, nullptr);
    // The result counts the components that took the message, here the picker alone. Both
    // listeners still hear of it, because the picker passes it on through its events.
    EXPECT_EQ(object->sendMessage("OnComplete", std::string("/a.png")), 1);
    EXPECT_EQ(object->sendMessage("OnFailure", std::string("denied")), 1);
    for (const Answers* a : {&first, &second}) {
        EXPECT_EQ(a->completed, std::vector<std::string>{"/a.png"});
        EXPECT_EQ(a->failed, std::vector<std::string>{"denied"});
    }
    // Without subscribers the answers are only logged.
    picker.Completed.removeAllListeners();
    picker.OnComplete("/b.png");
    // The count stays at the one path from before, so the direct call reached no removed listener.
    EXPECT_EQ(first.completed.size(), 1u);
}

TEST_F(OrlinImagePickerTest, SceneInstanceReusesTheSceneObject) {
    OrlinImagePicker::setPlatformPicker(PickerKind::Scripted);
    OrlinImagePicker& a = OrlinImagePicker::sceneInstance();
    OrlinImagePicker& b = OrlinImagePicker::sceneInstance();
    // Comparing addresses shows that the second call found the existing component and did not add
    // another.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.gameObject().name(), OrlinImagePicker::kObjectName);
}

// Without a selection the kind depends on the runtime: scripted for the test world, the chooser
// panel once headless is off. An explicit selection overrides both.
TEST_F(OrlinImagePickerTest, PickerKindFollowsTheRunUnlessChosen) {
    EXPECT_EQ(OrlinImagePicker::platformPickerKind(world.runtime()), PickerKind::Scripted);
    engine::RuntimeOptions windowed;
    windowed.headless = false;
    engine::Runtime window(windowed);
    EXPECT_EQ(OrlinImagePicker::platformPickerKind(window), PickerKind::FileChooserPanel);
    OrlinImagePicker::setPlatformPicker(PickerKind::Unsupported);
    EXPECT_EQ(OrlinImagePicker::platformPickerKind(window), PickerKind::Unsupported);
    EXPECT_EQ(OrlinImagePicker::platformPickerKind(world.runtime()), PickerKind::Unsupported);
    // Makes the world's runtime current again before the second one, a local variable, is
    // destroyed at the end of the test.
    world.runtime().makeCurrent();
}

}  // namespace
