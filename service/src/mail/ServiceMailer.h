#pragma once
// Mail the service sends: every mail is recorded in the outbox first, then sent through the mail server
// when one is configured (its status records the outcome) or kept there.

#include "store/ServiceDatabase.h"
#include "base/ServiceResult.h"
#include "base/ServiceSettings.h"

namespace forgeon::service {

enum class MailDelivery { Kept, Sent, Refused };

struct MailOutcome {
    MailDelivery delivery = MailDelivery::Kept;
    std::string error;  // why the server or the transport refused it
};

class ServiceMailer {
public:
    ServiceMailer(ServiceDatabase& database, const SmtpSettings& smtp) : database_(database), smtp_(smtp) {}

    // Records and sends one mail; `mail.emailTo` must be a plain address (the caller checks the form).
    // A failure means the outbox could not record it; a mail the server refused stays in the outbox
    // marked failed.
    Result<MailOutcome> deliver(OutboxRecord mail);

private:
    ServiceDatabase& database_;
    const SmtpSettings& smtp_;
};

}  // namespace forgeon::service
