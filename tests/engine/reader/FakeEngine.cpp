/*
 * Builds the text of a Creatures 3 discovery or state reply from the fields of a World, so a test
 * changes a field and gets a matching reply. The discovery reply is the header, the roster and
 * then the selected creature with its brain specification. Specification and state reply share one
 * brain and version, so they describe the same lobes and tracts.
 */
#include "engine/reader/FakeEngine.h"

namespace ReaderTest {

using StandinDumps::CountedString;
using StandinDumps::NumberField;

std::string World::Header() const {
    return "QLDISC3|" + CountedString(worldName) + CountedString(gameName) + NumberField(paused) +
           NumberField(communityVersion) + NumberField(worldTick);
}

std::string World::Roster() const {
    std::string out;
    for (const RosterEntry& entry : roster)
        out +=
            "ENTRY|" + CountedString(entry.moniker) + CountedString(entry.name) + NumberField(entry.uniqueId);
    return out + "ENDROSTER|";
}

std::string World::Specification() const {
    return StandinDumps::WriteBrainSpecification(brain, version, StandinDumps::SizeForm::Full);
}

std::string World::DiscoveryReply() const {
    std::string out = Header() + Roster();
    if (!selected)
        return out + "NONE";
    // at() throws for a selection past the roster's end.
    const RosterEntry& entry = roster.at(*selected);
    return out + "CREATURE|" + CountedString(entry.moniker) + NumberField(entry.uniqueId) + Specification();
}

StandinDumps::CreatureState World::State() const {
    StandinDumps::CreatureState state;
    // With nothing selected this falls back to the first roster entry.
    const RosterEntry& entry = roster.at(selected.value_or(0));
    state.worldName = worldName;
    state.moniker = entry.moniker;
    state.name = entry.name;
    state.agent = entry.uniqueId;
    state.worldTick = worldTick;
    state.paused = paused;
    state.communityEdition = communityVersion > 0 ? 1 : 0;
    return state;
}

std::string World::StateReply() const {
    return StateReply(State());
}

std::string World::StateReply(const StandinDumps::CreatureState& state) const {
    return StandinDumps::WriteStateReply(state, brain, version);
}

} // namespace ReaderTest
