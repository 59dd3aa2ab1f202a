// The "Events" page of a Creatures 1 or 2 creature: the event log the reader keeps (stimuli, action
// changes, attention shifts, reflexes, sleep, rest-script interruptions, learning and instincts) as a
// timeline filtered by kind, the Field/Value detail of the selected event beside it, the log's
// counters above, and the "Record events" box that the main window turns into part of its inspection
// request. Linked events of a learning record open from the detail, and the reinforced neuron can be
// inspected in the Brain tab. The rows are built by EventRows; the tab renders only while it is shown.
#pragma once

#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/events/EventRows.h"
#include "ui/widgets/DataRow.h"

#include "ui/widgets/SashStart.h"

#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct EngineSnapshot;
class wxCheckBox;
class wxSizeEvent;
class wxSplitterWindow;

namespace InspectorUi {
class DataTable;
class FactText;
class WrappedText;
} // namespace InspectorUi

class EventsPanel : public wxPanel {
public:
    explicit EventsPanel(wxWindow* parent);
    ~EventsPanel() override;

    // Renders when the snapshot is not the one held or a refresh is pending; null shows "Waiting for
    // events" and drops the selection (another creature was chosen).
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void ApplyTheme();
    // Shows the newest event of the log with this sequence: ticks every filter box that decides the
    // kind, clears the timeline's filter, selects the row and shows its fields. False, changing
    // nothing, when the log holds no such event.
    bool OpenEvent(char kind, std::uint32_t sequence);
    bool IsRecording() const;

    void SetRecordingChangedHandler(std::function<void()> handler);
    void SetShowAgentHandler(std::function<void(std::uint32_t)> handler);
    void SetInspectNeuronHandler(std::function<void(std::int32_t, std::int32_t)> handler);

    // Read-back for tests.
    InspectorUi::DataTable& Timeline() const { return *timeline_; }
    InspectorUi::DataTable& DetailTable() const { return *detailTable_; }
    InspectorUi::FactText& StatusFacts() const { return *statusFacts_; }
    wxCheckBox* FilterBox(std::size_t filter) const { return filterBoxes_.at(filter); }
    wxCheckBox* RecordBox() const { return recordBox_; }
    wxSplitterWindow* Splitter() const { return splitter_; }
    const Events::RowCache& Cache() const { return cache_; }
    bool RefreshPending() const { return lifecycle_.RenderPending(); }
    // The activation of a detail row by its key; an empty one outside the list.
    InspectorUi::DataActivation DetailActivation(std::uint64_t key) const;

private:
    void Render();
    void ShowDetail(std::uint32_t sequence);
    void ClearDetail();
    // The detail shows the selected event only while the timeline lists it.
    void ForgetHiddenSelection();
    Events::FilterMask CurrentMask() const;
    void OnFilterBox(wxCommandEvent& event);
    void OnRecordBox(wxCommandEvent& event);
    void OnSplitterSize(wxSizeEvent& event);
    wxString AgentText(std::uint32_t id) const;

    std::function<void()> recordingChanged_;
    std::function<void(std::uint32_t)> showAgent_;
    std::function<void(std::int32_t, std::int32_t)> inspectNeuron_;

    wxCheckBox* recordBox_ = nullptr;
    std::array<wxCheckBox*, Events::kFilterCount> filterBoxes_{};
    InspectorUi::FactText* statusFacts_ = nullptr;
    wxSplitterWindow* splitter_ = nullptr;
    InspectorUi::SashShare sashShare_;
    InspectorUi::DataTable* timeline_ = nullptr;
    InspectorUi::DataTable* detailTable_ = nullptr;
    InspectorUi::WrappedText* note_ = nullptr;

    Events::RowCache cache_;
    wxString shownLog_; // the log whose rows the timeline shows; empty none
    std::vector<InspectorUi::DataActivation> detailActivations_;
    std::uint32_t selectedEvent_ = 0;
    bool eventSelected_ = false;
    wxString selectedLog_; // the log the selected event belongs to
    // Holds the snapshot and renders it while the page is on screen.
    Tabs::TabLifecycle lifecycle_;
};
