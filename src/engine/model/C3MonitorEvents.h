#pragma once
// The monitor event stream of community-edition engines as records: the event with its eleven
// payload kinds and the batch one "mon: evnt" returns. Their parsers are engine/monitor/MonitorEvents.h.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/model/C3MonitorSections.h"

namespace C3Monitor {

// What came of a stimulus's or a drive change's chance to teach the creature.
struct LearningOutcome {
    enum Kind : std::int32_t {
        NoChemical = 0,
        DisabledByGene = 1,
        DisabledByScript = 2,
        NeedsDriveChemical = 3,
        NeedsSourceAgent = 4,
        ToResponseLobe = 5,
        ToProximityNotAlert = 6,
        SkippedScriptMismatch = 7,
        SkippedSourceNotTarget = 8,
        SkippedBoth = 9,
    };

    std::int32_t outcome = 0;         // 0 to 9
    std::int32_t drive = -1;          // -1 to 255, -1 none
    std::int32_t expectedScript = -1; // the script event the decision expected
    std::int32_t sourceScript = -1;   // the script event that sent the stimulus

    friend bool operator==(const LearningOutcome&, const LearningOutcome&) = default;
};

struct ChemicalAdjustment {
    std::int32_t chemical = 0; // 0 marks an unused slot
    float requested = 0.0f;
    float change = 0.0f; // concentration change applied
    LearningOutcome learning;

    friend bool operator==(const ChemicalAdjustment&, const ChemicalAdjustment&) = default;
};

struct Stimulus {
    std::int32_t stimulus = -1; // -1 a script-made stimulus
    std::uint32_t sourceAgent = 0;
    std::int32_t sourceFamily = 0;
    std::int32_t sourceGenus = 0;
    std::int32_t sourceSpecies = 0;
    std::int32_t sourceScript = -1;
    std::int32_t attentionCue = -1; // category
    float attentionCueAmount = 0.0f;
    std::int32_t decisionCue = -1; // action
    float decisionCueAmount = 0.0f;
    std::int32_t flags = 0; // 0 to 255
    float strength = 0.0f;
    bool learningDisabled = false;
    // 0 delivered, 1 halved (not alert), 2 ignored (not alert), 3 ignored (hearing its name woke it).
    std::int32_t delivery = 0;
    bool attentionOverride = false;
    bool decisionOverride = false;
    std::array<ChemicalAdjustment, 4> adjustments;

    friend bool operator==(const Stimulus&, const Stimulus&) = default;
};

struct Decision {
    std::int32_t fromAction = -1;
    std::int32_t toAction = 0;
    std::int32_t chosenNeuron = -1;
    bool overridden = false;
    std::uint32_t target = 0;
    std::int32_t targetCategory = 0;
    // 0 script started, 1 the target's override script started, 2 stopped for want of a target,
    // 3 stopped because no script could be started.
    std::int32_t outcome = 0;
    std::int32_t scriptEvent = -1;
    std::vector<float> decisionStates; // at most 32, neuron 0 first

    friend bool operator==(const Decision&, const Decision&) = default;
};

struct Attention {
    std::int32_t fromCategory = -1;
    std::int32_t toCategory = 0;
    std::uint32_t fromAgent = 0;
    std::uint32_t target = 0;
    std::int32_t targetFamily = 0;
    std::int32_t targetGenus = 0;
    std::int32_t targetSpecies = 0;
    bool overridden = false;
    bool outOfSight = false;

    friend bool operator==(const Attention&, const Attention&) = default;
};

struct Involuntary {
    // 0 flinch, 1 lay egg, 2 sneeze, 3 cough, 4 shiver, 5 sleep, 6 faint, 7 drown.
    std::int32_t action = 0;
    float locus = 0.0f; // the locus level that fired it
    bool scriptStarted = false;

    friend bool operator==(const Involuntary&, const Involuntary&) = default;
};

struct LifeState {
    // 0 zombie, 1 alert, 2 asleep, 3 dreaming, 4 unconscious, 5 dead.
    std::int32_t fromState = 0;
    std::int32_t toState = 0;
    // 0 engine, 1 script, 2 heard its name, 3 death trigger locus, 4 final life stage.
    std::int32_t cause = 0;

    friend bool operator==(const LifeState&, const LifeState&) = default;
};

struct Aged {
    // 0 baby to 6 senile, 7 died of old age; taken as the engine sends them.
    std::int32_t fromStage = 0;
    std::int32_t toStage = 0;

    friend bool operator==(const Aged&, const Aged&) = default;
};

struct Instinct {
    InstinctEntry entry;
    bool applied = false;
    std::int32_t chosenNeuron = -1;
    std::int32_t stillQueued = 0;

    friend bool operator==(const Instinct&, const Instinct&) = default;
};

struct Knowledge {
    std::int32_t drive = 0;
    std::int32_t attention = -1;
    std::int32_t decision = -1;
    float strength = 0.0f;

    friend bool operator==(const Knowledge&, const Knowledge&) = default;
};

struct Chemical {
    std::int32_t chemical = 0;
    float requested = 0.0f;
    float change = 0.0f;

    friend bool operator==(const Chemical&, const Chemical&) = default;
};

struct Drive {
    std::int32_t drive = 0;
    std::int32_t chemical = 0;
    float requested = 0.0f;
    float change = 0.0f;
    LearningOutcome learning;

    friend bool operator==(const Drive&, const Drive&) = default;
};

struct DendriteChange {
    std::int32_t dendrite = 0;
    std::int32_t sourceNeuron = 0;
    std::int32_t destinationNeuron = 0;
    float sourceOutput = 0.0f;
    float weightBefore = 0.0f;
    float weightAfter = 0.0f;

    friend bool operator==(const DendriteChange&, const DendriteChange&) = default;
};

struct Reinforcement {
    std::int32_t tract = 0;
    bool punishment = false;
    std::int32_t chemical = 0;
    float level = 0.0f;
    float threshold = 0.0f;
    float rate = 0.0f;
    std::int32_t dendritesChanged = 1;
    float totalChange = 0.0f;
    std::vector<DendriteChange> changes; // at most 8

    friend bool operator==(const Reinforcement&, const Reinforcement&) = default;
};

// The alternatives in the order of their index.
using Payload = std::variant<Stimulus, Decision, Attention, Involuntary, LifeState, Aged, Instinct, Knowledge,
                             Chemical, Drive, Reinforcement>;

// The kind codes by payload index: "STIM", "DECN", "ATTN", "INVL", "LIFE", "AGED", "INST", "KNOW",
// "CHEM", "DRIV", "RWRD".
inline constexpr std::array<std::string_view, 11> kEventKindCodes = {
    "STIM", "DECN", "ATTN", "INVL", "LIFE", "AGED", "INST", "KNOW", "CHEM", "DRIV", "RWRD"};

struct Event {
    std::uint32_t sequence = 0; // the engine's number within its session
    std::uint32_t worldTick = 0;
    std::uint32_t engineTick = 0;
    std::uint32_t session = 0; // set when added to a capture
    std::uint64_t id = 0;      // running number within the capture, from 1; set when added
    // The CAOS script running at the time; all four -1 when none ran.
    std::int32_t scriptFamily = -1;
    std::int32_t scriptGenus = -1;
    std::int32_t scriptSpecies = -1;
    std::int32_t scriptEvent = -1;
    std::uint32_t scriptOwner = 0;    // 0 with no script: the engine itself
    std::int32_t scriptPosition = -1; // -1 unknown
    Payload payload;

    friend bool operator==(const Event&, const Event&) = default;
};

// One parsed "MONEVT1|" batch.
struct EventBatch {
    std::uint32_t session = 0; // 0 no session
    std::uint32_t oldestSequence = 0;
    std::uint32_t nextSequence = 0;
    std::uint32_t worldTick = 0;
    std::uint32_t engineTick = 0;
    std::uint32_t lastSequence = 0;  // the last sequence the reply accounts for
    std::uint32_t firstSequence = 0; // of the first record, 0 when there was none
    std::vector<Event> events;       // the records that parsed, in reply order
    std::uint64_t rejected = 0;      // framed correctly but unreadable
    std::string lastRejected;        // "<sequence> <kind>"

    friend bool operator==(const EventBatch&, const EventBatch&) = default;
};

} // namespace C3Monitor
