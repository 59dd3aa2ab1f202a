/*
 * Builds a neuron's context menu as a list of items from a finished connection query.
 * BuildConnectionMenu frames the list with the inspect and open commands and puts either the
 * query's reason or two AppendSection blocks, upstream then downstream, between them.
 * AppendSection filters, ranks and caps the entries of one direction. MenuWaitsForData tells
 * whether to hold the menu back until more data is captured.
 */
#include "ui/tabs/brain/ConnectionMenu.h"

#include "engine/model/C2DetailsSections.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace BrainView {

namespace {

ConnectionMenuItem Separator() {
    ConnectionMenuItem item;
    item.kind = ConnectionMenuItem::Kind::Separator;
    return item;
}

// Leaves enabled false and the action None, so the item serves as a header or notice.
ConnectionMenuItem Disabled(const wxString& text) {
    ConnectionMenuItem item;
    item.text = text;
    return item;
}

wxString Count(std::size_t n) {
    return InspectorUi::FormatInteger(static_cast<std::int64_t>(n));
}

// The pointers gathered here refer into connections.entries, which must stay unchanged until the
// items are built. Rows stand for dendrites, so a neuron joined by several dendrites can appear
// more than once.
void AppendSection(ConnectionMenuModel& menu, const NeuronConnections& connections, bool outgoing,
                   const ConnectionMenuContext& context) {
    std::vector<const ConnectionEntry*> entries;
    std::set<std::pair<std::int32_t, std::int32_t>> neurons;
    for (const ConnectionEntry& entry : connections.entries) {
        // A negative lobe marks a dendrite without a source, which has no neuron to select.
        if (entry.outgoing != outgoing || entry.otherLobe < 0)
            continue;
        // Only incoming entries of the classic path carry this pointer, so dendrites of strength 0
        // are dropped from the upstream section alone.
        if (entry.classicDendrite != nullptr && entry.classicDendrite->strength == 0)
            continue;
        entries.push_back(&entry);
        neurons.insert({entry.otherLobe, entry.otherNeuron});
    }
    // Clamping keeps the index usable when nothing is chosen: a measure of -1 reads measure 0.
    const std::size_t t = static_cast<std::size_t>(std::clamp(context.measure, 0, 7));
    // Largest magnitude first; NaN after every number; equal ones keep the query's order.
    std::stable_sort(entries.begin(), entries.end(), [t](const ConnectionEntry* a, const ConnectionEntry* b) {
        const double ma = std::fabs(static_cast<double>(a->measures[t]));
        const double mb = std::fabs(static_cast<double>(b->measures[t]));
        // A NaN on the left never sorts first, even against another NaN. This keeps the comparison
        // a strict weak ordering, which std::stable_sort requires. By magnitude, -0.8 comes before
        // 0.5.
        if (std::isnan(ma))
            return false;
        return std::isnan(mb) || ma > mb;
    });
    wxString header = outgoing ? "Downstream: " : "Upstream: ";
    header += Count(neurons.size()) + (neurons.size() == 1 ? " neuron" : " neurons");
    // Three dendrites from two neurons read "2 neurons through 3 dendrites"; with one dendrite per
    // neuron the second count would add nothing.
    if (entries.size() != neurons.size())
        header += " through " + Count(entries.size()) + " dendrites";
    menu.items.push_back(Disabled(header));

    const bool classic = context.snapshot != nullptr && IsClassic(*context.snapshot);
    const wxString measureName = t < context.measureNames.size() ? context.measureNames[t] : wxString();
    for (std::size_t i = 0; i < entries.size() && i < kMenuNeuronEntries; ++i) {
        const ConnectionEntry& entry = *entries[i];
        const Selection other{entry.otherLobe, entry.otherNeuron};
        const float value = entry.measures[t];
        ConnectionMenuItem item;
        item.text =
            NeuronLabel(context.snapshot, other) + "    " + GroupLabel(classic, entry.group) + ", " +
            measureName + " " +
            (classic ? InspectorUi::FormatInteger(RoundedMeasure(value)) : InspectorUi::FormatDecimal(value));
        item.enabled = true;
        item.action = ConnectionMenuItem::Action::SelectNeuron;
        item.neuron = other;
        menu.items.push_back(item);
    }
    // The remainder counts dendrites, not neurons: 30 entries give 25 rows and "5 more".
    if (entries.size() > kMenuNeuronEntries)
        menu.items.push_back(
            Disabled(Count(entries.size() - kMenuNeuronEntries) + " more in the Connections tab"));
}

} // namespace

ConnectionMenuModel BuildConnectionMenu(const NeuronConnections& connections, const Selection& neuron,
                                        const ConnectionMenuContext& context) {
    ConnectionMenuModel menu;
    ConnectionMenuItem inspect;
    inspect.text = "Inspect neuron";
    inspect.enabled = true;
    inspect.action = ConnectionMenuItem::Action::Inspect;
    inspect.neuron = neuron;
    menu.items.push_back(inspect);
    menu.items.push_back(Separator());
    // A reason replaces both sections, even if the query also found outgoing entries while the
    // incoming ones were missing.
    if (connections.reason) {
        menu.items.push_back(Disabled(*connections.reason));
    } else {
        AppendSection(menu, connections, false, context);
        menu.items.push_back(Separator());
        // Tells "none found" from "not looked for": an empty downstream section appears only if
        // the outgoing side was read.
        if (connections.outgoingRead)
            AppendSection(menu, connections, true, context);
        else
            menu.items.push_back(Disabled("Outgoing connections not read"));
    }
    menu.items.push_back(Separator());
    ConnectionMenuItem open;
    open.text = "Open Connections tab";
    open.enabled = true;
    open.action = ConnectionMenuItem::Action::OpenConnections;
    menu.items.push_back(open);
    return menu;
}

// A query that failed for a lasting reason has waiting false, so its menu shows at once with that
// reason. While updates are paused no capture would end the wait.
bool MenuWaitsForData(const NeuronConnections& connections, bool updatesPaused, bool ownerListens) {
    return connections.waiting && !updatesPaused && ownerListens;
}

} // namespace BrainView
