#pragma once
// Forms sent to the maker's service and the readings of its (and the lookup services') answers.
// Pure functions, so every rule can be checked without a network.

#include <string>
#include <string_view>
#include <vector>

#include "net/HttpForm.h"
#include "net/TimedRequest.h"

namespace forgeon::net {

// Response texts of the request tasks.
inline constexpr std::string_view kOkPrefix = "*OK* : ";
inline constexpr std::string_view kTimedFailure = "FAIL : ON CONNECTION TIME-OUT";
inline constexpr std::string_view kRegistrationRefusedPrefix = "*FAIL* : ";
inline constexpr std::string_view kRegistrationTransportFailure = "*FAIL* : ON CONNECTION TIME-OUT OR NO INTERNET";
inline constexpr std::string_view kUnknownCountry = "XX";
inline constexpr std::string_view kUnknownAddress = "0.0.0.0";
inline constexpr std::string_view kSwitchFallback = "0";
inline constexpr std::string_view kArchiveFolder = "gamesDataFiles";

struct RegistrationFields {
    std::string name, eMail, country, uniqueID, password, coins, platform, avatarFile;
};
HttpForm registrationForm(const RegistrationFields& f);

struct CompiledGameFields {
    std::string playerName, gameName, uniqueId, eMail, description, dataFileName;
};
// `country` is the stored "countryCode", "" when none is stored.
HttpForm compiledGameForm(const CompiledGameFields& f, const std::string& country);

HttpForm uploadForm(std::string fileBytes, std::string announcedName);

struct MailerFields {
    std::string mailFrom, mailFromName, emailTo, subject, body, imageBelow;
};
HttpForm mailerForm(const MailerFields& f);
// Every line followed by "<br>", then one more "<br>".
std::string joinMailBody(const std::vector<std::string>& lines);

// Registration outcome from the transport error ("" = answered) and the answer.
std::string registrationResponse(const std::string& transportError, const std::string& answer);
// Outcome of a time-limited request once it is no longer running.
std::string timedResponse(const TimedRequest& request);

// Two-letter country from a geolocation answer, "XX" when there is none.
std::string parseCountryCode(std::string_view answer);
// The token an upload's answer carries ("... upload=TOKEN"), which the build request that follows
// presents to name that upload as its own; empty for answers without one (older services).
std::string uploadTokenOf(std::string_view answer);
// Public address from an IP echo page, "0.0.0.0" when the page carries none.
std::string parsePublicAddress(std::string_view page);
// The mail switch: the whole fetched content, or "0" when the fetch failed or it is empty.
std::string switchValue(bool fetched, const std::string& content);

}  // namespace forgeon::net
