#pragma once
// One Creatures 1 or 2 event as the monitor event stream reports it, and the counters of what the
// stream dropped: records of the detail capture that the tabs and descriptions read. The stream's
// parser is engine/classic/EventStream.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace C2Details {

// One instinct: three (lobe, neuron) sources, the decision, the reinforcing chemical and its amount.
struct InstinctFields {
    std::array<std::int32_t, 3> sourceLobes{};
    std::array<std::int32_t, 3> sourceNeurons{};
    std::int32_t motor = 0;
    std::int32_t reinforcer = 0;
    std::int32_t amount = 0;
    std::optional<std::int32_t> phase; // only in the instinct queue

    bool operator==(const InstinctFields&) const = default;
};

// One parsed event; members of another kind than the record's keep their defaults.
struct Event {
    char kind = 0;
    std::uint32_t sequence = 0;
    std::uint32_t tick = 0;
    std::string text; // the whole record line as received
    // S
    std::int32_t sourceCategory = -1;
    std::uint32_t sourceId = 0;
    std::int32_t stimulus = -1;
    std::array<std::int32_t, 4> runningScript{-1, -1, -1, -1};
    std::int32_t significance = 0;
    std::int32_t senseInput = 0;
    std::int32_t intensity = 0;
    std::int32_t features = 0;
    std::array<std::int32_t, 4> chemicals{};
    std::array<std::int32_t, 4> amounts{};
    // R
    std::int32_t lobe = 0;
    std::int32_t neuron = 0;
    std::int32_t dendriteType = 0;
    std::int32_t dendriteIndex = 0;
    std::uint32_t linkedStimulus = 0;
    std::uint32_t linkedActionChange = 0;
    std::uint32_t linkedAttentionShift = 0;
    std::int32_t actionAtReinforcement = -1;
    std::int32_t targetCategory = -1;
    std::uint32_t targetId = 0;
    std::string conceptTrace;
    std::string chem0Receptors;
    std::string chem1Receptors;
    std::int32_t ruleOutput = 0;
    std::int32_t signalAfterSusceptibility = 0;
    std::int32_t stwMinusLtw = 0;
    std::int32_t appliedIncrease = 0;
    std::int32_t oldStw = 0;
    std::int32_t newStw = 0;
    std::int32_t susceptibility = 0;
    std::int32_t chem0Input = 0;
    std::int32_t chem1Input = 0;
    // A
    std::int32_t fromDecision = 0;
    std::int32_t toDecision = 0;
    std::array<std::int32_t, 16> decisionOutputs{};
    // T
    std::int32_t fromCategory = -1;
    std::int32_t toCategory = -1;
    std::uint32_t fromId = 0;
    std::uint32_t toId = 0;
    // I
    std::int32_t reflex = 0;
    std::int32_t strength = 0;
    // W
    std::int32_t asleep = 0;
    // N
    InstinctFields instinct;
    // P
    std::array<std::int32_t, 4> replacedScript{-1, -1, -1, -1};
    std::array<std::int32_t, 4> newScript{-1, -1, -1, -1};
    std::uint32_t triggerId = 0;
    std::int32_t triggerCategory = -1;
    std::int32_t scriptOffset = 0;
    std::int32_t scriptLine = 0;
    std::int32_t wasAsleep = 0;
    std::int32_t wasDreaming = 0;
    std::int32_t instinctsPending = 0;
    std::int32_t scriptImportance = 0;
    std::int32_t tiredness = 0;
    std::int32_t sleepiness = 0;
    std::int32_t cause = 0;
    std::optional<std::int32_t> causeDetail;
    std::array<std::int32_t, 16> outputsAtInterrupt{};
    std::string lastDbgmMessage;
    std::string scriptExcerpt;

    bool operator==(const Event&) const = default;
};

// Kept across streams by the stream's owner.
struct EventStreamDiagnostics {
    std::uint64_t rejectedReinforcements = 0;
    std::uint64_t rejectedRecords = 0;
    std::uint64_t truncatedReplies = 0;
    std::string lastRejectedReinforcement;
    std::string lastReinforcementError;
    std::string lastRejectedRecord;
    std::string lastRejectError;

    bool operator==(const EventStreamDiagnostics&) const = default;
};

} // namespace C2Details
