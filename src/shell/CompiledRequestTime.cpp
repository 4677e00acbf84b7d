/*
 * Works out from one stored moment whether a new compiled-game request may be made, and how long
 * is left when it may not. Each check reads the preference afresh through `recorded`, subtracts it
 * from `now` and hands the ticks to `beyondLimit`; nothing is kept in memory between calls.
 * `store` is the only writer, reached from `recordRequest` and from the recording check. A caller
 * of the just-check form has to call `recordRequest` itself, or the waiting time never starts.
 */
#include "shell/CompiledRequestTime.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <charconv>

#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "storage/PreferenceKeys.h"

namespace forgeon::shell {

namespace {

using Clock = std::chrono::system_clock;
using Keys = forgeon::storage::PreferenceKeys;

constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Converts to double before dividing, so parts of an hour survive: 54,000,000,000 ticks are 5,400
// seconds, which gives 1.5.
double hoursOf(CompiledRequestTime::Ticks diff) {
    return static_cast<double>(diff.count()) / static_cast<double>(kTicksPerSecond) / 3600.0;
}

// Goes through a floating-point hour duration because the limit is a double; 6.0 hours become
// 216,000,000,000 ticks.
CompiledRequestTime::Ticks limit() {
    return std::chrono::duration_cast<CompiledRequestTime::Ticks>(
        std::chrono::duration<double, std::ratio<3600>>(CompiledRequestTime::constHoursCanRequestCompiled));
}

// A failed write is only logged; the callers are not told and carry on as if the moment were
// stored.
void store(Clock::time_point moment) {
    if (auto written = engine::Preferences::shared().setString(Keys::COMPILED_REQUEST_DONE_CHECK,
                                                               CompiledRequestTime::encode(moment));
        !written) {
        spdlog::error("compiled request: the request time could not be stored: {}", written.error());
    }
}

}  // namespace

// Falls back to the system clock when no runtime exists, so the checks also work outside a running
// game.
Clock::time_point CompiledRequestTime::now() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    return rt != nullptr ? rt->platform().now() : Clock::now();
}

std::string CompiledRequestTime::encode(Clock::time_point moment) {
    return std::to_string(std::chrono::duration_cast<Ticks>(moment.time_since_epoch()).count());
}

// The whole text has to be consumed: "123x" or a leading blank gives nothing, while a minus sign
// is accepted.
std::optional<Clock::time_point> CompiledRequestTime::decode(std::string_view stored) {
    std::int64_t ticks = 0;
    const char* end = stored.data() + stored.size();
    const auto [ptr, ec] = std::from_chars(stored.data(), end, ticks);
    if (stored.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(ticks)));
}

std::optional<Clock::time_point> CompiledRequestTime::recorded() {
    const engine::Preferences& prefs = engine::Preferences::shared();
    if (!prefs.hasKey(Keys::COMPILED_REQUEST_DONE_CHECK)) return std::nullopt;
    const std::string stored = prefs.getString(Keys::COMPILED_REQUEST_DONE_CHECK);
    auto moment = decode(stored);
    // A damaged value cannot say when the last request was; it counts as none, so the player
    // is not locked out for ever by a broken preference.
    if (!moment) spdlog::warn("compiled request: the stored request time '{}' is damaged; treated as none", stored);
    return moment;
}

// Strictly greater: at exactly 6.0 hours the request is still refused.
bool CompiledRequestTime::beyondLimit(Ticks diff) { return hoursOf(diff) > constHoursCanRequestCompiled; }

bool CompiledRequestTime::getCanRequestCompilerTimeJustCheck(Ticks& diff) {
    diff = Ticks::zero();
    const auto last = recorded();
    if (!last) return true;
    diff = std::chrono::duration_cast<Ticks>(now() - *last);
    return beyondLimit(diff);
}

std::string CompiledRequestTime::getCanRequestCompilerTime(bool& canRequest, Ticks& diff) {
    canRequest = false;
    diff = Ticks::zero();
    // Read once, so the moment measured against the limit is the same one that gets stored.
    const Clock::time_point current = now();
    const auto last = recorded();
    if (!last) {
        store(current);
        canRequest = true;
        return "0";
    }
    diff = std::chrono::duration_cast<Ticks>(current - *last);
    const double hours = hoursOf(diff);
    // A refused check stores nothing, so asking again does not push the limit further away.
    if (beyondLimit(diff)) {
        store(current);
        canRequest = true;
    }
    return fmt::format("{}", hours);
}

void CompiledRequestTime::recordRequest() { store(now()); }

// Turns negative once `diff` exceeds the limit.
CompiledRequestTime::Ticks CompiledRequestTime::remaining(Ticks diff) { return limit() - diff; }

std::string CompiledRequestTime::hoursText() { return fmt::format("{}", constHoursCanRequestCompiled); }

// Example: 900,005,000,000 ticks are 90,000 seconds and a fraction of 5,000,000, which gives
// "1.01:00:00.5000000".
std::string CompiledRequestTime::formatDuration(Ticks span) {
    std::string out;
    std::int64_t ticks = span.count();
    // Unsigned from here, so the most negative count needs no special case.
    std::uint64_t magnitude = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    if (ticks < 0) out += '-';
    const std::uint64_t fraction = magnitude % kTicksPerSecond;
    std::uint64_t seconds = magnitude / kTicksPerSecond;
    const std::uint64_t days = seconds / 86400;
    seconds %= 86400;
    if (days > 0) out += fmt::format("{}.", days);
    out += fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (fraction != 0) out += fmt::format(".{:07}", fraction);
    return out;
}

}  // namespace forgeon::shell
