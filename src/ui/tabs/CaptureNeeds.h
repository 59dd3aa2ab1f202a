// What a tab asks the reader to capture beyond the core snapshot, stated as plain data. The main
// window collects the needs of its tabs and Brain Scan windows after every poll and turns them into one
// InspectionRequest (MainWindowRules::BuildInspectionRequest); a tab never builds a request itself.
// Each tab's own numbers (its detail page, the chemicals and neurons it reads) are named constants of
// the tab, in its <Tab>Capture.h.
#pragma once

#include "engine/model/LocusQuery.h"
#include "engine/model/Vocabulary.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// What one Brain tab needs captured.
struct BrainNeeds {
    std::optional<std::pair<std::int32_t, std::int32_t>> pendingMenuNeuron; // (lobe, neuron)
    std::optional<std::int32_t> requestedLobe;
    std::int32_t requiredLevel = 0; // 0 no dendrites, 1 the lobes asked for, 2 the whole brain
    // The neuron the tab shows (lobe, neuron): at level 1 its lobe's dendrites are the ones it lists.
    std::optional<std::pair<std::int32_t, std::int32_t>> selectedNeuron;

    friend bool operator==(const BrainNeeds&, const BrainNeeds&) = default;
};

struct CaptureNeeds {
    // Read only while the tab is the visible page. A Tract or Learning page and the locus are read from
    // Creatures 3 / Docking Station only.
    InspectionPage page = InspectionPage::None;
    std::int32_t tract = 0; // with page Tract
    std::optional<LocusQuery> locus;

    // Read while the tab is the visible page or automatic updates are paused.
    struct Classic { // the Creatures 1 and 2 builds that capture the detail sections
        bool memory = false;
        bool goals = false;
        bool organs = false;
        bool instincts = false;
        std::vector<std::int32_t> chemicals;
        std::vector<std::pair<std::int32_t, std::int32_t>> neurons; // (lobe, neuron)

        friend bool operator==(const Classic&, const Classic&) = default;
    } classic;
    std::optional<std::int32_t> ledgerChemical; // Creatures 3 / Docking Station
    bool instinctQueue = false;                 // Creatures 3 / Docking Station
    bool dreamKnowledge = false;                // Creatures 3 / Docking Station
    std::optional<BrainNeeds> brain;

    // Read whatever the page: the tabs' "Record events" boxes.
    std::optional<bool> recordEvents;  // the Creatures 1 and 2 event log
    std::optional<bool> monitorEvents; // the Creatures 3 / Docking Station monitor events

    friend bool operator==(const CaptureNeeds&, const CaptureNeeds&) = default;
};
