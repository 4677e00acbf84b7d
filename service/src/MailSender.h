#pragma once

#include "ServiceResult.h"
#include "ServiceSettings.h"

#include <string>
#include <string_view>

namespace forgeon::service {

struct MailMessage {
    std::string fromAddress;  // envelope sender and From address
    std::string fromName;     // display name, may be empty
    std::string replyTo;      // may be empty
    std::string to;
    std::string subject;
    std::string htmlBody;
};

// Builds RFC 5322 messages and submits them over SMTP with STARTTLS and a verified certificate.
class MailSender {
public:
    // One bare address (local@domain): no spaces, brackets, commas or control characters.
    static bool isPlainAddress(std::string_view address);

    // A header value with every control character (CR and LF above all) turned into a space.
    static std::string headerText(std::string_view text);

    // The whole message as it goes on the wire; the body is base64 so no line runs too long.
    static std::string composeMessage(const MailMessage& mail, std::string_view date, std::string_view messageId);

    // Submits one message; the error says why the server or transport refused it.
    static Status send(const SmtpSettings& smtp, const MailMessage& mail);
};

} // namespace forgeon::service
