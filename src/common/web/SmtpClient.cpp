#include "common/SmtpClient.h"

// A page cannot open a mail connection; the released game sends no mail.
namespace common {

Status SmtpClient::send(const SmtpSettings&, const MailMessage&) {
    return Status::failure("mail cannot be sent from a browser");
}

}  // namespace common
