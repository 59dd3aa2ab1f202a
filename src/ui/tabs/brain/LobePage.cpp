/*
 * Prepares the text rows for two views of the brain: the page of one selected lobe, with its
 * facts, neuron table and properties, and the table of all lobes. It only reads the snapshot and
 * returns plain row data. Both views take names from ShownName and classic lobe details from
 * PropertiesOf, so they agree on them. Cells are matched to columns by position, so the order of
 * cells in BuildLobePage must follow LobeGridColumns.
 */
#include "ui/tabs/brain/LobePage.h"

#include "describe/ClassicVocabulary.h"
#include "engine/model/C2DetailsCapture.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/brain/NeuronPage.h"

#include <cstdio>

namespace BrainView {

namespace {

using InspectorUi::FormatDecimal;
using InspectorUi::FormatInteger;

// Decodes the describing texts explicitly as UTF-8, so the result does not depend on the current
// locale.
wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text);
}

// A Creatures 3 / Docking Station neuron without a catalogue name is numbered, as every other view
// numbers it. Creatures 1 and 2 show their labels as they are.
wxString ShownName(const EngineSnapshot& snapshot, const BrainLobe& lobe, std::int32_t neuron) {
    if (snapshot.game == GameKind::Creatures3)
        return ShownNeuronName(lobe, neuron);
    return NeuronEntryName(lobe, neuron);
}

// The test behind the active-only filter. A neuron that reports an output counts as active through
// its output or its state, so output 0 with state 12 passes; a missing state reads as 0. Other
// neurons pass on a non-zero input or any non-zero value.
bool Active(const BrainNeuron& neuron) {
    if (neuron.output)
        return *neuron.output != 0 || neuron.state.value_or(0) != 0;
    if (neuron.input != 0.0f)
        return true;
    for (const float value : neuron.values)
        if (value != 0.0f)
            return true;
    return false;
}

// Null when the game setup has no dendrite endpoints, the snapshot has no classic details, or the
// details lack this lobe. The pointer leads into the snapshot's own details, so it must not
// outlive them.
const C2Details::LobeMetadata* PropertiesOf(const EngineSnapshot& snapshot, const GameSetup& setup,
                                            std::int32_t lobe) {
    if (!setup.dendriteEndpoints || !snapshot.classicDetails)
        return nullptr;
    const auto found = snapshot.classicDetails->lobeDetails.find(lobe);
    return found == snapshot.classicDetails->lobeDetails.end() ? nullptr : &found->second;
}

// The loose locus counts something different under each migration rule, so the explanation is
// chosen by that rule; rules other than 1 and 2 share the plain count.
wxString LooseLocusMeaning(std::int32_t migration, int type) {
    const wxString t = FormatInteger(type);
    switch (migration) {
    case 1:
        return "Fewest loose type " + t +
               " dendrites on any neuron, less one for each reconnected this update";
    case 2:
        return "Neurons with a loose type " + t +
               " dendrite, up to 255, less one for each rewired this update";
    default:
        return "Neurons with a loose type " + t + " dendrite, up to 255";
    }
}

// Lists the lobe's own values first, then one group for each of the two dendrite types. Creatures
// 1 gets fewer rows, as it has fewer receptors and no wiring entry here.
std::vector<InspectorUi::DataRow> PropertyRows(const C2Details::LobeMetadata& p, GameKind game) {
    std::vector<InspectorUi::DataRow> rows;
    const bool c1 = game == GameKind::Creatures1;
    const std::array<const C2Details::DendriteTypeMetadata*, 2> types = {&p.type0, &p.type1};
    AddValueRow(rows, "Active neurons",
                FormatInteger(p.activeNeurons) + " of " + FormatInteger(p.neuronCount), {});
    AddValueRow(rows, "Activity", FormatInteger(p.activity),
                "Proportion of neurons firing before winner-takes-all suppression, scaled to 0-255.");
    AddValueRow(rows, "Dendrites", FormatInteger(p.dendriteCount), {});
    // Entry 3 of a type is its migration rule, the same one that the migration row further down
    // spells out.
    for (int t = 0; t < 2; ++t)
        AddValueRow(rows, "Type " + FormatInteger(t) + " loose locus", FormatInteger(p.looseLocus[t]),
                    LooseLocusMeaning((*types[t])[3], t));
    AddValueRow(rows, "Threshold", FormatInteger(p.threshold), {});
    AddValueRow(rows, "Leakage", FormatInteger(p.leakage), {});
    AddValueRow(rows, "Rest state", FormatInteger(p.restState), {});
    char flags[16];
    // At least two digits: flags of 5 read 0x05. A 32-bit value needs at most 10 characters and
    // the terminator, so the buffer holds it.
    std::snprintf(flags, sizeof flags, "0x%02X", static_cast<unsigned>(p.flags));
    // Bit 0 alone decides the wording; other bits show only in the hexadecimal number.
    AddValueRow(rows, "Flags", flags, (p.flags & 1) != 0 ? "Winner takes all" : "No winner-takes-all");
    const int receptors = c1 ? 4 : 6;
    for (int i = 0; i < receptors; ++i)
        AddValueRow(rows, "Chemical receptor " + FormatInteger(i), FormatInteger(p.chemicalReceptors[i]),
                    "Lobe chemical input slot");
    for (int t = 0; t < 2; ++t) {
        const C2Details::DendriteTypeMetadata& d = *types[t];
        const wxString prefix = "Type " + FormatInteger(t) + " ";
        // Creatures 1 has its own lobe labels, while otherwise the label is looked up in
        // lobes.txt, with "Lobe" passed along.
        const std::string sourceLabel = c1 ? C1LobeLabel(d[0]) : C2Label("lobes.txt", d[0], "Lobe");
        AddValueRow(rows, prefix + "source lobe", Describe::LabelWithNumber(d[0], sourceLabel), {});
        AddValueRow(rows, prefix + "spread",
                    Describe::LabelWithNumber(d[1], SpreadName(static_cast<std::uint32_t>(d[1]))), {});
        // Outside Creatures 1 a non-zero extension is appended: a width of 3 with an extension of
        // 2 reads "3 (extended 2)".
        wxString fan = FormatInteger(d[2]);
        if (!c1 && d[5] != 0)
            fan += " (extended " + FormatInteger(d[5]) + ")";
        AddValueRow(rows, prefix + "fan width", fan, {});
        AddValueRow(rows, prefix + "migration", Utf8(MigrationRuleText(static_cast<std::uint32_t>(d[3]))),
                    {});
        if (!c1)
            AddValueRow(rows, prefix + "wiring", Utf8(WiringFlagsText(static_cast<std::uint32_t>(d[4]))), {});
    }
    return rows;
}

} // namespace

// Gives 11 columns for Creatures 3, 9 for Creatures 1 and 4 for Creatures 2. A new column needs
// its cell at the same position in BuildLobePage.
std::vector<InspectorUi::DataColumn> LobeGridColumns(GameKind game) {
    std::vector<InspectorUi::DataColumn> columns = {{"Neuron", false, {}}, {"ID", true, {}}};
    if (game == GameKind::Creatures3) {
        columns.push_back({"Input", true, {}});
        for (int i = 0; i < 8; ++i)
            columns.push_back({"State " + FormatInteger(i), true, {}});
    } else {
        columns.push_back({"Output", true, {}});
        columns.push_back({"State", true, {}});
        if (game == GameKind::Creatures1)
            for (const char* title :
                 {"Dendrites", "Total susceptibility", "STW sum", "LTW sum", "Strength sum"})
                columns.push_back({title, true, {}});
    }
    return columns;
}

// A missing snapshot, no selection or a lobe index outside this snapshot gives a page with only
// the placeholder title and hasLobe unset.
LobePageContent BuildLobePage(const EngineSnapshot* snapshot, const std::optional<Selection>& selection,
                              const GameSetup& setup, bool activeOnly, const wxColour& winnerColour) {
    LobePageContent page;
    page.title = kNoLobeTitle;
    if (snapshot == nullptr || !selection || selection->lobe < 0 ||
        static_cast<std::size_t>(selection->lobe) >= snapshot->brain.lobes.size())
        return page;
    const BrainLobe& lobe = snapshot->brain.lobes[static_cast<std::size_t>(selection->lobe)];
    page.hasLobe = true;
    page.title = lobe.name;
    page.facts.push_back({"Neurons", FormatInteger(static_cast<std::int64_t>(lobe.neurons.size()))});
    if (lobe.hasPlacement) {
        page.facts.push_back({"Size", FormatInteger(lobe.width) + " x " + FormatInteger(lobe.height)});
        page.facts.push_back({"Position", FormatInteger(lobe.x) + ", " + FormatInteger(lobe.y)});
    }
    for (const BrainNeuron& neuron : lobe.neurons) {
        if (activeOnly && !Active(neuron))
            continue;
        InspectorUi::DataRow row;
        // The key is the neuron's index, not its row position, so it stays the same when the
        // active-only filter hides rows before it. Going through 32 unsigned bits keeps a negative
        // index from filling the upper half.
        row.key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(neuron.index));
        row.cells = {ShownName(*snapshot, lobe, neuron.index), FormatInteger(neuron.index)};
        // The cells follow what the neuron reports, not the game: output and state need both to be
        // present, and the dendrite sums are added only where a summary exists.
        if (neuron.output && neuron.state) {
            row.cells.push_back(FormatInteger(*neuron.output));
            row.cells.push_back(FormatInteger(*neuron.state));
            if (const auto* sums = DendriteSummary(lobe, neuron.index))
                for (const std::int32_t value : *sums)
                    row.cells.push_back(FormatInteger(value));
        } else {
            row.cells.push_back(FormatDecimal(neuron.input));
            for (const float value : neuron.values)
                row.cells.push_back(FormatDecimal(value));
        }
        // Marks the winner by colour alone; the row keeps its place in neuron order.
        if (neuron.winner)
            row.colour = winnerColour;
        page.neuronRows.push_back(std::move(row));
    }
    // Without details the property rows stay empty.
    if (const C2Details::LobeMetadata* properties = PropertiesOf(*snapshot, setup, selection->lobe))
        page.propertyRows = PropertyRows(*properties, setup.game);
    return page;
}

// One row for each lobe, in snapshot order and keyed by lobe index; an invalid brain gives no
// rows.
std::vector<InspectorUi::DataRow> AllLobesRows(const EngineSnapshot* snapshot, const GameSetup& setup) {
    std::vector<InspectorUi::DataRow> rows;
    if (snapshot == nullptr || !snapshot->brain.valid)
        return rows;
    const std::vector<BrainLobe>& lobes = snapshot->brain.lobes;
    for (std::size_t i = 0; i < lobes.size(); ++i) {
        const BrainLobe& lobe = lobes[i];
        InspectorUi::DataRow row;
        row.key = i;
        std::int64_t nonZero = 0;
        // Stricter than Active: only the output counts, or the first value where no output is
        // reported. A neuron with output 0 and state 12 is active on the lobe page but not counted
        // here.
        for (const BrainNeuron& neuron : lobe.neurons)
            if (neuron.output ? *neuron.output != 0 : neuron.values[0] != 0.0f)
                ++nonZero;
        // The winner is used as an index only when it lies within the neuron list; a value such as
        // -1 shows as "None".
        const bool hasWinner =
            lobe.winner >= 0 && static_cast<std::size_t>(lobe.winner) < lobe.neurons.size();
        row.cells = {lobe.name, FormatInteger(static_cast<std::int64_t>(lobe.neurons.size())),
                     lobe.hasPlacement ? FormatInteger(lobe.width) + " x " + FormatInteger(lobe.height) +
                                             " at " + FormatInteger(lobe.x) + ", " + FormatInteger(lobe.y)
                                       : wxString("Not reported"),
                     FormatInteger(nonZero),
                     hasWinner ? ShownName(*snapshot, lobe, lobe.winner) : wxString("None")};
        if (const C2Details::LobeMetadata* p = PropertiesOf(*snapshot, setup, static_cast<std::int32_t>(i))) {
            row.cells.push_back(FormatInteger(p->activity));
            row.cells.push_back(FormatInteger(p->looseLocus[0]));
            row.cells.push_back(FormatInteger(p->looseLocus[1]));
        } else {
            // Three empty cells stand in for activity and the two loose loci, so each row has 8
            // cells.
            row.cells.insert(row.cells.end(), 3, wxString());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace BrainView
