// The CAOS scripts the Creatures 3 / Docking Station reader sends, each built line for line: the
// discovery script, the capability probes, the identity guard and the core state script, pause and
// step, and the commands. Every line ends with a line feed unless a builder says otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/CreatureIdentity.h"
#include "engine/model/Vocabulary.h"

// A creature as a guarded script checks it: its identity and the oldest world tick it may have.
struct GuardIdentity {
    CreatureIdentity creature;
    std::int32_t worldTick = 0;
};

// The changed tail's reply: a guarded script that found another creature or world answers exactly this.
inline constexpr std::string_view kChangedReply = "QLCHANGED1";

// "outv " + expression + " outs \"|\"": the engine writes the number and "|".
std::string CaosNumberField(std::string_view expression);

// Targets the creature by unique id and opens two doif blocks that hold only while it exists and its
// moniker, world name and unique id still agree and the world tick is at least the guard's. Leaves
// the creature in va99.
std::string IdentityGuardScript(const GuardIdentity& guard);

// Closes the guard's two blocks, answering "QLCHANGED1" when either did not hold.
std::string ChangedTail();

// Writes "1|" and the agent's family, genus and species (each with "|"), or "0|0|0|0|" when the agent
// expression is null; stores the agent's unique id in `variable` and re-targets va99.
std::string AgentRefBlock(std::string_view agent, std::string_view variable);

// World facts, the roster and the brain specification of the pinned creature, or of the creature
// selected in the game when none is pinned.
std::string DiscoveryScript(const std::optional<CreatureIdentity>& pinned);

// Whether the engine answers `invo` and `mon: sesn`; both guarded.
std::string InvoProbeScript(const GuardIdentity& guard);
std::string MonitorProbeScript(const GuardIdentity& guard);

// The tract part (only with tracts), the creature's core state and every lobe dump, in one exchange.
std::string StateScript(const GuardIdentity& guard, std::size_t lobeCount, bool communityEdition,
                        bool invoSupported, const std::vector<std::int32_t>& tracts);

// TogglePause toggles the pause, any other control pauses and advances one tick; the acknowledgement
// reports the paused state. The last line has no line feed.
std::string PauseOrStepScript(GameControl control);

// The commands. The value texts come from FormatFixed.
std::string SetNeuronStateScript(const GuardIdentity& guard, std::int32_t lobe, std::int32_t neuron,
                                 std::uint32_t variable, std::string_view valueText);
std::string SetChemicalScript(const GuardIdentity& guard, std::int32_t chemical, std::string_view valueText);
std::string ShowPositionScript(std::int32_t x, std::int32_t y);
std::string ShowAgentScript(std::uint32_t agent);
