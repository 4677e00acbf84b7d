#include "shell/CheckAtStartController.h"

#include "shell/TranslateUI.h"

#include <spdlog/spdlog.h>

#include <unordered_map>

#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneRegistry.h"
#include "net/NetCommon.h"
#include "net/Settings.h"
#include "shell/LanguageCodes.h"
#include "shell/ProfileNameRules.h"
#include "storage/flow/SceneChange.h"
#include "engine/ui/Controls.h"
#include "net/WebAnswers.h"
#include "ui/Captions.h"
#include "storage/GameFileNames.h"
#include "storage/IdentityCommon.h"
#include "storage/PreferenceKeys.h"

using forgeon::net::NetCommon;

namespace forgeon::shell {

namespace {

using Keys = forgeon::storage::PreferenceKeys;
using forgeon::storage::IdentityCommon;
constexpr std::string_view kMainMenu = forgeon::storage::SceneNames::MainMenu;
constexpr std::size_t kShortestName = 5;

// Counts UTF-16 units, not bytes: "José" takes five bytes but only four units, so it is too short.
// A name for which no length comes back counts as 0 and is refused as well.
bool longEnough(const std::string& name) {
    const auto units = ProfileNameRules::utf16Length(name);
    return units.value_or(0) >= kShortestName;
}

// The record name of each message of the form.
struct MessageRecord {
    const char* english;
    const char* record;
};
constexpr MessageRecord kMessageRecords[] = {
    {CheckAtStartController::kNumbersMessage, "MessageGameNameNumbers"},
    {CheckAtStartController::kSeparatorMessage, "MessageGameNameSeparator"},
    {CheckAtStartController::kLengthMessage, "MessageNameTooShort"},
    {CheckAtStartController::kUnsafeNameMessage, "MessageNameUnsafe"},
    {CheckAtStartController::kNameExistsMessage, "MessageNameExists"},
    {CheckAtStartController::kNoConnectionMessage, "MessageNoConnection"},
};

// The service's answer says the name is taken: its refusal holds "false" (anything else that is not
// a registration, a transport failure included, is a connection or service problem).
bool nameTaken(const std::string& response) {
    return response.rfind(forgeon::net::kRegistrationRefusedPrefix, 0) == 0 && response.find("false") != std::string::npos;
}

}  // namespace

const engine::OperationTable& CheckAtStartController::operationTable() {
    // Built on the first call and shared by all instances. The keys are plain strings, so renaming
    // a method does not rename its entry.
    static const auto table = engine::OperationTable::of<CheckAtStartController>({
        {"buttonClickManagement", &CheckAtStartController::buttonClickManagement},
        {"OnDropdownLanguageChange", &CheckAtStartController::OnDropdownLanguageChange},
    });
    return table;
}

void CheckAtStartController::awake() {
    // Puts time back to normal speed, whatever scale was in force before this scene.
    engine::Time::setTimeScale(1.0f);
    // Cleared first so that waking again cannot append a second set; entry i here belongs to label
    // i of toTranslateList.
    toTranslateSaved.clear();
    for (const auto& label : toTranslateList) toTranslateSaved.push_back(engine::controls::text(label.get()));
    auto& prefs = engine::Preferences::shared();
    // Has to come before the nickname test: once everything is erased the key is gone, so the form
    // stays instead of the main menu loading.
    if (forceDeletePlayerPref) prefs.deleteAll();
    if (prefs.hasKey(Keys::PLAYER_NICK)) forgeon::storage::SceneChange::loadThroughLoadingScene(kMainMenu);
}

void CheckAtStartController::buttonClickManagement(engine::GameObject* pressed) {
    if (pressed != nullptr && pressed->name() == "ButtonLogin") login();
}

// Nothing is stored until the profile is (login reads the choice); the form shows itself in the
// chosen language at once.
void CheckAtStartController::OnDropdownLanguageChange(engine::GameObject*) {
    TranslateUI::translateAllTo(LanguageCodes::getLanguageCode(engine::controls::dropdownValue(Dropdownlanguage.get())));
}

void CheckAtStartController::showMessage(const std::string& text) { engine::controls::setText(TextMessageInfo.get(), text); }

std::string CheckAtStartController::inFormLanguage(const char* english) const {
    const std::string lang = LanguageCodes::getLanguageCode(engine::controls::dropdownValue(Dropdownlanguage.get()));
    for (const MessageRecord& m : kMessageRecords)
        if (std::string_view(m.english) == english)
            if (const std::string* text = forgeon::ui::Captions::record(m.record, lang)) return *text;
    return english;
}

std::string CheckAtStartController::refusalsOf(const Profile& profile) const {
    std::vector<const char*> refusals;
    if (ProfileNameRules::containsDecimalDigit(profile.gameName)) refusals.push_back(kNumbersMessage);
    // Every file and button name of the game joins its parts with the separator: a game name
    // holding it could not be told apart from them.
    if (profile.gameName.find(forgeon::storage::GameFileNames::kSeparator) != std::string::npos)
        refusals.push_back(kSeparatorMessage);
    // The game name becomes part of every file name, and the nickname travels with the game:
    // neither may carry a path or a control character.
    if (ProfileNameRules::containsUnsafeCharacter(profile.nick) ||
        ProfileNameRules::containsUnsafeCharacter(profile.gameName))
        refusals.push_back(kUnsafeNameMessage);
    if (!longEnough(profile.nick) || !longEnough(profile.gameName)) refusals.push_back(kLengthMessage);
    std::string lines;
    for (const char* refusal : refusals) {
        if (!lines.empty()) lines += '\n';
        lines += inFormLanguage(refusal);
    }
    return lines;
}

void CheckAtStartController::login() {
    Profile profile;
    profile.nick = engine::controls::text(InputFieldNickName.get());
    profile.gameName = engine::controls::text(InputFieldGameName.get());
    profile.languageIndex = engine::controls::dropdownValue(Dropdownlanguage.get());
    profile.avatarIndex = engine::controls::dropdownValue(DropdownDefaultAvatar.get());

    // All that is wrong shows at once, so one correction round fixes the form.
    const std::string refusals = refusalsOf(profile);
    if (!refusals.empty()) {
        showMessage(refusals);
        return;
    }
    engine::controls::setUsable(ButtonLogin.get(), false);
    showMessage("");  // an earlier refusal no longer applies
    startCoroutine(registration(std::move(profile)));
}

engine::Task CheckAtStartController::registration(Profile profile) {
    co_await engine::nextFrame();
    co_await NetCommon::GetCountryCodeViaIP();

    auto& prefs = engine::Preferences::shared();
    const auto& settings = forgeon::net::Settings::shared();
    NetCommon::executedRequestResponce.clear();
    co_await NetCommon::insertNewPlayer(profile.nick, "email", prefs.getString(Keys::countryCode),
                                        IdentityCommon::getSetRandUniqueIdentifier(),
                                        settings.get("registration.password"), settings.get("registration.coins"),
                                        std::to_string(IdentityCommon::setPlayerDevicePlatfom()),
                                        std::to_string(profile.avatarIndex));

    if (NetCommon::executedRequestResponce.find("*OK*") != std::string::npos) {
        storeProfile(profile);
        co_await engine::nextFrame();
        forgeon::storage::SceneChange::loadThroughLoadingScene(kMainMenu);
        co_return;
    }
    spdlog::warn("registration refused or failed; the profile is not kept");
    // Nothing of the attempt may survive, the identifier made for it included.
    prefs.deleteAll();
    showMessage(inFormLanguage(nameTaken(NetCommon::executedRequestResponce) ? kNameExistsMessage : kNoConnectionMessage));
    co_await engine::waitSeconds(kFailureShowSeconds);
    engine::loadScene(0);
}

void CheckAtStartController::storeProfile(const Profile& profile) {
    auto& prefs = engine::Preferences::shared();
    prefs.setString(Keys::GAME_NAME, profile.gameName);
    IdentityCommon::getSetRandUniqueIdentifier();
    prefs.setString(Keys::LANGUAGE_CODE, LanguageCodes::getLanguageCode(profile.languageIndex));
    // Kept as the text "true" or "false", not as a number. Index 0 is English and gives "false";
    // index 3, say, gives "true".
    prefs.setString(Keys::USE_LANGUAGE_CODE, profile.languageIndex != 0 ? "true" : "false");
    prefs.setInt(Keys::AVATAR_CODE, profile.avatarIndex);
    prefs.setInt(Keys::PLAYER_PLATFORM, IdentityCommon::setPlayerDevicePlatfom());
    // Last, because its presence is what says a whole profile exists.
    prefs.setString(Keys::PLAYER_NICK, profile.nick);
}

}  // namespace forgeon::shell
