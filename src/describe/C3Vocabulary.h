// The words for what a Creatures 3 / Docking Station monitor reports about a creature: names of
// stimuli, involuntary actions, life stages and creature states, the texts of learning, delivery and
// script outcomes, and the texts for an agent, the running script and a neuron. The summary line, the
// field rows, the event log export and the tabs all build from these, so one event reads the same
// everywhere. None fails: a number no table covers gets a numbered text.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <string_view>

class Catalogue;

namespace Describe {

// What was running when an event happened; family -1 (and the other three -1 with it) when no agent
// script ran.
struct RunningScript {
    std::int32_t family = -1;
    std::int32_t genus = -1;
    std::int32_t species = -1;
    std::int32_t event = -1;
    std::uint32_t owner = 0;    // unique id of the agent whose script it is; 0 none
    std::int32_t position = -1; // -1 unknown
};

// The four-letter code of an event kind ("STIM" ... "RWRD"); "????" for a kind beyond the eleven.
wxString C3EventKindCode(std::size_t kind);

// Any negative number is a script-generated stimulus; above 98 "Stimulus N".
wxString C3StimulusName(std::int32_t stimulus);
wxString LearningOutcomeText(std::int32_t outcome);
wxString StimulusDeliveryText(std::int32_t delivery);
wxString ScriptOutcomeText(std::int32_t outcome);
wxString CreatureStateName(std::int32_t state); // state 0 is the zombie state
wxString StateChangeCauseName(std::int32_t cause);
wxString InvoluntaryActionName(std::int32_t action); // "None" outside 0..7
wxString LifeStageName(std::int32_t stage);          // "Unknown" outside 0..7

// "None" for a negative event, "Timer (9)" for a named one, the bare number otherwise.
wxString C3ScriptEventText(std::int32_t event);

// "None" for id 0; else the catalogue's agent name (or "family genus species") and " (#id)".
wxString AgentClassifierText(const Catalogue& catalogue, std::uint32_t id, std::int32_t family,
                             std::int32_t genus, std::int32_t species);
wxString ScriptOwnerText(const Catalogue& catalogue, const RunningScript& script);
// "decn 3: Rest": the token, the number and the catalogue's name of the neuron in the token's lobe.
wxString NeuronLabelText(const Catalogue& catalogue, std::string_view lobeToken, std::int32_t neuron);

// Real numbers of the events at four significant digits, the changes always with their sign.
wxString SignedNumberText(float value); // "%+.4g"
wxString NumberText(float value);       // "%.4g"
// "+0.5", or "+0.5 (concentration +0.25)" when the change that resulted reads differently.
wxString RequestedChangeText(float requested, float concentrationChange);
// "Glucose (3)".
wxString ChemicalWithNumber(const Catalogue& catalogue, std::int32_t chemical);

} // namespace Describe
