/*
 * Puts the numbers found in monitor events into English for the summaries and detail rows. Fixed
 * vocabularies are arrays indexed by the number itself, read through TableText, TableTextOr or a
 * lookup with its own range checks, so an unknown number gives a fallback text and not a read past
 * the end. Names of agents, lobes, neurons and chemicals come from the catalogue passed in, with
 * the bare numbers standing in where an agent or lobe is not found. Amounts go through FourDigits,
 * which fixes their precision throughout.
 */
#include "describe/C3Vocabulary.h"

#include "engine/ScriptEvents.h"
#include "labels/Catalogue.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"
#include "labels/Utf8.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace Describe {
namespace {

using InspectorUi::FormatInteger;

// Indexed by the position of the event type in the payload variant. Reordering the variant or
// adding a type in its middle mislabels exported events unless this table changes with it.
constexpr std::array<const char*, 11> kKindCodes = {"STIM", "DECN", "ATTN", "INVL", "LIFE", "AGED",
                                                    "INST", "KNOW", "CHEM", "DRIV", "RWRD"};

// Stimuli 55 to 74 are the peaks of smells 0 to 19 and are written out by C3StimulusName.
constexpr std::int32_t kFirstSmellPeak = 55;
// Both bounds are inclusive and must match the run of null entries in the table below.
constexpr std::int32_t kLastSmellPeak = 74;
// The position is the stimulus number, so the null entries have to stay: they keep "Wait" at 75
// and "Drop all" at 98. An initializer too few would still compile and leave a null pointer at the
// end.
constexpr std::array<const char*, 99> kStimulusNames = {
    "Disappoint", "Pointer pat", "Creature pat", "Pointer slap", "Creature slap", "Approaching (unused)",
    "Retreating (unused)", "Bump", "New object (unused)", "Gobbledygook", "Pointer word", "Creature word",
    "Quiescent", "Activate 1", "Activate 2", "Deactivate", "Approach", "Retreat", "Get", "Drop",
    "Express need", "Rest", "Sleep", "Travel west or east", "Push", "Hit", "Eat", "Action 6", "Involuntary 0",
    "Involuntary 1", "Involuntary 2", "Involuntary 3", "Involuntary 4", "Involuntary 5", "Involuntary 6",
    "Involuntary 7", "Approaching edge (unused)", "Retreating edge (unused)", "Falling (unused)", "Impact",
    "Pointer yes", "Creature yes", "Pointer no", "Creature no", "Aggression", "Mate", "Opposite sex tickle",
    "Same sex tickle", "Go nowhere", "Go in", "Go out", "Go up", "Go down", "Go left", "Go right",
    // 55 to 74
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    //
    "Wait", "Discomfort", "Eaten plant", "Eaten fruit", "Eaten food", "Eaten animal", "Eaten detritus",
    "Consumed alcohol", "Danger plant", "Friendly plant", "Play bug", "Play critter", "Hit critter",
    "Play danger animal", "Activate button", "Activate machine", "Got machine", "Hit machine",
    "Got creature egg", "Traveled in lift", "Traveled through meta door", "Traveled through internal door",
    "Played with toy", "Drop all"};

constexpr std::array<const char*, 10> kLearningOutcomes = {
    "No chemical",
    "Learning disabled by the stimulus gene for this chemical",
    "Learning disabled by the script's strength-0 stimulus",
    "Learning requires a drive chemical",
    "Learning requires a source agent",
    "Passed to the response lobe",
    "Sent to the proximity lobe because the creature was outside the Alert state.",
    "Learning skipped because the source script did not match the decision",
    "Learning skipped because the source differed from the current target (IT)",
    "Learning skipped. The source script did not match the decision, and the source agent differed from "
    "the current target (IT)."};

// Entries 2 and 3 are the ones that Ignored in C3EventSummary.cpp tests for by number, so the two
// must change together.
constexpr std::array<const char*, 4> kDeliveries = {"Delivered", "Signals halved: the creature was not alert",
                                                    "Ignored: the creature was not alert",
                                                    "Stimulus ignored. Hearing its name woke the creature."};

// The decision summary leaves out entry 0 by its number, so the ordinary outcome has to stay
// first.
constexpr std::array<const char*, 4> kScriptOutcomes = {
    "Script started", "The target's override script started on the creature.",
    "Stopped the current script. This action needed a target, and there was no target or category smell.",
    "Stopped the current script. Could not start a script for this decision."};

constexpr std::array<const char*, 6> kCreatureStates = {"Zombie",   "Alert",       "Asleep",
                                                        "Dreaming", "Unconscious", "Dead"};

constexpr std::array<const char*, 5> kStateChangeCauses = {"Engine", "Script", "Heard its name",
                                                           "Death trigger locus", "Final life stage"};

constexpr std::array<const char*, 8> kInvoluntaryActions = {"Flinch", "Lay Egg", "Sneeze", "Cough",
                                                            "Shiver", "Sleep",   "Faint",  "Drown"};

// The table's text for a number in range, else the fallback word, a blank and the number.
template <std::size_t N>
wxString TableText(const std::array<const char*, N>& table, std::int32_t number, const char* fallback) {
    // The sign is tested before the cast, as a negative number would otherwise become a huge
    // index. Creature states run from 0 to 5, so 6 gives "State 6".
    if (number >= 0 && static_cast<std::size_t>(number) < N)
        return wxString::FromUTF8(table[static_cast<std::size_t>(number)]);
    return wxString(fallback) + " " + FormatInteger(number);
}

// A table whose numbers are tested as unsigned and whose fallback is one fixed word.
template <std::size_t N>
wxString TableTextOr(const std::array<const char*, N>& table, std::int32_t number, const char* fallback) {
    // As unsigned, -1 becomes 4294967295, so the one comparison rejects negative numbers and those
    // past the end alike.
    const auto index = static_cast<std::uint32_t>(number);
    if (index < N)
        return wxString::FromUTF8(table[index]);
    return wxString(fallback);
}

// Gives at most four significant digits and drops trailing zeros: 0.123456 becomes "0.1235" and
// 12346 becomes "1.235e+04".
wxString FourDigits(float value, bool withSign) {
    // to_chars with a precision writes what printf's "%.4g" writes in the C locale.
    char buffer[48];
    // The text starts one character in, which leaves room to put a plus sign in front without
    // moving the digits.
    char* first = buffer + 1;
    // The error code is not consulted because the space cannot run out: a float at four digits
    // takes about ten characters, as in "-1.234e-38", and 47 are available.
    const auto result = std::to_chars(first, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 4);
    // Zero gets a sign too and reads "+0". A minus is already written by to_chars, negative zero
    // included.
    if (withSign && *first != '-') {
        --first;
        *first = '+';
    }
    // No terminating null is written by to_chars, so the length has to come from the two pointers;
    // it counts the plus sign because first was moved back over it.
    return wxString::FromAscii(first, static_cast<std::size_t>(result.ptr - first));
}

wxString Unsigned(std::uint32_t value) {
    return FormatInteger(static_cast<std::int64_t>(value));
}

} // namespace

wxString C3EventKindCode(std::size_t kind) {
    return kind < kKindCodes.size() ? wxString(kKindCodes[kind]) : wxString("????");
}

// The order of the tests matters: negative numbers must go before the cast to an index, and the
// smell range before the table, whose entries there are null.
wxString C3StimulusName(std::int32_t stimulus) {
    if (stimulus < 0)
        return "Script-generated stimulus";
    // Stimulus 60 is the peak of smell 5, since 60 - 55 = 5.
    if (stimulus >= kFirstSmellPeak && stimulus <= kLastSmellPeak)
        return "Reached peak of smell " + FormatInteger(stimulus - kFirstSmellPeak);
    if (static_cast<std::size_t>(stimulus) < kStimulusNames.size())
        return wxString::FromUTF8(kStimulusNames[static_cast<std::size_t>(stimulus)]);
    return "Stimulus " + FormatInteger(stimulus);
}

wxString LearningOutcomeText(std::int32_t outcome) {
    return TableText(kLearningOutcomes, outcome, "Outcome");
}

wxString StimulusDeliveryText(std::int32_t delivery) {
    return TableText(kDeliveries, delivery, "Delivery");
}

wxString ScriptOutcomeText(std::int32_t outcome) {
    return TableText(kScriptOutcomes, outcome, "Outcome");
}

wxString CreatureStateName(std::int32_t state) {
    return TableText(kCreatureStates, state, "State");
}

wxString StateChangeCauseName(std::int32_t cause) {
    return TableText(kStateChangeCauses, cause, "Cause");
}

// Any number outside 0 to 7 reads "None", without the number that the other tables would show.
wxString InvoluntaryActionName(std::int32_t action) {
    return TableTextOr(kInvoluntaryActions, action, "None");
}

wxString LifeStageName(std::int32_t stage) {
    return wxString::FromUTF8(C3LifeStageName(stage));
}

// ScriptEventName gives null for an event it has no name for; the bare number is then shown,
// without brackets.
wxString C3ScriptEventText(std::int32_t event) {
    if (event < 0)
        return "None";
    if (const char* name = ScriptEventName(static_cast<std::uint32_t>(event)))
        return wxString::FromUTF8(name) + " (" + FormatInteger(event) + ")";
    return FormatInteger(event);
}

// The id decides first: 0 means no agent, and the classifier is not looked at. An agent the
// catalogue cannot name is shown by its numbers, so 2 13 5 with id 77 reads "2 13 5 (#77)".
wxString AgentClassifierText(const Catalogue& catalogue, std::uint32_t id, std::int32_t family,
                             std::int32_t genus, std::int32_t species) {
    if (id == 0)
        return "None";
    wxString name = catalogue.AgentName(family, genus, species);
    if (name.empty())
        name = FormatInteger(family) + " " + FormatInteger(genus) + " " + FormatInteger(species);
    return name + " (#" + Unsigned(id) + ")";
}

wxString ScriptOwnerText(const Catalogue& catalogue, const RunningScript& script) {
    // A negative family means there is no classifier to name, so only the owner can be told, and
    // the position is left out. With owner 0 as well, the text is "Engine".
    if (script.family < 0)
        return script.owner == 0 ? wxString("Engine") : "Script owned by #" + Unsigned(script.owner);
    // Built ahead of the lookup because both branches use it, alone or in brackets after the name.
    const wxString classifier = FormatInteger(script.family) + " " + FormatInteger(script.genus) + " " +
                                FormatInteger(script.species) + " " + FormatInteger(script.event);
    wxString text = catalogue.AgentName(script.family, script.genus, script.species);
    if (text.empty()) {
        text = classifier;
    } else {
        // A negative event is no script event number; as unsigned it lies beyond the table.
        if (const char* event = ScriptEventName(static_cast<std::uint32_t>(script.event)))
            text += ": " + wxString::FromUTF8(event);
        text += " (" + classifier + ")";
    }
    // Owner 0 and a negative position are left out. An unnamed script 4 1 2 9 with no owner, at
    // position 30, reads "4 1 2 9, position 30".
    if (script.owner != 0)
        text += ", owner #" + Unsigned(script.owner);
    if (script.position >= 0)
        text += ", position " + FormatInteger(script.position);
    return text;
}

// A lobe the catalogue does not have still gives a usable label: neuron 2 of such a lobe is named
// "Neuron 2" after the token and number.
wxString NeuronLabelText(const Catalogue& catalogue, std::string_view lobeToken, std::int32_t neuron) {
    const std::string token(lobeToken);
    const std::int32_t lobe = catalogue.LobeIndex(token);
    const wxString name = lobe < 0 ? "Neuron " + FormatInteger(neuron) : catalogue.NeuronName(lobe, neuron);
    return DecodeGameText(token) + " " + FormatInteger(neuron) + ": " + name;
}

wxString SignedNumberText(float value) {
    return FourDigits(value, true);
}

wxString NumberText(float value) {
    return FourDigits(value, false);
}

// The comparison is made on the rounded texts, so a difference too small to show counts as none:
// 0.50001 and 0.5 both give "+0.5". A request of 0.5 that moved the concentration by 0.2 reads
// "+0.5 (concentration +0.2)".
wxString RequestedChangeText(float requested, float concentrationChange) {
    const wxString asked = SignedNumberText(requested);
    const wxString came = SignedNumberText(concentrationChange);
    if (asked == came)
        return asked;
    return asked + " (concentration " + came + ")";
}

// The number always follows the name here, unlike in the stimulus rows and summary, which give the
// name alone.
wxString ChemicalWithNumber(const Catalogue& catalogue, std::int32_t chemical) {
    return catalogue.ChemicalName(chemical) + " (" + FormatInteger(chemical) + ")";
}

} // namespace Describe
