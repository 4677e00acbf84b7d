#pragma once
// Direct mail submission over SMTP with STARTTLS required before authentication.

#include <string>

namespace net {

class Settings;

struct SmtpConfig {
    std::string host;
    int port = 587;
    std::string user;
    std::string password;  // secret: never logged, never part of an error text
    std::string sender;    // the user name when empty
    std::string senderName = "Forgeon Support";
    std::string caFile;    // extra root certificates for a private server
    long timeoutMs = 20000;

    static SmtpConfig fromSettings(const Settings& settings);
};

struct SmtpOutcome {
    bool sent = false;
    std::string error;  // why not; never holds the password
};

class SmtpSender {
public:
    // Blocks for the whole exchange, at most the configured time-out.
    static SmtpOutcome send(const SmtpConfig& config, const std::string& to, const std::string& subject,
                            const std::string& body);
};

}  // namespace net
