/*
 * Checks how a Creatures 2 snapshot becomes the rows of the sleep page: the creature's state, the
 * rest script, the rest runs and the interruptions, with one of them in detail. A test changes the
 * parts from MakeParts and passes the snapshot to Behavior::SleepRows together with the number of
 * the selected interruption, or none. Live values come from the record and the history from the
 * capture, and either may be absent. Ages are measured from the record's counter, 1000 in these
 * tests. Tests that compare colours set the shared theme themselves.
 */
#include "ui/tabs/behavior/BehaviorRows.h"

#include "ui/learning/LearningSnapshots.h"
#include "ui/theme/Palette.h"

#include <gtest/gtest.h>

namespace {

using LearningTest::MakeParts;
using LearningTest::Snapshot;

std::vector<wxString> Column(const Behavior::Rows& rows, std::size_t column) {
    std::vector<wxString> cells;
    for (const InspectorUi::DataRow& row : rows)
        cells.push_back(row.Cell(column));
    return cells;
}

// Looks a value up by its caption, so a check does not depend on where the row stands. A caption
// that is not there gives "(missing)", which cannot be mistaken for an empty cell.
wxString ValueOf(const Behavior::Rows& rows, const wxString& field) {
    for (const InspectorUi::DataRow& row : rows) {
        if (row.Cell(0) == field)
            return row.Cell(1);
    }
    return "(missing)";
}

C2Details::EventPtr Interruption(std::uint32_t sequence, std::uint32_t tick, std::uint32_t trigger) {
    auto event = std::make_shared<C2Details::Event>();
    event->kind = 'P';
    event->sequence = sequence;
    event->tick = tick;
    event->replacedScript = {4, 1, 0, 41};
    event->newScript = {2, 10, 3, 1};
    event->triggerId = trigger;
    event->triggerCategory = 2;
    event->scriptOffset = 12;
    event->scriptLine = 3;
    event->scriptImportance = 90;
    event->instinctsPending = 2;
    event->cause = 2;
    return event;
}

TEST(SleepRows, SayWhatIsMissing) {
    const Behavior::SleepPage none = Behavior::SleepRows(nullptr, std::nullopt);
    ASSERT_EQ(none.state.size(), 1u);
    EXPECT_EQ(none.state[0].cells, (std::vector<wxString>{"State", "Waiting for creature data..."}));
    EXPECT_TRUE(none.restScript.empty() && none.runs.empty() && none.interruptions.empty() &&
                none.selectedInterruption.empty());

    // Without creature state the capture's interruption is still shown.
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    parts.capture->sleepInterrupts.push_back(Interruption(8, 100, 55));
    parts.record = nullptr;
    const Behavior::SleepPage noRecord =
        Behavior::SleepRows(Snapshot(GameKind::Creatures2, parts).get(), std::nullopt);
    ASSERT_EQ(noRecord.state.size(), 1u);
    EXPECT_EQ(noRecord.state[0].Cell(0), "State");
    EXPECT_TRUE(noRecord.interruptions.empty());
    EXPECT_FALSE(noRecord.selectedInterruption.empty());

    // Without a capture the state still has the six rows that the record alone can fill; the
    // history rows and the other tables wait for the capture.
    const Behavior::SleepPage noCapture = Behavior::SleepRows(
        Snapshot(GameKind::Creatures2, MakeParts(GameKind::Creatures2, false)).get(), std::nullopt);
    EXPECT_EQ(Column(noCapture.state, 0),
              (std::vector<wxString>{"State", "BioTick", "Tiredness", "Sleepiness", "Instincts pending",
                                     "Dream countdown"}));
    EXPECT_TRUE(noCapture.restScript.empty() && noCapture.selectedInterruption.empty());
}

TEST(SleepRows, StateTakesTheFirstThatHolds) {
    struct Case {
        std::uint8_t dead, asleep;
        std::int32_t unconscious, dreaming;
        const char* state;
    };
    // The cases set several flags at once to fix the order. The first sets all four and only Dead
    // shows; dreaming wins over unconscious even though asleep is 0; asleep wins over unconscious.
    const Case cases[] = {{1, 1, 1, 5, "Dead"},
                          {0, 0, 1, 5, "Dreaming (processing instincts)"},
                          {0, 1, 1, 0, "Asleep"},
                          {0, 0, 1, 0, "Unconscious"},
                          {0, 0, 0, 0, "Awake"}};
    for (const Case& c : cases) {
        LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
        parts.record->dead = c.dead;
        parts.record->asleep = c.asleep;
        parts.record->unconscious = c.unconscious;
        parts.record->dreaming = c.dreaming;
        EXPECT_EQ(
            ValueOf(Behavior::SleepRows(Snapshot(GameKind::Creatures2, parts).get(), {}).state, "State"),
            c.state);
    }
}

TEST(SleepRows, CountTicksAgoAndNameWhenNothingWasSeen) {
    // This text has no singular, so an age of 1 reads "1 ticks ago". A tick after now keeps its
    // own number, 600, but its age stops at 0.
    EXPECT_EQ(Behavior::TickAgoText(500, std::nullopt), "Never observed this session");
    EXPECT_EQ(Behavior::TickAgoText(500, 499u), "BioTick 499 (1 ticks ago)");
    EXPECT_EQ(Behavior::TickAgoText(500, 600u), "BioTick 600 (0 ticks ago)");

    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    parts.record->drives[5] = 70;
    parts.record->drives[6] = 200;
    parts.capture->lastWokeUp = 900u;
    parts.capture->lastFellAsleep = 400u;
    parts.capture->timesFellAsleep = 3;
    parts.capture->sleepInterruptCount = 2;
    Behavior::SleepPage awake = Behavior::SleepRows(Snapshot(GameKind::Creatures2, parts).get(), {});
    // The six rows of the record, followed by three from the capture: the last change between
    // sleep and waking, and the two counts.
    EXPECT_EQ(awake.state.size(), 9u);
    EXPECT_EQ(ValueOf(awake.state, "Tiredness"), "70 / 255");
    EXPECT_EQ(ValueOf(awake.state, "Sleepiness"), "200 / 255");
    EXPECT_EQ(awake.state[6].cells, (std::vector<wxString>{"Last woke at", "BioTick 900 (100 ticks ago)"}));
    EXPECT_EQ(ValueOf(awake.state, "Times observed falling asleep"), "3");
    EXPECT_EQ(ValueOf(awake.state, "Interruptions observed"), "2");
    // The seventh row changes its caption and its source with the creature: awake it shows the
    // last waking, 1000 - 900 = 100 ticks ago, and asleep the last falling asleep, 1000 - 400 =
    // 600.
    parts.record->asleep = 1;
    Behavior::SleepPage asleep = Behavior::SleepRows(Snapshot(GameKind::Creatures2, parts).get(), {});
    EXPECT_EQ(asleep.state[6].cells, (std::vector<wxString>{"Asleep since", "BioTick 400 (600 ticks ago)"}));
}

TEST(SleepRows, TheRestScriptSaysWhichRunsOrWhyItIsUnknown) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    // Captures the parts by reference and builds a new snapshot at each call, so every check below
    // sees the changes made just before it.
    const auto rest = [&] {
        return Behavior::SleepRows(Snapshot(GameKind::Creatures2, parts).get(), {}).restScript;
    };
    EXPECT_EQ(Column(rest(), 1), std::vector<wxString>{"Waiting for rest script data..."});
    parts.capture->sectionErrors["sleep"] = "Missing C2 rest-script section";
    EXPECT_EQ(Column(rest(), 1), std::vector<wxString>{"Unavailable: Missing C2 rest-script section"});
    // The section error is still recorded, but a state that has been read takes precedence over
    // it. By default that state is not running, hence the single No.
    parts.capture->hasSleepState = true;
    EXPECT_EQ(Column(rest(), 1), std::vector<wxString>{"No"});

    parts.capture->sleepState = {true, 14, 2, "resting", "wait 20", 70};
    EXPECT_EQ(Column(rest(), 0), (std::vector<wxString>{"Running", "Position", "Last DBGM message",
                                                        "Script excerpt around the instruction pointer"}));
    EXPECT_EQ(Column(rest(), 1)[0], "Voluntary rest (41)");
    EXPECT_EQ(Column(rest(), 1)[1], "Offset 14, line 2");
    parts.capture->sleepState.restScript = 69;
    // A current run adds the Entered row in second place and moves Position down by one. It counts
    // from the run's start: 1000 - 960 = 40 ticks.
    parts.capture->hasCurrentRun = true;
    parts.capture->currentRun.startCounter = 960;
    EXPECT_EQ(Column(rest(), 1)[0], "Involuntary nap (69)");
    EXPECT_EQ(rest()[1].cells, (std::vector<wxString>{"Entered", "BioTick 960 (40 ticks ago)"}));
}

TEST(SleepRows, RunsListTheOneInProgressFirstAndColourFinishedInterruptions) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    // A run in progress has no closing count, so the record's 4 pending instincts stand in for it:
    // "2 -> 4". A finished run shows the count stored at its end.
    parts.record->instincts = 4;
    C2Details::RestRun done;
    done.script = 41;
    done.startCounter = 100;
    done.endCounter = 180;
    done.instinctsAtStart = 3;
    done.instinctsAtEnd = 1;
    done.last.scriptOffset = 7;
    done.last.scriptLine = 2;
    done.last.lastDbgmMessage = "resting";
    C2Details::RestRun interrupted = done;
    // Script 12 is neither of the two rest scripts that have a name, so its cell shows the bare
    // number.
    interrupted.script = 12;
    interrupted.startCounter = 300;
    interrupted.endCounter = 250; // ends before it starts: lasts 0
    // The presence of this number alone marks the run as interrupted: it gives the text with the
    // event's number and the warning colour.
    interrupted.interruptSequence = 77u;
    // The capture holds finished runs oldest first and the table turns them round, so done, the
    // first here, becomes the last of three rows.
    parts.capture->restRuns = {done, interrupted};
    parts.capture->hasCurrentRun = true;
    parts.capture->currentRun.script = 69;
    parts.capture->currentRun.startCounter = 900;
    parts.capture->currentRun.instinctsAtStart = 2;

    Theme::SetDark(false);
    const Behavior::Rows runs = Behavior::SleepRows(Snapshot(GameKind::Creatures2, parts).get(), {}).runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].cells, (std::vector<wxString>{"Involuntary nap (69)", "900", "Running", "100",
                                                    "Still running", "2 -> 4", "Offset 0, line 0", ""}));
    EXPECT_FALSE(runs[0].colour);
    EXPECT_EQ(runs[1].Cell(0), "12");
    EXPECT_EQ(runs[1].Cell(3), "0");
    EXPECT_EQ(runs[1].Cell(4), "Interrupted (event #77)");
    EXPECT_EQ(runs[1].colour, wxColour(255, 152, 0));
    EXPECT_EQ(runs[2].cells, (std::vector<wxString>{"Voluntary rest (41)", "100", "180", "80",
                                                    "Ended (no interruption recorded)", "3 -> 1",
                                                    "Offset 7, line 2", "resting"}));
    EXPECT_FALSE(runs[2].colour);
    // The key is the row's place in the table, 2, and not the run's index in restRuns, which is 0.
    EXPECT_EQ(runs[2].key, 2u);
    // The colour is picked while the rows are built, so the dark shade appears only in rows made
    // after the switch. The light theme is put back at the end because later tests share it.
    Theme::SetDark(true);
    EXPECT_EQ(Behavior::SleepRows(Snapshot(GameKind::Creatures2, parts).get(), {}).runs[1].colour,
              wxColour(255, 183, 77));
    Theme::SetDark(false);
}

// A run pieced together across missed captures says so after its last message; others do not.
TEST(SleepRows, ARunSeenWithAGapSaysSo) {
    struct Case {
        bool running;
        bool gap;
        std::string message;
        const char* shown;
    };
    // The second case has no message at all: the remark is still added, with its leading space.
    const Case cases[] = {
        {false, true, "resting", "resting (observation gap)"},
        {false, true, "", " (observation gap)"},
        {false, false, "resting", "resting"},
        {true, true, "dozing", "dozing (observation gap)"},
        {true, false, "dozing", "dozing"},
    };
    for (const Case& c : cases) {
        LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
        C2Details::RestRun run;
        run.script = 41;
        run.observationGap = c.gap;
        run.last.lastDbgmMessage = c.message;
        // The same run goes in either as the current one or as a finished one, so both ways into
        // the table are held to the same text.
        if (c.running) {
            parts.capture->hasCurrentRun = true;
            parts.capture->currentRun = run;
        } else {
            parts.capture->restRuns = {run};
        }
        const Behavior::Rows runs = Behavior::SleepRows(Snapshot(GameKind::Creatures2, parts).get(), {}).runs;
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].Cell(7), c.shown) << c.running << c.gap;
    }
}

TEST(SleepRows, InterruptionsNewestFirstAndTheSelectedOneInDetail) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    // The numbers 8, 9 and 11 leave a hole, so that a selection treated as an index, or as a count
    // from the first, would find the wrong interruption.
    parts.capture->sleepInterrupts = {Interruption(8, 100, 0), Interruption(9, 120, 55),
                                      Interruption(11, 150, 56)};
    const auto page = [&](std::optional<std::uint32_t> selected) {
        return Behavior::SleepRows(Snapshot(GameKind::Creatures2, parts).get(), selected);
    };
    const Behavior::SleepPage newest = page(std::nullopt);
    EXPECT_EQ(Column(newest.interruptions, 0), (std::vector<wxString>{"150", "120", "100"}));
    EXPECT_EQ(newest.interruptions[0].key, 11u);
    EXPECT_EQ(newest.interruptions[2].unids, std::vector<std::uint32_t>{0}); // kept: the menu skips it
    EXPECT_EQ(newest.interruptions[0].Cell(1), "external");
    EXPECT_EQ(newest.interruptions[0].Cell(4), "Offset 12, line 3");
    EXPECT_EQ(newest.interruptions[0].Cell(5), "90");
    // Returns the object behind the "Triggered by" row. If there is no such row it gives 12345,
    // which no interruption here uses, so a lost row is not taken for a row without an object.
    const auto triggeredBy = [](const Behavior::Rows& rows) {
        for (const InspectorUi::DataRow& row : rows) {
            if (row.Cell(0) == "Triggered by")
                return row.unids;
        }
        return std::vector<std::uint32_t>{12345};
    };
    EXPECT_EQ(triggeredBy(newest.selectedInterruption), std::vector<std::uint32_t>{56});
    EXPECT_EQ(triggeredBy(page(9u).selectedInterruption), std::vector<std::uint32_t>{55});
    // A selection that left the list shows the newest again.
    EXPECT_EQ(triggeredBy(page(3u).selectedInterruption), std::vector<std::uint32_t>{56});
}

} // namespace
