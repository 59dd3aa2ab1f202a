#pragma once
// The histories the Creatures 1 and 2 readers keep in the detail capture beside the events: goal
// changes, drive samples, sleep and rest-script runs, chemical injections.

#include <cstdint>
#include <optional>

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2DetailsSections.h"
#include "engine/model/C2MonitorSnapshot.h"

namespace C2Details {

void RecordGoalTable(Capture& capture, const GoalTable& table);
void RecordDriveSample(Capture& capture, const C2Monitor::Snapshot& snapshot);
void RecordSleepState(Capture& capture, const SleepState& state, const C2Monitor::Snapshot& snapshot,
                      std::optional<std::int32_t> tick = std::nullopt);
// Marks the rest-script run in progress, if any, as seen with a gap: a capture read no rest-script
// state or lost events while it ran.
void MarkRestRunGap(Capture& capture);
// Events were lost: the log has a gap, and so has the run in progress, whose interruption may be one of
// them.
void MarkRecordingGap(Capture& capture);
void RecordChemicalInjections(Capture& capture, std::int32_t chemical, const ChemicalTrace& trace);

} // namespace C2Details
