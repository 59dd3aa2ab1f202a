/*
 * Pins down equality for the two value types that say which creature is meant and what is to be
 * read about it. CreatureIdentity is compared through optionals in a parameterised table, so
 * absence is covered along with the fields. InspectionRequest is checked for its defaults, then
 * for each listed change making it unequal to a default request, and then for the finer points of
 * its lists, optionals and copies.
 */
#include "engine/model/CreatureIdentity.h"
#include "engine/model/InspectionRequest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using OptionalIdentity = std::optional<CreatureIdentity>;

// One row of the table: two sides and whether they count as equal. The text in `what` is printed
// on failure to tell the rows apart.
struct IdentityCase {
    const char* what;
    OptionalIdentity a;
    OptionalIdentity b;
    bool equal;
};

class IdentityEquality : public ::testing::TestWithParam<IdentityCase> {};

// Compares in both directions and through != as well, so a lopsided or contradictory operator
// shows up even where a == b alone gives the expected answer.
TEST_P(IdentityEquality, ComparesAllThreeFieldsAndAbsence) {
    const IdentityCase& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal) << c.what;
    EXPECT_EQ(c.b == c.a, c.equal) << c.what;
    EXPECT_EQ(c.a != c.b, !c.equal) << c.what;
}

// The reference creature. The rows for another world, moniker or unique id change one field of it
// and keep the other two, so ignoring that field in the comparison would make its row fail.
const CreatureIdentity kBob{"Albia", "001-abcd-efgh", 42};

// An absent identity differs from one whose fields are all empty, so "no creature" cannot be
// confused with a default CreatureIdentity. Text is compared byte by byte: case, a trailing NUL
// (14 bytes against 13) and the encoding of the same letter all make a difference.
INSTANTIATE_TEST_SUITE_P(
    CreatureIdentity, IdentityEquality,
    ::testing::Values(
        IdentityCase{"both absent", std::nullopt, std::nullopt, true},
        IdentityCase{"absent and an empty identity", std::nullopt, CreatureIdentity{}, false},
        IdentityCase{"absent and a creature", std::nullopt, kBob, false},
        IdentityCase{"same creature", kBob, CreatureIdentity{"Albia", "001-abcd-efgh", 42}, true},
        IdentityCase{"two empty identities", CreatureIdentity{}, CreatureIdentity{}, true},
        // The same creature after its world was reloaded under another name is another creature.
        IdentityCase{"other world", kBob, CreatureIdentity{"Albia 2", "001-abcd-efgh", 42}, false},
        IdentityCase{"other moniker", kBob, CreatureIdentity{"Albia", "001-abcd-efgi", 42}, false},
        IdentityCase{"other unique id", kBob, CreatureIdentity{"Albia", "001-abcd-efgh", 43}, false},
        IdentityCase{"world differs in case only", kBob, CreatureIdentity{"albia", "001-abcd-efgh", 42},
                     false},
        IdentityCase{"moniker with an extra NUL", kBob,
                     CreatureIdentity{"Albia", std::string("001-abcd-efgh\0", 14), 42}, false},
        IdentityCase{"non-ASCII bytes compared as bytes", CreatureIdentity{"W\xf6rld", "m", 1},
                     CreatureIdentity{"W\xc3\xb6rld", "m", 1}, false}));

TEST(InspectionRequest, DefaultsReadNothingExtraAndRecordEvents) {
    const InspectionRequest request;
    EXPECT_EQ(request.page, InspectionPage::None);
    EXPECT_EQ(request.connections, ConnectionsScope::None);
    EXPECT_TRUE(request.lobes.empty());
    EXPECT_TRUE(request.classic.recordEvents);
    EXPECT_TRUE(request.monitor.recordEvents);
    EXPECT_FALSE(request.classic.memory || request.classic.goals || request.classic.organs ||
                 request.classic.instincts || request.classic.lobeDetails);
    EXPECT_FALSE(request.monitor.instinctQueue || request.monitor.dreamKnowledge);
    // The optionals are tested for presence here, not for the value they hold.
    EXPECT_FALSE(request.locus || request.classicNeuron || request.monitor.ledgerChemical);
    EXPECT_EQ(request.classic.focusSerial, 0u);
}

TEST(InspectionRequest, EveryFieldTakesPartInEquality) {
    using Change = void (*)(InspectionRequest&);
    // Kept by hand: a field added to InspectionRequest is covered once it has an entry here. Each
    // entry must move its field away from the default, which is why recordEvents is set to false
    // and the other flags to true. Fields count even when the rest of the request gives them no
    // use, as with a tract of 5 while the page is still None. The locus appears twice, once merely
    // present and once with values.
    const Change changes[] = {
        [](InspectionRequest& r) { r.page = InspectionPage::Tract; },
        [](InspectionRequest& r) { r.tract = 5; },
        [](InspectionRequest& r) { r.connections = ConnectionsScope::AllTracts; },
        [](InspectionRequest& r) { r.lobes = {1}; },
        [](InspectionRequest& r) { r.classic.memory = true; },
        [](InspectionRequest& r) { r.classic.goals = true; },
        [](InspectionRequest& r) { r.classic.organs = true; },
        [](InspectionRequest& r) { r.classic.instincts = true; },
        [](InspectionRequest& r) { r.classic.lobeDetails = true; },
        [](InspectionRequest& r) {
            r.classic.neurons = {{0, 1}};
        },
        [](InspectionRequest& r) { r.classic.chemicals = {35}; },
        [](InspectionRequest& r) { r.classic.recordEvents = false; },
        [](InspectionRequest& r) { r.classic.focusAgent = 77; },
        [](InspectionRequest& r) { r.classic.focusSerial = 1; },
        [](InspectionRequest& r) {
            r.classicNeuron = std::pair{2, 3};
        },
        [](InspectionRequest& r) { r.monitor.recordEvents = false; },
        [](InspectionRequest& r) { r.monitor.ledgerChemical = 4; },
        [](InspectionRequest& r) { r.monitor.instinctQueue = true; },
        [](InspectionRequest& r) { r.monitor.dreamKnowledge = true; },
        [](InspectionRequest& r) { r.locus = LocusQuery{}; },
        [](InspectionRequest& r) {
            r.locus = LocusQuery{1, 2, 3, 4};
        },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        InspectionRequest changed;
        changes[i](changed);
        EXPECT_FALSE(changed == InspectionRequest()) << "change " << i;
        EXPECT_TRUE(changed != InspectionRequest()) << "change " << i;
        // Applying the same change to a second request must give an equal one, which rules out a
        // comparison that just reports everything but the default as different.
        InspectionRequest same;
        changes[i](same);
        EXPECT_TRUE(changed == same) << "change " << i;
    }
}

TEST(InspectionRequest, LobeOrderAndDuplicatesCount) {
    InspectionRequest a;
    InspectionRequest b;
    // Both sides get the same scope, so the lobe lists alone decide the results below.
    a.connections = b.connections = ConnectionsScope::LobeTracts;
    a.lobes = {1, 4};
    b.lobes = {4, 1};
    EXPECT_NE(a, b);
    b.lobes = {1, 4, 4};
    EXPECT_NE(a, b);
    b.lobes = {1, 4};
    EXPECT_EQ(a, b);
}

TEST(InspectionRequest, AbsentOptionalsAreEqualWhateverTheyOnceHeld) {
    InspectionRequest a;
    InspectionRequest b;
    a.locus = LocusQuery{1, 5, 6, 7};
    a.classicNeuron = std::pair{3, 9};
    a.monitor.ledgerChemical = 12;
    a.locus.reset();
    a.classicNeuron.reset();
    a.monitor.ledgerChemical.reset();
    EXPECT_EQ(a, b);
}

TEST(InspectionRequest, LocusAddressesCompareFieldByField) {
    InspectionRequest a;
    InspectionRequest b;
    a.page = b.page = InspectionPage::BodyDetail;
    a.locus = LocusQuery{0, 1, 2, 3};
    b.locus = LocusQuery{0, 1, 2, 3};
    EXPECT_EQ(a, b);
    // Each query differs from {0, 1, 2, 3} in one position, so leaving any of the four fields out
    // of the comparison fails one pass.
    for (const LocusQuery other :
         {LocusQuery{1, 1, 2, 3}, LocusQuery{0, 2, 2, 3}, LocusQuery{0, 1, 3, 3}, LocusQuery{0, 1, 2, 4}}) {
        b.locus = other;
        EXPECT_NE(a, b);
    }
}

TEST(InspectionRequest, CopiesCompareEqualAndStayIndependent) {
    InspectionRequest original;
    original.page = InspectionPage::SensoryDetail;
    original.classic.neurons = {{1, 2}, {3, 4}};
    InspectionRequest copy = original;
    EXPECT_EQ(copy, original);
    // Growing the copy's list must leave the original at two neurons, so the two cannot share
    // storage.
    copy.classic.neurons.push_back({5, 6});
    EXPECT_NE(copy, original);
    EXPECT_EQ(original.classic.neurons.size(), 2u);
}

} // namespace
