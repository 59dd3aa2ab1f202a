// The one written form of numbers in every tab and event description, independent of the process
// locale: integers as "%lld", the engine's 32-bit reals as "%.9g". It sits below the user interface
// so that the event descriptions write numbers as the tabs do.
#pragma once

#include <wx/string.h>

#include <cstdint>

namespace InspectorUi {

wxString FormatInteger(std::int64_t value);

// Nine significant digits tell any two distinct 32-bit values apart.
wxString FormatDecimal(float value);

} // namespace InspectorUi
