#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/Result.h"

namespace {

TEST(Result, CarriesAValueOrTheReason) {
    const common::Result<int> ok = 7;
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, 7);
    EXPECT_TRUE(ok.error().empty());
    EXPECT_EQ(common::Result<std::string>::success("x").value(), "x");

    const auto failed = common::Result<int>::failure("no port");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "no port");
    // Reading the value of a failure is reported instead of reading an empty value.
    EXPECT_THROW((void)failed.value(), std::logic_error);
}

TEST(Status, SuccessOrTheReason) {
    EXPECT_TRUE(common::Status::success());
    const auto s = common::Status::failure("disk full");
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error(), "disk full");
}

}  // namespace
