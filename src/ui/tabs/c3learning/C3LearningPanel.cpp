// The Learning tab's controls, hooks and events. What the pages show is rendered in
// C3LearningRefresh.cpp.
#include "ui/tabs/c3learning/C3LearningPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/c3learning/C3LearningCapture.h"
#include "ui/tabs/c3learning/C3LearningPanelImpl.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/PageWheel.h"
#include "ui/widgets/WrappedText.h"

#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

using InspectorUi::DataActivation;
using InspectorUi::DataColumn;
using InspectorUi::DataRow;
using InspectorUi::DataTable;
using InspectorUi::DataTableOptions;

constexpr int kBorder = 10; // device-independent pixels
// The two tables of the tracts view share its height; each keeps room for its filter, its header and
// two rows, which both still have in the smallest main window.
// Each table of the first page keeps its filter, its header and about six rows; in a short window the
// page scrolls to them rather than squeezing both to two rows.
constexpr int kTractsTableMinHeight = 200;
constexpr int kMovesTableMinHeight = 200;
const char* const kWaiting = "Waiting for learning data...";
const char* const kOpenEventNote = "Double-click a row or choose Open event from its context menu.";

// The settings shared by the tables built from it; the tracts table then replaces the filter hint
// and adds settings of its own.
DataTableOptions Options(bool filter, bool follow, const wxString& emptyText) {
    DataTableOptions options;
    options.filter = filter;
    options.follow = follow;
    options.emptyText = emptyText;
    options.showStatus = true;
    options.sortable = true;
    options.filterHint = "Filter";
    return options;
}

DataColumn Left(const wxString& title) {
    return DataColumn{title, false, wxString()};
}

DataColumn Right(const wxString& title, const wxString& tooltip = wxString()) {
    return DataColumn{title, true, tooltip};
}

} // namespace

// Creates no controls yet, so nothing may ask the lifecycle for a render until BuildControls has
// run.
C3LearningPanel::Impl::Impl(C3LearningPanel* panel)
    : owner(panel), lifecycle(panel, {Tabs::Rendering::WhileShown, true, Tabs::ThemeWalk::WholeTree},
                              [this] { Render(); }) {}

// The pages must be added in the order of the page constants in C3LearningCapture.h, because the
// notebook's index serves directly as the page number in SelectedPage and in ShowsMigratingTracts.
void C3LearningPanel::Impl::BuildControls() {
    const int border = owner->FromDIP(kBorder);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    notebook = new wxNotebook(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "C3 learning views");
    sizer->Add(notebook, 1, wxEXPAND | wxALL, border);
    owner->SetSizer(sizer);

    // Makes one page with its status text on top. The text control is handed back through the
    // reference, while the panel and its sizer are returned for the caller to add tables to. The
    // waiting text stands until the status is first set.
    const auto page = [&](const wxString& title, InspectorUi::FactText*& status) {
        // A page that scrolls when it is shorter than its tables ask for; it lays them out at its
        // virtual size, fitted to them on every size change.
        auto* panel = new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxVSCROLL | wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
        // A horizontal rate of 0 keeps the page from scrolling sideways.
        panel->SetScrollRate(0, owner->FromDIP(12));
        panel->Bind(wxEVT_SIZE, [panel](wxSizeEvent& event) {
            panel->FitInside();
            event.Skip();
        });
        auto* pageSizer = new wxBoxSizer(wxVERTICAL);
        status = new InspectorUi::FactText(panel, {{wxString(), kWaiting}});
        pageSizer->Add(status, 0, wxEXPAND | wxALL, border);
        panel->SetSizer(pageSizer);
        // Added without asking for selection; which page is open at the start is settled once all
        // four exist.
        notebook->AddPage(panel, title, false);
        return std::make_pair(panel, pageSizer);
    };

    {
        auto [panel, pageSizer] = page("Migrating tracts", tractsStatus);
        DataTableOptions options = Options(true, false, "No migrating tracts captured");
        options.filterPrefixes = {"attn", "decn"};
        options.filterHint = "Filter by text or use attn:norn decn:push";
        options.ownerRows = true;
        options.ownerFilterAndSort = true;
        migratingTractsTable = new DataTable(
            panel, "Migrating tracts",
            {Left("Tract"), Left("From"), Left("Destination neuron and inputs"), Left("Leads to"),
             Right("Short-term"), Right("Long-term"), Right("Change"), Right("Strength"), Right("Dendrite")},
            options);
        // The page owns the table window and this object only works on it. The destructor destroys
        // the windows first, so TractTable must not touch the table while it is itself being
        // destroyed.
        tracts = std::make_unique<C3Learning::TractTable>(migratingTractsTable);
        migratingTractsTable->SetMinSize(wxSize(-1, owner->FromDIP(kTractsTableMinHeight)));
        // The two tables share the height three to one as long as both get their minimum. Leaving
        // borders and scaling aside, 1200 pixels split into 900 and 300, while at 600 a quarter
        // would be 150, so the lower table keeps its 200 and this one gets 400.
        pageSizer->Add(migratingTractsTable, 3, wxEXPAND | wxLEFT | wxRIGHT, border);
        movedDendritesTable =
            new DataTable(panel, "Moved dendrites",
                          {Right("First observed tick",
                                 "The first sample that showed different endpoints for this dendrite."),
                           Left("Tract"), Right("Dendrite"), Left("Before"), Left("After")},
                          Options(true, false, "No dendrites have moved"));
        movedDendritesTable->SetMinSize(wxSize(-1, owner->FromDIP(kMovesTableMinHeight)));
        pageSizer->Add(movedDendritesTable, 1, wxEXPAND | wxALL, border);
        // The page scrolls as well as the lists in it, so at the end of a list the wheel has to
        // move on to the page.
        InspectorUi::PassWheelToPageAtEnds(migratingTractsTable->GetList());
        InspectorUi::PassWheelToPageAtEnds(movedDendritesTable->GetList());
    }
    {
        auto [panel, pageSizer] = page("Dream knowledge", knowledgeStatus);
        knowledgeTable = new DataTable(
            panel, "Dream knowledge", {Left("Drive"), Left("Decision"), Left("Attention"), Right("Strength")},
            Options(true, false, "No dream knowledge available yet"));
        pageSizer->Add(knowledgeTable, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    }
    {
        auto [panel, pageSizer] = page("Learning signals", signalsStatus);
        // SignalTable creates its own control; signalsTable is a second pointer to it, for the
        // sizer, the hooks and the lookup by name.
        signals = std::make_unique<C3Learning::SignalTable>(panel);
        signalsTable = signals->Control();
        pageSizer->Add(signalsTable, 1, wxEXPAND | wxLEFT | wxRIGHT, border);
        pageSizer->Add(new InspectorUi::WrappedText(panel, kOpenEventNote), 0, wxEXPAND | wxALL, border);
    }
    {
        auto [panel, pageSizer] = page("Instincts", instinctStatus);
        instinctTable =
            new DataTable(panel, "Instinct queue",
                          {Right("#"), Left("Inputs"), Left("Decision"), Left("Drive"), Right("Gene amount")},
                          Options(false, false, "No instincts pending"));
        pageSizer->Add(instinctTable, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    }
    // ChangeSelection, unlike SetSelection, sends no page change events.
    if (notebook->GetSelection() != C3Learning::kMigratingTractsPage)
        notebook->ChangeSelection(C3Learning::kMigratingTractsPage);
}

// Must run after BuildControls, since it dereferences the tables and the notebook.
void C3LearningPanel::Impl::InstallHooks() {
    migratingTractsTable->activationForRow = [this](const DataRow& row) -> DataActivation {
        const C3LearningPanel& panel = *owner;
        const LearningCapture* capture = C3Learning::CapturedTracts(Snapshot());
        if (capture == nullptr || !panel.inspectNeuron_)
            return {};
        // The row key packs the tract id into the upper 32 bits and the dendrite id into the lower
        // 32: 0x0000000500000011 is tract 5, dendrite 17. The step through an unsigned type cuts
        // out exactly 32 bits, so that 0xFFFFFFFF comes back as -1.
        const auto tractId = static_cast<std::int32_t>(static_cast<std::uint32_t>(row.key >> 32));
        const auto dendriteId = static_cast<std::int32_t>(static_cast<std::uint32_t>(row.key));
        // The ids are looked up in the capture held now; a tract or dendrite that it does not
        // contain gives the row no activation.
        const auto tract = std::find_if(
            capture->migratingTracts.begin(), capture->migratingTracts.end(),
            [tractId](const BrainDump::Tract& candidate) { return candidate.tractId == tractId; });
        if (tract == capture->migratingTracts.end())
            return {};
        const auto dendrite = std::find_if(
            tract->dendrites.begin(), tract->dendrites.end(),
            [dendriteId](const BrainDump::Dendrite& candidate) { return candidate.id == dendriteId; });
        if (dendrite == tract->dendrites.end())
            return {};
        // Copied as plain numbers, so the action holds no pointer into the capture and can still
        // run after a newer snapshot has replaced it.
        const std::int32_t lobe = tract->destination.lobe;
        const std::int32_t neuron = dendrite->destinationNeuron;
        return {"Inspect destination neuron", [this, lobe, neuron] {
                    // Tested again because the handler can be changed between the making of the
                    // action and its use.
                    if (owner->inspectNeuron_)
                        owner->inspectNeuron_(lobe, neuron);
                }};
    };
    signalsTable->activationForRow = [this](const DataRow& row) -> DataActivation {
        if (!owner->openEvent_)
            return {};
        // Taken together with the event's index when the action is made, so the two still belong
        // together if the signal log moves to another log before the action runs.
        const std::uint64_t logId = signals->Log().LogId();
        const std::uint64_t captureIndex = C3Learning::SignalEventIndex(row.key);
        return {"Open event", [this, logId, captureIndex] {
                    if (owner->openEvent_)
                        owner->openEvent_(logId, captureIndex);
                }};
    };
    signalsTable->showAgentInGame = [this](std::uint32_t agent) {
        if (owner->showAgent_)
            owner->showAgent_(agent);
    };
    signalsTable->agentLabel = [](std::uint32_t agent) {
        return "#" + InspectorUi::FormatInteger(static_cast<std::int64_t>(agent));
    };
    // Bound last, so that nothing done to the notebook while it was being built reaches
    // OnPageChanged.
    notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &Impl::OnPageChanged, this);
}

void C3LearningPanel::Impl::OnPageChanged(wxBookCtrlEvent& event) {
    // Page change events travel up from child windows, so one from another book control inside a
    // page must not count as a change of view here.
    if (event.GetEventObject() == notebook) {
        lifecycle.RequestRender();
        // Told after the selection has changed, so the owner can ask ShowsMigratingTracts and get
        // the answer for the new page.
        if (owner->viewChanged_)
            owner->viewChanged_();
    }
    event.Skip();
}

// Anything outside pages 1 to 3 counts as the tracts page, including the -1 of a notebook without
// a selection, so the result can be used as an index into four pages.
int C3LearningPanel::Impl::SelectedPage() const {
    const int page = notebook->GetSelection();
    return page >= C3Learning::kDreamKnowledgePage && page <= C3Learning::kInstinctsPage
               ? page
               : C3Learning::kMigratingTractsPage;
}

C3LearningPanel::C3LearningPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      impl_(std::make_unique<Impl>(this)) {
    SetName("C3 learning");
    impl_->BuildControls();
    impl_->InstallHooks();
    // Applied once the controls exist, because the lifecycle was set up to theme the whole window
    // tree.
    ApplyTheme();
}

C3LearningPanel::~C3LearningPanel() {
    // No control may call into the implementation once it is gone.
    DestroyChildren();
    // The hooks and the page handler point into the implementation, which is why it outlives the
    // controls. It goes here, while the handlers that it reaches through its owner are still
    // members.
    impl_.reset();
}

void C3LearningPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    impl_->lifecycle.SetSnapshot(std::move(snapshot));
}

void C3LearningPanel::ApplyTheme() {
    impl_->lifecycle.ApplyTheme();
}

void C3LearningPanel::SetShowAgentHandler(ShowAgentHandler handler) {
    showAgent_ = std::move(handler);
}

void C3LearningPanel::SetInspectNeuronHandler(InspectNeuronHandler handler) {
    inspectNeuron_ = std::move(handler);
}

void C3LearningPanel::SetOpenEventHandler(OpenEventHandler handler) {
    openEvent_ = std::move(handler);
}

void C3LearningPanel::SetViewChangedHandler(ViewChangedHandler handler) {
    viewChanged_ = std::move(handler);
}

// Passes on the raw selection: -1 and 0 give true, 1 to 3 give false. This agrees with
// SelectedPage, which also treats no selection as the tracts page.
bool C3LearningPanel::ShowsMigratingTracts() const {
    return C3Learning::ShowsMigratingTracts(impl_->notebook->GetSelection());
}

wxNotebook* C3LearningPanel::Views() const {
    return impl_->notebook;
}

// Unlike SelectedPage, a number outside the four pages is not mapped to the first one but gives
// null, so callers must test the result.
InspectorUi::FactText* C3LearningPanel::StatusOf(int page) const {
    const Impl& m = *impl_;
    switch (page) {
    case C3Learning::kMigratingTractsPage:
        return m.tractsStatus;
    case C3Learning::kDreamKnowledgePage:
        return m.knowledgeStatus;
    case C3Learning::kLearningSignalsPage:
        return m.signalsStatus;
    case C3Learning::kInstinctsPage:
        return m.instinctStatus;
    default:
        return nullptr;
    }
}

// The name is given without its suffix: "Instinct queue" finds the table whose window name is
// "Instinct queue table". An unknown name gives null.
InspectorUi::DataTable* C3LearningPanel::TableNamed(const wxString& name) const {
    const Impl& m = *impl_;
    for (DataTable* table :
         {m.migratingTractsTable, m.movedDendritesTable, m.knowledgeTable, m.signalsTable, m.instinctTable})
        if (table->GetName() == name + " table")
            return table;
    return nullptr;
}

bool C3LearningPanel::RefreshPending() const {
    return impl_->lifecycle.RenderPending();
}

// A reference into the implementation, as with the wiring, signals and tracts below; it must not
// be kept beyond the panel's life.
const std::array<int, 4>& C3LearningPanel::PageRenders() const {
    return impl_->pageRenders;
}

int C3LearningPanel::TractPageBuilds() const {
    return impl_->tractPageBuilds;
}

const C3Learning::WiringIndex& C3LearningPanel::Wiring() const {
    return impl_->wiring;
}

const C3Learning::SignalLog& C3LearningPanel::Signals() const {
    return impl_->signals->Log();
}

// Dereferenced without a test, which holds because the constructor runs BuildControls, where the
// object is made.
const C3Learning::TractTable& C3LearningPanel::Tracts() const {
    return *impl_->tracts;
}
