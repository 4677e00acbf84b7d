// The first-run form of "StartScene" against the maker's service on loopback.
#include "MenuFixture.h"
#include "net/Settings.h"

#include "shell/CheckAtStartController.h"

using namespace forgeon::shell;

namespace menutest {
namespace {

// The eight keys a successful registration writes, as the first test below confirms one by one. A
// new profile key belongs here too, or a leftover of it after a refusal would go unnoticed.
constexpr const char* kProfileKeys[] = {"PLAYER_NICK",   "GAME_NAME",   "UNIQUE_IDENTIFIER", "LANGUAGE_CODE",
                                        "USE_LANGUAGE_CODE", "AVATAR_CODE", "PLAYER_PLATFORM", "countryCode"};

// Starts with no stored profile, so StartScene stays on its form and does not move on to the main
// menu.
class FirstRun : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        open("StartScene");
    }
    // Language and avatar are positions in their dropdowns, not codes: 0 stores "en" and 8 stores
    // "es". All four inputs are set on each call, so a loop over cases carries nothing over from
    // the one before.
    void fillForm(const std::string& nick, const std::string& game, int language = 0, int avatar = 0) {
        world->select("Dropdownlanguage", language);
        world->select("DropdownDefaultAvatar", avatar);
        world->type("InputFieldNickName", nick);
        world->type("InputFieldGameName", game);
    }
    void expectNoPreferences() {
        for (const char* key : kProfileKeys) EXPECT_FALSE(prefs().hasKey(key)) << key;
    }
};

TEST_F(FirstRun, RegistersAndStoresTheProfileOnlyAfterTheServiceAccepts) {
    ASSERT_EQ(scene(), "StartScene");
    fillForm("Hunter", "Zombies", 0, 2);
    world->press("ButtonLogin");
    // The button locks during the press itself, before a frame has run, so a second press cannot
    // send a second registration.
    EXPECT_FALSE(usable("ButtonLogin"));
    EXPECT_FALSE(prefs().hasKey("PLAYER_NICK"));  // nothing is stored before the answer
    // Waits for the scene change, which comes after the service's answer; the preferences below
    // exist from then on.
    ASSERT_TRUE(reach("MainMenuAnimated"));
    EXPECT_EQ(prefs().getString("PLAYER_NICK"), "Hunter");
    EXPECT_EQ(prefs().getString("GAME_NAME"), "Zombies");
    EXPECT_EQ(prefs().getString("LANGUAGE_CODE"), "en");
    // The flag is stored as text. English needs no translation, so it is "false"; the Spanish case
    // below stores "true".
    EXPECT_EQ(prefs().getString("USE_LANGUAGE_CODE"), "false");
    EXPECT_EQ(prefs().getInt("AVATAR_CODE"), 2);
    EXPECT_EQ(prefs().getInt("PLAYER_PLATFORM"), 0);
    EXPECT_EQ(prefs().getString("countryCode"), "XX");
    const std::string uid = prefs().getString("UNIQUE_IDENTIFIER");
    // The identifier becomes the first part of file names joined with "_", so an underscore inside
    // it would blur where that part ends.
    EXPECT_GE(uid.size(), 11u);
    EXPECT_EQ(uid.find('_'), std::string::npos);
    world->frames(1);
    EXPECT_EQ(text("TextPlayerName"), "Hunter");
}

TEST_F(FirstRun, ANonEnglishLanguageIsStoredAsWanted) {
    fillForm("Carmen", "Toreros", 8);
    world->press("ButtonLogin");
    ASSERT_TRUE(reach("MainMenuAnimated"));
    EXPECT_EQ(prefs().getString("LANGUAGE_CODE"), "es");
    EXPECT_EQ(prefs().getString("USE_LANGUAGE_CODE"), "true");
}

TEST_F(FirstRun, RefusedNamesShowTheirMessageAndSendNothing) {
    using C = CheckAtStartController;
    // Refusals are joined by line breaks in a fixed order: numbers, separator, unsafe name,
    // length.
    const std::string numbersAndLength = std::string(C::kNumbersMessage) + "\n" + C::kLengthMessage;
    const std::string separatorAndLength = std::string(C::kSeparatorMessage) + "\n" + C::kLengthMessage;
    // "Hun/" with "G_2" breaks all four rules at once: a digit, an underscore, a slash, and both
    // names under five characters.
    const std::string all = std::string(C::kNumbersMessage) + "\n" + C::kSeparatorMessage + "\n" +
                            C::kUnsafeNameMessage + "\n" + C::kLengthMessage;
    // "Game2" has five characters and gets no length message, while "Hunt" and "Zomb" with four
    // do, so five is the minimum. Length counts characters, not bytes: the escaped nickname is
    // twelve bytes but four characters. The escaped game name holds no digit from 0 to 9 and is
    // still refused for numbers, so the digit check reaches beyond ASCII.
    struct Case {
        const char* nick;
        const char* game;
        std::string message;
    } cases[] = {
        {"Hunter", "Game2", CheckAtStartController::kNumbersMessage},
        // Every refusal shows at once, one a line.
        {"Hunt", "Game2", numbersAndLength},
        {"Hun/", "G_2", all},
        {"Hunter", "Game\xD9\xA3", CheckAtStartController::kNumbersMessage},
        {"Hunt", "Zombies", CheckAtStartController::kLengthMessage},
        {"Hunter", "Zomb", CheckAtStartController::kLengthMessage},
        {"\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\xE5\xAD\x97", "Zombies", CheckAtStartController::kLengthMessage},
        {"Hunter", "../Zombies", CheckAtStartController::kUnsafeNameMessage},
        {"Hunter", "Zom\\bies", CheckAtStartController::kUnsafeNameMessage},
        {"Hun\tter", "Zombies", CheckAtStartController::kUnsafeNameMessage},
        {"Hunter/x", "Zombies", CheckAtStartController::kUnsafeNameMessage},
        // Every file and button name of the game is joined with "_".
        {"Hunter", "My_Game", CheckAtStartController::kSeparatorMessage},
        {"Hunt", "_Zombies", separatorAndLength},
    };
    for (const auto& c : cases) {
        fillForm(c.nick, c.game);
        world->press("ButtonLogin");
        // A few frames pass first, so a request or scene change started by mistake would have time
        // to show.
        world->frames(3);
        EXPECT_EQ(text("TextMessageInfo"), c.message) << c.nick << " / " << c.game;
        // After a refusal on the form the button can be pressed again at once, unlike after a
        // taken name, where it stays locked for a while.
        EXPECT_TRUE(usable("ButtonLogin")) << c.nick << " / " << c.game;
        EXPECT_EQ(scene(), "StartScene");
        expectNoPreferences();
    }
    // Nothing reached the service: the nickname is still free.
    fillForm("Hunter", "Zombies");
    world->press("ButtonLogin");
    ASSERT_TRUE(reach("MainMenuAnimated"));
}

TEST_F(FirstRun, RefusalsShowInTheLanguageChosenOnTheForm) {
    // German on the form, whatever an earlier profile stored: each refusal has its own German text.
    prefs().setString("LANGUAGE_CODE", "it");
    prefs().setString("USE_LANGUAGE_CODE", "true");
    // Position 7 is German. The two names break exactly two rules, numbers and length, so the
    // message has one line break to split at. No frame is run after the press: the refusal is
    // shown within it.
    fillForm("Hunt", "Game2", 7);
    world->press("ButtonLogin");
    const std::string shown = text("TextMessageInfo");
    const auto newline = shown.find('\n');
    ASSERT_NE(newline, std::string::npos) << shown;
    const std::string first = shown.substr(0, newline), second = shown.substr(newline + 1);
    EXPECT_NE(first, CheckAtStartController::kNumbersMessage);
    EXPECT_NE(second, CheckAtStartController::kLengthMessage);
    // The German wording is checked by one word and by the minimum length, so the rest of the text
    // may change freely.
    EXPECT_NE(first.find("Zahlen"), std::string::npos) << first;
    EXPECT_NE(second.find("5"), std::string::npos) << second;
    EXPECT_TRUE(usable("ButtonLogin"));
}

TEST_F(FirstRun, ATakenNicknameLeavesNoPreferenceAndShowsTheFormAgain) {
    fillForm("Hunter", "Zombies");
    world->press("ButtonLogin");
    ASSERT_TRUE(reach("MainMenuAnimated"));

    // A second player on another device, with the same nickname: the first device's world ends
    // (with every class-wide value) before the second one starts, and it talks to the same service.
    world.reset();
    world = std::make_unique<shelltest::ShellWorld>();
    // The new world starts without this test's service address and scenes, so both are set up
    // again before StartScene opens.
    forgeon::net::Settings::shared().set("service.base_url", service.baseUrl());
    forgeon::scenes::registerAll(rt());
    open("StartScene");
    fillForm("Hunter", "Another");
    world->press("ButtonLogin");
    // The name is taken: that is what the person reads, not a network failure.
    ASSERT_TRUE(until([&] { return text("TextMessageInfo") == CheckAtStartController::kNameExistsMessage; }))
        << text("TextMessageInfo");
    expectNoPreferences();
    // Stricter than the check above, which looks at the eight profile keys: here no key of any
    // name may be left.
    EXPECT_TRUE(prefs().keys().empty());
    EXPECT_FALSE(usable("ButtonLogin"));
    // The message stands for between 5.5 and 6.5 seconds with the button locked; then the form
    // comes back with an empty nickname, no message and a usable button.
    world->seconds(5.5);
    EXPECT_EQ(text("TextMessageInfo"), CheckAtStartController::kNameExistsMessage);
    world->seconds(1.0);
    EXPECT_EQ(scene(), "StartScene");
    EXPECT_EQ(text("InputFieldNickName"), "");
    EXPECT_EQ(text("TextMessageInfo"), "");
    EXPECT_TRUE(usable("ButtonLogin"));
    expectNoPreferences();
}

TEST_F(FirstRun, AnUnreachableServiceIsReportedAndKeepsNothing) {
    // The address changes after the scene has opened, so this works because the controller reads
    // it when it sends.
    forgeon::net::Settings::shared().set("service.base_url", "http://127.0.0.1:" + std::to_string(testsupport::refusedPort()));
    fillForm("Hunter", "Zombies");
    world->press("ButtonLogin");
    ASSERT_TRUE(until([&] { return text("TextMessageInfo") == CheckAtStartController::kNoConnectionMessage; }))
        << text("TextMessageInfo");
    expectNoPreferences();
}

TEST_F(FirstRun, AStoredProfilePassesStraightToTheMainMenu) {
    storeProfile();
    // SetUp opened the scene before a profile existed, so it is opened again. No button is
    // pressed: the stored profile alone leads on.
    open("StartScene");
    ASSERT_TRUE(reach("MainMenuAnimated", 30));
}

}  // namespace
}  // namespace menutest
