// The service's routes: the mailer script.
#include "routes/ForgeonService.h"

#include "routes/RouteForms.h"

#include "mail/MailSender.h"

#include <spdlog/spdlog.h>

#include <chrono>

namespace forgeon::service {

using namespace routes;

void ForgeonService::handleMailer(const ServiceRequest& req, httplib::Response& res) {
    OutboxRecord mail{fieldOrEmpty(req, "mailFrom"), fieldOrEmpty(req, "mailFromName"), fieldOrEmpty(req, "emailTo"),
                      fieldOrEmpty(req, "subject"),  fieldOrEmpty(req, "body"),         fieldOrEmpty(req, "imageBelow"),
                      OutboxStatus::Kept};
    if (!MailSender::isPlainAddress(mail.emailTo)) {
        answer(res, 400, "refused: emailTo must be one plain address");
        return;
    }
    if (!mail.mailFrom.empty() && !MailSender::isPlainAddress(mail.mailFrom)) {
        answer(res, 400, "refused: mailFrom must be one plain address");
        return;
    }
    if (!mailsFromAddress_.allow(req.remote_addr) || !mailsToRecipient_.allow(mail.emailTo)) {
        answer(res, 429, "refused: too many mails; wait an hour");
        return;
    }
    // The script sends the service's own mail only: one confirmation per build request just recorded,
    // to the address that request names. Anything else would relay mail for whoever asks.
    const auto since = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch() - confirmationWindow)
                           .count();
    const auto claimed = database_.claimRequestConfirmation(mail.emailTo, since);
    if (!claimed) {
        spdlog::error("mailer: {}", claimed.error());
        answer(res, 500, "error: the build requests are unavailable");
        return;
    }
    if (!claimed.value()) {
        answer(res, 403, "refused: no build request just recorded names this recipient");
        return;
    }
    const auto delivered = mailer_.deliver(mail);
    if (!delivered) {
        spdlog::error("outbox: {}", delivered.error());
        answer(res, 500, "error: the mail could not be kept");
        return;
    }
    switch (delivered.value().delivery) {
    case MailDelivery::Sent: answer(res, 200, "*OK* mail sent"); break;
    case MailDelivery::Kept: answer(res, 200, "*OK* mail kept in the outbox"); break;
    case MailDelivery::Refused:
        spdlog::error("mailer: {}", delivered.value().error);
        answer(res, 502, "FAIL : the mail could not be sent");
        break;
    }
}

}  // namespace forgeon::service
