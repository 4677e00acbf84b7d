/*
 * Sends one mail in a blocking libcurl transfer. The settings and both addresses are checked
 * first, so a refusal there costs no network traffic; then the whole message is built in memory
 * and curl pulls it through a read callback. A failed transfer comes back as a Status whose text
 * has been through withoutSecret. Calls share nothing but the once flag for curl's global set-up,
 * as the handle, the payload and the cursor belong to a single call.
 */
#include "common/SmtpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string_view>

#include "common/MailText.h"

namespace common {

namespace {

struct UploadCursor {
    std::string_view remaining;
};

// Curl calls this until it returns 0, which ends the upload. With 40000 bytes left and room for
// 16384, the calls return 16384, 16384, 7232 and then 0.
std::size_t readPayload(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* cursor = static_cast<UploadCursor*>(user);
    const std::size_t n = std::min(size * count, cursor->remaining.size());
    std::memcpy(buffer, cursor->remaining.data(), n);
    cursor->remaining.remove_prefix(n);
    return n;
}

void initialiseCurlOnce() {
    static std::once_flag once;
    // Global set-up must not run twice at once, so concurrent first senders wait here until one of
    // them has done it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Removes the secret from a text that is about to be returned (and so, perhaps, logged).
std::string withoutSecret(std::string text, const std::string& secret) {
    // An empty secret is found at every position, so the loop below would insert stars without
    // end.
    if (secret.empty()) return text;
    for (auto pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos)) {
        text.replace(pos, secret.size(), "***");
    }
    return text;
}

}  // namespace

Status SmtpClient::send(const SmtpSettings& smtp, const MailMessage& mail) {
    if (!smtp.configured()) return Status::failure("no mail server is configured");
    if (!isPlainAddress(mail.to)) return Status::failure("the recipient is not a plain address");
    if (!isPlainAddress(mail.fromAddress)) return Status::failure("the sender is not a plain address");
    initialiseCurlOnce();

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return Status::failure("cannot start a mail transfer");
    const std::string recipient = "<" + mail.to + ">";
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(curl_slist_append(nullptr, recipient.c_str()),
                                                                         &curl_slist_free_all);

    const std::string payload = formatMessage(mail, mailDate(std::time(nullptr)), newMessageId(mail.fromAddress));
    // The cursor only views payload, so payload must stay alive and unchanged until
    // curl_easy_perform returns.
    UploadCursor cursor{payload};
    const std::string url =
        std::string(smtp.port == 465 ? "smtps://" : "smtp://") + smtp.host + ":" + std::to_string(smtp.port);
    const std::string from = "<" + mail.fromAddress + ">";
    std::array<char, CURL_ERROR_SIZE> errorText{};
    const long timeoutMs = static_cast<long>(smtp.timeout.count());
    const std::string caFile = smtp.caFile.string();

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));  // no TLS, no login and no mail
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(h, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    if (!smtp.user.empty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, smtp.user.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, smtp.password.c_str());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
    // Curl keeps the pointer and does not copy the list, so recipients has to outlive the
    // transfer.
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &readPayload);
    curl_easy_setopt(h, CURLOPT_READDATA, &cursor);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps curl from using signals for its time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText.data());

    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        // The buffer starts zeroed, so an empty text means curl wrote no detail and the general
        // wording for the code is used.
        const std::string detail = errorText[0] != '\0' ? errorText.data() : curl_easy_strerror(rc);
        return Status::failure(withoutSecret("mail not sent: " + detail, smtp.password));
    }
    return Status::success();
}

}  // namespace common
