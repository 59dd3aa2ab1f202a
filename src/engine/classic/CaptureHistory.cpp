// Short histories kept in the Creatures 1 and 2 detail capture from one capture to the next: goal
// changes, drive samples, rest-script runs and chemical injections.

#include "engine/classic/CaptureHistory.h"
#include "engine/classic/DetailSections.h"

#include <algorithm>

namespace C2Details {

// The first table only becomes the baseline. Each later one is compared with it cell by cell, and
// every differing cell appends one change holding the old value, the new value and the capture
// counter.
void RecordGoalTable(Capture& capture, const GoalTable& table) {
    if (capture.hasGoals) {
        for (std::size_t category = 0; category < GoalCategories; ++category) {
            for (std::size_t drive = 0; drive < GoalDrives; ++drive) {
                const std::int32_t stored = capture.goals[category][drive];
                const std::int32_t value = table[category][drive];
                if (stored == value)
                    continue;
                capture.goalChanges.push_back(GoalChange{static_cast<std::int32_t>(category),
                                                         static_cast<std::int32_t>(drive), stored, value,
                                                         capture.identity.captureCounter});
                // One entry was just added, so dropping one from the front is enough to restore
                // the limit.
                if (capture.goalChanges.size() > MaxGoalChanges) {
                    capture.goalChanges.pop_front();
                    ++capture.trimmedGoalChanges;
                }
            }
        }
    }
    capture.goals = table;
    capture.hasGoals = true;
}

void RecordDriveSample(Capture& capture, const C2Monitor::Snapshot& snapshot) {
    constexpr std::size_t HungerDrive = 2;
    // This has to run before the new sample is appended, while back() is still the previous one. A
    // fall from 80 to 60 counts as a drop; an equal value or the very first sample does not.
    if (!capture.driveSamples.empty() &&
        snapshot.drives[HungerDrive] < capture.driveSamples.back().drives[HungerDrive]) {
        ++capture.hungerDrops;
        capture.lastHungerDrop = snapshot.counter;
    }
    std::uint64_t& trims = capture.trimmed[DriveSamplesList];
    capture.driveSamples.push_back(DriveSample{snapshot.counter, snapshot.drives});
    if (capture.driveSamples.size() > MaxDriveSamples) {
        capture.driveSamples.pop_front();
        ++trims;
    }
}

// Closes a run whose script no longer matches, opens one if a rest script is running, then extends
// the open run, in that order. A change from script 5 to script 7 therefore ends one run and
// starts the next in the same call, while waking only ends one.
void RecordSleepState(Capture& capture, const SleepState& state, const C2Monitor::Snapshot& snapshot,
                      std::optional<std::int32_t> tick) {
    const std::int32_t now = tick.value_or(snapshot.worldTick);
    const std::int32_t running = state.asleep ? state.restScript : 0;
    if (capture.hasCurrentRun && capture.currentRun.script != running) {
        RestRun run = std::move(capture.currentRun);
        // The end is where the change was noticed; lastCounter still holds the last sample that
        // saw the script running.
        run.endCounter = snapshot.counter;
        run.endTick = now;
        run.instinctsAtEnd = snapshot.instincts;
        run.asleepAtEnd = snapshot.asleep;
        // The interrupt that replaced the run's script was recorded between the run's latest sample
        // and this one.
        for (auto it = capture.sleepInterrupts.rbegin(); it != capture.sleepInterrupts.rend(); ++it) {
            const Event& event = **it;
            // The walk goes from newest to oldest and stops here, so it relies on interrupts being
            // stored in ascending tick order. With a last sample at 100 and this one at 110, ticks
            // 100 to 110 qualify, 111 is skipped and 99 ends the search.
            if (event.tick < run.lastCounter)
                break;
            if (event.tick > snapshot.counter)
                continue;
            if (event.replacedScript[3] == run.script) {
                run.interruptSequence = event.sequence;
                break;
            }
        }
        capture.restRuns.push_back(std::move(run));
        if (capture.restRuns.size() > MaxRestRuns) {
            capture.restRuns.pop_front();
            ++capture.trimmedRestRuns;
        }
        // The old run was moved from, so it is reset before a new one can be opened.
        capture.currentRun = RestRun{};
        capture.hasCurrentRun = false;
    }
    if (running != 0 && !capture.hasCurrentRun) {
        RestRun run;
        run.startCounter = snapshot.counter;
        run.lastCounter = snapshot.counter;
        run.startTick = now;
        run.lastTick = now;
        run.script = running;
        run.first = state;
        run.last = state;
        run.instinctsAtStart = snapshot.instincts;
        capture.currentRun = std::move(run);
        capture.hasCurrentRun = true;
    }
    if (capture.hasCurrentRun) {
        capture.currentRun.last = state;
        capture.currentRun.lastCounter = snapshot.counter;
        capture.currentRun.lastTick = now;
    }
    capture.sleepState = state;
    capture.hasSleepState = true;
}

void MarkRestRunGap(Capture& capture) {
    // The flag stays with the run when it is closed and stored.
    if (capture.hasCurrentRun)
        capture.currentRun.observationGap = true;
}

void MarkRecordingGap(Capture& capture) {
    capture.recordingGap = true;
    MarkRestRunGap(capture);
}

namespace {

// How many of the trace's leading (newest) records were not in the previous trace.
std::size_t NewInjectionCount(const ChemicalTrace& trace, const ChemicalTrace& previous) {
    const std::size_t n = trace.records.size();
    const std::vector<InjectionRecord>& old = previous.records;
    // Records newer than the previous read time must be new.
    std::size_t fresh = 0;
    while (fresh < n && trace.records[fresh].tick > previous.readTick)
        ++fresh;
    // A complete previous trace held every record, so growth from 3 to 5 means at least 2 are new,
    // whatever their ticks say.
    if (previous.complete && old.size() < n)
        fresh = std::max(fresh, n - old.size());
    if (fresh >= n)
        return n;
    if (old.empty())
        return n;
    // Finds the smallest shift at which the rest of the trace lines up with the start of the old
    // one. With old C, B, A and new D, C, B, shift 1 matches C, B, so one record is new.
    for (std::size_t position = fresh; position < n; ++position) {
        const std::size_t overlap = std::min(n - position, old.size());
        if (std::equal(trace.records.begin() + static_cast<std::ptrdiff_t>(position),
                       trace.records.begin() + static_cast<std::ptrdiff_t>(position + overlap), old.begin()))
            return position;
    }
    return n;
}

} // namespace

// The first trace read for a chemical is taken whole; later ones add only what NewInjectionCount
// finds.
void RecordChemicalInjections(Capture& capture, std::int32_t chemical, const ChemicalTrace& trace) {
    const std::size_t n = trace.records.size();
    std::size_t fresh = n;
    const auto previous = capture.injectionTraces.find(chemical);
    if (previous != capture.injectionTraces.end()) {
        fresh = NewInjectionCount(trace, previous->second);
        // A full trace with nothing in common with the last one may have skipped changes between them.
        if (n > MaxChemicalTraceLines - 1 && fresh == n && !previous->second.records.empty())
            ++capture.injectionGaps[chemical];
    }
    // A chemical that was read has a list, empty while nothing changed it: the view tells "no
    // injections" apart from "not read yet" by it.
    std::deque<InjectionRecord>& history = capture.injections[chemical];
    if (fresh > 0) {
        std::uint64_t& trims = capture.trimmed[ChemicalInjectionsList];
        // Traces run newest first and the history oldest first, so the new records are appended
        // backwards.
        for (std::size_t i = fresh; i-- > 0;) {
            history.push_back(trace.records[i]);
            if (history.size() > MaxInjectionsPerChemical) {
                history.pop_front();
                ++trims;
            }
        }
    }
    // Replaced last, because the comparison above needs the previous trace, and even when nothing
    // was new, so that the next call compares against this read.
    capture.injectionTraces[chemical] = trace;
}

} // namespace C2Details
