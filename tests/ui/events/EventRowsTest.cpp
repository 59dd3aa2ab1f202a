// The Creatures 1 and 2 Events tab's rows without a display: the filter rule, the timeline row and its
// agents, the row cache (rows reused by sequence, rebuilt for another log, another classification or
// Perception layout, the timeline untouched while nothing it shows changed), the detail rows with
// their actions and agents, and the counters.
#include "ui/tabs/events/EventRows.h"

#include "ClassicEventSnapshots.h"
#include "describe/C2EventTexts.h"
#include "describe/ClassicVocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using EventsTest::MakeCapture;
using EventsTest::MakeEvent;

// The rows' keys in their order. A timeline row's key is its event's sequence number, so one
// comparison checks both which events are shown and how they are ordered.
std::vector<std::uint64_t> Keys(const std::vector<InspectorUi::DataRow>& rows) {
    std::vector<std::uint64_t> keys;
    for (const auto& row : rows)
        keys.push_back(row.key);
    return keys;
}

// Each kind hangs on one bit of the mask: S 1, A 2, T 4, I 8, W and P together 16, R 32, N 64. A
// letter without a bit, such as 'X', lower-case 's' or the null character, is shown even with an
// empty mask.
TEST(ClassicEventRows, FilterRuleByKind) {
    struct Case {
        char kind;
        Events::FilterMask mask;
        bool shown;
    };
    const Events::FilterMask all = Events::kAllFilters;
    // Most cases clear a single bit from the full mask; 'W' without bit 1 shows that another
    // kind's bit has no effect, and 'N' with 64 alone that its own bit is enough.
    const Case cases[] = {
        {'S', all, true},         {'S', all & ~1u, false},  {'A', all & ~2u, false},
        {'T', all & ~4u, false},  {'I', all & ~8u, false},  {'W', all & ~16u, false},
        {'P', all & ~16u, false}, {'R', all & ~32u, false}, {'N', all & ~64u, false},
        {'W', all & ~1u, true},   {'X', 0, true},           {'s', 0, true},
        {'\0', 0, true},          {'N', 64u, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Events::FilterShows(c.mask, c.kind), c.shown) << c.kind << " " << c.mask;
}

TEST(ClassicEventRows, TimelineRowOfAnEvent) {
    const auto capture = MakeCapture("T");
    const Describe::ClassicSetting setting;
    const auto row = Events::TimelineRow(GameKind::Creatures2, *capture, *capture->events[0], setting);
    ASSERT_EQ(row.cells.size(), 4u);
    EXPECT_EQ(row.cells[0], "10");
    EXPECT_EQ(row.cells[1], "1");
    // The kind and summary are compared with what the Describe functions return, so a change of
    // wording there does not break this test; only the columns they land in are fixed here.
    EXPECT_EQ(row.cells[2], Describe::C2EventKindName('T'));
    EXPECT_EQ(row.cells[3],
              Describe::C2EventSummary(GameKind::Creatures2, capture.get(), *capture->events[0], &setting));
    EXPECT_EQ(row.key, 1u);
    // Both objects of the attention shift, the one left first and the one turned to second.
    EXPECT_EQ(row.unids, (std::vector<std::uint32_t>{501, 502}));
    EXPECT_FALSE(row.colour.has_value());
}

TEST(ClassicEventRows, TimelineAgentsByKindAndGame) {
    // Only P, R, S and T bring agents to the timeline row, and T is the one with two.
    const std::vector<std::pair<char, std::vector<std::uint32_t>>> cases = {
        {'P', {504}}, {'R', {503}}, {'S', {501}}, {'T', {501, 502}},
        {'A', {}},    {'I', {}},    {'W', {}},    {'N', {}}};
    for (const auto& [kind, ids] : cases) {
        EXPECT_EQ(Events::TimelineAgentIds(GameKind::Creatures2, *MakeEvent(kind, 5)), ids) << kind;
        // The same events give no agents under Creatures 1, whatever their kind.
        EXPECT_TRUE(Events::TimelineAgentIds(GameKind::Creatures1, *MakeEvent(kind, 5)).empty()) << kind;
    }
}

using Kind = Events::TimelineUpdate::Kind;

TEST(ClassicEventRows, CacheDescribesEachEventOnceAndKeepsHiddenRows) {
    Events::RowCache cache;
    const Describe::ClassicSetting setting;
    auto capture = MakeCapture("SATIWPRN");
    auto update = Events::UpdateTimeline(cache, GameKind::Creatures2, *capture, setting, Events::kAllFilters);
    ASSERT_EQ(update.kind, Kind::Replace);
    EXPECT_EQ(Keys(update.rows), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // rowsBuilt counts descriptions over the cache's whole life and is never reset between
    // updates, so its staying at 8 below proves that no row was described again.
    EXPECT_EQ(cache.rowsBuilt, 8u);

    // Unticking "Sleep" hides W and P but keeps their rows; ticking it again describes nothing.
    const Events::FilterMask noSleep = Events::kAllFilters & ~16u;
    update = Events::UpdateTimeline(cache, GameKind::Creatures2, *capture, setting, noSleep);
    ASSERT_EQ(update.kind, Kind::Replace);
    EXPECT_EQ(Keys(update.rows), (std::vector<std::uint64_t>{1, 2, 3, 4, 7, 8}));
    // The filter works on what is handed out, not on what is kept: six rows are shown while all
    // eight remain cached.
    EXPECT_EQ(cache.rows.size(), 8u);
    update = Events::UpdateTimeline(cache, GameKind::Creatures2, *capture, setting, Events::kAllFilters);
    ASSERT_EQ(update.kind, Kind::Replace);
    EXPECT_EQ(update.rows.size(), 8u);
    EXPECT_EQ(cache.rowsBuilt, 8u);

    // Nothing changed: the timeline is left alone.
    EXPECT_EQ(
        Events::UpdateTimeline(cache, GameKind::Creatures2, *capture, setting, Events::kAllFilters).kind,
        Kind::Unchanged);
    // A newly made capture with equal content is also no change, so the comparison does not depend
    // on which capture object is passed.
    EXPECT_EQ(Events::UpdateTimeline(cache, GameKind::Creatures2, *MakeCapture("SATIWPRN"), setting,
                                     Events::kAllFilters)
                  .kind,
              Kind::Unchanged);
}

// How the timeline follows a log whose ends moved, or that changed otherwise.
TEST(ClassicEventRows, TimelineAppendsWhenOnlyTheEndsOfTheLogMoved) {
    // One change of the log and the update it must give. dropCount counts shown rows to take off
    // the front; `rows` are those to add at the end for Append, or the complete list for Replace.
    struct Case {
        const char* name;
        std::string kindsAfter;
        std::uint32_t firstAfter;
        Events::FilterMask mask;
        Kind kind;
        std::size_t dropCount;
        std::vector<std::uint64_t> rows; // appended, or all shown
        std::uint64_t described;         // rows described by the update
    };
    // In "two trimmed, three new" the log runs from 3 to 11: rows 1 and 2 are dropped and 9 to 11
    // appended. In the hidden case it runs from 2 to 9; the trimmed S and the new W are both
    // filtered out, so nothing is dropped or appended, yet the W is described and cached for when
    // its filter is ticked.
    const Events::FilterMask all = Events::kAllFilters;
    // The log before: SATIWPRN, sequences 1 to 8.
    const Case cases[] = {
        {"three new", "SATIWPRNSAT", 1, all, Kind::Append, 0, {9, 10, 11}, 3},
        {"two trimmed, three new", "TIWPRNSAT", 3, all, Kind::Append, 2, {9, 10, 11}, 3},
        {"two trimmed, none new", "TIWPRN", 3, all, Kind::Append, 2, {}, 0},
        {"all trimmed, two new", "SA", 9, all, Kind::Append, 8, {9, 10}, 2},
        {"a hidden one trimmed, a hidden one new", "ATIWPRNW", 2, all & ~1u & ~16u, Kind::Append, 0, {}, 1},
        {"an event missing inside", "SAIWPRNS", 1, all, Kind::Replace, 0, {1, 2, 4, 5, 6, 7, 8}, 0},
        {"the log emptied", "", 1, all, Kind::Replace, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events::RowCache cache;
        const Describe::ClassicSetting setting;
        // Fills the cache under the case's own mask; a different mask in the second update would
        // be a filter change and force a Replace.
        Events::UpdateTimeline(cache, GameKind::Creatures2, *MakeCapture("SATIWPRN"), setting, c.mask);
        // The first update has already counted eight descriptions, so the case is judged by the
        // difference.
        const auto built = cache.rowsBuilt;
        auto after = MakeCapture(c.kindsAfter, c.firstAfter);
        // MakeCapture numbers its events without a gap, so the gap is made by hand: index 2 holds
        // sequence 3, leaving 1, 2 and 4 to 8. Those are all cached, hence a Replace that
        // describes nothing.
        if (std::string(c.name) == "an event missing inside")
            after->events.erase(after->events.begin() + 2); // the log no longer holds sequence 3
        const auto update = Events::UpdateTimeline(cache, GameKind::Creatures2, *after, setting, c.mask);
        EXPECT_EQ(update.kind, c.kind);
        EXPECT_EQ(update.dropCount, c.dropCount);
        EXPECT_EQ(Keys(update.rows), c.rows);
        EXPECT_EQ(cache.rowsBuilt - built, c.described);
        // Whatever the update, the cache holds one row per event of the log.
        EXPECT_EQ(cache.rows.size(), after->events.size());
        for (const auto& event : after->events)
            EXPECT_EQ(cache.rows.count(event->sequence), 1u);
    }
}

// Before, sequences 1 to 4 show only 2 and 3. Afterwards the log runs from 2 to 7 with 5, 6 and 7
// new; 5 is a stimulus and stays hidden, while 7, of the unknown kind X, has no filter and is
// shown.
TEST(ClassicEventRows, AppendedRowsFollowTheFilters) {
    Events::RowCache cache;
    const Describe::ClassicSetting setting;
    const Events::FilterMask noStimuli = Events::kAllFilters & ~1u;
    Events::UpdateTimeline(cache, GameKind::Creatures2, *MakeCapture("SATS"), setting, noStimuli);
    const auto update =
        Events::UpdateTimeline(cache, GameKind::Creatures2, *MakeCapture("ATSSAX", 2), setting, noStimuli);
    ASSERT_EQ(update.kind, Kind::Append);
    EXPECT_EQ(update.dropCount, 0u); // the stimulus trimmed was not shown
    EXPECT_EQ(Keys(update.rows), (std::vector<std::uint64_t>{6, 7}));
}

TEST(ClassicEventRows, CachedRowIsReusedNotRebuilt) {
    Events::RowCache cache;
    const Describe::ClassicSetting setting;
    Events::UpdateTimeline(cache, GameKind::Creatures2, *MakeCapture("SA"), setting, Events::kAllFilters);
    // Marks the cached text with words no description would give: if they come back, the row was
    // taken from the cache. The cache is looked up by sequence, so at(1) is the S event.
    cache.rows.at(1).row.cells[3] = "from the cache";
    // The mask has to differ from the first one, since an unchanged timeline would return no rows
    // to look at. Hiding A leaves the marked row at index 0.
    const auto update = Events::UpdateTimeline(cache, GameKind::Creatures2, *MakeCapture("SA"), setting,
                                               Events::kAllFilters & ~2u);
    ASSERT_EQ(update.kind, Kind::Replace);
    EXPECT_EQ(update.rows[0].cells[3], "from the cache");
}

// Each change makes every cached text stale: the rows are described again although the sequence
// numbers repeat.
TEST(ClassicEventRows, CacheIsRebuiltWhenTheTextsWouldReadDifferently) {
    // `change` is a plain function pointer, which the lambdas below convert to because they
    // capture nothing. It edits the capture or the setting in place between two updates.
    struct Case {
        const char* name;
        void (*change)(C2Details::Capture& capture, Describe::ClassicSetting& setting);
    };
    const Case cases[] = {
        {"another moniker",
         [](C2Details::Capture& c, Describe::ClassicSetting&) { c.identity.moniker = "002"; }},
        {"another world",
         [](C2Details::Capture& c, Describe::ClassicSetting&) { c.identity.worldName = "W2"; }},
        {"a new log session", [](C2Details::Capture& c, Describe::ClassicSetting&) { c.restarts = 1; }},
        {"an object newly classified",
         [](C2Details::Capture& c, Describe::ClassicSetting&) {
             c.unidClasses[501] = {2, 4, 1, true};
         }},
        {"an object's known flag",
         [](C2Details::Capture& c, Describe::ClassicSetting&) { c.unidClasses[500].known = true; }},
        {"an object's classifier",
         [](C2Details::Capture& c, Describe::ClassicSetting&) { c.unidClasses[500].species = 9; }},
        {"another engine build",
         [](C2Details::Capture&, Describe::ClassicSetting& s) { s.engineBuild = 46; }},
        {"another Perception width",
         [](C2Details::Capture&, Describe::ClassicSetting& s) { s.perceptionWidth = 4; }},
        {"a Perception source",
         [](C2Details::Capture&, Describe::ClassicSetting& s) {
             (*s.perceptionSources)[0] = PerceptionSource{1, 2};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events::RowCache cache;
        auto capture = MakeCapture("STR");
        // Entry 500 must exist beforehand for the known flag and species cases to alter it rather
        // than add it. It is not among the timeline agents of S, T or R, yet changing it still
        // makes the rows stale: the whole class table counts.
        capture->unidClasses[500] = {2, 4, 0, false};
        Describe::ClassicSetting setting;
        // Starting values that each setting case moves away from: build 45 to 46, width 3 to 4,
        // and the empty first source to {1, 2}. The sources must be set here, because that case
        // dereferences them.
        setting.engineBuild = 45;
        setting.perceptionWidth = 3;
        setting.perceptionSources = PerceptionSources{std::nullopt, PerceptionSource{0, 1}};
        Events::UpdateTimeline(cache, GameKind::Creatures2, *capture, setting, Events::kAllFilters);
        ASSERT_EQ(cache.rowsBuilt, 3u);
        const auto revision = cache.basisRevision;
        c.change(*capture, setting);
        // Events, sequences and mask are the same as before, so only the changed basis can lead to
        // a Replace. All three rows are described again, which takes rowsBuilt from 3 to 6.
        const auto update =
            Events::UpdateTimeline(cache, GameKind::Creatures2, *capture, setting, Events::kAllFilters);
        ASSERT_EQ(update.kind, Kind::Replace);
        EXPECT_EQ(update.rows.size(), 3u);
        EXPECT_EQ(cache.rowsBuilt, 6u);
        // The revision grows with each rebuild, which lets a holder of an older value notice that
        // the texts have changed.
        EXPECT_GT(cache.basisRevision, revision);
    }
}

TEST(ClassicEventRows, ANewlyClassifiedObjectIsNamedInTheRebuiltRow) {
    Events::RowCache cache;
    const Describe::ClassicSetting setting;
    auto capture = MakeCapture("S");
    const auto before =
        Events::UpdateTimeline(cache, GameKind::Creatures2, *capture, setting, Events::kAllFilters);
    // Changes the capture that the cache has already described; the sequence is still 1, so a
    // lookup by sequence alone would return the old text.
    capture->unidClasses[501] = {2, 11, 3, true};
    const auto after =
        Events::UpdateTimeline(cache, GameKind::Creatures2, *capture, setting, Events::kAllFilters);
    ASSERT_EQ(before.kind, Kind::Replace);
    ASSERT_EQ(after.kind, Kind::Replace);
    // The expected summary is made after the change, so a row kept from the first update would not
    // match if the new class alters the wording.
    EXPECT_EQ(after.rows[0].cells[3],
              Describe::C2EventSummary(GameKind::Creatures2, capture.get(), *capture->events[0], &setting));
}

TEST(ClassicEventRows, RepeatedSequenceKeepsOneRow) {
    Events::RowCache cache;
    auto capture = MakeCapture("SA");
    // Gives sequence 2 to a second event: the timeline lists both with key 2, while the cache,
    // keyed by sequence, holds one row for them.
    capture->events.push_back(MakeEvent('T', 2));
    const auto update =
        Events::UpdateTimeline(cache, GameKind::Creatures2, *capture, {}, Events::kAllFilters);
    ASSERT_EQ(update.kind, Kind::Replace);
    EXPECT_EQ(Keys(update.rows), (std::vector<std::uint64_t>{1, 2, 2}));
    EXPECT_EQ(cache.rows.size(), 2u);
    // The newest event of a sequence is the one the detail shows.
    EXPECT_EQ(Events::FindEvent(*capture, 2)->kind, 'T');
    // A sequence the log does not hold gives a null pointer, which callers have to check.
    EXPECT_EQ(Events::FindEvent(*capture, 9), nullptr);
    // A log with a repeated sequence is never taken as one whose ends only moved.
    capture->events.push_back(MakeEvent('I', 3));
    // The log is now 1, 2, 2, 3. Only its end has grown, which would otherwise be an Append, but
    // keys that repeat cannot tell which rows to keep, so the whole list is sent.
    EXPECT_EQ(Events::UpdateTimeline(cache, GameKind::Creatures2, *capture, {}, Events::kAllFilters).kind,
              Kind::Replace);
}

TEST(ClassicEventRows, DetailRowsOfALearningEvent) {
    const auto capture = MakeCapture("SARR");
    const auto& learning = *capture->events[3]; // sequence 4: stimulus 2, attention shift 3, no action change
    const Describe::ClassicSetting setting;
    // The detail rows must match the described fields one for one and in order; DetailRows adds
    // the action and the agents to them.
    const auto rows = Events::DetailRows(GameKind::Creatures2, *capture, learning, setting);
    const auto fields = Describe::C2EventFieldRows(GameKind::Creatures2, capture.get(), learning, &setting);
    ASSERT_EQ(rows.size(), fields.size());
    // Each flag records that its row turned up. Without them a missing row would go unnoticed, as
    // its branch would simply never run.
    bool sawNeuron = false, sawStimulus = false, sawAction = false, sawTarget = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        // In the detail the key is the row's position, not a sequence number as in the timeline.
        EXPECT_EQ(row.row.key, i);
        EXPECT_EQ(row.row.cells[0], fields[i].name);
        EXPECT_EQ(row.row.cells[1], fields[i].value);
        const wxString& name = fields[i].name;
        if (name == "Linked stimulus") {
            sawStimulus = true;
            // The action carries the linked event's kind letter and sequence; the last two values
            // stay 0, as they are used only for a neuron.
            EXPECT_EQ(row.action,
                      (Events::DetailAction{Events::DetailAction::Kind::OpenEvent, 'S', 2, 0, 0}));
        } else if (name == "Linked action change") {
            sawAction = true;
            // The row is listed even when nothing is linked, but it then offers no action.
            EXPECT_EQ(row.action.kind, Events::DetailAction::Kind::None);
        } else if (name == "Linked attention shift") {
            EXPECT_EQ(row.action,
                      (Events::DetailAction{Events::DetailAction::Kind::OpenEvent, 'T', 3, 0, 0}));
        } else if (name == "Neuron") {
            sawNeuron = true;
            // Here the kind and sequence are 0 and the last two values say which neuron to
            // inspect.
            EXPECT_EQ(row.action,
                      (Events::DetailAction{Events::DetailAction::Kind::InspectNeuron, 0, 0, 6, 3}));
        } else if (name == "Target at reinforcement") {
            sawTarget = true;
            EXPECT_EQ(row.row.unids, (std::vector<std::uint32_t>{503}));
        } else {
            // Any other field is plain text: a new field that gains an action or an agent needs a
            // branch of its own above.
            EXPECT_EQ(row.action.kind, Events::DetailAction::Kind::None) << name;
            EXPECT_TRUE(row.row.unids.empty()) << name;
        }
    }
    EXPECT_TRUE(sawNeuron && sawStimulus && sawAction && sawTarget);
}

// Unlike the timeline row, which carries both agents at once, the detail puts 501 on "From" and
// 502 on "To". For Creatures 1 each row stays without agents, as `expected` then remains empty.
TEST(ClassicEventRows, AttentionDetailOffersEachObjectOnItsRow) {
    const auto capture = MakeCapture("T");
    for (const GameKind game : {GameKind::Creatures2, GameKind::Creatures1}) {
        for (const auto& row : Events::DetailRows(game, *capture, *capture->events[0], {})) {
            std::vector<std::uint32_t> expected;
            if (game == GameKind::Creatures2 && row.row.cells[0] == "From")
                expected = {501};
            if (game == GameKind::Creatures2 && row.row.cells[0] == "To")
                expected = {502};
            EXPECT_EQ(row.row.unids, expected) << row.row.cells[0];
        }
    }
    // An action change's "From" and "To" are actions, not objects.
    const auto actions = MakeCapture("A");
    // The rows bear the same names as those of an attention shift, so the agents must be chosen by
    // the event's kind and not by the row's name.
    for (const auto& row : Events::DetailRows(GameKind::Creatures2, *actions, *actions->events[0], {}))
        EXPECT_TRUE(row.row.unids.empty()) << row.row.cells[0];
}

// The event count is listed even at 0; the other facts appear only when their counter is not zero,
// their flag is set or their error exists, and in a fixed order.
TEST(ClassicEventRows, CounterFactsListOnlyWhatHappened) {
    C2Details::Capture capture;
    EXPECT_EQ(Events::CounterFacts(capture), (std::vector<InspectorUi::Fact>{{"Events in log", "0"}}));
    capture.events.push_back(MakeEvent('S', 1));
    capture.missedEvents = 3;
    capture.discardedEvents = 4;
    capture.trimmedEvents = 5;
    capture.diagnostics.rejectedRecords = 6;
    capture.recordingGap = true;
    capture.sectionErrors["events"] = "Event poll failed";
    // Only the error filed under "events" is reported; that of another section must not show up
    // among this tab's facts.
    capture.sectionErrors["sleep"] = "not this one";
    EXPECT_EQ(Events::CounterFacts(capture), (std::vector<InspectorUi::Fact>{
                                                 {"Events in log", "1"},
                                                 {"Events missed between reads", "3"},
                                                 {"Discarded while not recording", "4"},
                                                 {"Events removed at the log limit", "5"},
                                                 {"Invalid event records", "6"},
                                                 {"", "Gaps in recording"},
                                                 {"Latest read failed", "Event poll failed"},
                                             }));
}

// The identity joins world name, moniker and restart count with bars. It does not depend on the
// events, as the empty log here shows, and a further restart gives a different identity for the
// same creature.
TEST(ClassicEventRows, LogIdentityNamesWorldMonikerAndSession) {
    auto capture = MakeCapture("");
    capture->restarts = 2;
    EXPECT_EQ(Events::LogIdentity(*capture), "Albia|001-norn|2");
}

} // namespace
