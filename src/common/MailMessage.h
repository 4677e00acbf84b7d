#pragma once
// One outgoing mail, as the application and the service hand it to the mail text and SMTP code.

#include <string>

namespace common {

enum class MailBodyType { PlainText, Html };

struct MailMessage {
    std::string fromAddress;  // envelope sender and From address
    std::string fromName;     // display name, may be empty
    std::string replyTo;      // may be empty
    std::string to;
    std::string subject;
    std::string body;
    MailBodyType bodyType = MailBodyType::PlainText;
};

}  // namespace common
