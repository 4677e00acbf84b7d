#include "ServiceFixture.h"

#include <sstream>

namespace forgeon::service::testing {
namespace {

struct BoardMessage {
    // The tests fill these by position, and all are strings, so reordering them would compile and
    // send values under the wrong form names.
    std::string name, country, email, avatar, platform, emoticon, message;
};

class ForumTest : public ServiceFixture {
protected:
    httplib::Response insert(const BoardMessage& m) {
        return post("kelForum.php", {{"action", "insert"},
                                     {"name", m.name},
                                     {"country", m.country},
                                     {"email", m.email},
                                     {"avatar", m.avatar},
                                     {"platform", m.platform},
                                     {"emoticon", m.emoticon},
                                     {"message", m.message}});
    }
    std::string list() {
        const auto answer = post("kelForum.php", {{"action", "getData"}});
        EXPECT_EQ(answer.status, 200);
        return answer.body;
    }
    // Reads the list the way the application does: lines over 10 characters with at least seven pieces.
    static std::vector<std::vector<std::string>> parse(const std::string& text) {
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.size() <= 10) continue;
            std::vector<std::string> pieces;
            std::size_t start = 0;
            // start moves past each '#', and the tail after the last one is added below, so "a##b"
            // gives "a", "" and "b".
            for (std::size_t hash; (hash = line.find('#', start)) != std::string::npos; start = hash + 1)
                pieces.push_back(line.substr(start, hash - start));
            pieces.push_back(line.substr(start));
            rows.push_back(pieces);
        }
        return rows;
    }
};

TEST_F(ForumTest, MessagesComeBackOneLineEachInTheSevenFieldOrder) {
    ASSERT_EQ(insert({"Mario", "IT", "none", "3", "1", "2", "Hello board"}).status, 200);
    ASSERT_EQ(insert({"Peach", "FR", "none", "0", "5", "4", "Second message"}).status, 200);
    EXPECT_EQ(list(), "Mario#IT#none#3#1#2#Hello board\nPeach#FR#none#0#5#4#Second message\n");
}

TEST_F(ForumTest, SeparatorsAndLineBreaksAreStrippedFromEveryField) {
    // A surviving '#' would add a piece, a '\n' would split the row, and a '\r' would break the
    // comparison.
    const BoardMessage hostile{"Ma#rio", "I\nT", "no\r\nne", "#3", "1#", "2\r", "one#two\nthree\r\nfour"};
    ASSERT_EQ(insert(hostile).status, 200);
    ASSERT_EQ(insert({"Luigi", "IT", "none", "1", "1", "1", "after"}).status, 200);

    const auto rows = parse(list());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Mario", "IT", "none", "3", "1", "2", "onetwothreefour"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Luigi", "IT", "none", "1", "1", "1", "after"}));
}

TEST_F(ForumTest, EmptyBoardAnswersEmptyText) { EXPECT_EQ(list(), ""); }

TEST_F(ForumTest, BadRequestsAreRefusedWith400) {
    EXPECT_EQ(post("kelForum.php", {{"name", "Mario"}, {"message", "no action"}}).status, 400);
    EXPECT_EQ(post("kelForum.php", {{"action", "delete"}}).status, 400);
    // This message, and the name in the next request, consist only of stripped characters, so
    // nothing is left of a field that must not be empty.
    EXPECT_EQ(insert({"Mario", "IT", "none", "3", "1", "2", "##\r\n"}).status, 400);
    EXPECT_EQ(insert({"#", "IT", "none", "3", "1", "2", "text"}).status, 400);
    EXPECT_EQ(list(), "");
}

TEST_F(ForumTest, HostileMessageIsStoredVerbatim) {
    const std::string hostile = "'); DELETE FROM forum_messages;--";
    // An ordinary row goes in first, so that a DELETE carried out from the second message would
    // show in the row count.
    ASSERT_EQ(insert({"Mario", "IT", "none", "3", "1", "2", "first"}).status, 200);
    ASSERT_EQ(insert({"Mario", "IT", "none", "3", "1", "2", hostile}).status, 200);
    const auto rows = parse(list());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][6], hostile);
}

}  // namespace
}  // namespace forgeon::service::testing
