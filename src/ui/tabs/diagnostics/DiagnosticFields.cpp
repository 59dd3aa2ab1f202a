/*
 * Turns one engine snapshot into a flat list of field and value texts. BuildDiagnosticRows writes
 * a common head, then either ends with a message row when the creature part is not valid or passes
 * the same vector on to one of three per-game functions. The Creatures 1 and 2 functions need
 * their own record besides the general creature data and return early without it; both can also
 * append the state of an event-stream capture. The small helpers above them turn raw numbers and
 * bytes into text. No state survives a call, and the order of the Add calls is the order of the
 * rows.
 */
#include "ui/tabs/diagnostics/DiagnosticFields.h"
#include "labels/NumberFormat.h"

#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/GameLabels.h"
#include "labels/Utf8.h"

#include <array>
#include <optional>
#include <string>

namespace {

// The classic event parser keeps at most this many bytes of a rejected record.
constexpr std::size_t kRejectedRecordLimit = 2048;

// Appends without looking for an equal field name, so a name may occur twice in one list.
void Add(DiagnosticRows& rows, const wxString& field, const wxString& value) {
    rows.emplace_back(field, value);
}

// Takes the value unsigned, because FormatInt's signed 32-bit parameter would turn 4294967295 into
// -1.
wxString Unsigned(std::uint32_t value) {
    return InspectorUi::FormatInteger(value);
}

// For 64-bit counts, which the 32-bit helpers would cut short.
wxString Counter(std::uint64_t value) {
    return wxString::FromAscii(InspectorUi::DecimalText(value).c_str());
}

wxString Flag(bool set) {
    return set ? "Yes" : "No";
}

// Keeps three states apart: an empty optional means the value is not known, which must not read as
// "No".
wxString OptionalFlag(const std::optional<bool>& value) {
    if (!value)
        return "Unavailable";
    return Flag(*value);
}

// Only 0 means no agent; a negative ID is still printed as a number.
wxString AgentId(std::int32_t id) {
    return id == 0 ? wxString("None") : FormatInt(id);
}

// Shows the byte unscaled next to its maximum, so 128 reads "128 / 255".
wxString RawByte(std::uint8_t value) {
    return InspectorUi::FormatInteger(value) + " / 255";
}

wxString Labelled(const wxString& label, std::int32_t number) {
    return label + " (" + InspectorUi::FormatInteger(number) + ")";
}

// The creature texts already end in their number; it is added only when it is another one.
wxString LabelledOnce(const wxString& text, std::int32_t number) {
    // With number 5, "Rest (5)" stays as it is; with number 7 it becomes "Rest (5) (7)", so a
    // disagreement between the two sources stays visible.
    return text.EndsWith(" (" + InspectorUi::FormatInteger(number) + ")") ? text : Labelled(text, number);
}

// Engine text proper: bytes that are not UTF-8 give an empty text.
wxString EngineText(const std::string& bytes) {
    return DecodeUtf8(bytes).value_or(wxString());
}

// Unlike EngineText, this goes through FromEngineText and so falls back to Windows-1252 when the
// bytes are not UTF-8.
wxString WorldText(const std::string& bytes) {
    return FromEngineText(bytes.data(), bytes.size());
}

// Label files are UTF-8; a hand-edited one in Windows-1252 still shows its words.
wxString LabelText(const std::string& bytes) {
    return DecodeGameText(bytes);
}

wxString Triple(std::int32_t a, std::int32_t b, std::int32_t c) {
    return InspectorUi::FormatInteger(a) + " " + InspectorUi::FormatInteger(b) + " " +
           InspectorUi::FormatInteger(c);
}

// The engines that answer the native monitor fields.
bool NativeFields(const EngineSnapshot& snapshot) {
    // Tests the snapshot's own game and build, not creature.game. Any game other than these two
    // gives false.
    return (snapshot.game == GameKind::Creatures1 && snapshot.engineBuild >= 6) ||
           (snapshot.game == GameKind::Creatures2 && snapshot.engineBuild >= 45);
}

// The default branch takes every status without a case, so a newly added status reads "Refresh
// failed" until it gets its own text.
wxString RefreshStatusText(SnapshotStatus status) {
    switch (status) {
    case SnapshotStatus::WaitingForEngine:
        return "Waiting for engine";
    case SnapshotStatus::CreatureData:
        return "Creature data received";
    case SnapshotStatus::NoCreature:
        return "No creature available";
    case SnapshotStatus::ChooseEngine:
        return "Select an engine";
    default:
        return "Refresh failed";
    }
}

// Drops a UTF-8 sequence that the parser's byte limit cut in two, so that the last character lost
// does not make the whole record unreadable.
std::string WithoutCutSequence(std::string bytes) {
    // Walks back from the end to the last byte that can start a character. Ending in E2 82, it
    // passes 82, stops at E2 with back = 2, finds that E2 needs 3 bytes and removes both. Ending
    // in E2 82 AC, it stops with back = 3 and keeps everything.
    std::size_t start = bytes.size();
    std::size_t back = 0;
    // A UTF-8 sequence has at most four bytes, so looking further back cannot find the start of a
    // cut one. An empty string skips the loop.
    while (start > 0 && back < 4) {
        --start;
        ++back;
        const auto byte = static_cast<unsigned char>(bytes[start]);
        // Continuation bytes have the bit pattern 10xxxxxx; the first byte without it is either
        // ASCII or a lead byte and ends the search.
        if ((byte & 0xC0) != 0x80) {
            // The lead byte alone tells the length of its sequence; the ranges are tested from the
            // highest down, so each test needs only a lower bound.
            std::size_t length = 1;
            if (byte >= 0xF0)
                length = 4;
            else if (byte >= 0xE0)
                length = 3;
            else if (byte >= 0xC0)
                length = 2;
            // Here back counts the bytes present from the lead byte to the end. Fewer than the
            // lead byte announces means the sequence was cut; the lead byte goes too, since it
            // cannot be decoded alone.
            if (byte >= 0xC0 && back < length)
                bytes.resize(start);
            break;
        }
    }
    // Bytes that are invalid for another reason, such as four continuation bytes in a row, come
    // back unchanged.
    return bytes;
}

// Printable ASCII as it is, anything else as upper-case hexadecimal.
wxString LobeDisplayName(const std::string& name) {
    // One byte outside 0x20 to 0x7E switches the whole name to hexadecimal: "attn" stays "attn",
    // while the bytes 01 AB become "0x01AB". An empty name counts as printable and gives an empty
    // text.
    bool printable = true;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E) {
            printable = false;
            break;
        }
    }
    if (printable)
        return wxString::FromAscii(name.c_str(), name.size());
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex = "0x";
    for (const char c : name) {
        // Plain char may be signed; without the cast a byte of 0x80 or more could become negative
        // and index outside kDigits.
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return wxString::FromAscii(hex.c_str(), hex.size());
}

// Any number other than 1 and 2, 0 included, counts as not known.
wxString SexName(std::int32_t sex) {
    if (sex == 1)
        return "Male";
    if (sex == 2)
        return "Female";
    return "Unavailable";
}

// The row count follows the array's own length, so the drive arrays of both classic records can be
// passed whatever their sizes. Numbering starts at 0.
template <std::size_t N>
void AddDriveRows(DiagnosticRows& rows, const Catalogue& catalogue,
                  const std::array<std::uint8_t, N>& drives) {
    for (std::size_t d = 0; d < N; ++d) {
        const auto number = static_cast<std::int32_t>(d);
        Add(rows, "Drive " + InspectorUi::FormatInteger(number) + ": " + catalogue.DriveName(number),
            RawByte(drives[d]));
    }
}

// Writes a row for all 256 numbers, from 0 to 255, even where the byte is 0, so these rows stay
// the same in number from one snapshot to the next.
void AddChemicalRows(DiagnosticRows& rows, const Catalogue& catalogue,
                     const std::array<std::uint8_t, 256>& chemicals) {
    for (std::size_t c = 0; c < chemicals.size(); ++c)
        Add(rows,
            wxString::Format("Chemical %llu: %s", static_cast<unsigned long long>(c),
                             catalogue.ChemicalName(static_cast<std::int32_t>(c))),
            RawByte(chemicals[c]));
}

// The classic records are labelled by position, counted from 0; the Creatures 3 block uses the
// lobe's tag instead. The cast makes the argument match %llu where size_t is of another type.
wxString LobeField(std::size_t index) {
    return wxString::Format("Lobe %llu", static_cast<unsigned long long>(index));
}

} // namespace

wxString FormatInt(std::int32_t value) {
    return InspectorUi::FormatInteger(value);
}

wxString FromEngineText(const char* text, std::size_t length) {
    // The null test must come first: building a std::string from a null pointer with a non-zero
    // length is undefined behaviour.
    if (text == nullptr || length == 0)
        return wxString();
    return DecodeGameText(std::string(text, length));
}

DiagnosticRows BuildDiagnosticRows(const EngineSnapshot* snapshot) {
    DiagnosticRows rows;
    if (snapshot == nullptr) {
        Add(rows, "Refresh status", "Waiting for current creature data");
        return rows;
    }
    // A full Creatures 1 or 2 list has a row per drive and chemical.
    rows.reserve(320);
    Add(rows, "Refresh status", RefreshStatusText(snapshot->status));
    Add(rows, "World", WorldText(snapshot->worldName));
    Add(rows, "Selection", snapshot->pinned ? "Pinned creature" : "Follow game selection");
    // The pause state is optional, so this row can read "Unavailable".
    Add(rows, "Simulation paused", OptionalFlag(snapshot->paused));
    Add(rows, "Snapshot sequence", Counter(snapshot->sequence));
    // This row exists only while there is an error, so the rows after it move by one when it comes
    // or goes. Code that follows a row between snapshots must go by its field name, not its index.
    if (!snapshot->controlError.empty())
        Add(rows, "Control error", EngineText(snapshot->controlError));

    const CreatureSnapshot& creature = snapshot->creature;
    // The per-game functions read the creature's fields without testing valid again, so an invalid
    // creature has to end here, with the summary in place of the fields.
    if (!creature.valid) {
        Add(rows, "Message", CreatureStateSummary(creature));
        return rows;
    }
    // The block is chosen by the creature's game, not by snapshot->game. Every value other than
    // Creatures 1 and Creatures 2 lands in the last branch.
    if (creature.game == GameKind::Creatures1)
        AddC1DiagnosticRows(rows, *snapshot);
    else if (creature.game == GameKind::Creatures2)
        AddC2DiagnosticRows(rows, *snapshot);
    else
        AddC3DiagnosticRows(rows, *snapshot);
    return rows;
}

// Works through three sources in turn: the general creature data, the c1Record, and, on builds
// that have it, the monitor record. Drives, chemicals and lobes come last and are taken from the
// c1Record.
void AddC1DiagnosticRows(DiagnosticRows& rows, const EngineSnapshot& snapshot) {
    const CreatureSnapshot& creature = snapshot.creature;
    Add(rows, "Game", "Creatures 1");
    Add(rows, "Creature name", creature.name);
    Add(rows, "Moniker", creature.moniker);
    // Without the record only the three rows above are shown.
    if (!snapshot.c1Record)
        return;
    const C1Data::Snapshot& c1 = *snapshot.c1Record;

    Add(rows, "Engine build (VRSN)", FormatInt(snapshot.engineBuild));
    Add(rows, "Object pointer", FormatInt(static_cast<std::int32_t>(c1.objectPointer)));
    Add(rows, "Selected in game", Flag(c1.selected));
    Add(rows, "Classifier", Triple(c1.family, c1.genus, c1.species));
    Add(rows, "Age stage (CAGE)",
        LabelText(C1AgeLabel(c1.lifeStage)) + " (" + InspectorUi::FormatInteger(c1.lifeStage) + ")");
    Add(rows, "Age (CAMN minutes)", FormatInt(c1.ageMinutes));
    Add(rows, "Dead", Flag(c1.dead != 0));
    Add(rows, "Asleep", Flag(c1.asleep != 0));
    Add(rows, "Highest drive (DRV!)", FormatInt(c1.highestDrive));
    // A child moniker of 0 stands for not pregnant. Any other value is printed in lower-case
    // hexadecimal without a prefix, so 6699 reads "Yes (child moniker 1a2b)".
    Add(rows, "Pregnant (BABY)",
        c1.childMoniker != 0
            ? wxString::Format("Yes (child moniker %x)", static_cast<unsigned int>(c1.childMoniker))
            : wxString("No"));
    Add(rows, "Bounds (POSL POST POSR POSB)",
        wxString::Format("%d %d %d %d", static_cast<int>(c1.boundsLeft), static_cast<int>(c1.boundsTop),
                         static_cast<int>(c1.boundsRight), static_cast<int>(c1.boundsBottom)));
    // Division and remainder truncate toward zero, so a clock the game gave as negative reads -1:-1.
    Add(rows, "World time (HOUR, MINS)",
        wxString::Format("%d:%02d", static_cast<int>(c1.worldTimeMinutes / 60),
                         static_cast<int>(c1.worldTimeMinutes % 60)));
    // Attention, carrier and overview are each left out when not present, rather than shown as
    // zeros that could pass for real values.
    if (c1.attention.present)
        Add(rows, "Attention (ATTN)",
            Triple(c1.attention.family, c1.attention.genus, c1.attention.species) + ", category " +
                InspectorUi::FormatInteger(c1.attention.category));
    if (c1.carrier.present)
        Add(rows, "Carrier (TCAR)", Triple(c1.carrier.family, c1.carrier.genus, c1.carrier.species));
    if (c1.overview.present) {
        const C1Data::Overview& overview = c1.overview;
        Add(rows, "Overview: age", WorldText(overview.ageText));
        Add(rows, "Overview: life force", WorldText(overview.lifeForceText));
        Add(rows, "Overview: health", WorldText(overview.healthText));
        Add(rows, "Overview: pregnancy", WorldText(overview.pregnancyText));
        Add(rows, "Overview: room and position",
            wxString::Format("Room %d at %d, %d", static_cast<int>(overview.room),
                             static_cast<int>(overview.x), static_cast<int>(overview.y)));
    }

    // The same build limit as the Creatures 1 half of NativeFields, plus the monitor record
    // itself, which has the same type for both classic games.
    if (snapshot.game == GameKind::Creatures1 && snapshot.engineBuild >= 6 && snapshot.creatureRecord) {
        const C2Monitor::Snapshot& monitor = *snapshot.creatureRecord;
        Add(rows, "Biological tick (BioTick)", Unsigned(monitor.counter));
        // The text comes from the general creature data and the number from the monitor record;
        // LabelledOnce shows both numbers if they differ.
        Add(rows, "Motor action", LabelledOnce(MotorActionText(creature), monitor.decision));
        // Only a negative number means no reflex; 0 is a valid action number and is printed.
        Add(rows, "Involuntary action (reflex)",
            monitor.involuntary < 0 ? wxString("None") : FormatInt(monitor.involuntary));
        Add(rows, "Dreaming countdown", FormatInt(monitor.dreaming));
        Add(rows, "Instincts queued", FormatInt(monitor.instincts));
        Add(rows, "Target (IT) object address", Unsigned(monitor.attentionTargetId));
        // The context can be absent although the monitor record is there; one row then stands in
        // for the three that depend on it.
        if (monitor.context) {
            const C2Monitor::C2CreatureContext& context = *monitor.context;
            Add(rows, "Can reach target", Flag(context.canReach != 0));
            Add(rows, "Expression",
                Labelled(LabelText(ExpressionLabel(GameKind::Creatures1, context.expression)),
                         context.expression));
            Add(rows, "Direction",
                Labelled(LabelText(DirectionLabel(GameKind::Creatures1, context.direction)),
                         context.direction));
        } else {
            Add(rows, "Monitor context", "Unavailable (reach, expression and direction)");
        }
        // The tick name is only text put before each tick value. Here the capture rows come before
        // the drives; in the Creatures 2 block they close the list.
        if (snapshot.classicDetails)
            AddEventStreamRows(rows, *snapshot.classicDetails, "BioTick");
    }

    Add(rows, "Brain reads in this snapshot", FormatInt(c1.brainReads));
    // The catalogue pointer is dereferenced without a test, here and in the Creatures 2 block, so
    // a snapshot that carries a record must carry a catalogue too.
    AddDriveRows(rows, *snapshot.catalogue, c1.drives);
    AddChemicalRows(rows, *snapshot.catalogue, c1.chemicals);
    for (std::size_t l = 0; l < c1.lobes.size(); ++l)
        Add(rows, LobeField(l),
            wxString::Format("%llu neurons", static_cast<unsigned long long>(c1.lobes[l].size())));
}

// Takes nearly everything from the monitor record. Some rows depend on the engine build and some
// on the optional context, and the two conditions are independent of each other.
void AddC2DiagnosticRows(DiagnosticRows& rows, const EngineSnapshot& snapshot) {
    const CreatureSnapshot& creature = snapshot.creature;
    Add(rows, "Game", "Creatures 2");
    Add(rows, "Creature name", creature.name);
    Add(rows, "Moniker", creature.moniker);
    Add(rows, "Agent ID", FormatInt(creature.uniqueId));
    // One row replaces everything that would come from the record, drives and chemicals included.
    if (!snapshot.creatureRecord) {
        Add(rows, "C2 native fields", "Unavailable");
        return;
    }
    const C2Monitor::Snapshot& monitor = *snapshot.creatureRecord;
    // Decided from the snapshot's build number, while the row below prints the one in the monitor
    // record.
    const bool native = NativeFields(snapshot);

    Add(rows, "Engine build (VRSN)", FormatInt(monitor.engineBuild));
    Add(rows, "World tick (STIK / SysTick)", FormatInt(monitor.worldTick));
    // The age has three outcomes: ticks on a native build, minutes when only those were delivered,
    // and no age row when neither applies. The age stage below is shown in each case.
    if (native) {
        Add(rows, "Biological tick (BioTick)", Unsigned(monitor.counter));
        Add(rows, "Age (live update ticks)", FormatInt(monitor.ageTicks));
    } else if (monitor.hasAgeMinutes) {
        Add(rows, "Age (CAMN minutes)", FormatInt(monitor.ageMinutes));
    }
    Add(rows, "Age stage",
        LabelText(C2Label("ages.txt", monitor.lifeStage, "Age")) + " (" +
            InspectorUi::FormatInteger(monitor.lifeStage) + ")");
    Add(rows, "Sex", Labelled(SexName(monitor.sex), monitor.sex));
    Add(rows, "Creature type", GenusName(creature));
    Add(rows, "Classifier genus (C2)", FormatInt(monitor.classifierGenus));
    Add(rows, "Instincts queued", FormatInt(monitor.instincts));
    Add(rows, "Dead", Flag(monitor.dead != 0));
    Add(rows, "Asleep", Flag(monitor.asleep != 0));
    Add(rows, "Unconscious", Flag(monitor.unconscious != 0));
    // A negative decision drops the row; 0 keeps it.
    if (creature.decision >= 0)
        Add(rows, "Motor action (CurrAction)", MotorActionText(creature));
    if (creature.invoCapable)
        Add(rows, "Involuntary action", ReflexText(creature));
    if (native) {
        Add(rows, "Target ID (IT)", Unsigned(monitor.attentionTargetId));
        Add(rows, "Dreaming", Flag(monitor.dreaming != 0));
        Add(rows, "Zombie", Flag(monitor.zombie != 0));
        // The raw numbers behind the yes-or-no rows above: a death byte of 3 reads "Yes" under
        // "Dead" and 3 here.
        Add(rows, "Death emitter byte", FormatInt(monitor.dead));
        Add(rows, "Sleep byte", FormatInt(monitor.asleep));
        Add(rows, "Unconscious value", FormatInt(monitor.unconscious));
        Add(rows, "Zombie byte", FormatInt(monitor.zombie));
        Add(rows, "Dreaming countdown", FormatInt(monitor.dreaming));
        // The missing context is reported only on native builds; on other builds its rows are left
        // out without a notice.
        if (!monitor.context)
            Add(rows, "C2 context", "Unavailable (attention, reach, expression, direction and carrier)");
    }
    // Not tied to native: a context that is present is shown on any build.
    if (monitor.context) {
        const C2Monitor::C2CreatureContext& context = *monitor.context;
        Add(rows, "Motor attention (IT category)",
            LabelledOnce(MotorAttentionText(creature), context.attentionCategory));
        Add(rows, "Can reach target", Flag(context.canReach != 0));
        Add(rows, "Expression",
            Labelled(LabelText(C2Label("expressions.txt", context.expression, "Expression")),
                     context.expression));
        Add(rows, "Direction",
            Labelled(LabelText(C2Label("directions.txt", context.direction, "Direction")),
                     context.direction));
        Add(rows, "Target classifier",
            Triple(context.targetFamily, context.targetGenus, context.targetSpecies));
        // The carrier rows are written without a test for zero, so an ID of 0 shows as 0 and not
        // as "None".
        Add(rows, "Carrier ID (carrying creature)", Unsigned(context.carrierId));
        Add(rows, "Carrier classifier",
            Triple(context.carrierFamily, context.carrierGenus, context.carrierSpecies));
    }
    // A fixed note, not a reading: the rows that follow show bytes such as 128, not the fraction
    // 0.50 that 128 / 255 gives.
    Add(rows, "Concentration scale",
        "C2 drive and chemical bytes are divided by 255 in the overview and history.");
    AddDriveRows(rows, *snapshot.catalogue, monitor.drives);
    AddChemicalRows(rows, *snapshot.catalogue, monitor.chemicals);
    // Outputs and states are separate arrays in each lobe, so each is counted for itself.
    for (std::size_t l = 0; l < monitor.lobes.size(); ++l)
        Add(rows, LobeField(l),
            wxString::Format("%llu output bytes, %llu state bytes, raw range 0-255",
                             static_cast<unsigned long long>(monitor.lobes[l].outputs.size()),
                             static_cast<unsigned long long>(monitor.lobes[l].states.size())));
    if (snapshot.classicDetails)
        AddEventStreamRows(rows, *snapshot.classicDetails, "world tick");
}

// Reads only the general creature data, so it needs neither a classic record nor the catalogue and
// has no early return. It writes no drive or chemical rows.
void AddC3DiagnosticRows(DiagnosticRows& rows, const EngineSnapshot& snapshot) {
    const CreatureSnapshot& creature = snapshot.creature;
    Add(rows, "Creature name", creature.name);
    Add(rows, "Moniker", creature.moniker);
    Add(rows, "Agent ID", FormatInt(creature.uniqueId));
    Add(rows, "World tick", FormatInt(creature.worldTick));
    Add(rows, "Age", LifeStageText(creature));
    Add(rows, "Sex", SexName(creature.sex));
    Add(rows, "Creature type", GenusName(creature));
    Add(rows, "Biological genus (HIST GNUS)", FormatInt(creature.genus));
    Add(rows, "Brain attention", BrainAttentionText(creature));
    Add(rows, "Motor attention", MotorAttentionText(creature));

    // The brain's attention is the winner of the lobe tagged exactly "attn".
    wxString differs = "No";
    for (const LobeWinner& lobe : creature.lobeWinners) {
        // The comparison is exact and the loop ends at the first match, so a later lobe with the
        // same tag has no effect.
        if (lobe.tag == "attn") {
            // A negative winner means the lobe has none, which does not count as a difference.
            // Winner 3 with attention 5 gives "Yes"; winner -1 with attention 5, or no such lobe
            // at all, leaves "No".
            if (lobe.winner >= 0 && lobe.winner != creature.attention)
                differs = "Yes";
            break;
        }
    }
    Add(rows, "Attention differs", differs);
    Add(rows, "Brain decision", BrainDecisionText(creature));
    Add(rows, "Motor action", MotorActionText(creature));
    // "None" needs both no target and an empty text. A target without a text gives an empty value,
    // and a text is shown even when hasTarget is false.
    Add(rows, "Target agent",
        creature.hasTarget || !creature.targetText.empty() ? creature.targetText : wxString("None"));
    Add(rows, "Target ID", AgentId(creature.targetAgent));
    Add(rows, "Can reach target", Flag(creature.canReach));
    Add(rows, "Running script", creature.scriptText);
    Add(rows, "Carrying", creature.carriedText);
    Add(rows, "Carried agent ID", AgentId(creature.carriedAgent));
    Add(rows, "Instincts queued", FormatInt(creature.instincts));
    if (creature.invoCapable)
        Add(rows, "Involuntary action", ReflexText(creature));
    Add(rows, "Expression", wxString::FromUTF8(C3ExpressionName(creature.expression)));
    Add(rows, "Direction", wxString::FromUTF8(C3DirectionName(creature.direction)));
    Add(rows, "Dead", Flag(creature.dead));
    Add(rows, "Asleep", Flag(creature.asleep));
    Add(rows, "Dreaming", Flag(creature.dreaming));
    Add(rows, "Unconscious", Flag(creature.unconscious));
    Add(rows, "Zombie", Flag(creature.zombie));
    Add(rows, "Mind enabled", Flag(creature.mindEnabled));
    Add(rows, "Motor enabled", Flag(creature.motorEnabled));
    Add(rows, "Community Edition", Flag(creature.communityEdition));
    // One row per lobe, in the order of the vector; tags with unprintable bytes appear in
    // hexadecimal.
    for (const LobeWinner& lobe : creature.lobeWinners)
        Add(rows, "Lobe " + LobeDisplayName(lobe.tag),
            lobe.winner < 0 ? wxString("No winner")
                            : lobe.winnerName + " (neuron " + InspectorUi::FormatInteger(lobe.winner) + ")");
}

// Used by both classic blocks. The section rows depend on what the capture holds, while the four
// counters are always written, even at 0.
void AddEventStreamRows(DiagnosticRows& rows, const C2Details::Capture& capture, const char* tickName) {
    // Each captured section shows the tick it belongs to, for instance "BioTick 120". Sections
    // that failed follow with their reason.
    for (const auto& [name, tick] : capture.sectionTicks)
        Add(rows, "Captured: " + EngineText(name),
            wxString(tickName) + " " + InspectorUi::FormatInteger(tick));
    for (const auto& [name, reason] : capture.sectionErrors)
        Add(rows, "Unavailable: " + EngineText(name), EngineText(reason));
    const C2Details::EventStreamDiagnostics& diagnostics = capture.diagnostics;
    Add(rows, "Event records rejected", Counter(diagnostics.rejectedRecords));
    Add(rows, "Truncated event replies", Counter(diagnostics.truncatedReplies));
    // The error text decides whether there is a rejection to show; the record itself may be empty.
    if (!diagnostics.lastRejectError.empty()) {
        std::string record = diagnostics.lastRejectedRecord;
        // A record shorter than the limit was not cut, so its last bytes are left alone. The work
        // is done on a copy, since the capture is const.
        if (record.size() >= kRejectedRecordLimit)
            record = WithoutCutSequence(std::move(record));
        // Error and record are decoded as one string, so a single invalid byte in the record would
        // blank the error text too. That is why the cut end is removed first.
        Add(rows, "Last rejected record", EngineText(diagnostics.lastRejectError + ": " + record));
    }
    Add(rows, "Events missed between polls", Counter(capture.missedEvents));
    Add(rows, "Monitor restarts", Counter(capture.restarts));
}
