/*
 * Builds the events page and keeps it in step with the snapshot that the lifecycle object holds. A
 * render syncs the row log, then either replaces the timeline's rows or drops and appends at its
 * ends, and finally refreshes the detail from the log id and event id remembered for it. The
 * category boxes only request another render: the row log keeps the rows of all categories, and
 * the mask is applied when rows are copied to the timeline. Recording changes and agent requests
 * leave the page through handlers that its owner sets.
 */
#include "ui/tabs/c3events/C3EventsPanel.h"

#include "describe/C3EventTexts.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/events/EventLogLayout.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/SashStart.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/wrapsizer.h>

#include <algorithm>
#include <utility>

namespace {

struct CategoryBoxText {
    const char* label;
    const char* tooltip;
};

// The order is that of the category numbers: box i controls bit i of the mask, and OpenEvent picks
// the box by an event's category.
constexpr std::array<CategoryBoxText, C3Events::kCategoryCount> kCategoryBoxes = {{
    {"Stimuli", "Show stimuli, requested chemical changes, and how the brain handled each learning signal."},
    {"Decisions", "Show decision changes, the Decision lobe's state values, and any script that started."},
    {"Attention", "Show attention shifts and the agent the creature focused on (IT)."},
    {"Reflexes", "Involuntary actions"},
    {"Life changes", "Show life stage and state changes, such as falling asleep or starting to dream."},
    {"Learning", "Instincts processed while dreaming, dream knowledge, and built-in reward and punishment"},
    {"Script changes", "CHEM and DRIV commands run on the creature"},
}};

// The event of a log with exactly this number, by binary search over the ordered events.
const C3Monitor::Event* FindEvent(const C3Monitor::Capture& capture, std::uint64_t captureIndex) {
    const auto& events = capture.events;
    // The search stops at the first id that is not below the wanted one, so equality is still
    // tested afterwards. With ids 7 and 9, a search for 8 lands on 9 and returns null. The pointer
    // returned belongs to the capture.
    const auto found = std::lower_bound(
        events.begin(), events.end(), captureIndex,
        [](const auto& event, std::uint64_t index) { return (event ? event->id : 0) < index; });
    if (found == events.end() || !*found || (*found)->id != captureIndex)
        return nullptr;
    return found->get();
}

// Compared with the field names that C3EventFieldRows returns, so a name changed there must be
// changed here too, or its row loses the agents.
bool IsDetailAgentField(const wxString& name) {
    return name == "From" || name == "IT" || name == "Script running at the time";
}

} // namespace

// The render callback uses the controls, so it must not run before the body below has created
// them.
C3EventsPanel::C3EventsPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      // The tables theme their own insides: the tab themes itself and its direct children.
      lifecycle_(this, {Tabs::Rendering::WhileShown, true, Tabs::ThemeWalk::DirectChildren},
                 [this] { Render(); }) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* boxes = new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES);

    recordBox_ = new wxCheckBox(this, wxID_ANY, "Record events", wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "Record events");
    // Ticked before the handler is bound further down. The box itself is the recording state;
    // IsRecording reads it directly.
    recordBox_->SetValue(true);
    recordBox_->SetToolTip(
        "Record events for this creature, even while automatic updates are paused for up to 60 seconds.");
    boxes->Add(recordBox_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(18));
    for (std::size_t i = 0; i < kCategoryBoxes.size(); ++i) {
        auto* box = new wxCheckBox(this, wxID_ANY, kCategoryBoxes[i].label);
        box->SetValue(true);
        box->SetToolTip(kCategoryBoxes[i].tooltip);
        boxes->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(10));
        box->Bind(wxEVT_CHECKBOX, &C3EventsPanel::OnCategoryBox, this);
        categoryBoxes_[i] = box;
    }
    sizer->Add(boxes, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));

    statusFacts_ = Events::MakeEventCounters(this);
    sizer->Add(statusFacts_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(6));

    const Events::TimelineSplit split = Events::MakeTimelineSplit(
        this, {{"Engine tick", true, "Engine ticks continue while world time is paused."},
               {"World tick", true, {}},
               {"Seq", true, {}},
               {"Type", false, {}},
               {"Event", false, {}}});
    splitter_ = split.splitter;
    timeline_ = split.timeline;
    detailTable_ = split.detail;
    sizer->Add(splitter_, 1, wxEXPAND | wxALL, FromDIP(12));
    SetSizer(sizer);

    const auto agentLabel = [](std::uint32_t id) { return "#" + C3Events::FormatUnsigned(id); };
    // The handler is looked up when an agent is chosen, not now, so the owner can set or replace
    // it after construction.
    const auto showAgent = [this](std::uint32_t id) {
        if (showAgent_)
            showAgent_(id);
    };
    timeline_->agentLabel = agentLabel;
    timeline_->showAgentInGame = showAgent;
    detailTable_->agentLabel = agentLabel;
    detailTable_->showAgentInGame = showAgent;
    // The row's key is the event's id; the log id comes from the snapshot held at the moment of
    // the selection.
    timeline_->onRowSelected = [this](const InspectorUi::DataRow& row) {
        const EngineSnapshot* snapshot = lifecycle_.Snapshot().get();
        if (snapshot != nullptr && snapshot->monitorCapture)
            ShowDetail(snapshot->monitorCapture->serial, row.key);
    };
    // Render makes the same check after setting the rows; this one covers a text filter applied
    // between renders.
    timeline_->onFilterApplied = [this] { ForgetHiddenSelection(); };

    recordBox_->Bind(wxEVT_CHECKBOX, &C3EventsPanel::OnRecordBox, this);
    splitter_->Bind(wxEVT_SIZE, &C3EventsPanel::OnSplitterSize, this);

    SetName("C3 events");
    ApplyTheme();
}

C3EventsPanel::~C3EventsPanel() {
    // No control may call back into the tab while it goes.
    recordingChanged_ = nullptr;
    // Left to the base class destructor, the children would go only after the members that their
    // callbacks use.
    DestroyChildren();
}

void C3EventsPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    lifecycle_.SetSnapshot(std::move(snapshot));
}

void C3EventsPanel::ApplyTheme() {
    lifecycle_.ApplyTheme();
    timeline_->ApplyTheme();
    detailTable_->ApplyTheme();
    wxWindow::Refresh(true);
}

bool C3EventsPanel::IsRecording() const {
    return recordBox_->GetValue();
}

void C3EventsPanel::SetRecordingChangedHandler(std::function<void()> handler) {
    recordingChanged_ = std::move(handler);
}

void C3EventsPanel::SetShowAgentHandler(std::function<void(std::uint32_t)> handler) {
    showAgent_ = std::move(handler);
}

// Bit i is set for a ticked box i: with only boxes 0 and 2 ticked the mask is 1 + 4 = 5, and with
// none it is 0, which shows no rows.
C3Events::CategoryMask C3EventsPanel::CurrentMask() const {
    C3Events::CategoryMask mask = 0;
    for (std::size_t i = 0; i < categoryBoxes_.size(); ++i)
        if (categoryBoxes_[i]->GetValue())
            mask |= C3Events::CategoryMask{1} << i;
    return mask;
}

void C3EventsPanel::Render() {
    const std::shared_ptr<const EngineSnapshot>& snapshot = lifecycle_.Snapshot();
    recordBox_->Enable(snapshot && snapshot->monitorSupported);
    if (snapshot && snapshot->monitorCapture && snapshot->catalogue) {
        const C3Monitor::Capture& capture = *snapshot->monitorCapture;
        const C3Events::CategoryMask mask = CurrentMask();
        // Read before SyncRows overwrites it, so that SetRows can be told whether the old and the
        // new rows belong to the same log.
        const std::uint64_t previousLog = rowLog_.rowsLogId;
        const C3Events::RowSyncResult sync = C3Events::SyncRows(rowLog_, capture, snapshot->catalogue, mask);
        // Appending is right only if the timeline already holds the rows of this same mask, since
        // droppedVisible counts with it. If three rows leave the front and the mask hides one of
        // them, the timeline must drop two.
        if (sync.fullRebuild || !maskValid_ || mask != visibleMask_) {
            visibleMask_ = mask;
            maskValid_ = true;
            timeline_->SetRows(C3Events::VisibleRows(rowLog_, 0, mask), previousLog == capture.serial);
        } else {
            timeline_->AppendRows(static_cast<std::size_t>(sync.droppedVisible),
                                  C3Events::VisibleRows(rowLog_, sync.firstNewRow, mask));
        }
        statusFacts_->SetFacts(C3Events::CounterFacts(capture));
        ForgetHiddenSelection();
    } else {
        // Without usable data both the rows and the mask are forgotten, so the next capture fills
        // the timeline through SetRows instead of appending to an empty table.
        rowLog_.Clear();
        maskValid_ = false;
        wxString text;
        // The order matters: the null test comes before the snapshot is read, and each later text
        // assumes that the earlier cases are ruled out. The last case is a supported engine with
        // the box ticked but no capture or no catalogue.
        if (!snapshot)
            text = "Waiting for events";
        else if (snapshot->status != SnapshotStatus::CreatureData)
            text = CreatureStateSummary(snapshot->creature);
        else if (!snapshot->monitorSupported)
            text = "This view requires a Community Edition engine with MON: support.";
        else if (!recordBox_->GetValue())
            text = "Not recording";
        else
            text = CreatureStateSummary(snapshot->creature);
        statusFacts_->SetText(text);
        timeline_->SetRows({}, false);
    }
    // The event is looked up afresh in the new snapshot. If there is no usable capture the detail
    // goes empty but stays remembered, so its fields return when the same log does and still lists
    // the event.
    if (detailShown_)
        ShowDetail(detailLogId_, detailIndex_);
}

// Remembers the event before looking for it, so a later render can try again. The log id is
// compared as well, since another log can hold an event with the same number; without a match the
// detail table is emptied.
void C3EventsPanel::ShowDetail(std::uint64_t logId, std::uint64_t captureIndex) {
    detailShown_ = true;
    detailLogId_ = logId;
    detailIndex_ = captureIndex;
    std::vector<InspectorUi::DataRow> rows;
    const EngineSnapshot* snapshot = lifecycle_.Snapshot().get();
    if (snapshot != nullptr && snapshot->monitorCapture && snapshot->monitorCapture->serial == logId &&
        snapshot->catalogue) {
        if (const C3Monitor::Event* event = FindEvent(*snapshot->monitorCapture, captureIndex)) {
            const std::vector<std::uint32_t> agents = Describe::C3EventAgentIds(*event);
            std::uint64_t key = 0;
            for (const Describe::FieldRow& field : Describe::C3EventFieldRows(*snapshot->catalogue, *event)) {
                InspectorUi::DataRow row;
                row.cells = {field.name, field.value};
                row.key = key++;
                // Such a field carries the whole list of the event's agents, not just the one its
                // own text names.
                if (IsDetailAgentField(field.name))
                    row.unids = agents;
                rows.push_back(std::move(row));
            }
        }
    }
    detailTable_->SetRows(std::move(rows), true);
}

// Asks the timeline's model rather than the row log, which also keeps rows that are filtered out.
// A negative position means that the event is not listed.
void C3EventsPanel::ForgetHiddenSelection() {
    // A filter that hides the selected event leaves no row selected: the detail goes with it.
    if (detailShown_ && timeline_->Model().FindItemByKey(detailIndex_) < 0) {
        detailShown_ = false;
        detailTable_->SetRows({}, false);
    }
}

bool C3EventsPanel::OpenEvent(std::uint64_t logId, std::uint64_t captureIndex) {
    const EngineSnapshot* snapshot = lifecycle_.Snapshot().get();
    if (snapshot == nullptr || !snapshot->monitorCapture || snapshot->monitorCapture->serial != logId)
        return false;
    // Both checks come before the first change to a control, so a return of false leaves the page
    // as it was.
    const C3Monitor::Event* event = FindEvent(*snapshot->monitorCapture, captureIndex);
    if (event == nullptr)
        return false;
    // Ticking a box from code sends no check event.
    categoryBoxes_.at(C3Events::C3EventCategory(*event))->SetValue(true);
    // The box and the text filter must both admit the row before the render is requested, and the
    // selection comes after it, because it needs the row in the timeline.
    timeline_->SetFilterText(wxString());
    lifecycle_.RequestRender();
    timeline_->SelectRowByKey(captureIndex, true);
    // Comes last, since a render forgets a detail whose event is not listed, and that could still
    // be the previously shown one.
    ShowDetail(logId, captureIndex);
    return true;
}

// No state is stored here: Render reads the boxes again and replaces the rows when the mask
// differs from the one shown.
void C3EventsPanel::OnCategoryBox(wxCommandEvent&) {
    lifecycle_.RequestRender();
}

// Only tells the owner, which can then ask IsRecording. While a capture is shown, the "Not
// recording" fact follows the capture's own flag, not this box.
void C3EventsPanel::OnRecordBox(wxCommandEvent&) {
    if (recordingChanged_)
        recordingChanged_();
}

void C3EventsPanel::OnSplitterSize(wxSizeEvent& event) {
    InspectorUi::ShareSashWithFirstPaneAtLeast(*splitter_, event, sashShare_, 60,
                                               FromDIP(Events::kTimelineAtLeast));
}
