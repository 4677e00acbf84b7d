#pragma once
// Texts of outgoing mail: link escaping, the mail link, header values and the message itself.

#include <string>
#include <string_view>

namespace net {

// UTF-8 bytes; space as %20; control, non-ASCII and reserved bytes as %xx (lower case).
std::string escapeMailLinkText(std::string_view text);
// "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body.
std::string mailtoLink(std::string_view email, std::string_view subject, std::string_view body);

// A header value with every line break (CR, LF) replaced by a space, so outside text can never
// add header lines to a message.
std::string headerSafe(std::string_view value);
// True when the address has no line break, no angle bracket and no control byte.
bool isPlainAddress(std::string_view address);

struct MailMessage {
    std::string fromAddress, fromName, to, subject, body;
};
// An RFC 5322 plain-text message (UTF-8, base64 body, encoded words for non-ASCII headers).
std::string formatMessage(const MailMessage& m, std::string_view dateHeader, std::string_view messageId);

}  // namespace net
