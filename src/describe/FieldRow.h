// One row of an event's field list: the field's name and its value, as the detail tables show them
// and the event log exports join them.
#pragma once

#include <wx/string.h>

#include <vector>

namespace Describe {

struct FieldRow {
    wxString name;
    wxString value;
    friend bool operator==(const FieldRow&, const FieldRow&) = default;
};

using FieldRows = std::vector<FieldRow>;

} // namespace Describe
