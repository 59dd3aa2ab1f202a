#pragma once
// The running engines offered for choice: each reachable RunningEngine as an EngineChoice.

#include "engine/connection/EngineDiscovery.h"
#include "engine/model/EngineChoice.h"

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

} // namespace CreatureConnection
