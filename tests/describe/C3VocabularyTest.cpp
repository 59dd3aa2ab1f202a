/*
 * Pins the exact words and number formats that the vocabulary functions give for raw codes,
 * agents, scripts, neurons and chemicals. Each test builds a table of labelled calls with their
 * expected text and hands it to ExpectTexts, which runs the calls and compares them as UTF-8. The
 * code tables are probed mostly at their edges, where a named value gives way to a fallback. The
 * number cases sit in a function of their own because they run twice, once as usual and once under
 * a locale with a decimal comma.
 */
#include "describe/C3Vocabulary.h"

#include "DescribeFixtures.h"
#include "common/CommaLocale.h"
#include "labels/Catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Describe;

namespace {

struct TextCase {
    const char* what;
    // Held as a callable, so the text is made when ExpectTexts reaches the case and not while the
    // table is being built.
    std::function<wxString()> text;
    const char* expected;
};

// Uses EXPECT_EQ, so one wrong text doesn't hide the cases after it; the label in the message
// tells them apart.
void ExpectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases)
        EXPECT_EQ(c.text().utf8_string(), c.expected) << c.what;
}

const Catalogue& Names() {
    return *DescribeTest::TestCatalogue();
}

// Fallbacks come in two styles. Stimuli, states, causes, outcomes and deliveries repeat the
// unknown number, as in "State 6", while involuntary actions give "None" and life stages
// "Unknown". Negative stimulus numbers don't use the numbered form: -1 and the smallest 32-bit
// value both read as script-generated. Stimuli 55 to 74 count smells from 0, so 74 is smell 74 -
// 55 = 19.
TEST(C3Vocabulary, NameTablesAndTheirFallbacks) {
    ExpectTexts({
        {"stimulus -1", [] { return C3StimulusName(-1); }, "Script-generated stimulus"},
        {"stimulus min", [] { return C3StimulusName(std::numeric_limits<std::int32_t>::min()); },
         "Script-generated stimulus"},
        {"stimulus 0", [] { return C3StimulusName(0); }, "Disappoint"},
        {"stimulus 54", [] { return C3StimulusName(54); }, "Go right"},
        {"stimulus 55", [] { return C3StimulusName(55); }, "Reached peak of smell 0"},
        {"stimulus 74", [] { return C3StimulusName(74); }, "Reached peak of smell 19"},
        {"stimulus 75", [] { return C3StimulusName(75); }, "Wait"},
        {"stimulus 98", [] { return C3StimulusName(98); }, "Drop all"},
        {"stimulus 99", [] { return C3StimulusName(99); }, "Stimulus 99"},
        {"state 0", [] { return CreatureStateName(0); }, "Zombie"},
        {"state 1", [] { return CreatureStateName(1); }, "Alert"},
        {"state 5", [] { return CreatureStateName(5); }, "Dead"},
        {"state 6", [] { return CreatureStateName(6); }, "State 6"},
        {"state -1", [] { return CreatureStateName(-1); }, "State -1"},
        {"cause 2", [] { return StateChangeCauseName(2); }, "Heard its name"},
        {"cause 5", [] { return StateChangeCauseName(5); }, "Cause 5"},
        {"outcome 9", [] { return LearningOutcomeText(9); },
         "Learning skipped. The source script did not match the decision, and the source agent differed "
         "from the current target (IT)."},
        {"outcome -3", [] { return LearningOutcomeText(-3); }, "Outcome -3"},
        {"delivery 3", [] { return StimulusDeliveryText(3); },
         "Stimulus ignored. Hearing its name woke the creature."},
        {"delivery 4", [] { return StimulusDeliveryText(4); }, "Delivery 4"},
        {"script outcome 2", [] { return ScriptOutcomeText(2); },
         "Stopped the current script. This action needed a target, and there was no target or category "
         "smell."},
        {"script outcome 4", [] { return ScriptOutcomeText(4); }, "Outcome 4"},
        {"involuntary 6", [] { return InvoluntaryActionName(6); }, "Faint"},
        {"involuntary 8", [] { return InvoluntaryActionName(8); }, "None"},
        {"involuntary -1", [] { return InvoluntaryActionName(-1); }, "None"},
        {"stage 7", [] { return LifeStageName(7); }, "Died of old age"},
        {"stage 8", [] { return LifeStageName(8); }, "Unknown"},
        {"stage -1", [] { return LifeStageName(-1); }, "Unknown"},
        {"kind 0", [] { return C3EventKindCode(0); }, "STIM"},
        {"kind 10", [] { return C3EventKindCode(10); }, "RWRD"},
    });
}

// Agent id 0 gives "None" even when the classifier has a name, and the largest unsigned id must
// print in full. Script events without a name print as the bare number, and -1 as "None".
TEST(C3Vocabulary, ScriptEventsAgentsAndScripts) {
    ExpectTexts({
        {"event 9", [] { return C3ScriptEventText(9); }, "Timer (9)"},
        {"event 11", [] { return C3ScriptEventText(11); }, "11"},
        {"event 256", [] { return C3ScriptEventText(256); }, "256"},
        {"event -1", [] { return C3ScriptEventText(-1); }, "None"},
        {"agent id 0", [] { return AgentClassifierText(Names(), 0, 2, 21, 3); }, "None"},
        {"agent unnamed", [] { return AgentClassifierText(Names(), 77, 2, 8, 3); }, "2 8 3 (#77)"},
        {"agent named", [] { return AgentClassifierText(Names(), 4294967295u, 2, 21, 3); },
         "Carrot (#4294967295)"},
        {"engine", [] { return ScriptOwnerText(Names(), RunningScript{}); }, "Engine"},
        {"owned, no family",
         [] {
             // The values are family, genus, species, event, owner and position. With no family
             // only the owner is named, and position 4 is not shown.
             return ScriptOwnerText(Names(), RunningScript{-1, -1, -1, -1, 55, 4});
         },
         "Script owned by #55"},
        {"unnamed script",
         [] {
             // Owner 0 and position -1 both mean absent, so nothing follows the four numbers.
             return ScriptOwnerText(Names(), RunningScript{2, 8, 3, 12, 0, -1});
         },
         "2 8 3 12"},
        {"unnamed, owner and position",
         [] {
             return ScriptOwnerText(Names(), RunningScript{2, 8, 3, 12, 9, 40});
         },
         "2 8 3 12, owner #9, position 40"},
        {"named with event",
         [] {
             // Position 0 is a real position and is shown, unlike -1. A named agent with a named
             // event puts both names first and the raw numbers in brackets.
             return ScriptOwnerText(Names(), RunningScript{2, 21, 3, 12, 0, 0});
         },
         "Carrot: Eat (2 21 3 12), position 0"},
        {"named, unnamed event",
         [] {
             // Event 11 has no name, so the colon part is dropped and the number stays visible in
             // the brackets.
             return ScriptOwnerText(Names(), RunningScript{2, 21, 3, 11, 0, -1});
         },
         "Carrot (2 21 3 11)"},
        {"named, negative event",
         [] {
             // A negative event is printed as it stands here, not turned into "None" as
             // C3ScriptEventText does with -1.
             return ScriptOwnerText(Names(), RunningScript{2, 21, 3, -5, 0, -1});
         },
         "Carrot (2 21 3 -5)"},
        {"neuron known lobe", [] { return NeuronLabelText(Names(), "decn", 2); }, "decn 2: Rest"},
        {"neuron unknown lobe", [] { return NeuronLabelText(Names(), "zzzz", 3); }, "zzzz 3: Neuron 3"},
        {"neuron unnamed", [] { return NeuronLabelText(Names(), "driv", 7); }, "driv 7: Neuron 7"},
        {"chemical", [] { return ChemicalWithNumber(Names(), 3); }, "Glucose (3)"},
        {"chemical unnamed", [] { return ChemicalWithNumber(Names(), 200); }, "Chemical 200 (200)"},
    });
}

// Numbers keep four significant digits, so 0.123456 becomes "0.1235" and 123456 becomes
// "+1.235e+05". Signed texts put a plus on zero and on NaN too. RequestedChangeText shows one
// number when both values look the same at that precision: 0.50001 and 0.5 both read "+0.5", while
// 2 and 1.25 need the concentration note.
void ExpectNumberTexts() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ExpectTexts({
        {"signed 0", [] { return SignedNumberText(0.0f); }, "+0"},
        {"signed 1.5", [] { return SignedNumberText(1.5f); }, "+1.5"},
        {"signed -0.02", [] { return SignedNumberText(-0.02f); }, "-0.02"},
        {"signed big", [] { return SignedNumberText(123456.0f); }, "+1.235e+05"},
        {"signed nan", [nan] { return SignedNumberText(nan); }, "+nan"},
        {"plain", [] { return NumberText(0.123456f); }, "0.1235"},
        {"plain whole", [] { return NumberText(2.0f); }, "2"},
        {"plain negative", [] { return NumberText(-1.25f); }, "-1.25"},
        {"inf", [] { return NumberText(std::numeric_limits<float>::infinity()); }, "inf"},
        {"same change", [] { return RequestedChangeText(1.5f, 1.5f); }, "+1.5"},
        {"other change", [] { return RequestedChangeText(2.0f, 1.25f); }, "+2 (concentration +1.25)"},
        {"same at four digits", [] { return RequestedChangeText(0.50001f, 0.5f); }, "+0.5"},
    });
}

TEST(C3Vocabulary, NumbersAtFourDigits) {
    ExpectNumberTexts();
}

TEST(C3Vocabulary, NumbersIgnoreACommaDecimalLocale) {
    // Has to come before the checks, so that they run with the comma locale in force. The expected
    // strings are the same as in the test above, so a "1,5" in place of "1.5" fails.
    QUORLIN_UNDER_COMMA_LOCALE();
    ExpectNumberTexts();
}

} // namespace
