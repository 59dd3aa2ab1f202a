#pragma once
// The running engines offered for choice: each reachable RunningEngine as an EngineChoice.

#include "engine/connection/EngineDiscovery.h"
#include "engine/model/EngineChoice.h"

#include <optional>
#include <string>
#include <vector>

namespace CreatureConnection {

// A narrow text of this system (a folder or machine.cfg value) as text: UTF-8 when it is valid UTF-8,
// else Windows-1252, the encoding of a machine.cfg written on Windows.
wxString NarrowToText(const std::string& bytes);

// port 0, empty world, the engine's game name and folder.
EngineChoice EngineChoiceFor(const RunningEngine& engine);
// One choice per reachable engine, in the given order; the others are dropped.
std::vector<EngineChoice> ReachableEngineChoices(const std::vector<RunningEngine>& engines);

// The engine that answers on the TCP port of the port file, as a choice: that port, the game name it
// gives (gnam), and the folder of the process listening there. Nothing when no engine answers there, or
// when the process listening there is one of the reachable `engines`, already offered through its
// shared memory.
std::optional<EngineChoice> EngineOnThePortFile(const std::vector<RunningEngine>& engines);

// Every engine found, whatever the transport that reaches it: the reachable ones in the given order,
// then the one on the port file's TCP port.
std::vector<EngineChoice> EngineChoicesOverEveryTransport(const std::vector<RunningEngine>& engines);

} // namespace CreatureConnection
