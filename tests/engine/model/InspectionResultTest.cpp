/*
 * Checks the empty state of newly made inspection values, and that copies of a learning capture
 * share their tract lists instead of duplicating them. The values are built directly, without an
 * engine.
 */
#include "engine/model/InspectionResult.h"

#include <gtest/gtest.h>

namespace {

TEST(InspectionResult, DefaultIsEmpty) {
    const InspectionResult result;
    EXPECT_FALSE(result.tick.has_value());
    EXPECT_TRUE(result.error.empty());
    EXPECT_FALSE(result.senses || result.body || result.tract || result.learning);
    EXPECT_FALSE(result.needsRefresh);
    EXPECT_EQ(result.request, InspectionRequest());
}

TEST(InspectionResult, SensesWithoutARoomHaveNoRoomDetails) {
    const SensesInspection senses;
    EXPECT_FALSE(senses.room || senses.roomType || senses.metaroom || senses.roomProperties);
}

TEST(InspectionResult, LearningCapturesShareTheirTractLists) {
    LearningCapture first;
    // A new capture holds an empty current list but a null previous one, so only the previous list
    // needs a null check here.
    ASSERT_NE(first.contextTracts, nullptr);
    EXPECT_TRUE(first.contextTracts->empty());
    EXPECT_EQ(first.previousTracts, nullptr);

    auto tracts = std::make_shared<std::vector<BrainDump::Tract>>(2);
    (*tracts)[1].tractId = 7;
    first.contextTracts = tracts;
    first.previousTracts = tracts;
    const LearningCapture copy = first;
    EXPECT_EQ(copy.contextTracts.get(), tracts.get());
    // Once the local pointer is reset and the original overwritten, the copy is the list's only
    // owner, and tractId 7 must still be readable.
    tracts.reset();
    first = LearningCapture();
    ASSERT_NE(copy.previousTracts, nullptr);
    EXPECT_EQ(copy.previousTracts->at(1).tractId, 7);
}

} // namespace
