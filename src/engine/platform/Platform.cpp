/*
 * Turns clock values into calendar fields, filters and opens addresses, and takes screen pictures.
 * An address passes the filter, is recorded, and reaches the launcher only in Launch mode.
 * Captures come from the registered callback or a plain picture, and the file variant turns
 * exceptions into a failed Status.
 */
#include "engine/platform/Platform.h"
#include "engine/platform/UrlLauncher.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <stdexcept>

namespace engine {

const char* sandboxStateName(SandboxState s) {
    switch (s) {
        case SandboxState::Unknown: return "Unknown";
        case SandboxState::NotSandboxed: return "NotSandboxed";
        case SandboxState::Sandboxed: return "Sandboxed";
        case SandboxState::SandboxBroken: return "SandboxBroken";
    }
    // Reached only for a value outside the enumerators.
    return "Unknown";
}

LocalTime Platform::toLocalTime(Clock::time_point t) {
    std::time_t secs = Clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&secs, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    // The remainder keeps the sign for times before 1970: -250 becomes 750.
    if (ms < 0) ms += 1000;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms)};
}

bool Platform::isOpenableUrl(std::string_view url) {
    auto startsWith = [&](std::string_view p) {
        return url.size() > p.size() && std::equal(p.begin(), p.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (!(startsWith("http://") || startsWith("https://") || startsWith("mailto:"))) return false;
    // No control characters or spaces: they would let an address smuggle in something else.
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == ' ';
    });
}

bool Platform::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        spdlog::error("not opening \"{}\": only http, https and mailto addresses are opened", url);
        return false;
    }
    // Recorded before launching, so an address whose launch fails is still listed.
    opened_.emplace_back(url);
    if (opening_ == UrlOpening::Launch) return launch(opened_.back());
    return true;
}

bool Platform::launch(const std::string& url) { return launchUrl(url); }

Image Platform::captureScreen(int multiplier) const {
    multiplier = std::max(1, multiplier);
    if (capture_) return capture_(multiplier);
    // At the initial 1280 by 720, a multiplier of 2 gives 2560 by 1440.
    return Image(screenWidth_ * multiplier, screenHeight_ * multiplier, Color32{16, 16, 16, 255});
}

Status Platform::captureScreenToFile(const std::filesystem::path& file, int multiplier) const {
    Image shot;
    try {
        // The callback may throw as well as the picture's construction; both end as a failure and
        // no file is written.
        shot = captureScreen(multiplier);
    } catch (const std::exception& e) {
        return Status::failure(std::string("screen capture failed: ") + e.what());
    }
    if (shot.empty()) return Status::failure("screen capture gave no picture");
    return shot.savePng(file);
}

void Platform::setScreenSize(int width, int height) {
    // Checked before either field changes, so a refused size leaves the old pair intact.
    if (width <= 0 || height <= 0) throw std::invalid_argument("screen size must be positive");
    screenWidth_ = width;
    screenHeight_ = height;
}

}  // namespace engine
