// What the Creatures 3 / Docking Station Learning tab asks the reader to capture: the learning capture
// (migrating tracts) while its own notebook shows "Migrating tracts" or nothing, and the instinct
// queue and dream knowledge.
#pragma once

#include "ui/tabs/CaptureNeeds.h"

namespace C3Learning {

// The pages of the tab's own notebook; -1 when none is selected.
inline constexpr int kMigratingTractsPage = 0;
inline constexpr int kDreamKnowledgePage = 1;
inline constexpr int kLearningSignalsPage = 2;
inline constexpr int kInstinctsPage = 3;

inline bool ShowsMigratingTracts(int nestedPage) {
    return nestedPage < kDreamKnowledgePage || nestedPage > kInstinctsPage;
}

inline CaptureNeeds CaptureNeedsOf(bool showsMigratingTracts) {
    CaptureNeeds needs;
    if (showsMigratingTracts)
        needs.page = InspectionPage::Learning;
    needs.instinctQueue = true;
    needs.dreamKnowledge = true;
    return needs;
}

} // namespace C3Learning
