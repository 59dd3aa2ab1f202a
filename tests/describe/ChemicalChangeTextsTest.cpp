/*
 * Checks the words given for the cause of a chemical change. A table pairs a cause number and its
 * four arguments with the expected text, and one loop runs each row against the shared test
 * catalogue. The rows take causes 0 to 15 in turn, then 16 and -1, which fall back to the bare
 * number.
 */
#include "describe/ChemicalChangeTexts.h"

#include "DescribeFixtures.h"
#include "engine/monitor/MonitorSections.h"

#include <gtest/gtest.h>

using namespace Describe;

namespace {

TEST(ChemicalChangeTexts, EveryKindOfSource) {
    struct Case {
        std::int32_t kind;
        std::array<std::int32_t, 4> values;
        const char* text;
    };
    // The cause decides how the arguments are read. For cause 1 the first is the stimulus and the
    // rest a classifier, so {26, 2, 21, 3} finds "Carrot" under 2 21 3.
    const Case cases[] = {
        {0, {}, "Unattributed"},
        {1, {26, 2, 21, 3}, "Stimulus: Eat from Carrot"},
        {1, {-1, 2, 8, 3}, "Stimulus: Script-generated stimulus from 2 8 3"},
        {1, {120, 2, 21, 3}, "Stimulus 120 from Carrot"},
        {2, {-1, -1, -1, -1}, "CHEM by Engine"},
        {2, {2, 21, 3, 12}, "CHEM by Carrot: Eat (2 21 3 12)"},
        {3, {2, 8, 3, 9}, "DRIV by 2 8 3 9"},
        {4, {7, 0, 0, 0}, "Neuroemitter 7"},
        {5, {2, 7, 0, 0}, "Reaction 7 in organ 2"},
        {6, {2, 7, 0, 0}, "Emitter 7 in organ 2"},
        {7, {3, 0, 0, 0}, "Injury to organ 3"},
        {8, {3, 0, 0, 0}, "Repair of organ 3"},
        {9, {3, 0, 0, 0}, "ATP use by organ 3"},
        {10, {}, "Half-life decay"},
        {11, {}, "Smell from the room's CAs"},
        {12, {}, "Instinct processing signal"},
        {13, {}, "Initial concentration gene"},
        {14, {}, "Restored from a dump (PLMU)"},
        {15, {}, "Engine"},
        {16, {}, "Source 16"},
        {-1, {}, "Source -1"},
    };
    for (const Case& c : cases) {
        C3Monitor::LedgerEntry source;
        source.cause = c.kind;
        source.args = c.values;
        EXPECT_EQ(ChemicalChangeCauseText(*DescribeTest::TestCatalogue(), source).utf8_string(), c.text);
    }
}

} // namespace
