// The connection menu as a model: sections with their headers, the 25-entry limit, the sort by the
// measure (NaN last), left-out loose dendrites, reasons, and the menu that waits for its data.
#include "ui/tabs/brain/ConnectionMenu.h"

#include "ui/brain/DendriteFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace BrainView;
using namespace DendriteFixtures;

// Measure 0 is the one shown and sorted by, so entries read "Weight 0 (short-term)". The context
// carries the bare snapshot pointer, so the caller keeps the snapshot alive while the menu is
// built.
ConnectionMenuContext Context(const EngineSnapshot* s) {
    return {s, 0, {"Weight 0 (short-term)", "Weight 1 (long-term)"}};
}

// Flattens the menu to one string per item, so a single comparison covers order, wording and
// separators. Positions match menu.items, which lets the tests use the same index in both. Enabled
// states and actions are lost here and need checks of their own.
std::vector<wxString> Texts(const ConnectionMenuModel& menu) {
    std::vector<wxString> texts;
    for (const auto& item : menu.items)
        texts.push_back(item.kind == ConnectionMenuItem::Kind::Separator ? wxString("---") : item.text);
    return texts;
}

// The order goes by size regardless of sign: -0.9 and 0.9 come before 0.5, and NaN goes last.
// Neuron 2 feeds neuron 0 twice, hence 3 neurons through 4 dendrites while each dendrite keeps its
// own line.
TEST(ConnectionMenu, SectionsSortedByMeasure) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto s = Brain(GameKind::Creatures3, {{"a", 4}});
    Attach(*s, {Dendrite(0, 1, 0, 0, -0.9f, 2), Dendrite(0, 2, 0, 0, nan, 2), Dendrite(0, 2, 0, 0, 0.5f, 2),
                Dendrite(0, 3, 0, 0, 0.9f, 2)});
    ConnectionIndex index;
    const auto connections = QueryConnections(s.get(), true, index, {0, 0});
    const auto menu = BuildConnectionMenu(connections, {0, 0}, Context(s.get()));
    EXPECT_EQ(Texts(menu), (std::vector<wxString>{
                               "Inspect neuron",
                               "---",
                               "Upstream: 3 neurons through 4 dendrites",
                               "a: Neuron 1 (0:1)    Tract 2, Weight 0 (short-term) -0.9",
                               "a: Neuron 3 (0:3)    Tract 2, Weight 0 (short-term) 0.9",
                               "a: Neuron 2 (0:2)    Tract 2, Weight 0 (short-term) 0.5",
                               "a: Neuron 2 (0:2)    Tract 2, Weight 0 (short-term) nan",
                               "---",
                               "Downstream: 0 neurons",
                               "---",
                               "Open Connections tab",
                           }));
    EXPECT_TRUE(menu.items[0].enabled);
    EXPECT_EQ(menu.items[0].action, ConnectionMenuItem::Action::Inspect);
    // Section headers are disabled items, so they cannot be chosen.
    EXPECT_FALSE(menu.items[2].enabled);
    EXPECT_EQ(menu.items[4].action, ConnectionMenuItem::Action::SelectNeuron);
    EXPECT_EQ(menu.items[4].neuron, (Selection{0, 3}));
    EXPECT_EQ(menu.items.back().action, ConnectionMenuItem::Action::OpenConnections);
}

// First half: neuron 0 feeds neurons 1 to 30, more than a section lists. Second half: a classic
// neuron with one live dendrite and two of strength 0, of which the menu shows only the live one.
TEST(ConnectionMenu, LimitsAndLeftOutEntries) {
    auto s = Brain(GameKind::Creatures3, {{"a", 31}});
    std::vector<BrainConnection> dendrites;
    // The weight equals the neuron number, so neuron 30 must head the list. The lobe has 31
    // neurons to make index 30 valid.
    for (int n = 1; n <= 30; ++n)
        dendrites.push_back(Dendrite(0, 0, 0, n, static_cast<float>(n)));
    dendrites.push_back(Dendrite(0, 1, 0, 0, 1.0f));
    Attach(*s, dendrites);
    ConnectionIndex index;
    const auto menu =
        BuildConnectionMenu(QueryConnections(s.get(), true, index, {0, 0}), {0, 0}, Context(s.get()));
    const auto texts = Texts(menu);
    EXPECT_EQ(texts[2], "Upstream: 1 neuron");
    EXPECT_EQ(texts[5], "Downstream: 30 neurons");
    // Items 0 to 5 are Inspect, a separator, the upstream header, its one entry, a separator and
    // the downstream header. The 25 entries allowed then fill items 6 to 30, neuron 30 down to
    // neuron 6, and item 31 reports the 5 left over.
    EXPECT_EQ(texts[6], "a: Neuron 30 (0:30)    Tract 0, Weight 0 (short-term) 30");
    EXPECT_EQ(texts[31], "5 more in the Connections tab");
    EXPECT_FALSE(menu.items[31].enabled);

    auto c2 = Brain(GameKind::Creatures2, {{"c2:0", 4}, {"c2:1", 4}});
    Inspect(*c2, 1, 0, {Classic(0, 1, 128, 10, 4, 2), Classic(0, 2, 0), Classic(-1, -1, 0)});
    // With the LobeTracts scope the outgoing side counts as not read, so the menu says so instead
    // of claiming 0 neurons.
    c2->inspection.request.connections = ConnectionsScope::LobeTracts;
    ConnectionMenuContext classic{
        c2.get(), 2, {"Strength", "Short-term weight", "Long-term weight", "Susceptibility"}};
    // Measure 2 selects the long-term weight, which is the 4 in Classic(0, 1, 128, 10, 4, 2). The
    // index last served the Creatures 3 snapshot and is reused here for another one.
    const auto menu2 = BuildConnectionMenu(QueryConnections(c2.get(), true, index, {1, 0}), {1, 0}, classic);
    EXPECT_EQ(Texts(menu2),
              (std::vector<wxString>{"Inspect neuron", "---", "Upstream: 1 neuron",
                                     "c2:0: Neuron 1 (0:1)    Type 0, Long-term weight 4", "---",
                                     "Outgoing connections not read", "---", "Open Connections tab"}));
}

TEST(ConnectionMenu, ReasonAndPendingMenu) {
    auto s = Brain(GameKind::Creatures3, {{"a", 2}, {"b", 2}});
    // The list {0} marks only lobe 0 as read, so a query for a neuron of lobe 1 has to wait
    // although a dendrite ending there is attached.
    Attach(*s, {Dendrite(0, 0, 1, 0)}, std::vector<std::int32_t>{0});
    ConnectionIndex index;
    const auto waiting = QueryConnections(s.get(), true, index, {1, 0});
    // Turning either flag the other way is enough to stop the waiting, as the next two lines show
    // one at a time.
    EXPECT_TRUE(MenuWaitsForData(waiting, false, true));
    EXPECT_FALSE(MenuWaitsForData(waiting, true, true));
    EXPECT_FALSE(MenuWaitsForData(waiting, false, false));
    // Shown at once (paused), the reason is the one disabled middle item.
    const auto menu = BuildConnectionMenu(waiting, {1, 0}, Context(s.get()));
    EXPECT_EQ(Texts(menu), (std::vector<wxString>{"Inspect neuron", "---", "Waiting for the next capture",
                                                  "---", "Open Connections tab"}));
    EXPECT_FALSE(menu.items[2].enabled);

    // The pending menu belongs to neuron 0 of lobe 1. Each step below compares that with the
    // current selection.
    PendingMenu pending{true, {1, 0}, wxPoint(40, 50)};
    int queries = 0;
    // Stands for a query that still finds no data, and counts how often it is asked.
    const auto still = [&queries] {
        ++queries;
        return true;
    };
    EXPECT_EQ(ResolvePendingMenuStep(pending, Selection{1, 0}, true, false, still), PendingMenuStep::Waiting);
    EXPECT_TRUE(pending.pending);
    // Once the callback reports that nothing is awaited, the step returns Show and clears the flag
    // itself. The menu therefore opens once, and the next call is Idle until the flag is set
    // again.
    EXPECT_EQ(ResolvePendingMenuStep(pending, Selection{1, 0}, true, false, [] { return false; }),
              PendingMenuStep::Show);
    EXPECT_FALSE(pending.pending);
    EXPECT_EQ(ResolvePendingMenuStep(pending, Selection{1, 0}, true, false, still), PendingMenuStep::Idle);
    pending.pending = true;
    EXPECT_EQ(ResolvePendingMenuStep(pending, Selection{1, 0}, true, true, still), PendingMenuStep::Show);
    EXPECT_EQ(queries, 1); // paused: no query, the menu shows what there is
    pending.pending = true;
    // A menu is dropped when the selection has moved to another neuron, when the third argument is
    // false, or when nothing is selected. The flag is set anew before each case so that none of
    // them ends as Idle.
    EXPECT_EQ(ResolvePendingMenuStep(pending, Selection{0, 1}, true, false, still), PendingMenuStep::Dropped);
    pending.pending = true;
    EXPECT_EQ(ResolvePendingMenuStep(pending, Selection{1, 0}, false, false, still),
              PendingMenuStep::Dropped);
    pending.pending = true;
    EXPECT_EQ(ResolvePendingMenuStep(pending, std::nullopt, true, false, still), PendingMenuStep::Dropped);
}

} // namespace
