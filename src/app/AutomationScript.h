#pragma once
// The automation script language: one command per line, words separated by blanks, a line
// whose first non-blank character is "#" is a comment. This file only turns text into
// commands; what each command does lives with the runner's command table.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace forgeon::app {

// An object named in a script: "Name", "A/B/C" (A by name, then B and C below it), with an
// optional "#K" suffix choosing the K-th match (counted from 1).
struct ObjectRef {
    std::vector<std::string> segments;  // never empty, no segment empty
    int ordinal = 1;                    // which match, from 1
    std::string text;                   // as written, for messages

    bool operator==(const ObjectRef&) const = default;
};

// A colour as a script writes it: a name (alpha ignored) or "#RRGGBBAA" (every channel compared).
struct ColorSpec {
    float r = 0, g = 0, b = 0, a = 1;
    bool compareAlpha = false;
    std::string text;

    bool operator==(const ColorSpec&) const = default;
};

// What a command's argument may be.
enum class ArgKind {
    Name,          // an ObjectRef
    OptionalName,  // an ObjectRef or nothing (only as the last argument)
    Word,          // one word, taken as written
    Choice,        // one word out of a fixed list
    Count,         // a non-negative integer
    Seconds,       // a non-negative number
    Color,         // a ColorSpec
    RestRaw,       // the rest of the line as written (may be empty); only last
    RestEscaped,   // the rest of the line with \n, \t and \\ decoded (may be empty); only last
};

struct ArgShape {
    ArgKind kind;
    std::vector<std::string> choices;  // for Choice
    std::string label;                 // for messages ("INDEX", "on|off")
};

// The shape of one command: its name (one word, or two for "expect text") and its arguments.
struct CommandSyntax {
    std::string name;
    std::vector<ArgShape> args;
};

// A parsed argument; monostate stands for an absent optional argument.
using ScriptArg = std::variant<std::monostate, std::string, std::int64_t, double, ObjectRef, ColorSpec>;

// The two block lines, which the parser and the runner handle themselves (not table commands):
// "repeat N [until CONDITION]" ... "end". CONDITION is any "expect" form without the word expect.
inline constexpr const char* kRepeatCommand = "repeat";
inline constexpr const char* kEndCommand = "end";

struct ScriptCommand {
    int line = 0;            // 1-based line of the script
    std::string name;        // the command's table name ("press", "expect text"), or repeat / end
    std::vector<ScriptArg> args;
    std::string source;      // the line as written, for messages
    // repeat: the "until" check, parsed as its expect command (empty without until).
    std::vector<ScriptCommand> condition;
    // repeat: index of its end; end: index of its repeat (in the parsed command list).
    std::size_t partner = 0;

    // Typed access; the parser guarantees the kind matches the command's syntax.
    const std::string& text(std::size_t i) const { return std::get<std::string>(args.at(i)); }
    std::int64_t count(std::size_t i) const { return std::get<std::int64_t>(args.at(i)); }
    double seconds(std::size_t i) const { return std::get<double>(args.at(i)); }
    const ObjectRef& object(std::size_t i) const { return std::get<ObjectRef>(args.at(i)); }
    const ObjectRef* optionalObject(std::size_t i) const { return std::get_if<ObjectRef>(&args.at(i)); }
    const ColorSpec& color(std::size_t i) const { return std::get<ColorSpec>(args.at(i)); }
};

struct ScriptError {
    int line = 0;  // 0 when the error is not tied to a line
    std::string message;
    std::string command;  // the failing command as written (empty for parse errors)

    // "12: expect text Title Hi: found \"Hello\"" (line, command, message).
    std::string describe() const;
};

// The outcome of parsing: every command, or the first error.
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;

    bool ok() const { return !error.has_value(); }
};

// Finds the syntax of a command by its table name; nullptr for an unknown command.
using SyntaxLookup = std::function<const CommandSyntax*(std::string_view name)>;

class AutomationScript {
public:
    // Parses a whole script. Stops at the first malformed line.
    static ParsedScript parse(std::string_view text, const SyntaxLookup& lookup);

    // Parses one line (already without its terminator). Returns nullopt for blank and comment
    // lines; sets `error` when the line is malformed.
    static std::optional<ScriptCommand> parseLine(std::string_view line, int lineNumber,
                                                  const SyntaxLookup& lookup,
                                                  std::optional<ScriptError>& error);

    // "A/B#2" -> segments {A, B}, ordinal 2. Empty result with a message on failure.
    static std::optional<ObjectRef> parseObjectRef(std::string_view word, std::string& whyNot);

    // "green", "red", "white" or "#RRGGBBAA" (hexadecimal, either case).
    static std::optional<ColorSpec> parseColor(std::string_view word, std::string& whyNot);

    // Decodes \n, \t and \\; any other escape is refused.
    static std::optional<std::string> decodeEscapes(std::string_view raw, std::string& whyNot);

    // Shows a text with the same escapes, for messages that quote what was found.
    static std::string encodeEscapes(std::string_view text);
};

}  // namespace forgeon::app
