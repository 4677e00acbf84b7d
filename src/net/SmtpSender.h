#pragma once
// The client's own mail: plain-text messages from the configured account, through the shared
// SMTP client, with one log line per attempt.

#include <string>

#include "common/Result.h"
#include "common/SmtpSettings.h"

namespace forgeon::net {

class Settings;

using SmtpConfig = common::SmtpSettings;

class SmtpSender {
public:
    // The "smtp.*" settings: host, port, user, password, sender and CA file.
    static SmtpConfig configFrom(const Settings& settings);

    // Blocks for the whole exchange, at most the configured time-out. The error never holds the password.
    static common::Status send(const SmtpConfig& config, const std::string& to, const std::string& subject,
                               const std::string& body);
    static common::Status send(const Settings& settings, const std::string& to, const std::string& subject,
                               const std::string& body) {
        return send(configFrom(settings), to, subject, body);
    }
};

}  // namespace forgeon::net
