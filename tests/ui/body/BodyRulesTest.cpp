// The Body tab's plain rules: number texts, the sections each game and build shows, the summary, the
// organ rows with their selection repair, the organ values, the locus reading and the chemical list.
#include "ui/tabs/body/BodyRules.h"
#include "ui/tabs/body/ChemicalRules.h"

#include "BodySnapshots.h"
#include "labels/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using InspectorUi::Fact;

// The infinity and this NaN stand in for readings with no usable number. A NaN never compares
// equal to anything, itself included, so the tests check the text made from it and never the
// value.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Percentages take a value and a start and keep one decimal, so 1 over 3 gives 33.3%. Plain
// numbers keep six significant digits, which is why 1234567 turns into exponent form and the float
// nearest 0.1 still prints as 0.1.
TEST(BodyRules, NumberTexts) {
    EXPECT_EQ(Body::FormatPercent(0.5f, 1.0f), "50.0%");
    EXPECT_EQ(Body::FormatPercent(1.0f, 3.0f), "33.3%");
    // A start of zero, a negative start, and a NaN or infinity on either side must all give the
    // fallback text, so no "inf%" or "nan%" reaches the user.
    for (const auto& [value, start] : std::vector<std::pair<float, float>>{
             {1.0f, 0.0f}, {1.0f, -2.0f}, {kNan, 1.0f}, {1.0f, kNan}, {1.0f, kInf}, {kInf, 1.0f}})
        EXPECT_EQ(Body::FormatPercent(value, start), "Unavailable") << value << " over " << start;
    // The smallest float is about 1.4e-45, so 1 divided by it is about 7e44, past the float
    // maximum of about 3.4e38. The text ends in ".0%" only if the sum is done in a wider type; a
    // float division would overflow to infinity.
    EXPECT_TRUE(Body::FormatPercent(1.0f, std::numeric_limits<float>::denorm_min()).EndsWith(".0%"))
        << "a subnormal start counts";

    EXPECT_EQ(Body::FormatNumber(kInf), "Unavailable");
    EXPECT_EQ(Body::FormatNumber(kNan), "Unavailable");
    EXPECT_EQ(Body::FormatNumber(0.1f), "0.1");
    EXPECT_EQ(Body::FormatNumber(1234567.0f), "1.23457e+06");
    EXPECT_EQ(Body::FormatNumber(0.000123f), "0.000123");
    // Zero carries a plus sign, so a signed text has a sign in each of the three cases here.
    EXPECT_EQ(Body::FormatSignedNumber(0.0), "+0");
    EXPECT_EQ(Body::FormatSignedNumber(0.75), "+0.75");
    EXPECT_EQ(Body::FormatSignedNumber(-0.5), "-0.5");
}

// Each case sets only the game, the build and the monitor flag, then checks which sections follow
// from them.
TEST(BodyRules, SectionsFollowTheGameAndBuild) {
    struct Case {
        GameKind game;
        std::int32_t build;
        bool monitor;
        bool injections, sources, note, organs;
    };
    // The builds sit on both sides of each change. Creatures2 gains injections and organs at 45
    // but keeps the note until 46, and Creatures1 gains injections at 6. For Creatures3 the build
    // stays 0 and the monitor flag alone turns the sources on.
    const Case cases[] = {
        {GameKind::Creatures2, 44, false, false, false, true, false},
        {GameKind::Creatures2, 45, false, true, false, true, true},
        {GameKind::Creatures2, 46, false, true, false, false, true},
        {GameKind::Creatures1, 5, false, false, false, false, false},
        {GameKind::Creatures1, 6, false, true, false, false, false},
        {GameKind::Creatures3, 0, false, false, false, false, true},
        {GameKind::Creatures3, 0, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        auto s = BodyTest::Creature(c.game, c.build);
        s->monitorSupported = c.monitor;
        // The key is worked out from the snapshot, so the monitor flag has to be set before this
        // call.
        const Body::LayoutKey key = Body::LayoutKeyOf(*s);
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.game) << " build " << c.build);
        EXPECT_EQ(key.hasInjectionData, c.injections);
        EXPECT_EQ(key.hasSourceData, c.sources);
        EXPECT_EQ(key.injectionNote, c.note);
        // The game is passed beside the key because the three flags above cannot decide this:
        // Creatures1 build 6 and Creatures2 build 46 expect the same flags, yet only the second
        // shows organs.
        EXPECT_EQ(Body::ShowsOrgans(key, c.game), c.organs);
    }
    EXPECT_EQ(Body::ChemicalValueTitle(GameKind::Creatures3), "Concentration");
    EXPECT_EQ(Body::ChemicalValueTitle(GameKind::Creatures2), "Raw (0-255) / scaled (0-1)");
    // The counts have to match the cells built for each row: the organ row test expects five cells
    // for a Creatures2 slot and four for a Creatures3 organ.
    EXPECT_EQ(Body::OrganColumns(GameKind::Creatures2).size(), 5u);
    EXPECT_EQ(Body::OrganColumns(GameKind::Creatures3).size(), 4u);
}

// The key tells whether two snapshots show the same creature in the same session and world. A part
// left out of it would let a change of that part go unnoticed.
TEST(BodyRules, TheCreatureKeyChangesWithEachOfItsParts) {
    const auto base = BodyTest::Creature(GameKind::Creatures3);
    // The two snapshots are separate objects with equal contents, so the key must compare by value
    // and not by address.
    EXPECT_EQ(Body::KeyOf(base.get()), Body::KeyOf(BodyTest::Creature(GameKind::Creatures3).get()));
    EXPECT_FALSE(Body::KeyOf(nullptr).has_value());
    // Each entry changes one field only, so a failure names the exact part that the key has
    // stopped covering.
    const std::vector<std::function<void(EngineSnapshot&)>> changes = {
        [](EngineSnapshot& s) { s.generation = 4; },
        [](EngineSnapshot& s) { s.worldName = "Other"; },
        [](EngineSnapshot& s) {
            s.pinned = CreatureIdentity{"Albia", "001-alba", 42};
        },
        [](EngineSnapshot& s) { s.creature.valid = false; },
        [](EngineSnapshot& s) { s.creature.uniqueId = 43; },
        [](EngineSnapshot& s) { s.creature.moniker = "002-beta"; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A fresh copy for each change keeps the changes from adding up; otherwise an earlier one
        // could hide a part missing from the key.
        auto changed = BodyTest::Copy(*base);
        changes[i](*changed);
        EXPECT_NE(Body::KeyOf(base.get()), Body::KeyOf(changed.get())) << "change " << i;
    }
}

// The facts are compared as whole lists, so their order and number are fixed as well as their
// texts. Later checks rely on this by reading index 2, the place of the organ fact.
TEST(BodyRules, SummaryOfEachGame) {
    auto c1 = BodyTest::Creature(GameKind::Creatures1, 6);
    EXPECT_EQ(Body::SummaryFacts(*c1),
              (std::vector<Fact>{{"Creature", "Alba"}, {"Chemicals at", "2:05 world time"}}));

    auto c2 = BodyTest::C2WithSlots();
    EXPECT_EQ(Body::SummaryFacts(*c2),
              (std::vector<Fact>{
                  {"Creature", "Alba"}, {"Agent", "42"}, {"Organ slots", "3"}, {"Captured at tick", "100"}}));
    // An inspection error takes the place of the slot count and leaves the rows before it where
    // they were.
    c2->inspection.error = "Missing ORGANS";
    EXPECT_EQ(Body::SummaryFacts(*c2)[2], (Fact{"Could not read organ data", "Missing ORGANS"}));

    auto c3 = BodyTest::C3WithOrgans();
    // Organs and chemicals carry separate ticks, 99 and 100 here, because the two readings need
    // not come from the same moment.
    EXPECT_EQ(Body::SummaryFacts(*c3), (std::vector<Fact>{{"Creature", "Alba"},
                                                          {"Agent", "42"},
                                                          {"Organs", "3"},
                                                          {"Organs at tick", "99"},
                                                          {"Chemicals at tick", "100"}}));
    // This snapshot has no organ reading yet and no error, which must read as waiting and not as
    // zero organs.
    auto waiting = BodyTest::Creature(GameKind::Creatures3);
    EXPECT_EQ(Body::SummaryFacts(*waiting)[2], (Fact{"Organs", "waiting for organ data"}));
    waiting->inspection.error = "failed";
    waiting->inspection.needsRefresh = true; // the paused text wins over an error
    EXPECT_EQ(Body::SummaryFacts(*waiting)[2],
              (Fact{wxString(), "Updates are paused. Click Refresh to read the organs."}));

    // Without a valid creature the reason is the whole summary, under an empty label; no name,
    // agent or organ fact may remain beside it.
    auto gone = BodyTest::Creature(GameKind::Creatures3);
    gone->creature.valid = false;
    gone->creature.error = "No creature selected in the game";
    EXPECT_EQ(Body::SummaryFacts(*gone),
              (std::vector<Fact>{{wxString(), "No creature selected in the game"}}));
}

TEST(BodyRules, OrganRowsRepairTheSelection) {
    const auto c3 = BodyTest::C3WithOrgans();
    // With three organs the valid indexes are 0 to 2. No selection and the out-of-range 7 both
    // fall back to the first row.
    for (const std::optional<unsigned> selected : {std::optional<unsigned>(), std::optional<unsigned>(7)})
        EXPECT_EQ(Body::OrganRows(*c3, selected).selected, std::optional<unsigned>(0));
    const Body::OrganList organs = Body::OrganRows(*c3, 2);
    EXPECT_EQ(organs.selected, std::optional<unsigned>(2));
    ASSERT_EQ(organs.rows.size(), 3u);
    EXPECT_EQ(organs.rows[1].cells, (std::vector<wxString>{"1", "50.0%", "75.0%", "0.0625"}));

    const auto c2 = BodyTest::C2WithSlots();
    // Slot 5 is past the three slots, so the same repair applies to Creatures2.
    EXPECT_EQ(Body::OrganRows(*c2, 5).selected, std::optional<unsigned>(0));
    const Body::OrganList slots = Body::OrganRows(*c2, 1);
    EXPECT_EQ(slots.rows[0].cells, (std::vector<wxString>{"0", "Organ 3 (3)", "Yes", "200", "No"}));
    // An empty slot keeps its row, so the row position still equals the slot number, and it can be
    // selected like a filled one.
    EXPECT_EQ(slots.rows[1].cells,
              (std::vector<wxString>{"1", "Empty", "Unavailable", "Unavailable", "Unavailable"}));
    auto empty = BodyTest::C2WithSlots();
    // The record is copied, emptied and put back, which leaves the snapshot with a slot list that
    // is present but has no entries. That differs from a failed reading, tested next.
    auto record = std::make_shared<C2Monitor::Snapshot>(*empty->creatureRecord);
    record->organs->clear();
    empty->creatureRecord = record;
    EXPECT_EQ(Body::OrganRows(*empty, 1).selected, std::nullopt) << "an empty slot list clears it";
    // After a failed reading there is no list to check the selection against, so even 5 is kept
    // while the rows are empty. Repairing it here would lose the user's choice over a passing
    // error.
    auto unusable = BodyTest::C2WithSlots();
    unusable->inspection.error = "failed";
    EXPECT_EQ(Body::OrganRows(*unusable, 5).selected, std::optional<unsigned>(5)) << "left alone";
    EXPECT_TRUE(Body::OrganRows(*unusable, 5).rows.empty());
}

TEST(BodyRules, OrganValues) {
    const auto c3 = BodyTest::C3WithOrgans();
    const Body::OrganValues organ = Body::OrganValuesOf(c3.get(), 2);
    EXPECT_EQ(organ.heading, "Organ 2");
    // This must be an ASSERT: the checks below index up to row 12, and going on with a shorter
    // list would read past its end.
    ASSERT_EQ(organ.rows.size(), 13u);
    EXPECT_EQ(organ.rows[0].cells[0], "Clock rate");
    EXPECT_EQ(organ.rows[0].cells[1], "0.5");
    EXPECT_EQ(organ.rows[10].cells, (std::vector<wxString>{"Receptors", "4", ""}));
    EXPECT_EQ(organ.rows[12].cells[1], "6");
    // No selection and no snapshot share one heading. A creature whose organ list was read and is
    // empty gets its own, even though index 0 is asked for.
    EXPECT_EQ(Body::OrganValuesOf(c3.get(), std::nullopt).heading, "Organ values unavailable");
    EXPECT_EQ(Body::OrganValuesOf(nullptr, 0).heading, "Organ values unavailable");
    auto none = BodyTest::C3WithOrgans();
    none->inspection.body->organs.clear();
    EXPECT_EQ(Body::OrganValuesOf(none.get(), 0).heading, "No organs reported for this creature");

    // The temporary snapshot is destroyed at the end of this statement, so the result must own its
    // texts and rows and not point into the snapshot.
    const Body::OrganValues slot = Body::OrganValuesOf(BodyTest::C2WithSlots().get(), 2);
    EXPECT_EQ(slot.heading, "Organ slot 2");
    ASSERT_EQ(slot.rows.size(), 4u);
    EXPECT_EQ(slot.rows[2].cells,
              (std::vector<wxString>{"Life force", "17", "Native C2 life-force byte, 0-255."}));
}

// The first fact repeats the query and the second gives its state: a value, a wait, an error or a
// request to refresh.
TEST(BodyRules, LocusReading) {
    const LocusQuery air{1, 1, 4, 9};
    // Fixes the middle argument at 1 for the checks below. With 0 the list is empty even when
    // there is a query, as the first check shows.
    const auto facts = [&](const EngineSnapshot* s, const std::optional<LocusQuery>& q) {
        return Body::LocusFacts(s, 1, q);
    };
    EXPECT_TRUE(Body::LocusFacts(nullptr, 0, air).empty());
    EXPECT_TRUE(Body::LocusFacts(nullptr, 1, std::nullopt).empty());
    EXPECT_EQ(facts(nullptr, air),
              (std::vector<Fact>{{"LOCI", "1 1 4 9"}, {wxString(), "Waiting for locus data..."}}));

    const auto answered = BodyTest::C3WithOrgans(air, 0.25f);
    EXPECT_EQ(facts(answered.get(), air)[1], (Fact{"Value", "0.25"}));
    // These two queries differ only in their last number. The snapshot holds the answer 1 for the
    // first while the second is asked, so all four numbers must match before a value is shown.
    const LocusQuery fertile{1, 1, 2, 0};
    const LocusQuery pregnant{1, 1, 2, 1};
    EXPECT_EQ(facts(BodyTest::C3WithOrgans(fertile, 1.0f).get(), pregnant)[1],
              (Fact{wxString(), "Waiting for locus data..."}))
        << "another locus's value is not shown";
    // An error about the locus itself is shown in its own words, while a failure of the whole
    // inspection, below, gives a general text and leaves "Script failed" out.
    auto failed = BodyTest::C3WithOrgans(air);
    failed->inspection.body->locusError = "Invalid locus";
    EXPECT_EQ(facts(failed.get(), air)[1], (Fact{"Unavailable", "Invalid locus"}));
    auto inspectionFailed = BodyTest::C3WithOrgans(air);
    inspectionFailed->inspection.error = "Script failed";
    EXPECT_EQ(facts(inspectionFailed.get(), air)[1], (Fact{wxString(), "Could not read the locus value"}));
    auto paused = BodyTest::Creature(GameKind::Creatures3);
    paused->inspection.needsRefresh = true;
    EXPECT_EQ(facts(paused.get(), air)[1], (Fact{wxString(), "Click Refresh to read this locus."}));
    EXPECT_EQ(Body::LocusDescription(4), "Constant signal that starts at 1.");
    EXPECT_EQ(Body::LocusDescription(0), "");
    // Pins a position in the table: adding, removing or moving an entry before this one makes the
    // check fail.
    EXPECT_EQ(Body::kLocusTable[13].query, (LocusQuery{0, 1, 3, 0}));
}

// Reduces rows to their index texts, so one comparison covers which chemicals are listed and in
// what order.
std::vector<wxString> Indexes(const std::vector<Body::ChemicalRow>& rows) {
    std::vector<wxString> out;
    for (const Body::ChemicalRow& row : rows)
        out.push_back(row.index);
    return out;
}

TEST(BodyRules, ChemicalListFilterAndZeroToggle) {
    auto s = BodyTest::Creature(GameKind::Creatures3);
    s->creature.chemicals[0] = kNan; // a NaN level is not zero
    // The last argument asks for zero levels too. With false, the rows left are the nonzero
    // chemicals plus chemical 0 with its NaN.
    const auto all = Body::ChemicalRows(s.get(), GameKind::Creatures3, "", false);
    EXPECT_EQ(Indexes(all), (std::vector<wxString>{"0", "1", "12", "35", "112"}));
    EXPECT_EQ(all[0].value, "Unavailable");
    EXPECT_EQ(all[2].value, "0.000123");
    EXPECT_EQ(all[2].name, "Glycogen");
    EXPECT_EQ(Body::ChemicalRows(s.get(), GameKind::Creatures3, "", true).size(), 256u);
    // The spaces around the typed text must not count; the name then matches and leaves chemical
    // 35.
    EXPECT_EQ(
        Indexes(Body::ChemicalRows(s.get(), GameKind::Creatures3, Body::NormalisedFilter("  ATP "), false)),
        std::vector<wxString>{"35"});
    // A number filter matches anywhere in the index text, so "12" finds 12, 112, 120 to 129 and
    // 212. Zero levels are included so that all of these can appear.
    const auto twelves =
        Body::ChemicalRows(s.get(), GameKind::Creatures3, Body::NormalisedFilter("12"), true);
    std::vector<wxString> expected{"12", "112"};
    for (int i = 120; i < 130; ++i)
        expected.push_back(InspectorUi::FormatInteger(i));
    expected.push_back("212");
    EXPECT_EQ(Indexes(twelves), expected);
    EXPECT_TRUE(Body::ChemicalRows(nullptr, GameKind::Creatures3, "", true).empty());
    // An invalid creature gives no rows although its chemical levels are still in the snapshot.
    s->creature.valid = false;
    EXPECT_TRUE(Body::ChemicalRows(s.get(), GameKind::Creatures3, "", true).empty());
}

// While the pointer rests on the list, a reading updates the rows it shows and adds or removes none,
// so that the row under the pointer is still the chemical it showed when the button goes down.
TEST(BodyRules, ARowUnderThePointerKeepsItsChemical) {
    auto s = BodyTest::Creature(GameKind::Creatures2, 46);
    const auto first = Body::ChemicalRows(s.get(), GameKind::Creatures2, "", false);
    ASSERT_EQ(Indexes(first), (std::vector<wxString>{"1", "12", "35", "112"}));
    // The next reading: chemical 12 has gone to zero, chemical 5 has come.
    s->creature.chemicals[12] = 0.0f;
    // Levels are stored scaled from 0 to 1, so a raw level of 10 is written as 10 / 255.
    s->creature.chemicals[5] = 10.0f / 255.0f;
    s->creature.chemicals[35] = 200.0f / 255.0f;
    // Holds chemical numbers and not row positions, since positions shift as soon as a row comes
    // or goes.
    std::vector<unsigned> listed;
    for (const Body::ChemicalRow& row : first)
        listed.push_back(row.chemical);
    // The passed list replaces the zero rule: chemical 12 stays although it is now 0, and chemical
    // 5 stays out although it is now nonzero. The values still come from the new reading, so 35
    // shows 200 and 200 / 255 = 0.784314.
    const auto kept = Body::ChemicalRows(s.get(), GameKind::Creatures2, "", false, &listed);
    EXPECT_EQ(Indexes(kept), (std::vector<wxString>{"1", "12", "35", "112"}));
    EXPECT_EQ(kept[1].value, "0 / 0");
    EXPECT_EQ(kept[2].value, "200 / 0.784314");
    EXPECT_EQ(kept[2].name, "ATP");
    // Without the list the usual rule returns at once: 5 comes in and 12 drops out.
    EXPECT_EQ(Indexes(Body::ChemicalRows(s.get(), GameKind::Creatures2, "", false)),
              (std::vector<wxString>{"1", "5", "35", "112"}));
    // Keeping rows in place does not outlive the creature; the list empties even when one is
    // passed.
    s->creature.valid = false;
    EXPECT_TRUE(Body::ChemicalRows(s.get(), GameKind::Creatures2, "", false, &listed).empty());

    // Rows are kept only when all three conditions hold. The middle three cases each switch off a
    // single condition, so none of them can be dropped from the rule unnoticed.
    const struct {
        bool fromReading, pointerOver, sameCreature, keeps;
    } cases[] = {
        {true, true, true, true},   {true, false, true, false},   {true, true, false, false},
        {false, true, true, false}, {false, false, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Body::KeepsRowsInPlace(c.fromReading, c.pointerOver, c.sameCreature), c.keeps)
            << c.fromReading << c.pointerOver << c.sameCreature;
}

TEST(BodyRules, ChemicalValuesOfTheClassicGames) {
    // The classic games show the raw level and the scaled one: 128 / 255 = 0.501961. Creatures3
    // shows the scaled number alone.
    EXPECT_EQ(Body::ChemicalValueText(GameKind::Creatures2, 128.0f / 255.0f), "128 / 0.501961");
    EXPECT_EQ(Body::ChemicalValueText(GameKind::Creatures2, 1.0f), "255 / 1");
    EXPECT_EQ(Body::ChemicalValueText(GameKind::Creatures1, 0.0f), "0 / 0");
    // A NaN has no raw level, so that half becomes dashes; converting it to an integer would be
    // undefined.
    EXPECT_EQ(Body::ChemicalValueText(GameKind::Creatures2, kNan), "-- / Unavailable");
    EXPECT_EQ(Body::ChemicalValueText(GameKind::Creatures3, 0.000123f), "0.000123");
    EXPECT_EQ(Body::RawLevel(0.5f / 255.0f), 1); // halves away from zero
    EXPECT_EQ(Body::LevelText(GameKind::Creatures2, 128.0f / 255.0f), "128");
    EXPECT_EQ(Body::LevelText(GameKind::Creatures3, 0.5f), "0.5");
}

TEST(BodyRules, TypedConcentrations) {
    struct Case {
        const char* text;
        GameKind game;
        // An empty value means that the text must be refused.
        std::optional<double> value;
    };
    // The classic games take whole numbers from 0 to 255 and Creatures3 takes 0 to 1, ends
    // included. The whole text must be a number, so "0.5x" and "0,5" fail. "1e-400" is too small
    // for a double and is refused rather than read as 0. One leading plus is allowed, but "+-1" is
    // not.
    const Case cases[] = {
        {"128", GameKind::Creatures2, 128.0},
        {"0", GameKind::Creatures1, 0.0},
        {"255", GameKind::Creatures2, 255.0},
        {"127.5", GameKind::Creatures2, std::nullopt},
        {"256", GameKind::Creatures2, std::nullopt},
        {"0.25", GameKind::Creatures3, 0.25},
        {"1", GameKind::Creatures3, 1.0},
        {"1.5", GameKind::Creatures3, std::nullopt},
        {"-0.1", GameKind::Creatures3, std::nullopt},
        {"0,5", GameKind::Creatures3, std::nullopt},
        {"", GameKind::Creatures3, std::nullopt},
        {"nan", GameKind::Creatures3, std::nullopt},
        {"inf", GameKind::Creatures2, std::nullopt},
        {"infinity", GameKind::Creatures3, std::nullopt},
        {"0.5x", GameKind::Creatures3, std::nullopt},
        {"1e-400", GameKind::Creatures3, std::nullopt},
        {"+0.5", GameKind::Creatures3, 0.5},
        {"+-1", GameKind::Creatures3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Body::ParseConcentration(c.text, c.game), c.value) << c.text;
    EXPECT_EQ(Body::RejectionText(GameKind::Creatures3), "Enter a number from 0 to 1.");
    EXPECT_EQ(Body::RejectionText(GameKind::Creatures2), "Enter a whole number from 0 to 255.");
    // With no snapshot the scale comes from the second argument, and having no game at all falls
    // back to the 0 to 1 scale.
    EXPECT_EQ(Body::ScaleLabel(Body::ScaleGame(nullptr, GameKind::None)), "Set to (0-1)");
    EXPECT_EQ(Body::ScaleLabel(Body::ScaleGame(nullptr, GameKind::Creatures1)), "Set to (0-255)");
}

TEST(BodyRules, TheSetRowAndItsNote) {
    const auto s = BodyTest::Creature(GameKind::Creatures3);
    // The working baseline: a sender, a live creature and a selected, listed chemical. Each
    // variant below copies it and changes what it tests, so the note can be traced to that change.
    Body::CommandInputs in;
    in.hasSender = true;
    // The inputs hold a plain pointer, so the snapshot must outlive every copy of them.
    in.snapshot = s.get();
    in.selected = 35;
    in.selectedListed = true;
    EXPECT_TRUE(Body::CommandRowOf(in).enabled);
    EXPECT_EQ(Body::CommandRowOf(in).note, "");

    Body::CommandInputs noSender = in;
    noSender.hasSender = false;
    EXPECT_EQ(Body::CommandRowOf(noSender).note, "This window cannot send commands.");
    Body::CommandInputs zero = in;
    zero.selected = 0;
    EXPECT_EQ(Body::CommandRowOf(zero).note, "Chemical 0 cannot be changed.");
    Body::CommandInputs hidden = in;
    hidden.selectedListed = false;
    EXPECT_EQ(Body::CommandRowOf(hidden).note, "The selected chemical is hidden by the list filter.");
    EXPECT_FALSE(Body::CommandRowOf(hidden).enabled);

    // A status belongs to the chemical it was sent for, so it shows here because the selected and
    // the last commanded chemical are both 35.
    Body::CommandInputs sent = in;
    sent.commandStatus = "Sent ATP = 0.5";
    sent.lastCommandChemical = 35;
    sent.lastCommandId = 7;
    EXPECT_EQ(Body::CommandRowOf(sent).note, "Sent ATP = 0.5");
    auto failed = BodyTest::Copy(*s);
    // The result is found by command id, not by position: 6 is an older command, and only the text
    // of 7 may be added to the status.
    failed->commandResults = {{6, "older"}, {7, "The creature or world changed before the command ran"}};
    sent.snapshot = failed.get();
    EXPECT_EQ(Body::CommandRowOf(sent).note,
              "Sent ATP = 0.5. Failed: The creature or world changed before the command ran");
    // A result with an empty text means that the command succeeded. The inputs still point at this
    // snapshot, so the edit is seen without setting the pointer again.
    failed->commandResults = {{7, ""}};
    EXPECT_EQ(Body::CommandRowOf(sent).note, "Sent ATP = 0.5");
    // A value the game would not take is named until the user types again, whatever the last command.
    Body::CommandInputs rejected = sent;
    rejected.rejection = "Enter a number from 0 to 1.";
    EXPECT_EQ(Body::CommandRowOf(rejected).note, "Enter a number from 0 to 1.");
    // A rejected value leaves the row enabled, so the user can type another one.
    EXPECT_TRUE(Body::CommandRowOf(rejected).enabled);
    // A hidden chemical outranks the rejection, because the row cannot be used until the chemical
    // is listed again.
    rejected.selectedListed = false;
    EXPECT_EQ(Body::CommandRowOf(rejected).note, "The selected chemical is hidden by the list filter.");
    Body::CommandInputs other = sent;
    other.selected = 12;
    EXPECT_EQ(Body::CommandRowOf(other).note, "") << "another chemical hides the status";
    Body::CommandInputs refused = sent;
    // Id 0 marks a command that was never accepted, so it must not be looked up. The result with
    // id 0 below would otherwise add its failure text to the busy note.
    refused.lastCommandId = 0;
    refused.commandStatus = "The game is busy. Try again in a moment.";
    failed->commandResults = {{0, "never looked up"}};
    EXPECT_EQ(Body::CommandRowOf(refused).note, "The game is busy. Try again in a moment.");

    // The command carries the creature's identity and the tick of the snapshot it was made from,
    // and the typed value passes through unscaled.
    const EngineCommand command = Body::SetChemicalCommand(*s, 35, 0.25);
    EXPECT_EQ(command.kind, CommandKind::SetChemical);
    EXPECT_EQ(command.creature, (CreatureIdentity{"Albia", "001-alba", 42}));
    EXPECT_EQ(command.chemical, 35);
    EXPECT_EQ(command.value, 0.25);
    EXPECT_EQ(command.worldTick, 100);
    EXPECT_EQ(Body::SentText(*s, 35, "0.25", 3), "Sent ATP = 0.25");
    // The last argument is the id given to the command; 0 yields the busy text in place of a sent
    // one, matching the refused case above.
    EXPECT_EQ(Body::SentText(*s, 35, "0.25", 0), "The game is busy. Try again in a moment.");
}

} // namespace
