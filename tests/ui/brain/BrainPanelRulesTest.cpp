// The Brain panel's rules without a display: the brain key and the selection, the setup per game and
// build (a placeholder keeps the user's choices), the capture level and the requested lobe, the status
// facts, the per-game lists, and the neuron and lobe pages' rows.
#include "ui/tabs/brain/BrainPanelRules.h"
#include "ui/tabs/brain/BrainGameConfig.h"
#include "ui/tabs/brain/LobePage.h"
#include "ui/tabs/brain/NeuronPage.h"

#include "ui/brain/BrainPanelSnapshots.h"

#include <gtest/gtest.h>

namespace {

using namespace BrainView;
using BrainPanelSnapshots::Classic;
using BrainPanelSnapshots::Creatures3;

// Keeps the order of the rows and any repeated labels, so a comparison with a list also checks
// both. A row without cells makes at() throw, which fails the test.
std::vector<wxString> Labels(const std::vector<InspectorUi::DataRow>& rows) {
    std::vector<wxString> labels;
    for (const InspectorUi::DataRow& row : rows)
        labels.push_back(row.cells.at(0));
    return labels;
}

// Returns the first match. That matters for "Output" and "State", which a classic neuron can list
// twice: the first of each is the raw value. The pointer goes into the caller's vector and is
// valid until the page holding it is assigned again. Null means no such row, which some tests
// expect.
const InspectorUi::DataRow* Row(const std::vector<InspectorUi::DataRow>& rows, const wxString& label) {
    for (const InspectorUi::DataRow& row : rows)
        if (row.cells.at(0) == label)
            return &row;
    return nullptr;
}

TEST(BrainPanelRules, SetupFollowsTheGameAndBuild) {
    // The state before any snapshot has configured the panel.
    const GameSetup none;
    // The flag says whether the build offers the dendrite endpoints. The cases below turn it on
    // for Creatures 1 build 6 and Creatures 2 build 45, leave it off for builds 5 and 44, and keep
    // it off for Creatures 3 with any build.
    const GameSetup c2WithEndpoints{GameKind::Creatures2, true};
    const GameSetup c1Early{GameKind::Creatures1, false};
    const struct {
        GameKind game;
        std::int32_t build;
        // The setup in force when the snapshot arrives. It affects the result just when the
        // snapshot has no build and names the same game.
        GameSetup current;
        GameSetup expected;
    } cases[] = {
        {GameKind::Creatures1, 5, none, {GameKind::Creatures1, false}},
        {GameKind::Creatures1, 6, none, {GameKind::Creatures1, true}},
        {GameKind::Creatures2, 44, none, {GameKind::Creatures2, false}},
        {GameKind::Creatures2, 45, none, {GameKind::Creatures2, true}},
        {GameKind::Creatures3, 0, none, {GameKind::Creatures3, false}},
        {GameKind::Creatures3, 99, none, {GameKind::Creatures3, false}},
        // A placeholder (build 0) of the configured game keeps the endpoint flag...
        {GameKind::Creatures2, 0, c2WithEndpoints, c2WithEndpoints},
        // ... a real change of build still reconfigures...
        {GameKind::Creatures1, 6, c1Early, {GameKind::Creatures1, true}},
        {GameKind::Creatures2, 44, c2WithEndpoints, {GameKind::Creatures2, false}},
        // ... and so does a change of game, with or without a build.
        {GameKind::Creatures3, 0, c2WithEndpoints, {GameKind::Creatures3, false}},
        {GameKind::Creatures2, 0, {GameKind::Creatures3, false}, {GameKind::Creatures2, false}},
    };
    for (const auto& c : cases) {
        // Everything but the game and the build stays at its default, so the result rests on those
        // two and the current setup.
        EngineSnapshot snapshot;
        snapshot.game = c.game;
        snapshot.engineBuild = c.build;
        EXPECT_EQ(SetupFor(snapshot, c.current), c.expected)
            << static_cast<int>(c.game) << " build " << c.build;
    }
}

TEST(BrainPanelRules, BrainKeyAndSelection) {
    // ApplySnapshotKey reads this key and updates it, so the calls below depend on their order:
    // each is compared with the last brain that was accepted.
    std::optional<BrainKey> key;
    // The function only reports that the selection should go and leaves the clearing to its
    // caller. That is why one constant can be passed to call after call.
    const std::optional<Selection> selected = Selection{11, 5};
    const auto first = Creatures3(7);
    // The first brain always counts as a change.
    SnapshotOutcome outcome = ApplySnapshotKey(first.get(), key, selected);
    EXPECT_TRUE(outcome.keyComputed);
    EXPECT_TRUE(outcome.brainChanged);
    // The selection is dropped although neuron 5 of lobe 11 exists in this brain, as the next call
    // shows. For a new brain it does not matter whether the old indexes happen to fit.
    EXPECT_TRUE(outcome.clearSelection);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->moniker, "001-alba-norn");

    // The same creature again keeps a selection that fits.
    outcome = ApplySnapshotKey(Creatures3(7, 9).get(), key, selected);
    // The second argument differs from that of the first snapshot, but the session is the same, so
    // the brain counts as unchanged.
    EXPECT_FALSE(outcome.brainChanged);
    EXPECT_FALSE(outcome.clearSelection);
    // ... and drops one that does not (lobe 0 has 20 neurons).
    outcome = ApplySnapshotKey(first.get(), key, Selection{0, 20});
    // The neurons of lobe 0 run from 0 to 19, so 20 is the first index that does not fit. Here the
    // brain is the same and the range alone causes the clearing.
    EXPECT_TRUE(outcome.clearSelection);

    // A snapshot without a brain (creature unavailable) touches neither key nor selection.
    EngineSnapshot unavailable = *first;
    // The copy still contains the brain data. The status alone has to stop the key from being
    // computed.
    unavailable.status = SnapshotStatus::NoCreature;
    unavailable.generation = 99;
    outcome = ApplySnapshotKey(&unavailable, key, selected);
    EXPECT_FALSE(outcome.keyComputed);
    EXPECT_FALSE(outcome.clearSelection);
    // The key of the last real brain is kept. When the creature can be read again, it is
    // recognised and the selection survives the gap.
    EXPECT_EQ(key->sessionId, 7u);

    // Another session (a target switch), same creature and world: a new brain.
    outcome = ApplySnapshotKey(Creatures3(8).get(), key, selected);
    EXPECT_TRUE(outcome.brainChanged);
    EXPECT_TRUE(outcome.clearSelection);
    EXPECT_EQ(key->sessionId, 8u);
    // Without a selection there is nothing to clear.
    outcome = ApplySnapshotKey(Creatures3(9).get(), key, std::nullopt);
    EXPECT_TRUE(outcome.brainChanged);
    // The brain did change, but the report to clear depends on there being a selection.
    EXPECT_FALSE(outcome.clearSelection);

    // The bounds on both sides: lobe 14 is the last of 15 and has neurons 0 to 7, so 14, 7 fits,
    // while neuron 8, lobe 15 and lobe -1 do not. Without a snapshot nothing is valid.
    EXPECT_TRUE(SelectionValid(first.get(), Selection{14, 7}));
    EXPECT_FALSE(SelectionValid(first.get(), Selection{14, 8}));
    EXPECT_FALSE(SelectionValid(first.get(), Selection{15, 0}));
    EXPECT_FALSE(SelectionValid(first.get(), Selection{-1, 0}));
    EXPECT_FALSE(SelectionValid(nullptr, Selection{0, 0}));
}

TEST(BrainPanelRules, CaptureLevel) {
    const GameSetup c3{GameKind::Creatures3, false};
    const GameSetup c2{GameKind::Creatures2, true};
    const GameSetup c2Early{GameKind::Creatures2, false};
    using M = ConnectionsMode;
    using P = DetailsPage;
    // The level is the highest that any part of the panel asks for. A selected neuron asks for 1;
    // a selected lobe, the whole brain, a trace and the Pathways page ask for 2. With the whole
    // brain shown and a lobe requested, the larger of 2 and 1 gives 2.
    const struct {
        GameSetup setup;
        M mode;
        // Set while a menu waits for connection data. It raises the level to 1 for Creatures 3.
        bool menuPending;
        bool lobeRequested;
        P page;
        // For Creatures 2 with endpoints, listing the outgoing connections takes level 2. For
        // Creatures 3 the flag changes nothing, and the Connections page stays at 1.
        bool outgoing;
        std::int32_t expected;
    } cases[] = {
        {c3, M::None, false, false, P::Neuron, false, 0},
        {c3, M::SelectedNeuron, false, false, P::Neuron, false, 1},
        {c3, M::SelectedLobe, false, false, P::Neuron, false, 2},
        {c3, M::WholeBrain, false, false, P::Lobe, false, 2},
        {c3, M::Trace, false, false, P::Neuron, false, 2},
        {c3, M::None, true, false, P::Neuron, false, 1},
        {c3, M::None, false, true, P::Neuron, false, 1},
        {c3, M::WholeBrain, false, true, P::Neuron, false, 2},
        {c3, M::None, false, false, P::Connections, false, 1},
        {c3, M::None, false, false, P::Connections, true, 1},
        {c3, M::None, false, false, P::Pathways, false, 2},
        {c2, M::None, false, false, P::Connections, true, 2},
        {c2, M::None, true, false, P::Neuron, false, 0}, // a waiting menu asks only of Creatures 3
        {c2, M::SelectedNeuron, false, false, P::Pathways, false, 2},
        // Without endpoints the choice is unusable: the pages ask nothing.
        {c2Early, M::WholeBrain, false, false, P::Pathways, false, 0},
        {c2Early, M::None, false, false, P::Connections, true, 0},
    };
    for (const auto& c : cases) {
        // The values are matched by position, so they have to stay in the order in which
        // CaptureInputs declares its members.
        CaptureInputs in{c.setup, c.mode, c.menuPending, c.lobeRequested, c.page, c.outgoing};
        EXPECT_EQ(RequiredCaptureLevel(in), c.expected)
            << static_cast<int>(c.mode) << " page " << static_cast<int>(c.page);
    }
}

TEST(BrainPanelRules, RequestedLobeIsTheHoveredOrPausedCombination) {
    const auto brain = Creatures3();
    // The two flags are whether the panel is on screen and whether updates are paused. Lobe 11 is
    // the one with the token "comb", and the pointer is over its neuron 3.
    LobeRequestInputs in{GameKind::Creatures3, brain.get(), true, false, Selection{11, 3}};
    EXPECT_EQ(RequestedLobe(in), std::optional<std::int32_t>(11));
    // With the pointer over lobe 12 and updates running, there is no request.
    in.hover = Selection{12, 0};
    EXPECT_EQ(RequestedLobe(in), std::nullopt);
    in.updatesPaused = true; // paused: whatever the pointer does
    // The pointer is still over lobe 12, so the pause alone brings the request back. From here on
    // the pause stays set, and each step below takes away one other condition and then restores
    // it.
    EXPECT_EQ(RequestedLobe(in), std::optional<std::int32_t>(11));
    in.shownOnScreen = false;
    // A panel that is not on screen requests nothing, even while paused.
    EXPECT_EQ(RequestedLobe(in), std::nullopt);
    in.shownOnScreen = true;
    in.game = GameKind::Creatures2;
    EXPECT_EQ(RequestedLobe(in), std::nullopt);
    in.game = GameKind::Creatures3;
    in.snapshot = nullptr;
    EXPECT_EQ(RequestedLobe(in), std::nullopt);
    // The first of two lobes with the token wins; none without one.
    EngineSnapshot twice = *brain;
    // Lobe 11 keeps the token as well, so two lobes now match and the lower index, 3, is returned.
    twice.brain.lobes[3].token = "comb";
    EXPECT_EQ(FindLobeByToken(&twice, "comb"), std::optional<std::int32_t>(3));
    EXPECT_EQ(FindLobeByToken(Classic(GameKind::Creatures2, 45).get(), "comb"), std::nullopt);
}

TEST(BrainPanelRules, StatusFactsOfACreatures1Read) {
    auto snapshot = Classic(GameKind::Creatures1, 5);
    const GameSetup early{GameKind::Creatures1, false};
    // The record is copied so that the test can change it.
    auto record = std::make_shared<C1Data::Snapshot>(*snapshot->c1Record);
    record->brainReads = 1;
    // The snapshot now shares this object. The changes made through the local pointer further down
    // are therefore seen by the next calls without assigning the record again.
    snapshot->c1Record = record;
    // A brain read in one go needs no explanation, so there are no facts at all.
    EXPECT_TRUE(BrainStatusFacts(*snapshot, early).empty());
    record->brainReads = 2;
    record->hasDendriteSums = false;
    // Picks the reason given for the missing totals: the command limit when it is set, the reply
    // size when it is not.
    record->cellsOverCommandLimit = true;
    std::vector<InspectorUi::Fact> facts = BrainStatusFacts(*snapshot, early);
    // Asserted before the facts are read by index. The first says how many reads the values come
    // from, the second why the totals are missing.
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(facts[0], (InspectorUi::Fact{"Values from", "2 consecutive reads"}));
    EXPECT_EQ(facts[1].value,
              "Reading the totals in one tick would exceed the 100000-command limit per macro.");
    record->cellsOverCommandLimit = false;
    EXPECT_EQ(BrainStatusFacts(*snapshot, early)[1].value,
              "The totals may exceed the game's reply size limit.");
    // These facts belong to the Creatures 1 record, so a Creatures 3 snapshot gives none.
    EXPECT_TRUE(BrainStatusFacts(*Creatures3(), {GameKind::Creatures3, false}).empty());

    EXPECT_EQ(NoBrainStatus(nullptr), "Waiting for brain data...");
    EngineSnapshot waiting;
    // A default snapshot reads like no snapshot at all, since neither has an error to show. Once a
    // refresh has failed, the creature's error text is shown word for word.
    EXPECT_EQ(NoBrainStatus(&waiting), "Waiting for brain data...");
    EngineSnapshot failed;
    failed.status = SnapshotStatus::RefreshFailed;
    failed.creature.error = "Engine refresh failed: gone";
    EXPECT_EQ(NoBrainStatus(&failed), "Engine refresh failed: gone");
}

TEST(BrainGameConfig, ListsPerGame) {
    const GameConfiguration c3 = ConfigurationFor({GameKind::Creatures3, false});
    EXPECT_EQ(c3.metricItems.size(), 9u);
    EXPECT_EQ(c3.metricItems[1], "State 0");
    // An index into the metric items, which makes "State 0" the default. The classic games start
    // at index 0, "Output".
    EXPECT_EQ(c3.defaultMetric, 1);
    ASSERT_EQ(c3.measureItems.size(), 8u);
    EXPECT_EQ(c3.measureItems[0], "Weight 0 (short-term)");
    EXPECT_EQ(c3.measureItems[7], "Weight 7");
    EXPECT_FALSE(c3.typeChecksShown);
    // Enabled although the endpoint flag is false: that flag limits the classic games and not
    // Creatures 3.
    EXPECT_TRUE(c3.connectionsEnabled);
    EXPECT_FALSE(c3.includeOutgoingShown);
    EXPECT_FALSE(c3.lobePropertiesShown);
    EXPECT_EQ(c3.activeSourcesLabel, "Active sources only");

    const GameConfiguration c2Early = ConfigurationFor({GameKind::Creatures2, false});
    EXPECT_EQ(c2Early.metricItems, (std::vector<wxString>{"Output", "State"}));
    EXPECT_EQ(c2Early.defaultMetric, 0);
    EXPECT_EQ(c2Early.measureItems,
              (std::vector<wxString>{"Strength", "Short-term weight", "Long-term weight", "Susceptibility"}));
    EXPECT_FALSE(c2Early.connectionsEnabled);
    // The choice stays visible but disabled, so its tooltip has to say why it cannot be used.
    EXPECT_EQ(c2Early.connectionsTooltip, "Dendrite inspection requires the Community Edition monitor");
    EXPECT_FALSE(c2Early.includeOutgoingShown);
    EXPECT_EQ(c2Early.activeSourcesLabel, "Firing only");

    const GameConfiguration c1 = ConfigurationFor({GameKind::Creatures1, true});
    // The endpoint flag turns on three things together for a classic game: the connections choice,
    // the outgoing check box and the lobe properties.
    EXPECT_TRUE(c1.connectionsEnabled);
    EXPECT_TRUE(c1.includeOutgoingShown);
    EXPECT_TRUE(c1.lobePropertiesShown);
    EXPECT_TRUE(c1.typeChecksShown);

    EXPECT_EQ(MakeConnectionColumns(GameKind::Creatures3).size(), 11u);
    const std::vector<InspectorUi::DataColumn> classic = MakeConnectionColumns(GameKind::Creatures1);
    // Asserted because index 9 is read below. The classic table has one column fewer than that of
    // Creatures 3, and this difference is what makes the panel rebuild it on a switch.
    ASSERT_EQ(classic.size(), 10u);
    EXPECT_EQ(classic[9].title, "Home");
    EXPECT_TRUE(classic[3].alignRight);
    EXPECT_FALSE(classic[9].alignRight);
}

TEST(NeuronPage, RowsPerGameAndBuild) {
    const struct {
        std::shared_ptr<EngineSnapshot> snapshot;
        Selection selection;
        // The order counts. With endpoints, a classic neuron lists "Output" and "State" first as
        // raw values and then a second time, in the opposite order, among the rows that builds
        // without endpoints do not have.
        std::vector<wxString> labels;
    } cases[] = {
        {Creatures3(),
         {13, 1},
         {"Input", "State 0", "State 1", "State 2", "State 3", "State 4", "State 5", "State 6", "State 7"}},
        {Classic(GameKind::Creatures1, 5),
         {2, 1},
         {"Output", "State", "Type 0 dendrites", "Type 0 susceptibility sum", "Type 0 STW sum",
          "Type 0 LTW sum", "Type 0 strength sum", "Type 1 dendrites"}},
        {Classic(GameKind::Creatures1, 6),
         {2, 1},
         {"Output", "State", "State", "Output", "Threshold", "Type 0 Input", "Type 1 Input", "Chem 0",
          "Chem 1", "Chem 2", "Chem 3", "Type 0 dendrites", "Type 1 dendrites", "WTA disabled", "Exclusive",
          "Captured at BioTick"}},
        {Classic(GameKind::Creatures2, 44), {2, 1}, {"Output", "State"}},
        {Classic(GameKind::Creatures2, 45),
         {2, 1},
         {"Output",
          "State",
          "State",
          "Output",
          "Threshold",
          "Type 0 Input",
          "Type 1 Input",
          "AND Type 0",
          "AND Type 1",
          "Chem 0",
          "Chem 1",
          "Chem 2",
          "Chem 3",
          "Chem 4",
          "Chem 5",
          "Leak In",
          "Leak Out",
          "Type 0 dendrites",
          "Type 1 dendrites",
          "WTA disabled",
          "Exclusive",
          "Captured at world tick"}},
    };
    for (const auto& c : cases) {
        // An empty current setup is enough here, as the classic snapshots report a build and
        // Creatures 3 needs none.
        const GameSetup setup = SetupFor(*c.snapshot, {});
        const NeuronPageContent page = BuildNeuronPage(c.snapshot.get(), c.selection, setup);
        EXPECT_EQ(Labels(page.rows), c.labels) << page.title;
        // The keys run 0, 1, 2 in row order. They tell apart the two "State" rows of a classic
        // neuron, which have the same label.
        for (std::size_t i = 0; i < page.rows.size(); ++i)
            EXPECT_EQ(page.rows[i].key, i);
    }
}

TEST(NeuronPage, TitlesAndReadings) {
    const auto c2 = Classic(GameKind::Creatures2, 45);
    const GameSetup setup{GameKind::Creatures2, true};
    NeuronPageContent page = BuildNeuronPage(c2.get(), Selection{2, 1}, setup);
    EXPECT_EQ(page.title, "Decision neuron 1: Decision 1 (winner)");
    // The helper returns the first "Output" row, which is the raw value, as the note checked below
    // confirms.
    EXPECT_EQ(Row(page.rows, "Output")->cells[1], "10");
    EXPECT_EQ(Row(page.rows, "Output")->cells[2], "Raw value (0-255)");
    EXPECT_EQ(Row(page.rows, "WTA disabled")->cells[1], "Yes");
    EXPECT_EQ(Row(page.rows, "Exclusive")->cells[1], "No");
    EXPECT_EQ(Row(page.rows, "Captured at world tick")->cells[1], "987");
    // Build 45: the variant 0 meanings.
    EXPECT_EQ(Row(page.rows, "AND Type 0")->cells[2],
              "AND-gated Type 0 input (monitor reports zero; transient value unavailable)");

    page = BuildNeuronPage(c2.get(), Selection{2, 0}, setup);
    EXPECT_EQ(page.title, "Decision neuron 0");
    // One row with a message takes the place of all the captured variables when the neuron has
    // none yet.
    EXPECT_EQ(Row(page.rows, "SVRule variables")->cells[1], "Waiting for the next capture");
    page = BuildNeuronPage(c2.get(), Selection{2, 3}, setup);
    // Neuron 3 does exist in this lobe of four, so the raw rows are there. The message is about
    // the capture, which is a separate source.
    EXPECT_EQ(Row(page.rows, "SVRule variables")->cells[1], "Neuron is outside the captured brain");

    // From build 46 a lobe without dendrites shows no dendrite inputs.
    auto c46 = Classic(GameKind::Creatures2, 46);
    // A changed copy is put into the snapshot in place of the original capture.
    auto details = std::make_shared<C2Details::Capture>(*c46->classicDetails);
    details->lobeDetails[2].dendriteCount = 0;
    details->neuronDetails[{2, 1}].fields.exclusiveGroup = 3;
    c46->classicDetails = details;
    page = BuildNeuronPage(c46.get(), Selection{2, 1}, setup);
    // The 22 rows of build 45 less the four dendrite inputs, which are Type 0 Input, Type 1 Input,
    // AND Type 0 and AND Type 1.
    EXPECT_EQ(page.rows.size(), 18u);
    EXPECT_EQ(Row(page.rows, "Type 0 Input"), nullptr);
    EXPECT_EQ(Row(page.rows, "AND Type 1"), nullptr);
    // Group 3 lies beyond this brain's lobes, which are 0 to 2, so the text has a number where a
    // lobe's name would be.
    EXPECT_EQ(Row(page.rows, "Exclusive")->cells[1], "Lobe 3 (3)");

    // One lobe too far, one neuron too far and a negative lobe. All three give the same page as no
    // selection, with no rows.
    for (const Selection outside : {Selection{3, 0}, Selection{2, 4}, Selection{-1, 0}}) {
        page = BuildNeuronPage(c2.get(), outside, setup);
        EXPECT_EQ(page.title, "Select a neuron on the map");
        EXPECT_TRUE(page.rows.empty());
    }
    EXPECT_EQ(BuildNeuronPage(nullptr, Selection{0, 0}, setup).title, "Select a neuron on the map");

    // One of the raw values alone: the float rows.
    auto half = Classic(GameKind::Creatures2, 44);
    // The output is still there, but the raw rows need both values. With one missing, the page
    // falls back to the layout of "Input" and "State 0" to "State 7", which makes nine rows.
    half->brain.lobes[0].neurons[1].state.reset();
    page = BuildNeuronPage(half.get(), Selection{0, 1}, {GameKind::Creatures2, false});
    EXPECT_EQ(page.rows.size(), 9u);
    EXPECT_EQ(page.rows[0].cells[0], "Input");
}

TEST(NeuronPage, Creatures1Type1SumsOfTheSelectedNeuronOnly) {
    auto c1 = Classic(GameKind::Creatures1, 5);
    auto record = std::make_shared<C1Data::Snapshot>(*c1->c1Record);
    C1Data::NeuronRecord cell;
    cell.dendriteCount = 4;
    cell.susceptibilitySum = 5;
    cell.shortTermWeightSum = 6;
    cell.longTermWeightSum = 7;
    cell.strengthSum = 8;
    // The detail belongs to lobe 1, neuron 2, and may be shown for that neuron alone.
    record->neuronDetail = C1Data::NeuronDetail{1, 2, cell};
    c1->c1Record = record;
    const GameSetup setup{GameKind::Creatures1, false};
    NeuronPageContent page = BuildNeuronPage(c1.get(), Selection{1, 2}, setup);
    // Output and State, five rows for type 0 and five for type 1. Without a matching detail the
    // type 1 rows shrink to a single one, which gives 8.
    ASSERT_EQ(page.rows.size(), 12u);
    EXPECT_EQ(Row(page.rows, "Type 1 strength sum")->cells[1], "8");
    // The type 0 sums come from the record's own cells and not from the detail, whose short-term
    // sum is 6.
    EXPECT_EQ(Row(page.rows, "Type 0 STW sum")->cells[1], "42");
    EXPECT_EQ(Row(page.rows, "Type 1 susceptibility sum")->cells[2],
              "Summed over this neuron's type 1 dendrites");
    page = BuildNeuronPage(c1.get(), Selection{1, 3}, setup);
    // Neuron 3 is selected while the detail still describes neuron 2. The page has to say that it
    // is waiting and not show the other neuron's sums.
    EXPECT_EQ(Row(page.rows, "Type 1 dendrites")->cells[1], "Waiting for the next capture");
}

TEST(LobePage, GridAndProperties) {
    EXPECT_EQ(LobeGridColumns(GameKind::Creatures3).size(), 11u);
    EXPECT_EQ(LobeGridColumns(GameKind::Creatures1).size(), 9u);
    EXPECT_EQ(LobeGridColumns(GameKind::Creatures2).size(), 4u);

    // The page takes the colour from its caller. It marks the winner's row, which is neuron 1
    // here, and the other rows have none.
    const wxColour warning(255, 152, 0);
    const auto c2 = Classic(GameKind::Creatures2, 45);
    LobePageContent page =
        BuildLobePage(c2.get(), Selection{2, 1}, {GameKind::Creatures2, true}, false, warning);
    EXPECT_EQ(page.title, "Decision");
    EXPECT_EQ(page.facts,
              (std::vector<InspectorUi::Fact>{{"Neurons", "4"}, {"Size", "2 x 2"}, {"Position", "10, 0"}}));
    ASSERT_EQ(page.neuronRows.size(), 4u);
    // The neuron's name, its index and its output of 10 come first, the same output that the
    // Neuron page shows.
    EXPECT_EQ(page.neuronRows[1].cells, (std::vector<wxString>{"Decision 1", "1", "10", "5"}));
    EXPECT_EQ(page.neuronRows[1].colour, std::optional<wxColour>(warning));
    EXPECT_FALSE(page.neuronRows[0].colour);
    EXPECT_EQ(Row(page.propertyRows, "Active neurons")->cells[1], "2 of 4");
    EXPECT_EQ(Row(page.propertyRows, "Flags")->cells[1], "0x01");
    // The value column keeps the raw number of the flags, and the note spells out the bits that
    // are set.
    EXPECT_EQ(Row(page.propertyRows, "Flags")->cells[2], "Winner takes all");
    // The extended width is added in brackets where there is one. Type 1 has none, so its row is
    // the bare number.
    EXPECT_EQ(Row(page.propertyRows, "Type 0 fan width")->cells[1], "3 (extended 2)");
    EXPECT_EQ(Row(page.propertyRows, "Type 1 fan width")->cells[1], "2");
    EXPECT_EQ(Row(page.propertyRows, "Type 0 spread")->cells[1], "Normal (1)");
    EXPECT_EQ(Row(page.propertyRows, "Type 1 loose locus")->cells[2],
              "Neurons with a loose type 1 dendrite, up to 255, less one for each rewired this update");
    EXPECT_NE(Row(page.propertyRows, "Chemical receptor 5"), nullptr);
    EXPECT_NE(Row(page.propertyRows, "Type 1 wiring"), nullptr);

    // Active only: neuron 0 is idle.
    page = BuildLobePage(c2.get(), Selection{2, 1}, {GameKind::Creatures2, true}, true, warning);
    // Three rows remain although the "Active neurons" property of the same lobe reads 2 of 4, so
    // the check box and the property do not count the same thing.
    EXPECT_EQ(page.neuronRows.size(), 3u);
    // Creatures 1: four receptors, no wiring.
    const auto c1 = Classic(GameKind::Creatures1, 6);
    page = BuildLobePage(c1.get(), Selection{2, 1}, {GameKind::Creatures1, true}, false, warning);
    // Receptors are numbered from 0, so the fourth and last of Creatures 1 is number 3, while
    // Creatures 2 goes up to 5.
    EXPECT_NE(Row(page.propertyRows, "Chemical receptor 3"), nullptr);
    EXPECT_EQ(Row(page.propertyRows, "Chemical receptor 4"), nullptr);
    EXPECT_EQ(Row(page.propertyRows, "Type 0 wiring"), nullptr);
    // Without endpoints no properties.
    page = BuildLobePage(c2.get(), Selection{2, 1}, {GameKind::Creatures2, false}, false, warning);
    // The snapshot is still that of build 45 with its capture. The setup decides whether the
    // properties are listed, not the data at hand.
    EXPECT_TRUE(page.propertyRows.empty());
    page = BuildLobePage(c2.get(), Selection{3, 0}, {GameKind::Creatures2, true}, false, warning);
    EXPECT_EQ(page.title, "No lobe selected");
    EXPECT_TRUE(page.neuronRows.empty());
}

TEST(LobePage, AllLobes) {
    auto c2 = Classic(GameKind::Creatures2, 45);
    // Without a placement the third cell reads "Not reported", where it would otherwise give the
    // size and position.
    c2->brain.lobes[0].hasPlacement = false;
    // The index 7 given here has to come out as "None" in the winner's cell.
    c2->brain.lobes[1].winner = 7;
    const std::vector<InspectorUi::DataRow> rows = AllLobesRows(c2.get(), {GameKind::Creatures2, true});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells,
              (std::vector<wxString>{"Perception", "8", "Not reported", "4", "Perception 1", "", "", ""}));
    EXPECT_EQ(rows[1].cells[4], "None");
    EXPECT_EQ(rows[2].cells,
              (std::vector<wxString>{"Decision", "4", "2 x 2 at 10, 0", "2", "Decision 1", "128", "3", "4"}));
    // The key is the index of the lobe, which ties the row to its lobe however the table is
    // sorted.
    EXPECT_EQ(rows[2].key, 2u);
    // The winner's label is shown even when empty.
    c2->brain.lobes[2].winner = 0;
    // Neuron 0 of the Decision lobe has no name. A classic game leaves the cell blank, so an
    // unnamed winner differs from "None"; Creatures 3 shows a number instead.
    EXPECT_EQ(AllLobesRows(c2.get(), {GameKind::Creatures2, true})[2].cells[4], "");
    EngineSnapshot none;
    EXPECT_TRUE(AllLobesRows(&none, {}).empty());
}

// A Creatures 3 / Docking Station neuron the catalogue does not name is numbered on the Lobe page and
// as the All lobes page's winner; a named one keeps its name.
TEST(LobePage, UnnamedCreatures3NeuronsAreNumbered) {
    EngineSnapshot s;
    s.game = GameKind::Creatures3;
    // The status and the valid flag below both mark this hand-made snapshot as one that holds a
    // brain.
    s.status = SnapshotStatus::CreatureData;
    s.brain.valid = true;
    s.brain.game = GameKind::Creatures3;
    BrainLobe lobe;
    lobe.token = "driv";
    lobe.name = "Drive";
    for (int n = 0; n < 3; ++n) {
        BrainNeuron neuron;
        neuron.index = n;
        lobe.neurons.push_back(neuron);
    }
    // The name has to be set before the lobe is added, because push_back copies it and later
    // changes to the local lobe would not reach the snapshot.
    SetNeuronName(lobe, 1, "hunger");
    s.brain.lobes.push_back(lobe);
    const GameSetup setup{GameKind::Creatures3, false};
    struct Case {
        // An index into the lobe's three neurons, or -1 when there is no winner. Index 0 is a real
        // winner and must not be taken for none.
        std::int32_t winner;
        const char* shown;
    };
    for (const Case& c : {Case{0, "Neuron 0"}, Case{1, "hunger"}, Case{2, "Neuron 2"}, Case{-1, "None"}}) {
        SCOPED_TRACE(c.shown);
        s.brain.lobes[0].winner = c.winner;
        // Column 4 holds the winner.
        EXPECT_EQ(AllLobesRows(&s, setup).at(0).cells.at(4), c.shown);
    }
    const LobePageContent page = BuildLobePage(&s, Selection{0, 0}, setup, false, *wxRED);
    ASSERT_EQ(page.neuronRows.size(), 3u);
    EXPECT_EQ(page.neuronRows[0].cells.at(0), "Neuron 0");
    EXPECT_EQ(page.neuronRows[1].cells.at(0), "hunger");
    EXPECT_EQ(page.neuronRows[2].cells.at(0), "Neuron 2");
}

TEST(BrainPanelRules, OptionChecksShareALineWhenTheyFitAfterAChoice) {
    // Six choices of 100 in a row of 450: lines of four and two, then the checks.
    const std::vector<int> choices(6, 100);
    // Four choices fill 400 of the first line, as a fifth would need 500. The other two take 200
    // of the second, and 200 + 250 = 450 just fits. One more makes 451, and the checks move to a
    // line of their own.
    EXPECT_TRUE(ChecksShareALine(choices, 250, 450));
    EXPECT_FALSE(ChecksShareALine(choices, 251, 450)) << "a line of their own";
    // All six choices take 600, and the checks fill the remaining 50 exactly.
    EXPECT_TRUE(ChecksShareALine(choices, 50, 650)) << "on the first line";
    // The choices fill the line of 600 completely, so the checks start a new line with no choice
    // before them. The answer is whether they follow a choice on the same line, not whether they
    // fit the row.
    EXPECT_FALSE(ChecksShareALine(choices, 50, 600)) << "wrapped alone after a full line";
    EXPECT_FALSE(ChecksShareALine({}, 50, 600)) << "nothing before them";
    // At 90 the row is narrower than one choice of 100 and than the checks of 120, so everything
    // has a line to itself.
    EXPECT_FALSE(ChecksShareALine(choices, 120, 90)) << "a row narrower than every option";
}

} // namespace
