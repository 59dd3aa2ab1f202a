// The Senses tab's rules for a Creatures 3 / Docking Station creature and the choices that hold for
// every game: the layout, the summary, the remembered agents and their filter, the room and its
// signals, and what the pop-up menu offers.
#include "ui/tabs/senses/SensesRows.h"

#include "engine/model/C2MonitorSnapshot.h"
#include "ui/senses/SensesSnapshots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Senses::MemoryLayout;
using SensesTest::Creatures3Snapshot;

// Checks the functions behind the Senses tab without opening a window. Most tests take a
// ready-made snapshot, remove or alter one thing and compare the resulting rows, facts or menu
// target with literal values. The layout comes first, because the functions for columns, menus and
// activation take it as a parameter next to the snapshot. The conditions differ between functions:
// agent rows need no inspection tick, while the summary and the menu target do.
TEST(SensesRows, TheLayoutFollowsTheGameAndItsBuild) {
    struct Case {
        GameKind game;
        int build;
        MemoryLayout layout;
    };
    // The cases sit on both sides of each limit, 5 and 6 for Creatures 1 and 44 and 45 for
    // Creatures 2. Creatures 3 keeps the agent layout whatever the build.
    const Case cases[] = {
        {GameKind::Creatures1, 5, MemoryLayout::Agents},
        {GameKind::Creatures1, 6, MemoryLayout::C1Objects},
        {GameKind::Creatures2, 44, MemoryLayout::Agents},
        {GameKind::Creatures2, 45, MemoryLayout::C2Objects},
        {GameKind::Creatures2, 47, MemoryLayout::C2Objects},
        {GameKind::Creatures3, 0, MemoryLayout::Agents},
        {GameKind::Creatures3, 99, MemoryLayout::Agents},
    };
    for (const Case& c : cases) {
        // An otherwise empty snapshot is enough, as the choice rests on the game and the build and
        // needs no creature.
        EngineSnapshot s;
        s.game = c.game;
        s.engineBuild = c.build;
        EXPECT_EQ(Senses::ChooseMemoryLayout(s), c.layout)
            << static_cast<int>(c.game) << " build " << c.build;
    }
}

TEST(SensesRows, EachLayoutHasItsColumnsLabelAndNote) {
    const auto agents = Senses::MemoryColumns(MemoryLayout::Agents);
    ASSERT_EQ(agents.size(), 8u);
    EXPECT_EQ(agents[1].title, "Remembered agent");
    // Columns 5 and 6 are X and Y. The room column stays left-aligned; it can also hold a sentence
    // such as "No room at this position".
    EXPECT_TRUE(agents[5].alignRight);
    EXPECT_TRUE(agents[6].alignRight);
    EXPECT_FALSE(agents[7].alignRight);
    const auto c1 = Senses::MemoryColumns(MemoryLayout::C1Objects);
    const auto c2 = Senses::MemoryColumns(MemoryLayout::C2Objects);
    ASSERT_EQ(c1.size(), 10u);
    ASSERT_EQ(c2.size(), 10u);
    EXPECT_EQ(c1[1].title, "Remembered object");
    EXPECT_EQ(c2[1].title, "Remembered object ID (UNID)");
    EXPECT_EQ(c2[9].title, "Goal score");
    for (const auto& column : c2)
        EXPECT_FALSE(column.alignRight) << column.title;
    EXPECT_EQ(Senses::RememberedOnlyLabel(MemoryLayout::Agents), "Remembered agents only");
    EXPECT_EQ(Senses::RememberedOnlyLabel(MemoryLayout::C1Objects), "Remembered objects only");
    EXPECT_TRUE(Senses::MemoryNote(MemoryLayout::Agents).empty());
    EXPECT_TRUE(Senses::MemoryNote(MemoryLayout::C2Objects).StartsWith("The Visible and Seen flags"));
}

TEST(SensesRows, TheSummaryOfACompleteCaptureNamesBothTicks) {
    const EngineSnapshot s = Creatures3Snapshot();
    // The two ticks differ, so swapping them would fail the comparison.
    const std::vector<InspectorUi::Fact> expected = {
        {"Creature", "Alba"}, {"Sensory data tick", "1190"}, {"Creature data tick", "1200"}};
    EXPECT_EQ(Senses::AgentsSummary(&s), expected);
}

TEST(SensesRows, TheSummaryWithoutACompleteCaptureSaysWhy) {
    struct Case {
        const char* what;
        void (*change)(EngineSnapshot&);
        const char* text;
    };
    // The cases also fix which reason wins: a pause hides the error that came with it, and an
    // error counts if the request was for the senses.
    const Case cases[] = {
        {"no tick", [](EngineSnapshot& s) { s.inspection.tick.reset(); }, "Waiting for sensory data..."},
        {"paused with an error",
         [](EngineSnapshot& s) {
             // The reading has to go too; this is the state in which there is nothing to show but
             // a reason.
             s.inspection.senses.reset();
             s.inspection.needsRefresh = true;
             s.inspection.error = "Broken";
         },
         "Updates are paused. Click Refresh to load sensory data."},
        {"error of a senses request",
         [](EngineSnapshot& s) {
             s.inspection.senses.reset();
             s.inspection.error = "Sensory read failed";
         },
         "Sensory read failed"},
        {"error of a body request",
         [](EngineSnapshot& s) {
             // The failure belongs to another page's request, so the senses are still being waited
             // for.
             s.inspection.senses.reset();
             s.inspection.request.page = InspectionPage::BodyDetail;
             s.inspection.error = "Body read failed";
         },
         "Waiting for sensory data..."},
        {"no creature",
         [](EngineSnapshot& s) {
             s.status = SnapshotStatus::NoCreature;
             s.creature = CreatureSnapshot{};
         },
         "No creature selected"},
    };
    for (const Case& c : cases) {
        EngineSnapshot s = Creatures3Snapshot();
        c.change(s);
        const auto facts = Senses::AgentsSummary(&s);
        ASSERT_EQ(facts.size(), 1u) << c.what;
        // The reason is a single fact without a label, which sets it apart from the labelled facts
        // of a complete capture.
        EXPECT_TRUE(facts[0].label.empty()) << c.what;
        EXPECT_EQ(facts[0].value, c.text) << c.what;
    }
    EXPECT_EQ(Senses::AgentsSummary(nullptr)[0].value, "Waiting for sensory data...");
}

TEST(SensesRows, RememberedAgentRowsShowTheAgentOrNone) {
    const EngineSnapshot s = Creatures3Snapshot();
    const auto rows = Senses::AgentRows(&s, wxString(), false);
    ASSERT_EQ(rows.size(), 4u);
    // A category with nothing remembered still has all eight cells, so the columns line up.
    const std::vector<wxString> nothing = {"Self (0)", "None", "", "", "", "", "", ""};
    EXPECT_EQ(rows[0].cells, nothing);
    const std::vector<wxString> ball = {"Toy (1)", "Agent (2 15 3)", "15",     "Yes",
                                        "2 15 3",  "10.500",         "-3.500", "12"};
    EXPECT_EQ(rows[1].cells, ball);
    EXPECT_EQ(rows[1].key, 1);
    // This agent has a name of its own, so no classifier stands in for it.
    EXPECT_EQ(rows[2].cells[1], "Ettie");
    EXPECT_EQ(rows[2].cells[3], "No");
    EXPECT_EQ(rows[2].cells[7], "No room at this position");

    const auto remembered = Senses::AgentRows(&s, wxString(), true);
    ASSERT_EQ(remembered.size(), 2u);
    // The index still points at the category in the full list: the first row left has index 1, not
    // 0.
    EXPECT_EQ(remembered[0].index, 1u);
    EXPECT_EQ(remembered[1].index, 2u);
}

TEST(SensesRows, TheFilterSearchesNamesClassifiersAndIdsWhateverTheCase) {
    struct Case {
        const char* filter;
        std::vector<long> keys;
    };
    // "#15" matches the start of an id, so it finds 150 as well. "None" finds nothing although two
    // rows display it, as the placeholder is not part of the searched text, whereas "door" finds a
    // category that remembers no agent.
    const Case cases[] = {
        {"", {0, 1, 2, 3}}, {"#15", {1, 2}}, // agent 15 and agent 150
        {"2 15 3", {1}},    {"TOY", {1}},    {"door", {3}},
        {"ettie", {2}},     {"None", {}},    {" toy", {}}, // not trimmed
    };
    const EngineSnapshot s = Creatures3Snapshot();
    for (const Case& c : cases) {
        std::vector<long> keys;
        for (const auto& row : Senses::AgentRows(&s, c.filter, false))
            keys.push_back(row.key);
        EXPECT_EQ(keys, c.keys) << "filter \"" << c.filter << "\"";
    }
}

TEST(SensesRows, RowsNeedCreatureDataAndASensesAnswer) {
    EngineSnapshot s = Creatures3Snapshot();
    s.inspection.tick.reset();
    EXPECT_EQ(Senses::AgentRows(&s, wxString(), false).size(), 4u) << "the tick is not needed for the rows";
    // The reading is still in place, but it no longer answers the request, so no rows are built
    // from it.
    s.inspection.request.page = InspectionPage::BodyDetail;
    EXPECT_TRUE(Senses::AgentRows(&s, wxString(), false).empty());
    s = Creatures3Snapshot();
    // A failed refresh hides the rows, even though the snapshot still contains both the creature
    // and its reading.
    s.status = SnapshotStatus::RefreshFailed;
    EXPECT_TRUE(Senses::AgentRows(&s, wxString(), false).empty());
    EXPECT_TRUE(Senses::AgentRows(nullptr, wxString(), false).empty());
}

TEST(SensesRows, AnAgentIsNamedByItselfThenTheCatalogueThenItsClassifier) {
    Catalogue::SectionMap sections;
    // The section title ends in family, genus and species, and its first entry is the name, which
    // is shown with a capital letter.
    sections["Agent Help 2 15 3"] = {"ball", "A toy"};
    const Catalogue catalogue(std::move(sections), "Docking Station");
    SeenAgent agent;
    agent.family = 2;
    agent.genus = 15;
    agent.species = 3;
    EXPECT_EQ(Senses::AgentDisplayName(catalogue, agent), "Ball");
    // A name that is present but empty is a different state from no name, which the reset below
    // covers; both fall through to the catalogue.
    agent.name = wxString();
    EXPECT_EQ(Senses::AgentDisplayName(catalogue, agent), "Ball") << "an empty own name does not count";
    agent.name = wxString("Bouncy");
    EXPECT_EQ(Senses::AgentDisplayName(catalogue, agent), "Bouncy");
    agent.name.reset();
    // No section matches species 4, so the classifier itself becomes the name.
    agent.species = 4;
    EXPECT_EQ(Senses::AgentDisplayName(catalogue, agent), "Agent (2 15 4)");
}

TEST(SensesRows, RoomContextNamesTheRoomTypeOnlyForTheGamesThatHaveThem) {
    // Copied on purpose: the snapshot is a temporary, and a reference into it would be left
    // dangling after this line.
    const SensesInspection reading = *Creatures3Snapshot().inspection.senses;
    const auto ds = Senses::RoomContextFacts(reading, "Docking Station");
    ASSERT_EQ(ds.size(), 4u);
    EXPECT_EQ(ds[0], (InspectorUi::Fact{"Position", "1234.500, 400.250"}));
    EXPECT_EQ(ds[1], (InspectorUi::Fact{"Room", "12"}));
    EXPECT_EQ(ds[2].label, "Room type");
    // Checks the number at the end and leaves the type's name open.
    EXPECT_TRUE(ds[2].value.EndsWith(" (4)")) << ds[2].value;
    EXPECT_EQ(ds[3], (InspectorUi::Fact{"Metaroom", "1"}));
    // The same reading gives the plain number 4 for a game without room type names.
    EXPECT_EQ(Senses::RoomContextFacts(reading, "Creatures Village")[2].value, "4");

    // A default reading has no room, type or metaroom. The position is still shown, with y at 0.
    SensesInspection outside;
    outside.x = -1.0f;
    const auto none = Senses::RoomContextFacts(outside, "Docking Station");
    EXPECT_EQ(none[0].value, "-1.000, 0.000");
    EXPECT_EQ(none[1].value, "No room at this position");
    EXPECT_EQ(none[2].value, "Unavailable");
    EXPECT_EQ(none[3].value, "Unavailable");
}

TEST(SensesRows, ZeroSignalsAreHiddenUnlessAskedForButNaNNever) {
    const EngineSnapshot s = Creatures3Snapshot();
    const SensesInspection& reading = *s.inspection.senses;
    const auto shown = Senses::SignalRows(&reading, *s.catalogue, false);
    ASSERT_EQ(shown.size(), 1u);
    const std::vector<wxString> light = {"1", "Light", "0.5"};
    EXPECT_EQ(shown[0].cells, light);
    EXPECT_EQ(shown[0].key, 1);
    const auto all = Senses::SignalRows(&reading, *s.catalogue, true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].cells[2], "0");
    EXPECT_EQ(all[2].cells[1], "Heat");

    SensesInspection odd = reading;
    // The four values test three rules at once: NaN is not equal to zero and stays, the two zeros
    // go, and 0.25 belongs to a CA without a name.
    odd.roomProperties = std::vector<float>{std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.25f};
    const auto rows = Senses::SignalRows(&odd, *s.catalogue, false);
    ASSERT_EQ(rows.size(), 2u);
    // NaN at CA 0 keeps its row, although zero levels are not asked for.
    EXPECT_EQ(rows[0].key, 0);
    EXPECT_EQ(rows[1].cells[1], "") << "CA 3 has no name in the catalogue";

    // No properties at all gives no rows, even with zero levels asked for.
    odd.roomProperties.reset();
    EXPECT_TRUE(Senses::SignalRows(&odd, *s.catalogue, true).empty());
    EXPECT_TRUE(Senses::SignalRows(nullptr, *s.catalogue, true).empty());
}

TEST(SensesRows, RoundingGoesHalfAwayFromZeroAndStaysInRange) {
    // 10.5 and -3.5 are the position of the ball used elsewhere, so the menu offers 11, -4.
    // Rounding halves to even would give 10 here.
    EXPECT_EQ(Senses::RoundHalfAway(10.5f), 11);
    EXPECT_EQ(Senses::RoundHalfAway(-3.5f), -4);
    EXPECT_EQ(Senses::RoundHalfAway(2.49f), 2);
    // NaN has no integer value and converting it is undefined in C++, so it needs a result of its
    // own.
    EXPECT_EQ(Senses::RoundHalfAway(std::numeric_limits<float>::quiet_NaN()), 0);
    // Values beyond 32 bits stop at the nearest limit, as converting them directly would be
    // undefined too.
    EXPECT_EQ(Senses::RoundHalfAway(1e20f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Senses::RoundHalfAway(-1e20f), std::numeric_limits<std::int32_t>::min());
}

TEST(SensesRows, TheMenuOfARememberedAgentOffersItAndItsPosition) {
    const EngineSnapshot s = Creatures3Snapshot();
    const Senses::MenuTarget ball = Senses::MenuTargetOf(&s, MemoryLayout::Agents, 1);
    EXPECT_EQ(ball.agentId, 15u);
    ASSERT_TRUE(ball.position);
    EXPECT_EQ(*ball.position, std::make_pair(11, -4));
    // A default target has neither an id nor a position, which leaves the menu with nothing but
    // copying.
    EXPECT_EQ(Senses::MenuTargetOf(&s, MemoryLayout::Agents, 0), Senses::MenuTarget{})
        << "nothing remembered";

    EngineSnapshot noTick = s;
    // The menu is stricter than the list: without a tick the rows are still built, but they offer
    // no agent and no position.
    noTick.inspection.tick.reset();
    EXPECT_EQ(Senses::MenuTargetOf(&noTick, MemoryLayout::Agents, 1), Senses::MenuTarget{});
    EXPECT_EQ(Senses::MenuTargetOf(nullptr, MemoryLayout::Agents, 1), Senses::MenuTarget{});
}

TEST(SensesRows, TheMenuOfAnObjectOffersItsPositionOnlyWhenKnown) {
    const EngineSnapshot c2 = SensesTest::Creatures2Snapshot();
    const Senses::MenuTarget known = Senses::MenuTargetOf(&c2, MemoryLayout::C2Objects, 1);
    EXPECT_EQ(known.agentId, 501u);
    ASSERT_TRUE(known.position);
    EXPECT_EQ(*known.position, std::make_pair(100, 200));
    // A last X of -1 means that the position is unknown. The id is still offered, since showing
    // the object doesn't depend on it.
    const Senses::MenuTarget unknown = Senses::MenuTargetOf(&c2, MemoryLayout::C2Objects, 2);
    EXPECT_EQ(unknown.agentId, 502u);
    EXPECT_FALSE(unknown.position);
    // Categories run from 0 to 39, so 40 is the first index out of range; it gives an empty
    // target.
    EXPECT_EQ(Senses::MenuTargetOf(&c2, MemoryLayout::C2Objects, 40), Senses::MenuTarget{});
    const EngineSnapshot c1 = SensesTest::Creatures1Snapshot();
    // Category 1 is remembered in this snapshot as well, but the Creatures 1 layout offers neither
    // id nor position.
    EXPECT_EQ(Senses::MenuTargetOf(&c1, MemoryLayout::C1Objects, 1), Senses::MenuTarget{});
}

TEST(SensesRows, ActivationShowsCreatures2ObjectsOnly) {
    const EngineSnapshot c2 = SensesTest::Creatures2Snapshot();
    EXPECT_EQ(Senses::ActivationObject(&c2, MemoryLayout::C2Objects, 1), std::optional<std::uint32_t>(501u));
    // An id of 0 is not the same as no value. With 0 the panel neither calls the game nor copies;
    // with no value, as in the next checks, it copies the row.
    EXPECT_EQ(Senses::ActivationObject(&c2, MemoryLayout::C2Objects, 5), std::optional<std::uint32_t>(0u));
    // The snapshot is still that of Creatures 2, so it is the layout passed in that decides.
    EXPECT_FALSE(Senses::ActivationObject(&c2, MemoryLayout::C1Objects, 1));
    const EngineSnapshot c3 = Creatures3Snapshot();
    EXPECT_FALSE(Senses::ActivationObject(&c3, MemoryLayout::Agents, 1));
}

TEST(SensesRows, ACopiedRowIsItsCellsBetweenTabs) {
    // An empty cell keeps its place between two tabs, so a pasted row stays in its columns.
    EXPECT_EQ(Senses::CopyText({"a", "", "c"}), "a\t\tc");
    EXPECT_EQ(Senses::CopyText({}), "");
}

} // namespace
