// The situations of the main window's inspection tests: what the frame and its tabs hold, turned into
// the inputs of the request with each tab's own capture needs.
#pragma once

#include "ui/MainWindowRules.h"
#include "ui/tabs/body/BodyCapture.h"
#include "ui/tabs/c3events/C3EventsCapture.h"
#include "ui/tabs/c3learning/C3LearningCapture.h"
#include "ui/tabs/connections/ConnectionsCapture.h"
#include "ui/tabs/events/EventsCapture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace InspectionTest {

using namespace MainWindowRules;

// What the frame and its tabs hold at the moment the request is built.
struct Situation {
    GameKind target = GameKind::Creatures3;
    bool paused = false;
    bool buildCapable = false;
    std::optional<TabId> visible;
    std::optional<std::int32_t> selectedTract; // Connections
    std::optional<LocusQuery> locus;           // Body
    std::optional<std::int32_t> chemical;      // Body
    int c3LearningPage = -1;                   // the C3 Learning tab's own page, -1 none
    bool c3RecordEvents = true;                // C3 Events
    bool recordEvents = true;                  // Events
    std::optional<BrainNeeds> mainBrain;
    std::vector<BrainNeeds> brainScans;
    std::int32_t showAgent = 0;
    std::uint64_t showSerial = 0;
};

inline InspectionInputs InputsFor(const Situation& s) {
    InspectionInputs in;
    in.targetKind = s.target;
    in.updatesPaused = s.paused;
    in.buildCapable = s.buildCapable;
    in.visible = s.visible;
    in.tabs = DefaultTabNeeds(s.target);
    for (auto& [id, needs] : in.tabs) {
        switch (id) {
        case TabId::Brain:
            needs.brain = s.mainBrain;
            break;
        case TabId::Connections:
            needs = Connections::CaptureNeedsOf(s.selectedTract);
            break;
        case TabId::Body:
            needs = Body::CaptureNeedsOf(s.locus, s.chemical);
            break;
        case TabId::C3Learning:
            needs = C3Learning::CaptureNeedsOf(C3Learning::ShowsMigratingTracts(s.c3LearningPage));
            break;
        case TabId::Events:
            needs = Events::CaptureNeedsOf(s.recordEvents);
            break;
        case TabId::C3Events:
            needs = C3Events::CaptureNeedsOf(s.c3RecordEvents);
            break;
        default:
            break;
        }
    }
    in.brainScans = s.brainScans;
    in.showAgent = s.showAgent;
    in.showSerial = s.showSerial;
    return in;
}

} // namespace InspectionTest
