/*
 * Checks the names that ScriptEventName gives to event numbers: samples of named ones, null for
 * the rest, and the total below 256.
 */
#include "engine/ScriptEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScriptEvents, NamesTheEngineEvents) {
    EXPECT_STREQ(ScriptEventName(0), "Deactivate");
    EXPECT_STREQ(ScriptEventName(1), "Activate 1");
    EXPECT_STREQ(ScriptEventName(9), "Timer");
    EXPECT_STREQ(ScriptEventName(22), "Pickup");
    EXPECT_STREQ(ScriptEventName(38), "Pickup on Creatures");
    EXPECT_STREQ(ScriptEventName(200), "Mate");
    EXPECT_STREQ(ScriptEventName(255), "Agent Exception");
}

TEST(ScriptEvents, UnnamedAndLargeNumbersHaveNoName) {
    EXPECT_EQ(ScriptEventName(11), nullptr);
    EXPECT_EQ(ScriptEventName(254), nullptr);
    // Cut down to one byte, 256 would become 0 and 0xFFFFFFFF would become 255, which both have
    // names, so a lookup that narrows its argument fails here.
    EXPECT_EQ(ScriptEventName(256), nullptr);
    EXPECT_EQ(ScriptEventName(0xFFFFFFFFu), nullptr);
    int named = 0;
    for (std::uint32_t event = 0; event < 256; ++event)
        if (const char* name = ScriptEventName(event)) {
            EXPECT_FALSE(std::string(name).empty());
            ++named;
        }
    // Pins the size of the table, so a name added or removed changes this number too.
    EXPECT_EQ(named, 93);
}

} // namespace
