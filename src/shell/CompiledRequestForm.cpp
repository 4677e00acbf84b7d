#include "shell/CompiledRequestForm.h"

#include <algorithm>
#include <array>
#include <utility>

namespace forgeon::shell {

namespace {

using Platform = CompiledRequestPlatform;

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
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == ',' || c == ';' || c == '"' || c == '<' || c == '>';
}

std::string sixHourLead() {
    return "ERROR! : You Can Ask For Compiled Game Max Every " + CompiledRequestTime::hoursText() + " Hours";
}

}  // namespace

std::optional<CompiledRequestPlatform> CompiledRequestForm::platformOfToggle(std::string_view toggleName) {
    for (const auto& [name, platform] : kToggles)
        if (name == toggleName) return platform;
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

std::optional<std::string> CompiledRequestForm::emailProblem(std::string_view first, std::string_view second) {
    if (first.size() <= 3) return "the address is too short";
    if (second != first) return "the two addresses differ";
    if (std::any_of(first.begin(), first.end(), breaksPlainAddress))
        return "one address only: no blanks, line breaks, commas, semicolons, quotes or angle brackets";
    const auto at = first.find('@');
    if (at == std::string_view::npos || first.find('@', at + 1) != std::string_view::npos)
        return "an address holds exactly one @";
    if (at == 0) return "a name is missing before the @";
    if (at + 1 == first.size()) return "a domain is missing after the @";
    return std::nullopt;
}

std::optional<std::string> CompiledRequestForm::pieceProblem(std::string_view fieldCaption, std::string_view value) {
    if (value.find_first_of("$\r\n") == std::string_view::npos) return std::nullopt;
    return "ERROR! Wrong " + std::string(fieldCaption) + "... (it may hold no \"$\" and no line break)";
}

std::string CompiledRequestForm::description(const CompiledRequestPieces& p) {
    std::string out = std::string("TYPE=") + platformName(p.platform);
    out += "$SANDBOX=" + p.sandbox;
    out += "$GENERIC=NULL";
    out += "$IPADDR=" + p.ipAddress;
    out += "$VERSION=" + p.version;
    out += "$BUILD=" + p.build;
    out += "$BUNDLEID=" + p.bundle;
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

std::string CompiledRequestTexts::openingRefusal(const std::string& remaining) {
    return sixHourLead() + "... Remaining : " + remaining;
}

std::string CompiledRequestTexts::recordingRefusal(CompiledRequestTime::Ticks remaining) {
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(remaining);
    if (remaining == whole) return sixHourLead() + "...";
    return sixHourLead() + " Now Remains : " +
           CompiledRequestTime::formatDuration(std::chrono::duration_cast<CompiledRequestTime::Ticks>(whole));
}

std::string CompiledRequestTexts::gameFaults(const std::vector<std::string>& faults) {
    std::string out(kGameFaults);
    for (const std::string& fault : faults) out += "\n" + fault;
    return out;
}

}  // namespace forgeon::shell
