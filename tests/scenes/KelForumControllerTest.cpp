// The message board panel of the main menu against the maker's service on loopback.
#include "MenuFixture.h"

#include <httplib.h>

#include <thread>

#include "engine/ui/InputField.h"
#include "engine/ui/UiImage.h"
#include "shell/KelForumController.h"

using forgeon::net::NetCommon;

using namespace forgeon::shell;

namespace menutest {
namespace {

const std::string kBoardPath = "/_newapps/ForgeonNew/kelForum.php";
// Control bytes and NULs on a line long enough to be read, with too few pieces.
constexpr char kNoise[] = "\x01\x02\xff\xfe#\n\0\0\0\0\0\0\0\0\0\0\0\0#";

// A board script that always gives the same answer, for answers the real service never gives.
class CannedBoard {
public:
    // The handler keeps its own copy of the answer, so the caller's string may go away. Binding
    // comes before the thread starts, so port_ is already known when baseUrl() is called.
    explicit CannedBoard(std::string answer) {
        server_.Post(kBoardPath, [answer](const httplib::Request&, httplib::Response& res) {
            res.set_content(answer, "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // stop() makes the listening call return, and only then can join() finish. Without the join,
    // destroying a joinable std::thread would end the program.
    ~CannedBoard() {
        server_.stop();
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class Board : public MenuFixture {
protected:
    // Stores the profile before the main menu is opened; the posting test later finds its country
    // and avatar in the message.
    void SetUp() override {
        MenuFixture::SetUp();
        storeProfile();
        open("MainMenuAnimated");
        world->frames(1);
    }
    KelForumController& board() { return *obj("PanelKelForum").getComponent<KelForumController>(); }

    // Posts a message straight to the service, as another player's device would.
    void postElsewhere(const std::string& name, const std::string& avatar, const std::string& platform,
                       const std::string& emoticon, const std::string& message) {
        httplib::Client client("127.0.0.1", service.port());
        auto res = client.Post(kBoardPath.c_str(), httplib::Params{{"action", "insert"}, {"name", name}, {"country", "FR"},
                                                                   {"email", "none"}, {"avatar", avatar},
                                                                   {"platform", platform}, {"emoticon", emoticon},
                                                                   {"message", message}});
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }

    // Shows the board and waits for its fetch to finish.
    void showBoard() {
        world->press("ButtonKelForum");
        ASSERT_TRUE(active("PanelKelForum"));
        // Two stages must end: the fetch, then the building of rows, which is spread over frames.
        // Waiting for the fetch alone could read a half-filled list.
        ASSERT_TRUE(until([&] { return !board().gettingDataFromWeb && !board().buildingRows(); }));
        world->frames(1);
    }
    std::vector<engine::GameObject*> rows() {
        std::vector<engine::GameObject*> out;
        engine::GameObject& root = obj("MessagesItemsRoot");
        // Rows from an earlier listing can still hang under the root after being destroyed, so
        // they are left out of the result.
        for (std::size_t i = 0; i < root.childCount(); ++i)
            if (!root.child(i).isDestroyed()) out.push_back(&root.child(i));
        return out;
    }
    std::shared_ptr<engine::Image> pictureOf(engine::GameObject& row, const char* child) {
        return row.find(child)->getComponent<engine::UiImage>()->picture;
    }
    // Tests compare these pointers, not pixels, so a match means the row shows the very image held
    // by the resources under that name.
    std::shared_ptr<engine::Image> picture(const std::string& name) { return rt().resources().picture(name); }
};

TEST_F(Board, ShowsEveryMessageInTheServiceOrderWithItsPictures) {
    postElsewhere("Alice", "4", "1", "2", "first message");
    // 99 lies past the avatar list, "seven" is not a number and -1 lies before the emoticon list,
    // so one row covers three kinds of bad value.
    postElsewhere("Bob", "99", "seven", "-1", "second message");
    showBoard();
    EXPECT_TRUE(active("PanelViewMessages"));
    EXPECT_FALSE(active("sendPanel"));
    auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(engine::controls::text(r[0]->find("TextName")), "Alice");
    EXPECT_EQ(engine::controls::text(r[0]->find("TextMessage")), "first message");
    EXPECT_EQ(pictureOf(*r[0], "ImageAvatar"), picture("avatar_04"));
    EXPECT_EQ(pictureOf(*r[0], "ImagePlatform"), picture("platformAndroid"));
    EXPECT_EQ(pictureOf(*r[0], "ImageEmoticon"), picture("emoticon_2"));
    // Values outside the lists, or not numbers, show the first picture.
    EXPECT_EQ(engine::controls::text(r[1]->find("TextName")), "Bob");
    EXPECT_EQ(pictureOf(*r[1], "ImageAvatar"), picture("avatar_00"));
    EXPECT_EQ(pictureOf(*r[1], "ImagePlatform"), picture("platformUnknown"));
    EXPECT_EQ(pictureOf(*r[1], "ImageEmoticon"), picture("emoticon_0"));
    // Two null pictures would compare as equal, so this makes sure the emoticon check above
    // compared a real image.
    ASSERT_NE(picture("emoticon_0"), nullptr);
}

TEST_F(Board, ShowingTheBoardTwiceFetchesAgainWithoutDuplicates) {
    postElsewhere("Alice", "1", "1", "1", "hello there");
    showBoard();
    EXPECT_EQ(rows().size(), 1u);
    world->press("ButtonExitKelForumPanel");
    EXPECT_FALSE(active("PanelKelForum"));
    // The later message must come second, so the rows follow the order of posting, and the old row
    // must not appear twice.
    postElsewhere("Bob", "1", "1", "1", "a later one");
    showBoard();
    auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(engine::controls::text(r[1]->find("TextName")), "Bob");
}

TEST_F(Board, PostingSendsTheProfileAndTheFirstChosenEmoticonAndRefreshes) {
    showBoard();
    world->press("ButtonGoToSend");
    EXPECT_TRUE(active("sendPanel"));
    EXPECT_FALSE(active("PanelViewMessages"));
    world->type("sendPanel/InputFieldMessage", "Hello # board");
    // Switched on in the order 5 then 2, yet 2 is expected: the first in the list counts, not the
    // first one pressed.
    world->toggle("ToggleEmoticon_5", true);
    world->toggle("ToggleEmoticon_2", true);
    EXPECT_EQ(board().chosenEmoticon(), "2");
    // A marker in the static reply that other requests share. It must still be there after the
    // post and the fetch, which shows that the board keeps its replies to itself.
    NetCommon::executedRequestResponce = "owned by another request";
    world->press("ButtonSendMessageKelForumPanel");
    EXPECT_FALSE(usable("ButtonSendMessageKelForumPanel"));
    ASSERT_TRUE(until([&] { return usable("ButtonSendMessageKelForumPanel"); }));
    ASSERT_TRUE(until([&] { return !board().gettingDataFromWeb && rows().size() == 1; }));
    EXPECT_TRUE(active("PanelViewMessages"));
    EXPECT_FALSE(active("sendPanel"));
    EXPECT_EQ(NetCommon::executedRequestResponce, "owned by another request");
    auto r = rows();
    EXPECT_EQ(engine::controls::text(r[0]->find("TextName")), kNick);
    EXPECT_EQ(engine::controls::text(r[0]->find("TextMessage")), "Hello  board");  // the service strips "#"
    EXPECT_EQ(pictureOf(*r[0], "ImageAvatar"), picture("avatar_03"));
    EXPECT_EQ(pictureOf(*r[0], "ImageEmoticon"), picture("emoticon_2"));
    ASSERT_EQ(board().tempMessagesList.size(), 1u);
    EXPECT_EQ(board().tempMessagesList[0].country, "IT");
    EXPECT_EQ(board().tempMessagesList[0].eMail, "none");
    EXPECT_EQ(board().tempMessagesList[0].platform, "0");
    // The field keeps the text as typed, with the "#" that the stored message has lost.
    EXPECT_EQ(engine::controls::text(&obj("sendPanel/InputFieldMessage")), "Hello # board");
}

TEST_F(Board, NoEmoticonChosenSendsZero) {
    showBoard();
    world->press("ButtonGoToSend");
    EXPECT_EQ(board().chosenEmoticon(), "0");
    EXPECT_EQ(board().composeMessage("hey").emoticon, "0");
}

TEST_F(Board, AShortMessageChangesNothing) {
    showBoard();
    world->press("ButtonGoToSend");
    world->type("sendPanel/InputFieldMessage", "hi");
    world->press("ButtonSendMessageKelForumPanel");
    // Gives a wrongly started request time to run before the checks.
    world->frames(30);
    EXPECT_TRUE(usable("ButtonSendMessageKelForumPanel"));
    EXPECT_TRUE(active("sendPanel"));
    // Fetches again from the service, so an empty list shows that nothing was posted.
    showBoard();
    EXPECT_TRUE(rows().empty());
}

TEST_F(Board, AFailedPostKeepsTheSendViewAndTheButtonUsable) {
    showBoard();
    world->press("ButtonGoToSend");
    world->type("sendPanel/InputFieldMessage", "nobody hears this");
    // Changed only after the board has loaded, so that the post alone meets the refused
    // connection.
    forgeon::net::Settings::shared().set("service.base_url", "http://127.0.0.1:" + std::to_string(testsupport::refusedPort()));
    NetCommon::executedRequestResponce.clear();
    world->press("ButtonSendMessageKelForumPanel");
    ASSERT_TRUE(until([&] { return usable("ButtonSendMessageKelForumPanel"); }));
    EXPECT_TRUE(active("sendPanel"));
    EXPECT_FALSE(active("PanelViewMessages"));
    EXPECT_EQ(engine::controls::text(&obj("sendPanel/InputFieldMessage")), "nobody hears this");
    EXPECT_EQ(NetCommon::executedRequestResponce, "");
}

// A post is sent only when the service itself answers with a 2xx status; a redirect, even to
// the real board script, is never followed and leaves the message unsent.
TEST_F(Board, APostAnsweredWithARedirectIsNotTakenAsSent) {
    showBoard();
    world->press("ButtonGoToSend");
    world->type("sendPanel/InputFieldMessage", "sent through a detour");
    httplib::Server detour;
    const std::string realBoard = "http://127.0.0.1:" + std::to_string(service.port()) + kBoardPath;
    // Status 307 asks a client to repeat the same method and body at the new address, so a client
    // that followed it would put the message on the real board, where the last check would see it.
    detour.Post(kBoardPath, [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(realBoard, 307); });
    const int port = detour.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { detour.listen_after_bind(); });
    forgeon::net::Settings::shared().set("service.base_url", "http://127.0.0.1:" + std::to_string(port));
    world->press("ButtonSendMessageKelForumPanel");
    // Kept in a variable so that the server is stopped and its thread joined before an ASSERT can
    // leave the test; leaving with a joinable thread would end the program.
    const bool finished = until([&] { return usable("ButtonSendMessageKelForumPanel"); });
    detour.stop();
    serving.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(active("sendPanel"));
    EXPECT_FALSE(active("PanelViewMessages"));
    // Nothing reached the real board.
    forgeon::net::Settings::shared().set("service.base_url", "http://127.0.0.1:" + std::to_string(service.port()));
    showBoard();
    EXPECT_TRUE(rows().empty());
}

// A service answering with a huge list neither freezes the menu nor fills memory: the board
// shows the latest messages (the list's end), a few rows a frame.
TEST_F(Board, AHugeListShowsTheLatestMessagesBuiltAFewRowsAFrame) {
    std::string answer;
    for (int i = 0; i < 30000; ++i) answer += "player" + std::to_string(i) + "#IT#none#1#1#1#message number " + std::to_string(i) + "\n";
    CannedBoard canned(answer);
    forgeon::net::Settings::shared().set("service.base_url", canned.baseUrl());
    // showBoard() is not used here, as it would wait until the rows are built and hide how many
    // appear per frame.
    world->press("ButtonKelForum");
    ASSERT_TRUE(until([&] { return !board().gettingDataFromWeb; }, 20000));
    int frames = 0;
    std::size_t mostInOneFrame = 0;
    std::size_t before = rows().size();
    while (board().buildingRows() && frames < 1000) {
        world->frames(1);
        ++frames;
        mostInOneFrame = std::max(mostInOneFrame, rows().size() - before);
        before = rows().size();
    }
    EXPECT_LE(mostInOneFrame, KelForumController::kRowsPerFrame);
    auto r = rows();
    ASSERT_EQ(r.size(), KelForumController::kMaxShownMessages);
    EXPECT_EQ(board().tempMessagesList.size(), KelForumController::kMaxShownMessages);
    // The last 100 of 30000 messages, numbered from 0, run from 29900 to 29999.
    EXPECT_EQ(engine::controls::text(r.front()->find("TextName")), "player29900");
    EXPECT_EQ(engine::controls::text(r.back()->find("TextName")), "player29999");
    EXPECT_EQ(engine::controls::text(r.back()->find("TextMessage")), "message number 29999");
}

TEST_F(Board, MalformedAnswersShowOnlyTheWellFormedLines) {
    // A line needs enough characters and seven pieces between "#" signs: a#b#c#d#ef has ten
    // characters and five pieces and gives no row, while a#b#c#d#e#f#g has thirteen and seven and
    // is shown. The noise is built with an explicit length, because a plain C string would end at
    // its first NUL byte; the - 1 leaves out the closing one.
    struct Case {
        const char* label;
        std::string answer;
        std::vector<std::string> names;
    } cases[] = {
        {"three letters then a message", "abc\nAlice#IT#none#1#1#1#hello there\n", {"Alice"}},
        {"exactly ten characters", "a#b#c#d#ef\n", {}},
        {"eleven characters, seven pieces", "a#b#c#d#e#f#g\n", {"a"}},
        {"too few pieces", "Alice#IT#none#1#1#hello there\n", {}},
        {"binary noise", std::string(kNoise, sizeof kNoise - 1), {}},
        {"empty answer", "", {}},
    };
    for (const auto& c : cases) {
        CannedBoard canned(c.answer);
        forgeon::net::Settings::shared().set("service.base_url", canned.baseUrl());
        showBoard();
        std::vector<std::string> names;
        for (auto* row : rows()) names.push_back(engine::controls::text(row->find("TextName")));
        EXPECT_EQ(names, c.names) << c.label;
        // Closes the panel so that the next pass opens it afresh. The canned server is stopped at
        // the end of the pass, and the next pass sets its own address.
        world->press("ButtonExitKelForumPanel");
    }
}

TEST_F(Board, AFailedFetchShowsAnEmptyList) {
    postElsewhere("Alice", "1", "1", "1", "hello there");
    showBoard();
    // One row is shown first, so the empty list later proves that old rows are cleared when a
    // fetch fails.
    ASSERT_EQ(rows().size(), 1u);
    world->press("ButtonExitKelForumPanel");
    forgeon::net::Settings::shared().set("service.base_url", "http://127.0.0.1:" + std::to_string(testsupport::refusedPort()));
    showBoard();
    EXPECT_TRUE(rows().empty());
}

}  // namespace
}  // namespace menutest
