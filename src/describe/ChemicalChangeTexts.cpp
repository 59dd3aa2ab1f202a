/*
 * Turns one ledger entry into a phrase that names what changed a chemical. The entry's cause picks
 * the wording, and its four arguments supply numbers whose meaning depends on that cause. Stimuli
 * and scripts are named through the shared vocabulary and the catalogue, organ causes are built
 * from bare numbers, and causes without arguments take a fixed phrase from the table. A number
 * that neither the switch nor the table covers still gets a text.
 */
#include "describe/ChemicalChangeTexts.h"

#include "describe/C3Vocabulary.h"
#include "engine/model/C3MonitorSections.h"
#include "labels/Catalogue.h"
#include "labels/NumberFormat.h"

#include <array>

namespace Describe {
namespace {

using InspectorUi::FormatInteger;

// The kinds whose text is one fixed phrase, by kind; nullptr where the values make the text.
constexpr std::array<const char*, 16> kFixedCauses = {"Unattributed",
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      nullptr,
                                                      "Half-life decay",
                                                      "Smell from the room's CAs",
                                                      "Instinct processing signal",
                                                      "Initial concentration gene",
                                                      "Restored from a dump (PLMU)",
                                                      "Engine"};

// The arguments are in the order family, genus, species, event. Owner and position keep their
// defaults (0 and -1), because all four values are used up by the classifier and the event.
wxString ScriptText(const Catalogue& catalogue, const std::array<std::int32_t, 4>& values) {
    RunningScript script;
    script.family = values[0];
    script.genus = values[1];
    script.species = values[2];
    script.event = values[3];
    return ScriptOwnerText(catalogue, script);
}

} // namespace

wxString ChemicalChangeCauseText(const Catalogue& catalogue, const C3Monitor::LedgerEntry& source) {
    using Cause = C3Monitor::LedgerEntry::Cause;
    const std::array<std::int32_t, 4>& values = source.args;
    const auto kind = static_cast<std::uint32_t>(source.cause);
    switch (kind) {
    case Cause::Stimulus: {
        wxString agent = catalogue.AgentName(values[1], values[2], values[3]);
        // Without a catalogue name the agent appears as its three classifier numbers, such as "2
        // 11 5".
        if (agent.empty())
            agent =
                FormatInteger(values[1]) + " " + FormatInteger(values[2]) + " " + FormatInteger(values[3]);
        // A stimulus beyond the named ones is already called "Stimulus N": not "Stimulus: Stimulus N".
        const wxString stimulus = C3StimulusName(values[0]);
        // Recognised by comparing texts, so this has to match the wording of C3StimulusName
        // exactly. Stimulus 120 comes back as "Stimulus 120" and stays as it is, while a named one
        // gets the prefix.
        const bool numbered = stimulus == "Stimulus " + FormatInteger(values[0]);
        return (numbered ? stimulus : "Stimulus: " + stimulus) + " from " + agent;
    }
    case Cause::ScriptChem:
        return "CHEM by " + ScriptText(catalogue, values);
    case Cause::ScriptDriv:
        return "DRIV by " + ScriptText(catalogue, values);
    case Cause::Neuroemitter:
        return "Neuroemitter " + FormatInteger(values[0]);
    case Cause::OrganReaction:
        // The organ is the first argument and the reaction the second, the reverse of the phrase:
        // 2 and 7 give "Reaction 7 in organ 2".
        return "Reaction " + FormatInteger(values[1]) + " in organ " + FormatInteger(values[0]);
    case Cause::OrganEmitter:
        return "Emitter " + FormatInteger(values[1]) + " in organ " + FormatInteger(values[0]);
    case Cause::OrganInjury:
        return "Injury to organ " + FormatInteger(values[0]);
    case Cause::OrganRepair:
        return "Repair of organ " + FormatInteger(values[0]);
    case Cause::OrganAtpUse:
        return "ATP use by organ " + FormatInteger(values[0]);
    default:
        // The unsigned kind lets one size check bound the index at both ends, since a negative
        // number would convert to a very large one. The null check keeps an entry without a fixed
        // phrase from being made into a string.
        if (kind < kFixedCauses.size() && kFixedCauses[kind] != nullptr)
            return kFixedCauses[kind];
        return "Source " + FormatInteger(source.cause);
    }
}

} // namespace Describe
