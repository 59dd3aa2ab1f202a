/*
 * Hands out one immutable empty tract list, built on first use.
 */
#include "engine/model/InspectionResult.h"

SharedTractList EmptyTractList() {
    static const SharedTractList empty = std::make_shared<const std::vector<BrainDump::Tract>>();
    return empty;
}
