#pragma once
// Mail links the player's own mail program opens; the texts of mail the client sends itself are
// shared with the service (common/MailText.h).

#include <string>
#include <string_view>

#include "common/MailText.h"

namespace forgeon::net {

using common::headerSafe;

// UTF-8 bytes; space as %20; control, non-ASCII and reserved bytes as %xx (lower case).
std::string escapeMailLinkText(std::string_view text);
// "mailto:" + address + "?subject=" + escaped subject + "&body=" + escaped body.
std::string mailtoLink(std::string_view email, std::string_view subject, std::string_view body);

}  // namespace forgeon::net
