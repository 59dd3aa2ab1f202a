/*
 * Creates and configures the widgets of an event log: a counter text, and a splitter with a
 * timeline table on the left and a detail table on the right. Nothing here fills the tables or
 * binds events; the caller does that through the returned pointers, while the wx parent windows
 * own the tables.
 */
#include "ui/tabs/events/EventLogLayout.h"

#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <wx/splitter.h>

#include <utility>

namespace Events {

namespace {
constexpr int kMinimumPane = 240; // device-independent pixels
} // namespace

InspectorUi::FactText* MakeEventCounters(wxWindow* parent) {
    auto* counters = new InspectorUi::FactText(parent, {{wxString(), "Waiting for events"}});
    counters->SetName("Event counters");
    return counters;
}

TimelineSplit MakeTimelineSplit(wxWindow* parent, std::vector<InspectorUi::DataColumn> timelineColumns) {
    TimelineSplit split;
    split.splitter = new wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxSP_3D | wxSP_LIVE_UPDATE, "splitter");
    // A minimum above zero also stops the user from dragging the sash to the edge and closing a
    // pane.
    split.splitter->SetMinimumPaneSize(parent->FromDIP(kMinimumPane));
    // When the window grows by 100 pixels, the timeline takes 60 and the detail table 40.
    split.splitter->SetSashGravity(0.6);

    InspectorUi::DataTableOptions timelineOptions;
    timelineOptions.filter = true;
    timelineOptions.follow = true;
    timelineOptions.emptyText = "No events recorded";
    timelineOptions.showStatus = true;
    timelineOptions.sortable = true;
    timelineOptions.filterHint = "Filter";
    split.timeline = new InspectorUi::DataTable(split.splitter, "Event timeline", std::move(timelineColumns),
                                                timelineOptions);
    InspectorUi::DataTableOptions detailOptions;
    detailOptions.emptyText = "Select an event";
    detailOptions.showStatus = false;
    detailOptions.sortable = true;
    detailOptions.filterHint = "Filter";
    split.detail = new InspectorUi::DataTable(split.splitter, "Event fields",
                                              {{"Field", false, {}}, {"Value", false, {}}}, detailOptions);
    // Position 0 places the sash in the middle. Both tables were created as children of the
    // splitter, as this call requires.
    split.splitter->SplitVertically(split.timeline, split.detail, 0);
    return split;
}

} // namespace Events
