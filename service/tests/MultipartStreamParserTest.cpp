/*
 * Feeds multipart bodies to MultipartStreamParser in pieces and compares what its sink receives
 * with what went in. The parse helper gathers names, file names and bytes into a Parsed, and
 * records whether the parser went on accepting and whether it saw the end. These two answers are
 * separate: a truncated body is accepted but not finished, a malformed one is refused. The
 * boundary taken from a Content-Type value is tested apart from the stream.
 */
#include "http/MultipartStreamParser.h"

#include <gtest/gtest.h>

#include <map>

namespace forgeon::service::testing {
namespace {

struct Parsed {
    std::map<std::string, std::string> parts;  // field name -> bytes
    // Holds an entry only for parts whose header carried a file name.
    std::map<std::string, std::string> fileNames;
    // The answer of the last feed; it stays true for an empty body, which is never fed.
    bool accepted = false;
    bool finished = false;
};

// Feeds the body in pieces of `piece` bytes, the way a network may cut it.
Parsed parse(const std::string& boundary, const std::string& body, std::size_t piece) {
    Parsed out;
    // The data callback receives bytes without a name, so begin remembers which part they belong
    // to.
    std::string current;
    MultipartStreamParser::Sink sink;
    sink.begin = [&](const MultipartPartHeader& header) {
        current = header.name;
        // Looking the name up creates the entry, so a part without any bytes still shows up in the
        // result.
        out.parts[current];
        if (header.hasFileName) out.fileNames[current] = header.fileName;
        return true;
    };
    sink.data = [&](std::string_view bytes) {
        out.parts[current].append(bytes);
        return true;
    };
    sink.end = [] { return true; };
    MultipartStreamParser parser(boundary, sink);
    out.accepted = true;
    // Stops at the first refusal. The last piece may be shorter, since substr cuts the length at
    // the end of the body.
    for (std::size_t at = 0; at < body.size() && out.accepted; at += piece)
        out.accepted = parser.feed(std::string_view(body).substr(at, piece));
    out.finished = parser.finished();
    return out;
}

// The line break after the bytes belongs to the next boundary and not to the content, so the
// parser must not hand it to the sink.
std::string part(const std::string& disposition, const std::string& bytes) {
    return "--b0undary\r\nContent-Disposition: " + disposition + "\r\n\r\n" + bytes + "\r\n";
}

TEST(MultipartStreamParserTest, BodiesCutAnywhereGiveTheSameParts) {
    // Three near misses: a line break and a boundary one letter short, a full boundary with no
    // line break before it, and an ending of "\r\n-" that runs straight into the real delimiter.
    const std::string tricky = "line\r\n--b0undar not quite, x--b0undary without a line break\r\n-";
    const std::string body = "preamble\r\n" + part("form-data; name=\"path\"", "gamesDataFiles") +
                             part("form-data; name=\"file\"; filename=\"a;b \\\\ c.zip\"", tricky) +
                             "--b0undary--\r\nepilogue";
    // The delimiter "\r\n--b0undary" is 12 bytes long. Pieces of 1, 2 and 7 always split it, 13
    // can just hold it, and 100000 passes the whole body at once.
    for (std::size_t piece : {1u, 2u, 7u, 13u, 64u, 100000u}) {
        SCOPED_TRACE(piece);
        const auto parsed = parse("b0undary", body, piece);
        EXPECT_TRUE(parsed.accepted);
        EXPECT_TRUE(parsed.finished);
        EXPECT_EQ(parsed.parts.at("path"), "gamesDataFiles");
        EXPECT_EQ(parsed.parts.at("file"), tricky);
        // The semicolon inside the quotes does not end the name, and the two backslashes come
        // through as two, without unescaping.
        EXPECT_EQ(parsed.fileNames.at("file"), "a;b \\\\ c.zip");
    }
}

TEST(MultipartStreamParserTest, MalformedBodiesAreRefusedOrLeftUnfinished) {
    struct Case {
        std::string name;
        std::string body;
        bool accepted;
        bool finished;
    };
    // The first three bodies contain nothing wrong and merely lack their end, so they are accepted
    // but unfinished; the remaining ones break a rule and must be refused.
    const Case cases[] = {
        {"no closing boundary", part("form-data; name=\"a\"", "x"), true, false},
        {"cut inside a part", "--b0undary\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nxx", true, false},
        {"no boundary at all", "just some bytes", true, false},
        {"part without disposition", "--b0undary\r\nContent-Type: text/plain\r\n\r\nx\r\n--b0undary--", false, false},
        {"disposition without name", part("form-data; filename=\"f\"", "x") + "--b0undary--", false, false},
        {"not form-data", part("attachment; name=\"a\"", "x") + "--b0undary--", false, false},
        {"header without colon", "--b0undary\r\nbroken\r\n\r\nx\r\n--b0undary--", false, false},
        {"unterminated quote", part("form-data; name=\"a", "x") + "--b0undary--", false, false},
        {"endless part header", "--b0undary\r\nX-Pad: " + std::string(10000, 'p'), false, false},
        {"garbage after boundary", "--b0undary?\r\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parse("b0undary", c.body, 5);
        EXPECT_EQ(parsed.accepted, c.accepted);
        EXPECT_EQ(parsed.finished, c.finished);
    }
}

TEST(MultipartStreamParserTest, BoundaryIsReadFromTheContentType) {
    struct Case {
        std::string contentType;
        std::optional<std::string> boundary;
    };
    // The media type is matched without regard to case, and a quoted boundary may hold a semicolon
    // and a space. The length of 71 is one above the 70 characters that the MIME standard allows.
    const Case cases[] = {
        {"multipart/form-data; boundary=abc", "abc"},
        {"Multipart/Form-Data; charset=utf-8; boundary=\"a;b c\"", "a;b c"},
        {"multipart/form-data; boundary=", std::nullopt},
        {"multipart/form-data", std::nullopt},
        {"multipart/mixed; boundary=abc", std::nullopt},
        {"multipart/form-data; boundary=" + std::string(71, 'x'), std::nullopt},
        {"multipart/form-data; boundary=\"unterminated", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType);
        EXPECT_EQ(MultipartStreamParser::boundaryOf(c.contentType), c.boundary);
    }
}

TEST(MultipartStreamParserTest, ASinkThatRefusesStopsTheParse) {
    MultipartStreamParser::Sink sink;
    std::size_t seen = 0;
    sink.begin = [](const MultipartPartHeader&) { return true; };
    sink.data = [&](std::string_view bytes) {
        seen += bytes.size();
        // The bytes are counted before the decision, so the refusal comes with the first piece
        // that takes the total above 10; the part offers 1000.
        return seen <= 10;
    };
    MultipartStreamParser parser("b0undary", sink);
    EXPECT_FALSE(parser.feed(part("form-data; name=\"a\"", std::string(1000, 'x')) + "--b0undary--"));
    EXPECT_FALSE(parser.feed("--b0undary--"));  // stays refused
    // The closing boundary was in the input both times, but a refused parse must not count it as
    // the end.
    EXPECT_FALSE(parser.finished());
}

}  // namespace
}  // namespace forgeon::service::testing
