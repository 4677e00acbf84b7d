#pragma once
// The message board panel of the main menu: fetches every message from the service each time the
// panel is shown, and posts the player's own message with an emoticon.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "shell/ForumData.h"

namespace forgeon::shell {

class KelForumController : public engine::Component {
public:
    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

    // ---- authored with the panel ----
    engine::ObjectHandle PanelRoot;            // the whole board; the exit button hides it
    std::vector<std::string> emoticonsList;    // picture names by emoticon number
    std::vector<std::string> avatarList;       // picture names by avatar number
    std::vector<std::string> platformList;     // picture names by platform code (0 to 5)
    engine::ObjectHandle emoticonsToggleRoot;  // holds the emoticon switches of the send panel
    engine::ObjectHandle PanelSendMessage;     // the send panel ("sendPanel")
    engine::ObjectHandle PanelViewMessages;    // the list panel
    std::string messageItemTemplate;           // template name of one message row
    engine::ObjectHandle messagesItemsRoot;    // parent of the shown rows
    engine::ObjectHandle ButtonSendMessage;

    // ---- state ----
    std::vector<ForumData> tempMessagesList;  // the latest fetch, in the service's order
    bool gettingDataFromWeb = false;          // true while a fetch runs

    // Each showing starts in the list view with a fresh fetch.
    void onEnable() override;

    // Dispatch of the board's buttons by the pressed object's name.
    void gorButtonPressOnKelForumPanel(engine::GameObject* pressed);

    // Posts one message with the time-limited request; the outcome stays with the board.
    engine::Task insertMessage(ForumData fc);
    // Empties the list, fetches every message and builds one row per message.
    engine::Task refreshMessages();

    // The message the send button would post now (profile preferences and the chosen emoticon).
    ForumData composeMessage(const std::string& typed) const;
    // Number of the first emoticon switch that is on, "0" when none is.
    std::string chosenEmoticon() const;

    // Seconds of game time a post may take.
    static constexpr double kPostTimeoutSeconds = 10.0;
    // The board shows the latest messages only, and builds their rows a few per frame, so a
    // service answering with a huge list can neither freeze the menu nor exhaust memory.
    static constexpr std::size_t kMaxShownMessages = 100;
    static constexpr std::size_t kRowsPerFrame = 20;

    // True from the fetch's end until every row of it has been built.
    bool buildingRows() const { return buildingRows_; }

private:
    void sendTypedMessage();
    void removeRows();
    engine::Task buildRows();
    void startRefresh();
    engine::GameObject* messageField() const;

    engine::TaskHandle refreshTask_;
    bool buildingRows_ = false;
};

}  // namespace forgeon::shell
