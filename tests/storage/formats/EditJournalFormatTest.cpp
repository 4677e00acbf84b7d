// The edit journal's byte form: round trips, torn tails and damaged records.
#include <gtest/gtest.h>

#include <string>

#include "storage/formats/EditJournalFormat.h"

using forgeon::storage::EditJournalFormat;
using forgeon::storage::JournalContent;
using forgeon::storage::JournalFileChange;
using forgeon::storage::JournalStep;

namespace {

// Builds a step that changes one file. An absent optional means no content at all, which the
// format has to keep apart from an empty string.
JournalStep step(std::string label, std::optional<std::string> before, std::optional<std::string> after) {
    return {std::move(label), {JournalFileChange{"uid_GAME_LEVELS_0_Game", std::move(before), std::move(after)}}};
}

// Three undo steps and one redo step whose bytes hold everything a field separator could be.
JournalContent sample() {
    JournalContent c;
    c.owner = "uid_GAME_LEVELS_0_Zombies \xD8\xB9";
    c.undo.push_back(step("Enemy at position 3", std::nullopt, std::string("A=1\n")));
    // The new text contains what looks like a length prefix and a record line, so a decoder that
    // searched for separators instead of counting bytes would split it wrongly.
    c.undo.push_back(step("Fog on", std::string("A=1\n"), std::string("A=1\n12:ab,\nundo 5 00000000\n")));
    c.undo.push_back({"Two files",
                      {JournalFileChange{"level", std::string("x"), std::string("")},
                       JournalFileChange{"text", std::string(std::string("\0\xff", 2)), std::nullopt}}});
    c.redo.push_back(step("Sky", std::string("s"), std::string("t")));
    return c;
}

}  // namespace

TEST(EditJournalFormat, RoundTripsEveryStepByteForByte) {
    // The first case has an owner and no steps, the smallest complete journal.
    const JournalContent cases[] = {JournalContent{"owner", {}, {}}, sample()};
    for (const JournalContent& content : cases) {
        auto decoded = EditJournalFormat::decode(EditJournalFormat::encode(content));
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_FALSE(decoded->tornTail);
        EXPECT_EQ(decoded->content, content);
    }
}

TEST(EditJournalFormat, ATornTailKeepsEveryWholeRecordBeforeIt) {
    JournalContent content = sample();
    // Without redo steps the third undo step is the last record in the bytes, which the cuts below
    // rely on.
    content.redo.clear();
    const std::string full = EditJournalFormat::encode(content);
    JournalContent withoutLast = content;
    withoutLast.undo.pop_back();
    // Records follow one another, so the size of the journal without its last step is the offset
    // where that step's record begins.
    const std::size_t lastRecord = EditJournalFormat::encode(withoutLast).size();
    // Cut anywhere inside the last record: the first two steps survive, the third is ignored.
    for (std::size_t cut = lastRecord + 1; cut < full.size(); ++cut) {
        auto decoded = EditJournalFormat::decode(std::string_view(full).substr(0, cut));
        ASSERT_TRUE(decoded) << "cut at " << cut;
        EXPECT_TRUE(decoded->tornTail) << "cut at " << cut;
        EXPECT_EQ(decoded->content, withoutLast) << "cut at " << cut;
    }
}

TEST(EditJournalFormat, ADamagedRecordEndsTheJournalThere) {
    JournalContent content = sample();
    std::string bytes = EditJournalFormat::encode(content);
    // One flipped byte inside the second step's payload: its checksum no longer matches.
    const std::size_t at = bytes.find("12:ab,");
    ASSERT_NE(at, std::string::npos);
    // Replacing one digit keeps the total size, so the records after it stay where they were.
    bytes[at] = '7';
    auto decoded = EditJournalFormat::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->tornTail);
    // Reading stops at the first bad record. The third undo step and the redo step are lost too,
    // although their own bytes are intact.
    ASSERT_EQ(decoded->content.undo.size(), 1u);
    EXPECT_EQ(decoded->content.undo[0], content.undo[0]);
    EXPECT_TRUE(decoded->content.redo.empty());
}

TEST(EditJournalFormat, RefusesOrStopsAtMalformedBytes) {
    const std::string header(EditJournalFormat::kHeader);
    // A record is a tag, the payload's byte count and its checksum in hex on one line, then the
    // payload and a line break.
    const std::string owner = "owner 1 8cdc1683\nx\n";  // crc32 of "x"
    struct Case {
        const char* what;
        std::string bytes;
        bool refused;  // a failure, as opposed to a journal cut short
    };
    // Without a good header and owner nothing can be used, so decoding fails; later damage only
    // ends the journal. The length 99999999999 fits in 64 bits but exceeds the input, while the
    // 22-digit one fits in no 64-bit integer. In "1:a4:9999" the label is "a" and the file count
    // 9999, with no bytes left for any file.
    const Case cases[] = {
        {"no header", owner, true},
        {"another version", "forgeon-edit-journal 2\n" + owner, true},
        {"no owner record", header + "undo 0 00000000\n\n", true},
        {"a length beyond the bytes", header + owner + "undo 99999999999 00000000\nabc\n", false},
        {"a length of too many digits", header + owner + "undo 9999999999999999999999 0\n", false},
        {"a step with more files than bytes", header + owner + "undo 9 65ed41c1\n1:a4:9999\n", false},
        {"a second owner", header + owner + owner, false},
        {"an unknown tag", header + owner + "oops 1 8cdc1683\nx\n", false},
    };
    for (const Case& c : cases) {
        auto decoded = EditJournalFormat::decode(c.bytes);
        if (c.refused) {
            EXPECT_FALSE(decoded) << c.what;
            continue;
        }
        ASSERT_TRUE(decoded) << c.what << ": " << decoded.error();
        EXPECT_TRUE(decoded->tornTail) << c.what;
        // Whatever stopped the reading, the owner read before it is kept.
        EXPECT_EQ(decoded->content.owner, "x") << c.what;
        EXPECT_TRUE(decoded->content.undo.empty()) << c.what;
    }
}
