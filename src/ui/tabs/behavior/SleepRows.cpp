// The "Sleep" page: what state the creature is in, which rest script runs, the runs of scripts 41 and
// 69 and what interrupted them.
#include "ui/tabs/behavior/BehaviorRows.h"

#include "describe/C2EventTexts.h"
#include "describe/ClassicNames.h"
#include "describe/ClassicVocabulary.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"
#include "ui/theme/Palette.h"

namespace Behavior {

namespace {

using Describe::ClassicNames::Unsigned;
using Describe::ClassicNames::Utf8;
using InspectorUi::DataRow;
using InspectorUi::FormatInteger;

// Positions in creature.drives of the two levels AddStateRows shows; a change in the order of that
// array has to be followed here.
constexpr std::size_t kTirednessDrive = 5;
constexpr std::size_t kSleepinessDrive = 6;
// The texts further down spell these two script numbers out as literals, so a number and its texts
// have to change together.
constexpr std::int32_t kVoluntaryRest = 41;
constexpr std::int32_t kInvoluntaryNap = 69;

wxString OutOf255(std::uint8_t level) {
    return FormatInteger(level) + " / 255";
}

wxString Position(std::int32_t offset, std::int32_t line) {
    return "Offset " + FormatInteger(offset) + ", line " + FormatInteger(line);
}

// Several of these fields can be nonzero at once, so the order of the tests decides the text.
// Death wins over the rest, and dreaming is tested before asleep: with both set the creature reads
// as dreaming, where the other order would hide it.
wxString StateText(const C2Monitor::Snapshot& creature) {
    if (creature.dead != 0)
        return "Dead";
    if (creature.dreaming != 0)
        return "Dreaming (processing instincts)";
    if (creature.asleep != 0)
        return "Asleep";
    if (creature.unconscious != 0)
        return "Unconscious";
    return "Awake";
}

// A script other than 41 and 69 is shown as its bare number.
wxString RunScriptText(std::int32_t script) {
    if (script == kVoluntaryRest)
        return "Voluntary rest (41)";
    if (script == kInvoluntaryNap)
        return "Involuntary nap (69)";
    return FormatInteger(script);
}

// Adds one row for a rest run. For the run still going on, the end and the closing instinct count
// are taken from the creature's present values, and the end fields of the run are not read.
void AddRestRunRow(Rows& rows, const C2Monitor::Snapshot& creature, const C2Details::RestRun& run,
                   bool running) {
    // The run's ticks are BioTicks (the creature's counter); its world ticks are not shown here.
    const std::uint32_t start = run.startCounter;
    // An open run is measured up to the creature's present counter: started at 1000 with the
    // counter at 1250, it shows 250 ticks.
    const std::uint32_t end = running ? creature.counter : run.endCounter;
    const bool interrupted = run.interruptSequence.has_value();
    wxString outcome;
    // Running is tested first, so an open run reads as running even when it carries an
    // interruption number; the warning colour below follows the same rule.
    if (running)
        outcome = "Still running";
    else if (interrupted)
        outcome = "Interrupted (event #" + Unsigned(*run.interruptSequence) + ")";
    else
        outcome = "Ended (no interruption recorded)";
    DataRow row;
    // An end below the start shows 0 ticks, because the unsigned subtraction would otherwise wrap
    // round to a huge number.
    row.cells = {RunScriptText(run.script),
                 Unsigned(start),
                 running ? wxString("Running") : Unsigned(run.endCounter),
                 Unsigned(end >= start ? end - start : 0),
                 outcome,
                 FormatInteger(run.instinctsAtStart) + " -> " +
                     FormatInteger(running ? creature.instincts : run.instinctsAtEnd),
                 Position(run.last.scriptOffset, run.last.scriptLine),
                 Describe::ClassicNames::EngineText(run.last.lastDbgmMessage) +
                     (run.observationGap ? " (observation gap)" : "")};
    // The key is the row's place in the table, 0 for the first, and not a number of the run
    // itself: a run gets another key when a newer one is put above it.
    row.key = rows.size();
    if (!running && interrupted)
        row.colour = Theme::CurrentColour(Theme::Role::Warning);
    rows.push_back(std::move(row));
}

// The first six rows need just the creature record. The ones after them come from what the capture
// has observed, so they are left out without one.
void AddStateRows(SleepPage& page, const C2Monitor::Snapshot& creature, const C2Details::Capture* capture) {
    AddFieldRow(page.state, "State", StateText(creature));
    AddFieldRow(page.state, "BioTick", Unsigned(creature.counter));
    AddFieldRow(page.state, "Tiredness", OutOf255(creature.drives[kTirednessDrive]));
    AddFieldRow(page.state, "Sleepiness", OutOf255(creature.drives[kSleepinessDrive]));
    AddFieldRow(page.state, "Instincts pending", FormatInteger(creature.instincts));
    AddFieldRow(page.state, "Dream countdown", FormatInteger(creature.dreaming));
    if (capture == nullptr)
        return;
    // One of the two rows is added, chosen by the asleep field alone and not by the text StateText
    // gave.
    if (creature.asleep != 0)
        AddFieldRow(page.state, "Asleep since", TickAgoText(creature.counter, capture->lastFellAsleep));
    else
        AddFieldRow(page.state, "Last woke at", TickAgoText(creature.counter, capture->lastWokeUp));
    AddFieldRow(page.state, "Times observed falling asleep",
                FormatInteger(static_cast<std::int64_t>(capture->timesFellAsleep)));
    AddFieldRow(page.state, "Interruptions observed",
                wxString::FromUTF8(InspectorUi::DecimalText(capture->sleepInterruptCount)));
}

// Ends early in two cases, each with a single "Running" row that says why there is no more: no
// sleep state was captured, or the captured state is not asleep.
void AddRestScriptRows(SleepPage& page, const C2Monitor::Snapshot& creature,
                       const C2Details::Capture& capture) {
    const C2Details::SleepState& state = capture.sleepState;
    if (!capture.hasSleepState) {
        // A recorded error for the "sleep" section tells a failed capture from one that has not
        // arrived yet.
        const auto note = capture.sectionErrors.find("sleep");
        AddFieldRow(page.restScript, "Running",
                    note != capture.sectionErrors.end() ? "Unavailable: " + Utf8(note->second)
                                                        : wxString("Waiting for rest script data..."));
        return;
    }
    if (!state.asleep) {
        AddFieldRow(page.restScript, "Running", "No");
        return;
    }
    AddFieldRow(page.restScript, "Running",
                state.restScript == kInvoluntaryNap ? "Involuntary nap (69)" : "Voluntary rest (41)");
    // The sleep state does not hold the starting tick; the current run does, so the row appears
    // only when there is one.
    if (capture.hasCurrentRun)
        AddFieldRow(page.restScript, "Entered",
                    TickAgoText(creature.counter, capture.currentRun.startCounter));
    AddFieldRow(page.restScript, "Position", Position(state.scriptOffset, state.scriptLine));
    AddFieldRow(page.restScript, "Last DBGM message",
                Describe::ClassicNames::EngineText(state.lastDbgmMessage));
    AddFieldRow(page.restScript, "Script excerpt around the instruction pointer",
                Describe::ClassicNames::EngineText(state.scriptExcerpt));
}

// Walks the list from its back, so the entry added last becomes the top row.
void AddInterruptionRows(SleepPage& page, const C2Details::Capture& capture) {
    const C2Details::EventList& interruptions = capture.sleepInterrupts;
    for (auto it = interruptions.rbegin(); it != interruptions.rend(); ++it) {
        const C2Details::Event& event = **it;
        DataRow row;
        row.cells = {Unsigned(event.tick),
                     Utf8(DecisionCauseName(static_cast<std::uint32_t>(event.cause))),
                     Describe::ScriptReferenceText(GameKind::Creatures2, event.newScript),
                     Describe::ObjectReferenceText(GameKind::Creatures2, &capture, event.triggerCategory,
                                                   event.triggerId),
                     Position(event.scriptOffset, event.scriptLine),
                     FormatInteger(event.scriptImportance),
                     FormatInteger(event.instinctsPending)};
        // AddSelectedInterruption looks a selection up by this sequence number. A row position
        // would not do as the key, since it changes when a new event is put on top.
        row.key = event.sequence;
        row.unids = {event.triggerId};
        page.interruptions.push_back(std::move(row));
    }
}

// Shows the fields of the selected interruption. With no selection, or with one whose sequence
// number is not in the list, the last entry is shown instead.
void AddSelectedInterruption(SleepPage& page, const C2Details::Capture& capture,
                             std::optional<std::uint32_t> selected) {
    const C2Details::EventList& interruptions = capture.sleepInterrupts;
    if (interruptions.empty())
        return;
    // Borrowed from the list, which belongs to the capture; the pointer is not kept beyond this
    // call.
    const C2Details::Event* shown = interruptions.back().get();
    if (selected) {
        for (auto it = interruptions.rbegin(); it != interruptions.rend(); ++it) {
            if ((*it)->sequence == *selected) {
                shown = it->get();
                break;
            }
        }
    }
    // The field is recognised by its text, so renaming "Triggered by" where the fields are made
    // would leave this row without its agent.
    for (const Describe::FieldRow& field :
         Describe::C2EventFieldRows(GameKind::Creatures2, &capture, *shown)) {
        AddFieldRow(page.selectedInterruption, field.name, field.value,
                    field.name == "Triggered by" ? std::vector<std::uint32_t>{shown->triggerId}
                                                 : std::vector<std::uint32_t>{});
    }
}

} // namespace

// The key is the row's position, so it is unique within one Rows as long as the rows are added one
// by one and none is removed.
void AddFieldRow(Rows& rows, const wxString& field, const wxString& value,
                 std::vector<std::uint32_t> agentIds) {
    DataRow row;
    row.cells = {field, value};
    row.unids = std::move(agentIds);
    row.key = rows.size();
    rows.push_back(std::move(row));
}

// Both values have to come from the same counter. With now at 500 and at being 420 the text is
// "BioTick 420 (80 ticks ago)"; a tick later than now gives 0 ticks instead of a wrapped number.
wxString TickAgoText(std::uint32_t now, std::optional<std::uint32_t> at) {
    if (!at)
        return "Never observed this session";
    return "BioTick " + Unsigned(*at) + " (" + Unsigned(now >= *at ? now - *at : 0) + " ticks ago)";
}

// Builds the page from nothing at each call and keeps no state. The creature and the capture are
// borrowed from the snapshot, so the caller has to hold it until the call returns; a null snapshot
// gives a page with one waiting row.
SleepPage SleepRows(const EngineSnapshot* snapshot, std::optional<std::uint32_t> selectedInterruption) {
    SleepPage page;
    const C2Monitor::Snapshot* creature = snapshot != nullptr ? snapshot->creatureRecord.get() : nullptr;
    const C2Details::Capture* capture = snapshot != nullptr ? snapshot->classicDetails.get() : nullptr;
    if (creature == nullptr) {
        AddFieldRow(page.state, "State",
                    snapshot != nullptr ? CreatureStateSummary(snapshot->creature)
                                        : wxString("Waiting for creature data..."));
    } else {
        AddStateRows(page, *creature, capture);
        if (capture != nullptr) {
            AddRestScriptRows(page, *creature, *capture);
            // The open run goes in first and the finished ones follow from the back of their list,
            // which keeps the table in one order from top to bottom.
            if (capture->hasCurrentRun)
                AddRestRunRow(page.runs, *creature, capture->currentRun, true);
            for (auto it = capture->restRuns.rbegin(); it != capture->restRuns.rend(); ++it)
                AddRestRunRow(page.runs, *creature, *it, false);
            AddInterruptionRows(page, *capture);
        }
    }
    // Stands outside the branch above, so the details of an interruption are shown from the
    // capture even when there is no creature record.
    if (capture != nullptr)
        AddSelectedInterruption(page, *capture, selectedInterruption);
    return page;
}

} // namespace Behavior
