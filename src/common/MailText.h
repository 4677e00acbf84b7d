#pragma once
// The text of outgoing mail: address checks, header values and the RFC 5322 message itself.

#include <ctime>
#include <string>
#include <string_view>

#include "common/MailMessage.h"

namespace common {

// One bare address (local@domain): no spaces, brackets, commas, quotes or control bytes.
bool isPlainAddress(std::string_view address);

// A header value with every control byte (CR and LF above all) turned into a space, so outside
// text can never add header lines to a message.
std::string headerSafe(std::string_view value);

// The whole message as it goes on the wire: encoded words for non-ASCII headers, the body in
// base64 lines of 76 characters. messageId is given without its angle brackets.
std::string formatMessage(const MailMessage& mail, std::string_view date, std::string_view messageId);

// "Wed, 23 Dec 2026 10:00:00 +0000" for the moment given.
std::string mailDate(std::time_t when);

// A fresh message identifier "<time>.<random>@<domain of the sender>".
std::string newMessageId(std::string_view senderAddress);

}  // namespace common
