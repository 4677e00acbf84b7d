/*
 * Posts one mail to the mailer script and waits for the answer frame by frame. Missing sender
 * values come from the settings, and header values are stripped of line breaks before the form is
 * built. The outcome is left in the shared sendResult, which a failure does not clear, so a caller
 * must set it to false before starting a mail whose result it wants to read.
 */
#include "net/KelFinalSendEMail.h"
#include "engine/core/ClassWideState.h"

#include <spdlog/spdlog.h>

#include "net/HttpRequest.h"
#include "net/MailText.h"
#include "net/Settings.h"
#include "net/WebAnswers.h"

namespace forgeon::net {

// Each holder registers its own reset (engine::resetClassWideState).
engine::ClassWide<bool> KelFinalSendEMail::sendResult{false};

// The arguments are taken by value because the task outlives the call that started it.
engine::Task KelFinalSendEMail::sendEMailPhp(std::string mailTo, std::string subject, std::vector<std::string> body,
                                             std::optional<std::string> imageBelow,
                                             std::optional<std::string> mailFrom,
                                             std::optional<std::string> mailFromName) {
    const forgeon::net::Settings& settings = forgeon::net::Settings::shared();
    // Header values lose their line breaks: the script puts them into the mail's head.
    const forgeon::net::MailerFields fields{
        forgeon::net::headerSafe(mailFrom.value_or(settings.get("mailer.sender"))),
        forgeon::net::headerSafe(mailFromName.value_or(settings.get("mailer.sender_name"))),
        forgeon::net::headerSafe(mailTo),
        forgeon::net::headerSafe(subject),
        forgeon::net::joinMailBody(body),
        imageBelow.value_or("OrlinLogo.png"),
    };
    auto request = forgeon::net::HttpRequest::post(settings.mailFolderUrl() + "KelMailer.php", forgeon::net::mailerForm(fields));
    request->start();
    while (!request->poll()) co_await engine::nextFrame();
    // A 2xx status alone is not enough: the script reports its own verdict in the text, so "*OK*"
    // must appear there too.
    if (request->error().empty() && request->text().find("*OK*") != std::string::npos) {
        sendResult = true;
    } else {
        spdlog::warn("mailer script did not accept the mail to {}: {}", fields.emailTo,
                     request->error().empty() ? request->text().substr(0, 200) : request->error());
    }
}

}  // namespace forgeon::net
