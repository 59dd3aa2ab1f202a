// The object memory of Creatures 1 and 2 as the Senses tab lists it: rows, event labels, classifiers,
// goal scores, sorting and the summary and focus facts.
#include "ui/tabs/senses/SensesObjectMemory.h"

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "ui/senses/SensesSnapshots.h"

#include <gtest/gtest.h>

namespace {

using Senses::MemoryLayout;
using SensesTest::Creatures1Snapshot;
using SensesTest::Creatures2Snapshot;

// Checks the object memory rules on ready-made snapshots of a Creatures 1 and a Creatures 2
// creature. The snapshots hold their creature record and their capture through shared pointers, so
// a test that needs other data calls Record or Details, which put a private copy in place and
// return it for editing. The edited snapshot then goes through the functions of the Senses
// namespace, and the resulting cells, row keys, scores or facts are compared with worked values.
// Keys reduces a list of rows to its category numbers, which makes order and membership one
// comparison.
C2Monitor::Snapshot& Record(EngineSnapshot& s) {
    auto record = std::make_shared<C2Monitor::Snapshot>(*s.creatureRecord);
    s.creatureRecord = record;
    return *record;
}

// The pointer must be set, since it is dereferenced for the copy. A second call copies the already
// edited capture, so earlier changes carry over, but a reference kept from the first call no
// longer belongs to the snapshot.
C2Details::Capture& Details(EngineSnapshot& s) {
    auto details = std::make_shared<C2Details::Capture>(*s.classicDetails);
    s.classicDetails = details;
    return *details;
}

// Keeps the rows in the order received, so a wrong sort fails the comparison as surely as a
// missing row.
std::vector<long> Keys(const std::vector<Senses::ListRow>& rows) {
    std::vector<long> keys;
    for (const auto& row : rows)
        keys.push_back(row.key);
    return keys;
}

TEST(SensesObjectMemory, TheWorkedGoalScore) {
    // 255 × 120 = 30600, / 256 = 119; 512 × 119 = 60928, >> 8 = 238.
    const EngineSnapshot s = Creatures2Snapshot();
    EXPECT_EQ(Senses::GoalScore(s, 1), 238u);
    EXPECT_EQ(Senses::GoalScore(s, 3), 238u);
}

TEST(SensesObjectMemory, GoalScoresThatAreZero) {
    // The change is a plain function pointer, so the lambdas in the table can't capture anything;
    // they reach the data through the snapshot they are given.
    struct Case {
        const char* what;
        GameKind game;
        std::size_t category;
        void (*change)(EngineSnapshot&);
        std::uint64_t score;
    };
    const Case cases[] = {
        {"category 0", GameKind::Creatures2, 0, [](EngineSnapshot&) {}, 0},
        {"last X unknown", GameKind::Creatures2, 2, [](EngineSnapshot&) {}, 0},
        {"Creatures 2, last Y unknown", GameKind::Creatures2, 3,
         [](EngineSnapshot& s) { (*Record(s).knownObjects)[3].lastY = -1; }, 0},
        {"Creatures 1 looks at last X only", GameKind::Creatures1, 3,
         [](EngineSnapshot& s) { (*Record(s).knownObjects)[3].lastY = -1; }, 238},
        {"no goal table", GameKind::Creatures2, 1, [](EngineSnapshot& s) { Details(s).hasGoals = false; }, 0},
        {"no capture", GameKind::Creatures2, 1, [](EngineSnapshot& s) { s.classicDetails.reset(); }, 0},
        {"no creature record", GameKind::Creatures2, 1, [](EngineSnapshot& s) { s.creatureRecord.reset(); },
         0},
        {"beyond the categories", GameKind::Creatures2, 40, [](EngineSnapshot&) {}, 0},
    };
    for (const Case& c : cases) {
        // A fresh snapshot for every case keeps one change from spilling into the next.
        EngineSnapshot s = c.game == GameKind::Creatures1 ? Creatures1Snapshot() : Creatures2Snapshot();
        c.change(s);
        EXPECT_EQ(Senses::GoalScore(s, c.category), c.score) << c.what;
    }
}

TEST(SensesObjectMemory, Drive16CountsForCreatures2Only) {
    for (const GameKind game : {GameKind::Creatures1, GameKind::Creatures2}) {
        EngineSnapshot s = game == GameKind::Creatures1 ? Creatures1Snapshot() : Creatures2Snapshot();
        // With the other drives and goal values cleared, whatever score is left comes from drive
        // 16 alone.
        Record(s).drives = {};
        Record(s).drives[16] = 200;
        // One reference serves all the edits below, as another call to Details would copy the
        // capture again.
        auto& details = Details(s);
        details.goals[1] = {};
        details.goals[1][16] = 1024; // 200 × 255 / 256 = 199; 1024 × 199 >> 8 = 796
        // Creatures 1 leaves drive 16 out of the sum, so the same numbers score 0 there.
        EXPECT_EQ(Senses::GoalScore(s, 1), game == GameKind::Creatures1 ? 0u : 796u);
    }
}

TEST(SensesObjectMemory, GoalValuesAreUnsignedAndSummedIn64Bits) {
    EngineSnapshot s = Creatures2Snapshot();
    Record(s).drives.fill(255);
    auto& details = Details(s);
    // The field is signed and holds -1 here; read as unsigned, the same bits are 4294967295. A
    // signed reading would turn the terms negative.
    details.goals[1].fill(static_cast<std::int32_t>(0xFFFFFFFFu));
    std::uint64_t expected = 0;
    // Drives 0 to 16 count for Creatures 2, the same 17 that the previous test tells apart from
    // the 16 of Creatures 1.
    for (std::size_t k = 0; k < 17; ++k) {
        // The division is done in whole numbers before the goal value is multiplied in. A weight
        // of 120 gives 30600 / 256 = 119, and 4294967295 × 119 >> 8 = 1996488703, so three such
        // drives would already pass 32 bits.
        const std::uint64_t w = static_cast<std::uint64_t>(255 * Senses::kDriveGoalWeights[k] / 256);
        expected += (std::uint64_t{0xFFFFFFFFu} * w) >> 8;
    }
    EXPECT_EQ(Senses::GoalScore(s, 1), expected);
    // Proves that the chosen values really exceed 32 bits; otherwise a sum kept in 32 bits could
    // pass the check above.
    EXPECT_GT(expected, std::uint64_t{0xFFFFFFFFu});
}

TEST(SensesObjectMemory, RowCellsOfACreatures2Object) {
    const EngineSnapshot s = Creatures2Snapshot();
    const auto cells = Senses::ObjectRowCells(s, MemoryLayout::C2Objects, 1);
    // Stops the test here if cells are missing, because the indexes below would read past the end.
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(cells[0], "Toy (1)");
    EXPECT_EQ(cells[1], "501");
    EXPECT_EQ(cells[2], "None (255)");
    EXPECT_EQ(cells[3], "5");
    EXPECT_EQ(cells[4], "100");
    EXPECT_EQ(cells[5], "200");
    EXPECT_EQ(cells[6], "Yes");
    EXPECT_EQ(cells[7], "Yes");
    EXPECT_EQ(cells[8], "(2 3 4)") << "no name in the label store: the numbers alone";
    EXPECT_EQ(cells[9], "238");
    const auto second = Senses::ObjectRowCells(s, MemoryLayout::C2Objects, 2);
    // An event number with a label of its own reads like "None (255)"; 7 gets a generic label,
    // which starts with "Sense" for Creatures 2 and "Neuron" for Creatures 1.
    EXPECT_EQ(second[2], "Sense 7 (7)");
    // An unknown position is listed as the stored -1, not as an empty cell.
    EXPECT_EQ(second[4], "-1");
    EXPECT_EQ(second[6], "No");
    EXPECT_EQ(second[8], "") << "not classified";
    EXPECT_EQ(Senses::ObjectRowCells(s, MemoryLayout::C2Objects, 3)[8], "") << "classifier not valid";
    EXPECT_EQ(Senses::ObjectRowCells(Creatures1Snapshot(), MemoryLayout::C1Objects, 2)[2], "Neuron 7 (7)");
}

TEST(SensesObjectMemory, AFailedGoalsSectionEmptiesTheCellsButNotTheSort) {
    EngineSnapshot s = Creatures2Snapshot();
    // The error marks the section as failed while its goal values stay in the capture, which is
    // what lets the cell and the sort differ.
    Details(s).sectionErrors["goals"] = "Invalid goal value";
    // 1024 × 119 = 121856, >> 8 = 476. This breaks the tie at 238 between categories 1 and 3, so
    // the sort has something to show.
    Details(s).goals[3][1] = 1024; // category 3 now scores 476
    EXPECT_EQ(Senses::ObjectRowCells(s, MemoryLayout::C2Objects, 1)[9], "");
    // Column 9 descending gives 476, 238 and 0; category 2 scores 0 because its last X is unknown.
    // The order therefore comes from the scores and not from the emptied cells.
    const auto rows = Senses::ObjectRows(&s, MemoryLayout::C2Objects, wxString(), true, 9, false);
    EXPECT_EQ(Keys(rows), (std::vector<long>{3, 1, 2}));
}

TEST(SensesObjectMemory, RowsAreEveryCategoryOrTheRememberedOnes) {
    const EngineSnapshot s = Creatures2Snapshot();
    // A sort column of -1 leaves the rows in category order, from 0 to 39.
    const auto all = Senses::ObjectRows(&s, MemoryLayout::C2Objects, wxString(), false, -1, true);
    ASSERT_EQ(all.size(), 40u);
    EXPECT_EQ(all[39].key, 39);
    EXPECT_EQ(Keys(Senses::ObjectRows(&s, MemoryLayout::C2Objects, wxString(), true, -1, true)),
              (std::vector<long>{1, 2, 3}));
}

TEST(SensesObjectMemory, TheFilterSearchesNumbersLabelsAndClassifiers) {
    struct Case {
        const char* filter;
        std::vector<long> keys;
    };
    const Case cases[] = {
        {"toy", {1}},     {"502", {2}},    {"sense 7", {2}},
        {"(2 3 4)", {1}}, {"(2 5 6)", {}}, // an invalid classifier adds nothing
        {"none", {1, 3}},                  // the label of event 255
    };
    const EngineSnapshot s = Creatures2Snapshot();
    for (const Case& c : cases) {
        EXPECT_EQ(Keys(Senses::ObjectRows(&s, MemoryLayout::C2Objects, c.filter, true, -1, true)), c.keys)
            << c.filter;
    }
}

TEST(SensesObjectMemory, SortingKeepsTiesInCategoryOrderBothWays) {
    const EngineSnapshot s = Creatures2Snapshot();
    struct Case {
        int column;
        bool ascending;
        std::vector<long> keys;
    };
    // Descending is not the ascending list turned round: categories 1 and 2 tie at magnitude 5 and
    // stay 1, 2 both ways. Reversing the result would give 2, 1, 3 instead of 1, 2, 3.
    const Case cases[] = {
        {3, true, {3, 1, 2}},  {3, false, {1, 2, 3}}, // magnitudes 5, 5, 2
        {4, true, {2, 1, 3}},  {0, false, {3, 2, 1}},
        {1, false, {3, 2, 1}}, {8, true, {2, 3, 1}},   // empty classifier texts first
        {42, true, {1, 2, 3}}, {42, false, {1, 2, 3}}, // no key: the order stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            Keys(Senses::ObjectRows(&s, MemoryLayout::C2Objects, wxString(), true, c.column, c.ascending)),
            c.keys)
            << "column " << c.column << (c.ascending ? " ascending" : " descending");
    }
}

TEST(SensesObjectMemory, NoRowsWithoutAReadyMemory) {
    struct Case {
        const char* what;
        void (*change)(EngineSnapshot&);
    };
    // Any one of these states is enough to make the memory not ready, even though the rest of the
    // snapshot is intact.
    const Case cases[] = {
        {"an inspection error", [](EngineSnapshot& s) { s.inspection.error = "Invalid memory"; }},
        {"a body request", [](EngineSnapshot& s) { s.inspection.request.page = InspectionPage::BodyDetail; }},
        {"no memory read", [](EngineSnapshot& s) { Record(s).knownObjects.reset(); }},
        {"no creature data", [](EngineSnapshot& s) { s.status = SnapshotStatus::NoCreature; }},
    };
    for (const Case& c : cases) {
        EngineSnapshot s = Creatures2Snapshot();
        c.change(s);
        EXPECT_FALSE(Senses::ObjectMemoryReady(&s)) << c.what;
        EXPECT_TRUE(Senses::ObjectRows(&s, MemoryLayout::C2Objects, wxString(), false, -1, true).empty())
            << c.what;
    }
    // The sort column is set on purpose: the missing snapshot has to be noticed before a sort key
    // is looked up.
    EXPECT_TRUE(Senses::ObjectRows(nullptr, MemoryLayout::C1Objects, wxString(), false, 3, true).empty());
}

TEST(SensesObjectMemory, TheSummaryNamesEachGamesTicks) {
    const EngineSnapshot c2 = Creatures2Snapshot();
    const std::vector<InspectorUi::Fact> c2Facts = {
        {"Creature", "Kit"}, {"Creature data tick", "900"}, {"Memory STIK", "880"}, {"Goals STIK", "870"}};
    EXPECT_EQ(Senses::ObjectsSummary(&c2, MemoryLayout::C2Objects), c2Facts);
    EngineSnapshot c1 = Creatures1Snapshot();
    // Without a tick for the goals section its fact is left out altogether, not shown with an
    // empty value.
    Details(c1).sectionTicks.erase("goals");
    const std::vector<InspectorUi::Fact> c1Facts = {
        {"Creature", "Kit"}, {"BioTick", "4321"}, {"Memory BioTick", "880"}};
    EXPECT_EQ(Senses::ObjectsSummary(&c1, MemoryLayout::C1Objects), c1Facts);
}

TEST(SensesObjectMemory, TheSummaryWithoutAReadyMemory) {
    EngineSnapshot s = Creatures2Snapshot();
    s.inspection.needsRefresh = true; // plays no part in these layouts
    s.inspection.request.page = InspectionPage::BodyDetail;
    s.inspection.error = "Invalid organ reply";
    // The error comes first, although the request was for another page. The agents layout differs
    // here: it ignores the error of a body request.
    EXPECT_EQ(Senses::ObjectsSummary(&s, MemoryLayout::C2Objects)[0].value, "Invalid organ reply");
    s.inspection.error.clear();
    // With the error gone, the body request still means that no memory has arrived.
    EXPECT_EQ(Senses::ObjectsSummary(&s, MemoryLayout::C2Objects)[0].value, "Waiting for sensory memory...");
    // A missing creature outranks the waiting text, as the request is still for the body page.
    s.creature.valid = false;
    EXPECT_EQ(Senses::ObjectsSummary(&s, MemoryLayout::C2Objects)[0].value, "No creature selected");
    EXPECT_EQ(Senses::ObjectsSummary(nullptr, MemoryLayout::C1Objects)[0].value,
              "Waiting for sensory data...");
}

TEST(SensesObjectMemory, FocusFactsNameTheTarget) {
    EngineSnapshot s = Creatures2Snapshot();
    const auto facts = Senses::FocusFacts(s, MemoryLayout::C2Objects);
    ASSERT_EQ(facts.size(), 3u);
    EXPECT_EQ(facts[0], (InspectorUi::Fact{"Focus", "(2 3 4) UNID #501"}));
    EXPECT_EQ(facts[1].label, "Category");
    EXPECT_EQ(facts[2], (InspectorUi::Fact{"Reachable", "yes"}));
    EXPECT_EQ(Senses::FocusFacts(Creatures1Snapshot(), MemoryLayout::C1Objects)[0].value,
              "(2 3 4) object #501");
    // A target id of 0 stands for no target, and the category and reachable facts go with it.
    Record(s).context->targetId = 0;
    EXPECT_EQ(Senses::FocusFacts(s, MemoryLayout::C2Objects),
              (std::vector<InspectorUi::Fact>{{"Focus", "no target object"}}));
    // No context at all is told apart from a context without a target.
    Record(s).context.reset();
    EXPECT_EQ(Senses::FocusFacts(s, MemoryLayout::C2Objects),
              (std::vector<InspectorUi::Fact>{{"Focus", "unavailable"}}));
}

} // namespace
