/*
 * Turns script text into a flat list of commands, or into the first error found. The text is cut
 * at newlines and each line is walked word by word; the caller's lookup supplies the syntax that
 * decides how many arguments follow and how each is converted. Small converters for counts,
 * seconds, object names, colours and escapes return an empty result on bad input, and those that
 * take a message string fill it. Blocks are not nested in the result: a repeat and its end stay in
 * the list and hold each other's index.
 */
#include "app/AutomationScript.h"

#include <charconv>
#include <cmath>

namespace forgeon::app {
namespace {

// Only space and tab separate words. A carriage return would count as part of a word, which is why
// parseLine strips it first.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Walks a line word by word, remembering where the rest of the line starts.
class WordCursor {
public:
    // The cursor and the views it hands out point into the caller's text, so that text must
    // outlive them.
    explicit WordCursor(std::string_view line) : line_(line) {}

    // The next word, or empty at the end.
    std::string_view next() {
        // Leading blanks are skipped first, so an empty result can only mean the end of the line.
        skipBlanks();
        std::size_t start = pos_;
        while (pos_ < line_.size() && !isBlank(line_[pos_])) ++pos_;
        return line_.substr(start, pos_ - start);
    }
    std::string_view peek() {
        std::size_t saved = pos_;
        std::string_view w = next();
        // Restoring the position also gives back the blanks before the word, so a rest() after a
        // peek() sees the line as if nothing had been read.
        pos_ = saved;
        return w;
    }
    // Everything after the one blank that separates it from the previous word.
    std::string_view rest() {
        // Just one blank is dropped, so further blanks belong to the text: after a command name
        // followed by two blanks and "hi", the result is " hi".
        if (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
        std::string_view r = line_.substr(pos_);
        // Leaves the cursor at the end, so the check for surplus words in parseLine finds nothing
        // after a rest argument.
        pos_ = line_.size();
        return r;
    }

private:
    void skipBlanks() {
        while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
    }
    std::string_view line_;
    std::size_t pos_ = 0;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The whole word must be consumed: "12x" stops at the x and is refused, as are an empty word, a
// leading plus, a negative number and a value too large for 64 bits.
std::optional<std::int64_t> parseCount(std::string_view w) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc{} || p != w.data() + w.size() || v < 0) return std::nullopt;
    return v;
}

std::optional<double> parseSeconds(std::string_view w) {
    double v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // from_chars also accepts "inf" and "nan", and NaN would pass the v < 0 test, so finiteness is
    // checked separately.
    if (ec != std::errc{} || p != w.data() + w.size() || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

std::string joinChoices(const std::vector<std::string>& choices) {
    std::string out;
    for (const auto& c : choices) {
        if (!out.empty()) out += '|';
        out += c;
    }
    return out;
}

// Builds the hint shown in errors: an optional name appears as [LABEL], and a choice without a
// label is spelled out from its list, such as on|off.
std::string usage(const CommandSyntax& syntax) {
    std::string out = syntax.name;
    for (const auto& a : syntax.args) {
        out += ' ';
        if (a.kind == ArgKind::OptionalName) out += "[" + a.label + "]";
        else if (a.kind == ArgKind::Choice && a.label.empty()) out += joinChoices(a.choices);
        else out += a.label;
    }
    return out;
}

// Parses one argument word according to its kind; fills `why` on failure.
std::optional<ScriptArg> parseWord(const ArgShape& shape, std::string_view w, std::string& why) {
    switch (shape.kind) {
        case ArgKind::Name:
        case ArgKind::OptionalName: {
            auto ref = AutomationScript::parseObjectRef(w, why);
            if (!ref) return std::nullopt;
            return ScriptArg{*ref};
        }
        case ArgKind::Word:
            return ScriptArg{std::string(w)};
        case ArgKind::Choice:
            // The match is exact, including upper and lower case.
            for (const auto& c : shape.choices)
                if (w == c) return ScriptArg{std::string(w)};
            why = "expected " + joinChoices(shape.choices) + ", found '" + std::string(w) + "'";
            return std::nullopt;
        case ArgKind::Count:
            if (auto v = parseCount(w)) return ScriptArg{*v};
            why = "expected a whole number >= 0 for " + shape.label + ", found '" + std::string(w) + "'";
            return std::nullopt;
        case ArgKind::Seconds:
            if (auto v = parseSeconds(w)) return ScriptArg{*v};
            why = "expected a number >= 0 for " + shape.label + ", found '" + std::string(w) + "'";
            return std::nullopt;
        case ArgKind::Color: {
            auto c = AutomationScript::parseColor(w, why);
            if (!c) return std::nullopt;
            return ScriptArg{*c};
        }
        case ArgKind::RestRaw:
        case ArgKind::RestEscaped:
            break;  // handled by the caller
    }
    // Reached only for the two rest kinds, which parseLine consumes before it would call this
    // function.
    why = "internal: unexpected argument kind";
    return std::nullopt;
}

}  // namespace

std::string ScriptError::describe() const {
    std::string out = std::to_string(line) + ": ";
    if (!command.empty()) out += command + ": ";
    return out + message;
}

std::optional<ObjectRef> AutomationScript::parseObjectRef(std::string_view word, std::string& whyNot) {
    ObjectRef ref;
    ref.text = std::string(word);
    std::string_view path = word;
    // A trailing "#digits" picks the K-th match; a "#" followed by anything else is part of the name.
    if (auto hash = word.rfind('#'); hash != std::string_view::npos && hash + 1 < word.size()) {
        // The last "#" is the one examined, so "A#2#3" means the third match of the name "A#2".
        // When the digits don't parse as a count, as in "A#b", the path keeps the whole word.
        std::string_view digits = word.substr(hash + 1);
        if (auto k = parseCount(digits)) {
            // The upper bound also keeps the cast to int below within range.
            if (*k < 1 || *k > 1000000) {
                whyNot = "the match number in '" + ref.text + "' must be 1 or more";
                return std::nullopt;
            }
            ref.ordinal = static_cast<int>(*k);
            path = word.substr(0, hash);
        }
    }
    // Happens for an empty word and for a bare suffix such as "#2", which leaves no name in front
    // of it.
    if (path.empty()) {
        whyNot = "expected an object name, found '" + ref.text + "'";
        return std::nullopt;
    }
    // Splits at each slash: "A/B" yields "A", then starts again at 2 and yields "B". A leading,
    // doubled or trailing slash produces an empty part and is refused; for "A/" the last part
    // starts exactly at the end, which substr allows.
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string_view seg = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (seg.empty()) {
            whyNot = "empty name part in '" + ref.text + "'";
            return std::nullopt;
        }
        ref.segments.emplace_back(seg);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return ref;
}

std::optional<ColorSpec> AutomationScript::parseColor(std::string_view word, std::string& whyNot) {
    ColorSpec c;
    c.text = std::string(word);
    // Named colours leave compareAlpha false, while the hexadecimal form below sets it.
    if (word == "green") { c.g = 1; return c; }
    if (word == "red") { c.r = 1; return c; }
    if (word == "white") { c.r = c.g = c.b = 1; return c; }
    if (word.size() == 9 && word[0] == '#') {
        float ch[4];
        for (int i = 0; i < 4; ++i) {
            // Channel i uses characters 1+2i and 2+2i, so the last one reads 7 and 8, within the
            // nine checked above. "#FF8000FF" gives 1, 128/255 (about 0.502), 0 and 1.
            int hi = hexDigit(word[1 + 2 * i]), lo = hexDigit(word[2 + 2 * i]);
            if (hi < 0 || lo < 0) goto bad;
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        c.r = ch[0]; c.g = ch[1]; c.b = ch[2]; c.a = ch[3];
        c.compareAlpha = true;
        return c;
    }
bad:
    whyNot = "expected green, red, white or #RRGGBBAA, found '" + std::string(word) + "'";
    return std::nullopt;
}

std::optional<std::string> AutomationScript::decodeEscapes(std::string_view raw, std::string& whyNot) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') { out += raw[i]; continue; }
        if (i + 1 >= raw.size()) {
            whyNot = "a lone \\ at the end of the text (write \\\\ for a backslash)";
            return std::nullopt;
        }
        // Stepping past the escaped character keeps it from being read again: two backslashes
        // followed by n decode to one backslash and the letter n, not to a newline.
        char e = raw[++i];
        if (e == 'n') out += '\n';
        else if (e == 't') out += '\t';
        else if (e == '\\') out += '\\';
        else {
            whyNot = std::string("unknown escape \\") + e + " (known: \\n, \\t, \\\\)";
            return std::nullopt;
        }
    }
    return out;
}

// Backslashes are escaped too, so decodeEscapes turns the result back into the original text.
std::string AutomationScript::encodeEscapes(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

std::optional<ScriptCommand> AutomationScript::parseLine(std::string_view line, int lineNumber,
                                                        const SyntaxLookup& lookup,
                                                        std::optional<ScriptError>& error) {
    // Splitting at newlines leaves the carriage return of a CRLF line in place; without this it
    // would end up in the last argument.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    WordCursor cursor(line);
    std::string_view first = cursor.peek();
    // Returns empty with the error untouched. Callers tell a skipped line from a malformed one by
    // looking at the error.
    if (first.empty() || first.front() == '#') return std::nullopt;

    auto fail = [&](std::string message) -> std::optional<ScriptCommand> {
        error = ScriptError{lineNumber, std::move(message), {}};
        return std::nullopt;
    };

    cursor.next();
    // Block words are handled before the lookup is consulted, so a table entry named repeat or end
    // would have no effect.
    if (first == kEndCommand || first == kRepeatCommand) {
        ScriptCommand block;
        block.line = lineNumber;
        block.name = std::string(first);
        block.source = std::string(line);
        if (first == kEndCommand) {
            std::string_view extra = cursor.next();
            if (!extra.empty() && extra.front() != '#') return fail("unexpected '" + std::string(extra) + "' after end");
            return block;
        }
        std::string_view count = cursor.next();
        auto n = parseCount(count);
        if (!n) return fail("expected a whole number >= 0 for N, found '" + std::string(count) + "' (usage: repeat N [until CONDITION])");
        block.args.emplace_back(*n);
        std::string_view word = cursor.next();
        if (word.empty() || word.front() == '#') return block;
        if (word != "until") return fail("expected until or the end of the line, found '" + std::string(word) + "'");
        std::string_view condition = cursor.rest();
        // A second cursor inspects the first word so that the condition itself stays whole for the
        // check built below.
        WordCursor peek(condition);
        std::string_view conditionFirst = peek.next();
        if (conditionFirst.empty()) return fail("missing CONDITION after until (an expect form without the word expect)");
        if (conditionFirst == "expect") return fail("write the condition without the word expect");
        // The condition becomes an ordinary expect line: "repeat 5 until text Title Hi" is parsed
        // as "expect text Title Hi". As that line starts with expect, the call below goes just one
        // level deep.
        std::string check = "expect ";
        check += condition;
        std::optional<ScriptError> inner;
        auto parsed = parseLine(check, lineNumber, lookup, inner);
        if (inner) {
            error = ScriptError{lineNumber, "in the until condition: " + inner->message, {}};
            return std::nullopt;
        }
        if (!parsed) return fail("missing CONDITION after until");
        parsed->source = check;
        block.condition.push_back(std::move(*parsed));
        return block;
    }
    // Two-word commands ("expect text") win over one-word ones.
    const CommandSyntax* syntax = nullptr;
    // Only peeked at, because the word is normally the first argument. For "press Play", if no
    // command has that two-word name, "press" is looked up and "Play" is still there to be read.
    std::string second(cursor.peek());
    if (!second.empty()) {
        syntax = lookup(std::string(first) + " " + second);
        if (syntax) cursor.next();
    }
    if (!syntax) syntax = lookup(first);
    if (!syntax) {
        if (first == "expect") return fail("unknown check 'expect " + second + "'");
        return fail("unknown command '" + std::string(first) + "'");
    }

    ScriptCommand cmd;
    cmd.line = lineNumber;
    cmd.name = syntax->name;
    cmd.source = std::string(line);
    for (const ArgShape& shape : syntax->args) {
        // A rest argument may be empty and is taken literally, so a "#" inside it is text and not
        // a comment.
        if (shape.kind == ArgKind::RestRaw || shape.kind == ArgKind::RestEscaped) {
            std::string_view rest = cursor.rest();
            if (shape.kind == ArgKind::RestRaw) {
                cmd.args.emplace_back(std::string(rest));
                continue;
            }
            std::string why;
            auto decoded = decodeEscapes(rest, why);
            if (!decoded) return fail(why);
            cmd.args.emplace_back(std::move(*decoded));
            continue;
        }
        std::string_view w = cursor.next();
        if (shape.kind == ArgKind::OptionalName && (w.empty() || w.front() == '#')) {
            // The placeholder keeps argument indexes in step with the syntax, so optionalObject
            // can report the absence as null.
            cmd.args.emplace_back(std::monostate{});
            if (!w.empty()) cursor.rest();  // the rest is a comment
            continue;
        }
        // A required argument may begin with "#", which is what lets colours such as "#FF0000FF"
        // through. Only after the arguments, or in place of an optional name, does "#" start a
        // comment.
        if (w.empty()) return fail("missing " + shape.label + " (usage: " + usage(*syntax) + ")");
        std::string why;
        auto arg = parseWord(shape, w, why);
        if (!arg) return fail(why);
        cmd.args.push_back(std::move(*arg));
    }
    std::string_view extra = cursor.next();
    if (!extra.empty() && extra.front() != '#')
        return fail("unexpected '" + std::string(extra) + "' (usage: " + usage(*syntax) + ")");
    return cmd;
}

ParsedScript AutomationScript::parse(std::string_view text, const SyntaxLookup& lookup) {
    ParsedScript out;
    // Holds indexes rather than pointers, since the command list may reallocate as it grows.
    std::vector<std::size_t> open;  // the repeat lines waiting for their end
    int lineNumber = 0;
    std::size_t start = 0;
    // The comparison includes the end, so empty text or text after a final newline gives one last
    // empty line, which parseLine skips.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        ++lineNumber;
        std::optional<ScriptError> error;
        auto cmd = parseLine(line, lineNumber, lookup, error);
        if (error) {
            // A failed parse returns no commands, so a caller can't run the part before the error.
            out.commands.clear();
            out.error = std::move(error);
            return out;
        }
        if (cmd) {
            const std::size_t index = out.commands.size();
            if (cmd->name == kRepeatCommand) open.push_back(index);
            if (cmd->name == kEndCommand) {
                if (open.empty()) {
                    out.commands.clear();
                    out.error = ScriptError{lineNumber, "end without a repeat", {}};
                    return out;
                }
                // The most recent open repeat is the innermost one. For repeat at 0, a command at
                // 1 and end at 2, the end gets partner 0 and the repeat gets partner 2.
                cmd->partner = open.back();
                out.commands[open.back()].partner = index;
                open.pop_back();
            }
            out.commands.push_back(std::move(*cmd));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (!open.empty()) {
        // The line must be read before the list is cleared. With several unclosed repeats, the
        // innermost is reported.
        int line = out.commands[open.back()].line;
        out.commands.clear();
        out.error = ScriptError{line, "repeat without an end", {}};
    }
    return out;
}

}  // namespace forgeon::app
