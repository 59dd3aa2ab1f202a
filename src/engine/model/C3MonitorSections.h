#pragma once
// The three sections that the monitor commands of a community-edition engine return on request, as
// records: one chemical's ledger, the queue of instincts waiting to be processed and the dream
// knowledge. Their parsers are engine/monitor/MonitorSections.h.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace C3Monitor {

struct LedgerEntry {
    // Kinds of source, as the engine numbers them.
    enum Cause : std::int32_t {
        Unattributed = 0,
        Stimulus = 1,
        ScriptChem = 2,
        ScriptDriv = 3,
        Neuroemitter = 4,
        OrganReaction = 5,
        OrganEmitter = 6,
        OrganInjury = 7,
        OrganRepair = 8,
        OrganAtpUse = 9,
        HalfLife = 10,
        RoomSmell = 11,
        InstinctSignal = 12,
        InitialConcentration = 13,
        RestoredFromDump = 14,
        Engine = 15,
    };

    std::int32_t chemical = 0; // 0 to 255
    std::int32_t cause = 0;    // 0 to 15
    // What names the source within its kind: stimulus and source classifier (1), script classifier
    // and event (2, 3), neuroemitter (4), organ and reaction or emitter (5, 6), organ (7 to 9).
    std::array<std::int32_t, 4> args{};
    double total = 0.0; // concentration change from this source
    std::uint32_t changes = 0;
    std::uint32_t lastChangeTick = 0; // engine tick

    // Two entries describe the same source when the kind and all four arguments agree.
    bool SameSource(const LedgerEntry& other) const { return cause == other.cause && args == other.args; }
    friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;
};

// Where one chemical's changes came from.
struct ChemicalLedger {
    std::uint32_t session = 0;
    std::uint32_t worldTick = 0;
    std::uint32_t engineTick = 0;
    std::vector<LedgerEntry> entries;

    friend bool operator==(const ChemicalLedger&, const ChemicalLedger&) = default;
};

struct InstinctInput {
    std::string lobeToken;   // 1 to 4 characters
    std::int32_t lobe = 0;   // as the engine numbers it
    std::int32_t neuron = 0; // -1: the input is not used

    friend bool operator==(const InstinctInput&, const InstinctInput&) = default;
};

// One instinct gene waiting or processed.
struct InstinctEntry {
    std::array<InstinctInput, 3> inputs;
    std::int32_t decision = 0; // decision lobe neuron reinforced
    std::int32_t drive = -1;   // -1 none
    float amount = 0.0f;

    friend bool operator==(const InstinctEntry&, const InstinctEntry&) = default;
};

struct InstinctQueue {
    // On: the brain tries up to one queued instinct per update. Off: instincts wait for dreaming.
    bool processing = false;
    std::vector<InstinctEntry> entries; // in reply order

    friend bool operator==(const InstinctQueue&, const InstinctQueue&) = default;
};

// One entry per drive, at its position.
struct DreamKnowledge {
    std::int32_t drive = 0;
    std::int32_t attention = -1; // category, -1 none
    std::int32_t decision = -1;  // decision lobe neuron, -1 no decision yet
    float strength = 0.0f;

    friend bool operator==(const DreamKnowledge&, const DreamKnowledge&) = default;
};

} // namespace C3Monitor
