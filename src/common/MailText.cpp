/*
 * Builds the text of a mail from its fields. formatMessage() passes each header value it is given
 * through headerSafe() before quoting, encoding or joining it, so a line break in a value cannot
 * start a new header; the folds that encodedWords() adds come after that and stay. The body needs
 * no such cleaning, since it is sent as base64 whatever bytes it holds.
 */
#include "common/MailText.h"

#include "common/Base64.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace common {

namespace {

constexpr std::size_t kBase64LineBytes = 57;   // 57 input bytes give a 76-character line
// 45 bytes become 60 characters, and the 12 around them make 72.
constexpr std::size_t kEncodedWordBytes = 45;  // keeps each encoded word under 75 characters
constexpr std::size_t kPlainSubjectLimit = 70;

bool isPlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b < 0x7f;
    });
}

// Splits UTF-8 text into pieces of at most `limit` bytes without cutting a character.
std::vector<std::string_view> utf8Pieces(std::string_view text, std::size_t limit) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        // The loop below steps back while the next piece would begin with a continuation byte:
        // with a limit of 45 and a two-byte character at offsets 44 and 45, the cut falls at 44.
        std::size_t cut = std::min(limit, text.size());
        while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        // Only malformed text, a long run of continuation bytes, gets here; cutting at the limit
        // keeps the loop moving.
        if (cut == 0) cut = std::min(limit, text.size());
        pieces.push_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    return pieces;
}

// RFC 2047 encoded words, folded onto continuation lines.
std::string encodedWords(std::string_view text) {
    std::string out;
    for (auto piece : utf8Pieces(text, kEncodedWordBytes)) {
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(piece) + "?=";
    }
    return out;
}

std::string displayName(std::string_view name) {
    if (!isPlainAscii(name)) return encodedWords(name);
    std::string quoted = "\"";
    for (char c : name) {
        // Inside the quotes a bare quote would end the name, and a bare backslash would swallow
        // the character after it.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

bool isPlainAddress(std::string_view address) {
    if (address.empty() || address.size() > 254) return false;
    const auto at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    for (char c : address) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7f || std::strchr("<>()[],;:\\\"", c) != nullptr) return false;
    }
    return true;
}

std::string headerSafe(std::string_view value) {
    std::string out(value);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) c = ' ';
    }
    return out;
}

std::string formatMessage(const MailMessage& mail, std::string_view date, std::string_view messageId) {
    // Cleaned before the ASCII test, which refuses control bytes: a short subject with a tab in it
    // stays readable text instead of becoming encoded words.
    const std::string subject = headerSafe(mail.subject);
    const std::string name = headerSafe(mail.fromName);
    std::string out;
    out += "Date: " + headerSafe(date) + "\r\n";
    out += "From: " + (name.empty() ? std::string() : displayName(name) + " ") + "<" + headerSafe(mail.fromAddress) +
           ">\r\n";
    out += "To: <" + headerSafe(mail.to) + ">\r\n";
    if (!mail.replyTo.empty()) out += "Reply-To: <" + headerSafe(mail.replyTo) + ">\r\n";
    // A long ASCII subject is encoded too, because only encoded words are folded here.
    out += "Subject: " +
           (isPlainAscii(subject) && subject.size() <= kPlainSubjectLimit ? subject : encodedWords(subject)) + "\r\n";
    out += "Message-ID: <" + headerSafe(messageId) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += mail.bodyType == MailBodyType::Html ? "Content-Type: text/html; charset=utf-8\r\n"
                                               : "Content-Type: text/plain; charset=utf-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    std::string_view body = mail.body;
    while (!body.empty()) {
        // 57 is a multiple of 3, so padding can appear on the last line only. An empty body adds
        // no line.
        const auto n = std::min(kBase64LineBytes, body.size());
        out += base64(body.substr(0, n)) + "\r\n";
        body.remove_prefix(n);
    }
    return out;
}

std::string mailDate(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    std::array<char, 64> text{};
    std::strftime(text.data(), text.size(), "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text.data();
}

std::string newMessageId(std::string_view senderAddress) {
    std::random_device random;
    const auto at = senderAddress.find('@');
    const std::string domain = at == std::string_view::npos ? "localhost" : std::string(senderAddress.substr(at + 1));
    // Two random draws keep identifiers made within the same second apart.
    return std::to_string(std::time(nullptr)) + "." + std::to_string(random()) + std::to_string(random()) + "@" +
           headerSafe(domain);
}

}  // namespace common
