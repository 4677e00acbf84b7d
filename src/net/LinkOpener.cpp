#include "net/LinkOpener.h"

#include <spdlog/spdlog.h>

namespace net {

void openLink(const std::string& link) {
    // Until the platform's open service is available the request is only logged.
    spdlog::warn("no platform service to open links; not opened: {}", link.substr(0, link.find('?')));
}

}  // namespace net
