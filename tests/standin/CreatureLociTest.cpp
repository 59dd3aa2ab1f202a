// The loci of a stand-in creature's body organ, which the Body tab offers: each reads the creature's
// state, and an address that is none of them is left to the organ's chemistry.
#include "standin/inspection/CreatureLoci.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Standin::Inspection::CreatureLocus;

TEST(CreatureLoci, ReadTheCreaturesState) {
    Standin::Creature creature;
    struct Case {
        std::int32_t type, tissue, id;
        float value;
    };
    const Case cases[] = {
        {1, 4, 9, 1.0f}, {1, 4, 5, 0.2f}, {1, 4, 1, 0.0f}, {1, 4, 0, 1.0f}, {1, 2, 0, 0.0f},
        {1, 2, 1, 0.0f}, {1, 2, 2, 0.0f}, {1, 2, 3, 0.0f}, {1, 3, 0, 0.0f}, {0, 2, 0, 0.0f},
        {0, 2, 1, 0.0f}, {0, 2, 2, 0.5f}, {0, 2, 3, 0.5f}, {0, 3, 0, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreatureLocus(creature, c.type, 1, c.tissue, c.id), std::optional<float>(c.value))
            << c.type << " 1 " << c.tissue << " " << c.id;

    creature.asleep = true;
    EXPECT_EQ(CreatureLocus(creature, 1, 1, 4, 1), std::optional<float>(1.0f));
    creature.dreaming = true;
    EXPECT_EQ(CreatureLocus(creature, 1, 1, 4, 1), std::optional<float>(0.0f)) << "dreaming is not asleep";
    creature.dead = true;
    EXPECT_EQ(CreatureLocus(creature, 1, 1, 3, 0), std::optional<float>(1.0f));
    EXPECT_EQ(CreatureLocus(creature, 0, 1, 3, 0), std::optional<float>(1.0f));

    for (const auto& [type, organ, tissue, id] : std::vector<std::array<std::int32_t, 4>>{
             {1, 0, 4, 0}, {0, 1, 4, 0}, {1, 1, 1, 0}, {1, 1, 4, 2}, {2, 1, 4, 0}, {1, 1, 2, 4}})
        EXPECT_EQ(CreatureLocus(creature, type, organ, tissue, id), std::nullopt)
            << type << " " << organ << " " << tissue << " " << id;
}

} // namespace
