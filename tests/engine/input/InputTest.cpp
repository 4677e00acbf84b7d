/*
 * Feeds key, pointer and button events into an Input and checks what a frame sees of them. Events
 * are queued and take effect, in order, at the next beginFrame, so each test queues, begins a
 * frame and then reads. Down and up are reported for one frame only, while the held state lasts
 * until a release. Axis values skip the queue and can be read at once.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Case does not matter, and several names can lead to one key, as with Enter and Return. An
// unrecognised name gives Key::Unknown, which queueKey refuses with an exception.
TEST(Input, KeyNames) {
    struct Case {
        const char* name;
        Key key;
    };
    const Case cases[] = {{"J", Key::J}, {"k", Key::K}, {"Escape", Key::Escape}, {"esc", Key::Escape}, {"Return", Key::Return},
                          {"Enter", Key::Return}, {"0", Key::Num0}, {"F12", Key::F12}, {"Space", Key::Space},
                          {"", Key::Unknown}, {"NoSuchKey", Key::Unknown}};
    for (const auto& c : cases) EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
    EXPECT_STREQ(keyName(Key::W), "W");
}

TEST(Input, DownAndUpWithinOneFrameBothShow) {
    Input in;
    in.queueKey(Key::J, true);
    in.queueKey(Key::J, false);
    in.beginFrame();
    // Both edges are reported even though the key is already up when the frame is read, so a quick
    // tap is not lost.
    EXPECT_TRUE(in.getKeyDown(Key::J));
    EXPECT_TRUE(in.getKeyUp(Key::J));
    EXPECT_FALSE(in.getKey(Key::J));
    in.beginFrame();
    EXPECT_FALSE(in.getKeyUp(Key::J));
}

TEST(Input, ModifiersAreReadAtTheKeysPress) {
    Input in;
    // A whole chord inside one frame: by the frame's end Control is up, yet Y went down with it.
    in.queueKey(Key::LeftControl, true);
    in.queueKey(Key::Y, true);
    in.queueKey(Key::Y, false);
    in.queueKey(Key::LeftControl, false);
    in.beginFrame();
    EXPECT_FALSE(in.controlHeld());
    EXPECT_TRUE(in.getKeyDown(Key::Y));
    EXPECT_TRUE(in.modifiersAtPress(Key::Y).control);
    EXPECT_FALSE(in.modifiersAtPress(Key::Y).shift);

    // Shift pressed after the key does not join it; a later bare press forgets the chord.
    in.queueKey(Key::Z, true);
    in.queueKey(Key::LeftShift, true);
    in.beginFrame();
    EXPECT_FALSE(in.modifiersAtPress(Key::Z).shift);
    in.queueKey(Key::LeftShift, false);
    in.queueKey(Key::RightControl, true);
    // Control goes down earlier in the same queue, so it belongs to this press. The right Control
    // key counts just as the left one does.
    in.queueKey(Key::Y, true);
    in.beginFrame();
    EXPECT_TRUE(in.controlHeld());
    EXPECT_TRUE(in.modifiersAtPress(Key::Y).control);
    in.queueKey(Key::RightControl, false);
    // Y is still held from the frame before, so it must be released for the next event to count as
    // a new press. That press comes after Control's release and replaces the recorded modifiers.
    in.queueKey(Key::Y, false);
    in.queueKey(Key::Y, true);
    in.beginFrame();
    EXPECT_FALSE(in.modifiersAtPress(Key::Y).control);
}

TEST(Input, VirtualButtonsFollowTheirKeysAndPointerButtons) {
    Input in;
    // No binding is made first: a new Input already ties Fire to pointer button 0.
    in.queuePointerButton(0, true);
    in.beginFrame();
    EXPECT_TRUE(in.getButtonDown("Fire"));
    EXPECT_TRUE(in.getButton("Fire"));
    in.queuePointerButton(0, false);
    in.beginFrame();
    EXPECT_TRUE(in.getButtonUp("Fire"));
    in.bindButton("Fire", {Key::K});
    in.queueKey(Key::K, true);
    in.beginFrame();
    EXPECT_TRUE(in.getButtonDown("Fire"));
    // Asking for a name that was never bound gives false and does not throw.
    EXPECT_FALSE(in.getButton("Unbound"));
    EXPECT_THROW(in.queuePointerButton(5, true), std::invalid_argument);
    EXPECT_THROW(in.queueKey(Key::Unknown, true), std::invalid_argument);
}

TEST(Input, AxesAndPointerPosition) {
    Input in;
    EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
    in.setAxis("Horizontal", -1);
    EXPECT_EQ(in.getAxis("Horizontal"), -1.0f);
    in.queuePointerMove({100, 200});
    // The move is still queued here, so the old position shows until beginFrame.
    EXPECT_EQ(in.pointerPosition(), (Vec2{0, 0}));
    in.beginFrame();
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 200}));
}

}  // namespace

namespace {

// An on-screen control presses "Fire" without any key: held until released, down and up for one frame each.
TEST(Input, VirtualButtonsPressedDirectly) {
    Input in;
    in.queueButton("Fire", true);
    in.beginFrame();
    EXPECT_TRUE(in.getButtonDown("Fire"));
    EXPECT_TRUE(in.getButton("Fire"));
    in.beginFrame();
    EXPECT_FALSE(in.getButtonDown("Fire"));
    EXPECT_TRUE(in.getButton("Fire"));
    EXPECT_FALSE(in.getButton("Jump"));
    in.queueButton("Fire", false);
    in.beginFrame();
    EXPECT_TRUE(in.getButtonUp("Fire"));
    EXPECT_FALSE(in.getButton("Fire"));
    in.beginFrame();
    EXPECT_FALSE(in.getButtonUp("Fire"));

    // A name with no key binding works too, and a direct release does not release a held key.
    in.queueButton("Reload", true);
    // Fire is bound to left Control from the start, so this key holds Fire down by itself. The
    // direct release queued below therefore leaves it held.
    in.queueKey(Key::LeftControl, true);
    in.beginFrame();
    EXPECT_TRUE(in.getButton("Reload"));
    in.queueButton("Fire", false);
    in.beginFrame();
    EXPECT_TRUE(in.getButton("Fire"));
    EXPECT_THROW(in.queueButton("", true), std::invalid_argument);
}

}  // namespace
