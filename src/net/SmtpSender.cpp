#include "net/SmtpSender.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <random>

#include "net/MailText.h"
#include "net/Settings.h"

namespace net {

namespace {

struct Upload {
    const std::string* data;
    std::size_t offset = 0;
};

std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    const std::size_t room = size * count;
    const std::size_t left = up->data->size() - up->offset;
    const std::size_t n = std::min(room, left);
    std::memcpy(buffer, up->data->data() + up->offset, n);
    up->offset += n;
    return n;
}

std::string rfc2822Date() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return text;
}

std::string messageId(const std::string& sender) {
    std::random_device rd;
    const auto at = sender.find('@');
    const std::string domain = at == std::string::npos ? "localhost" : sender.substr(at + 1);
    return std::to_string(std::time(nullptr)) + "." + std::to_string(rd()) + "@" + domain;
}

// Removes the secret from a text that is about to be logged or returned.
std::string withoutSecret(std::string text, const std::string& secret) {
    if (secret.empty()) return text;
    for (auto pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos)) {
        text.replace(pos, secret.size(), "***");
    }
    return text;
}

}  // namespace

SmtpConfig SmtpConfig::fromSettings(const Settings& settings) {
    SmtpConfig c;
    c.host = settings.get("smtp.host");
    c.port = settings.getInt("smtp.port", 587);
    c.user = settings.get("smtp.user");
    c.password = settings.get("smtp.password");
    c.sender = settings.get("smtp.sender");
    c.caFile = settings.get("smtp.ca_file");
    return c;
}

SmtpOutcome SmtpSender::send(const SmtpConfig& config, const std::string& to, const std::string& subject,
                             const std::string& body) {
    SmtpOutcome outcome;
    const auto fail = [&](std::string why) {
        outcome.error = withoutSecret(std::move(why), config.password);
        spdlog::warn("mail to {} not sent: {}", headerSafe(to), outcome.error);
        return outcome;
    };
    const std::string sender = config.sender.empty() ? config.user : config.sender;
    if (config.host.empty()) return fail("no mail server is configured");
    if (!isPlainAddress(to)) return fail("the recipient address is not usable");
    if (!isPlainAddress(sender)) return fail("the sender address is not usable");

    const std::string message =
        formatMessage(MailMessage{sender, config.senderName, to, subject, body}, rfc2822Date(), messageId(sender));

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* c = curl_easy_init();
    if (c == nullptr) return fail("transport unavailable");
    const std::string url = "smtp://" + config.host + ":" + std::to_string(config.port);
    const std::string from = "<" + sender + ">";
    const std::string rcpt = "<" + to + ">";
    curl_slist* recipients = curl_slist_append(nullptr, rcpt.c_str());
    Upload upload{&message};
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));  // no STARTTLS, no login
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!config.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, config.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    curl_easy_setopt(c, CURLOPT_USERNAME, config.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, config.password.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, config.timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, config.timeoutMs);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);

    const auto started = std::chrono::system_clock::now();
    spdlog::info("mail to {} via {}:{} started", headerSafe(to), config.host, config.port);
    const CURLcode rc = curl_easy_perform(c);
    const double seconds = std::chrono::duration<double>(std::chrono::system_clock::now() - started).count();
    curl_slist_free_all(recipients);
    curl_easy_cleanup(c);
    if (rc != CURLE_OK) {
        return fail((errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(rc))) +
                    " (after " + std::to_string(seconds) + " s)");
    }
    spdlog::info("mail to {} accepted by the server after {:.2f} s", headerSafe(to), seconds);
    outcome.sent = true;
    return outcome;
}

}  // namespace net
