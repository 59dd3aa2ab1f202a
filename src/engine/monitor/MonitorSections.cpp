// The ledger, instinct queue and dream knowledge sections of the monitor replies.

#include "engine/monitor/MonitorSections.h"

#include "engine/monitor/MonitorFields.h"

namespace C3Monitor {

using namespace Fields;

namespace {

// The smallest text one entry can take, so that a count is checked against the bytes before
// anything is sized by it.
constexpr std::uint64_t kLedgerEntryBytes = 18;
constexpr std::uint64_t kInstinctEntryBytes = 30;
// Three numbers, each at least one digit and its closing "|": 3 * 2 = 6.
constexpr std::uint64_t kKnowledgeEntryBytes = 6;

// Each marker used here is nine bytes long, so a shorter rest is refused before the prefix is
// compared. On a match the cursor stands at the first header field.
bool Marker(FieldCursor& cursor, std::string_view marker) {
    return cursor.Remaining() > 8 && cursor.ConsumePrefix(marker);
}

// The sign is tested first, as a negative count would become huge in the cast. The limit is a
// division, so no product can overflow: with 61 bytes left and 30 per entry, 61 / 30 = 2, so a
// count of 2 passes and 3 fails. A count of 0 passes even at the end of the text.
bool EntryCount(FieldCursor& cursor, std::int32_t& count, std::uint64_t entryBytes) {
    return IntAtLeast(cursor, count, 0) &&
           static_cast<std::uint64_t>(count) <= cursor.Remaining() / entryBytes;
}

// Only the chemical (0 to 255) and the cause (0 to 15) are range-checked here; the arguments may
// be any integer the cursor can read.
bool LedgerEntryFields(FieldCursor& cursor, LedgerEntry& entry) {
    if (!IntUpTo(cursor, entry.chemical, 255) || !IntUpTo(cursor, entry.cause, 15))
        return false;
    for (auto& arg : entry.args) {
        if (!cursor.NextInt(arg))
            return false;
    }
    return cursor.NextDouble(entry.total) && cursor.NextUInt(entry.changes) &&
           cursor.NextUInt(entry.lastChangeTick);
}

bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
}

} // namespace

bool ParseChemicalLedger(FieldCursor& cursor, ChemicalLedger& out, std::string& error) {
    // Filled locally and moved out only at the end, so a bad entry halfway through leaves the
    // caller's ledger as it was.
    ChemicalLedger ledger;
    std::int32_t count = 0;
    if (!Marker(cursor, "MONCHEM1|") || !UIntWithMore(cursor, ledger.session) ||
        !UIntWithMore(cursor, ledger.worldTick) || !cursor.NextUInt(ledger.engineTick) ||
        !EntryCount(cursor, count, kLedgerEntryBytes))
        return Fail(error, "Invalid chemical ledger header");
    ledger.entries.resize(static_cast<std::size_t>(count));
    for (auto& entry : ledger.entries) {
        if (!LedgerEntryFields(cursor, entry))
            return Fail(error, "Invalid chemical ledger entry");
    }
    out = std::move(ledger);
    error.clear();
    return true;
}

// Writes straight into `out`, so a failure can leave it half filled. ParseInstinctQueue therefore
// passes entries of its local queue, never the caller's.
bool ParseInstinctEntry(FieldCursor& cursor, InstinctEntry& out) {
    for (auto& input : out.inputs) {
        // The token may have up to 4 bytes, with no lower limit tested here. -1 is the lowest
        // neuron number accepted; the lobe number is not limited.
        if (!cursor.NextString(input.lobeToken) || input.lobeToken.size() > 4 ||
            !cursor.NextInt(input.lobe) || !IntAtLeast(cursor, input.neuron, -1))
            return false;
    }
    return cursor.NextInt(out.decision) && cursor.NextInt(out.drive) && cursor.NextFloat(out.amount);
}

bool ParseInstinctQueue(FieldCursor& cursor, InstinctQueue& out, std::string& error) {
    InstinctQueue queue;
    std::int32_t count = 0;
    if (!Marker(cursor, "MONINSQ1|") || !Flag(cursor, queue.processing) ||
        !EntryCount(cursor, count, kInstinctEntryBytes))
        return Fail(error, "Invalid instinct queue header");
    queue.entries.resize(static_cast<std::size_t>(count));
    for (auto& entry : queue.entries) {
        if (!ParseInstinctEntry(cursor, entry))
            return Fail(error, "Invalid instinct queue entry");
    }
    out = std::move(queue);
    error.clear();
    return true;
}

bool ParseDreamKnowledge(FieldCursor& cursor, std::vector<DreamKnowledge>& out, std::string& error) {
    std::int32_t count = 0;
    if (!Marker(cursor, "MONKNOW1|") || !EntryCount(cursor, count, kKnowledgeEntryBytes))
        return Fail(error, "Invalid dream knowledge header");
    std::vector<DreamKnowledge> knowledge(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < knowledge.size(); ++i) {
        auto& entry = knowledge[i];
        // The text carries no drive number; the position stands for it, so the third entry gets
        // drive 2.
        entry.drive = static_cast<std::int32_t>(i);
        if (!cursor.NextInt(entry.attention) || !cursor.NextInt(entry.decision) ||
            !cursor.NextFloat(entry.strength))
            return Fail(error, "Invalid dream knowledge entry");
    }
    out = std::move(knowledge);
    error.clear();
    return true;
}

} // namespace C3Monitor
