#include "mail/ServiceMailer.h"

#include "mail/MailSender.h"

#include <spdlog/spdlog.h>

namespace forgeon::service {

Result<MailOutcome> ServiceMailer::deliver(OutboxRecord mail) {
    using R = Result<MailOutcome>;
    mail.status = OutboxStatus::Kept;
    const auto kept = database_.insertOutbox(mail);
    if (!kept) return R::failure(kept.error());
    if (!smtp_.configured()) return R::success({MailDelivery::Kept, {}});
    // Mail leaves from the maker's own account; the form's address becomes the reply address so the
    // service cannot be used to send in someone else's name.
    const auto& sender = smtp_.senderAddress();
    const MailMessage message{sender, mail.mailFromName.empty() ? smtp_.senderName : mail.mailFromName,
                              mail.mailFrom == sender ? std::string() : mail.mailFrom, mail.emailTo, mail.subject,
                              mail.body};
    const auto sent = MailSender::send(smtp_, message);
    if (auto updated = database_.setOutboxStatus(kept.value(), sent ? OutboxStatus::Sent : OutboxStatus::Failed);
        !updated)
        spdlog::error("outbox: {}", updated.error());
    if (!sent) return R::success({MailDelivery::Refused, sent.error()});
    return R::success({MailDelivery::Sent, {}});
}

}  // namespace forgeon::service
