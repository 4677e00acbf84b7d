#include "net/KelFinalSendEMail.h"
#include "engine/core/ClassWideState.h"

#include <spdlog/spdlog.h>

#include "net/HttpRequest.h"
#include "net/MailText.h"
#include "net/Settings.h"
#include "net/WebAnswers.h"

// Defined here so any use links the registration of its reset below.
bool KelFinalSendEMail::sendResult = false;

engine::Task KelFinalSendEMail::sendEMailPhp(std::string mailTo, std::string subject, std::vector<std::string> body,
                                             std::optional<std::string> imageBelow,
                                             std::optional<std::string> mailFrom,
                                             std::optional<std::string> mailFromName) {
    const net::Settings& settings = net::Settings::shared();
    // Header values lose their line breaks: the script puts them into the mail's head.
    const net::MailerFields fields{
        net::headerSafe(mailFrom.value_or(settings.get("mailer.sender"))),
        net::headerSafe(mailFromName.value_or(settings.get("mailer.sender_name"))),
        net::headerSafe(mailTo),
        net::headerSafe(subject),
        net::joinMailBody(body),
        imageBelow.value_or("OrlinLogo.png"),
    };
    auto request = net::HttpRequest::post(settings.mailFolderUrl() + "KelMailer.php", net::mailerForm(fields));
    request->start();
    while (!request->poll()) co_await engine::nextFrame();
    if (request->error().empty() && request->text().find("*OK*") != std::string::npos) {
        sendResult = true;
    } else {
        spdlog::warn("mailer script did not accept the mail to {}: {}", fields.emailTo,
                     request->error().empty() ? request->text().substr(0, 200) : request->error());
    }
}

namespace {
// Back to the start with every other class-wide value (engine::resetClassWideState).
[[maybe_unused]] const bool kClassWideReset = engine::ClassWideState::add(&KelFinalSendEMail::resetForTests);
}  // namespace
