#pragma once
// The scripts a Creatures 3 / Docking Station reader sends, line for line, for the stand-in's tests:
// discovery, the identity guard and state script, the capability probes, pause and step, and the
// commands. Kept as literal lines, so that the tests show exactly what the interpreter must run.

#include <cstdint>
#include <string>
#include <vector>

namespace StandinTest {

struct Identity {
    std::string world;
    std::string moniker;
    std::int32_t unid = 0;
    std::int32_t tick = 0;
};

std::string Lines(const std::vector<std::string>& lines, bool lastLineFeed = true);
std::string Quote(const std::string& text);
std::string Counted(const std::string& expression);
std::string Number(const std::string& expression);

std::string DiscoveryScript(const Identity* pinned = nullptr);
std::string Guard(const Identity& identity);
std::string ChangedTail();
std::string StateScript(const Identity& identity, int lobes, bool communityEdition, bool invo,
                        const std::vector<int>& tracts = {});
std::string InvoProbe(const Identity& identity);
std::string MonitorProbe(const Identity& identity);
std::string PauseToggleScript();
std::string StepScript();
std::string SetNeuronScript(const Identity& identity, int lobe, int neuron, int state,
                            const std::string& value);
std::string SetChemicalScript(const Identity& identity, int chemical, const std::string& value);
std::string CameraToPositionScript(int x, int y);
std::string CameraToAgentScript(std::uint32_t agent);

} // namespace StandinTest
