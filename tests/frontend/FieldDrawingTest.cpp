// Text fields as drawn and pointed at: scrolling that keeps the caret in view, selections,
// compositions, pointer hits, shortened labels and open lists that fit the screen. The interface
// is built from real engine controls; widths come from an even measure (every character half its
// font size wide), so positions can be worked out by hand.
#include "frontend/EngineUi.h"
#include "frontend/FieldTextLayout.h"

#include "engine/core/ClassWideState.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/Utf8Text.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

namespace ui = engine::ui;

// Counts characters, not bytes: at size 20 the two Chinese characters used below are six bytes but
// measure 20 units.
float evenWidth(std::string_view text, float size) { return 0.5f * size * static_cast<float>(engine::utf8::count(text)); }

// The slack of 0.01 on each side absorbs float rounding when a caret sits exactly on the edge.
bool inside(const UiRect& inner, const UiRect& outer) {
    return inner.x0 >= outer.x0 - 0.01f && inner.x1 <= outer.x1 + 0.01f && inner.y0 >= outer.y0 - 0.01f &&
           inner.y1 <= outer.y1 + 0.01f;
}

// Holds one headless runtime, its canvas and the EngineUi that draws it. A test changes controls
// or sends input, calls build(), then reads the frame and the caret rectangle. The same frame
// object is refilled by each build, so primitives found in it must be looked up again afterwards.
class FieldDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the runtime is created, so that a test does not start from what the one
        // before it left behind.
        engine::resetClassWideState();
        engine::RuntimeOptions o;
        o.headless = true;
        rt_ = std::make_unique<engine::Runtime>(o);
        canvas_ = &ui::canvas(*rt_, "Canvas");
    }
    // A field 300 wide, its text in size 20 (10 units a character) filling it.
    engine::InputField& field(const char* name, float top, float height, bool multiLine) {
        engine::InputField& f = ui::inputField(*canvas_, name, ui::Place::topLeft(100, top, 300, height));
        f.multiLine = multiLine;
        f.textComponent->fontSize = 20;
        // The text area then spans the whole field, so character n of an unscrolled line starts at
        // x = 100 + 10n.
        f.textComponent->gameObject().getComponent<engine::RectTransform>()->fillParent();
        if (multiLine) f.textComponent->alignment = engine::TextAlign::UpperLeft;
        return f;
    }
    // The frame as drawn now (kept until the next build).
    const UiFrame& build() {
        ui_.build(*rt_, frame_);
        return frame_;
    }
    // The texts drawn, in order.
    static std::vector<const UiPrimitive*> texts(const UiFrame& f) {
        // The pointers refer into the frame's own list, so they last only until that frame is
        // built again.
        std::vector<const UiPrimitive*> out;
        for (const UiPrimitive& p : f.primitives)
            if (p.kind == UiPrimitive::Kind::Text) out.push_back(&p);
        return out;
    }
    // Gives the first text that contains the needle, or null, which is why callers assert before
    // reading it. Passing build() straight in is fine because it returns the member frame, not a
    // temporary.
    static const UiPrimitive* textShowing(const UiFrame& f, std::string_view needle) {
        for (const UiPrimitive* p : texts(f))
            if (p->text.find(needle) != std::string::npos) return p;
        return nullptr;
    }

    // Declared first and so destroyed last, after the interface and frame that were built from it;
    // canvas_ is a plain pointer that owns nothing.
    std::unique_ptr<engine::Runtime> rt_;
    engine::GameObject* canvas_ = nullptr;
    EngineUi ui_{evenWidth};
    UiFrame frame_;
};

TEST_F(FieldDrawingTest, ALongLineScrollsSoTheCaretStaysInTheField) {
    engine::InputField& f = field("InputFieldGameName", 100, 40, false);
    const UiRect box{100, 100, 400, 140};
    f.focus();
    f.insertText(std::string(60, 'a') + "END");  // 630 units in a 300-unit field
    build();
    ASSERT_TRUE(ui_.caretRect());
    EXPECT_TRUE(inside(*ui_.caretRect(), box)) << "caret at x " << ui_.caretRect()->x0;
    // 630 units of text less the 300 visible, plus 2 of room for the caret, gives a scroll of 332.
    EXPECT_NEAR(f.scrollX, 630 - 300 + 2, 0.01f) << "scrolled just enough to show the end";
    const UiPrimitive* line = textShowing(build(), "END");
    ASSERT_NE(line, nullptr);
    // With a scroll of 332 the line starts at 100 - 332 = -232, left of the screen; the whole
    // string is still one primitive.
    EXPECT_NEAR(line->rect.x0, 100 - f.scrollX, 0.01f) << "the text is drawn where the caret math puts it";
    ui_.editKey(engine::Key::Home, {});
    build();
    EXPECT_EQ(f.scrollX, 0.0f);
    EXPECT_NEAR(ui_.caretRect()->x0, 100, 0.01f);
    // The caret goes back to the far end before the edit stops, so a build that still followed it
    // would scroll to 332 again instead of staying at 0.
    ui_.editKey(engine::Key::End, {});
    f.endEdit();
    build();
    EXPECT_EQ(f.scrollX, 0.0f) << "a field left alone shows the start of its text";
    EXPECT_FALSE(ui_.caretRect());
}

TEST_F(FieldDrawingTest, AFiveHundredCharacterIntroductionWrapsAndScrolls) {
    engine::InputField& f = field("InputFieldLevelsIntro", 100, 100, true);  // five lines of 20
    const UiRect box{100, 100, 400, 200};
    std::string intro;
    while (engine::utf8::count(intro) < 500) intro += "The volcano wakes at dawn. ";
    // The loop adds whole sentences of 27 characters and overshoots to 513. offsetOf turns
    // character 500 into a byte offset, so the cut falls between characters.
    intro.resize(engine::utf8::offsetOf(intro, 500));
    f.focus();
    f.insertText(intro);
    const UiFrame* frame = &build();
    ASSERT_TRUE(ui_.caretRect());
    EXPECT_TRUE(inside(*ui_.caretRect(), box)) << "caret at y " << ui_.caretRect()->y0;
    EXPECT_GT(f.scrollY, 0.0f);
    for (const UiPrimitive* p : texts(*frame)) {
        EXPECT_FALSE(p->wrap) << "each drawn line is one layout line";
        EXPECT_LE(evenWidth(p->text, 20), 300.0f) << p->text;
        // Lines cut by the top or bottom edge still count as in view, so only some overlap with
        // the box is required.
        EXPECT_GT(p->rect.y1, box.y0) << "only lines in view are drawn";
        EXPECT_LT(p->rect.y0, box.y1) << "only lines in view are drawn";
    }
    // A second layout with the same text, size, width and measure serves as the reference for line
    // numbers and total height.
    FieldTextLayout layout(intro, 20, 300, evenWidth);
    EXPECT_GT(layout.lines().size(), 15u);
    EXPECT_EQ(layout.lines().back().end, intro.size());
    // Up moves a drawn line: the caret stays in view and the view follows it up.
    const float before = f.scrollY;
    // Eight lines up is more than the five that fit, so the view has to move. From the last line,
    // index size - 1, the caret lands on size - 9.
    for (int i = 0; i < 8; ++i) ui_.editKey(engine::Key::Up, {});
    build();
    EXPECT_LT(f.scrollY, before);
    EXPECT_TRUE(inside(*ui_.caretRect(), box));
    EXPECT_EQ(layout.lineOf(f.caret()), layout.lines().size() - 9);
    // The wheel scrolls the text away from the caret, and no further than its ends.
    ui_.wheel(*rt_, 200, 150, 100);
    build();
    // The request goes far past the top and is held at 0. The caret is now below the view, and the
    // build does not pull the view back to it.
    EXPECT_EQ(f.scrollY, 0.0f);
    EXPECT_NE(textShowing(build(), "The volcano"), nullptr);
    ui_.wheel(*rt_, 200, 150, -1000);
    build();
    // The 6 is the room left under the last line and the 100 is the field's height, so this is the
    // largest scroll allowed.
    EXPECT_NEAR(f.scrollY, layout.height() + 6 - 100, 0.01f) << "the last line, with a little room under it, at the bottom";
}

TEST_F(FieldDrawingTest, SelectionAndCompositionShowWhereTheyAre) {
    engine::InputField& f = field("InputFieldNickName", 100, 40, false);
    f.focus();
    f.insertText("Forest Run");
    // "Forest " is seven characters, so the selection runs from 7 to 10 and its highlight from x
    // 170 to 200.
    f.setCaret(7);
    f.setCaret(10, engine::InputField::Extend::Yes);  // "Run"
    const UiFrame* frame = &build();
    const UiPrimitive* highlight = nullptr;
    // The highlight carries no name in the frame, so it is recognised by its look: a strongly blue
    // fill that is partly transparent.
    for (const UiPrimitive& p : frame->primitives)
        if (p.kind == UiPrimitive::Kind::Fill && p.colour.b > 0.9f && p.colour.a < 1) highlight = &p;
    ASSERT_NE(highlight, nullptr);
    EXPECT_NEAR(highlight->rect.x0, 100 + 70, 0.01f);
    EXPECT_NEAR(highlight->rect.x1, 100 + 100, 0.01f);

    // Moving the caret without Extend drops the selection, so the composition goes in between
    // "Forest" and the blank and does not replace "Run".
    f.setCaret(6);
    // The 3 is a byte offset within the composition, as each of these characters takes three bytes
    // in UTF-8.
    f.setComposition("\xE4\xBD\xA0\xE5\xA5\xBD", 3);  // 你好 being composed, its caret after 你
    frame = &build();
    const UiPrimitive* shown = textShowing(*frame, "Forest");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, "Forest\xE4\xBD\xA0\xE5\xA5\xBD Run");
    EXPECT_NEAR(ui_.caretRect()->x0, 100 + 70, 0.01f) << "the caret sits inside the composition";
    // Until it is committed the composition exists only in the drawing; the stored text must not
    // contain it.
    EXPECT_EQ(f.text(), "Forest Run");
    ui_.textInput(*rt_, "\xE4\xBD\xA0\xE5\xA5\xBD");  // the input method commits
    EXPECT_EQ(f.text(), "Forest\xE4\xBD\xA0\xE5\xA5\xBD Run");
}

TEST_F(FieldDrawingTest, PressesPlaceTheCaretAndDragsSelect) {
    engine::InputField& f = field("InputFieldNickName", 100, 40, false);
    f.setText("red green blue");
    build();
    EXPECT_TRUE(ui_.pointerDown(*rt_, 100 + 33, 120));  // nearest boundary to 3.3 characters in
    EXPECT_TRUE(f.isFocused()) << "a press gives the field the keyboard";
    EXPECT_EQ(f.caret(), 3u);
    // 88 units is 8.8 characters, which rounds to boundary 9. The press left the anchor at 3, so
    // characters 3 to 8 are selected, the leading blank included.
    ui_.pointerDrag(*rt_, 100 + 88, 120);
    EXPECT_EQ(f.selectedText(), " green");
    ui_.pointerUp(*rt_, 100 + 88, 120);
    // 108 units rounds to boundary 11 while the anchor stays at 3, so the selection grows by the
    // blank and the "b". The argument before the Shift flag is the number of clicks.
    ui_.pointerDown(*rt_, 100 + 108, 120, 1, true);  // Shift+press stretches the selection
    EXPECT_EQ(f.selectedText(), " green b");
    ui_.pointerUp(*rt_, 100 + 108, 120);
    ui_.pointerDown(*rt_, 100 + 62, 120, 2);  // a double click selects the word
    EXPECT_EQ(f.selectedText(), "green");
    ui_.pointerUp(*rt_, 100 + 62, 120);
    // A third click widens the selection from the word to the whole text.
    ui_.pointerDown(*rt_, 100 + 62, 120, 3);
    EXPECT_EQ(f.selectedText(), "red green blue");
}

TEST_F(FieldDrawingTest, ALimitedFieldSaysSoUnderItself) {
    engine::InputField& f = field("InputFieldNickName", 100, 40, false);
    // Set before typing, so the input is cut as it arrives: four of the six letters are kept and
    // the rest are dropped.
    f.characterLimit = 4;
    f.focus();
    ui_.textInput(*rt_, "Hunter");
    EXPECT_EQ(f.text(), "Hunt");
    const UiPrimitive* notice = textShowing(build(), "At most 4 characters");
    ASSERT_NE(notice, nullptr);
    // The field starts at 100 and is 40 high, so 140 is its lower edge.
    EXPECT_GE(notice->rect.y0, 140.0f) << "below the field, not over its text";
}

TEST_F(FieldDrawingTest, ALongNameIsShortenedWithAnEllipsis) {
    engine::Label& name = ui::label(*canvas_, "TextPlayerName", ui::Place::topLeft(100, 10, 200, 30), "", 20);
    name.wrap = false;
    name.ellipsis = true;
    struct Case {
        std::string text, shown;
    };
    // At size 20 a width of 200 holds 20 characters, the ellipsis included. The Cyrillic case has
    // 4 + 15 + 1 = 20 characters but more bytes, so cutting by bytes would shorten it too much. In
    // the last case a cut after 19 would leave two blanks, which are dropped.
    const Case cases[] = {
        {"Hunter", "Hunter"},
        {std::string(121, 'n'), std::string(19, 'n') + "\xE2\x80\xA6"},        // 19 + 1 characters of 10
        {"\xD0\x94\xD0\xBE\xD0\xBC " + std::string(30, 'x'), "\xD0\x94\xD0\xBE\xD0\xBC " + std::string(15, 'x') + "\xE2\x80\xA6"},
        {std::string(17, 'a') + "     tail", std::string(17, 'a') + "\xE2\x80\xA6"},  // no blanks before the ellipsis
    };
    for (const Case& c : cases) {
        name.setText(c.text);
        const UiPrimitive* p = textShowing(build(), c.shown);
        ASSERT_NE(p, nullptr) << c.text;
        // The search accepts any text that contains the expected one, so equality is needed to
        // rule out extra characters.
        EXPECT_EQ(p->text, c.shown);
        EXPECT_LE(evenWidth(p->text, 20), 200.0f);
        EXPECT_EQ(name.text(), c.text) << "the label keeps its whole text";
    }
}

TEST_F(FieldDrawingTest, AnOpenListFitsTheScreenAndScrolls) {
    std::vector<std::string> options;
    for (int i = 1; i <= 12; ++i) options.push_back("Avatar " + std::to_string(i));
    // The closed control covers y 242 to 282, so a click at 300, 260 lands on it.
    engine::Dropdown& d = ui::dropdown(*canvas_, "DropdownDefaultAvatar", ui::Place::topLeft(220, 242, 350, 40), options);
    ui_.pointerDown(*rt_, 300, 260);
    ui_.pointerUp(*rt_, 300, 260);
    ASSERT_TRUE(d.isExpanded());
    const UiFrame* frame = &build();
    // Collects the lowest edge of the option texts before any scrolling; it is compared with the
    // screen height of 720 at the end.
    float lowest = 0;
    for (const UiPrimitive* p : texts(*frame))
        if (p->text.rfind("Avatar", 0) == 0) lowest = std::max(lowest, p->rect.y1);
    // Twelve rows of 40 do not fit below (438 left) nor above (238): the list keeps to the screen.
    ASSERT_NE(textShowing(*frame, "Avatar 10"), nullptr) << "drawn, clipped to the view";
    ui_.wheel(*rt_, 300, 400, -100);  // to the end
    // Rebuilt after the wheel so that the press meets the rows at their scrolled places.
    frame = &build();
    ui_.pointerDown(*rt_, 300, 660);
    ui_.pointerUp(*rt_, 300, 660);
    // Values count from 0, so 11 stands for "Avatar 12".
    EXPECT_EQ(d.value(), 11) << "the last row, scrolled into the bottom of the view, is pressable";
    EXPECT_FALSE(d.isExpanded());
    build();
    // Dragging scrolls and does not choose.
    ui_.pointerDown(*rt_, 300, 260);
    ui_.pointerUp(*rt_, 300, 260);
    build();
    ui_.pointerDown(*rt_, 300, 500);
    // Moving 140 units between press and release makes this a drag, so the release over a row must
    // neither choose it nor close the list.
    ui_.pointerDrag(*rt_, 300, 640);
    ui_.pointerUp(*rt_, 300, 640);
    EXPECT_EQ(d.value(), 11);
    EXPECT_TRUE(d.isExpanded()) << "a drag only scrolls";
    build();
    // Just under the closed control's lower edge, so the press falls on the first row in view.
    ui_.pointerDown(*rt_, 300, 300);
    ui_.pointerUp(*rt_, 300, 300);
    EXPECT_LT(d.value(), 11) << "after dragging down, an earlier avatar is under the same place";
    EXPECT_LE(lowest, 720.0f);
}

}  // namespace
}  // namespace frontend
