#pragma once
// What the compiled-game request panel reads from its form and sends: the platforms, the checks
// of the typed values, the "$"-joined description, the confirmation mail and the panel's texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/CompiledRequestTime.h"
#include "ui/Captions.h"

namespace forgeon::shell {

// Stored values are kept: LINUX, this desktop, comes after the four of the phone-and-desktop kit,
// and WEB, the browser build, after it.
enum class CompiledRequestPlatform { APK = 0, WIN = 1, MAC = 2, IOS = 3, LINUX = 4, WEB = 5 };

// What goes into the request's description.
struct CompiledRequestPieces {
    CompiledRequestPlatform platform = CompiledRequestPlatform::APK;
    std::string sandbox;    // the platform's sandbox state name ("Unknown" ...)
    std::string ipAddress;  // the public address, or "0.0.0.0"
    std::string version;
    std::string build;
    std::string bundle;
    bool androidGradle = false;  // the Android panel's option
    bool macStore = false;       // the Mac panel's option
};

struct CompiledRequestMail {
    std::string subject;
    std::vector<std::string> scriptLines;  // for the service's mail script
    std::string smtpBody;                  // for a direct send
};

class CompiledRequestForm {
public:
    // The platform a switch stands for; nothing for other names.
    static std::optional<CompiledRequestPlatform> platformOfToggle(std::string_view toggleName);
    // "APK", "WIN", "MAC", "IOS", "LINUX", "WEB".
    static const char* platformName(CompiledRequestPlatform platform);

    // Why the two typed addresses are no usable mail address (in the chosen language), or nothing. One plain address only:
    // longer than 3 characters, the same twice, exactly one "@" with text on both sides, and no
    // blank, line break, comma, semicolon, quote or angle bracket (which would make a list of
    // addresses or a header of the mail). "a@bc" passes.
    static std::optional<std::string> emailProblem(std::string_view first, std::string_view second);
    // Why a typed value cannot go into the description (a "$" or a line break would add pieces), in
    // the chosen language.
    static std::optional<std::string> pieceProblem(std::string_view fieldCaption, std::string_view value);

    // TYPE=...$SANDBOX=...$GENERIC=NULL$IPADDR=...$VERSION=...$BUILD=...$BUNDLEID=... and the
    // platform's own piece.
    static std::string description(const CompiledRequestPieces& pieces);

    static CompiledRequestMail confirmationMail(CompiledRequestPlatform platform, const std::string& gameName,
                                                const std::string& makerWebAddress);
};

// The panel's message texts, in the chosen language.
struct CompiledRequestTexts {
    using Caption = forgeon::ui::Caption;
    static constexpr Caption kWrongEmail{"MessageRequestWrongMail", "ERROR! Wrong EMail..."};
    static constexpr Caption kNotSaved{"MessageRequestNotSaved", "ERROR! Game Not Saved Correctly..."};
    static constexpr Caption kPleaseWait{"MessageRequestPleaseWait",
                                         "Please Wait Until Response... (*** DO NOT CLOSE THIS WINDOW ***)"};
    static constexpr Caption kDone{
        "MessageRequestDone",
        "Good, Success Compiled Request Done, Look At Your EMail(Junk Too), You Will Find First Comunication..."};
    static constexpr Caption kMailFailed{"MessageRequestMailFailed", "ERROR Sending EMail, but game data should be sent..."};
    // {0} is the failure the service or the packer gave.
    static constexpr Caption kFailed{"MessageRequestFailed", "ERROR : {0}"};
    static constexpr Caption kNoLevels{"MessageRequestNoLevels",
                                       "ERROR! : NOT Levels saved found, please create levels before copiled request..."};
    static constexpr Caption kNoPackage{"MessageRequestNoPackage",
                                        "ERROR! : NOT game saved found, please save game before copiled request..."};
    static constexpr Caption kNoDescription{
        "MessageRequestNoDescription", "ERROR! : NOT game description found, please insert game before copiled request..."};
    static constexpr Caption kCanRequest{
        "MessageRequestAllowed",
        "SUCCESS! : You Can Request Compiled Game\n Be Sure Your EMail Is Good \n We Will Send Process Info By "
        "EMail(Check Your Junk Mail Folder Too)\nThe Complete Compiled Game Request May Take Up To 24 Hours\n"};
    // Heads the game checker's fault lines, one per line below it.
    static constexpr Caption kGameFaults{"MessageRequestGameFaults", "ERROR! : The Game Cannot Be Built Yet, Please Fix :"};
    // The one fault line when the checker itself failed: {0} is why.
    static constexpr Caption kNotChecked{"MessageRequestNotChecked", "the game could not be checked: {0}"};

    // The typed addresses are no usable mail address: the message with the reason in brackets.
    static std::string wrongEmail(const std::string& reason);
    // A typed value that cannot go into the description: {0} is the field's caption.
    static std::string wrongPiece(std::string_view fieldCaption);
    // The panel opening within the limit: "... Hours... Remaining : 05:12:33.1234567".
    static std::string openingRefusal(const std::string& remaining);
    // The recording check within the limit: "... Hours Now Remains : 05:12:33" (the remaining time
    // less its fraction), or "... Hours..." when the remaining time has no fraction.
    static std::string recordingRefusal(CompiledRequestTime::Ticks remaining);
    // The heading and one line per fault.
    static std::string gameFaults(const std::vector<std::string>& faults);
    // The progress line: a phase ("Packing", "Packed", "Sent") and its bytes.
    enum class Phase { Packing, Packed, Sent };
    static std::string progress(Phase phase, std::uint64_t done, std::uint64_t total);
};

}  // namespace forgeon::shell
