#include "net/WebAnswers.h"

#include <algorithm>
#include <cctype>

namespace forgeon::net {

namespace {

std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// An address is digits, hexadecimal letters, dots and colons (IPv4 or IPv6) and nothing else:
// the value travels inside "$"-separated request descriptions.
bool looksLikeAddress(std::string_view s) {
    if (s.empty() || s.size() > 45) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == '.' || c == ':';
    });
}

}  // namespace

HttpForm registrationForm(const RegistrationFields& f) {
    HttpForm form;
    form.add("name", f.name)
        .add("country", f.country)
        .add("password", f.password)
        .add("uniqueid", f.uniqueID)
        .add("email", f.eMail)
        .add("avatar", f.avatarFile)
        .add("coins", f.coins)
        .add("platform", f.platform);
    return form;
}

HttpForm compiledGameForm(const CompiledGameFields& f, const std::string& country) {
    HttpForm form;
    form.add("action", "insert")
        .add("name", f.playerName)
        .add("dataFileName", f.dataFileName)
        .add("gameType", "0")
        .add("country", country)
        .add("description", f.description)
        .add("sceneName", "NULL")
        .add("uniqueId", f.uniqueId)
        .add("gameName", f.gameName)
        .add("userIcon", "NULL")
        .add("jobdone", "0")
        .add("builded", "0")
        .add("email", f.eMail);
    return form;
}

std::string uploadTokenOf(std::string_view answer) {
    constexpr std::string_view marker = " upload=";
    const auto at = answer.rfind(marker);
    if (at == std::string_view::npos) return {};
    std::string_view token = answer.substr(at + marker.size());
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r' || token.back() == ' ')) token.remove_suffix(1);
    const bool hex = !token.empty() && token.size() <= 128 &&
                     token.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    return hex ? std::string(token) : std::string();
}

HttpForm uploadForm(std::string fileBytes, std::string announcedName) {
    HttpForm form;
    form.add("path", std::string(kArchiveFolder)).add("frameCount", "0");
    form.addFile("file", std::move(announcedName), std::move(fileBytes));
    return form;
}

HttpForm mailerForm(const MailerFields& f) {
    HttpForm form;
    form.add("mailFrom", f.mailFrom)
        .add("mailFromName", f.mailFromName)
        .add("emailTo", f.emailTo)
        .add("subject", f.subject)
        .add("body", f.body)
        .add("imageBelow", f.imageBelow);
    return form;
}

std::string joinMailBody(const std::vector<std::string>& lines) {
    std::string body;
    for (const auto& line : lines) body += line + "<br>";
    return body + "<br>";
}

std::string registrationResponse(const std::string& transportError, const std::string& answer) {
    // Any transport error is a failure: an error is never reported as a completed registration.
    if (!transportError.empty()) return std::string(kRegistrationTransportFailure);
    // The service always says something when it registers a player; silence is no registration.
    if (trim(answer).empty()) return std::string(kRegistrationRefusedPrefix) + answer;
    if (answer.find("false") != std::string::npos) return std::string(kRegistrationRefusedPrefix) + answer;
    return std::string(kOkPrefix) + answer;
}

std::string timedResponse(const TimedRequest& request) {
    if (!request.succeeded()) return std::string(kTimedFailure);
    return std::string(kOkPrefix) + request.request()->text();
}

std::string parseCountryCode(std::string_view answer) {
    // The member as `"country": "XX"`: the value starts 11 characters after the name.
    const auto at = answer.find("country");
    if (at == std::string_view::npos || answer.size() < at + 13) return std::string(kUnknownCountry);
    const std::string_view code = answer.substr(at + 11, 2);
    // Only a quoted pair of letters is a country; anything else (a compact or odd answer, null)
    // is unknown rather than stored as a made-up code.
    const bool quoted = answer[at + 10] == '"' && answer.size() > at + 13 && answer[at + 13] == '"';
    if (!quoted || !isAsciiLetter(code[0]) || !isAsciiLetter(code[1])) return std::string(kUnknownCountry);
    return std::string(code);
}

std::string parsePublicAddress(std::string_view page) {
    const std::string_view text = trim(page);
    std::string_view piece;
    constexpr std::string_view kLabel = "Address: ";
    if (const auto label = text.rfind(kLabel); label != std::string_view::npos) {
        piece = text.substr(label + kLabel.size());
    } else {
        // Otherwise the text between the first colon and the next one, less its first character.
        const auto colon = text.find(':');
        if (colon == std::string_view::npos) return std::string(kUnknownAddress);
        piece = text.substr(colon + 1);
        piece = piece.substr(0, piece.find(':'));
        if (piece.empty()) return std::string(kUnknownAddress);
        piece.remove_prefix(1);
    }
    piece = trim(piece.substr(0, piece.find('<')));
    if (!looksLikeAddress(piece)) return std::string(kUnknownAddress);
    return std::string(piece);
}

std::string switchValue(bool fetched, const std::string& content) {
    if (!fetched || content.empty()) return std::string(kSwitchFallback);
    return content;
}

}  // namespace forgeon::net
