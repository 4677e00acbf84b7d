#include "net/LinkOpener.h"

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"

namespace forgeon::net {

void openLink(const std::string& link) {
    engine::Runtime* runtime = engine::Runtime::currentOrNull();
    if (runtime == nullptr) {
        spdlog::warn("no running program to open an address with");
        return;
    }
    // The platform refuses anything but web and mail addresses, and records what it opens.
    runtime->platform().openUrl(link);
}

}  // namespace forgeon::net
