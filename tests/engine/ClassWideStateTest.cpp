/*
 * Checks that one reset call puts file-level holders back to their initial values, runs value
 * callbacks before service callbacks, and copes with holders that no longer exist.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ClassWideState.h"

namespace {

using engine::ClassWide;

// Held the way a class holds its shared values; their start values differ from a default.
ClassWide<bool> flag{true};
ClassWide<int> count{3};
ClassWide<std::string> text{std::string("start")};
ClassWide<std::vector<int>> list;
ClassWide<std::map<int, std::string>> table;
ClassWide<std::function<int()>> hook;

int orderSeen = 0;
int serviceOrder = 0;
int valueOrder = 0;
// The service is registered before the value yet must run after it, so the kind decides and not
// the order of adding. The bools exist only to make the registrations run during static
// initialization.
[[maybe_unused]] const bool kService = engine::ClassWideState::addService([] { serviceOrder = ++orderSeen; });
[[maybe_unused]] const bool kValue = engine::ClassWideState::add([] { valueOrder = ++orderSeen; });

TEST(ClassWideState, EveryHeldValueGoesBackToItsStart) {
    flag = false;
    count = 7;
    ++count;
    text = "changed";
    text += " again";
    list.push_back(1);
    table[2] = "two";
    hook = [] { return 5; };
    ASSERT_EQ(count, 8);
    ASSERT_EQ(text, "changed again");
    ASSERT_EQ(hook(), 5);

    engine::resetClassWideState();

    EXPECT_TRUE(flag);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(text, "start");
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(hook);
}

TEST(ClassWideState, ServicesResetAfterTheValuesTheyServe) {
    // The counter moves on with every reset in the process, so it restarts here to make the
    // expected orders 1 and 2.
    orderSeen = 0;
    engine::resetClassWideState();
    EXPECT_EQ(valueOrder, 1);
    EXPECT_EQ(serviceOrder, 2);
}

TEST(ClassWideState, AHolderLeavesTheResetWithItsLife) {
    {
        ClassWide<int> shortLived{1};
        shortLived = 2;
    }
    engine::resetClassWideState();  // would touch the gone holder under AddressSanitizer
    EXPECT_EQ(count, 3);
}

}  // namespace
