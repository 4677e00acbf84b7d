#pragma once
// The first scene: passes straight on to the main menu when a profile exists, otherwise shows
// the one-time form and registers the player with the web service before storing the profile.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace forgeon::shell {

class CheckAtStartController : public engine::Component {
public:
    static const engine::OperationTable& operationTable();
    const engine::OperationTable* operations() const override { return &operationTable(); }

    // ---- authored with the scene ----
    engine::ObjectHandle Dropdownlanguage;       // index = language index (0 = English)
    engine::ObjectHandle DropdownDefaultAvatar;  // index = avatar number
    engine::ObjectHandle InputFieldNickName;
    engine::ObjectHandle InputFieldGameName;
    engine::ObjectHandle TextMessageInfo;        // error and progress line
    engine::ObjectHandle ButtonLogin;
    std::vector<engine::ObjectHandle> toTranslateList;  // the form's labels
    std::vector<std::string> toTranslateSaved;          // their texts when the scene woke
    bool forceDeletePlayerPref = false;                 // erase every preference on wake

    // Messages of the form, in English; each language has its own under the message's record name
    // (kMessageRecords). The form shows every one that applies, one a line.
    static constexpr const char* kNumbersMessage = "ERROR Game Name Can Not Contain Numbers";
    static constexpr const char* kSeparatorMessage = "ERROR Game Name Can Not Contain The Character _";
    static constexpr const char* kLengthMessage = "ERROR Name At The Least 5 Characters...";
    static constexpr const char* kUnsafeNameMessage =
        "ERROR Names Can Not Contain Path Separators Or Control Characters";
    // The service refused the nickname because another player has it.
    static constexpr const char* kNameExistsMessage = "ERROR This Name Exists Already, Please Choose Another";
    // The service could not be reached or did not register the player for another reason.
    static constexpr const char* kNoConnectionMessage = "ERROR Check Your Internet Connection Or Try Again Later!";
    // Seconds the failure message stays before the form comes back.
    static constexpr float kFailureShowSeconds = 6.0f;

    void awake() override;

    // Dispatch: reacts only to "ButtonLogin".
    void buttonClickManagement(engine::GameObject* pressed);
    // Bound to the language drop-down; the choice is read when the profile is stored.
    void OnDropdownLanguageChange(engine::GameObject* dropDown);

    // What the player typed and chose when the login button was pressed.
    struct Profile {
        std::string nick;
        std::string gameName;
        int languageIndex = 0;
        int avatarIndex = 0;
    };

    // Registers the profile with the service and stores it only when the service accepts.
    engine::Task registration(Profile profile);

private:
    void login();
    // Every refusal of the form's names, one a line in the form's language; empty when none.
    std::string refusalsOf(const Profile& profile) const;
    // `english` in the language chosen on the form, from its record in the catalogue.
    std::string inFormLanguage(const char* english) const;
    void showMessage(const std::string& text);
    static void storeProfile(const Profile& profile);
};

}  // namespace forgeon::shell
