#pragma once
// Services of the device the program runs on, other than files and preferences: sandbox state,
// the local clock, opening addresses in the browser or mail program, the pointer, the screen,
// quitting and the content cache. A headless run records what it would open instead of opening it.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/image/Image.h"

namespace engine {

enum class SandboxState { Unknown, NotSandboxed, Sandboxed, SandboxBroken };
// "Unknown", "NotSandboxed", "Sandboxed", "SandboxBroken".
const char* sandboxStateName(SandboxState state);

// A moment of the local clock, broken down.
struct LocalTime {
    int year = 0, month = 0, day = 0;           // month 1..12
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
};

enum class UrlOpening { Record, Launch };  // Launch also records

class Platform {
public:
    using Clock = std::chrono::system_clock;

    explicit Platform(UrlOpening opening = UrlOpening::Record) : opening_(opening) {}

    SandboxState sandboxState() const { return sandbox_; }
    void setSandboxState(SandboxState s) { sandbox_ = s; }

    // The wall clock (replaceable so tests can pin "now").
    Clock::time_point now() const { return clock_ ? clock_() : Clock::now(); }
    LocalTime localTime() const { return toLocalTime(now()); }
    static LocalTime toLocalTime(Clock::time_point t);
    void setClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }

    // Opens an http, https or mailto address. Returns false (and opens nothing) for any other
    // scheme or a malformed address. Every accepted address is recorded.
    bool openUrl(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    void clearOpenedUrls() { opened_.clear(); }

    bool pointerLocked() const { return pointerLocked_; }
    void setPointerLocked(bool locked) { pointerLocked_ = locked; }
    bool pointerVisible() const { return pointerVisible_; }
    void setPointerVisible(bool visible) { pointerVisible_ = visible; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // The window reports its size here; throws std::invalid_argument for non-positive sizes.
    void setScreenSize(int width, int height);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Whether downloaded content is available; this desktop build has everything on disk.
    bool contentCacheReady() const { return contentCacheReady_; }
    void setContentCacheReady(bool ready) { contentCacheReady_ = ready; }

    // ---- screen capture ----
    // The window or the headless renderer registers how to take a picture of the screen at
    // `multiplier` times its size; without one, captures are plain dark pictures of that size.
    using ScreenCapture = std::function<Image(int multiplier)>;
    void setScreenCapture(ScreenCapture capture) { capture_ = std::move(capture); }
    // Multipliers below 1 count as 1; throws std::invalid_argument when the picture would be too large.
    Image captureScreen(int multiplier = 1) const;
    // Writes the capture as a PNG file (replacing the file atomically).
    Status captureScreenToFile(const std::filesystem::path& file, int multiplier = 1) const;

    // True for the addresses openUrl accepts.
    static bool isOpenableUrl(std::string_view url);

private:
    bool launch(const std::string& url);

    UrlOpening opening_;
    SandboxState sandbox_ = SandboxState::Unknown;
    std::function<Clock::time_point()> clock_;
    std::vector<std::string> opened_;
    bool pointerLocked_ = false;
    bool pointerVisible_ = true;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    bool quitRequested_ = false;
    bool contentCacheReady_ = true;
    ScreenCapture capture_;
};

}  // namespace engine
