/*
 * Turns a mail into a MIME message with a base64 HTML body and submits it through libcurl over
 * SMTP with TLS. Sending checks the settings and both addresses before it touches the network,
 * builds the whole text in memory, then lets libcurl pull that text through a read callback.
 * Header values have their control characters replaced first and are encoded afterwards; the other
 * order would flatten the line folds that the encoding adds. Calls share no state but the one-time
 * libcurl initialisation, and each uses a handle of its own.
 */
#include "MailSender.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>

namespace forgeon::service {

namespace {

constexpr std::size_t base64LineBytes = 57;      // 57 input bytes give a 76-character line
constexpr std::size_t encodedWordBytes = 45;     // keeps each encoded word under 75 characters
constexpr std::size_t plainSubjectLimit = 70;

std::string base64(std::string_view bytes) {
    // Each group of 3 input bytes, the last one possibly shorter, becomes 4 characters: 43 bytes
    // give 4 * 15 = 60. EVP_EncodeBlock also writes a closing NUL, which lands on the string's own
    // terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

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
        // When the byte after the cut is a continuation byte, the cut moves back to the start of
        // that character: one ASCII byte followed by three-byte characters, with a limit of 45, is
        // cut at 43.
        std::size_t cut = std::min(limit, text.size());
        while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        // Malformed text can hold continuation bytes all the way back to 0; cutting at the limit
        // still takes something off, or the outer loop would not end.
        if (cut == 0) cut = std::min(limit, text.size());
        pieces.push_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    return pieces;
}

// RFC 2047 encoded words, folded onto continuation lines.
std::string encodedWords(std::string_view text) {
    std::string out;
    for (auto piece : utf8Pieces(text, encodedWordBytes)) {
        // The leading space marks a folded header line. Mail readers drop the white space between
        // adjacent encoded words, so the pieces join up again.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(piece) + "?=";
    }
    return out;
}

std::string displayName(std::string_view name) {
    // Encoded words are not recognised inside quotes, so a name takes one form or the other. As a
    // quoted string, A"B becomes "A\"B".
    if (!isPlainAscii(name)) return encodedWords(name);
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string rfc5322Date() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills this local struct, so sends on several threads do not share the static one
    // that gmtime uses.
    gmtime_r(&now, &utc);
    std::array<char, 64> buffer{};
    std::strftime(buffer.data(), buffer.size(), "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return buffer.data();
}

std::string randomMessageId() {
    std::array<unsigned char, 16> bytes{};
    RAND_bytes(bytes.data(), static_cast<int>(bytes.size()));
    static constexpr char hex[] = "0123456789abcdef";
    std::string id = "<";
    for (auto b : bytes) {
        id += hex[b >> 4];
        id += hex[b & 0x0f];
    }
    return id + "@forgeon-service>";
}

// Tracks the part of the payload not yet handed to libcurl. It is a view, so the payload string
// must outlive the transfer.
struct UploadCursor {
    std::string_view remaining;
};

size_t readPayload(char* buffer, size_t size, size_t count, void* user) {
    auto* cursor = static_cast<UploadCursor*>(user);
    // Once nothing remains this is 0, which libcurl takes as the end of the message.
    const size_t n = std::min(size * count, cursor->remaining.size());
    std::memcpy(buffer, cursor->remaining.data(), n);
    cursor->remaining.remove_prefix(n);
    return n;
}

void initialiseCurlOnce() {
    // Global initialisation has to be finished before handles are created on several threads, so
    // the first send runs it while concurrent ones wait.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool MailSender::isPlainAddress(std::string_view address) {
    if (address.empty() || address.size() > 254) return false;
    const auto at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    // Angle brackets, spaces and control characters would break the <...> form that the headers
    // and the SMTP envelope use. Bytes from 0x80 up pass, and no dot is required, so a@b is
    // accepted.
    for (char c : address) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7f || std::strchr("<>()[],;:\\\"", c) != nullptr) return false;
    }
    return true;
}

// Replaces each control character with one space, so the length stays the same and a CR LF in the
// input cannot start a header line. Bytes of UTF-8 characters are left alone.
std::string MailSender::headerText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) c = ' ';
    }
    return out;
}

std::string MailSender::composeMessage(const MailMessage& mail, std::string_view date, std::string_view messageId) {
    const std::string subject = headerText(mail.subject);
    const std::string name = headerText(mail.fromName);
    std::string out;
    out += "Date: " + headerText(date) + "\r\n";
    out += "From: " + (name.empty() ? std::string() : displayName(name) + " ") + "<" + headerText(mail.fromAddress) +
           ">\r\n";
    out += "To: <" + headerText(mail.to) + ">\r\n";
    if (!mail.replyTo.empty()) out += "Reply-To: <" + headerText(mail.replyTo) + ">\r\n";
    // A long ASCII subject is encoded too, because that lets it fold: 71 characters become two
    // encoded words of 45 and 26 bytes.
    out += "Subject: " +
           (isPlainAscii(subject) && subject.size() <= plainSubjectLimit ? subject : encodedWords(subject)) + "\r\n";
    out += "Message-ID: " + headerText(messageId) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/html; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    std::string_view body = mail.htmlBody;
    while (!body.empty()) {
        // 57 is a multiple of 3, so padding can appear in the last line only and the lines decode
        // as one stream. A body of 100 bytes gives lines of 76 and 60 characters.
        const auto n = std::min(base64LineBytes, body.size());
        out += base64(body.substr(0, n)) + "\r\n";
        body.remove_prefix(n);
    }
    return out;
}

Status MailSender::send(const SmtpSettings& smtp, const MailMessage& mail) {
    if (!smtp.configured()) return failed("no mail server configured");
    if (!isPlainAddress(mail.to)) return failed("recipient is not a plain address");
    if (!isPlainAddress(mail.fromAddress)) return failed("sender is not a plain address");
    initialiseCurlOnce();

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return failed("cannot start a mail transfer");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(nullptr, &curl_slist_free_all);
    recipients.reset(curl_slist_append(nullptr, ("<" + mail.to + ">").c_str()));

    const std::string payload = composeMessage(mail, rfc5322Date(), randomMessageId());
    UploadCursor cursor{payload};
    // Port 465 speaks TLS from the first byte; every other port must upgrade with STARTTLS.
    const std::string url =
        std::string(smtp.port == 465 ? "smtps://" : "smtp://") + smtp.host + ":" + std::to_string(smtp.port);
    const std::string from = "<" + mail.fromAddress + ">";
    std::array<char, CURL_ERROR_SIZE> errorText{};
    // count() drops the unit, and both timeout options below read the number as milliseconds.
    const long timeoutMs = static_cast<long>(smtp.timeout.count());

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // With CURLUSESSL_ALL a server that does not offer STARTTLS fails the transfer, rather than
    // getting the login and the mail in clear text.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // The two checks work together: the first verifies the certificate chain, the second that the
    // certificate names this host.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a CA file, libcurl's default certificate store applies.
    if (!smtp.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, smtp.caFile.c_str());
    if (!smtp.user.empty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, smtp.user.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, smtp.password.c_str());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
    // libcurl does not copy this list, the cursor or the error buffer, so all three have to stay
    // alive while the transfer runs.
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &readPayload);
    curl_easy_setopt(h, CURLOPT_READDATA, &cursor);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps libcurl from using signals for timeouts, which does not work reliably in a process
    // with several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText.data());

    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        // libcurl may leave the buffer empty on an error; the generic text for the code then
        // stands in.
        const std::string detail = errorText[0] ? errorText.data() : curl_easy_strerror(rc);
        return failed("mail not sent: " + detail);
    }
    return succeeded();
}

} // namespace forgeon::service
