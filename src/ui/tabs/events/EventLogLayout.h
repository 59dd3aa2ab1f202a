// What both Events tabs are made of below their filter boxes: the log's counters, and the log as a
// timeline beside the fields of the chosen event, split 60 to 40 once the tab first has its width.
#pragma once

#include "ui/widgets/DataRow.h"

#include <vector>

class wxSplitterWindow;
class wxWindow;
namespace InspectorUi {
class DataTable;
class FactText;
} // namespace InspectorUi

namespace Events {

// The width (device-independent pixels) the timeline is given in a narrow window, as far as the fields
// keep the splitter's minimum pane: its last column, the event's text, then still has room to be read.
inline constexpr int kTimelineAtLeast = 560;

struct TimelineSplit {
    wxSplitterWindow* splitter = nullptr;
    InspectorUi::DataTable* timeline = nullptr; // "Event timeline"
    InspectorUi::DataTable* detail = nullptr;   // "Event fields"
};

// The "Event counters" line, waiting for events.
InspectorUi::FactText* MakeEventCounters(wxWindow* parent);
// The timeline (filterable, following the newest event) with these columns, and the fields table.
TimelineSplit MakeTimelineSplit(wxWindow* parent, std::vector<InspectorUi::DataColumn> timelineColumns);

} // namespace Events
