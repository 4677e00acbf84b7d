// The main menu's compiled-game request panel through the real scene builder, against the
// maker's service in-process on loopback (upload, record, mail script) and a loopback SMTP server.
#include "MenuFixture.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "common/TestSmtpServer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "net/Settings.h"
#include "shell/CompiledRequestForm.h"
#include "shell/CompiledRequestTime.h"
#include "shell/GameCheck.h"
#include "shell/MainMenuController.h"
#include "storage/GameDataScriptable.h"

using namespace forgeon::shell;
using namespace std::chrono_literals;
using Texts = forgeon::shell::CompiledRequestTexts;

namespace menutest {
namespace {

// Holds the encoded time of the last request the service recorded. The six-hour lock is worked out
// from it, so deleting the key lifts the lock.
constexpr const char* kTimeKey = "COMPILED_REQUEST_DONE_CHECK";
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};

// The text of a mail whose body is sent in base64 lines, line ends as LF.
std::string bodyOf(const std::string& message) {
    // Headers end at the first empty line; the 4 added below skips its two CR LF pairs.
    const auto start = message.find("\r\n\r\n");
    if (start == std::string::npos) return {};
    // In base64 the place of a character in this string is its six-bit value, so find() does the
    // decoding.
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : message.substr(start + 4)) {
        const auto v = digits.find(c);
        if (v == std::string::npos) continue;  // line ends and padding
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        // Six bits arrive at a time and eight leave. After two characters 12 bits are held, one
        // byte goes out and 4 remain; after the third 10 are held and 2 remain; the fourth makes
        // exactly 8. Four characters thus give three bytes. Bits already written stay above in the
        // variable and are cut off by the mask.
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xff);
        }
    }
    std::erase(out, '\r');
    return out;
}

// The defaults make a form that passes every check, so a case names just the field it breaks.
// "a@bc" is the shortest address accepted here: "a@b" is refused as too short.
struct Form {
    std::string mail = "a@bc";
    std::string secondMail = "a@bc";
    std::string version = "1.0";
    std::string build = "3";
    std::string bundle = "com.example.game";
};

// Drives the panel by its widgets and then looks at both ends: the message and preferences on the
// device, and the records, uploads and outgoing mail in the service's own database.
class RequestPanel : public MenuFixture {
protected:
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1'800'000'000s);

    void SetUp() override {
        MenuFixture::SetUp();
        // The lambda reads the member on each call, so changing "now" moves the program's time at
        // once, and it stands still otherwise. That is why stored times can be compared for
        // equality.
        rt().platform().setClock([this] { return now; });
    }
    // The checker is set by a free function and outlives a test's world, so it is cleared here or
    // the next test would run with it.
    void TearDown() override { setGameChecker({}); }

    // Looked up anew on each call, because opening the menu scene again builds a new controller.
    // The main menu has to be open.
    MainMenuController& menu() { return *obj("GameController").getComponent<MainMenuController>(); }
    std::string archive() const { return std::string(kUid) + "_" + kGame + "_KelCompressed.zip"; }

    void writeFile(const std::string& bare, const std::string& content) {
        std::ofstream(world->dataFolder() / bare, std::ios::binary) << content;
    }
    // A saved two-level game: level files, the package and the general settings.
    void writeGame(bool withPackage = true) {
        writeLevel(0, "FOREST");
        writeLevel(1, "CAVE");
        // Without the package file the game counts as not saved and the request is refused.
        if (withPackage) writeFile(packageFile(), "package");
        writeFile(std::string(kUid) + "_gameDescription_" + kGame, "Two levels.\n");
    }
    void openMenu() {
        storeProfile();
        open("MainMenuAnimated");
        world->frames(1);
        // An ASSERT inside a helper leaves the helper, not the test that called it; the test goes
        // on with a failure recorded.
        ASSERT_EQ(scene(), "MainMenuAnimated");
    }
    // The six-hour lock is judged when the panel opens, so a test that changes the stored time has
    // to close the panel and come through here again.
    void openPanel() {
        world->press("ButtonRequestCompiledGame");
        world->frames(1);
    }
    // Writes all five fields, so a value from an earlier case cannot linger.
    void fill(const Form& f) {
        world->type("InputFieldFirstMail", f.mail);
        world->type("InputFieldSecondMail", f.secondMail);
        world->type("InputVersion", f.version);
        world->type("InputBuildNumber", f.build);
        world->type("InputFieldBundle", f.bundle);
    }
    void send() {
        world->press("ButtonRequestCompiled");
        // Also right for a form refused on the spot: no request is running then, and the wait ends
        // at once.
        ASSERT_TRUE(until([&] { return !menu().compiledRequestRunning(); }));
        world->frames(1);
    }
    std::string message() { return text("TextMessageInfo"); }
    engine::Color messageColour() { return obj("TextMessageInfo").getComponent<engine::Label>()->color; }
    std::vector<forgeon::service::BuildRequestRecord> recorded() { return service.service().database().buildRequests().value(); }
    std::vector<forgeon::service::ArchiveUploadRecord> uploads() {
        return service.service().database().archiveUploads().value();
    }
    std::vector<forgeon::service::OutboxRecord> outbox() { return service.service().database().outbox().value(); }
    // Fields are NAME=value joined by "$", and the last one depends on the platform. This layout
    // is why the form refuses "$" in its values.
    std::string expectedDescription(const std::string& type, const std::string& last) const {
        return "TYPE=" + type + "$SANDBOX=Unknown$GENERIC=NULL$IPADDR=127.0.0.1$VERSION=1.0$BUILD=3$BUNDLEID=com.example.game" +
               last;
    }
    // Nothing left the device and no six hours were taken.
    void expectNothingSent() {
        // The four traces of a request are checked apart, because each belongs to a different
        // step: stored time, packed archive, record and upload.
        EXPECT_FALSE(prefs().hasKey(kTimeKey));
        EXPECT_FALSE(exists(archive()));
        EXPECT_TRUE(recorded().empty());
        EXPECT_TRUE(uploads().empty());
        EXPECT_TRUE(usable("ButtonRequestCompiled")) << "the player may mend the form and send again";
    }
};

TEST_F(RequestPanel, OpeningWithinSixHoursShowsTheRemainingTimeInRedAndExactlySixHoursIsStillRefused) {
    openMenu();
    openPanel();
    EXPECT_TRUE(active("PagelRequestCompiled"));
    EXPECT_TRUE(usable("ButtonRequestCompiled"));
    EXPECT_EQ(messageColour(), kWhite);
    EXPECT_FALSE(active("SliderRequestProgress"));

    // The remaining time is six hours less the time since the last request. 47 min 27 s less
    // 0.1234567 s leaves 05:12:33.1234567. The fraction has seven digits, steps of 100 ns, and is
    // left out when zero. At exactly six hours nothing remains and the request is still refused;
    // one millisecond later it is allowed.
    const struct {
        std::chrono::system_clock::duration since;
        const char* remaining;  // nullptr: allowed
    } cases[] = {
        {1h + 500ms, "04:59:59.5000000"},
        {47min + 27s - 123456700ns, "05:12:33.1234567"},
        {6h, "00:00:00"},
        {6h + 1ms, nullptr},
    };
    for (const auto& c : cases) {
        // The clock stays put and the stored time is moved back, then the panel is reopened so
        // that the lock is judged again.
        prefs().setString(kTimeKey, CompiledRequestTime::encode(now - c.since));
        world->press("ButtonExitFromRequestCompiled");
        openPanel();
        if (c.remaining == nullptr) {
            EXPECT_TRUE(usable("ButtonRequestCompiled"));
            EXPECT_EQ(messageColour(), kWhite);
        } else {
            EXPECT_EQ(message(), std::string("ERROR! : You Can Ask For Compiled Game Max Every 6 Hours... Remaining : ") + c.remaining);
            EXPECT_FALSE(usable("ButtonRequestCompiled"));
            EXPECT_EQ(messageColour(), kRed);
        }
    }
}

TEST_F(RequestPanel, TheMacAndAndroidSwitchesShowTheirPanelsWhichCloseWithTheirButtons) {
    openMenu();
    openPanel();
    const struct {
        const char* toggle;
        const char* panel;
        const char* close;
    } cases[] = {{"ToggleCompiledMac", "MACExtraInfoPanel", "ButtonExitFromMacExtraInfo"},
                 {"ToggleCompiledAndroid", "PanelANDROIDExtraInfo", "ButtonExitFromAndroidExtraInfo"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(active(c.panel));
        world->toggle(c.toggle, true);
        EXPECT_TRUE(active(c.panel));
        world->toggle(c.toggle, false);
        EXPECT_FALSE(active(c.panel));
        // Switched on a second time so that the panel's own button is tested too. Closing that way
        // leaves the switch on, hence the last toggle, which gives the next case a fresh start.
        world->toggle(c.toggle, true);
        world->press(std::string(c.panel) + "/" + c.close);
        EXPECT_FALSE(active(c.panel));
        world->toggle(c.toggle, false);
    }
    // These platforms need no extra details, so neither panel may open for them.
    for (const char* other : {"ToggleCompiledWin", "ToggleCompiledIOS", "ToggleCompiledLinux"}) {
        world->toggle(other, true);
        EXPECT_FALSE(active("MACExtraInfoPanel")) << other;
        EXPECT_FALSE(active("PanelANDROIDExtraInfo")) << other;
    }
}

// Follows one request through every step: packing, upload, record, confirmation mail, and the lock
// that follows.
TEST_F(RequestPanel, ADesktopRequestIsPackedUploadedRecordedAndConfirmed) {
    writeGame();
    openMenu();
    openPanel();
    world->toggle("ToggleCompiledLinux", true);
    fill({});
    send();

    EXPECT_EQ(message(), Texts::kDone.english);
    EXPECT_FALSE(usable("ButtonRequestCompiled")) << "one request per six hours";
    EXPECT_EQ(prefs().getString(kTimeKey), CompiledRequestTime::encode(now));

    ASSERT_EQ(recorded().size(), 1u);
    // A copy, since recorded() returns a new vector on each call and a reference into it would
    // dangle.
    const auto r = recorded().front();
    EXPECT_EQ(r.name, kNick);
    EXPECT_EQ(r.gameName, kGame);
    EXPECT_EQ(r.uniqueId, kUid);
    EXPECT_EQ(r.email, "a@bc");
    EXPECT_EQ(r.dataFileName, archive());
    EXPECT_EQ(r.country, "IT");
    EXPECT_EQ(r.description, expectedDescription("LINUX", "$NONE=N"));
    EXPECT_EQ(std::tie(r.gameType, r.sceneName, r.userIcon, r.jobdone, r.builded),
              std::make_tuple("0", "NULL", "NULL", "0", "0"));

    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_EQ(uploads().front().name, archive());
    // The archive is still on the device after the upload, so its size can be compared with what
    // the service counted.
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(world->dataFolder() / archive()));
    EXPECT_EQ(uploads().front().bytes, size);
    EXPECT_EQ(r.uploadId, uploads().front().id) << "the record names the archive this player sent";

    // The upload's progress stands at its end: the whole body went out.
    EXPECT_TRUE(active("SliderRequestProgress"));
    EXPECT_FLOAT_EQ(obj("SliderRequestProgress").getComponent<engine::Slider>()->normalizedValue(), 1.0f);
    const std::string progress = text("TextRequestProgress");
    // rfind with position 0 tests for a prefix; "Sent : " is seven characters long, which is where
    // the number starts below.
    EXPECT_EQ(progress.rfind("Sent : ", 0), 0u) << progress;
    const auto sent = std::stoll(progress.substr(7));
    // The count covers the whole request body, which is the archive and what is wrapped around it,
    // so it must exceed the file's size.
    EXPECT_GT(sent, size);
    EXPECT_EQ(progress, "Sent : " + std::to_string(sent) + " / " + std::to_string(sent) + " bytes");

    ASSERT_EQ(outbox().size(), 1u);
    const auto mail = outbox().front();
    EXPECT_EQ(mail.emailTo, "a@bc");
    EXPECT_EQ(mail.subject, std::string("ForgeonNew Compiled Request Received For : ") + kGame);
    // The mail script's text is HTML with <br> between lines; the SMTP route further down uses
    // line breaks and other wording.
    EXPECT_EQ(mail.body, std::string("Platform : LINUX<br>Game : ") + kGame +
                             "<br>Notice! May Take Up To 24 Hours To Get Game Link<br>" +
                             forgeon::net::Settings::shared().get("maker.web_url") + "<br><br>");

    // A second request within the six hours is refused when the panel opens.
    now += 2h;
    world->press("ButtonExitFromRequestCompiled");
    openPanel();
    EXPECT_EQ(message(), "ERROR! : You Can Ask For Compiled Game Max Every 6 Hours... Remaining : 04:00:00");
    EXPECT_FALSE(usable("ButtonRequestCompiled"));
}

TEST_F(RequestPanel, EachPlatformIsRecordedWithItsOwnDescription) {
    writeGame();
    openMenu();
    // With no switch on, the request is for Android with "$GRANDLE=N"; its own switch plus the
    // extra one turns that into Y. Two platforms switched on give one request, for the later one.
    const struct {
        std::vector<const char*> on;
        std::vector<const char*> extras;  // switches of the extra panels
        const char* type;
        const char* last;
    } cases[] = {
        {{}, {}, "APK", "$GRANDLE=N"},
        {{"ToggleCompiledAndroid"}, {"ToggleExtraInfoANDROID"}, "APK", "$GRANDLE=Y"},
        {{"ToggleCompiledWin"}, {}, "WIN", "$NONE=N"},
        {{"ToggleCompiledMac"}, {}, "MAC", "$MACSTORE=N"},
        {{"ToggleCompiledMac"}, {"MACWantStoreVersion"}, "MAC", "$MACSTORE=Y"},
        {{"ToggleCompiledIOS"}, {}, "IOS", "$NONE=N"},
        {{"ToggleCompiledWin", "ToggleCompiledIOS"}, {}, "IOS", "$NONE=N"},  // the last one on wins
    };
    for (const auto& c : cases) {
        // Each success starts the six hours, so the key goes before the next case opens the panel.
        prefs().deleteKey(kTimeKey);
        openPanel();
        for (const char* t : c.on) world->toggle(t, true);
        // The extra switches sit on panels that the platform switch opens, so they come after it
        // here and are undone before it below.
        for (const char* t : c.extras) world->toggle(t, true);
        fill({});
        send();
        // Stops at a failed case, because the last record read next would then belong to the case
        // before, or not exist.
        ASSERT_EQ(message(), Texts::kDone.english) << c.type << c.last;
        EXPECT_EQ(recorded().back().description, expectedDescription(c.type, c.last));
        for (const char* t : c.extras) world->toggle(t, false);
        for (const char* t : c.on) world->toggle(t, false);
        world->press("ButtonExitFromRequestCompiled");
    }
    // One record a case: none was sent twice or lost.
    EXPECT_EQ(recorded().size(), std::size(cases));
}

TEST_F(RequestPanel, WithTheServiceDownTheRequestFailsWithItsOwnMessageAndWithItBackGoesThroughAtOnce) {
    writeGame();
    openMenu();
    openPanel();
    fill({});
    // Set after the panel was opened and filled, which works because the address is read at
    // sending.
    forgeon::net::Settings::shared().set("service.base_url", "http://127.0.0.1:" + std::to_string(testsupport::refusedPort()));
    send();
    EXPECT_EQ(message(), "ERROR : FAIL : ON CONNECTION TIME-OUT");
    EXPECT_EQ(messageColour(), kRed);
    EXPECT_TRUE(usable("ButtonRequestCompiled"));
    EXPECT_FALSE(prefs().hasKey(kTimeKey)) << "the service recorded nothing, so no six hours are taken";
    EXPECT_TRUE(recorded().empty());

    // Reopened, the panel offers the request; sent a minute later with the service back, it is
    // recorded, and the six hours count from the service's answer.
    world->press("ButtonExitFromRequestCompiled");
    openPanel();
    EXPECT_TRUE(usable("ButtonRequestCompiled"));
    EXPECT_EQ(messageColour(), kWhite);
    forgeon::net::Settings::shared().set("service.base_url", service.baseUrl());
    now += 1min + 250ms;
    send();
    EXPECT_EQ(message(), Texts::kDone.english);
    EXPECT_EQ(recorded().size(), 1u);
    EXPECT_EQ(prefs().getString(kTimeKey), CompiledRequestTime::encode(now));
}

TEST_F(RequestPanel, ARequestRefusedByTheServiceTakesNoTime) {
    writeGame();
    openMenu();
    openPanel();
    // A request without the player's name: the upload is stored, the insert refused.
    prefs().setString("PLAYER_NICK", "");
    fill({});
    send();
    const std::string refused = message();
    EXPECT_EQ(refused.rfind(std::string("ERROR : "), 0), 0u) << refused;
    // Something has to follow the prefix; the exact words belong to the service and are not fixed
    // here.
    EXPECT_NE(refused, std::string("ERROR : ")) << "the service's own words follow";
    EXPECT_TRUE(usable("ButtonRequestCompiled"));
    EXPECT_FALSE(prefs().hasKey(kTimeKey));
    EXPECT_TRUE(recorded().empty());
}

TEST_F(RequestPanel, LeavingWhileTheRequestWaitsTakesNoTimeAndTheNextRequestGoesThrough) {
    writeGame();
    openMenu();
    openPanel();
    fill({});
    world->press("ButtonRequestCompiled");
    // Leaving is only worth testing once the request is under way, so the wait message has to be
    // on screen first.
    ASSERT_TRUE(until([&] { return message() == Texts::kPleaseWait.english; }));
    ASSERT_TRUE(menu().compiledRequestRunning());
    // The maker closes the program while it waits: the menu and its request task are gone.
    open("MainMenuAnimated");
    ASSERT_EQ(scene(), "MainMenuAnimated");
    // The time is stored after the service's answer, not at the press, so a request cut off here
    // leaves no lock behind.
    EXPECT_FALSE(prefs().hasKey(kTimeKey));
    EXPECT_TRUE(recorded().empty());

    openPanel();
    EXPECT_TRUE(usable("ButtonRequestCompiled"));
    fill({});
    send();
    EXPECT_EQ(message(), Texts::kDone.english);
    EXPECT_EQ(recorded().size(), 1u);
    EXPECT_EQ(prefs().getString(kTimeKey), CompiledRequestTime::encode(now));
}

TEST_F(RequestPanel, MistakesInTheFormStopTheRequestBeforeAnythingIsPackedOrRecorded) {
    writeGame();
    openMenu();
    // Each case breaks one rule and keeps clear of those checked earlier. "abcd" is long enough
    // but has no "@", and equal wrong addresses get past the comparison. "a@bc,x@yz" also holds
    // two "@" but gets the message about a single address, so that check comes before the count.
    // The build value "3$TYPE=WIN" would otherwise add a second TYPE field to the description.
    const struct {
        Form form;
        std::string message;
    } cases[] = {
        {{.mail = "a@b", .secondMail = "a@b"}, "ERROR! Wrong EMail... (the address is too short)"},
        {{.secondMail = "a@bd"}, "ERROR! Wrong EMail... (the two addresses differ)"},
        {{.mail = "abcd", .secondMail = "abcd"}, "ERROR! Wrong EMail... (an address holds exactly one @)"},
        {{.mail = "a@bc,x@yz", .secondMail = "a@bc,x@yz"},
         "ERROR! Wrong EMail... (one address only: no blanks, line breaks, commas, semicolons, quotes or angle brackets)"},
        {{.version = "1$0"}, "ERROR! Wrong Version... (it may hold no \"$\" and no line break)"},
        {{.build = "3$TYPE=WIN"}, "ERROR! Wrong Build... (it may hold no \"$\" and no line break)"},
        {{.bundle = "com.$x"}, "ERROR! Wrong Bundle... (it may hold no \"$\" and no line break)"},
    };
    // Opened once for all cases: a refused form takes no time, so the button stays usable.
    openPanel();
    for (const auto& c : cases) {
        fill(c.form);
        send();
        EXPECT_EQ(message(), c.message);
        expectNothingSent();
    }
}

TEST_F(RequestPanel, ThePanelsMessagesReadInTheChosenLanguage) {
    writeGame();
    openMenu();
    prefs().setString("LANGUAGE_CODE", "de");
    prefs().setString("USE_LANGUAGE_CODE", "true");
    openPanel();
    fill({.mail = "a@b", .secondMail = "a@b"});
    send();
    EXPECT_EQ(message(), "FEHLER! Falsche E-Mail... (die Adresse ist zu kurz)");
    // The mail fields are back at their valid defaults, so the check goes on to the bundle, whose
    // name is translated inside the message as well.
    fill({.bundle = "com.$x"});
    send();
    EXPECT_EQ(message(), "FEHLER! Falsche Angabe bei Bundle-ID... (ohne \"$\" und ohne Zeilenumbruch)");
    expectNothingSent();
    // One hour and half a second since the last request leaves 04:59:59.5. The time key is written
    // after the nothing-sent check, which requires that it be absent.
    prefs().setString(kTimeKey, CompiledRequestTime::encode(now - (1h + 500ms)));
    world->press("ButtonExitFromRequestCompiled");
    openPanel();
    EXPECT_EQ(message(), "FEHLER! : Sie können das fertige Spiel höchstens alle 6 Stunden anfragen... Verbleibend : 04:59:59.5000000");
}

TEST_F(RequestPanel, AGameThatWasNotSavedIsNotSent) {
    writeGame(false);
    openMenu();
    openPanel();
    fill({});
    send();
    EXPECT_EQ(message(), Texts::kNotSaved.english);
    expectNothingSent();
}

TEST_F(RequestPanel, TheCheckersFaultsAreListedAndNothingIsSentNorTheSixHoursTaken) {
    writeGame();
    openMenu();
    std::vector<std::string> calls;
    // Stands in for the real checker and notes its arguments. Every string it returns counts as a
    // fault, and an empty list lets the request go on.
    setGameChecker([&](const std::filesystem::path& folder, const std::string& uid, const std::string& game) {
        calls.push_back(folder.string() + "|" + uid + "|" + game);
        return std::vector<std::string>{"level 1: enemy record 3 stands on position 7, which CaveScene lacks",
                                        "level 3: levels 0 to 2 exist, so level 3 leaves a gap"};
    });
    openPanel();
    fill({});
    send();
    EXPECT_EQ(message(), std::string(Texts::kGameFaults.english) +
                             "\nlevel 1: enemy record 3 stands on position 7, which CaveScene lacks"
                             "\nlevel 3: levels 0 to 2 exist, so level 3 leaves a gap");
    expectNothingSent();
    // One press asks the checker once, with the data folder, the identifier and the game name.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front(), engine::Folders::dataFolder().string() + "|" + kUid + "|" + kGame);

    // A checker that breaks down sends nothing either.
    setGameChecker([](const std::filesystem::path&, const std::string&, const std::string&) -> std::vector<std::string> {
        // The exception does not reach the test: its text becomes a fault line, and the request
        // stops as for any other fault.
        throw std::runtime_error("level 0 cannot be read");
    });
    send();
    EXPECT_EQ(message(), std::string(Texts::kGameFaults.english) + "\nthe game could not be checked: level 0 cannot be read");
    expectNothingSent();

    // Mended, the same request goes through.
    setGameChecker([](const std::filesystem::path&, const std::string&, const std::string&) { return std::vector<std::string>{}; });
    // Sent from the same open panel with the same form, so the changed checker is the only
    // difference.
    send();
    EXPECT_EQ(message(), Texts::kDone.english);
    EXPECT_EQ(recorded().size(), 1u);
}

TEST_F(RequestPanel, WithoutTheMailScriptTheConfirmationGoesBySmtpAndAFailedSendIsSaid) {
    writeGame();
    openMenu();
    // The menu holds the catalogue through a shared pointer, so the flag is changed in a copy and
    // the copy put in its place; other holders of the first one keep their setting.
    auto catalogue = std::make_shared<forgeon::storage::GameDataScriptable>(*menu().gameDataScriptable);
    catalogue->usePhpWebToSendMail = false;
    menu().gameDataScriptable = catalogue;

    TestSmtpServer::Options options;
    TestSmtpServer smtp(world->folder(), options);
    auto& s = forgeon::net::Settings::shared();
    s.set("smtp.host", "127.0.0.1");
    s.set("smtp.port", std::to_string(smtp.port()));
    s.set("smtp.user", options.user);
    s.set("smtp.password", options.password);
    s.set("smtp.sender", options.user);
    // Names the test server's certificate file, so that the client can verify a server known only
    // to this test.
    s.set("smtp.ca_file", smtp.caFile());
    openPanel();
    world->toggle("ToggleCompiledLinux", true);
    fill({.mail = "player@example.com", .secondMail = "player@example.com"});
    send();
    EXPECT_EQ(message(), Texts::kDone.english);
    EXPECT_TRUE(outbox().empty()) << "the service's mail script was not used";
    ASSERT_EQ(smtp.sessions().size(), 1u);
    const auto session = smtp.sessions().front();
    EXPECT_EQ(session.recipients, std::vector<std::string>{"<player@example.com>"});
    // Headers are readable in the raw message and end in CR LF; the body is base64 and goes
    // through bodyOf first.
    EXPECT_NE(session.data.find("Subject: ForgeonNew Compiled Request Received For : Zombies\r\n"), std::string::npos);
    EXPECT_EQ(bodyOf(session.data), std::string(" Platform : LINUX\nGame : ") + kGame +
                                        "\n Notice! May Take Up To 24 Hours To Get Game Link\nForgeonNew Team\n" +
                                        s.get("maker.web_url"));

    // A mail server that refuses the account: the request stands, and the player is told.
    s.set("smtp.password", "wrong");
    // The request above took the six hours, so the key is deleted and the panel reopened. The form
    // is not filled again: its fields still hold the earlier values.
    prefs().deleteKey(kTimeKey);
    world->press("ButtonExitFromRequestCompiled");
    openPanel();
    send();
    EXPECT_EQ(message(), Texts::kMailFailed.english);
    // The record is made before the mail is tried, so a mail that fails leaves the second request
    // in place beside the first.
    EXPECT_EQ(recorded().size(), 2u);
}

}  // namespace
}  // namespace menutest
