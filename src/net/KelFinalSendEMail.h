#pragma once
// Mail through the maker's mailer script ("KelMailer.php" in the mail script folder).

#include "engine/core/ClassWideState.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"

namespace forgeon::net {

class KelFinalSendEMail {
public:
    // True once the script accepted a mail; only callers set it back to false.
    static engine::ClassWide<bool> sendResult;

    // Untimed post; absent sender values take the configured defaults and "OrlinLogo.png".
    static engine::Task sendEMailPhp(std::string mailTo, std::string subject, std::vector<std::string> body,
                                     std::optional<std::string> imageBelow = std::nullopt,
                                     std::optional<std::string> mailFrom = std::nullopt,
                                     std::optional<std::string> mailFromName = std::nullopt);
};

}  // namespace forgeon::net
