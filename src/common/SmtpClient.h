#pragma once
// Mail submission over SMTP: TLS (STARTTLS or from the start) is required before any command
// that carries the account or the mail, and the server's certificate is verified.

#include "common/MailMessage.h"
#include "common/Result.h"
#include "common/SmtpSettings.h"

namespace common {

class SmtpClient {
public:
    // Blocks for the whole exchange, at most the configured time-out. A failure says why the
    // message was refused before sending or by the server or transport; it never holds the password.
    static Status send(const SmtpSettings& smtp, const MailMessage& mail);
};

}  // namespace common
