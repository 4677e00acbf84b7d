/*
 * Runs the message board: showing the panel starts a fetch, the parsed answer becomes rows under
 * messagesItemsRoot, and a successful post returns to the list with another fetch. Fetching and
 * posting are coroutines that give up the frame while they wait, so the menu keeps running. A new
 * refresh stops the one before it, because both would write tempMessagesList and the rows. Posting
 * runs apart from that, and its button stays unusable from the press until the request has ended.
 */
#include "shell/KelForumController.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <unordered_map>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutElement.h"
#include "engine/platform/Preferences.h"
#include "net/HttpForm.h"
#include "net/HttpRequest.h"
#include "net/NetCommon.h"
#include "net/TimedRequest.h"
#include "shell/ProfileNameRules.h"
#include "engine/ui/Controls.h"
#include "storage/PreferenceKeys.h"

using forgeon::net::NetCommon;

namespace forgeon::shell {

namespace {

using Keys = forgeon::storage::PreferenceKeys;
constexpr const char* kBoardScript = "kelForum.php";
constexpr std::size_t kMinMessageLength = 3;

// Returns a reference, so the empty name is a static that outlives the call. An empty list is
// caught first, because the fallback index 0 would be out of range there.
const std::string& pictureAt(const std::vector<std::string>& list, const std::string& value) {
    static const std::string none;
    if (list.empty()) return none;
    return list[ForumData::pictureIndex(value, list.size())];
}

// The second "_"-separated part of a name, or empty.
std::string secondField(const std::string& name) {
    const auto first = name.find('_');
    if (first == std::string::npos) return {};
    const auto second = name.find('_', first + 1);
    // For "a_7_b" first is 1 and second is 3, so substr(2, 1) gives "7"; for "a_7" there is no
    // second underscore and the rest of the name is taken, again "7".
    return name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace

const engine::OperationTable& KelForumController::operationTable() {
    static const auto table = engine::OperationTable::of<KelForumController>({
        {"gorButtonPressOnKelForumPanel", &KelForumController::gorButtonPressOnKelForumPanel},
    });
    return table;
}

void KelForumController::onEnable() {
    // The exit button hides only the root, so the send panel can still be the visible one from the
    // last visit.
    engine::controls::show(PanelSendMessage.get(), false);
    engine::controls::show(PanelViewMessages.get(), true);
    startRefresh();
}

void KelForumController::gorButtonPressOnKelForumPanel(engine::GameObject* pressed) {
    if (pressed == nullptr) return;
    enum class Press { Exit, GoToSend, Send };
    static const std::unordered_map<std::string, Press> cases = {
        {"ButtonExitKelForumPanel", Press::Exit},
        {"ButtonGoToSend", Press::GoToSend},
        {"ButtonSendMessageKelForumPanel", Press::Send},
    };
    const auto it = cases.find(pressed->name());
    // Names outside the table are ignored, so the keys must match the authored object names
    // exactly.
    if (it == cases.end()) return;
    switch (it->second) {
        case Press::Exit:
            engine::controls::show(PanelRoot.get(), false);
            break;
        case Press::GoToSend:
            engine::controls::show(PanelSendMessage.get(), true);
            engine::controls::show(PanelViewMessages.get(), false);
            break;
        case Press::Send:
            sendTypedMessage();
            break;
    }
}

engine::GameObject* KelForumController::messageField() const {
    engine::GameObject* root = PanelRoot.get();
    return root ? root->find("sendPanel/InputFieldMessage") : nullptr;
}

void KelForumController::sendTypedMessage() {
    const std::string typed = engine::controls::text(messageField());
    const auto units = ProfileNameRules::utf16Length(typed);
    // The length counts UTF-16 units, so a two-byte letter such as "é" counts once: "éa" has three
    // bytes but two units and is refused. Where no count is available the byte length stands in.
    if (units.value_or(typed.size()) < kMinMessageLength) return;
    // Switched off before the coroutine starts, so a second press cannot post the same text twice;
    // insertMessage switches it on again.
    engine::controls::setUsable(ButtonSendMessage.get(), false);
    startCoroutine(insertMessage(composeMessage(typed)));
}

std::string KelForumController::chosenEmoticon() const {
    engine::GameObject* root = emoticonsToggleRoot.get();
    if (root == nullptr) return "0";
    std::string found;
    root->visit([&](engine::GameObject& o) {
        // The root is left out because only the switches below it stand for emoticons; returning
        // false at a hit lets the first one that is on win.
        if (&o != root && engine::controls::isOn(&o)) {
            found = secondField(o.name());
            return false;
        }
        return true;
    });
    // A switch that is on but has no second name part also ends here as "0".
    return found.empty() ? "0" : found;
}

// Reads the preferences at the moment of the press, so a changed nick or avatar is in the next
// message. Numbers become text because every field of ForumData is text.
ForumData KelForumController::composeMessage(const std::string& typed) const {
    auto& prefs = engine::Preferences::shared();
    ForumData fc;
    fc.avatar = std::to_string(prefs.getInt(Keys::AVATAR_CODE));
    fc.country = prefs.getString(Keys::countryCode);
    fc.eMail = "none";
    fc.emoticon = chosenEmoticon();
    fc.message = typed;
    fc.name = prefs.getString(Keys::PLAYER_NICK);
    fc.platform = std::to_string(prefs.getInt(Keys::PLAYER_PLATFORM));
    return fc;
}

// Takes the message by value so that the coroutine owns it; the caller passes a temporary, which a
// reference could outlive.
engine::Task KelForumController::insertMessage(ForumData fc) {
    forgeon::net::HttpForm form;
    form.add("action", "insert")
        .add("name", fc.name)
        .add("country", fc.country)
        .add("email", fc.eMail)
        .add("avatar", fc.avatar)
        .add("platform", fc.platform)
        .add("emoticon", fc.emoticon)
        .add("message", fc.message);
    // The board keeps its outcome to itself: the shared response text belongs to whatever
    // request the menu may be running at the same time.
    forgeon::net::TimedRequest post(forgeon::net::HttpRequest::post(NetCommon::serviceUrl(kBoardScript), form), kPostTimeoutSeconds);
    while (post.step(engine::Time::deltaTime()) == forgeon::net::TimedRequest::State::Running) co_await engine::nextFrame();

    if (post.succeeded()) {
        engine::controls::show(PanelSendMessage.get(), false);
        engine::controls::show(PanelViewMessages.get(), true);
        // The new message is not added to the list here: it shows up through the fetch, in the
        // service's own order.
        startRefresh();
    } else if (post.state() == forgeon::net::TimedRequest::State::TimedOut) {
        spdlog::warn("board: posting a message timed out");
    } else {
        spdlog::warn("board: posting a message failed: {}", post.request() ? post.request()->error() : "");
    }
    // Usable again either way, so a failed post can be tried once more.
    engine::controls::setUsable(ButtonSendMessage.get(), true);
}

void KelForumController::startRefresh() {
    if (refreshTask_.running()) stopCoroutine(refreshTask_);
    // A refresh stopped in the middle of buildRows never reaches its own reset of this flag, so it
    // is cleared here.
    buildingRows_ = false;
    refreshTask_ = startCoroutine(refreshMessages());
}

void KelForumController::removeRows() {
    engine::GameObject* root = messagesItemsRoot.get();
    if (root == nullptr) return;
    // Rows are recognised by their layout element, wherever they sit below the container.
    std::vector<engine::GameObject*> rows;
    // Rows are gathered first and destroyed afterwards, so the tree does not change while visit
    // walks it. Those already marked destroyed are passed over.
    root->visit([&](engine::GameObject& o) {
        if (&o != root && o.getComponent<engine::LayoutElement>() != nullptr && !o.isDestroyed()) rows.push_back(&o);
        return true;
    });
    for (auto* row : rows) engine::destroy(*row);
}

engine::Task KelForumController::refreshMessages() {
    // The old rows and messages go before the request starts, so a failed fetch leaves an empty
    // board and not an outdated one.
    removeRows();
    gettingDataFromWeb = true;
    tempMessagesList.clear();
    forgeon::net::HttpForm form;
    form.add("action", "getData");
    std::unique_ptr<forgeon::net::HttpRequest> list = forgeon::net::HttpRequest::post(NetCommon::serviceUrl(kBoardScript), form);
    list->start();
    while (!list->poll()) co_await engine::nextFrame();
    if (!list->error().empty()) {
        spdlog::warn("board: fetching the messages failed: {}", list->error());
    } else if (!list->text().empty()) {
        auto parsed = ForumData::parseLatest(list->text(), kMaxShownMessages);
        tempMessagesList.insert(tempMessagesList.end(), parsed.begin(), parsed.end());
    }
    // The answer has been copied into the list, and building rows can take several frames, so the
    // request is released first.
    list.reset();
    gettingDataFromWeb = false;
    co_await buildRows();
}

engine::Task KelForumController::buildRows() {
    engine::GameObject* root = messagesItemsRoot.get();
    if (root == nullptr || messageItemTemplate.empty()) co_return;
    auto& rt = runtime();
    buildingRows_ = true;
    for (std::size_t i = 0; i < tempMessagesList.size(); ++i) {
        // With 100 messages the loop waits at 20, 40, 60 and 80, which spreads the rows over five
        // frames.
        if (i > 0 && i % kRowsPerFrame == 0) {
            co_await engine::nextFrame();
            root = messagesItemsRoot.get();  // the panel may have gone while this waited
            // The list is a public member and may have shrunk during the wait, so the index is
            // tested again before a reference into it is taken.
            if (root == nullptr || i >= tempMessagesList.size()) break;
        }
        const ForumData& m = tempMessagesList[i];
        engine::GameObject& row = rt.instantiate(messageItemTemplate, root);
        // Keeps the rows in the order of the list, behind any other children of the container.
        row.setAsLastSibling();
        engine::controls::setText(row.find("TextName"), m.name);
        engine::controls::setText(row.find("TextMessage"), m.message);
        engine::controls::setPictureNamed(row.find("ImageAvatar"), pictureAt(avatarList, m.avatar));
        engine::controls::setPictureNamed(row.find("ImageEmoticon"), pictureAt(emoticonsList, m.emoticon));
        engine::controls::setPictureNamed(row.find("ImagePlatform"), pictureAt(platformList, m.platform));
    }
    buildingRows_ = false;
}

}  // namespace forgeon::shell
