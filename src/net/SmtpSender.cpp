/*
 * Copies the mail settings into a plain config and passes one message to the shared SMTP client,
 * timing the attempt on the steady clock. Success or failure is logged, and the client's result
 * goes back to the caller unchanged.
 */
#include "net/SmtpSender.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "common/MailText.h"
#include "common/SmtpClient.h"
#include "net/Settings.h"

namespace forgeon::net {

SmtpConfig SmtpSender::configFrom(const Settings& settings) {
    SmtpConfig c;
    c.host = settings.get("smtp.host");
    // 587, the standard mail submission port, is handed over as the fallback.
    c.port = settings.getInt("smtp.port", 587);
    c.user = settings.get("smtp.user");
    c.password = settings.get("smtp.password");
    c.sender = settings.get("smtp.sender");
    c.caFile = settings.get("smtp.ca_file");
    return c;
}

common::Status SmtpSender::send(const SmtpConfig& config, const std::string& to, const std::string& subject,
                                const std::string& body) {
    const common::MailMessage mail{config.senderAddress(), config.senderName, "", to, subject, body};
    const auto started = std::chrono::steady_clock::now();
    // This start line is skipped for an unconfigured account, but the client is still called and
    // its result logged below.
    if (config.configured()) spdlog::info("mail to {} via {}:{} started", common::headerSafe(to), config.host, config.port);
    auto sent = common::SmtpClient::send(config, mail);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!sent) {
        spdlog::warn("mail to {} not sent after {:.2f} s: {}", common::headerSafe(to), seconds, sent.error());
    } else {
        spdlog::info("mail to {} accepted by the server after {:.2f} s", common::headerSafe(to), seconds);
    }
    return sent;
}

}  // namespace forgeon::net
