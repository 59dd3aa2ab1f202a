#pragma once
// What the Creatures 1 and 2 readers learn about the selected creature beyond its creature reply:
// the event history, the monitor sections and the behaviour histories. A reader keeps one capture
// across refreshes; each published snapshot carries a constant copy. Events are immutable and shared
// between the lists and every copy of a capture. The operations that fill it are
// engine/classic/DetailCapture.h and engine/classic/CaptureHistory.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/C2DetailsEvent.h"
#include "engine/model/C2DetailsSections.h"
#include "engine/model/C2MonitorSnapshot.h"

namespace C2Details {

using EventPtr = std::shared_ptr<const Event>;
using EventList = std::deque<EventPtr>;

struct GoalChange {
    std::int32_t category = 0;
    std::int32_t drive = 0;
    std::int32_t oldValue = 0;
    std::int32_t newValue = 0;
    std::int32_t tick = 0; // the capture's captureCounter when the change was seen

    bool operator==(const GoalChange&) const = default;
};

struct DriveSample {
    std::uint32_t tick = 0;
    std::array<std::uint8_t, 17> drives{};

    bool operator==(const DriveSample&) const = default;
};

struct RestRun {
    std::uint32_t startCounter = 0;
    std::uint32_t endCounter = 0;
    std::uint32_t lastCounter = 0;
    std::int32_t startTick = 0;
    std::int32_t endTick = 0;
    std::int32_t lastTick = 0;
    std::int32_t script = 0; // 41 voluntary rest, 69 involuntary nap
    std::optional<std::uint32_t> interruptSequence;
    SleepState first;
    SleepState last;
    std::int32_t instinctsAtStart = 0;
    std::int32_t instinctsAtEnd = 0;
    std::uint8_t asleepAtEnd = 0;
    // Some capture while it ran missed the rest script or lost events: its end and outcome were
    // pieced together across the gap and may be off.
    bool observationGap = false;

    bool operator==(const RestRun&) const = default;
};

struct ChemicalTrace {
    std::vector<InjectionRecord> records; // newest first
    std::uint32_t readTick = 0;
    bool complete = false;

    bool operator==(const ChemicalTrace&) const = default;
};

// One inspected neuron: its fields and its dendrites of type 0 and type 1.
struct NeuronDetail {
    NeuronFields fields;
    std::array<std::vector<DendriteRecord>, 2> dendrites;

    bool operator==(const NeuronDetail&) const = default;
};

// The creature a capture belongs to and the readers' own values that must survive an engine
// restart. Set and read by the readers only; BuildEventRecords keeps it whole across a restart.
struct CaptureIdentity {
    std::string worldName;
    std::string moniker;
    std::uint64_t agent = 0; // the readers compare its low 32 bits
    std::int32_t captureCounter = 0;
    std::int32_t readerNumber = 0;
    std::uint8_t readerFlag = 0;
    std::deque<std::uint64_t> readerWideValues;
    std::deque<std::uint32_t> readerValues;
    std::int32_t readerSerial = 1;
    std::int32_t readerCount = 0;
    std::uint64_t readerWide = 0;

    bool operator==(const CaptureIdentity&) const = default;
};

// The limits of the event lists.
constexpr std::size_t MaxEvents = 15000;
constexpr std::size_t MaxKindEvents = 5000;
constexpr std::size_t MaxEatEvents = 500;
constexpr std::size_t MaxSleepInterrupts = 200;
constexpr std::size_t MaxGoalChanges = 200;
constexpr std::size_t MaxDriveSamples = 100;
constexpr std::size_t MaxRestRuns = 100;
constexpr std::size_t MaxInjectionsPerChemical = 1000;

using OptionalTick = std::optional<std::uint32_t>;

// Other descriptions of this record name its members differently. The Events, Learning and Behavior
// tabs' names, then ours: gameKind, engineBuild: the snapshot's game and engineBuild; worldName,
// moniker: identity.worldName, identity.moniker; perceptionWidth, perceptionSources: the snapshot's
// brain.perceptionMap; objects: unidClasses; logSession: restarts; lostEvents: missedEvents;
// rejectedRecords: diagnostics.rejectedRecords; learningEvents: reinforcements; actionEvents:
// eatActions; attentionEvents: eatAttention; stimulusEvents: stimuli; restInterruptions:
// sleepInterrupts; unreadableRecords, latestUnreadableRecord: diagnostics.rejectedReinforcements,
// diagnostics.lastReinforcementError; itemNotes: sectionErrors; goalTable: goals with hasGoals;
// instinctQueue: instinctQueue with hasInstinctQueue; eatingStimulusCount, lastEatingStimulusTick:
// eatingStimuli, lastEatingStimulus; hungerDecreaseCount, hungerIncreaseCount, hungerDropCount:
// hungerDecreases, hungerIncreases, hungerDrops (and their last* ticks); eatChosenCount:
// eatDecisions; objectMemory: knownObjects with hasKnownObjects; currentRestRun: currentRun with
// hasCurrentRun; fellAsleepAt, lastWokeAt: lastFellAsleep, lastWokeUp; interruptionsObserved:
// sleepInterruptCount. The Brain view's names: build: the snapshot's engineBuild; lobe_properties:
// lobeDetails; neuron_details: neuronDetails; inspection_errors: sectionErrors.
struct Capture {
    std::int32_t readerValue = 2;
    CaptureIdentity identity;
    std::int32_t readerState = 0;
    std::optional<std::uint32_t> readerMark;
    std::map<std::string, std::int32_t> sectionTicks;
    std::map<std::string, std::string> sectionErrors;
    GoalTable goals{};
    bool hasGoals = false;
    std::map<std::int32_t, LobeMetadata> lobeDetails;
    std::map<std::pair<std::int32_t, std::int32_t>, NeuronDetail> neuronDetails;
    InstinctQueue instinctQueue;
    bool hasInstinctQueue = false;
    SleepState sleepState;
    bool hasSleepState = false;
    C2Monitor::KnownObjects knownObjects{};
    bool hasKnownObjects = false;
    std::vector<C2Monitor::C2Organ> organs;
    bool hasOrgans = false;
    std::map<std::int32_t, ChemicalTrace> injectionTraces;
    std::map<std::int32_t, std::deque<InjectionRecord>> injections;
    std::map<std::int32_t, std::uint64_t> injectionGaps;
    std::map<std::int32_t, UnidClass> unidClasses;
    EventList events;
    EventList stimuli;
    EventList reinforcements;
    EventList decisions;
    EventList instinctEvents;
    EventList sleepInterrupts;
    EventList eatActions;
    EventList eatAttention;
    std::deque<GoalChange> goalChanges;
    std::deque<DriveSample> driveSamples;
    std::deque<RestRun> restRuns;
    RestRun currentRun;
    bool hasCurrentRun = false;
    std::uint64_t eatingStimuli = 0;
    std::uint64_t hungerDecreases = 0;
    std::uint64_t hungerIncreases = 0;
    std::uint64_t hungerDrops = 0;
    std::uint64_t eatDecisions = 0;
    OptionalTick lastEatingStimulus;
    OptionalTick lastHungerDecrease;
    OptionalTick lastHungerIncrease;
    OptionalTick lastHungerDrop;
    OptionalTick lastFellAsleep;
    OptionalTick lastWokeUp;
    std::uint64_t timesFellAsleep = 0;
    std::uint64_t sleepInterruptCount = 0;
    std::uint64_t missedEvents = 0;
    std::uint64_t discardedEvents = 0;
    std::uint64_t trimmedEvents = 0;
    std::uint64_t trimmedGoalChanges = 0;
    std::uint64_t trimmedRestRuns = 0;
    std::map<std::string, std::uint64_t> trimmed;
    bool eventsSeen = false;
    bool recordingGap = false;
    std::uint64_t restarts = 0;
    std::uint64_t readerWideA = 0;
    std::uint64_t readerWideB = 0;
    std::uint8_t readerByte = 0;
    std::optional<std::uint32_t> lastSequence;
    EventStreamDiagnostics diagnostics;
};

// The names under which the kind lists count their trims in `trimmed`.
inline constexpr const char* StimuliList = "stimuli";
inline constexpr const char* ReinforcementsList = "reinforcements";
inline constexpr const char* DecisionsList = "decisions";
inline constexpr const char* InstinctEventsList = "instinct events";
inline constexpr const char* SleepInterruptsList = "sleep interrupts";
inline constexpr const char* EatActionsList = "eat actions";
inline constexpr const char* EatAttentionList = "eat attention";
inline constexpr const char* DriveSamplesList = "drive samples";
inline constexpr const char* ChemicalInjectionsList = "chemical injections";

} // namespace C2Details
