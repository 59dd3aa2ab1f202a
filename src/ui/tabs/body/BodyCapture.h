// What the Body tab asks the reader to capture: the body detail and the locus it shows, the organs,
// and the history (Creatures 1 and 2) or ledger (Creatures 3 / Docking Station) of its selected
// chemical.
#pragma once

#include "ui/tabs/CaptureNeeds.h"

#include <cstdint>
#include <optional>

namespace Body {

inline CaptureNeeds CaptureNeedsOf(const std::optional<LocusQuery>& locus,
                                   const std::optional<std::int32_t>& selectedChemical) {
    CaptureNeeds needs;
    needs.page = InspectionPage::BodyDetail;
    needs.locus = locus;
    needs.classic.organs = true;
    if (selectedChemical)
        needs.classic.chemicals.push_back(*selectedChemical);
    needs.ledgerChemical = selectedChemical;
    return needs;
}

} // namespace Body
