/*
 * Runs a table of texts through parseWindowSize: two positive numbers joined by x or X give a
 * size, while zero, negative, oversized, incomplete or trailing input gives nullopt.
 */
#include "frontend/WindowOptions.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(WindowOptionsTest, ParsesWindowSizes) {
    struct Case {
        const char* text;
        std::optional<WindowSize> expected;
    } cases[] = {
        {"1280x720", WindowSize{1280, 720}}, {"800X600", WindowSize{800, 600}}, {"1x1", WindowSize{1, 1}},
        {"0x720", std::nullopt},             {"1280x", std::nullopt},           {"x720", std::nullopt},
        {"1280*720", std::nullopt},          {"-5x10", std::nullopt},           {"99999x10", std::nullopt},
        {"12a0x720", std::nullopt},          {"", std::nullopt},                {"1280x720x", std::nullopt},
    };
    // Comparing whole optionals catches both a wrongly accepted text and wrong numbers.
    for (const Case& c : cases) EXPECT_EQ(parseWindowSize(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace frontend
