/*
 * Builds the tab's controls and keeps the timeline, the fields table and the counters in step with
 * the snapshot that lifecycle_ holds. Snapshots and filter boxes lead to Render through
 * lifecycle_; it lets UpdateTimeline decide how little of the timeline must change, then refreshes
 * or drops the detail. A selection is remembered as a sequence plus the identity of its log, and
 * is checked again when either the log or the listed rows may have changed. ShowDetail fills the
 * fields together with their actions, which can lead back in through OpenEvent.
 */
#include "ui/tabs/events/EventsPanel.h"

#include "describe/ClassicVocabulary.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/events/EventLogLayout.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/SashStart.h"
#include "ui/widgets/WrappedText.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/wrapsizer.h>

#include <cstring>
#include <utility>

namespace {

const C2Details::Capture* CaptureOf(const EngineSnapshot* snapshot) {
    // Null both without a snapshot and for a snapshot without classic details. The pointer is
    // borrowed, so it must not outlive the snapshot.
    return snapshot != nullptr ? snapshot->classicDetails.get() : nullptr;
}

} // namespace

// Render reaches the boxes and tables through members that the body fills, so nothing may trigger
// it before they are set.
EventsPanel::EventsPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      // The tables theme their own insides: the tab themes itself and its direct children.
      lifecycle_(this, {Tabs::Rendering::WhileShown, true, Tabs::ThemeWalk::DirectChildren},
                 [this] { Render(); }) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* boxes = new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES);

    recordBox_ = new wxCheckBox(this, wxID_ANY, "Record events");
    recordBox_->SetValue(true);
    recordBox_->SetToolTip("Record new events. Earlier entries stay in the log when recording is off.");
    boxes->Add(recordBox_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(18));
    for (std::size_t i = 0; i < Events::kEventFilters.size(); ++i) {
        auto* box = new wxCheckBox(this, wxID_ANY, Events::kEventFilters[i].label);
        box->SetValue(true);
        box->SetToolTip(Events::kEventFilters[i].tooltip);
        boxes->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(10));
        box->Bind(wxEVT_CHECKBOX, &EventsPanel::OnFilterBox, this);
        // Box i stands for filter i and bit i of the mask; CurrentMask and OpenEvent rely on this
        // order.
        filterBoxes_[i] = box;
    }
    sizer->Add(boxes, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));

    statusFacts_ = Events::MakeEventCounters(this);
    sizer->Add(statusFacts_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(6));

    const Events::TimelineSplit split = Events::MakeTimelineSplit(
        this, {{"BioTick", true, {}}, {"Seq", true, {}}, {"Type", false, {}}, {"Event", false, {}}});
    splitter_ = split.splitter;
    timeline_ = split.timeline;
    detailTable_ = split.detail;
    sizer->Add(splitter_, 1, wxEXPAND | wxALL, FromDIP(12));

    note_ = new InspectorUi::WrappedText(this, "Linked events show what happened just before learning. "
                                               "Double-click a linked event or neuron field to open it.");
    sizer->Add(note_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizer(sizer);

    recordBox_->Bind(wxEVT_CHECKBOX, &EventsPanel::OnRecordBox, this);
    const auto agentText = [this](std::uint32_t id) { return AgentText(id); };
    // The handler is looked up when the agent is asked for, so it may be set or replaced after the
    // tables are wired, or left empty.
    const auto showAgent = [this](std::uint32_t id) {
        if (showAgent_)
            showAgent_(id);
    };
    timeline_->onRowSelected = [this](const InspectorUi::DataRow& row) {
        ShowDetail(static_cast<std::uint32_t>(row.key));
    };
    // The table's own text filter can hide the selected row without a render, so the selection is
    // checked here too.
    timeline_->onFilterApplied = [this] { ForgetHiddenSelection(); };
    timeline_->agentLabel = agentText;
    timeline_->showAgentInGame = showAgent;
    detailTable_->activationForRow = [this](const InspectorUi::DataRow& row) {
        return DetailActivation(row.key);
    };
    detailTable_->agentLabel = agentText;
    detailTable_->showAgentInGame = showAgent;
    splitter_->Bind(wxEVT_SIZE, &EventsPanel::OnSplitterSize, this);

    SetName("Events");
    ApplyTheme();
}

EventsPanel::~EventsPanel() {
    // No control may call back into the tab while it goes.
    recordingChanged_ = nullptr;
    // The controls' callbacks capture this and use its members. Left to the base class, the
    // controls would be destroyed only after those members are gone.
    DestroyChildren();
}

void EventsPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    if (!snapshot) {
        // A null snapshot means another creature: its events are not this one's.
        eventSelected_ = false;
        shownLog_.clear();
    }
    // Passed on after the reset, so that a render it sets off finds no selection. The emptied
    // shownLog_ makes the next Replace count as another log.
    lifecycle_.SetSnapshot(std::move(snapshot));
}

void EventsPanel::ApplyTheme() {
    lifecycle_.ApplyTheme();
    timeline_->ApplyTheme();
    detailTable_->ApplyTheme();
    wxWindow::Refresh(true);
}

bool EventsPanel::IsRecording() const {
    return recordBox_->GetValue();
}

void EventsPanel::SetRecordingChangedHandler(std::function<void()> handler) {
    recordingChanged_ = std::move(handler);
}

void EventsPanel::SetShowAgentHandler(std::function<void(std::uint32_t)> handler) {
    showAgent_ = std::move(handler);
}

void EventsPanel::SetInspectNeuronHandler(std::function<void(std::int32_t, std::int32_t)> handler) {
    inspectNeuron_ = std::move(handler);
}

// The caller gets a copy, which matters while the action runs: opening a linked event ends in
// ShowDetail, which clears detailActivations_ and would destroy an action run from the list
// itself.
InspectorUi::DataActivation EventsPanel::DetailActivation(std::uint64_t key) const {
    if (key >= detailActivations_.size())
        return {};
    return detailActivations_[static_cast<std::size_t>(key)];
}

wxString EventsPanel::AgentText(std::uint32_t id) const {
    const EngineSnapshot* snapshot = lifecycle_.Snapshot().get();
    const C2Details::Capture* capture = CaptureOf(snapshot);
    const GameKind game = capture != nullptr ? snapshot->game : GameKind::Creatures2;
    return Describe::ObjectReferenceText(game, capture, -1, id);
}

Events::FilterMask EventsPanel::CurrentMask() const {
    Events::FilterMask mask = 0;
    // With only Stimuli (bit 0) and Learning (bit 5) ticked the mask is 1 + 32 = 33; with all
    // seven boxes ticked it is 127, the value of kAllFilters.
    for (std::size_t i = 0; i < filterBoxes_.size(); ++i)
        if (filterBoxes_[i]->GetValue())
            mask |= Events::FilterMask{1} << i;
    return mask;
}

void EventsPanel::Render() {
    const EngineSnapshot* snapshot = lifecycle_.Snapshot().get();
    const C2Details::Capture* capture = CaptureOf(snapshot);
    // Clearing the cache makes the next capture a full Replace. This branch does not drop the
    // selection itself: while a snapshot exists the fields just go blank, and the selection is
    // compared with its log once a capture returns.
    if (capture == nullptr) {
        cache_.Clear();
        statusFacts_->SetText(snapshot != nullptr ? CreatureStateSummary(snapshot->creature)
                                                  : wxString("Waiting for events"));
        timeline_->SetRows({}, true);
    } else {
        const wxString log = Events::LogIdentity(*capture);
        // A selection belongs to its log: another creature's or a new log's event of the same number
        // is another event.
        if (eventSelected_ && log != selectedLog_) {
            eventSelected_ = false;
            ClearDetail();
        }
        const Describe::ClassicSetting setting = Describe::ClassicSettingOf(*snapshot);
        Events::TimelineUpdate update =
            Events::UpdateTimeline(cache_, snapshot->game, *capture, setting, CurrentMask());
        switch (update.kind) {
        case Events::TimelineUpdate::Kind::Replace:
            // The second argument is true only if the rows belong to the log already shown, so
            // shownLog_ may be updated only after this comparison.
            timeline_->SetRows(std::move(update.rows), log == shownLog_);
            break;
        case Events::TimelineUpdate::Kind::Append:
            timeline_->AppendRows(update.dropCount, std::move(update.rows));
            break;
        case Events::TimelineUpdate::Kind::Unchanged:
            break;
        }
        shownLog_ = log;
        statusFacts_->SetFacts(Events::CounterFacts(*capture));
        ForgetHiddenSelection();
    }
    // The fields are rebuilt at each render, because a new capture can change what is known of the
    // objects they name even when the event is the same.
    if (eventSelected_)
        ShowDetail(selectedEvent_);
    else if (snapshot == nullptr)
        ClearDetail();
}

void EventsPanel::ForgetHiddenSelection() {
    // A filter that hides the selected event leaves no row selected: the detail goes with it.
    if (eventSelected_ && timeline_->Model().FindItemByKey(selectedEvent_) < 0) {
        eventSelected_ = false;
        ClearDetail();
    }
}

void EventsPanel::ClearDetail() {
    detailActivations_.clear();
    detailTable_->SetRows({}, false);
}

void EventsPanel::ShowDetail(std::uint32_t sequence) {
    const EngineSnapshot* snapshot = lifecycle_.Snapshot().get();
    const C2Details::Capture* capture = CaptureOf(snapshot);
    selectedEvent_ = sequence;
    eventSelected_ = true;
    // Without a capture the former log stays recorded, so the selection can still be checked
    // against the next one.
    if (capture != nullptr)
        selectedLog_ = Events::LogIdentity(*capture);
    detailActivations_.clear();
    const C2Details::Event* event = capture != nullptr ? Events::FindEvent(*capture, sequence) : nullptr;
    if (event == nullptr) {
        detailTable_->SetRows({}, true);
        return;
    }
    const wxColour accent = Theme::CurrentColour(Theme::Role::Accent);
    std::vector<InspectorUi::DataRow> rows;
    for (Events::DetailRow& detail :
         Events::DetailRows(snapshot->game, *capture, *event, Describe::ClassicSettingOf(*snapshot))) {
        InspectorUi::DataActivation activation;
        switch (detail.action.kind) {
        case Events::DetailAction::Kind::OpenEvent:
            activation.label = "Open linked event";
            activation.action = [this, kind = detail.action.eventKind, linked = detail.action.sequence] {
                OpenEvent(kind, linked);
            };
            break;
        case Events::DetailAction::Kind::InspectNeuron:
            activation.label = "Inspect neuron";
            activation.action = [this, lobe = detail.action.lobe, neuron = detail.action.neuron] {
                if (inspectNeuron_)
                    inspectNeuron_(lobe, neuron);
            };
            break;
        case Events::DetailAction::Kind::None:
            break;
        }
        if (activation.action)
            detail.row.colour = accent;
        // Rows without an action store an empty activation too. Leaving one out would shift the
        // later entries, and a row's key would then find its neighbour's action.
        detailActivations_.push_back(std::move(activation));
        rows.push_back(std::move(detail.row));
    }
    detailTable_->SetRows(std::move(rows), true);
}

// The lookup comes before any change, so a failed request leaves the boxes, the filter and the
// selection as they were. The event is found by sequence alone; the kind only chooses the boxes.
bool EventsPanel::OpenEvent(char kind, std::uint32_t sequence) {
    const C2Details::Capture* capture = CaptureOf(lifecycle_.Snapshot().get());
    if (capture == nullptr || capture->events.empty() || Events::FindEvent(*capture, sequence) == nullptr)
        return false;
    // The letter asked for decides which boxes are ticked; ticking from code sends no check event.
    for (std::size_t i = 0; i < Events::kEventFilters.size(); ++i)
        if (kind != 0 && std::strchr(Events::kEventFilters[i].letters, kind) != nullptr)
            filterBoxes_[i]->SetValue(true);
    // The order counts: the boxes and the empty text filter must be in place before the render,
    // and the render is requested before the row is selected so that it can be listed. ShowDetail
    // is called directly, so the fields do not depend on the timeline reporting the selection.
    timeline_->SetFilterText(wxString());
    lifecycle_.RequestRender();
    timeline_->SelectRowByKey(sequence, true);
    ShowDetail(sequence);
    return true;
}

void EventsPanel::OnFilterBox(wxCommandEvent&) {
    lifecycle_.RequestRender();
}

void EventsPanel::OnRecordBox(wxCommandEvent&) {
    // The handler receives no value; IsRecording reads the current state from the box.
    if (recordingChanged_)
        recordingChanged_();
}

void EventsPanel::OnSplitterSize(wxSizeEvent& event) {
    // The first pane's share is 60 percent, with a wished minimum of 560 device-independent
    // pixels; at 150 percent scaling FromDIP makes that 840 where pixels are physical.
    InspectorUi::ShareSashWithFirstPaneAtLeast(*splitter_, event, sashShare_, 60,
                                               FromDIP(Events::kTimelineAtLeast));
}
