/*
 * Checks the wording used for Creatures 1 and 2 records: labels, neurons, objects, scripts,
 * stimuli, instincts, injections and perception cells. Small builders fill only the fields a text
 * depends on, and each test hands a table of callables to one helper that compares the results as
 * UTF-8. The expected names come from the label files that the shared test environment loads
 * before the tests run, so these tests depend on that environment being linked in. The same
 * numbers often give different words in the two games, which is why the game is the first argument
 * almost everywhere.
 */
#include "describe/ClassicVocabulary.h"

#include "engine/classic/DetailCapture.h"
#include "engine/classic/DetailSections.h"
#include "engine/model/C2DetailsEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Describe;

namespace {

constexpr GameKind C1 = GameKind::Creatures1;
constexpr GameKind C2 = GameKind::Creatures2;

// The text is a callable and not a finished string, so it is built inside the running test, after
// the label files have been loaded.
struct TextCase {
    const char* what;
    std::function<wxString()> text;
    const char* expected;
};

// A mismatch does not stop the loop, so one run reports each failing row, marked with its short
// description.
void ExpectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases)
        EXPECT_EQ(c.text().utf8_string(), c.expected) << c.what;
}

// The table of known objects is keyed by a signed number while ids are unsigned, hence the cast.
// The last member of the class value says whether the classifier was really read; false must make
// the texts behave as if the id were unknown.
C2Details::Capture CaptureKnowing(std::uint32_t id, C2Details::UnidClass object) {
    C2Details::Capture capture;
    capture.unidClasses[static_cast<std::int32_t>(id)] = object;
    return capture;
}

// Lobe and neuron arrays are parallel: slot i of one belongs to slot i of the other.
C2Details::InstinctFields Instinct(std::array<std::int32_t, 3> lobes, std::array<std::int32_t, 3> neurons) {
    C2Details::InstinctFields instinct;
    instinct.sourceLobes = lobes;
    instinct.sourceNeurons = neurons;
    return instinct;
}

// What the two detail numbers mean depends on the kind and on the game, so they are passed through
// raw. For kind 1 they are stimulus and category, for kind 5 motor and reinforcer.
C2Details::InjectionRecord Injection(std::int32_t kind, std::int32_t number, std::int32_t context) {
    C2Details::InjectionRecord injection;
    injection.source = kind;
    injection.sourceDetail1 = number;
    injection.sourceDetail2 = context;
    return injection;
}

// With a stimulus of 0 or more the number is named; with -1 the text turns to the running script,
// so the script matters only in that case.
C2Details::Event Stimulus(std::int32_t stimulus, std::array<std::int32_t, 4> script) {
    C2Details::Event event;
    event.kind = 'S';
    event.stimulus = stimulus;
    event.runningScript = script;
    return event;
}

// A lobe of -1 wins over any neuron number and gives "Unconnected". Otherwise the numbers stay
// visible in brackets even when no name is found, as in "Lobe 9: Neuron 4 (9:4)". An event kind
// with no name is shown as its own letter.
TEST(ClassicVocabulary, NumberedLabelsAndNeurons) {
    ExpectTexts({
        {"label", [] { return LabelWithNumber(2, "Hunger"); }, "Hunger (2)"},
        {"label negative", [] { return LabelWithNumber(-1, "None"); }, "None (-1)"},
        {"label UTF-8", [] { return LabelWithNumber(7, "Caf\xC3\xA9"); }, "Caf\xC3\xA9 (7)"},
        {"unconnected", [] { return LobeNeuronReference(C2, -1, 3, nullptr); }, "Unconnected"},
        {"C2 neuron", [] { return LobeNeuronReference(C2, 1, 2, nullptr); }, "Drive: Hunger (1:2)"},
        {"C2 unnamed", [] { return LobeNeuronReference(C2, 9, 4, nullptr); }, "Lobe 9: Neuron 4 (9:4)"},
        {"C1 decision", [] { return LobeNeuronReference(C1, 6, 16, nullptr); }, "Decision: Wander (6:16)"},
        {"kind A", [] { return C2EventKindName('A'); }, "Action"},
        {"kind W", [] { return C2EventKindName('W'); }, "Sleep"},
        {"kind P", [] { return C2EventKindName('P'); }, "Rest interrupted"},
        {"kind B", [] { return C2EventKindName('B'); }, "B"},
    });
}

// A category of -1 means none and an id of 0 means no object. A classifier found for the id takes
// the place of the category, so 11 with id 81 reads "Carrot (2 21 3)" and not "Food". The largest
// id must print as 4294967295, which a signed conversion would turn into -1.
TEST(ClassicVocabulary, ObjectReferences) {
    const C2Details::Capture known = CaptureKnowing(81, {2, 21, 3, true});
    const C2Details::Capture unknown = CaptureKnowing(81, {2, 21, 3, false});
    ExpectTexts({
        {"no object", [] { return ObjectReferenceText(C2, nullptr, -1, 0); }, "No object"},
        {"C2 category, no object", [] { return ObjectReferenceText(C2, nullptr, 2, 0); }, "Toy (2), no UNID"},
        {"C1 category, no object", [] { return ObjectReferenceText(C1, nullptr, 2, 0); },
         "Toy (2), no object"},
        {"C2 id only", [] { return ObjectReferenceText(C2, nullptr, -1, 81); }, "UNID #81"},
        {"C1 id only", [] { return ObjectReferenceText(C1, nullptr, -1, 81); }, "object #81"},
        {"C2 category and id", [] { return ObjectReferenceText(C2, nullptr, 11, 81); }, "Food UNID #81"},
        {"largest id", [] { return ObjectReferenceText(C2, nullptr, -1, 4294967295u); }, "UNID #4294967295"},
        {"known classifier", [&] { return ObjectReferenceText(C2, &known, 11, 81); },
         "Carrot (2 21 3) UNID #81"},
        {"known in C1", [&] { return ObjectReferenceText(C1, &known, 11, 81); }, "Apple (2 21 3) object #81"},
        {"classifier not read", [&] { return ObjectReferenceText(C2, &unknown, 11, 81); }, "Food UNID #81"},
        {"other id", [&] { return ObjectReferenceText(C2, &known, -1, 82); }, "UNID #82"},
    });
}

// One negative number anywhere in the classifier or event makes the whole script "not recorded".
// For a stimulus of -1, four negatives mean that no script is known and give "Script-generated
// stimulus", but a half-filled script such as {2, 21, 3, -1} is still treated as a script and
// reads "Script not recorded".
TEST(ClassicVocabulary, ScriptsAndStimuli) {
    ExpectTexts({
        {"script",
         [] {
             return ScriptReferenceText(C2, {2, 21, 3, 9});
         },
         "Carrot (2 21 3): Timer (event 9)"},
        {"script C1",
         [] {
             return ScriptReferenceText(C1, {2, 21, 3, 9});
         },
         "Apple (2 21 3): Timer (event 9)"},
        {"script unnamed",
         [] {
             return ScriptReferenceText(C2, {3, 1, 1, 5});
         },
         "(3 1 1): Event 5 (event 5)"},
        {"script negative member",
         [] {
             return ScriptReferenceText(C2, {2, 21, 3, -1});
         },
         "Script not recorded"},
        {"script negative family",
         [] {
             return ScriptReferenceText(C2, {-1, 21, 3, 9});
         },
         "Script not recorded"},
        {"stimulus",
         [] {
             return StimulusReferenceText(C2, Stimulus(26, {-1, -1, -1, -1}));
         },
         "Eat (#26)"},
        {"stimulus unnamed",
         [] {
             return StimulusReferenceText(C2, Stimulus(27, {-1, -1, -1, -1}));
         },
         "Stimulus 27 (#27)"},
        {"script-generated",
         [] {
             return StimulusReferenceText(C2, Stimulus(-1, {-1, -1, -1, -1}));
         },
         "Script-generated stimulus"},
        {"from the running script",
         [] {
             return StimulusReferenceText(C2, Stimulus(-1, {2, 21, 3, 9}));
         },
         "Carrot (2 21 3): Timer (event 9)"},
        {"running script half recorded",
         [] {
             return StimulusReferenceText(C2, Stimulus(-1, {2, 21, 3, -1}));
         },
         "Script not recorded"},
    });
}

// A source lobe of 0 marks an empty slot and is skipped wherever it stands, so {0, 1, 0} yields
// just the middle source, whatever neurons the empty slots carry. A lobe of -1 is not empty: it is
// kept and reads "Unconnected". A neuron of 0 is a real neuron, as the second source in the
// three-source row shows.
TEST(ClassicVocabulary, InstinctSources) {
    ExpectTexts({
        {"none",
         [] {
             return SourcesText(C2, Instinct({0, 0, 0}, {1, 2, 3}));
         },
         "No sources"},
        {"one",
         [] {
             return SourcesText(C2, Instinct({0, 1, 0}, {0, 2, 0}));
         },
         "Drive: Hunger (1:2)"},
        {"three",
         [] {
             return SourcesText(C2, Instinct({1, 1, 9}, {2, 0, 1}));
         },
         "Drive: Hunger (1:2) + Drive: Neuron 0 (1:0) + Lobe 9: Neuron 1 (9:1)"},
        {"unconnected slot",
         [] {
             return SourcesText(C2, Instinct({-1, 0, 0}, {0, 0, 0}));
         },
         "Unconnected"},
    });
}

// Both games share the kind numbers but not their meaning. Kind 3 carries an organ class in
// Creatures 2 and a reaction number in Creatures 1; kind 4 adds the emitted chemical only in
// Creatures 1; kind 6 is "Organ" in one and "Unused source" in the other. Motor 16 is "No decision
// (concept only)" in Creatures 2 but "Wander" in Creatures 1. Kinds outside 1 to 7 must still give
// a text.
TEST(ClassicVocabulary, InjectionSources) {
    ExpectTexts({
        {"C2 stimulus", [] { return StimulusSourceText(C2, Injection(1, 26, 11)); },
         "Stimulus Eat (26) from Food (11)"},
        {"C2 script", [] { return StimulusSourceText(C2, Injection(2, 9, 21)); },
         "CAOS script event Timer (9), script genus 21"},
        // Without a label the noun is not said twice.
        {"C2 unnamed stimulus", [] { return StimulusSourceText(C2, Injection(1, 40, 11)); },
         "Stimulus 40 from Food (11)"},
        {"C2 unnamed script event", [] { return StimulusSourceText(C2, Injection(2, 7, 21)); },
         "CAOS script event 7, script genus 21"},
        {"C2 unnamed category", [] { return StimulusSourceText(C2, Injection(1, 26, 39)); },
         "Stimulus Eat (26) from Category 39 (39)"},
        {"C2 reaction", [] { return StimulusSourceText(C2, Injection(3, 1, 0)); },
         "Reaction in organ class Heart (1)"},
        {"C2 emitter", [] { return StimulusSourceText(C2, Injection(4, 2, 0)); },
         "Emitter in organ class Organ 2 (2)"},
        {"C2 instinct", [] { return StimulusSourceText(C2, Injection(5, 12, 52)); },
         "Instinct motor Eat (12), reinforcer Reward (52)"},
        {"C2 concept-only instinct", [] { return StimulusSourceText(C2, Injection(5, 16, 53)); },
         "Instinct motor No decision (concept only) (16), reinforcer Punishment (53)"},
        {"C2 organ", [] { return StimulusSourceText(C2, Injection(6, 0, 0)); }, "Organ"},
        {"C2 bacteria", [] { return StimulusSourceText(C2, Injection(7, 0, 0)); }, "Bacteria"},
        {"C2 kind 0", [] { return StimulusSourceText(C2, Injection(0, 0, 0)); }, "Unknown source"},
        {"C2 kind 8", [] { return StimulusSourceText(C2, Injection(8, 0, 0)); }, "Unknown source"},
        {"C1 stimulus", [] { return StimulusSourceText(C1, Injection(1, 26, 2)); },
         "Stimulus Eat from Toy (2)"},
        {"C1 stimulus not built in", [] { return StimulusSourceText(C1, Injection(1, -1, 2)); },
         "Stimulus not built in from Toy (2)"},
        {"C1 script", [] { return StimulusSourceText(C1, Injection(2, 9, 4)); },
         "CAOS script event Timer (9), script genus 4"},
        {"C1 unnamed stimulus", [] { return StimulusSourceText(C1, Injection(1, 40, 2)); },
         "Stimulus 40 from Toy (2)"},
        {"C1 unnamed script event", [] { return StimulusSourceText(C1, Injection(2, 7, 4)); },
         "CAOS script event 7, script genus 4"},
        {"C1 reaction", [] { return StimulusSourceText(C1, Injection(3, 17, 0)); },
         "Biochemistry reaction 17"},
        {"C1 emitter", [] { return StimulusSourceText(C1, Injection(4, 5, 3)); },
         "Emitter 5, emits Glucose (3)"},
        {"C1 instinct motor 16", [] { return StimulusSourceText(C1, Injection(5, 16, 49)); },
         "Instinct motor Wander (16), reinforcer Reward (49)"},
        {"C1 organ", [] { return StimulusSourceText(C1, Injection(6, 0, 0)); }, "Unused source"},
        {"C1 bacteria", [] { return StimulusSourceText(C1, Injection(7, 0, 0)); }, "Bacteria"},
        {"C1 kind 0", [] { return StimulusSourceText(C1, Injection(0, 0, 0)); }, "Unknown source"},
    });
}

// Cells are written as lobe:neuron pairs parted by commas. For Creatures 2, build 46 turns "1:2"
// into a name while build 45 without a width hands it back unchanged, and text that is no cell
// list also comes back as it was. In the Creatures 1 row a pair with lobe 0 names a perception
// cell, and since no sources are passed the label says that nothing feeds it.
TEST(ClassicVocabulary, ConceptCells) {
    ExpectTexts({
        {"C1 cells", [] { return PerceptionCellLabel(C1, 0, "1:2,0:4", std::nullopt); },
         "Drive: Neuron 2, Perception cell 4 (no perceptible lobe feeds it)"},
        {"C2 new build", [] { return PerceptionCellLabel(C2, 46, "1:2", 9); }, "Drive: Hunger"},
        {"C2 not a cell list", [] { return PerceptionCellLabel(C2, 46, "Dhot", std::nullopt); }, "Dhot"},
        {"C2 old build, no width", [] { return PerceptionCellLabel(C2, 45, "1:2", std::nullopt); }, "1:2"},
        {"C2 old build, too wide", [] { return PerceptionCellLabel(C2, 45, "Dhot", 9); }, "Dhot"},
    });
}

} // namespace
