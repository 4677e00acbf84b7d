/*
 * Exercises the drop-down, input field, slider, colour picker and colour text functions, and the
 * objects the builder makes for them. Tests change a control either by its setters, as a program
 * would, or by the world's select, type and press helpers, which act for a person and refuse what
 * a person could not do. Listeners collect the resulting events, so the tests pin down which
 * changes are announced as well as the final value. The last two tests fix the child names and
 * measurements that a caller gets from the builder.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/UiBuilder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { canvas = &ui::canvas(world.runtime(), "Canvas"); }
    testsupport::TestWorld world;
    GameObject* canvas = nullptr;
};

TEST_F(ControlsTest, DropdownValueClampsAndFiresOnChangeOnly) {
    Dropdown& d = ui::dropdown(*canvas, "DropdownHuntAtMeter", ui::Place::center(0, 0, 100, 30), {"10", "20", "30"});
    std::vector<int> events;
    d.onValueChanged.addListener([&](int v) { events.push_back(v); });
    struct Case {
        int set;
        int value;
    };
    // The valid indices are 0 to 2. The first 1 is announced, the second changes nothing and stays
    // silent, 7 is held at 2 and -3 at 0, which leaves the events {1, 2, 0}.
    for (Case c : {Case{1, 1}, Case{1, 1}, Case{7, 2}, Case{-3, 0}}) {
        d.setValue(c.set);
        EXPECT_EQ(d.value(), c.value) << c.set;
    }
    EXPECT_EQ(events, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(d.captionText->text(), "10");
    // Selecting goes by the object's name and closes the list afterwards. Unlike setValue, which
    // clamps, it throws for index 3 of three options, and also when the control is not
    // interactable.
    world.select("DropdownHuntAtMeter", 2);
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(d.captionText->text(), "30");
    EXPECT_FALSE(d.isExpanded());
    EXPECT_THROW(world.select("DropdownHuntAtMeter", 3), std::runtime_error);
    d.interactable = false;
    EXPECT_THROW(world.select("DropdownHuntAtMeter", 0), std::runtime_error);
}

TEST_F(ControlsTest, InputFieldEndEditOnlyFromAPerson) {
    InputField& f = ui::inputField(*canvas, "InputFieldGameName", ui::Place::center(0, 0, 200, 30), "", "Name");
    std::vector<std::string> changed, ended;
    f.onValueChanged.addListener([&](const std::string& s) { changed.push_back(s); });
    f.onEndEdit.addListener([&](const std::string& s) { ended.push_back(s); });
    // Setting text from code announces a changed value but no end of edit. A listener that commits
    // on onEndEdit is therefore not set off by a program filling in the field.
    f.setText("Kel");
    EXPECT_EQ(changed, (std::vector<std::string>{"Kel"}));
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(f.textComponent->text(), "Kel");
    // The placeholder is switched off as a component once there is text; its object stays in
    // place.
    EXPECT_FALSE(f.placeholder->enabled());
    // Typing through the world stands for a whole edit: the text is entered, the end is announced
    // once and the focus is given up.
    world.type("InputFieldGameName", "Forest Run");
    EXPECT_EQ(ended, (std::vector<std::string>{"Forest Run"}));
    EXPECT_FALSE(f.isFocused());
    f.interactable = false;
    EXPECT_THROW(world.type("InputFieldGameName", "x"), std::runtime_error);
    EXPECT_EQ(f.text(), "Forest Run");
}

TEST_F(ControlsTest, PressingElsewhereEndsTheEdit) {
    InputField& f = ui::inputField(*canvas, "InputFieldMessage", ui::Place::center(0, 0, 200, 30));
    Button& send = ui::button(*canvas, "ButtonSend", ui::Place::center(0, -60, 100, 30), "Send");
    std::vector<std::string> order;
    f.onEndEdit.addListener([&](const std::string& s) { order.push_back("endEdit " + s); });
    send.onClick.addListener([&] { order.push_back("click"); });
    world.press(f.gameObject());
    f.appendText("hello");
    // The press ends the open edit before the click is delivered. A send handler can thus rely on
    // the message having been committed; in the opposite order it would act on the old text.
    world.press(send.gameObject());
    EXPECT_EQ(order, (std::vector<std::string>{"endEdit hello", "click"}));
    EXPECT_FALSE(f.isFocused());
}

TEST_F(ControlsTest, InputFieldLimitCountsCharactersNotBytes) {
    InputField& f = ui::inputField(*canvas, "F", ui::Place::center(0, 0, 200, 30));
    f.characterLimit = 3;
    struct Case {
        const char* typed;
        const char* kept;
    };
    // The second text is four two-byte letters, and three of them are kept, which is six bytes. A
    // limit counted in bytes would keep one letter and cut the next in half. The third row shows a
    // line break being dropped by a one-line field.
    const Case cases[] = {{"abcdef", "abc"}, {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"}, {"a\nb", "ab"}};
    for (const auto& c : cases) {
        f.setText(c.typed);
        EXPECT_EQ(f.text(), c.kept) << c.typed;
    }
    // Two characters of three bytes each. Backspace must take the last three bytes together, or an
    // invalid sequence would be left behind.
    f.setText("\xE4\xBD\xA0\xE5\xA5\xBD");
    f.focus();
    f.backspace();
    EXPECT_EQ(f.text(), "\xE4\xBD\xA0") << "backspace removes one whole character";
}

TEST_F(ControlsTest, SliderClampsRoundsAndRejectsBadRange) {
    Slider& s = ui::slider(*canvas, "downloadSlider", ui::Place::center(0, 0, 200, 20), 0, 10, 0);
    std::vector<float> events;
    s.onValueChanged.addListener([&](float v) { events.push_back(v); });
    s.setValue(12);
    EXPECT_EQ(s.value(), 10);
    s.wholeNumbers = true;
    s.setValue(3.4f);
    EXPECT_EQ(s.value(), 3);
    // 3.2 rounds to the 3 already held, so no event follows. Comparison happens after clamping and
    // rounding, which is why the list holds 10 and 3 alone.
    s.setValue(3.2f);
    EXPECT_EQ(events, (std::vector<float>{10, 3}));
    // The position within the range: (3 - 0) / (10 - 0) = 0.3.
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.3f);
    EXPECT_THROW(s.setRange(5, 1), std::invalid_argument);
}

TEST_F(ControlsTest, HtmlColourText) {
    struct Case {
        const char* text;
        bool valid;
        Color colour;
    };
    // Six digits give an opaque colour and eight add the alpha, with or without a leading '#'. Hex
    // 80 is 128, so the alpha is 128 / 255, about 0.5. Other lengths, non-hex letters and empty
    // text give no colour.
    const Case cases[] = {
        {"FF0000", true, {1, 0, 0, 1}},
        {"#00ff00", true, {0, 1, 0, 1}},
        {"0000FF80", true, {0, 0, 1, 128 / 255.0f}},
        {"FF00", false, {}},
        {"GG0000", false, {}},
        {"", false, {}},
        {"#FF0000FF00", false, {}},
    };
    for (const auto& c : cases) {
        auto parsed = parseHtmlColor(c.text);
        // This has to be an ASSERT: it leaves the test before the optional is dereferenced below,
        // should a valid row fail to parse.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(*parsed, c.colour) << c.text;
        }
    }
    // Half of 255 is 127.5, which rounds up to 128 and is written as 80.
    EXPECT_EQ(toHtmlRgb({1, 0.5f, 0, 1}), "FF8000");
    EXPECT_EQ(toHtmlRgba({0, 0, 0, 0}), "00000000");
}

TEST_F(ControlsTest, ColorPickerReportsEveryChangeAndKeepsFieldUpToDate) {
    struct Editor : Component {
        std::vector<Color> got;
        void gotColorChangeFromPicker(Color c) { got.push_back(c); }
        const OperationTable* operations() const override { return &operationTable(); }
        static const OperationTable& operationTable() {
            // The picker finds its receiver's method by this name, so it must equal
            // receiverOperation below.
            static const auto t = OperationTable::of<Editor>({{"gotColorChangeFromPicker", &Editor::gotColorChangeFromPicker}});
            return t;
        }
    };
    GameObject& controller = world.runtime().createObject("GameController");
    Editor& editor = controller.addComponent<Editor>();
    ColorPicker& picker = ui::colorPicker(*canvas, "ColorPicker", ui::Place::center(0, 0, 200, 200));
    InputField& field = ui::inputField(*canvas, "ColorPickeInputFiels", ui::Place::center(0, -120, 200, 30));
    picker.receiver = controller.handle();
    picker.receiverOperation = "gotColorChangeFromPicker";
    // Linking writes the current colour, white at this point, into the field at once. The receiver
    // is not called for it, as the list after the first setColor holds red alone.
    picker.linkTextField(&field);
    EXPECT_EQ(field.text(), "FFFFFF");
    picker.setColor(Color::red());
    picker.setColor(Color::red());
    EXPECT_EQ(editor.got, (std::vector<Color>{Color::red()}));
    EXPECT_EQ(field.text(), "FF0000");
    world.type("ColorPickeInputFiels", "0000FF");
    EXPECT_EQ(picker.color(), Color::blue());
    // Text that does not parse leaves the colour as it was, and the field is rewritten from it. No
    // report is sent, so the count stays at two: red, then blue.
    world.type("ColorPickeInputFiels", "not a colour");
    EXPECT_EQ(picker.color(), Color::blue());
    EXPECT_EQ(field.text(), "0000FF") << "a bad entry is replaced by the current colour";
    EXPECT_EQ(editor.got.size(), 2u);
}

TEST_F(ControlsTest, BuilderGivesControlsTheirExpectedChildren) {
    Button& b = ui::button(*canvas, "ButtonOk", ui::Place::center(0, 0, 80, 30), "Ok");
    ui::toggle(*canvas, "Toggle_Enemy_3", ui::Place::center(0, 40, 80, 30), "3");
    ui::dropdown(*canvas, "Dropdown", ui::Place::center(0, 80, 80, 30), {"a"});
    ui::inputField(*canvas, "Field", ui::Place::center(0, 120, 80, 30));
    ScrollRect& view = ui::scrollView(*canvas, "ScrollView", ui::Place::center(0, -200, 300, 200));
    // Paths are child names joined by slashes, starting below the canvas. Callers find parts of a
    // control this way, so renaming a child in the builder would break them.
    for (const char* path : {"ButtonOk/Text", "Toggle_Enemy_3/Background/Checkmark", "Toggle_Enemy_3/Label", "Dropdown/Label",
                             "Field/Placeholder", "Field/Text", "ScrollView/Viewport/Content"})
        EXPECT_NE(canvas->find(path), nullptr) << path;
    EXPECT_EQ(b.gameObject().find("Text")->getComponent<Label>()->text(), "Ok");
    EXPECT_EQ(&ui::contentOf(view), canvas->find("ScrollView/Viewport/Content"));
}

TEST_F(ControlsTest, LooksShapeTheControlsTheBuilderMakes) {
    // A scene kit's looks: captions in its colours and sizes, insets, no caption for an empty switch,
    // a list without its own viewport whose content has the kit's name.
    const Color text{0.9f, 0.9f, 0.9f, 1};
    Button& b = ui::button(*canvas, "ButtonSave", ui::Place::topLeft(0, 0, 200, 40), "Save",
                           {.background = Color{0.2f, 0.4f, 0.7f, 1}, .fontSize = 18, .textColor = text, .captionMargin = 0});
    Label& caption = *b.gameObject().find("Text")->getComponent<Label>();
    EXPECT_EQ(caption.fontSize, 18);
    EXPECT_EQ(caption.color.r, text.r);
    EXPECT_FALSE(caption.raycastTarget);
    EXPECT_FLOAT_EQ(caption.gameObject().getComponent<RectTransform>()->worldRect().width, 200);

    ui::ToggleLook bare;
    // With this off, an empty caption produces no Label child at all, so a lookup of that path
    // gives null.
    bare.captionWhenEmpty = false;
    ui::toggle(*canvas, "ToggleIcon", ui::Place::topLeft(0, 50, 88, 84), "", true, nullptr, bare);
    EXPECT_EQ(canvas->find("ToggleIcon/Label"), nullptr);
    EXPECT_TRUE(canvas->find("ToggleIcon/Background/Checkmark")->getComponent<UiImage>()->enabled());
    ui::ToggleLook banded;
    banded.captionHeight = 32;
    ui::toggle(*canvas, "ToggleMode", ui::Place::topLeft(0, 150, 240, 60), "Survivor", false, nullptr, banded);
    EXPECT_FLOAT_EQ(canvas->find("ToggleMode/Label")->getComponent<RectTransform>()->worldRect().height, 32);

    ui::dropdown(*canvas, "DropdownHunt", ui::Place::topLeft(0, 220, 400, 40), {"a"}, 0,
                 {.background = Color::white(), .captionInsetX = 10, .captionInsetY = 0, .fontSize = 16});
    // The insets apply on both sides: 400 - 2 * 10 = 380 wide, and 40 - 2 * 0 = 40 high.
    const Rect inner = canvas->find("DropdownHunt/Label")->getComponent<RectTransform>()->worldRect();
    EXPECT_FLOAT_EQ(inner.width, 380);
    EXPECT_FLOAT_EQ(inner.height, 40);

    ui::FieldLook multi;
    multi.order = ui::FieldLabels::TextBelowPlaceholder;
    multi.multiLine = true;
    InputField& f = ui::inputField(*canvas, "FieldIntro", ui::Place::topLeft(0, 270, 400, 80), {}, "Type here", multi);
    EXPECT_TRUE(f.multiLine);
    EXPECT_EQ(f.gameObject().child(0).name(), "Text");  // drawn first, under the placeholder
    EXPECT_EQ(f.placeholder->alignment, TextAlign::UpperLeft);

    ui::ScrollLook list;
    // Without a viewport the content hangs directly below the scroll view under its given name.
    // Code that needs the content should ask contentOf, which works for both layouts, and must
    // expect an empty viewport handle.
    list.ownViewport = false;
    list.contentName = "ItemsRoot";
    ScrollRect& view = ui::scrollView(*canvas, "ScrollItems", ui::Place::topLeft(0, 360, 300, 200), list);
    EXPECT_EQ(view.viewport.get(), nullptr);
    EXPECT_EQ(&ui::contentOf(view), canvas->find("ScrollItems/ItemsRoot"));
}

}  // namespace
