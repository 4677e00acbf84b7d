#pragma once
// The mailer's outgoing mail: HTML bodies, sent through the shared SMTP client.

#include "base/ServiceResult.h"
#include "base/ServiceSettings.h"
#include "common/MailMessage.h"
#include "common/MailText.h"
#include "common/SmtpClient.h"

#include <string_view>

namespace forgeon::service {

using common::MailMessage;

class MailSender {
public:
    // One bare address (local@domain): no spaces, brackets, commas or control characters.
    static bool isPlainAddress(std::string_view address) { return common::isPlainAddress(address); }

    // Submits one message with an HTML body; the error says why the server or transport refused it.
    static Status send(const SmtpSettings& smtp, MailMessage mail) {
        mail.bodyType = common::MailBodyType::Html;
        return common::SmtpClient::send(smtp, mail);
    }
};

}  // namespace forgeon::service
