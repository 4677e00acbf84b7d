#pragma once
// Hands an address (already checked to be http, https or mailto) to the system's browser or mail
// program: xdg-open on a desktop, a new tab in a page.
#include <string>

namespace engine {

// True when the address was handed over.
bool launchUrl(const std::string& url);

}  // namespace engine
