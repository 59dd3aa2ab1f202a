#pragma once
// How the Creatures 1 engine takes a macro: it refuses one of more than 100,000 commands (a command
// inside a REPS block counting once per repetition) and sends no more than 1,000,000 bytes of reply.

#include "standin/classic/ClassicCaos.h"

#include <cstdint>
#include <string_view>

namespace Standin::Classic {

constexpr std::uint64_t kC1MaxCommands = 100000;
constexpr std::size_t kC1MaxReplyBytes = 1000000;

// The commands of a macro as the engine counts them: commas outside square brackets end a command, and
// "reps N" multiplies the commands up to its "repe" by N (a count that is not a number, by 1).
std::uint64_t C1CommandCount(std::string_view macro);

// RunMacro within the engine's limits.
MacroOutcome RunC1Macro(const std::string& macro, const Dialect& dialect, World& world);

} // namespace Standin::Classic
