/*
 * Checks how a Creatures 2 snapshot becomes the rows of the eating page, without opening a window.
 * A test changes the parts that MakeParts gives it, has Page turn them into a snapshot and rows,
 * and then reads cells, keys, colours and captions; the small builders above the tests make the
 * events that go into the capture. Ages and windows are measured from the record's counter, 1000
 * unless a test sets it. The theme is state shared by the whole process, so a test that compares a
 * colour first switches to the light one.
 */
#include "ui/tabs/behavior/BehaviorRows.h"

#include "ui/learning/LearningSnapshots.h"
#include "ui/theme/Palette.h"

#include <gtest/gtest.h>

namespace {

using LearningTest::MakeParts;
using LearningTest::Snapshot;

// Takes one column from top to bottom, so that a single comparison checks the values, their order
// and the number of rows.
std::vector<wxString> Column(const Behavior::Rows& rows, std::size_t column) {
    std::vector<wxString> cells;
    for (const InspectorUi::DataRow& row : rows)
        cells.push_back(row.Cell(column));
    return cells;
}

// The tick decides whether the change falls in the window, the decision which row it is counted
// in, and the sequence number only tells events apart.
C2Details::EventPtr Action(std::uint32_t sequence, std::uint32_t tick, std::int32_t to) {
    auto event = std::make_shared<C2Details::Event>();
    event->kind = 'A';
    event->sequence = sequence;
    event->tick = tick;
    event->toDecision = to;
    return event;
}

C2Details::EventPtr Attention(std::uint32_t sequence, std::uint32_t tick, std::uint32_t to) {
    auto event = std::make_shared<C2Details::Event>();
    event->kind = 'T';
    event->sequence = sequence;
    event->tick = tick;
    event->toCategory = 6;
    event->toId = to;
    return event;
}

// The tick and the source follow from the sequence number, so a row can be traced to its event:
// number 3 happens at tick 103 and comes from object 303.
C2Details::EventPtr Stimulus(std::uint32_t sequence, std::int32_t stimulus,
                             std::array<std::int32_t, 4> chemicals, std::array<std::int32_t, 4> amounts) {
    auto event = std::make_shared<C2Details::Event>();
    event->kind = 'S';
    event->sequence = sequence;
    event->tick = 100 + sequence;
    event->stimulus = stimulus;
    event->sourceCategory = 6;
    event->sourceId = 300 + sequence;
    event->chemicals = chemicals;
    event->amounts = amounts;
    return event;
}

// Builds a new snapshot at each call, so a test can change the parts and simply ask again.
Behavior::EatingPage Page(const LearningTest::Parts& parts) {
    return Behavior::EatingRows(Snapshot(GameKind::Creatures2, parts).get());
}

// Two stages of missing data: no snapshot at all, then a snapshot whose creature has no capture.
// Both leave one Hunger row in place of the full list, and the captions that would need counts
// stay unset.
TEST(EatingRows, SayWhatIsMissingAndKeepTheCaptions) {
    const Behavior::EatingPage none = Behavior::EatingRows(nullptr);
    ASSERT_EQ(none.hunger.size(), 1u);
    EXPECT_EQ(none.hunger[0].cells, (std::vector<wxString>{"Hunger", "Waiting for creature data..."}));
    EXPECT_FALSE(none.actionChangesCaption);
    EXPECT_FALSE(none.rememberedFoodCaption);
    const Behavior::EatingPage noCapture = Page(MakeParts(GameKind::Creatures2, false));
    ASSERT_EQ(noCapture.hunger.size(), 1u);
    EXPECT_EQ(noCapture.hunger[0].Cell(0), "Hunger");
    EXPECT_TRUE(noCapture.eatingSignals.empty() && noCapture.actionChanges.empty() &&
                noCapture.eatNeuron.empty());
    EXPECT_FALSE(noCapture.actionChangesCaption);
}

// The last tick decides, not the count: a count of 3 without a tick still reads as none observed.
// The singular is used for an age of exactly 1, and a tick later than now (501 against 500) gives
// 0 instead of wrapping round below zero.
TEST(EatingRows, CountObservationsWithTheirAge) {
    EXPECT_EQ(Behavior::ObservedCountText(3, 500, std::nullopt), "None observed this session");
    EXPECT_EQ(Behavior::ObservedCountText(3, 500, 499u), "3 observed (most recent 1 BioTick ago)");
    EXPECT_EQ(Behavior::ObservedCountText(3, 500, 500u), "3 observed (most recent 0 BioTicks ago)");
    EXPECT_EQ(Behavior::ObservedCountText(3, 500, 501u), "3 observed (most recent 0 BioTicks ago)");
    EXPECT_EQ(Behavior::ObservedCountText(12, 500, 300u), "12 observed (most recent 200 BioTicks ago)");
}

TEST(EatingRows, HungerRowsReadTheCreatureAndItsCounters) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    // Drive 2 and chemical 3 supply the first two rows; the captions are checked as a whole list,
    // so a row added or moved shows up at once.
    parts.record->drives[2] = 180;
    parts.record->chemicals[3] = 90;
    parts.record->decision = 12;
    parts.record->attentionTargetId = 300;
    C2Monitor::C2CreatureContext context;
    context.attentionCategory = 6;
    context.canReach = 0;
    parts.record->context = context;
    // The last drop at 990 against a counter of 1000 gives the 10 BioTicks expected below. No
    // other last tick is set, which is why the first eating signal still reads as none observed.
    parts.capture->hungerDrops = 4;
    parts.capture->lastHungerDrop = 990u;
    parts.capture->eatDecisions = 7;
    const Behavior::EatingPage page = Page(parts);
    EXPECT_EQ(Column(page.hunger, 0),
              (std::vector<wxString>{"Hunger drive", "Hunger chemical", "Hunger Increase chemical",
                                     "Hunger Decrease chemical", "Observed drops in hunger drive",
                                     "Current action", "Attending to"}));
    EXPECT_EQ(page.hunger[0].Cell(1), "180 / 255");
    EXPECT_EQ(page.hunger[1].Cell(1), "90 / 255");
    EXPECT_EQ(page.hunger[4].Cell(1), "4 observed (most recent 10 BioTicks ago)");
    // Only the number in brackets is compared, which leaves the action's name free to come from
    // the catalogue or a fallback.
    EXPECT_TRUE(page.hunger[5].Cell(1).EndsWith(" (12)"));
    EXPECT_TRUE(page.hunger[6].Cell(1).EndsWith(", not reachable")) << page.hunger[6].Cell(1);
    EXPECT_EQ(page.eatingSignals[3].cells, (std::vector<wxString>{"Times Eat was chosen this session", "7"}));
    EXPECT_EQ(page.eatingSignals[0].Cell(1), "None observed this session");
}

TEST(EatingRows, ActionChangesCountTheWindowAndAverageCompletedIntervals) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2); // now = 1000, the window from 800
    // The window includes its first tick, so 800 counts and 799 does not. The change to decision
    // 16 gets no row and is left out of the total of 3, yet it still ends the interval that began
    // with the change before it.
    parts.capture->eatActions = {Action(1, 799, 4), Action(2, 800, 4), Action(3, 810, 4), Action(4, 810, 16),
                                 Action(5, 830, 12)};
    Theme::SetDark(false);
    const Behavior::EatingPage page = Page(parts);
    ASSERT_EQ(page.actionChanges.size(), 2u);
    // 800 -> 810 and 810 -> 810 (the next event, whatever its decision): 10 / 2.
    EXPECT_EQ(page.actionChanges[0].Cell(1), "2");
    // Shares are cut down, not rounded: 2 of 3 is 66.7 and shows as 66%, so the column need not
    // add up to 100.
    EXPECT_EQ(page.actionChanges[0].Cell(2), "66%");
    EXPECT_EQ(page.actionChanges[0].Cell(3), "5");
    EXPECT_EQ(page.actionChanges[0].key, 4u);
    EXPECT_FALSE(page.actionChanges[0].colour);
    EXPECT_EQ(page.actionChanges[1].Cell(2), "33%");
    // The change to Eat is the last event recorded, so nothing has ended its interval and there is
    // no average to show.
    EXPECT_EQ(page.actionChanges[1].Cell(3), "No completed interval recorded");
    EXPECT_EQ(page.actionChanges[1].colour, wxColour(0, 120, 212));
    EXPECT_EQ(page.actionChangesCaption,
              wxString("Action changes in the last 200 BioTicks (3 total, 1 switched to Eat)"));

    // Early in a life every event counts; ties keep the lower decision first.
    parts.record->counter = 150;
    // A counter of 150 is smaller than the window of 200, so taking one from the other must not
    // wrap and hide everything. The event at tick 0 proves it: without it decision 9 would have 1
    // of 3 changes, 33%, instead of 2 of 4.
    parts.capture->eatActions = {Action(1, 0, 9), Action(2, 20, 3), Action(3, 40, 9), Action(4, 45, 3)};
    const Behavior::EatingPage early = Page(parts);
    EXPECT_EQ(Column(early.actionChanges, 2), (std::vector<wxString>{"50%", "50%"}));
    EXPECT_EQ(early.actionChanges[0].key, 3u);
    EXPECT_EQ(early.actionChanges[1].key, 9u);
}

TEST(EatingRows, AttentionGapsNeedTwoShiftsInsideTheWindowAtDifferentTicks) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2); // the window from 800
    // Three shifts lie in the window, and 700 is before it. The step from 800 to 800 has no length
    // and is left out; averaged in, it would turn the 30 ticks into 15.
    parts.capture->eatAttention = {Attention(1, 700, 1), Attention(2, 800, 2), Attention(3, 800, 2),
                                   Attention(4, 830, 0)};
    Behavior::EatingPage page = Page(parts);
    EXPECT_EQ(Column(page.attention, 1), (std::vector<wxString>{"3", "2", "30 ticks"}));
    // Two shifts are recorded but only the one at 800 is inside the window, and one shift has no
    // gap.
    parts.capture->eatAttention = {Attention(1, 700, 1), Attention(2, 800, 2)};
    EXPECT_EQ(Page(parts).attention[2].Cell(1), "Not enough shifts");

    parts.capture->eatAttention.clear();
    // Twelve shifts at ticks 990 to 1001, two more than the list holds. Newest first, the ten rows
    // run from number 12 down to number 3, which has tick 992, an age of 8 and target 402.
    for (std::uint32_t i = 0; i < 12; ++i)
        parts.capture->eatAttention.push_back(Attention(i + 1, 990 + i, 400 + i));
    page = Page(parts);
    ASSERT_EQ(page.attentionTargets.size(), 10u);
    EXPECT_EQ(page.attentionTargets[0].key, 12u);
    EXPECT_EQ(page.attentionTargets[0].Cell(1), "0"); // a tick after now
    EXPECT_EQ(page.attentionTargets[9].Cell(0), "992");
    EXPECT_EQ(page.attentionTargets[9].Cell(1), "8");
    EXPECT_EQ(page.attentionTargets[9].unids, std::vector<std::uint32_t>{402});
}

TEST(EatingRows, RememberedFoodWaitsForMemoryAndCountsWhatIsKnown) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    Behavior::EatingPage page = Page(parts);
    EXPECT_TRUE(page.rememberedFood.empty());
    EXPECT_EQ(page.rememberedFoodCaption, wxString("Remembered food (waiting for memory data)"));

    // Without this flag the table stays empty and the caption says it is waiting, so an unread
    // memory is not taken for a creature that knows no food.
    parts.capture->hasKnownObjects = true;
    // The key of a row is the index in knownObjects. The 255 in the first entry is shown as None,
    // while the 3 in the second is shown as a number; the -1 in the second makes the whole
    // position Unknown, although the other coordinate is there.
    parts.capture->knownObjects[6] = {300, 255, 40, 120, 80, 1, 1};
    parts.capture->knownObjects[7] = {301, 3, 10, -1, 80, 0, 1};
    Theme::SetDark(false);
    page = Page(parts);
    // Seven rows are listed although two entries are filled: a kind of food never seen keeps its
    // row, with the key 21 for the third, and only the caption counts what is known.
    ASSERT_EQ(page.rememberedFood.size(), 7u);
    EXPECT_EQ(page.rememberedFood[0].key, 6u);
    EXPECT_EQ(page.rememberedFood[0].Cell(2), "Visible");
    EXPECT_EQ(page.rememberedFood[0].Cell(3), "None");
    EXPECT_EQ(page.rememberedFood[0].Cell(5), "120, 80");
    EXPECT_EQ(page.rememberedFood[0].colour, wxColour(0, 120, 212));
    EXPECT_EQ(page.rememberedFood[1].Cell(2), "Remembered");
    EXPECT_TRUE(page.rememberedFood[1].Cell(3).EndsWith(" (3)"));
    EXPECT_EQ(page.rememberedFood[1].Cell(5), "Unknown");
    EXPECT_FALSE(page.rememberedFood[1].colour);
    EXPECT_EQ(page.rememberedFood[2].key, 21u);
    EXPECT_EQ(page.rememberedFood[2].Cell(1), "Never seen");
    EXPECT_EQ(page.rememberedFood[2].Cell(2), "");
    EXPECT_EQ(page.rememberedFoodCaption, wxString("Remembered food (2 known, 1 visible now)"));
}

TEST(EatingRows, HungerStimuliNameEachHungerChemicalWithTheSignOfItsAmount) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    // Four stimuli, of which the second is dropped: it names a hunger chemical but moves it by
    // nothing. The first moves nothing either, yet stays because stimulus 26 is eating itself, and
    // its chemical cell is empty.
    parts.capture->stimuli = {
        Stimulus(1, 26, {0, 0, 0, 0}, {0, 0, 0, 0}),    // eating that moved no hunger chemical
        Stimulus(2, 40, {37, 0, 0, 0}, {0, 0, 0, 0}),   // a hunger chemical with no amount
        Stimulus(3, 40, {37, 5, 37, 0}, {32, 9, 4, 0}), // chemical 37 twice
        Stimulus(4, 40, {20, 3, 0, 0}, {-5, 6, 0, 0}),  // a negative amount keeps its own sign
    };
    const Behavior::EatingPage page = Page(parts);
    EXPECT_EQ(Column(page.hungerStimuli, 0), (std::vector<wxString>{"104", "103", "101"}));
    const wxString hungerDecrease = page.hungerStimuli[1].Cell(2).BeforeFirst(' ');
    EXPECT_TRUE(page.hungerStimuli[1].Cell(2).StartsWith(hungerDecrease));
    // Chemical 37 is in two slots, and each slot keeps its own amount: +32 and +4 are both shown,
    // not a sum of 36.
    EXPECT_TRUE(page.hungerStimuli[1].Cell(2).EndsWith(" +4"));
    EXPECT_NE(page.hungerStimuli[1].Cell(2).Find(" +32, "), wxNOT_FOUND);
    EXPECT_TRUE(page.hungerStimuli[0].Cell(2).Contains(" -5, ")) << page.hungerStimuli[0].Cell(2);
    // A plus sign put before each amount without looking at its sign would give "+-5" here.
    EXPECT_FALSE(page.hungerStimuli[0].Cell(2).Contains("+-"));
    EXPECT_TRUE(page.hungerStimuli[0].Cell(2).EndsWith(" +6"));
    EXPECT_EQ(page.hungerStimuli[2].Cell(2), "");
    EXPECT_EQ(page.hungerStimuli[2].key, 1u);
    EXPECT_EQ(page.hungerStimuli[2].unids, std::vector<std::uint32_t>{301});
}

TEST(EatingRows, TheEatNeuronShowsItsValuesAndItsDendritesStrongestFirst) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    Behavior::EatingPage page = Page(parts);
    EXPECT_EQ(page.eatNeuron.size(), 1u);
    EXPECT_EQ(page.eatNeuron[0].cells, (std::vector<wxString>{"Wiring", "Waiting for Eat neuron data..."}));
    // The key names lobe 6 and neuron 12, the Eat neuron. Its error takes the place of the waiting
    // text.
    parts.capture->sectionErrors["neuron:6:12"] = "Missing C2 neuron section";
    // Seven lobes and thirteen outputs are the fewest that make lobe 6 and neuron 12 valid
    // indexes. The 77 comes from the record, so it is shown even while the neuron's details are
    // missing.
    parts.record->lobes.resize(7);
    parts.record->lobes[6].outputs.assign(13, 0);
    parts.record->lobes[6].outputs[12] = 77;
    page = Page(parts);
    EXPECT_EQ(Column(page.eatNeuron, 1), (std::vector<wxString>{"77", "Missing C2 neuron section"}));
    EXPECT_TRUE(page.dendrites[0].empty());

    C2Details::NeuronDetail detail;
    detail.fields.state = 10;
    detail.fields.output = 20;
    detail.fields.threshold = 5;
    detail.fields.chem = {1, 2, 3, 4, 5, 6};
    detail.fields.leakIn = 7;
    detail.fields.leakOut = 8;
    detail.fields.type0Dendrites = 3;
    detail.fields.type1Dendrites = 0;
    // The sixth value is the strength that sorts the rows: strong and loose have 90 and weak has
    // 0, so weak goes from first to last. The tie leaves strong before loose. Loose has -1 as its
    // source lobe and so counts as unconnected.
    C2Details::DendriteRecord weak{2, 4, 0, 0, 12, 0, 1, 2, 3};
    C2Details::DendriteRecord strong{5, 1, 0, 0, std::nullopt, 90, 1, 2, 3};
    C2Details::DendriteRecord loose{-1, 0, 0, 0, std::nullopt, 90, 1, 2, 3};
    detail.dendrites[0] = {weak, strong, loose};
    parts.capture->neuronDetails[{6, 12}] = detail;
    Theme::SetDark(false);
    page = Page(parts);
    EXPECT_EQ(Column(page.eatNeuron, 1),
              (std::vector<wxString>{"77", "10 / 20 / 5", "7 / 8", "1 2 3 4 5 6", "Type 0: 3, type 1: 0"}));
    ASSERT_EQ(page.dendrites[0].size(), 3u);
    // The lobe goes into the upper 32 bits of the key and the neuron into the lower, so lobe 5
    // with neuron 1 cannot be confused with lobe 1 and neuron 5.
    EXPECT_EQ(page.dendrites[0][0].key, (std::uint64_t{5} << 32) | 1u);
    EXPECT_EQ(page.dendrites[0][1].key, Behavior::kUnconnectedKey);
    EXPECT_EQ(page.dendrites[0][1].Cell(0), "Unconnected");
    EXPECT_EQ(page.dendrites[0][2].Cell(5), "12");
    // Only weak has the optional value that fills column 5, and only its row is coloured; for the
    // others the cell is empty, not 0.
    EXPECT_EQ(page.dendrites[0][2].colour, wxColour(255, 152, 0));
    EXPECT_FALSE(page.dendrites[0][0].colour);
    EXPECT_EQ(page.dendrites[0][0].Cell(5), "");
    EXPECT_TRUE(page.dendrites[1].empty());
}

TEST(EatingRows, OnlyInstinctsForEatAreListed) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    EXPECT_TRUE(Page(parts).eatInstincts.empty());
    parts.capture->hasInstinctQueue = true;
    C2Details::InstinctFields eat;
    eat.sourceLobes = {2, 0, 0};
    // Motor 12 is the Eat decision and what the filter looks at; the copy with motor 3 must
    // disappear.
    eat.motor = 12;
    eat.reinforcer = 52;
    eat.amount = 30;
    C2Details::InstinctFields other = eat;
    other.motor = 3;
    C2Details::InstinctFields phased = eat;
    phased.phase = 2;
    parts.capture->instinctQueue.entries = {eat, other, phased};
    const Behavior::EatingPage page = Page(parts);
    ASSERT_EQ(page.eatInstincts.size(), 2u);
    EXPECT_EQ(page.eatInstincts[0].Cell(2), "30");
    EXPECT_EQ(page.eatInstincts[0].Cell(3), "");
    EXPECT_EQ(page.eatInstincts[1].Cell(3), "2");
    // The phased instinct is third in the queue but has key 1: keys number the rows that are
    // listed, not the places in the queue. A phase that was never set leaves its cell empty.
    EXPECT_EQ(page.eatInstincts[1].key, 1u);
    EXPECT_TRUE(page.eatInstincts[0].Cell(1).EndsWith(" (52)"));
}

} // namespace
