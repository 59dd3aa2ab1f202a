// What the Connections tab asks the reader to capture: the dendrites of its selected tract.
#pragma once

#include "ui/tabs/CaptureNeeds.h"

#include <cstdint>
#include <optional>

namespace Connections {

inline CaptureNeeds CaptureNeedsOf(const std::optional<std::int32_t>& selectedTract) {
    CaptureNeeds needs;
    if (selectedTract) {
        needs.page = InspectionPage::Tract;
        needs.tract = *selectedTract;
    }
    return needs;
}

} // namespace Connections
