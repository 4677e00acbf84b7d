#pragma once
// Hands an address (web page or mail link) to the platform, which opens it in the browser or mail
// program, or records it in a headless run.

#include <string>

namespace forgeon::net {

void openLink(const std::string& link);

}  // namespace forgeon::net
