// The pieces every Creatures 2 macro is made of and every reply is read with: the build header and the
// build-45 gate in front of a macro, the comma-joined form Creatures 2 takes, the check of the reply's
// build header, the "|"-field readers, the in-game identity guards around creature macros, and the
// section markers of capture replies. Macros are built as CAOS lines ended by "\n"; numbers are plain
// decimal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/CreatureIdentity.h"
#include "engine/model/EngineSnapshot.h"

namespace C2Read {

// Put in front of every macro: the reply then starts "QLC2BUILD|" + build + "|".
inline constexpr std::string_view kBuildHeaderScript = "inst\ndde: puts [QLC2BUILD]\ndde: putv vrsn\n";
// The first build with the DDE monitor commands.
inline constexpr std::int32_t kMonitorBuild = 45;
// What a gated macro prints instead of its body on an older build.
inline constexpr std::string_view kUnsupportedMarker = "QLC2UNSUPPORTED";
// A guarded macro's whole reply (after the build header) when its creature or world moved on.
inline constexpr std::string_view kChangedReply = "QLC2CHANGED";
// Creatures 2's answer to a macro it refused; it shows its own error dialog meanwhile.
inline constexpr std::string_view kRefusedReply = "0000";

// The world behind a Creatures 2 socket: its name and the engine's process id, as the socket reports
// them. The invalid identity is an empty name, 0 and false.
struct WorldIdentity {
    std::string world;
    std::uint32_t processId = 0;
    bool valid = false;

    friend bool operator==(const WorldIdentity&, const WorldIdentity&) = default;
};

// The build header, then "doif vrsn ge 45", the body, and the unsupported marker for older builds.
std::string BuildGateScript(const std::string& body);
// The comma-joined form: trailing tabs, line feeds, carriage returns, blanks and commas removed, then every
// line feed a comma.
std::string DdeForm(std::string macro);
// Reads the build from the reply's header into `build` and removes the header. False with a message for
// a missing or malformed header, the unsupported marker, or a gated reply of an old build without it.
bool CheckMonitorBuild(std::string& reply, std::int32_t& build, std::string& error, bool gated);
// The reply ends with "|QLC2UNSUPPORTED".
bool IsUnsupportedReply(std::string_view reply);
// The view is at least as long as the literal and ends with it.
bool EndsWith(std::string_view text, std::string_view literal);

// Reply fields. A cursor is the rest of a reply; each reader moves it only on success unless it says
// otherwise.
//
// The text before the next "|", which must hold no NUL, LF or CR; the cursor moves past the "|".
bool NextReplyField(std::string_view& cursor, std::string& out);
// A field of an optional "-" and at least one digit that fits 32 bits. The cursor moves past the field
// whenever there was one, even when the number is bad.
bool ParseIntField(std::string_view& cursor, std::int32_t& value);
// 1 to 8 hexadecimal digits of a value other than 0, as their 32-bit pattern.
bool ParseHexId(std::string_view text, std::int32_t& value);
// The text up to the earliest of the delimiters (the first listed wins a tie); the cursor moves past the
// text and one more character. Fails, with the cursor moved, when the text holds a NUL.
bool ReadUntilAny(std::string_view& cursor, const std::vector<std::string_view>& delimiters,
                  std::string& out);
// The first roster row whose identity equals `identity` in all three parts, or the end.
std::vector<CreatureEntry>::const_iterator FindRosterEntry(const std::vector<CreatureEntry>& roster,
                                                           const CreatureIdentity& identity);

// The guard of a monitor macro: finds the creature by its unid and opens four conditions (it exists, its
// unid and moniker are the identity's, the world tick has not gone back below `tick`). Throws
// std::runtime_error("Invalid C2 creature moniker") for a moniker that is not 1 to 8 hex digits or is 0.
std::string IdentityCheckScript(const CreatureIdentity& identity, std::int32_t tick);
// A monitor macro in its comma-joined form, made with IdentityCheckScript's guard for the tick `from`,
// changed to the macro made for the tick `to`: true when its guard was found (the first "doif stik ge "
// and `from`, then a comma), false and the macro unchanged otherwise.
bool RetickMacro(std::string& macro, std::int32_t from, std::int32_t to);
// The guard of a stock macro, for builds without the monitor commands: the object exists, is a creature
// (family 4) of the identity's moniker, and the tick has not gone back. Throws "Invalid C2 moniker".
std::string StockIdentityCheckScript(const CreatureIdentity& identity, std::int32_t tick);
// Closes the four conditions of either guard; the first that failed prints "QLC2CHANGED".
std::string ChangedTail();

// Section markers of capture replies: a section's output is followed by "~QL~" + key + "|".
std::string SectionKey(std::string_view name, std::int32_t number);
std::string MarkerLine(std::string_view key);
// The text before the next marker of `key` in `section`, the cursor moved past the marker; false, the
// cursor unchanged, when the marker is not there.
bool SkipToMarker(std::string_view& cursor, std::string_view key, std::string_view& section);
std::string StockBrainErrorText(std::string_view reply);
// name + ":" + lobe + ":" + neuron, as in "MNRN:3:17".
std::string NeuronSectionKey(std::string_view name, std::int32_t lobe, std::int32_t neuron);
// A new creature record of Creatures 2: everything empty or 0 but the action and reflex, -1.
std::shared_ptr<C2Monitor::Snapshot> MakeC2MonitorSnapshot();

// The failed reading: RefreshFailed, the creature part reset with the message, no brain, no Creatures 2
// records, roster or world text; the working snapshot is copied to the output.
void FailReading(EngineSnapshot& working, EngineSnapshot& output, const std::string& message);
// The reading that asks the user to choose one of several Creatures 2 sockets: ChooseEngine with the engine
// choices the working snapshot holds.
void PortChoice(EngineSnapshot& working, EngineSnapshot& output);

} // namespace C2Read
