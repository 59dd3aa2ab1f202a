// The name lookups the Creatures 3 / Docking Station event texts share: a negative number names
// nothing and reads "None".
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "labels/Catalogue.h"

namespace Describe::C3Names {

inline wxString Category(const Catalogue& catalogue, std::int32_t category) {
    return category < 0 ? wxString("None") : catalogue.CategoryName(category);
}

inline wxString Action(const Catalogue& catalogue, std::int32_t action) {
    return action < 0 ? wxString("None") : catalogue.ActionName(action);
}

inline wxString Drive(const Catalogue& catalogue, std::int32_t drive) {
    return drive < 0 ? wxString("None") : catalogue.DriveName(drive);
}

// A neuron of the Decision lobe, "decn 2: Rest".
wxString Decision(const Catalogue& catalogue, std::int32_t neuron);

} // namespace Describe::C3Names
