/*
 * Turns the choices and texts of a compiled-game request into the strings that are checked, sent
 * and shown. A toggle name becomes a platform, the address and the pieces are tested and yield
 * either a problem text or nothing, and accepted pieces are joined into one "$"-separated
 * description, with a confirmation mail worded alongside. The functions keep no state between
 * calls; wording meant for the form comes from captions, while the description and the mail are
 * fixed English.
 */
#include "shell/CompiledRequestForm.h"

#include <algorithm>
#include <array>
#include <utility>

namespace forgeon::shell {

namespace {

using Platform = CompiledRequestPlatform;

// Matching is exact and case-sensitive, so renaming a toggle in the scene means changing its entry
// here too.
constexpr std::array<std::pair<std::string_view, Platform>, 6> kToggles = {{
    {"ToggleCompiledAndroid", Platform::APK},
    {"ToggleCompiledWin", Platform::WIN},
    {"ToggleCompiledMac", Platform::MAC},
    {"ToggleCompiledIOS", Platform::IOS},
    {"ToggleCompiledLinux", Platform::LINUX},
    {"ToggleCompiledWeb", Platform::WEB},
}};

// Characters that turn one address into a list, a display name or a second header line.
bool breaksPlainAddress(char c) {
    // The cast keeps bytes above 0x7f from turning negative where char is signed. The UTF-8 byte
    // 0xC3 would otherwise be -61, fall under the 0x20 limit and be refused as a control
    // character.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == ',' || c == ';' || c == '"' || c == '<' || c == '>';
}

using forgeon::ui::Caption;
using forgeon::ui::Captions;

constexpr Caption kMailTooShort{"MessageMailTooShort", "the address is too short"};
constexpr Caption kMailsDiffer{"MessageMailsDiffer", "the two addresses differ"};
// The wording spells out what breaksPlainAddress refuses, so the two must change together.
constexpr Caption kMailOneOnly{"MessageMailOneOnly",
                               "one address only: no blanks, line breaks, commas, semicolons, quotes or angle brackets"};
constexpr Caption kMailOneAt{"MessageMailOneAt", "an address holds exactly one @"};
constexpr Caption kMailNoName{"MessageMailNoName", "a name is missing before the @"};
constexpr Caption kMailNoDomain{"MessageMailNoDomain", "a domain is missing after the @"};
constexpr Caption kWrongPiece{"MessageRequestWrongPiece", "ERROR! Wrong {0}... (it may hold no \"$\" and no line break)"};

// The six-hour refusals: {0} is the hours, {1} the time that remains.
constexpr Caption kTooSoon{"MessageRequestTooSoon", "ERROR! : You Can Ask For Compiled Game Max Every {0} Hours..."};
constexpr Caption kTooSoonRemaining{"MessageRequestTooSoonRemaining",
                                    "ERROR! : You Can Ask For Compiled Game Max Every {0} Hours... Remaining : {1}"};
constexpr Caption kTooSoonNowRemains{"MessageRequestTooSoonNowRemains",
                                     "ERROR! : You Can Ask For Compiled Game Max Every {0} Hours Now Remains : {1}"};

constexpr Caption kProgress{"ProgressBytes", "{0} : {1} / {2} bytes"};
constexpr Caption kPacking{"ProgressPacking", "Packing"};
constexpr Caption kPacked{"ProgressPacked", "Packed"};
constexpr Caption kSent{"ProgressSent", "Sent"};

}  // namespace

std::optional<CompiledRequestPlatform> CompiledRequestForm::platformOfToggle(std::string_view toggleName) {
    for (const auto& [name, platform] : kToggles)
        if (name == toggleName) return platform;
    // A name outside the table gives no platform, leaving the caller to decide what an unknown
    // toggle means.
    return std::nullopt;
}

const char* CompiledRequestForm::platformName(CompiledRequestPlatform platform) {
    switch (platform) {
        case Platform::APK: return "APK";
        case Platform::WIN: return "WIN";
        case Platform::MAC: return "MAC";
        case Platform::IOS: return "IOS";
        case Platform::LINUX: return "LINUX";
        case Platform::WEB: return "WEB";
    }
    return "APK";
}

// Returns the first problem found, or nullopt for an acceptable address. The equality test comes
// before the character tests, so from there on checking the first entry covers both. Length is
// counted in bytes: "a@b" has 3 and is too short, while "a@bc" passes every test.
std::optional<std::string> CompiledRequestForm::emailProblem(std::string_view first, std::string_view second) {
    if (first.size() <= 3) return Captions::text(kMailTooShort);
    if (second != first) return Captions::text(kMailsDiffer);
    if (std::any_of(first.begin(), first.end(), breaksPlainAddress)) return Captions::text(kMailOneOnly);
    const auto at = first.find('@');
    // For "abc@" the second search starts at the end of the text and finds nothing, so the address
    // goes on to the missing-domain test below.
    if (at == std::string_view::npos || first.find('@', at + 1) != std::string_view::npos)
        return Captions::text(kMailOneAt);
    if (at == 0) return Captions::text(kMailNoName);
    if (at + 1 == first.size()) return Captions::text(kMailNoDomain);
    return std::nullopt;
}

// A "$" separates fields in description, so a version typed as "1$BUILD=9" would read as two
// fields. Line breaks are refused as well, and an empty value passes.
std::optional<std::string> CompiledRequestForm::pieceProblem(std::string_view fieldCaption, std::string_view value) {
    if (value.find_first_of("$\r\n") == std::string_view::npos) return std::nullopt;
    return CompiledRequestTexts::wrongPiece(fieldCaption);
}

// Values are inserted unescaped, so they have to pass pieceProblem beforehand. The order and
// spelling of the keys are part of the format.
std::string CompiledRequestForm::description(const CompiledRequestPieces& p) {
    std::string out = std::string("TYPE=") + platformName(p.platform);
    out += "$SANDBOX=" + p.sandbox;
    out += "$GENERIC=NULL";
    out += "$IPADDR=" + p.ipAddress;
    out += "$VERSION=" + p.version;
    out += "$BUILD=" + p.build;
    out += "$BUNDLEID=" + p.bundle;
    // Each listed platform adds exactly one closing field, so the description keeps eight fields
    // whichever is chosen; those without an option of their own get "$NONE=N".
    switch (p.platform) {
        case Platform::APK: out += p.androidGradle ? "$GRANDLE=Y" : "$GRANDLE=N"; break;
        case Platform::MAC: out += p.macStore ? "$MACSTORE=Y" : "$MACSTORE=N"; break;
        case Platform::WIN:
        case Platform::IOS:
        case Platform::LINUX:
        case Platform::WEB: out += "$NONE=N"; break;
    }
    return out;
}

// The same message is worded twice, as separate lines and as one body with a team signature, so a
// change of wording belongs in both.
CompiledRequestMail CompiledRequestForm::confirmationMail(CompiledRequestPlatform platform, const std::string& gameName,
                                                          const std::string& makerWebAddress) {
    const std::string name = platformName(platform);
    CompiledRequestMail mail;
    mail.subject = "ForgeonNew Compiled Request Received For : " + gameName;
    mail.scriptLines = {"Platform : " + name, "Game : " + gameName, "Notice! May Take Up To 24 Hours To Get Game Link",
                        makerWebAddress};
    mail.smtpBody = " Platform : " + name + "\nGame : " + gameName +
                    "\n Notice! May Take Up To 24 Hours To Get Game Link\nForgeonNew Team\n" + makerWebAddress;
    return mail;
}

std::string CompiledRequestTexts::wrongEmail(const std::string& reason) {
    return Captions::text(kWrongEmail) + " (" + reason + ")";
}

std::string CompiledRequestTexts::wrongPiece(std::string_view fieldCaption) {
    return Captions::formatted(kWrongPiece, {fieldCaption});
}

std::string CompiledRequestTexts::openingRefusal(const std::string& remaining) {
    return Captions::formatted(kTooSoonRemaining, {CompiledRequestTime::hoursText(), remaining});
}

// The time is cut down to whole seconds for display: 90.7 seconds left is shown as 90. A remainder
// that is already whole seconds, zero included, takes the wording without a time.
std::string CompiledRequestTexts::recordingRefusal(CompiledRequestTime::Ticks remaining) {
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(remaining);
    if (remaining == whole) return Captions::formatted(kTooSoon, {CompiledRequestTime::hoursText()});
    return Captions::formatted(kTooSoonNowRemains,
                               {CompiledRequestTime::hoursText(), CompiledRequestTime::formatDuration(
                                                                      std::chrono::duration_cast<CompiledRequestTime::Ticks>(whole))});
}

// Puts each fault on its own line below the heading; an empty list leaves the heading alone.
std::string CompiledRequestTexts::gameFaults(const std::vector<std::string>& faults) {
    std::string out = Captions::text(kGameFaults);
    for (const std::string& fault : faults) out += "\n" + fault;
    return out;
}

// Any phase other than Packing or Packed is shown as sent. In the built-in wording, Packed with
// 2048 of 4096 gives "Packed : 2048 / 4096 bytes".
std::string CompiledRequestTexts::progress(Phase phase, std::uint64_t done, std::uint64_t total) {
    const Caption& name = phase == Phase::Packing ? kPacking : phase == Phase::Packed ? kPacked : kSent;
    return Captions::formatted(kProgress, {Captions::text(name), std::to_string(done), std::to_string(total)});
}

}  // namespace forgeon::shell
