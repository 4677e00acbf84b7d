#pragma once
// The outgoing mail server and the account mail is sent from.

#include <chrono>
#include <filesystem>
#include <string>

namespace common {

struct SmtpSettings {
    std::string host;
    int port = 587;  // 465 speaks TLS from the first byte; every other port must offer STARTTLS
    std::string user;
    std::string password;  // secret: never logged, never part of an error text
    std::string sender;    // envelope and From address; the user name when left empty
    std::string senderName = "Forgeon Support";
    std::filesystem::path caFile;  // extra root certificates for a private server
    std::chrono::milliseconds timeout{20000};

    bool configured() const { return !host.empty(); }
    const std::string& senderAddress() const { return sender.empty() ? user : sender; }
};

}  // namespace common
