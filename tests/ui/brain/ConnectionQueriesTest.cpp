// Connection queries: the reasons a neuron's dendrites cannot be listed, the Creatures 3 index and the
// Creatures 1 and 2 inspection with the outgoing scan, row keys, labels, and the Connections page.
#include "ui/tabs/brain/ConnectionQueries.h"

#include "ui/brain/DendriteFixtures.h"
#include "ui/tabs/brain/ConnectionsPage.h"

#include <gtest/gtest.h>

namespace {

using namespace BrainView;
using namespace DendriteFixtures;

// Runs a table of snapshots that cannot be listed, then one that can. The waiting flag separates
// data a later capture may bring from refusals and failures that waiting does not mend.
TEST(ConnectionQueries, Reasons) {
    ConnectionIndex index;
    auto c3 = Brain(GameKind::Creatures3, {{"a", 2}, {"b", 2}});
    // The variants are copies, so c3 itself stays without dendrites for its own rows. The table
    // holds bare pointers, and these shared pointers keep the snapshots alive through the loop.
    auto noBrain = std::make_shared<EngineSnapshot>(*c3);
    noBrain->status = SnapshotStatus::NoCreature;
    auto c1 = Brain(GameKind::Creatures1, {{"c1:0", 2}});
    auto partial = std::make_shared<EngineSnapshot>(*c3);
    Attach(*partial, {Dendrite(0, 0, 1, 0)}, std::vector<std::int32_t>{0});
    auto failed = std::make_shared<EngineSnapshot>(*c3);
    // An error text outranks the dendrite attached with it: the result gives the text as its
    // reason, lists no entries and does not wait.
    Attach(*failed, {Dendrite(0, 0, 1, 0)}, std::nullopt, "Tract 3 could not be read");
    const struct {
        const EngineSnapshot* snapshot;
        bool endpoints;
        Selection neuron;
        const char* reason;
        bool waiting;
    } cases[] = {
        {nullptr, true, {0, 0}, "No brain captured", false},
        {noBrain.get(), true, {0, 0}, "No brain captured", false},
        {c1.get(), false, {0, 0}, "C1 engines before build 6 report no dendrite endpoints", false},
        {c3.get(), false, {0, 0}, "Dendrite inspection requires the Community Edition monitor", false},
        {c3.get(),
         true,
         {0, 0},
         "Open the Connections tab or turn on connection lines to load this data.",
         true},
        {partial.get(), true, {1, 0}, "Waiting for the next capture", true},
        {failed.get(), true, {0, 0}, "Tract 3 could not be read", false},
        {c1.get(), true, {0, 0}, "Waiting for the next capture", true},
    };
    for (const auto& c : cases) {
        const NeuronConnections result = QueryConnections(c.snapshot, c.endpoints, index, c.neuron);
        // The reason must be present before the next line dereferences it.
        ASSERT_TRUE(result.reason) << c.reason;
        EXPECT_EQ(*result.reason, c.reason);
        EXPECT_EQ(result.waiting, c.waiting) << c.reason;
        EXPECT_TRUE(result.entries.empty());
    }
    // The same partly read snapshot answers for lobe 0, which is in its list. The one entry is the
    // dendrite leaving neuron 0 for lobe 1.
    const NeuronConnections covered = QueryConnections(partial.get(), true, index, {0, 0});
    EXPECT_FALSE(covered.reason);
    EXPECT_EQ(covered.entries.size(), 1u);
}

// Incoming entries come first, then outgoing ones. Neuron 0 has two dendrites coming in and two
// going out, and the one from neuron 0 to itself is in both pairs, so three dendrites give four
// entries.
TEST(ConnectionQueries, Creatures3EntriesFromTheIndex) {
    auto s = Brain(GameKind::Creatures3, {{"a", 3}});
    Attach(*s, {Dendrite(0, 1, 0, 0, 0.1f, 2), Dendrite(0, 0, 0, 0, 0.2f, 3), Dendrite(0, 0, 0, 2, 0.3f, 4)});
    ConnectionIndex index;
    const auto result = QueryConnections(s.get(), true, index, {0, 0});
    ASSERT_EQ(result.entries.size(), 4u); // the loop once in each list
    EXPECT_FALSE(result.entries[0].outgoing);
    EXPECT_EQ(result.entries[0].otherNeuron, 1);
    EXPECT_EQ(result.entries[1].group, 3);
    EXPECT_TRUE(result.entries[2].outgoing);
    EXPECT_EQ(result.entries[3].otherNeuron, 2);
    EXPECT_TRUE(result.outgoingRead);
    // Asking for another neuron of the same snapshot must not build the index again.
    QueryConnections(s.get(), true, index, {0, 2});
    EXPECT_EQ(index.BuildCount(), 1);
    // The copy has a new address but the same dendrites, and the count stays at 1. The index thus
    // depends on the dendrite data and not on the snapshot object.
    auto next = std::make_shared<EngineSnapshot>(*s); // shares the dendrites
    QueryConnections(next.get(), true, index, {0, 2});
    EXPECT_EQ(index.BuildCount(), 1);
}

// Incoming dendrites come from the inspection, type 0 before type 1, and outgoing ones from the
// attached scan. The scope of the request decides whether the scan counts: the same data gives 3
// entries under LobeTracts and 4 under AllTracts.
TEST(ConnectionQueries, ClassicInspectionAndOutgoingScan) {
    auto s = Brain(GameKind::Creatures2, {{"c2:0", 4}, {"c2:1", 4}});
    Inspect(*s, 1, 2, {Classic(0, 1, 200, 10, 4, 7), Classic(-1, -1, 0)}, {Classic(0, 3, 0, 2, 1, 1)});
    Attach(*s, {Dendrite(1, 2, 0, 0, 50)});
    s->inspection.request.connections = ConnectionsScope::LobeTracts;
    ConnectionIndex index;
    auto partial = QueryConnections(s.get(), true, index, {1, 2});
    EXPECT_EQ(partial.entries.size(), 3u);
    EXPECT_FALSE(partial.outgoingRead);
    EXPECT_FALSE(partial.reason);
    // An unconnected dendrite keeps its place in the query result with lobe -1, although the
    // connection menu leaves it out.
    EXPECT_EQ(partial.entries[1].otherLobe, -1);
    EXPECT_EQ(partial.entries[2].group, 1);
    EXPECT_FLOAT_EQ(partial.entries[0].measures[3], 7.0f);

    s->inspection.request.connections = ConnectionsScope::AllTracts;
    const auto whole = QueryConnections(s.get(), true, index, {1, 2});
    EXPECT_EQ(whole.entries.size(), 4u);
    EXPECT_TRUE(whole.outgoingRead);

    // A failed scan costs only the outgoing side. The three inspected dendrites are still listed,
    // so on a classic game a reason and entries can come together.
    Attach(*s, {}, std::nullopt, "The dendrites were cut short");
    const auto failed = QueryConnections(s.get(), true, index, {1, 2});
    EXPECT_EQ(failed.entries.size(), 3u);
    EXPECT_EQ(*failed.reason, "The dendrites were cut short");

    // The details are copied, changed and put back as a new capture, so the capture the snapshot
    // held before is left as it was.
    auto details = std::make_shared<C2Details::Capture>(*s->classicDetails);
    // The key names lobe 1, neuron 3. The query below asks for that neuron, so the text becomes
    // its reason.
    details->sectionErrors["neuron:1:3"] = "C2 dendrite count differs from the neuron state";
    s->classicDetails = details;
    // Attaching again without an error text takes the scan failure away, so the reason that
    // follows can only come from the section error.
    Attach(*s, {});
    const auto noted = QueryConnections(s.get(), true, index, {1, 3});
    EXPECT_EQ(*noted.reason, "C2 dendrite count differs from the neuron state");
    EXPECT_FALSE(noted.waiting);
}

// A row key packs the entry's identity into 64 bits: the top bit marks an outgoing entry, and the
// low part numbers entries that are otherwise alike. Two equal dendrites therefore get keys one
// apart that share their upper 32 bits and still lead back to neuron 5 of lobe 2.
TEST(ConnectionQueries, RowKeysAndLabels) {
    std::vector<ConnectionEntry> entries(3);
    entries[0] = {false, 2, 5, 4, {}, nullptr};
    entries[1] = {false, 2, 5, 4, {}, nullptr};
    entries[2] = {true, -1, -1, 1, {}, nullptr};
    const auto keys = ConnectionRowKeys(entries);
    EXPECT_EQ(keys[0] + 1, keys[1]);
    EXPECT_EQ(keys[0] >> 32, keys[1] >> 32);
    EXPECT_EQ(ConnectionRowNeuron(keys[0]), (Selection{2, 5}));
    // The third entry has lobe and neuron -1, so its key leads to no neuron.
    EXPECT_FALSE(ConnectionRowNeuron(keys[2]));
    EXPECT_EQ(keys[2] >> 63, 1u);

    auto s = Brain(GameKind::Creatures3, {{"a", 2}, {"b", 2}, {"Drive", 4}});
    s->brain.lobes[2].name = "Drive";
    SetNeuronName(s->brain.lobes[2], 1, "pain");
    EXPECT_EQ(NeuronLabel(s.get(), {2, 3}), "Drive: Neuron 3 (2:3)");
    EXPECT_EQ(NeuronLabel(s.get(), {2, 1}), "Drive: pain (2:1)");
    // There are only three lobes, so lobe 7 has no name to show and the label falls back to bare
    // numbers. A lobe of -1 reads as unconnected instead.
    EXPECT_EQ(NeuronLabel(s.get(), {7, 2}), "Lobe 7 neuron 2");
    EXPECT_EQ(NeuronLabel(s.get(), {-1, -1}), "Unconnected");
    EXPECT_EQ(GroupLabel(false, 3), "Tract 3");
    EXPECT_EQ(GroupLabel(true, 1), "Type 1");
}

// Three dendrites cover the three kinds of row: live, of strength 0 with a known source, and
// without a source. The facts count the first as incoming and the other two as loose.
TEST(ConnectionsPage, ClassicRows) {
    auto s = Brain(GameKind::Creatures2, {{"c2:0", 4}, {"c2:1", 4}});
    Inspect(*s, 1, 2, {Classic(0, 1, 200, 10, 14, 7), Classic(0, 3, 0, 2, 1, 1), Classic(-1, -1, 0)});
    auto details = std::make_shared<C2Details::Capture>(*s->classicDetails);
    // Index [0][0] is the first dendrite of type 0, the one shown in row 0. Its proximity and
    // anchor fill the last two cells.
    details->neuronDetails[{1, 2}].dendrites[0][0].proximity = 99;
    details->neuronDetails[{1, 2}].dendrites[0][0].anchorColumn = 3;
    details->neuronDetails[{1, 2}].dendrites[0][0].anchorRow = 4;
    s->classicDetails = details;
    s->inspection.request.connections = ConnectionsScope::LobeTracts;
    ConnectionIndex index;
    // Remembers which neuron was rendered last, and is updated by each call. The first render of a
    // neuron does not keep the position, a second one does, and rendering without a selection
    // empties it.
    std::optional<Selection> last;
    const wxColour warning(255, 152, 0);
    const auto view = RenderConnections(s.get(), Selection{1, 2}, last, true, index, warning);
    ASSERT_EQ(view.rows.size(), 3u);
    // The cell "-4" is worked out: short-term weight 10 minus long-term weight 14.
    EXPECT_EQ(view.rows[0].cells, (std::vector<wxString>{"From", "c2:0: Neuron 1 (0:1)", "Type 0", "200",
                                                         "10", "14", "-4", "7", "99", "3, 4"}));
    EXPECT_FALSE(view.rows[0].colour);
    EXPECT_EQ(view.rows[1].Cell(1), "Disconnected (last source c2:0: Neuron 3 (0:3))");
    EXPECT_EQ(view.rows[1].colour, warning);
    EXPECT_EQ(view.rows[2].Cell(1), "Unconnected");
    // A row without a source has nowhere to jump to, while row 0 leads to its source neuron.
    EXPECT_FALSE(ConnectionRowTarget(view.rows[2].key));
    EXPECT_EQ(ConnectionRowTarget(view.rows[0].key), (Selection{0, 1}));
    EXPECT_EQ(view.facts, (std::vector<InspectorUi::Fact>{{"Neuron", "c2:1: Neuron 2 (1:2)"},
                                                          {"Incoming dendrites", "1"},
                                                          {"Loose dendrites", "2"},
                                                          {"Outgoing dendrites", "not read"}}));
    EXPECT_EQ(view.note, "Turn on Include outgoing to list the neurons this one feeds");
    EXPECT_FALSE(view.keepPosition);
    EXPECT_TRUE(RenderConnections(s.get(), Selection{1, 2}, last, true, index, warning).keepPosition);
    const auto none = RenderConnections(s.get(), std::nullopt, last, true, index, warning);
    EXPECT_EQ(none.note, "Select a neuron on the map");
    EXPECT_TRUE(none.rows.empty());
    EXPECT_FALSE(last);
}

// A Creatures 3 row has 11 cells, against 10 in a classic one. The outgoing side has been read
// here, so the last fact is a plain 0 and there is no note about including outgoing dendrites.
TEST(ConnectionsPage, Creatures3Rows) {
    auto s = Brain(GameKind::Creatures3, {{"a", 2}});
    Attach(*s, {Dendrite(0, 1, 0, 0, 0.25f, 7)});
    ConnectionIndex index;
    std::optional<Selection> last;
    const auto view = RenderConnections(s.get(), Selection{0, 0}, last, true, index, *wxRED);
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].cells.size(), 11u);
    EXPECT_EQ(view.rows[0].Cell(2), "Tract 7");
    EXPECT_EQ(view.rows[0].Cell(3), "0.25");
    EXPECT_EQ(view.facts.back().value, "0");
    EXPECT_EQ(view.note, "");
}

// Only a Creatures 1 or 2 dendrite of strength 0 is loose, and drawn in the warning colour; a Creatures
// 3 / Docking Station weight 0 of 0 is an ordinary value.
TEST(ConnectionsPage, WarningColourOnlyForALooseClassicDendrite) {
    struct Case {
        GameKind game;
        float measure0;
        bool warned;
    };
    // Negative zero compares equal to zero, so its row makes sure that neither form of 0 brings
    // the colour to a Creatures 3 weight.
    const Case cases[] = {
        {GameKind::Creatures1, 0.0f, true},  {GameKind::Creatures1, 3.0f, false},
        {GameKind::Creatures2, 0.0f, true},  {GameKind::Creatures2, 200.0f, false},
        {GameKind::Creatures3, 0.0f, false}, {GameKind::Creatures3, -0.0f, false},
        {GameKind::Creatures3, 0.5f, false},
    };
    const wxColour warning(255, 152, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "game " << static_cast<int>(c.game) << ", measure 0 " << c.measure0);
        auto s = Brain(c.game, {{"a", 2}, {"b", 2}});
        // The value reaches the neuron by the route its game uses: an attached dendrite for
        // Creatures 3, an inspected one for the classic games. The classic values are whole
        // numbers, so the cast to an integer loses nothing.
        if (c.game == GameKind::Creatures3)
            Attach(*s, {Dendrite(0, 1, 1, 0, c.measure0, 2)});
        else
            Inspect(*s, 1, 0, {Classic(0, 1, static_cast<std::int32_t>(c.measure0), 5, 5, 5)});
        ConnectionIndex index;
        std::optional<Selection> last;
        const auto view = RenderConnections(s.get(), Selection{1, 0}, last, true, index, warning);
        ASSERT_EQ(view.rows.size(), 1u);
        EXPECT_EQ(view.rows[0].colour.has_value(), c.warned);
        // Without a warning the row has no colour at all, so the value is compared only where one
        // is expected.
        if (c.warned)
            EXPECT_EQ(view.rows[0].colour, warning);
    }
}

} // namespace
