// The Creatures Evolution Engine's names of its script events (the event numbers of `scrp`), used
// wherever a running script or a monitor event is put into words.
#pragma once

#include <cstdint>

// The engine's name of a script event, or nullptr for a number the engine gives no name (and for
// every number above 255). Several names stand for two numbers (the agent and creature forms).
const char* ScriptEventName(std::uint32_t event);
