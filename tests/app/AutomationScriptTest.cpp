/*
 * Checks how automation script text becomes commands, without running any. A small `Grammar`
 * stands in for the runner's command table and hands the parser a lookup function. Single lines go
 * through `parseLine`, which gives a command, an error or neither, and whole scripts go through
 * `parse`, which adds line numbers and stops at the first error. Object references, colours and
 * escapes are also tested directly through their own functions.
 */
#include "app/AutomationScript.h"

#include <gtest/gtest.h>

#include <map>

namespace forgeon::app {
namespace {

// A grammar with one command of each argument shape the runner uses.
class Grammar {
public:
    // The two-word names `expect text` and `expect color` are single table keys, so the parser has
    // to join the check's word to `expect` before it looks the command up. The last string of an
    // argument is what a "missing NAME" message shows; a choice has it empty, and its error lists
    // the choices instead, as in "expected on|off".
    Grammar() {
        add({"press", {{ArgKind::Name, {}, "NAME"}}});
        add({"toggle", {{ArgKind::Name, {}, "NAME"}, {ArgKind::Choice, {"on", "off"}, ""}}});
        add({"select", {{ArgKind::Name, {}, "NAME"}, {ArgKind::Count, {}, "INDEX"}}});
        add({"type", {{ArgKind::Name, {}, "NAME"}, {ArgKind::RestRaw, {}, "TEXT"}}});
        add({"key", {{ArgKind::Word, {}, "KEY"}, {ArgKind::Choice, {"down", "up", "tap"}, ""}}});
        add({"wait", {{ArgKind::Seconds, {}, "SECONDS"}}});
        add({"frames", {{ArgKind::Count, {}, "N"}}});
        add({"expect text", {{ArgKind::Name, {}, "NAME"}, {ArgKind::RestEscaped, {}, "TEXT"}}});
        add({"expect color", {{ArgKind::Name, {}, "NAME"}, {ArgKind::Color, {}, "COLOR"}}});
        add({"dump", {{ArgKind::OptionalName, {}, "NAME"}}});
    }
    // The function captures `this` and returns pointers into `table_`, so the `Grammar` must
    // outlive every parse that uses it. An unknown name gives nullptr, which the parser reports as
    // an unknown command or check.
    SyntaxLookup lookup() const {
        return [this](std::string_view n) -> const CommandSyntax* {
            // The map's default ordering compares `std::string` keys, so the view has to become a
            // string for the search.
            auto it = table_.find(std::string(n));
            return it == table_.end() ? nullptr : &it->second;
        };
    }

private:
    void add(CommandSyntax s) { table_.emplace(s.name, s); }
    std::map<std::string, CommandSyntax> table_;
};

// One input line with one of three outcomes: a command name, an error text, or both null for a
// line that holds nothing to run.
struct LineCase {
    const char* line;
    const char* command;  // nullptr: no command (blank/comment) or an error
    const char* error;    // substring of the error message, nullptr when none
};

class ParseLine : public ::testing::TestWithParam<LineCase> {};

// The line number 7 is just passed in; it must come back unchanged in the error or in the command,
// whichever the line gives.
TEST_P(ParseLine, GivesCommandOrError) {
    const LineCase& c = GetParam();
    Grammar g;
    std::optional<ScriptError> error;
    auto cmd = AutomationScript::parseLine(c.line, 7, g.lookup(), error);
    if (c.error) {
        ASSERT_TRUE(error.has_value()) << c.line;
        EXPECT_EQ(error->line, 7);
        EXPECT_NE(error->message.find(c.error), std::string::npos) << error->message;
        // An error and a command exclude each other, so a caller can test either one.
        EXPECT_FALSE(cmd.has_value());
    } else {
        EXPECT_FALSE(error.has_value()) << (error ? error->message : "");
        if (c.command) {
            ASSERT_TRUE(cmd.has_value()) << c.line;
            EXPECT_EQ(cmd->name, c.command);
            EXPECT_EQ(cmd->line, 7);
        } else {
            EXPECT_FALSE(cmd.has_value());
        }
    }
}

// A `#` after a blank starts a comment, while `#` and digits attached to a name are an ordinal
// counted from 1, so `A#0` fails. A carriage return at the end is dropped. `wait inf` is refused
// even though common number parsers read it as a value. `expect text Title` without a text is good
// and expects an empty one.
INSTANTIATE_TEST_SUITE_P(Cases, ParseLine, ::testing::Values(
    LineCase{"", nullptr, nullptr},
    LineCase{"   \t ", nullptr, nullptr},
    LineCase{"# a comment", nullptr, nullptr},
    LineCase{"   # indented comment", nullptr, nullptr},
    LineCase{"press ButtonOk", "press", nullptr},
    LineCase{"press ButtonOk   # trailing comment", "press", nullptr},
    LineCase{"press ButtonOk\r", "press", nullptr},
    LineCase{"press", nullptr, "missing NAME"},
    LineCase{"press A B", nullptr, "unexpected 'B'"},
    LineCase{"press A//B", nullptr, "empty name part"},
    LineCase{"press /A", nullptr, "empty name part"},
    LineCase{"press A#0", nullptr, "1 or more"},
    LineCase{"pres ButtonOk", nullptr, "unknown command 'pres'"},
    LineCase{"toggle T on", "toggle", nullptr},
    LineCase{"toggle T maybe", nullptr, "expected on|off"},
    LineCase{"toggle T", nullptr, "missing"},
    LineCase{"select D 2", "select", nullptr},
    LineCase{"select D -1", nullptr, "whole number"},
    LineCase{"select D two", nullptr, "whole number"},
    LineCase{"select D 1.5", nullptr, "whole number"},
    LineCase{"wait 0.5", "wait", nullptr},
    LineCase{"wait 3", "wait", nullptr},
    LineCase{"wait -1", nullptr, "number >= 0"},
    LineCase{"wait soon", nullptr, "number >= 0"},
    LineCase{"wait inf", nullptr, "number >= 0"},
    LineCase{"frames 10", "frames", nullptr},
    LineCase{"key Escape tap", "key", nullptr},
    LineCase{"key J press", nullptr, "expected down|up|tap"},
    LineCase{"expect text Title Hello", "expect text", nullptr},
    LineCase{"expect text Title", "expect text", nullptr},
    LineCase{"expect text Title bad \\q", nullptr, "unknown escape"},
    LineCase{"expect text Title trailing \\", nullptr, "lone"},
    LineCase{"expect colour X red", nullptr, "unknown check 'expect colour'"},
    LineCase{"expect", nullptr, "unknown check"},
    LineCase{"expect color X #00FF00FF", "expect color", nullptr},
    LineCase{"expect color X #00FF00", nullptr, "#RRGGBBAA"},
    LineCase{"expect color X #00GG00FF", nullptr, "#RRGGBBAA"},
    LineCase{"expect color X blue", nullptr, "#RRGGBBAA"},
    LineCase{"dump", "dump", nullptr},
    LineCase{"dump # everything", "dump", nullptr},
    LineCase{"dump Canvas", "dump", nullptr}));

// Parses a line that must be good and returns its command.
ScriptCommand parseGood(const std::string& line) {
    // A function that returns a value can't use the ASSERT macros, so a bad line is recorded as a
    // failure and an empty command is returned in place of reading an empty optional.
    Grammar g;
    std::optional<ScriptError> error;
    auto cmd = AutomationScript::parseLine(line, 1, g.lookup(), error);
    EXPECT_FALSE(error.has_value()) << (error ? error->message : "");
    EXPECT_TRUE(cmd.has_value());
    return cmd.value_or(ScriptCommand{});
}

// Exactly one blank separates the name from the raw text, and everything after it is kept: `type
// Field  x` with two blanks gives " x". In this kind of argument `#` starts no comment, and a
// backslash followed by `n` stays two characters.
TEST(AutomationScriptArgs, RestOfLineKeepsInnerAndTrailingBlanks) {
    struct Case { const char* line; const char* text; };
    for (Case c : {Case{"type Field hello  world ", "hello  world "},
                   Case{"type Field", ""},
                   Case{"type Field ", ""},
                   Case{"type Field  x", " x"},
                   Case{"type Field # not a comment", "# not a comment"},
                   Case{"type Field a\\nb", "a\\nb"}}) {
        ScriptCommand cmd = parseGood(c.line);
        // A missing text still fills its place as an empty argument, so `text(1)` can be read for
        // every case.
        ASSERT_EQ(cmd.args.size(), 2u) << c.line;
        EXPECT_EQ(cmd.text(1), c.text) << c.line;
    }
}

// The C++ literal doubles each backslash, so the parser sees `\n`, `\t` and `\\` as two characters
// each and must turn them into a line break, a tab and one backslash.
TEST(AutomationScriptArgs, ExpectTextDecodesEscapes) {
    ScriptCommand cmd = parseGood("expect text Question Line one\\nLine\\ttwo \\\\ end");
    EXPECT_EQ(cmd.text(1), "Line one\nLine\ttwo \\ end");
    EXPECT_EQ(cmd.object(0).segments, std::vector<std::string>{"Question"});
}

// Without an ordinal the first match is meant, so the ordinal is 1. Only digits after `#` count as
// one: `A/B/C#12` gives 12, while `Toggle#Odd` and `Item#` keep the `#` as part of the name.
TEST(AutomationScriptArgs, ObjectRefsSplitPathsAndOrdinals) {
    struct Case { const char* word; std::vector<std::string> segments; int ordinal; };
    for (const Case& c : {Case{"ButtonUseIt", {"ButtonUseIt"}, 1},
                          Case{"ButtonUseIt#2", {"ButtonUseIt"}, 2},
                          Case{"ModalPanel/Button2", {"ModalPanel", "Button2"}, 1},
                          Case{"A/B/C#12", {"A", "B", "C"}, 12},
                          Case{"Toggle#Odd", {"Toggle#Odd"}, 1},
                          Case{"Item#", {"Item#"}, 1}}) {
        std::string why;
        auto ref = AutomationScript::parseObjectRef(c.word, why);
        ASSERT_TRUE(ref.has_value()) << c.word << ": " << why;
        EXPECT_EQ(ref->segments, c.segments) << c.word;
        EXPECT_EQ(ref->ordinal, c.ordinal) << c.word;
        // The reference also keeps the word as written, ordinal included.
        EXPECT_EQ(ref->text, c.word);
    }
}

// A named colour leaves alpha out of the comparison, a hex colour includes it. The digits may be
// of either case and each pair is divided by 255: in `#FF8000cc`, 80 is 128 and cc is 204.
TEST(AutomationScriptArgs, ColorsByNameIgnoreAlphaAndHexComparesIt) {
    std::string why;
    auto green = AutomationScript::parseColor("green", why);
    ASSERT_TRUE(green);
    EXPECT_EQ(green->r, 0.f);
    EXPECT_EQ(green->g, 1.f);
    EXPECT_EQ(green->b, 0.f);
    EXPECT_FALSE(green->compareAlpha);
    auto hex = AutomationScript::parseColor("#FF8000cc", why);
    ASSERT_TRUE(hex);
    EXPECT_FLOAT_EQ(hex->r, 1.f);
    EXPECT_FLOAT_EQ(hex->g, 128.f / 255.f);
    EXPECT_FLOAT_EQ(hex->b, 0.f);
    EXPECT_FLOAT_EQ(hex->a, 204.f / 255.f);
    EXPECT_TRUE(hex->compareAlpha);
}

TEST(AutomationScriptArgs, NumbersAndOptionalName) {
    EXPECT_EQ(parseGood("select D 3").count(1), 3);
    EXPECT_DOUBLE_EQ(parseGood("wait 1.25").seconds(0), 1.25);
    EXPECT_EQ(parseGood("dump").optionalObject(0), nullptr);
    // The command stays in a variable because `optionalObject` returns a pointer, which is used
    // over the following lines.
    ScriptCommand dump = parseGood("dump Canvas/Panel");
    const ObjectRef* ref = dump.optionalObject(0);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->segments.size(), 2u);
}

TEST(AutomationScriptWhole, CountsLinesAcrossCommentsAndBlanks) {
    Grammar g;
    ParsedScript s = AutomationScript::parse("# start\n\npress A\r\n  # note\nwait 1\nframes 2", g.lookup());
    ASSERT_TRUE(s.ok()) << s.error->message;
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[1].line, 5);
    EXPECT_EQ(s.commands[2].line, 6);
    EXPECT_EQ(s.commands[0].source, "press A");
}

TEST(AutomationScriptWhole, FirstBadLineStopsTheParseWithItsNumber) {
    Grammar g;
    ParsedScript s = AutomationScript::parse("press A\nwait x\npres B\n", g.lookup());
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error->line, 2);
    EXPECT_TRUE(s.commands.empty());
}

// The last text is a real backslash followed by `n`. Encoding has to escape the backslash itself,
// or decoding would return a line break.
TEST(AutomationScriptWhole, EscapesRoundTrip) {
    std::string why;
    for (std::string text : {"", "plain", "a\nb", "tab\there", "back\\slash", "\\n literal"}) {
        auto back = AutomationScript::decodeEscapes(AutomationScript::encodeEscapes(text), why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(*back, text);
    }
}

}  // namespace
}  // namespace forgeon::app
