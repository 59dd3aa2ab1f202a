#include "engine/connection/EngineChoices.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineChoices, OnlyReachableEnginesAreOffered) {
    std::vector<CreatureConnection::RunningEngine> engines(3);
    engines[0] = {"Docking Station", "/games/a", 10, 0, false};
    engines[1] = {"Docking Station", "/games/b", 11, 0, true};
    engines[2] = {"Caf\xe9", "/games/caf\xc3\xa9", 12, 0, true};
    const auto choices = CreatureConnection::ReachableEngineChoices(engines);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].gameName, "Docking Station");
    EXPECT_EQ(choices[0].path, "/games/b");
    EXPECT_EQ(choices[0].port, 0);
    EXPECT_TRUE(choices[0].world.empty());
    // A name that is not UTF-8 is read as Windows-1252; a UTF-8 folder as UTF-8.
    EXPECT_EQ(choices[1].gameName, wxString::FromUTF8("Caf\xc3\xa9"));
    EXPECT_EQ(choices[1].path, wxString::FromUTF8("/games/caf\xc3\xa9"));
}

} // namespace
