/*
 * Checks how the text answer of the forum service becomes a list of messages, and how a picture
 * number sent as text becomes a position in a list. Table cases feed whole answers to parseAnswer
 * and compare names and texts in order, then repeat the reading with parseLatest under a limit too
 * large to matter, so the two readers cannot drift apart. Separate tests cover the limit itself,
 * the order of the fields, and picture numbers that are out of range or not numbers.
 */
#include "shell/ForumData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace forgeon::shell;

namespace {

// The two lists run in parallel: entry i of names and entry i of messages describe the same
// expected message.
struct AnswerCase {
  const char* label;
  std::string answer;
  std::vector<std::string> names;     // names of the messages expected, in order
  std::vector<std::string> messages;  // their message texts
};

class ForumAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ForumAnswer, KeepsOnlyWellFormedLinesInOrder) {
  const auto& c = GetParam();
  const auto parsed = ForumData::parseAnswer(c.answer);
  // Stops here on a wrong count, since the loop below indexes the expected lists by the parsed
  // size.
  ASSERT_EQ(parsed.size(), c.names.size()) << c.label;
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    EXPECT_EQ(parsed[i].name, c.names[i]) << c.label;
    EXPECT_EQ(parsed[i].message, c.messages[i]) << c.label;
  }
  // Reading from the end keeps the same messages in the same order when all fit.
  const auto latest = ForumData::parseLatest(c.answer, 1000);
  ASSERT_EQ(latest.size(), parsed.size()) << c.label;
  for (std::size_t i = 0; i < latest.size(); ++i) EXPECT_EQ(latest[i].message, parsed[i].message) << c.label;
}

TEST(ForumLatest, KeepsTheLastMessagesOfTheListInItsOrder) {
  const std::string answer =
      "a#X#none#0#0#0#first one\nnoise\nb#X#none#0#0#0#second one\nc#X#none#0#0#0#third one\n\n";
  struct Case {
    std::size_t limit;
    std::vector<std::string> names;
  };
  // The limit counts parsed messages, not lines. With limit 2 the answer is b and c, although an
  // empty line follows c and "noise" stands before b.
  for (const Case& c : {Case{0, {}}, Case{1, {"c"}}, Case{2, {"b", "c"}}, Case{3, {"a", "b", "c"}},
                        Case{9, {"a", "b", "c"}}}) {
    std::vector<std::string> names;
    for (const auto& m : ForumData::parseLatest(answer, c.limit)) names.push_back(m.name);
    EXPECT_EQ(names, c.names) << c.limit;
  }
}

// A line is kept when it has more than ten 16-bit text units and at least seven pieces between #
// signs. The multibyte case has seven pieces and 14 bytes but just 10 units, so it is dropped. The
// seventh piece is the message and later pieces are lost: "see #5 here" yields "see ".
INSTANTIATE_TEST_SUITE_P(
    MalformedAndValid, ForumAnswer,
    ::testing::Values(
        AnswerCase{"empty answer", "", {}, {}},
        AnswerCase{"only line feeds", "\n\n\n", {}, {}},
        AnswerCase{"three letters then a message", "abc\nalice#IT#none#1#4#2#hello there",
                   {"alice"}, {"hello there"}},
        AnswerCase{"exactly ten characters ignored", "a#b#c#d#ef", {}, {}},
        AnswerCase{"eleven characters with seven pieces", "a#b#c#d#e#f#g", {"a"}, {"g"}},
        AnswerCase{"long line with six pieces", "alice#IT#none#1#4#hello there", {}, {}},
        AnswerCase{"hash in message cuts it", "bob#FR#none#0#1#3#see #5 here#tail", {"bob"}, {"see "}},
        AnswerCase{"empty pieces still count", "############", {""}, {""}},
        AnswerCase{"carriage return stays in the last piece", "carl#DE#none#2#0#1#hi you\r\n",
                   {"carl"}, {"hi you\r"}},
        AnswerCase{"two messages keep service order",
                   "zed#XX#none#0#0#0#first message\nann#XX#none#0#0#0#second message\n",
                   {"zed", "ann"}, {"first message", "second message"}},
        AnswerCase{"no trailing newline, garbage lines between",
                   "#\n##########\nx#y#z#1#2#3#kept one\n0123456789", {"x"}, {"kept one"}},
        AnswerCase{"multibyte text counted in text units, not bytes",
                   "\xC3\xA9#\xC3\xA9#\xC3\xA9#\xC3\xA9###", {}, {}}),
    [](const auto& info) {
      std::string n = info.param.label;
      // GoogleTest accepts only letters, digits and underscores in these names. The cast matters
      // because isalnum is undefined for negative char values.
      for (auto& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(ForumAnswerFields, MapsPiecesInWireOrder) {
  // Every piece has a different value, so two swapped fields would show up.
  const auto parsed = ForumData::parseAnswer("nick#CA#mail@x#7#3#5#the text");
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0].name, "nick");
  EXPECT_EQ(parsed[0].country, "CA");
  EXPECT_EQ(parsed[0].eMail, "mail@x");
  EXPECT_EQ(parsed[0].avatar, "7");
  EXPECT_EQ(parsed[0].platform, "3");
  EXPECT_EQ(parsed[0].emoticon, "5");
  EXPECT_EQ(parsed[0].message, "the text");
}

struct IndexCase {
  const char* value;
  std::size_t listSize;
  std::size_t expected;
};

class ForumPictureIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(ForumPictureIndex, FallsBackToFirstPicture) {
  const auto& c = GetParam();
  EXPECT_EQ(ForumData::pictureIndex(c.value, c.listSize), c.expected) << "value '" << c.value << "'";
}

// The whole text must be a number below the list size, so "3x", " 3" and the overflowing digits
// all give 0. For an empty list the result is 0 too, which is no valid position there; a caller
// has to check for that before indexing.
INSTANTIATE_TEST_SUITE_P(
    Values, ForumPictureIndex,
    ::testing::Values(IndexCase{"0", 6, 0}, IndexCase{"5", 6, 5}, IndexCase{"6", 6, 0},
                      IndexCase{"-1", 6, 0}, IndexCase{"", 6, 0}, IndexCase{"abc", 6, 0},
                      IndexCase{"3x", 6, 0}, IndexCase{" 3", 6, 0}, IndexCase{"2", 0, 0},
                      IndexCase{"99999999999999999999999", 6, 0}, IndexCase{"4", 10, 4}));

}  // namespace
