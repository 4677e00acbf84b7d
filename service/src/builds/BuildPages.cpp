/*
 * Renders build jobs for their readers: an HTML status page, a JSON list and the mail that closes
 * a request. The three share the address helpers, which return an empty string when a job has
 * nothing to download or play, and that emptiness decides whether a link is shown. Job texts pass
 * through htmlEscaped on their way into HTML, while the list relies on the JSON library's quoting
 * and on publicDescription. The methods are static and keep no state between calls.
 */
#include "builds/BuildPages.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace forgeon::service {

// Going byte by byte leaves UTF-8 sequences whole, since none of their bytes equals one of the
// five ASCII characters. Both kinds of quotes are replaced, so the result also fits inside a
// quoted attribute. Escape a text only once: a second pass turns "&lt;" into "&amp;lt;".
std::string BuildPages::htmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string BuildPages::statusAddress(const std::string& baseUrl, const BuildJob& job) {
    return baseUrl + std::string(buildsPath) + std::to_string(job.id);
}

std::string BuildPages::bundleAddress(const std::string& baseUrl, const BuildJob& job) {
    // The name goes into the address without percent-encoding, so it is tested here too; a ready
    // job with an unfit name gets no link.
    if (job.state != BuildState::Ready || !isBundleName(job.bundle)) return {};
    return statusAddress(baseUrl, job) + "/" + job.bundle;
}

std::string BuildPages::playAddress(const std::string& baseUrl, const BuildJob& job) {
    if (job.state != BuildState::Ready || job.platform != "WEB") return {};
    // The closing slash makes a browser resolve the page's relative links below "/play/<id>/" and
    // not below "/play/".
    return baseUrl + std::string(playPath) + std::to_string(job.id) + "/";
}

bool BuildPages::isBundleName(std::string_view name) {
    constexpr std::string_view suffix = ".tar.gz";
    // The size test has to come first: it keeps front() off an empty name and the suffix offset
    // from wrapping below zero. It also refuses a bare ".tar.gz", so "a.tar.gz" has the shortest
    // length that passes.
    if (name.size() <= suffix.size() || name.front() == '.' || name.substr(name.size() - suffix.size()) != suffix)
        return false;
    // A '/' is outside the set, so an accepted name stays inside its job's folder. The written-out
    // ranges do not depend on the locale.
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

std::string BuildPages::stateText(const BuildJob& job) {
    if (job.state == BuildState::Waiting) return "waiting for a builder of " + job.platform;
    return buildStateName(job.state);
}

std::string BuildPages::statusPage(const std::string& baseUrl, const BuildJob& job) {
    // A page of a job that is still moving reloads itself, so a player can leave it open.
    const bool moving =
        job.state == BuildState::Queued || job.state == BuildState::Checking || job.state == BuildState::Building;
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">";
    // The interval is in seconds. An ended job gets no such tag, so an open page stops reloading
    // once it shows a final state.
    if (moving) page += "<meta http-equiv=\"refresh\" content=\"15\">";
    page += "<title>Build request " + std::to_string(job.id) + "</title></head><body>\n<h1>Build request " +
            std::to_string(job.id) + "</h1>\n<table>\n";
    // Values are escaped here, so callers pass raw text; escaping before the call would show the
    // entities to the reader. The label is written as it is and must be a fixed string.
    const auto row = [&page](const char* label, const std::string& value) {
        page += "<tr><th>";
        page += label;
        page += "</th><td>" + htmlEscaped(value) + "</td></tr>\n";
    };
    row("State", stateText(job));
    row("Game", job.game);
    row("Player", job.player);
    row("Platform", job.platform.empty() ? std::string("(none named)") : job.platform);
    page += "</table>\n";
    if (!job.faults.empty()) {
        page += "<h2>Faults</h2>\n<ul>\n";
        for (const auto& fault : job.faults) page += "<li>" + htmlEscaped(fault) + "</li>\n";
        page += "</ul>\n";
    }
    if (const auto bundle = bundleAddress(baseUrl, job); !bundle.empty())
        page += "<p><a href=\"" + htmlEscaped(bundle) + "\">Download " + htmlEscaped(job.bundle) + "</a></p>\n";
    if (const auto play = playAddress(baseUrl, job); !play.empty())
        page += "<p><a href=\"" + htmlEscaped(play) + "\">Play it in the browser</a></p>\n";
    page += "</body></html>\n";
    return page;
}

namespace {

// The list stays small whatever a builder printed; the status page has every line.
std::vector<std::string> listedFaults(const std::vector<std::string>& faults) {
    constexpr std::size_t lines = 20;
    constexpr std::size_t lineBytes = 500;
    // The minimum keeps the end iterator inside the vector when there are fewer than 20 faults.
    std::vector<std::string> listed(faults.begin(), faults.begin() + static_cast<std::ptrdiff_t>(std::min(lines, faults.size())));
    // The cut counts bytes and may split a UTF-8 character; the replace handler in listJson then
    // writes a replacement character where a strict dump would throw.
    for (auto& line : listed)
        if (line.size() > lineBytes) line = line.substr(0, lineBytes) + "...";
    // With 23 faults the list gets the first 20 and then "(3 more on the status page)", 21 entries
    // in all.
    if (faults.size() > lines) listed.push_back("(" + std::to_string(faults.size() - lines) + " more on the status page)");
    return listed;
}

}  // namespace

std::string BuildPages::listJson(const std::string& baseUrl, const std::vector<BuildJob>& jobs) {
    auto list = nlohmann::json::array();
    for (const auto& job : jobs) {
        nlohmann::json entry{{"id", job.id},
                             {"player", job.player},
                             {"game", job.game},
                             {"platform", job.platform},
                             {"description", publicDescription(job.description)},
                             {"state", buildStateName(job.state)},
                             {"faults", listedFaults(job.faults)},
                             {"status", statusAddress(baseUrl, job)}};
        // Both address keys are left out when there is no address, so a reader of the list has to
        // test for them.
        if (const auto bundle = bundleAddress(baseUrl, job); !bundle.empty()) entry["bundle"] = bundle;
        if (const auto play = playAddress(baseUrl, job); !play.empty()) entry["play"] = play;
        list.push_back(std::move(entry));
    }
    // Stored texts came from players: bytes that are not UTF-8 become replacement characters.
    return list.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Meant for a job that has ended. Ready and Failed have their own texts and every other state
// falls to the default branch, so a job still queued or building would be told that it waits for a
// builder.
OutboxRecord BuildPages::endMail(const std::string& baseUrl, const BuildJob& job, const std::string& sender,
                                 const std::string& senderName) {
    OutboxRecord mail;
    mail.mailFrom = sender;
    mail.mailFromName = senderName;
    mail.emailTo = job.email;
    const std::string game = htmlEscaped(job.game);
    const std::string status = htmlEscaped(statusAddress(baseUrl, job));
    std::string body = "Platform : " + htmlEscaped(job.platform) + "<br>Game : " + game + "<br><br>";
    switch (job.state) {
    case BuildState::Ready: {
        const std::string bundle = htmlEscaped(bundleAddress(baseUrl, job));
        // The subject is plain text and takes the raw name, while the HTML body takes the escaped
        // one.
        mail.subject = "ForgeonNew Compiled Game Ready For : " + job.game;
        body += "Your game is built. Download it here:<br><a href=\"" + bundle + "\">" + bundle + "</a><br>";
        if (const auto play = htmlEscaped(playAddress(baseUrl, job)); !play.empty())
            body += "Play it in the browser, or share this address with your players:<br><a href=\"" + play +
                    "\">" + play + "</a><br>";
        break;
    }
    case BuildState::Failed:
        mail.subject = "ForgeonNew Compiled Request Failed For : " + job.game;
        body += "Your game could not be built:<br><ul>";
        for (const auto& fault : job.faults) body += "<li>" + htmlEscaped(fault) + "</li>";
        body += "</ul>Change what the lines say, then send the request again.<br>";
        break;
    default:
        mail.subject = "ForgeonNew Compiled Request Waiting For : " + job.game;
        body += "Your request is recorded and waits for a builder of " + htmlEscaped(job.platform) +
                "; you will hear from us when one takes it.<br>";
        break;
    }
    body += "<br>Status of the request: <a href=\"" + status + "\">" + status + "</a><br>ForgeonNew Team";
    mail.body = std::move(body);
    return mail;
}

}  // namespace forgeon::service
