/*
 * Checks the functions that turn a snapshot into the facts, table rows and links of the learning
 * tab, with no window involved. A test takes parts from MakeParts, edits the capture or the
 * record, and packs them with Snapshot for the function under test. LearningEvent takes sequence,
 * tick, neuron, old value and new value, in that order. Many calls pass a pointer into a temporary
 * snapshot, which ends with the statement, so the results have to own everything they hold.
 */
#include "ui/tabs/learning/LearningRows.h"

#include "LearningSnapshots.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/FilterRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using LearningTest::LearningEvent;
using LearningTest::MakeParts;
using LearningTest::Snapshot;

// Returns the first row with that field name, or null. The pointer leads into the rows of the
// given detail, so it is valid only as long as that detail lives.
const InspectorUi::DataRow* RowNamed(const Learning::DetailRows& detail, const wxString& field) {
    for (const InspectorUi::DataRow& row : detail.rows) {
        if (row.Cell(0) == field)
            return &row;
    }
    return nullptr;
}

// Keeps the order of the rows, which the tests on the last two fields depend on.
std::vector<wxString> Fields(const Learning::DetailRows& detail) {
    std::vector<wxString> fields;
    for (const InspectorUi::DataRow& row : detail.rows)
        fields.push_back(row.Cell(0));
    return fields;
}

TEST(LearningSummary, WaitsWithoutASnapshotAndNamesTheGamesRewardAndPunishment) {
    // A summary holds either a text to show in place of the facts or the facts themselves.
    EXPECT_EQ(Learning::SummaryOf(nullptr).text, wxString("Waiting for learning records"));

    // The false leaves the capture out. Reward and punishment are still known then, but the number
    // of retained records is not.
    const Learning::Summary c2 =
        Learning::SummaryOf(Snapshot(GameKind::Creatures2, MakeParts(GameKind::Creatures2, false)).get());
    ASSERT_FALSE(c2.text);
    const std::vector<InspectorUi::Fact> expected = {{"Reward (chemical 52)", "120"},
                                                     {"Punishment (chemical 53)", "7"}};
    EXPECT_EQ(c2.facts, expected);

    LearningTest::Parts parts = MakeParts(GameKind::Creatures1);
    parts.capture->reinforcements.push_back(LearningEvent(4, 10, 2, 5, 6));
    // The same two values appear under chemicals 49 and 50 in Creatures 1, where Creatures 2 uses
    // 52 and 53.
    const Learning::Summary c1 = Learning::SummaryOf(Snapshot(GameKind::Creatures1, parts).get());
    const std::vector<InspectorUi::Fact> withCapture = {
        {"Reward (chemical 49)", "120"}, {"Punishment (chemical 50)", "7"}, {"Records retained", "1"}};
    EXPECT_EQ(c1.facts, withCapture);

    // The unreadable fact appears only when records were rejected. It joins the count and the
    // latest error and comes after the other three.
    parts.capture->diagnostics.rejectedReinforcements = 3;
    parts.capture->diagnostics.lastReinforcementError = "Invalid C2 learning record";
    const Learning::Summary unreadable = Learning::SummaryOf(Snapshot(GameKind::Creatures1, parts).get());
    ASSERT_EQ(unreadable.facts.size(), 4u);
    EXPECT_EQ(unreadable.facts[3],
              (InspectorUi::Fact{"Unreadable", "3 (latest: Invalid C2 learning record)"}));
}

TEST(LearningRecords, ShowSignedChangesActionsAndTheTargetAsAgent) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    parts.capture->reinforcements.push_back(LearningEvent(7, 300, 12, 50, 46));
    // The old and new values are equal, and -1 stands for no action at the time of the
    // reinforcement.
    auto unchanged = std::make_shared<C2Details::Event>(*LearningEvent(9, 310, 4, 20, 20));
    unchanged->actionAtReinforcement = -1;
    parts.capture->reinforcements.push_back(unchanged);

    const auto rows = Learning::RecordRows(Snapshot(GameKind::Creatures2, parts).get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, 7u);
    EXPECT_EQ(rows[0].Cell(0), "300");
    // The table shows the target in words, while the row carries its number separately in unids.
    EXPECT_EQ(rows[0].Cell(2), "Type 1 #3");
    EXPECT_EQ(rows[0].Cell(3), "50 -> 46");
    // 46 - 50 = -4. The sign is always written, so an unchanged value reads "+0" in the second
    // row.
    EXPECT_EQ(rows[0].Cell(4), "-4");
    EXPECT_EQ(rows[0].Cell(9), "7");
    // The number 900 lets the row refer to the target as an agent. A Creatures 1 row leaves the
    // list empty, as checked below.
    EXPECT_EQ(rows[0].unids, std::vector<std::uint32_t>{900});
    EXPECT_EQ(rows[1].Cell(4), "+0");
    EXPECT_EQ(rows[1].Cell(8), "None");

    LearningTest::Parts c1 = MakeParts(GameKind::Creatures1);
    c1.capture->reinforcements.push_back(LearningEvent(7, 300, 12, 50, 46));
    EXPECT_TRUE(Learning::RecordRows(Snapshot(GameKind::Creatures1, c1).get())[0].unids.empty());
    // Without a capture there are no rows, and the missing part must not be read.
    EXPECT_TRUE(
        Learning::RecordRows(Snapshot(GameKind::Creatures2, MakeParts(GameKind::Creatures2, false)).get())
            .empty());
}

TEST(LearningDetail, IsEmptyWithoutASelectedRecordInTheCapture) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    parts.capture->reinforcements.push_back(LearningEvent(7, 300, 12, 50, 46));
    const auto snapshot = Snapshot(GameKind::Creatures2, parts);
    // Nothing selected, a sequence that is not in the capture and no snapshot at all give the same
    // empty detail.
    EXPECT_TRUE(Learning::DetailOf(snapshot.get(), std::nullopt).rows.empty());
    EXPECT_TRUE(Learning::DetailOf(snapshot.get(), 8u).rows.empty());
    EXPECT_TRUE(Learning::DetailOf(nullptr, 7u).rows.empty());
    EXPECT_FALSE(Learning::DetailOf(snapshot.get(), 7u).rows.empty());
}

TEST(LearningDetail, LinksTheNeuronAndTheLinkedEventsInTheAccentColour) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    auto event = std::make_shared<C2Details::Event>(*LearningEvent(7, 300, 12, 50, 46));
    // A linked sequence of 0 means that no event is linked, so the stimulus gets a row but no
    // link.
    event->linkedStimulus = 0;
    event->linkedActionChange = 5;
    parts.capture->reinforcements.push_back(event);
    const Learning::DetailRows detail = Learning::DetailOf(Snapshot(GameKind::Creatures2, parts).get(), 7u);
    // Rows and links run in parallel, and a row's key is its index in both. Adding a row without
    // its link would make later rows open the wrong target.
    ASSERT_EQ(detail.rows.size(), detail.links.size());
    for (std::size_t i = 0; i < detail.rows.size(); ++i) {
        EXPECT_EQ(detail.rows[i].key, i);
        // A row is coloured exactly when it has a link, so the colour can be relied on as the sign
        // that it can be activated.
        EXPECT_EQ(detail.rows[i].colour.has_value(),
                  detail.links[i].kind != Learning::DetailLink::Kind::None);
    }
    const auto linkOf = [&](const wxString& field) {
        const InspectorUi::DataRow* row = RowNamed(detail, field);
        // A missing row yields an empty link of kind None. The stimulus check below therefore also
        // looks at the row itself, to show that it exists.
        return row != nullptr ? detail.links[row->key] : Learning::DetailLink{};
    };
    EXPECT_EQ(linkOf("Neuron").kind, Learning::DetailLink::Kind::InspectNeuron);
    EXPECT_EQ(linkOf("Neuron").lobe, 6);
    EXPECT_EQ(linkOf("Neuron").neuron, 12);
    EXPECT_EQ(linkOf("Linked stimulus").kind, Learning::DetailLink::Kind::None);
    EXPECT_FALSE(RowNamed(detail, "Linked stimulus")->colour);
    const Learning::DetailLink action = linkOf("Linked action change");
    EXPECT_EQ(action.kind, Learning::DetailLink::Kind::OpenEvent);
    // 'A' marks an action change, as the panel's handler gets 'S' for a stimulus.
    EXPECT_EQ(action.eventKind, 'A');
    EXPECT_EQ(action.sequence, 5u);
    // This is the accent colour of the light palette, which is active as no test here changes the
    // theme.
    EXPECT_EQ(RowNamed(detail, "Linked action change")->colour, wxColour(0, 120, 212));
    EXPECT_EQ(RowNamed(detail, "Target at reinforcement")->unids, std::vector<std::uint32_t>{900});
    EXPECT_TRUE(RowNamed(detail, "Neuron")->unids.empty());
}

TEST(LearningDetail, SaysWhenTheReinforcedActionWasNotTheOnePerformed) {
    struct Case {
        std::int32_t lobe;
        std::int32_t neuron;
        std::int32_t action;
        bool mismatch;
    };
    // Only the first case differs: in lobe 6, neuron 12 was reinforced while action 3 was
    // performed. Equal numbers, no action (-1) and a neuron of another lobe give no such row.
    for (const Case& c :
         {Case{6, 12, 3, true}, Case{6, 12, 12, false}, Case{6, 12, -1, false}, Case{8, 12, 3, false}}) {
        LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
        auto event = std::make_shared<C2Details::Event>(*LearningEvent(7, 300, c.neuron, 50, 46));
        event->lobe = c.lobe;
        event->actionAtReinforcement = c.action;
        parts.capture->reinforcements.push_back(event);
        const Learning::DetailRows detail =
            Learning::DetailOf(Snapshot(GameKind::Creatures2, parts).get(), 7u);
        const InspectorUi::DataRow* row = RowNamed(detail, "Reinforced action and current action differ");
        EXPECT_EQ(row != nullptr, c.mismatch) << c.lobe << " " << c.action;
        if (row != nullptr) {
            // Only the beginning and the end are compared, so the names of the two actions may
            // change without breaking the test.
            EXPECT_TRUE(row->Cell(1).StartsWith("The creature was performing "));
            EXPECT_TRUE(row->Cell(1).EndsWith(" was reinforced."));
        }
    }
}

TEST(LearningDetail, ListsTheFiveNewestInjectionsBeforeTheEvent) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    parts.capture->reinforcements.push_back(LearningEvent(7, 300, 12, 50, 46));
    // Injections are kept per chemical, oldest first; 52 is the reward of Creatures 2. The
    // reference avoids a second lookup and stays valid while other keys are added to a map.
    std::deque<C2Details::InjectionRecord>& reward = parts.capture->injections[52];
    // Six injections before the event, one more than can be shown together even without the one at
    // tick 300.
    for (std::uint32_t tick : {100u, 110u, 120u, 130u, 140u, 150u})
        reward.push_back({tick, 52, 4, 60, 1, 26, 0});
    reward.push_back({200, 52, 0, 60, 1, 26, 0}); // no change: skipped
    reward.push_back({300, 52, -3, 57, 2, 0, 0}); // at the event's own tick
    reward.push_back({301, 52, 9, 66, 1, 26, 0}); // after the event
    // A section error takes the place of the punishment's injections and is shown as the text of
    // its row.
    parts.capture->sectionErrors["chemical:53"] = "Chemical trace unavailable";

    const Learning::DetailRows detail = Learning::DetailOf(Snapshot(GameKind::Creatures2, parts).get(), 7u);
    std::vector<const InspectorUi::DataRow*> injections;
    for (const InspectorUi::DataRow& row : detail.rows) {
        // The phrase occurs only in injection rows, which separates them from the other fields of
        // the detail.
        if (row.Cell(1).Contains(" ticks before this event"))
            injections.push_back(&row);
    }
    // The newest come first: ticks 300, 150, 140, 130 and 120. The entry without a change at 200
    // and the one at 301 do not use up a place.
    ASSERT_EQ(injections.size(), 5u);
    EXPECT_TRUE(injections[0]->Cell(0).EndsWith(" -3")) << injections[0]->Cell(0);
    // The event is at tick 300, so an injection in the same tick counts as before it, at a
    // distance of 0.
    EXPECT_TRUE(
        injections[0]->Cell(1).StartsWith("0 ticks before this event, resulting concentration 57, from "));
    EXPECT_TRUE(injections[1]->Cell(0).EndsWith(" +4"));
    EXPECT_TRUE(injections[1]->Cell(1).StartsWith("150 ticks before"));
    EXPECT_TRUE(
        injections[4]->Cell(1).StartsWith("180 ticks before")); // tick 120: 100 and 110 are beyond five
    EXPECT_FALSE(injections[0]->colour);
    // The punishment follows the reward, so its error is the last row.
    const InspectorUi::DataRow& last = detail.rows.back();
    EXPECT_TRUE(last.Cell(0).EndsWith(" injections"));
    EXPECT_EQ(last.Cell(1), "Chemical trace unavailable");
}

TEST(LearningDetail, SaysWhatIsMissingOfTheRewardAndPunishmentOfEachGame) {
    for (GameKind game : {GameKind::Creatures1, GameKind::Creatures2}) {
        LearningTest::Parts parts = MakeParts(game);
        parts.capture->reinforcements.push_back(LearningEvent(7, 300, 12, 50, 46));
        // Tick 301 is after the event at 300. The reward thus has a recorded list with nothing to
        // show, while the punishment has no list at all, and the two get different texts.
        parts.capture->injections[Learning::RewardChemical(game)].push_back({301, 0, 4, 60, 1, 0, 0});
        const Learning::DetailRows detail = Learning::DetailOf(Snapshot(game, parts).get(), 7u);
        const std::vector<wxString> fields = Fields(detail);
        // Stops the test before size() - 2 could wrap around on a shorter list.
        ASSERT_GE(fields.size(), 2u);
        const wxString reward = Learning::RewardChemical(game) == 49 ? "(49) injections" : "(52) injections";
        const wxString punishment =
            Learning::PunishmentChemical(game) == 50 ? "(50) injections" : "(53) injections";
        EXPECT_TRUE(fields[fields.size() - 2].EndsWith(reward)) << fields[fields.size() - 2];
        EXPECT_EQ(detail.rows[fields.size() - 2].Cell(1), "No injections recorded before this event.");
        EXPECT_TRUE(fields.back().EndsWith(punishment));
        EXPECT_EQ(detail.rows.back().Cell(1), "Not yet captured");
        if (game == GameKind::Creatures1) {
            EXPECT_TRUE(RowNamed(detail, "Target at reinforcement")->unids.empty());
        }
    }
}

TEST(LearningDetail, ShowsTheNewerOfTwoRecordsWithOneSequence) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    parts.capture->reinforcements.push_back(LearningEvent(7, 300, 12, 50, 46));
    // Both records have sequence 7. The one added later wins, so the search has to prefer the back
    // of the capture.
    parts.capture->reinforcements.push_back(LearningEvent(7, 420, 3, 50, 46));
    const Learning::DetailRows detail = Learning::DetailOf(Snapshot(GameKind::Creatures2, parts).get(), 7u);
    // The text names lobe and neuron as "6:3"; the link has to come from the same record, with
    // neuron 3 and not 12.
    EXPECT_EQ(RowNamed(detail, "Neuron")->Cell(1).Contains("6:3"), true)
        << RowNamed(detail, "Neuron")->Cell(1);
    EXPECT_EQ(detail.links[RowNamed(detail, "Neuron")->key].neuron, 3);
}

TEST(LearningGoalChanges, ShowTheSignedChangeOfUnsignedScores) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    parts.capture->goalChanges.push_back({3, 2, 10, 4, 500});
    // Scores are stored in signed fields but read as unsigned. The value is negative as a 32-bit
    // integer and must still print as 4000000000.
    parts.capture->goalChanges.push_back({3, 2, 4, static_cast<std::int32_t>(4000000000u), 510});
    const auto rows = Learning::GoalChangeRows(Snapshot(GameKind::Creatures2, parts).get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, 0u);
    // The columns are tick, category, drive, old score, new score and change, with 4 - 10 = -6.
    EXPECT_EQ(rows[0].cells, (std::vector<wxString>{"500", "Category 3", "Drive 2", "10", "4", "-6"}));
    EXPECT_EQ(rows[1].Cell(4), "4000000000");
    // 4000000000 - 4 does not fit into a signed 32-bit integer, so the difference has to be formed
    // in a wider type.
    EXPECT_EQ(rows[1].Cell(5), "+3999999996");
}

// What a click on a category's cell puts into the filter keeps that category's changes and no other,
// however the labels begin alike; the prefix typed by hand still searches within the labels.
TEST(LearningGoalChanges, TheFilterOfAClickedCategoryKeepsThatCategoryAlone) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    // Categories 30, 31 and 39 begin like 3, and 13 merely ends in it. Each change gets its own
    // row, in this order.
    for (const std::int32_t category : {3, 30, 31, 39, 13, 0})
        parts.capture->goalChanges.push_back({category, 2, 10, 20, 500});
    const auto rows = Learning::GoalChangeRows(Snapshot(GameKind::Creatures2, parts).get());
    // The parser must be told which prefixes exist; this one directs the search to the category
    // alone.
    const std::vector<wxString> prefixes = {Learning::kCategoryFilterPrefix};
    // The first four filters are those a click produces, among them category 7, which has no
    // changes. The last two are typed by hand, without quotes, and match part of a label
    // regardless of case.
    const struct {
        wxString filter;
        std::vector<wxString> categories;
    } cases[] = {
        {Learning::CategoryFilterText(GameKind::Creatures2, 3), {"Category 3"}},
        {Learning::CategoryFilterText(GameKind::Creatures2, 30), {"Category 30"}},
        {Learning::CategoryFilterText(GameKind::Creatures2, 0), {"Category 0"}},
        {Learning::CategoryFilterText(GameKind::Creatures2, 7), {}},
        {"category:category 3", {"Category 3", "Category 30", "Category 31", "Category 39"}},
        {"Category 3", {"Category 3", "Category 30", "Category 31", "Category 39"}},
    };
    for (const auto& c : cases) {
        const InspectorUi::ParsedFilter filter = InspectorUi::ParseFilter(c.filter, prefixes);
        std::vector<wxString> kept;
        for (const InspectorUi::DataRow& row : rows)
            if (InspectorUi::RowMatches(row.cells, row.filterValues, filter))
                kept.push_back(row.Cell(1));
        EXPECT_EQ(kept, c.categories) << c.filter;
    }
    // The quotes make the difference: the quoted label has to match in full, while the unquoted
    // one is searched for within the labels.
    EXPECT_EQ(Learning::CategoryFilterText(GameKind::Creatures2, 3), "category:\"Category 3\"");
}

TEST(LearningInstincts, NumberFromOneAndSayWhenTheQueueIsMissing) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    EXPECT_EQ(Learning::InstinctsOf(nullptr).facts.text, wxString("Waiting for the instinct queue"));
    EXPECT_EQ(Learning::InstinctsOf(Snapshot(GameKind::Creatures2, parts).get()).facts.text,
              wxString("Waiting for the instinct queue"));
    // A recorded error replaces the waiting text, so a queue that could not be read is not
    // mistaken for one still to come.
    parts.capture->sectionErrors["instincts"] = "Missing C2 instinct section";
    EXPECT_EQ(Learning::InstinctsOf(Snapshot(GameKind::Creatures2, parts).get()).facts.text,
              wxString("Instinct queue unavailable: Missing C2 instinct section"));

    // The error from above is still in the capture. Once a queue is present it is shown, and the
    // error no longer matters.
    parts.capture->hasInstinctQueue = true;
    parts.capture->instinctQueue.pending = 2;
    parts.capture->instinctQueue.dreamCountdown = 30;
    // The phase is left at its default, which shows as an empty cell, whereas phase 1 of the
    // second entry is printed.
    C2Details::InstinctFields conceptOnly;
    conceptOnly.sourceLobes = {2, 0, 0};
    conceptOnly.sourceNeurons = {1, 0, 0};
    // Motor 16 is the value for no decision and gets its own wording, followed by the number.
    conceptOnly.motor = 16;
    conceptOnly.reinforcer = 52;
    conceptOnly.amount = 20;
    C2Details::InstinctFields eat = conceptOnly;
    eat.motor = 12;
    eat.phase = 1;
    parts.capture->instinctQueue.entries = {conceptOnly, eat};
    // The sleep state comes from the creature's record and not from the capture, and adds the two
    // facts without a label at the end.
    parts.record->asleep = 1;
    const Learning::InstinctView view = Learning::InstinctsOf(Snapshot(GameKind::Creatures2, parts).get());
    ASSERT_FALSE(view.facts.text);
    ASSERT_EQ(view.rows.size(), 2u);
    // The first column counts from one, although the entries are indexed from zero.
    EXPECT_EQ(view.rows[0].Cell(0), "1");
    EXPECT_EQ(view.rows[0].Cell(2), "No decision (concept only) (16)");
    EXPECT_EQ(view.rows[0].Cell(5), "");
    EXPECT_EQ(view.rows[1].Cell(5), "1");
    const std::vector<InspectorUi::Fact> facts = {{"Pending", "2"},
                                                  {"Dream countdown", "30"},
                                                  {"", "Asleep"},
                                                  {"", "Instincts are processed while the creature dreams."}};
    EXPECT_EQ(view.facts.facts, facts);
}

} // namespace
