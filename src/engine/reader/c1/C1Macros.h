#pragma once
// The Creatures 1 DDE macros the reader sends, and the command count that keeps a macro inside what
// the engine will run. A macro is one text of CAOS commands separated by commas; a comma inside
// square brackets belongs to its command (the text of a `dde: puts`).

#include <cstdint>
#include <string>
#include <string_view>

namespace C1Macros {

// The engine refuses a macro of more commands, and sends no longer a reply than this.
constexpr std::uint64_t kMaxCommands = 100000;
constexpr std::uint64_t kMaxReplyBytes = 1000000;
// The first build that answers the monitor commands and `dde: mnam`.
constexpr std::int32_t kMonitorBuild = 6;

// Aims the rest of a macro at one creature: leaves its handle in `var0` (0 when no creature has it) and,
// when found, makes it the target. The caller follows with its commands and `C1CreatureMissing`.
std::string C1TargetPreamble(std::int32_t handle);
// Ends a macro aimed at one creature: a creature missing from the game answers "QLC1GONE".
constexpr std::string_view kCreatureMissing = "else,dde: puts [QLC1GONE],endi";
// The preamble, the commands (each ended by ","), then the missing-creature branch.
std::string PerCreatureMacro(std::int32_t handle, std::string_view commands);

// Wraps a macro body that needs the monitor commands, so that an older engine answers with a marker
// instead of failing.
std::string BuildGateScript(std::string_view body);
// Switches the engine's monitor off; sent when the reader goes.
std::string MonitorOffMacro();

// The world's values and every creature with its handle, genus, dead flag and, from build 6, name.
std::string DiscoveryMacro();
// The creature's moniker, asked by handle.
std::string MonikerMacro(std::int32_t handle);
// The game's creature overview table.
std::string OverviewMacro();
// The state values, drives, chemicals, carrier and attention of one creature (engines before build 6).
std::string CoreMacro(std::int32_t handle);

// The commands the engine runs for the macro, counting each command inside a REPS block once per
// repetition. Throws std::invalid_argument when a REPS count is not a literal number.
std::uint64_t CountCommands(std::string_view macro);

} // namespace C1Macros
