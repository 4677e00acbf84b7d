/*
 * Builds the message board and its message row as templates, and draws simple faces for emoticons
 * that have no picture. The board has two views in the same area, the message list and the send
 * form, and starts with the form hidden. KelForumController sits on the board's root, where it
 * receives the views, name lists and controls and is the target of the buttons. The emoticon
 * number ties picture name, list position and toggle name together, so these have to keep the same
 * order.
 */
#include "scenes/KelForumPanelTemplate.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/image/Image.h"
#include "engine/resources/Resources.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiImage.h"
#include "scenes/MenuUiKit.h"
#include "shell/KelForumController.h"
#include "storage/CatalogueLoader.h"
#include "storage/IdentityCommon.h"

using namespace forgeon::shell;

namespace forgeon::scenes {
namespace {

using namespace menuui;

constexpr int kPlatformCodes = 6;  // 0 to 5
constexpr const char* kBoardOperation = "gorButtonPressOnKelForumPanel";

// The one place where the picture name is formed; registration, the controller's list and the
// toggles must agree on it. Number 3 gives "emoticon_3".
std::string emoticonPicture(int n) { return "emoticon_" + std::to_string(n); }

// A round face whose colour and mouth tell the emoticons apart.
std::shared_ptr<engine::Image> drawEmoticon(int n) {
    constexpr int kSize = 64;
    static const engine::Color32 faces[kEmoticonCount] = {
        {250, 210, 60, 255}, {120, 200, 90, 255}, {90, 160, 240, 255},
        {240, 120, 80, 255}, {200, 120, 220, 255}, {160, 160, 160, 255}};
    auto img = std::make_shared<engine::Image>(kSize, kSize);
    // The centre lies between pixels 31 and 32, at 31.5, which makes the face symmetrical in an
    // image of even size.
    const float c = (kSize - 1) / 2.0f;
    const float curve = static_cast<float>(n % 3) - 1.0f;  // smile, straight or frown
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = x - c, dy = y - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Pixels outside the circle are left as the new image holds them.
            if (r > c) continue;
            // The remainder keeps the index inside the table for numbers of six and above.
            engine::Color32 px = faces[n % kEmoticonCount];
            const bool eye = (std::hypot(dx + 11, dy - 10) < 5) || (std::hypot(dx - 11, dy - 10) < 5);
            // 324 is 18 squared, so the curved part vanishes at dx = 18 and -18. All mouth shapes
            // therefore share their end points at -12 and differ by at most 6 in the middle.
            const float mouthY = -12 + curve * (1 - (dx * dx) / 324.0f) * -6;
            const bool mouth = std::fabs(dx) < 18 && std::fabs(dy - mouthY) < 2.5f;
            // The last condition draws a dark rim about two pixels wide, from radius 29.5 to 31.5.
            if (eye || mouth || r > c - 2) px = {30, 30, 30, 255};
            img->setPixel32(x, y, px);
        }
    }
    return img;
}

// Texts and pictures start blank, and the row has no controller of its own. Whoever fills it has
// to go by the child names, so renaming a child here means changing the code that fills the row.
void buildMessageItem(engine::GameObject& root) {
    setBox(root, {0, 0, 1140, 64});
    root.addComponent<engine::UiImage>().color = engine::Color{1, 1, 1, 0.07f};
    root.addComponent<engine::LayoutElement>().preferredHeight = 64;
    image(root, "ImageAvatar", {6, 6, 52, 52});
    label(root, "TextName", "", {66, 4, 300, 24}, 16, engine::Color{1.0f, 0.85f, 0.4f, 1});
    label(root, "TextMessage", "", {66, 28, 950, 32}, 16);
    image(root, "ImageEmoticon", {1030, 12, 40, 40});
    image(root, "ImagePlatform", {1080, 12, 40, 40});
}

void buildBoard(engine::GameObject& root) {
    setBox(root, {40, 96, 1200, 610});
    root.addComponent<engine::UiImage>().color = kPanelColor;
    auto& board = root.addComponent<KelForumController>();
    board.PanelRoot = &root;
    board.messageItemTemplate = kKelForumMessageItemTemplate;
    // Pushed in rising order, so that position n in the list is the picture of ToggleEmoticon_n.
    for (int n = 0; n < kEmoticonCount; ++n) board.emoticonsList.push_back(emoticonPicture(n));
    for (int code = 0; code < kPlatformCodes; ++code)
        board.platformList.emplace_back(forgeon::storage::IdentityCommon::platfomImageName(code));
    // Without a current runtime or without the catalogue, the avatar list is left as the new
    // component has it and the board is still built.
    if (auto* rt = engine::Runtime::currentOrNull()) {
        if (auto catalogue = rt->resources().getAsset<forgeon::storage::GameDataScriptable>(
                forgeon::storage::kCatalogueResourceName))
            board.avatarList = catalogue->defaulAvatarList;
    }

    translated(label(root, "TextKelForumTitle", "Message Board", {24, 12, 600, 40}, 26));
    // The target is the board's root and not the menu's controller object, because
    // KelForumController is attached to the root.
    modal(root, &translatedCaption(button(root, "ButtonExitKelForumPanel", "Exit", {1066, 12, 110, 40}, &root, kBoardOperation)));

    engine::GameObject& list = container(root, "PanelViewMessages", {0, 64, 1200, 546});
    board.PanelViewMessages = &list;
    board.messagesItemsRoot = &scrollList(list, "ScrollMessages", {24, 0, 1152, 466}, "MessagesItemsRoot");
    translatedCaption(button(list, "ButtonGoToSend", "Write A Message", {24, 480, 240, 48}, &root, kBoardOperation));

    // Has the same box as the message list, so the two views are meant to be shown in turn.
    engine::GameObject& send = container(root, "sendPanel", {0, 64, 1200, 546});
    board.PanelSendMessage = &send;
    translated(label(send, "TextWriteMessage", "Your Message", {24, 10, 400, 32}, 20));
    translatedCaption(inputField(send, "InputFieldMessage", {24, 50, 1152, 48}, "Type your message..."));
    translated(label(send, "TextChooseEmoticon", "Emoticon", {24, 116, 400, 32}, 20));
    engine::GameObject& emoticons = container(send, "EmoticonsToggleRoot", {24, 156, 912, 80});
    board.emoticonsToggleRoot = &emoticons;
    for (int n = 0; n < kEmoticonCount; ++n) {
        // Toggles are 110 wide in steps of 120: number 5 starts at 600 and ends at 710, within the
        // container's 912.
        auto& sw = toggle(emoticons, "ToggleEmoticon_" + std::to_string(n), "", {n * 120.0f, 0, 110, 72});
        auto& face = image(sw, "ImageEmoticon", {36, 4, 64, 64});
        // Looks up the picture that registration has made available under this name; without a
        // runtime the face stays without a picture.
        face.getComponent<engine::UiImage>()->picture = engine::Runtime::currentOrNull()
                                                            ? engine::Runtime::current().resources().picture(emoticonPicture(n))
                                                            : nullptr;
    }
    auto& sendButton =
        translatedCaption(button(send, "ButtonSendMessageKelForumPanel", "Send", {24, 260, 200, 48}, &root, kBoardOperation));
    board.ButtonSendMessage = &sendButton;
    // Hidden only after all its controls exist and are stored in the controller.
    send.setActive(false);
    // The board fetches whenever it is shown; it starts hidden, so nothing is fetched before.
    root.setActive(false);
}

}  // namespace

// Pictures are put in place before the templates that refer to them. An existing picture of the
// same name is kept, so a face is drawn only where one is lacking.
void registerKelForumTemplates(engine::Resources& resources) {
    for (int n = 0; n < kEmoticonCount; ++n) {
        if (!resources.picture(emoticonPicture(n))) resources.addPicture(emoticonPicture(n), drawEmoticon(n));
    }
    resources.addTemplate(kKelForumMessageItemTemplate, &buildMessageItem);
    resources.addTemplate(kKelForumPanelTemplate, &buildBoard);
}

}  // namespace forgeon::scenes
