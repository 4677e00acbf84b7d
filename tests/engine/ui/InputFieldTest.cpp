/*
 * Tests text editing by writing a field's whole state, text, caret and selection, as one marked
 * string. A row's start string is parsed and loaded into the field, its steps are performed as key
 * chords or typed text, and the field is written back out for comparison with the expected string.
 * Positions are byte offsets into UTF-8 text, so many rows use letters of several bytes. Later
 * tests cover the character limit, input method composition, the single keyboard focus and the
 * clipboard; the last two are shared between fields, so one test or row can affect the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiBuilder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A field's state written as its text with the caret as '|' and, when there is a selection,
// its other end as '['. "Forest R|un[" is "Forest Run" with "un" selected, the caret before it.
struct Marked {
    std::string text;
    // Byte offsets into text, not character counts. Equal values mean that nothing is selected.
    std::size_t caret = 0, anchor = 0;
};

// The marks are taken out while reading, so offsets count real text alone: "Forest [Run|" gives
// "Forest Run" with anchor 7 and caret 10. The text itself cannot contain '|' or '['.
Marked parse(std::string_view marked) {
    Marked m;
    bool anchorSeen = false;
    for (char c : marked) {
        if (c == '|') {
            m.caret = m.text.size();
        } else if (c == '[') {
            m.anchor = m.text.size();
            anchorSeen = true;
        } else {
            m.text.push_back(c);
        }
    }
    // Done after the loop, when the caret is known. Without it, a string lacking '[' would keep
    // anchor 0 and select everything before the caret.
    if (!anchorSeen) m.anchor = m.caret;
    return m;
}

std::string show(const InputField& f) {
    std::string out;
    // Runs one step past the last byte so that a mark at the end of the text is written too.
    // Copying byte by byte is harmless to longer characters as long as the marks stand between
    // them.
    for (std::size_t i = 0; i <= f.text().size(); ++i) {
        if (f.hasSelection() && i == f.anchor()) out += '[';
        if (i == f.caret()) out += '|';
        if (i < f.text().size()) out += f.text()[i];
    }
    return out;
}

// One thing a person does: a key chord, or typed text when `typed` is set.
struct Step {
    Key key = Key::Unknown;
    KeyModifiers mods;
    const char* typed = nullptr;
};
Step press(Key k) { return {k, {}, nullptr}; }
Step ctrl(Key k) { return {k, {.control = true}, nullptr}; }
Step shift(Key k) { return {k, {.shift = true}, nullptr}; }
Step ctrlShift(Key k) { return {k, {.control = true, .shift = true}, nullptr}; }
Step typed(const char* t) { return {Key::Unknown, {}, t}; }

class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = &ui::canvas(world.runtime(), "Canvas");
        field = &ui::inputField(*canvas, "InputFieldGameName", ui::Place::center(0, 0, 300, 40));
    }
    // Puts the field in a marked state, focused, as a person left it.
    void start(std::string_view marked) {
        Marked m = parse(marked);
        // Loaded without notifying, so a test that collects changes sees its own edits and not
        // this preparation.
        field->setTextWithoutNotify(m.text);
        // Focus comes before the steps because an unfocused field takes no typing.
        field->focus();
        // The first call puts both ends of the selection at the anchor; the second, extending,
        // moves the caret alone. The order decides which end the caret is at, and "Fo[res|t" and
        // "Fo|res[t" must stay different. With equal offsets no selection results.
        field->setCaret(m.anchor);
        field->setCaret(m.caret, InputField::Extend::Yes);
    }
    void perform(const Step& s) {
        // The pointer decides, not the text: a step with typed text ignores its key.
        if (s.typed)
            field->insertText(s.typed);
        else
            field->handleKey(s.key, s.mods);
    }

    testsupport::TestWorld world;
    GameObject* canvas = nullptr;
    InputField* field = nullptr;
};

TEST_F(InputFieldTest, EditingTable) {
    struct Case {
        const char* what;
        const char* start;
        std::vector<Step> steps;
        const char* expected;
        // Off by default, so just the rows about several lines have to say so.
        bool multiLine = false;
    };
    // Word moves stop at the start of a word and skip the blank: from the start of "Forest Run",
    // ctrl+right lands at offset 7. Vertical moves keep the column where the line is long enough:
    // from column 2 of "de", up lands at column 2 of "abc", while down from "ab|cd" to the line
    // "e" stops at its end. The clipboard keeps its content from row to row, so the rows that
    // paste copy or cut something first.
    const Case cases[] = {
        // caret moves
        {"left by a character", "abc|", {press(Key::Left)}, "ab|c"},
        {"left over a Cyrillic letter", "дом|", {press(Key::Left)}, "до|м"},
        {"right over a Chinese character", "|你好", {press(Key::Right)}, "你|好"},
        {"right at the end stays", "ab|", {press(Key::Right)}, "ab|"},
        {"left at the start stays", "|ab", {press(Key::Left)}, "|ab"},
        {"word left, twice", "Forest Run|", {ctrl(Key::Left), ctrl(Key::Left)}, "|Forest Run"},
        {"word right skips the blank", "|Forest Run", {ctrl(Key::Right)}, "Forest |Run"},
        {"word moves over Arabic words", "مرحبا بكم|", {ctrl(Key::Left)}, "مرحبا |بكم"},
        {"punctuation is a stop of its own", "end.|", {ctrl(Key::Left)}, "end|."},
        {"home and end", "For|est", {press(Key::Home)}, "|Forest"},
        {"end", "For|est", {press(Key::End)}, "Forest|"},
        // selection
        {"shift+left twice selects", "Forest Run|", {shift(Key::Left), shift(Key::Left)}, "Forest R|un["},
        {"ctrl+shift+left selects a word", "Forest Run|", {ctrlShift(Key::Left)}, "Forest |Run["},
        {"shift+home selects to the start", "For|est", {shift(Key::Home)}, "|For[est"},
        {"left collapses a selection to its start", "Forest [Run|", {press(Key::Left)}, "Forest |Run"},
        {"right collapses a selection to its end", "Forest |Run[", {press(Key::Right)}, "Forest Run|"},
        {"ctrl+a selects everything", "ab|c", {ctrl(Key::A)}, "[abc|"},
        // deletion
        {"backspace removes one character", "ab|c", {press(Key::Backspace)}, "a|c"},
        {"backspace removes a whole Chinese character", "你好|", {press(Key::Backspace)}, "你|"},
        {"backspace at the start does nothing", "|ab", {press(Key::Backspace)}, "|ab"},
        {"ctrl+backspace removes a word", "Forest Run|", {ctrl(Key::Backspace)}, "Forest |"},
        {"delete removes the character after", "a|bc", {press(Key::Delete)}, "a|c"},
        {"delete at the end does nothing", "ab|", {press(Key::Delete)}, "ab|"},
        {"ctrl+delete removes a word and its blank", "|Forest Run", {ctrl(Key::Delete)}, "|Run"},
        {"backspace removes the selection", "Fo[res|t", {press(Key::Backspace)}, "Fo|t"},
        {"delete removes the selection", "Fo|res[t", {press(Key::Delete)}, "Fo|t"},
        // typing
        {"typing goes in at the caret", "Fo|t", {typed("res")}, "Fores|t"},
        {"typing replaces the selection", "Forest [Run|", {typed("Path")}, "Forest Path|"},
        {"select all then type", "abc|", {ctrl(Key::A), typed("Озеро")}, "Озеро|"},
        {"Arabic is kept as typed", "|", {typed("لعبة"), typed(" "), typed("رائعة")}, "لعبة رائعة|"},
        {"a one-line field drops line breaks", "a|", {typed("b\nc\r\nd")}, "abcd|"},
        {"control characters are dropped", "|", {typed("a\x01\x7F" "b\tc")}, "ab\tc|"},
        // clipboard
        {"copy then paste at the end", "Forest [Run|", {ctrl(Key::C), press(Key::End), typed(" "), ctrl(Key::V)}, "Forest Run Run|"},
        {"cut then paste", "[Forest |Run", {ctrl(Key::X), press(Key::End), ctrl(Key::V)}, "RunForest |"},
        {"paste replaces the selection", "[abc|", {ctrl(Key::C), press(Key::End), ctrl(Key::V), ctrl(Key::A), ctrl(Key::V)}, "abc|"},
        {"copy with no selection keeps the clipboard", "Forest [Run|", {ctrl(Key::C), press(Key::Home), ctrl(Key::C), press(Key::End), ctrl(Key::V)}, "Forest RunRun|"},
        // multi-line
        {"return breaks the line", "ab|cd", {press(Key::Return)}, "ab\n|cd", true},
        {"home goes to the line's start", "ab\ncd|", {press(Key::Home)}, "ab\n|cd", true},
        {"ctrl+home goes to the text's start", "ab\ncd|", {ctrl(Key::Home)}, "|ab\ncd", true},
        {"up keeps the column", "abc\nde|", {press(Key::Up)}, "ab|c\nde", true},
        {"down to a shorter line ends it", "ab|cd\ne", {press(Key::Down)}, "abcd\ne|", true},
        {"pasted breaks are kept", "|", {typed("one\r\ntwo")}, "one\ntwo|", true},
    };
    for (const Case& c : cases) {
        // The mode is set before the text, because a one-line field drops line breaks and rows
        // such as "ab\ncd|" need theirs.
        field->multiLine = c.multiLine;
        start(c.start);
        for (const Step& s : c.steps) perform(s);
        EXPECT_EQ(show(*field), c.expected) << c.what;
        EXPECT_TRUE(field->isFocused()) << c.what;
        // One field serves the whole table, so the edit is closed here and the next row begins
        // with a new focus.
        field->endEdit();
    }
}

TEST_F(InputFieldTest, TypingStopsAtTheLimitAndSaysSo) {
    field->characterLimit = 5;
    std::vector<std::string> changes;
    field->onValueChanged.addListener([&](const std::string& t) { changes.push_back(t); });
    start("abc|");
    field->insertText("дом");  // two of three fit
    // Five characters but seven bytes, as the two Cyrillic letters take two bytes each. What fits
    // is kept; the rest is cut off rather than the whole insertion being refused.
    EXPECT_EQ(show(*field), "abcдо|");
    EXPECT_TRUE(field->limitReached());
    EXPECT_EQ(field->limitMessage(), "At most 5 characters");
    field->insertText("x");  // full: nothing changes, the notice stays
    EXPECT_EQ(field->text(), "abcдо");
    EXPECT_TRUE(field->limitReached());
    field->handleKey(Key::Backspace);
    EXPECT_FALSE(field->limitReached()) << "room again after a deletion";
    field->handleKey(Key::A, {.control = true});
    // Four of the five places are taken, but all four are selected and about to be replaced.
    // Counting the free place alone would have kept just the "L".
    field->insertText("Lake");  // a selection's room counts
    EXPECT_EQ(field->text(), "Lake");
    EXPECT_FALSE(field->limitReached());
    // The refused "x" and the silent preparation leave no entry, so three edits give three
    // changes.
    EXPECT_EQ(changes, (std::vector<std::string>{"abcдо", "abcд", "Lake"}));
    // "Lake" has room for one more letter, so the second "s" overflows and the notice is up again
    // when the edit ends.
    field->insertText("ss");
    field->endEdit();
    EXPECT_FALSE(field->limitReached()) << "the notice goes with the edit";
}

TEST_F(InputFieldTest, CompositionShowsAtTheCaretUntilTheInputMethodCommits) {
    start("ab|c");
    field->setComposition("ni", 2);
    EXPECT_EQ(field->text(), "abc") << "a composition is not yet text";
    EXPECT_EQ(field->shownText(), "abnic");
    // Counted in bytes from the start of the composition, not of the text. The field's own caret
    // stays at 2 while composing.
    EXPECT_EQ(field->compositionCaret(), 2u);
    // The key is reported as handled although the caret does not move; reporting false could let
    // the key be used elsewhere.
    EXPECT_TRUE(field->handleKey(Key::Left)) << "the input method's keys stay with it";
    EXPECT_EQ(field->caret(), 2u);
    field->setComposition("你", 99);  // a caret past the end is put at the end
    EXPECT_EQ(field->compositionCaret(), 3u);
    field->insertText("你");  // the input method's result
    // Committed text goes in at the caret and replaces the composition, which is then empty, so
    // the character does not appear twice.
    EXPECT_EQ(show(*field), "ab你|c");
    EXPECT_TRUE(field->composition().empty());
    field->setComposition("ka", 2);
    field->endEdit();
    EXPECT_TRUE(field->composition().empty()) << "leaving the field drops an unfinished composition";
    EXPECT_EQ(field->text(), "ab你c");
}

TEST_F(InputFieldTest, OneFieldHasTheKeyboard) {
    InputField& other = ui::inputField(*canvas, "InputFieldNickName", ui::Place::center(0, 60, 300, 40));
    std::vector<std::string> ended;
    field->onEndEdit.addListener([&](const std::string& t) { ended.push_back("game:" + t); });
    other.onEndEdit.addListener([&](const std::string& t) { ended.push_back("nick:" + t); });
    field->focus();
    field->insertText("Lake");
    // Taking the focus first ends the other field's edit, which is why "game:Lake" is announced
    // without any call to endEdit.
    other.focus();
    EXPECT_EQ(ended, (std::vector<std::string>{"game:Lake"}));
    EXPECT_EQ(InputField::focusedField(), &other);
    EXPECT_FALSE(field->isFocused());
    field->insertText("x");  // typing reaches only the focused field
    EXPECT_EQ(field->text(), "Lake");
    other.gameObject().setActive(false);
    EXPECT_EQ(InputField::focusedField(), nullptr) << "a hidden field gives up the keyboard";
    // Hiding the focused field released the keyboard without announcing an end of edit: there is
    // no "nick:" entry.
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, CaretNeverLandsInsideACharacter) {
    // The literal is split before "b" because b is a hex digit and would otherwise be read as part
    // of the escape. The bytes are: a at 0, д at 1 and 2, 你 at 3 to 5, b at 6, with the end at 7.
    field->setText("a\xD0\xB4\xE4\xBD\xA0" "b");  // a, д, 你, b
    field->focus();
    struct Case {
        std::size_t asked, caret;
    };
    // An offset inside a character moves back to its first byte: 2 becomes 1, while 4 and 5 become
    // 3. Anything past the end becomes 7.
    for (Case c : {Case{0, 0}, Case{2, 1}, Case{3, 3}, Case{4, 3}, Case{5, 3}, Case{6, 6}, Case{99, 7}}) {
        field->setCaret(c.asked);
        EXPECT_EQ(field->caret(), c.caret) << c.asked;
    }
    field->selectWordAt(2);
    EXPECT_EQ(field->selectedText(), field->text()) << "letters of any script make one word";
    field->setText("red  green");
    // In "red  green" the word green takes offsets 5 to 9, and the two blanks at 3 and 4 form a
    // run that is selected as a unit.
    field->selectWordAt(8);
    EXPECT_EQ(field->selectedText(), "green");
    field->selectWordAt(3);
    EXPECT_EQ(field->selectedText(), "  ");
}

TEST_F(InputFieldTest, HeadlessClipboardIsTheProcessOwn) {
    Clipboard::setText("Вулкан");
    start("|");
    field->paste();
    EXPECT_EQ(field->text(), "Вулкан");
    std::string written;
    // From here copies go to the second function and pastes come from the first, in place of the
    // process's own store.
    Clipboard::install([] { return std::string("from the desktop"); }, [&](std::string_view t) { written = t; });
    field->handleKey(Key::A, {.control = true});
    field->handleKey(Key::C, {.control = true});
    EXPECT_EQ(written, "Вулкан");
    // The selection survives the copy, so the paste replaces the whole text.
    field->handleKey(Key::V, {.control = true});
    EXPECT_EQ(field->text(), "from the desktop");
    // The installed writer refers to a local variable of this test. Left in place, a copy in a
    // later test would write to it after it is gone.
    Clipboard::install({}, {});
    EXPECT_EQ(Clipboard::text(), "Вулкан");
}

}  // namespace
