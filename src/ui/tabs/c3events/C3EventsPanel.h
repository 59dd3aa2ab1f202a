// The "Events" page of a Creatures 3 / Docking Station creature: the monitor event log the reader
// records, as a timeline filtered by seven category boxes, the fields of the selected event beside it,
// the log's counters above, and the "Record events" box that the main window turns into part of its
// inspection request. It takes every snapshot the main window applies but works only while it is on
// screen; the timeline rows are kept and brought up to date by C3EventRows.
#pragma once

#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/c3events/C3EventRows.h"

#include "ui/widgets/SashStart.h"

#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

struct EngineSnapshot;
class wxCheckBox;
class wxSizeEvent;
class wxSplitterWindow;

namespace InspectorUi {
class DataTable;
class FactText;
} // namespace InspectorUi

class C3EventsPanel : public wxPanel {
public:
    explicit C3EventsPanel(wxWindow* parent);
    ~C3EventsPanel() override;

    // Renders when the snapshot is not the one held or a refresh is pending; null clears the tab.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void ApplyTheme();
    // Shows one event of the current log: ticks its category, clears the timeline's filter, selects
    // its row and shows its fields. False, changing nothing, when the log is not the current one or no
    // longer holds the event.
    bool OpenEvent(std::uint64_t logId, std::uint64_t captureIndex);
    bool IsRecording() const;

    void SetRecordingChangedHandler(std::function<void()> handler);
    void SetShowAgentHandler(std::function<void(std::uint32_t)> handler);

    // Read-back for tests.
    InspectorUi::DataTable& Timeline() const { return *timeline_; }
    InspectorUi::DataTable& DetailTable() const { return *detailTable_; }
    InspectorUi::FactText& StatusFacts() const { return *statusFacts_; }
    wxCheckBox* CategoryBox(std::size_t category) const { return categoryBoxes_.at(category); }
    wxCheckBox* RecordBox() const { return recordBox_; }
    wxSplitterWindow* Splitter() const { return splitter_; }
    const C3Events::RowLog& Rows() const { return rowLog_; }
    bool RefreshPending() const { return lifecycle_.RenderPending(); }

private:
    void Render();
    void ShowDetail(std::uint64_t logId, std::uint64_t captureIndex);
    // The detail shows the selected event only while the timeline lists it.
    void ForgetHiddenSelection();
    C3Events::CategoryMask CurrentMask() const;
    void OnCategoryBox(wxCommandEvent& event);
    void OnRecordBox(wxCommandEvent& event);
    void OnSplitterSize(wxSizeEvent& event);

    std::function<void()> recordingChanged_;
    std::function<void(std::uint32_t)> showAgent_;

    wxCheckBox* recordBox_ = nullptr;
    std::array<wxCheckBox*, C3Events::kCategoryCount> categoryBoxes_{};
    InspectorUi::FactText* statusFacts_ = nullptr;
    wxSplitterWindow* splitter_ = nullptr;
    InspectorUi::SashShare sashShare_;
    InspectorUi::DataTable* timeline_ = nullptr;
    InspectorUi::DataTable* detailTable_ = nullptr;

    C3Events::RowLog rowLog_;
    C3Events::CategoryMask visibleMask_ = 0;
    bool maskValid_ = false;
    std::uint64_t detailLogId_ = 0;
    std::uint64_t detailIndex_ = 0;
    bool detailShown_ = false;
    // Holds the snapshot and renders it while the page is on screen.
    Tabs::TabLifecycle lifecycle_;
};
