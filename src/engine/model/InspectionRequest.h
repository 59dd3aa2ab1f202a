// What the visible tabs want read beyond the core snapshot. The main window sends a request to the
// session only when it differs from the last one sent, and the session compares again before it
// wakes its worker, so equality must be exact: field by field, lists element by element, absent
// optionals equal whatever they once held.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/model/LocusQuery.h"
#include "engine/model/Vocabulary.h"

// Extra sections read by the Creatures 1 and 2 readers.
struct ClassicSections {
    bool memory = false;                                        // `dde: mknw`
    bool goals = false;                                         // `dde: mgtb`
    bool organs = false;                                        // `dde: morg`
    bool instincts = false;                                     // `dde: minq`
    bool lobeDetails = false;                                   // `dde: mlob`, one per lobe
    std::vector<std::pair<std::int32_t, std::int32_t>> neurons; // (lobe, neuron): fields and dendrites
    std::vector<std::int32_t> chemicals; // traced chemicals; the reader ignores values above 255
    bool recordEvents = true;            // the Events view's "Record events" switch
    std::int32_t focusAgent = 0;         // Creatures 2: "Show in game" target, 0 none
    std::uint64_t focusSerial = 0;       // grows with every "Show in game"; the camera moves once per value

    friend bool operator==(const ClassicSections&, const ClassicSections&) = default;
};

// What the engine monitor read of Creatures 3 / Docking Station collects.
struct MonitorRequest {
    bool recordEvents = true;
    std::optional<std::int32_t> ledgerChemical; // the chemical whose ledger the Body tab shows
    bool instinctQueue = false;                 // "MONINSQ1|"
    bool dreamKnowledge = false;                // "MONKNOW1|"

    friend bool operator==(const MonitorRequest&, const MonitorRequest&) = default;
};

struct InspectionRequest {
    InspectionPage page = InspectionPage::None; // the reader refuses a value that names no page
    std::int32_t tract = 0;                     // page Tract
    ConnectionsScope connections = ConnectionsScope::None;
    // Ascending and free of duplicates, so that equal wishes give equal requests; the order counts in
    // the comparison.
    std::vector<std::int32_t> lobes;
    ClassicSections classic;
    std::optional<std::pair<std::int32_t, std::int32_t>> classicNeuron; // (lobe, neuron), Creatures 1
    MonitorRequest monitor;
    std::optional<LocusQuery> locus; // page BodyDetail

    friend bool operator==(const InspectionRequest&, const InspectionRequest&) = default;
};
