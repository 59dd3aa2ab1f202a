/*
 * Builds the macro texts sent to Creatures 2 and takes its bar-separated replies apart. A body
 * starts with an identity check and ends with ChangedTail; BuildGateScript wraps it in a test of
 * the engine's build, and DdeForm turns the lines into the comma-separated form. A gated reply
 * goes through CheckMonitorBuild first, which strips the build header, and is then read from the
 * front by functions that share one moving cursor. The last functions prepare an empty record and
 * the snapshots that stand for a failed reading.
 */
#include "engine/reader/c2/C2Macros.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "engine/model/Vocabulary.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace C2Read {
namespace {

// The moniker's 32-bit value, or the guard's own exception.
std::int32_t GuardMoniker(const CreatureIdentity& identity, const char* message) {
    // The throw means that a script for a malformed moniker is not built at all; callers must be
    // ready for the exception.
    std::int32_t moniker = 0;
    if (!ParseHexId(identity.moniker, moniker)) {
        throw std::runtime_error(message);
    }
    return moniker;
}

} // namespace

// Made in one allocation: a capture's body runs to kilobytes, and each join of a growing text would
// copy it again.
std::string BuildGateScript(const std::string& body) {
    constexpr std::string_view gate = "doif vrsn ge ";
    constexpr std::string_view tail = "else\ndde: puts [QLC2UNSUPPORTED]\nendi\n";
    const std::string build = DecimalText(kMonitorBuild);
    std::string script;
    script.reserve(kBuildHeaderScript.size() + gate.size() + build.size() + 1 + body.size() + tail.size());
    script.append(kBuildHeaderScript).append(gate).append(build).append(1, '\n').append(body).append(tail);
    return script;
}

std::string DdeForm(std::string macro) {
    // Separators at the end are removed first, or the last line feed would become a trailing
    // comma.
    while (!macro.empty()) {
        const char last = macro.back();
        if (last != '\t' && last != '\n' && last != '\r' && last != ' ' && last != ',') {
            break;
        }
        macro.pop_back();
    }
    // Eight bytes at a time, each line feed found exactly (no carry between bytes) and turned into a
    // comma by one exclusive or; a loop over the string's own bytes is left byte by byte, as a store to
    // a char might change the string's length.
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Fu;
    char* const data = macro.data();
    const std::size_t size = macro.size();
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + at, 8);
        // A byte that was a line feed becomes zero, and every other byte becomes nonzero.
        const std::uint64_t diff = word ^ (ones * '\n');
        // The high bit of each byte of `diff` that is zero, that is of each line feed.
        const std::uint64_t feeds = ~(((diff & low7) + low7) | diff | low7);
        if (feeds != 0) {
            // The shift leaves 1 in each line feed's byte, and the product puts 0x26 there. Since
            // 0x0A xor 0x26 is 0x2C, the line feed turns into a comma, while bytes with 0 stay as
            // they are.
            word ^= (feeds >> 7) * static_cast<std::uint64_t>('\n' ^ ',');
            std::memcpy(data + at, &word, 8);
        }
    }
    // The last bytes, at most seven, that do not fill a word.
    for (; at < size; ++at) {
        data[at] = data[at] == '\n' ? ',' : data[at];
    }
    return macro;
}

// Checks the header and cuts it from the reply, so that "QLC2BUILD|200|END" gives build 200 and
// leaves "END", provided 200 is new enough for a gated macro. On false the reply keeps its header.
// The build is set as soon as the number is read, even if a later test fails.
bool CheckMonitorBuild(std::string& reply, std::int32_t& build, std::string& error, bool gated) {
    constexpr std::string_view header = "QLC2BUILD|";
    std::string_view cursor(reply);
    std::int32_t value = 0;
    if (reply.size() < 10 || cursor.substr(0, header.size()) != header) {
        error = "Invalid C2 build header";
        return false;
    }
    cursor.remove_prefix(header.size());
    const std::size_t bar = cursor.find('|');
    const std::string_view digits = cursor.substr(0, bar);
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The missing bar must be refused before the rest is taken below, because npos + 1 wraps to 0
    // and would yield the whole text.
    if (bar == std::string_view::npos || digits.empty() || parsed.ec != std::errc() ||
        parsed.ptr != digits.data() + digits.size() || value < 0) {
        error = "Invalid C2 build header";
        return false;
    }
    build = value;
    const std::string_view rest = cursor.substr(bar + 1);
    // The marker comes from the gate's else branch. It makes sense from an older build, but from
    // one that is new enough it contradicts the gate.
    if (rest == kUnsupportedMarker) {
        if (value < kMonitorBuild) {
            error = "This C2 engine is build " + DecimalText(value) +
                    ". The application needs the DDE monitor commands of build " +
                    DecimalText(kMonitorBuild) + " or later.";
        } else {
            error = "Creatures 2 returned an unexpected reply while checking monitor support.";
        }
        return false;
    }
    // In a gated macro an older build must have answered with the unsupported marker, so any other
    // reply from it is refused.
    if (gated && value < kMonitorBuild) {
        error = "Creatures 2 returned an unexpected reply while checking monitor support.";
        return false;
    }
    // The cursor and the rest are views into the reply and are no longer valid after this erase.
    reply.erase(0, reply.size() - rest.size());
    return true;
}

bool IsUnsupportedReply(std::string_view reply) {
    return EndsWith(reply, "|QLC2UNSUPPORTED");
}

bool EndsWith(std::string_view text, std::string_view literal) {
    return text.size() >= literal.size() && text.substr(text.size() - literal.size()) == literal;
}

namespace {

// Byte loops rather than find_first_of and find_first_not_of, which look each byte up in their set
// with a call of their own: a reading passes a few hundred bytes of fields through these.
bool HoldsLineOrNul(std::string_view field) {
    for (const char c : field) {
        if (c == '\0' || c == '\n' || c == '\r') {
            return true;
        }
    }
    return false;
}

bool AllDecimal(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool AllHex(std::string_view text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Takes the text up to the next bar, which must be there, so a last field without one is not read.
// On failure neither the cursor nor the result changes.
bool NextReplyField(std::string_view& cursor, std::string& out) {
    const std::size_t bar = cursor.find('|');
    if (bar == std::string_view::npos) {
        return false;
    }
    const std::string_view field = cursor.substr(0, bar);
    if (HoldsLineOrNul(field)) {
        return false;
    }
    out.assign(field);
    cursor.remove_prefix(bar + 1);
    return true;
}

// Reads a decimal field with an optional minus sign. The value is set on success alone, but the
// cursor has already passed a field that turns out not to be a number, so a caller cannot try that
// field again.
bool ParseIntField(std::string_view& cursor, std::int32_t& value) {
    const std::size_t bar = cursor.find('|');
    if (bar == std::string_view::npos) {
        return false;
    }
    const std::string_view field = cursor.substr(0, bar);
    if (HoldsLineOrNul(field)) {
        return false;
    }
    cursor.remove_prefix(bar + 1);
    const std::size_t digitsAt = !field.empty() && field[0] == '-' ? 1 : 0;
    if (field.size() == digitsAt || !AllDecimal(field.substr(digitsAt))) {
        return false;
    }
    // Parsed in 64 bits so that the range can be tested: 2147483648 is read and then refused
    // instead of wrapping.
    std::int64_t parsed = 0;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), parsed);
    if (result.ec != std::errc() || result.ptr != field.data() + field.size() ||
        parsed < std::numeric_limits<std::int32_t>::min() ||
        parsed > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    value = static_cast<std::int32_t>(parsed);
    return true;
}

// Takes one to eight hexadecimal digits without a prefix and refuses zero. The 32 bits are kept as
// they are, so "FFFFFFFF" gives -1.
bool ParseHexId(std::string_view text, std::int32_t& value) {
    if (text.empty() || text.size() > 8 || !AllHex(text)) {
        return false;
    }
    std::uint32_t parsed = 0;
    std::from_chars(text.data(), text.data() + text.size(), parsed, 16);
    if (parsed == 0) {
        return false;
    }
    value = static_cast<std::int32_t>(parsed);
    return true;
}

bool ReadUntilAny(std::string_view& cursor, const std::vector<std::string_view>& delimiters,
                  std::string& out) {
    std::size_t earliest = std::string_view::npos;
    for (const std::string_view delimiter : delimiters) {
        const std::size_t at = cursor.find(delimiter);
        // A delimiter that is not found gives npos, the largest value, and so cannot become the
        // earliest.
        if (at < earliest) {
            earliest = at;
        }
    }
    if (earliest == std::string_view::npos) {
        return false;
    }
    out.assign(cursor.substr(0, earliest));
    // One character is passed whatever the delimiter's length, so the rest of a longer one stays
    // at the cursor.
    cursor.remove_prefix(std::min(cursor.size(), earliest + 1));
    // With a NUL in the text the result is false, although the cursor and the output have already
    // changed.
    return out.find('\0') == std::string::npos;
}

std::vector<CreatureEntry>::const_iterator FindRosterEntry(const std::vector<CreatureEntry>& roster,
                                                           const CreatureIdentity& identity) {
    return std::find_if(roster.begin(), roster.end(),
                        [&](const CreatureEntry& entry) { return entry.identity == identity; });
}

// Opens exactly four conditions: the creature exists, its number and moniker match, and the tick
// has not gone back. The body follows inside them, and ChangedTail must close all four.
std::string IdentityCheckScript(const CreatureIdentity& identity, std::int32_t tick) {
    const std::int32_t moniker = GuardMoniker(identity, "Invalid C2 creature moniker");
    const std::string unid = DecimalText(identity.uniqueId);
    return "setv va00 agnt " + unid + "\ndoif va00 ne 0\ntarg va00\ndoif unid eq " + unid +
           "\ndoif monk eq " + DecimalText(moniker) + "\ndoif stik ge " + DecimalText(tick) + "\n";
}

// Works on the form DdeForm makes, where a comma follows the number. Changes the first tick guard,
// and leaves the macro alone if that guard does not hold the expected tick.
bool RetickMacro(std::string& macro, std::int32_t from, std::int32_t to) {
    constexpr std::string_view guard = "doif stik ge ";
    const std::size_t at = macro.find(guard);
    if (at == std::string::npos) {
        return false;
    }
    const std::string old = DecimalText(from);
    const std::size_t digits = at + guard.size();
    // The comma test keeps a tick of 51 from matching the start of 512. The size is tested before
    // the character is read.
    if (macro.compare(digits, old.size(), old) != 0 || macro.size() <= digits + old.size() ||
        macro[digits + old.size()] != ',') {
        return false;
    }
    macro.replace(digits, old.size(), DecimalText(to));
    return true;
}

// Also leaves four conditions open for ChangedTail, but tests for the creature directly instead of
// through a variable.
std::string StockIdentityCheckScript(const CreatureIdentity& identity, std::int32_t tick) {
    const std::int32_t moniker = GuardMoniker(identity, "Invalid C2 moniker");
    const std::string unid = DecimalText(identity.uniqueId);
    return "doif xist " + unid + " eq 1\ntarg " + unid + "\ndoif fmly eq 4\ndoif monk eq " +
           DecimalText(moniker) + "\ndoif stik ge " + DecimalText(tick) + "\n";
}

std::string ChangedTail() {
    std::string tail;
    // One else branch for each open condition of an identity check, so whichever test fails, the
    // changed marker is put out. A condition added to the checks needs another round here.
    for (int i = 0; i < 4; ++i) {
        tail += "else\ndde: puts [QLC2CHANGED]\nendi\n";
    }
    return tail;
}

std::string SectionKey(std::string_view name, std::int32_t number) {
    return std::string(name) + ":" + DecimalText(number);
}

std::string MarkerLine(std::string_view key) {
    return "dde: puts [~QL~" + std::string(key) + "]\n";
}

// Hands back the text before the marker and moves the cursor past it. The bar at the marker's end
// keeps "LINKS:1" from being found in "LINKS:10". If the marker is absent, nothing changes.
bool SkipToMarker(std::string_view& cursor, std::string_view key, std::string_view& section) {
    const std::string marker = "~QL~" + std::string(key) + "|";
    const std::size_t at = cursor.find(marker);
    if (at == std::string_view::npos) {
        return false;
    }
    section = cursor.substr(0, at);
    cursor.remove_prefix(at + marker.size());
    return true;
}

std::string StockBrainErrorText(std::string_view reply) {
    return reply == kChangedReply ? "C2 creature changed while reading its brain"
                                  : "Invalid stock C2 brain reply";
}

std::string NeuronSectionKey(std::string_view name, std::int32_t lobe, std::int32_t neuron) {
    return std::string(name) + ":" + DecimalText(lobe) + ":" + DecimalText(neuron);
}

std::shared_ptr<C2Monitor::Snapshot> MakeC2MonitorSnapshot() {
    auto record = std::make_shared<C2Monitor::Snapshot>();
    record->game = GameKind::Creatures2;
    record->decision = -1;
    record->involuntary = -1;
    return record;
}

// Clears what belonged to the creature and world but leaves other fields, such as the paused
// state, as they were. The output is a copy, so the working snapshot can still be used, as
// PortChoice does.
void FailReading(EngineSnapshot& working, EngineSnapshot& output, const std::string& message) {
    working.status = SnapshotStatus::RefreshFailed;
    ResetSnapshotWithError(working.creature, message);
    working.brain = BrainModel();
    working.classicDetails.reset();
    working.creatureRecord.reset();
    working.roster.clear();
    working.worldName.clear();
    output = working;
}

void PortChoice(EngineSnapshot& working, EngineSnapshot& output) {
    // Takes the failed copy, so that the real output is written once, with the choice status
    // already in place.
    EngineSnapshot discarded;
    FailReading(working, discarded, "Select a C2 engine socket port");
    working.status = SnapshotStatus::ChooseEngine;
    working.paused.reset();
    output = working;
}

} // namespace C2Read
