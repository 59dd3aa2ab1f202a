/*
 * Builds one macro that captures a C1 creature in a single reply, and reads that reply back into a
 * record and a monitor snapshot. ParseLayoutReply supplies the lobe sizes, PlanCapture uses them
 * to write the macro and decide whether the per-neuron loops fit, and ParseCaptureReply needs the
 * same plan, sizes and request to read the answer. The plan's section list ties both halves
 * together: a section's text comes before its marker, and the reply is cut in the order in which
 * the macro wrote the markers. Text behind the end marker is handed back as events.
 */
#include "engine/reader/c1/C1Capture.h"

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/C2SnapshotReply.h"
#include "engine/classic/ClassicFields.h"
#include "engine/reader/c1/C1Macros.h"
#include "engine/reader/c1/C1Replies.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace C1Capture {
namespace {

// Returns false so that a caller can set its error and leave in one statement.
bool Fail(std::string& error, std::string_view text) {
    error.assign(text);
    return false;
}

// The marker as it appears in the reply. SectionMarker writes the same text into the macro without
// the bar, which the reply carries as a field end.
std::string MarkerText(std::string_view name) {
    std::string marker = "~QL~";
    marker += name;
    marker += '|';
    return marker;
}

// Turns a negative size into 0; a plain cast to unsigned would make it a huge count in the
// allowances and shape checks.
std::uint64_t PositiveCount(std::int32_t count) {
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

// The macro as it is written: the sections' texts in order, and the reply they may need.
class MacroWriter {
public:
    // The 5 extra bytes are the marker's own "~QL~" and bar, so "CORE" with an allowance of 252
    // adds 252 + 4 + 5 = 261. An empty command is for a section whose output was already written
    // through Text().
    void AddSection(std::string_view command, const std::string& name, std::uint64_t allowance) {
        sections_.push_back(name);
        allowance_ += allowance + name.size() + 5;
        if (!command.empty()) {
            text_ += command;
            text_ += ',';
        }
        text_ += SectionMarker(name);
    }
    // A section whose command ends with its own comma (a cell loop), or has none.
    void AddLoopSection(std::string_view loop, const std::string& name) {
        sections_.push_back(name);
        allowance_ += name.size() + 5;
        text_ += loop;
        text_ += SectionMarker(name);
    }
    // A dendrite section: the engine's dendrite blocks have their own allowance, without the marker's 5.
    void AddDendriteSection(std::string_view command, const std::string& name) {
        sections_.push_back(name);
        allowance_ += 27558 + name.size();
        text_ += command;
        text_ += ',';
        text_ += SectionMarker(name);
    }

    std::string& Text() { return text_; }
    std::vector<std::string>& Sections() { return sections_; }
    std::uint64_t Allowance() const { return allowance_; }
    void AddAllowance(std::uint64_t bytes) { allowance_ += bytes; }

private:
    std::string text_;
    std::vector<std::string> sections_;
    std::uint64_t allowance_ = 31;
};

// ReadCore unpacks its first 16 fields by position, so a change in the order or number of names
// here must be made there as well.
constexpr const char* kCoreValueNames[] = {"norn", "fmly", "gnus", "spcs", "cage", "camn", "dead", "aslp",
                                           "drv!", "baby", "posl", "post", "posr", "posb", "hour", "mins"};

// Steps var1 through the neuron numbers from 0. For lobe 2 with 3 neurons it gives "setv var1
// 0,reps 3,dde: cell 2 var1 0,addv var1 1,repe,", which visits cells 0, 1 and 2.
std::string CellLoop(std::size_t lobe, std::int32_t neurons) {
    return "setv var1 0,reps " + DecimalText(neurons) + ",dde: cell " +
           DecimalText(static_cast<std::int64_t>(lobe)) + " var1 0,addv var1 1,repe,";
}

// The macro with or without the cell loops; everything else is decided before.
MacroWriter WriteMacro(std::int32_t handle, const std::vector<std::int32_t>& lobeSizes,
                       const InspectionRequest& request, std::uint64_t rosterNameLength, const Plan& plan,
                       bool withCells) {
    MacroWriter writer;
    std::string& text = writer.Text();
    text = "dde: mmon 1,";
    text += C1Macros::C1TargetPreamble(handle);
    text += "dde: puts [QLC1CAP1],";
    for (const char* name : kCoreValueNames) {
        text += "dde: putv ";
        text += name;
        text += ',';
    }
    // The carrier takes one field when it is 0 and five otherwise, and ReadCore follows the same
    // rule. The block moves the target to the carrier, so it has to set it back to var0 before the
    // sections below run.
    text += "setv var1 tcar,dde: putv var1,doif var1 ne 0,targ var1,dde: putv fmly,dde: putv gnus,"
            "dde: putv spcs,dde: putv neid,targ var0,endi,";

    // Lobes of 10 and 0 neurons with a name length of 6 give 1344 + 12 + (16 + 80) + 16 = 1468
    // bytes.
    std::uint64_t snapAllowance = 1344 + 2 * rosterNameLength;
    for (const std::int32_t neurons : lobeSizes)
        snapAllowance += 16 + 8 * PositiveCount(neurons);
    const std::uint64_t lobes = lobeSizes.size();

    // CORE has no command because the values put above are its text; the marker only closes them.
    writer.AddSection("", "CORE", 252);
    writer.AddSection("dde: msnp", "SNAP", snapAllowance);
    writer.AddSection("dde: mlay", "LAYOUT", 156 * lobes + 12);
    writer.AddSection("dde: mcrs", "CONTEXT", 144);
    if (request.classic.memory)
        writer.AddSection("dde: mknw", "MEMORY", 3361);
    if (request.classic.goals)
        writer.AddSection("dde: mgtb", "GOALS", 7681);
    if (request.classic.instincts)
        writer.AddSection("dde: minq", "INSTINCTS", 2425);
    if (request.classic.lobeDetails) {
        for (std::size_t lobe = 0; lobe < lobeSizes.size(); ++lobe)
            writer.AddSection("dde: mlob " + DecimalText(static_cast<std::int64_t>(lobe)),
                              SectionName("MLOB", static_cast<std::int64_t>(lobe)), 265);
    }
    for (const auto& [lobe, neuron] : plan.neurons) {
        const std::string where = DecimalText(lobe) + " " + DecimalText(neuron);
        writer.AddSection("dde: mnrn " + where, SectionName("MNRN", lobe, neuron), 157);
        writer.AddDendriteSection("dde: mden " + where + " 0", SectionName("MDEN0", lobe, neuron));
        writer.AddDendriteSection("dde: mden " + where + " 1", SectionName("MDEN1", lobe, neuron));
    }
    for (const std::int32_t chemical : plan.chemicals)
        writer.AddSection("dde: mctx " + DecimalText(chemical), SectionName("MCTX", chemical), 2689);
    for (const std::int32_t object : plan.classHandles) {
        // The name takes the handle as unsigned and the command takes it as signed: handle -1 is
        // written as -1 in the macro but named "CLASS:4294967295". A lookup by name has to use the
        // unsigned form.
        const std::string name = "CLASS:" + DecimalText(static_cast<std::uint32_t>(object));
        // The class values are put only if the object really became the target, so the section can
        // come back empty. The closing "targ var0" restores the target for the sections that
        // follow.
        writer.AddSection(
            "setv var1 " + DecimalText(object) +
                ",targ var1,doif targ eq var1,dde: putv fmly,dde: putv gnus,dde: putv spcs,endi,"
                "targ var0",
            name, 36);
    }
    // Without the loops the markers are still written, so the section list does not depend on
    // `withCells`. Lobes without neurons get no section, and ReadCells skips them by the same
    // test.
    for (std::size_t lobe = 0; lobe < lobeSizes.size(); ++lobe) {
        if (lobeSizes[lobe] <= 0)
            continue;
        writer.AddLoopSection(withCells ? CellLoop(lobe, lobeSizes[lobe]) : std::string(),
                              SectionName("CELLS", static_cast<std::int64_t>(lobe)));
    }
    if (request.classicNeuron)
        writer.AddSection("dde: cell " + DecimalText(request.classicNeuron->first) + " " +
                              DecimalText(request.classicNeuron->second) + " 1",
                          "N1", 36);
    writer.AddSection("", "END", 0);
    // The 11 bytes are "ENDCAPTURE|", which is put after the END marker and belongs to no section.
    writer.AddAllowance(11);
    text += "dde: puts [ENDCAPTURE],dde: mevt,";
    text += C1Macros::kCreatureMissing;
    text = C1Macros::BuildGateScript(text);
    return writer;
}

// --- Reply ---------------------------------------------------------------------------------------------

// The fields of a "|"-ended text: the empty last field goes; false when there is none to drop.
bool SplitEnded(std::string_view text, std::vector<std::string_view>& fields) {
    fields = SplitFields(text, '|');
    if (fields.empty() || !fields.back().empty())
        return false;
    fields.pop_back();
    return true;
}

bool NextIntField(const std::vector<std::string_view>& fields, std::size_t& at, std::int32_t& value) {
    if (at >= fields.size())
        return false;
    return C1Replies::ParseWholeInt(fields[at++], value);
}

bool ReadCellRecord(const std::vector<std::string_view>& fields, std::size_t at, C1Data::NeuronRecord& cell) {
    // Checking `at` against the size first keeps the subtraction from wrapping when `at` lies past
    // the end.
    if (at > fields.size() || fields.size() - at < 7)
        return false;
    std::int32_t values[7] = {};
    for (std::size_t i = 0; i < 7; ++i) {
        if (!C1Replies::ParseWholeInt(fields[at + i], values[i]))
            return false;
    }
    // Output and state are stored in a byte, so a value such as 256 must be refused here; the cast
    // below would turn it into 0. The four sums may be negative.
    if (values[0] < 0 || values[0] > 255 || values[1] < 0 || values[1] > 255 || values[2] < 0)
        return false;
    cell.output = static_cast<std::uint8_t>(values[0]);
    cell.state = static_cast<std::uint8_t>(values[1]);
    cell.dendriteCount = values[2];
    cell.susceptibilitySum = values[3];
    cell.shortTermWeightSum = values[4];
    cell.longTermWeightSum = values[5];
    cell.strengthSum = values[6];
    return true;
}

// The snapshot's text runs from `cursor` to one of the SNAP markers that follow it. Its only free text,
// the name, ends at the first bar that no backslash escapes, and a marker ends with such a bar, so a text
// that parses holds at most one marker: of all the candidates only the first two can parse. When neither
// does, the last candidate's failure is the one that trying them all would leave.
std::size_t FindSnapshotEnd(std::string_view region, std::size_t cursor, std::string_view marker,
                            C2Monitor::Snapshot& monitor, std::string& snapError) {
    const auto parses = [&](std::size_t found) {
        return C2Monitor::ParseC1Snapshot(region.substr(cursor, found - cursor), monitor, snapError);
    };
    std::size_t found = region.find(marker, cursor);
    for (int candidate = 0; candidate < 2 && found != std::string_view::npos; ++candidate) {
        // A candidate that parses has also filled `monitor`, so the caller gets the snapshot along
        // with its end.
        if (parses(found))
            return found;
        found = region.find(marker, found + 1);
    }
    if (found == std::string_view::npos)
        return found;
    const std::size_t last = region.rfind(marker);
    // Parsing the last candidate again puts its own error into `snapError`, replacing that of an
    // earlier candidate.
    return parses(last) ? last : std::string_view::npos;
}

// Cuts the region (after "QLC1CAP1|", through "~QL~END|ENDCAPTURE|") into the sections in the order the
// macro wrote them; the SNAP section is parsed while it is cut, since a creature's name may hold its
// marker. With `endFound` the region may go on after the end marker: the walk then only reports where it
// found the END marker, and the rest is not checked.
bool CutSections(std::string_view region, const Plan& plan, C2Monitor::Snapshot& monitor, SectionTable& table,
                 std::string& error, std::size_t* endFound = nullptr) {
    // `cursor` stands just behind the previous marker, so a section is the text between two
    // markers. A region that starts "1|2|~QL~CORE|" gives CORE the text "1|2|". Searching from the
    // cursor also rejects a marker that comes out of order.
    std::size_t cursor = 0;
    for (const std::string& name : plan.sections) {
        const std::string marker = MarkerText(name);
        std::size_t found = std::string_view::npos;
        if (name == "SNAP") {
            std::string snapError;
            found = FindSnapshotEnd(region, cursor, marker, monitor, snapError);
            if (found == std::string_view::npos)
                return Fail(error, snapError.empty() ? "Incomplete C1 capture" : snapError);
        } else {
            found = region.find(marker, cursor);
        }
        if (found == std::string_view::npos)
            return Fail(error, "Incomplete C1 capture");
        if (endFound != nullptr && name == "END")
            *endFound = found;
        table.emplace_back(name, region.substr(cursor, found - cursor));
        cursor = found + marker.size();
    }
    // In the strict mode nothing but the closing text may follow the END marker, so extra or
    // missing data there fails the cut.
    if (endFound == nullptr && region.substr(cursor) != "ENDCAPTURE|")
        return Fail(error, "Incomplete C1 capture");
    return true;
}

// The END section's marker joined to the closing text. Searching for both together passes over an
// END marker that has something else behind it.
constexpr std::string_view kEndMarker = "~QL~END|ENDCAPTURE|";

// Reads the 16 fixed values, then the carrier, and finally insists that no field is left. A field
// too many would mean that the macro and this reader disagree about the order.
bool ReadCore(std::string_view text, std::int32_t handle, C1Data::Snapshot& record, std::string& error) {
    std::vector<std::string_view> fields;
    if (!SplitEnded(text, fields))
        return Fail(error, "Invalid C1 creature fields");
    std::size_t at = 0;
    std::int32_t values[16] = {};
    for (std::int32_t& value : values) {
        if (!NextIntField(fields, at, value))
            return Fail(error, "Invalid C1 creature fields");
    }
    const auto [norn, family, genus, species, cage, camn, dead, asleep, highestDrive, baby, left, top, right,
                bottom, hour, mins] = values;
    record.selected = norn == handle;
    record.family = family;
    record.genus = genus;
    record.species = species;
    record.lifeStage = cage;
    record.ageMinutes = camn;
    record.dead = dead != 0 ? 1 : 0;
    record.asleep = asleep != 0 ? 1 : 0;
    record.highestDrive = highestDrive;
    record.childMoniker = baby;
    record.boundsLeft = left;
    record.boundsTop = top;
    record.boundsRight = right;
    record.boundsBottom = bottom;
    // Widened before the multiplication so that a large hour cannot overflow 32 bits. Hour 2 and
    // minute 5 give 125.
    record.worldTimeMinutes = static_cast<std::int64_t>(hour) * 60 + mins;

    std::int32_t carrier = 0;
    if (!NextIntField(fields, at, carrier))
        return Fail(error, "Invalid C1 carrier fields");
    record.carrier = C1Data::AgentRef{};
    if (carrier != 0) {
        std::int32_t agent[4] = {};
        for (std::int32_t& value : agent) {
            if (!NextIntField(fields, at, value))
                return Fail(error, "Invalid C1 carrier fields");
        }
        // The fourth value counts only for a carrier whose family is not 0; otherwise -1 takes its
        // place.
        record.carrier =
            C1Data::AgentRef{true, agent[0], agent[1], agent[2], agent[0] != 0 ? agent[3] : -1, carrier};
    }
    if (at != fields.size())
        return Fail(error, "Unexpected C1 creature reply data");
    return true;
}

// Builds one entry per lobe, including empty ones, so that a lobe's number stays its index in
// record.lobes. The caller must have checked the snapshot's lobe and neuron counts against
// `lobeSizes`, because the snapshot's bytes are indexed here without another test.
bool ReadCells(const SectionTable& sections, const Plan& plan, const std::vector<std::int32_t>& lobeSizes,
               const C2Monitor::Snapshot& monitor, C1Data::Snapshot& record, Reply& reply,
               std::string& error) {
    record.lobes.clear();
    for (std::size_t lobe = 0; lobe < lobeSizes.size(); ++lobe) {
        std::vector<C1Data::NeuronRecord> cells;
        const std::size_t count = static_cast<std::size_t>(std::max<std::int32_t>(lobeSizes[lobe], 0));
        // A lobe without neurons has no cells, so the macro wrote no section for it.
        if (count == 0) {
            record.lobes.push_back(std::move(cells));
            continue;
        }
        const std::optional<std::string_view> text =
            FindSection(sections, SectionName("CELLS", static_cast<std::int64_t>(lobe)));
        if (!text)
            return Fail(error, "Incomplete C1 brain reply");
        const C2Monitor::LobeBytes& bytes = monitor.lobes[lobe];
        if (plan.cellsCaptured) {
            std::vector<std::string_view> fields = SplitFields(*text, '|');
            if (!fields.empty() && fields.back().empty())
                fields.pop_back();
            // Ten neurons must give 70 fields. Another number means that the sizes used for the
            // macro no longer fit the brain, so the failure is flagged as a layout change and not
            // as damaged data.
            if (fields.size() != 7 * count) {
                reply.layoutChanged = true;
                return Fail(error, "C1 brain layout changed; it will be read again");
            }
            cells.resize(count);
            for (std::size_t neuron = 0; neuron < count; ++neuron) {
                // The snapshot and the cell loop report the same neuron by two routes. If their
                // outputs differ, the two do not describe one state, and the capture is refused.
                if (!ReadCellRecord(fields, 7 * neuron, cells[neuron]) ||
                    cells[neuron].output != bytes.outputs[neuron])
                    return Fail(error, "Invalid C1 neuron values");
            }
        } else {
            // The macro wrote the bare marker in this case, so text before it is an error. Output
            // and state come from the snapshot instead, and the remaining cell fields keep their
            // defaults.
            if (!text->empty())
                return Fail(error, "Unexpected C1 brain reply");
            cells.resize(count);
            for (std::size_t neuron = 0; neuron < count; ++neuron) {
                cells[neuron].output = bytes.outputs[neuron];
                cells[neuron].state = bytes.states[neuron];
            }
        }
        record.lobes.push_back(std::move(cells));
    }
    return true;
}

// The rest of the reply after the gate header, from "QLC1CAP1|" through the end marker at `end`.
bool ReadCapture(std::string_view rest, std::size_t end, const Plan& plan,
                 const std::vector<std::int32_t>& lobeSizes, const InspectionRequest& request,
                 C1Data::Snapshot& record, Reply& reply, std::string& error) {
    constexpr std::string_view header = "QLC1CAP1|";
    // Ends the text right behind the chosen end marker, so the events after it cannot disturb the
    // strict cut.
    const std::string_view head = rest.substr(0, end + kEndMarker.size());
    if (head.substr(0, header.size()) != header)
        return Fail(error, "Incomplete C1 capture");
    auto monitor = std::make_shared<C2Monitor::Snapshot>();
    SectionTable sections;
    if (!CutSections(head.substr(header.size()), plan, *monitor, sections, error))
        return false;

    const std::optional<std::string_view> core = FindSection(sections, "CORE");
    if (!core)
        return Fail(error, "Incomplete C1 creature reply");
    if (!ReadCore(*core, static_cast<std::int32_t>(record.objectPointer), record, error))
        return false;

    // Has to come before ReadCells, which indexes the snapshot by `lobeSizes`. A mismatch is
    // reported as a layout change.
    bool sameShape = monitor->lobes.size() == lobeSizes.size();
    for (std::size_t lobe = 0; sameShape && lobe < lobeSizes.size(); ++lobe)
        sameShape = monitor->lobes[lobe].outputs.size() == PositiveCount(lobeSizes[lobe]) &&
                    monitor->lobes[lobe].states.size() == monitor->lobes[lobe].outputs.size();
    if (!sameShape) {
        reply.layoutChanged = true;
        return Fail(error, "C1 brain layout changed; it will be read again");
    }

    const std::optional<std::string_view> layoutText = FindSection(sections, "LAYOUT");
    std::vector<C2Monitor::LobeGeometry> layout;
    std::string layoutError;
    // A bad layout does not fail the capture: the reason goes into layoutProblem and the rest is
    // still read. The copy for the monitor is made before the move, which may leave `layout`
    // empty.
    if (layoutText && C2Monitor::CheckLobeLayout(*layoutText, true, monitor->lobes, layout, layoutError)) {
        monitor->lobeLayout = layout;
        record.lobeLayout = std::move(layout);
    } else {
        reply.layoutProblem = !layoutError.empty() ? layoutError : std::string("Missing C1 lobe layout");
    }

    const std::optional<std::string_view> contextText = FindSection(sections, "CONTEXT");
    C2Monitor::C2CreatureContext context;
    std::string contextError;
    if (!contextText ||
        !C2Monitor::ParseC2CreatureContext(*contextText, context, contextError, GameKind::Creatures1))
        return Fail(error,
                    !contextError.empty() ? contextError : std::string("Incomplete C1 creature context"));
    // Both sections report the creature's IT, so a difference shows that they do not belong
    // together.
    if (context.targetId != monitor->attentionTargetId)
        return Fail(error, "C1 context IT differs from its snapshot");
    monitor->context = context;

    if (!ReadCells(sections, plan, lobeSizes, *monitor, record, reply, error))
        return false;
    // Marks whether the cells' dendrite counts and sums were read or are just defaults.
    record.hasDendriteSums = plan.cellsCaptured;

    if (request.classicNeuron) {
        const std::optional<std::string_view> n1 = FindSection(sections, "N1");
        if (!n1)
            return Fail(error, "Incomplete C1 neuron reply");
        std::vector<std::string_view> fields = SplitFields(*n1, '|');
        if (!fields.empty() && fields.back().empty())
            fields.pop_back();
        C1Data::NeuronRecord cell;
        // A missing N1 section fails the capture, but one with unreadable values merely leaves the
        // detail unset here.
        if (fields.size() == 7 && ReadCellRecord(fields, 0, cell))
            record.neuronDetail =
                C1Data::NeuronDetail{request.classicNeuron->first, request.classicNeuron->second, cell};
    }

    std::copy_n(monitor->drives.begin(), record.drives.size(), record.drives.begin());
    record.chemicals = monitor->chemicals;
    record.attention = C1Data::AgentRef{};
    // A target of 0 means no attention object, and the empty reference set above stays.
    if (context.targetId != 0)
        record.attention = C1Data::AgentRef{true,
                                            context.targetFamily,
                                            context.targetGenus,
                                            context.targetSpecies,
                                            context.attentionCategory,
                                            static_cast<std::int32_t>(context.targetId)};

    // The reply does not supply the identity values, so they are copied from the record, which
    // must hold them before parsing starts. The genus is the exception: ReadCore has just filled
    // it in.
    monitor->worldName = record.worldName;
    monitor->readerText = record.worldKey;
    monitor->moniker = record.moniker;
    monitor->agentId = static_cast<std::int32_t>(record.objectPointer);
    monitor->classifierGenus = record.genus;
    monitor->engineBuild = record.engineBuild;
    monitor->readerNumbers = {record.worldProcessId, record.worldIdentified ? 1 : 0};
    monitor->worldTick = static_cast<std::int32_t>(monitor->counter);
    reply.sections = std::move(sections);
    reply.monitor = std::move(monitor);
    return true;
}

} // namespace

std::string SectionMarker(std::string_view name) {
    std::string marker = "dde: puts [~QL~";
    marker += name;
    marker += "],";
    return marker;
}

std::string SectionName(std::string_view base, std::int64_t number) {
    return std::string(base) + ":" + DecimalText(number);
}

std::string SectionName(std::string_view base, std::int64_t first, std::int64_t second) {
    return std::string(base) + ":" + DecimalText(first) + ":" + DecimalText(second);
}

// Returns the first section of that name. An empty result means that the section is absent, which
// differs from a section present with empty text.
std::optional<std::string_view> FindSection(const SectionTable& sections, std::string_view name) {
    for (const auto& [sectionName, text] : sections) {
        if (sectionName == name)
            return text;
    }
    return std::nullopt;
}

std::string LayoutMacro(std::int32_t handle) {
    return C1Macros::BuildGateScript(
        C1Macros::PerCreatureMacro(handle, "dde: puts [QLC1LAYOUT1],dde: mlay," + SectionMarker("END")));
}

bool ParseLayoutReply(std::string_view reply, std::vector<std::int32_t>& lobeSizes, std::string& error) {
    std::string_view rest = C1Replies::DropTrailingNuls(reply);
    std::int32_t build = 0;
    if (!C1Replies::ReadGateReply(rest, build, error))
        return false;
    if (rest == "QLC1GONE")
        return Fail(error, "C1 creature disappeared while reading its brain layout");
    constexpr std::string_view header = "QLC1LAYOUT1|";
    constexpr std::string_view trailer = "~QL~END";
    // The length test keeps the header and trailer from overlapping and the length passed to
    // ParseLobeLayout from wrapping.
    if (rest.size() < header.size() + trailer.size() || rest.substr(0, header.size()) != header ||
        rest.substr(rest.size() - trailer.size()) != trailer)
        return Fail(error, "Incomplete C1 lobe layout");
    std::vector<C2Monitor::LobeGeometry> layout;
    if (!C2Monitor::ParseLobeLayout(rest.substr(header.size(), rest.size() - header.size() - trailer.size()),
                                    true, layout, error, C2Monitor::MaxLayoutLobes))
        return false;
    if (layout.empty() || layout.size() > kMaxLobes)
        return Fail(error, "C1 creature has no readable brain lobes");
    std::vector<std::int32_t> sizes;
    // A lobe's neuron count is its width times its height, so 8 by 5 gives 40. The sizes are
    // gathered in a local list, and the caller's list is replaced only after success.
    for (const C2Monitor::LobeGeometry& lobe : layout)
        sizes.push_back(static_cast<std::int32_t>(static_cast<std::int64_t>(lobe.width) * lobe.height));
    lobeSizes = std::move(sizes);
    error.clear();
    return true;
}

// Goes through the events from the back, so when the cap is reached it is the earlier ones that
// miss out. Known objects take what room is left. Handles that are 0, already listed or already
// present in unidClasses use no room.
std::vector<std::int32_t> ClassList(const C2Details::Capture& capture) {
    std::vector<std::int32_t> list;
    auto take = [&](std::uint32_t object) {
        const auto handle = static_cast<std::int32_t>(object);
        if (list.size() < kMaxClassHandles && handle != 0 && capture.unidClasses.count(handle) == 0 &&
            std::find(list.begin(), list.end(), handle) == list.end())
            list.push_back(handle);
    };
    for (auto it = capture.events.rbegin(); it != capture.events.rend() && list.size() < kMaxClassHandles;
         ++it) {
        const C2Details::Event& event = **it;
        for (const std::uint32_t object : {event.sourceId, event.targetId, event.fromId, event.toId})
            take(object);
    }
    if (capture.hasKnownObjects) {
        for (const C2Monitor::KnownObject& memory : capture.knownObjects)
            take(memory.agentId);
    }
    return list;
}

// Works on a local plan, so a failure leaves the caller's plan unchanged.
bool PlanCapture(std::int32_t handle, const std::vector<std::int32_t>& lobeSizes,
                 const InspectionRequest& request, std::uint64_t rosterNameLength,
                 std::vector<std::int32_t> classHandles, Plan& plan, std::string& error) {
    Plan planned;
    planned.neurons = request.classic.neurons;
    // A neuron asked for twice would produce two sections with the same name and spend allowance
    // and commands twice. Sorting first is what lets std::unique find such repeats.
    std::sort(planned.neurons.begin(), planned.neurons.end());
    planned.neurons.erase(std::unique(planned.neurons.begin(), planned.neurons.end()), planned.neurons.end());
    for (const std::int32_t chemical : request.classic.chemicals) {
        // The unsigned cast turns a negative number into a large one, so one comparison drops both
        // -1 and 256. The chemicals keep the order of the request.
        if (static_cast<std::uint32_t>(chemical) <= 255 &&
            std::find(planned.chemicals.begin(), planned.chemicals.end(), chemical) ==
                planned.chemicals.end())
            planned.chemicals.push_back(chemical);
    }
    if (classHandles.size() > kMaxClassHandles)
        classHandles.resize(kMaxClassHandles);
    planned.classHandles = std::move(classHandles);

    // Written with the loops first, to learn what the larger form costs. Its allowance leaves the
    // cell output out, so a failure here means that the macro would be too large even without the
    // cells.
    MacroWriter trial = WriteMacro(handle, lobeSizes, request, rosterNameLength, planned, true);
    if (trial.Allowance() > C1Macros::kMaxReplyBytes)
        return Fail(error, "This creature's data could be larger than the game can send in one reply");
    std::uint64_t cellAllowance = 0;
    for (const std::int32_t neurons : lobeSizes)
        cellAllowance += 36 * PositiveCount(neurons);
    const std::uint64_t trialCount = C1Macros::CountCommands(trial.Text());
    planned.cellsOverCommandLimit = trialCount > C1Macros::kMaxCommands;
    // The loops are kept if the command count allows them and the reply still has 60000 bytes to
    // spare. For 900 neurons the cells add 36 * 900 = 32400, so the other sections must stay at
    // least 92400 below the limit.
    planned.cellsCaptured = !planned.cellsOverCommandLimit &&
                            trial.Allowance() + cellAllowance + 60000 <= C1Macros::kMaxReplyBytes;
    MacroWriter chosen = planned.cellsCaptured
                             ? std::move(trial)
                             : WriteMacro(handle, lobeSizes, request, rosterNameLength, planned, false);
    // The loops were dropped if they broke the command limit, so this can fail only for the macro
    // without them, when the requested sections alone need too many commands.
    if (C1Macros::CountCommands(chosen.Text()) > C1Macros::kMaxCommands)
        return Fail(error, "This capture needs more than the C1 engine's " +
                               DecimalText(C1Macros::kMaxCommands) + " commands per macro");
    planned.replyAllowance = chosen.Allowance();
    planned.macro = std::move(chosen.Text());
    planned.sections = std::move(chosen.Sections());
    plan = std::move(planned);
    return true;
}

bool ParseCaptureReply(std::string_view text, const Plan& plan, const std::vector<std::int32_t>& lobeSizes,
                       const InspectionRequest& request, C1Data::Snapshot& record, Reply& reply,
                       std::string& error) {
    // Cleared first, so that a failure before the cut does not leave sections or events from an
    // earlier read.
    reply = Reply{};
    std::string_view rest = C1Replies::DropTrailingNuls(text);
    std::int32_t build = 0;
    if (!C1Replies::ReadGateReply(rest, build, error))
        return false;
    if (rest == "QLC1GONE")
        return Fail(error, "C1 creature disappeared while reading it");
    const std::size_t first = rest.find(kEndMarker);
    if (first == std::string_view::npos)
        return Fail(error, build != record.engineBuild ? "C1 engine build changed during capture"
                                                       : "Incomplete C1 capture");

    // The cut ends at the first end marker; a creature's name can hold that marker too, so when the
    // first cut fails, a later end marker is tried before the first cut's failure stands. Markers are
    // found from the front, and a cut that ends early only loses the markers beyond its end, so of all
    // later end markers only the one at which a cut through the whole rest finds its END marker can give
    // a whole cut.
    const auto attempt = [&](std::size_t end, Reply& tried, std::string& attemptError) {
        // Set before the first test, so the events behind the marker are available even when the
        // capture in front of it is refused.
        tried.events = rest.substr(end + kEndMarker.size());
        // Parsing fills a copy, because ReadCapture changes the record as it goes. A failed
        // attempt thus leaves the caller's record whole for the second one.
        C1Data::Snapshot filled = record;
        if (build != record.engineBuild) {
            attemptError = "C1 engine build changed during capture";
            return false;
        }
        if (!ReadCapture(rest, end, plan, lobeSizes, request, filled, tried, attemptError))
            return false;
        record = std::move(filled);
        return true;
    };
    std::string firstError;
    Reply firstReply;
    if (attempt(first, firstReply, firstError)) {
        reply = std::move(firstReply);
        error.clear();
        return true;
    }
    constexpr std::string_view header = "QLC1CAP1|";
    std::size_t endFound = std::string_view::npos;
    C2Monitor::Snapshot scratch;
    SectionTable walked;
    std::string walkError;
    if (build == record.engineBuild && rest.substr(0, header.size()) == header &&
        CutSections(rest.substr(header.size()), plan, scratch, walked, walkError, &endFound)) {
        // The walk started behind the header, so its position is moved by the header's 9
        // characters: an END marker found at 500 lies at 509 in `rest`.
        const std::size_t later = header.size() + endFound;
        Reply tried;
        std::string triedError;
        // The same position would just repeat the failed attempt. The closing text is tested here
        // because the walk does not look beyond the END marker.
        if (later != first && rest.substr(later, kEndMarker.size()) == kEndMarker &&
            attempt(later, tried, triedError)) {
            reply = std::move(tried);
            error.clear();
            return true;
        }
    }
    // The first attempt's error and flags stand, including a layout change that the caller may act
    // on. Its events are returned too, and eventsLost is set if there was text behind the marker.
    reply = std::move(firstReply);
    reply.eventsLost = !reply.events.empty();
    error = std::move(firstError);
    return false;
}

} // namespace C1Capture
