#pragma once
// The six-hour rule of the compiled-game request: at most one recorded request every
// `constHoursCanRequestCompiled` hours. The moment of the last recorded request lives under the
// preference "COMPILED_REQUEST_DONE_CHECK" as a decimal count of 100-nanosecond ticks since the
// Unix epoch, so it reads back as the same moment whatever the time zone or daylight saving does.
//
// The request panel only checks the rule before it sends, and stores the moment with
// `recordRequest` once the service has answered that it inserted the request's record: a request
// that failed on the way (no connection, a refused upload, a quit while it waited) took nothing
// from the service and so takes none of the maker's six hours.
//
// Part of CommonStaticDataAndFunctionsForForgeon (shell's piece of the facade).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace forgeon::shell {

class CompiledRequestTime {
public:
    // 100-nanosecond ticks: the resolution the remaining time is written in (seven fraction digits).
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    static constexpr double constHoursCanRequestCompiled = 6.0;

    // True when a request may be made now; `diff` gets the time since the recorded request (zero
    // when none is recorded). Never writes.
    static bool getCanRequestCompilerTimeJustCheck(Ticks& diff);
    // The recording form: when no request is recorded, or more than six hours have passed, stores
    // now as the request time and sets `canRequest`. Returns the elapsed hours as text ("0" when
    // none was recorded).
    static std::string getCanRequestCompilerTime(bool& canRequest, Ticks& diff);
    // Stores now as the moment of the last recorded request.
    static void recordRequest();

    // The limit less `diff`.
    static Ticks remaining(Ticks diff);
    // [-][d.]hh:mm:ss[.fffffff]: a day count only beyond 24 hours, seven fraction digits only when
    // the fraction is not zero ("05:12:33.1234567").
    static std::string formatDuration(Ticks span);
    // The limit as it is written in messages ("6").
    static std::string hoursText();

    // The stored value for a moment, and the moment of a stored value (nothing when it is no
    // whole decimal number).
    static std::string encode(std::chrono::system_clock::time_point moment);
    static std::optional<std::chrono::system_clock::time_point> decode(std::string_view stored);

private:
    // Now on the platform's clock (which tests may pin).
    static std::chrono::system_clock::time_point now();
    // The recorded moment; nothing when none is stored or the stored text is damaged (logged).
    static std::optional<std::chrono::system_clock::time_point> recorded();
    static bool beyondLimit(Ticks diff);
};

}  // namespace forgeon::shell
