/*
 * Builds the three notebook pages and fills them from one held snapshot. SetSnapshot hands the
 * snapshot to the lifecycle, which calls Impl::Refresh when it is to be rendered; Refresh then
 * passes it through the row functions to the tables, facts and heat map. Selecting a record
 * re-renders only the detail table, and clicking a category only filters the change table. Links
 * in the detail rows and agent clicks leave through the panel's handlers, which are looked up at
 * the moment of the click.
 */
#include "ui/tabs/learning/LearningPanel.h"

#include "describe/ClassicVocabulary.h"
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/learning/GoalHeatmap.h"
#include "ui/tabs/learning/LearningRows.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/SashStart.h"
#include "ui/widgets/WrappedText.h"

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

namespace {

using InspectorUi::DataActivation;
using InspectorUi::DataColumn;
using InspectorUi::DataRow;
using InspectorUi::DataTable;
using InspectorUi::DataTableOptions;

constexpr int kBorder = 10;
constexpr int kMinimumPane = 220;
constexpr double kRecordsGravity = 0.55;
// At the default metrics the 17-column grid needs 130 + 17 * 34 + 8 = 716 units, so 732 leaves 16
// to spare; the columns or their pitch cannot grow much without this growing too.
constexpr int kHeatmapSash = 732;

const char* const kHeatmapNote =
    "Each score shows how useful the creature considers an object category for reducing a drive. Orange "
    "outlines mark cells affected by the last 50 recorded changes. Click a cell to see that category's "
    "changes.";

// Filtering and following go together: the growing lists get both, while the detail and the
// instinct queue get neither.
DataTableOptions Options(bool filterAndFollow, const char* emptyText) {
    DataTableOptions options;
    options.filter = filterAndFollow;
    options.follow = filterAndFollow;
    options.emptyText = emptyText;
    options.showStatus = true;
    options.sortable = true;
    options.filterHint = "Filter";
    return options;
}

// The goal changes are filtered by a category's quoted label under its own prefix as well.
DataTableOptions GoalChangeOptions() {
    DataTableOptions options = Options(true, "No changes observed");
    options.filterPrefixes = {Learning::kCategoryFilterPrefix};
    return options;
}

wxPanel* MakePage(wxNotebook* notebook) {
    // The page's parent is the notebook, which AddPage requires.
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    return page;
}

wxSplitterWindow* MakeSplitter(wxWindow* page) {
    auto* splitter = new wxSplitterWindow(page, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxSP_3D | wxSP_LIVE_UPDATE, "splitter");
    splitter->SetMinimumPaneSize(page->FromDIP(kMinimumPane));
    return splitter;
}

} // namespace

// Holds the panel's controls and state. The control pointers don't own anything: wxWidgets deletes
// the windows through their parents. The callbacks set on the controls capture this object, so it
// has to outlive them.
struct LearningPanel::Impl {
    explicit Impl(LearningPanel* panel);

    void Refresh();
    void RenderDetail();
    void OnCategoryClick(std::int32_t category);
    void OnRecordsSplitterSize(wxSizeEvent& event);
    void OnGoalsSplitterSize(wxSizeEvent& event);
    DataActivation ActivationOf(const Learning::DetailLink& link);
    wxString AgentLabel(std::uint32_t agent) const;
    void ShowAgent(std::uint32_t agent) const;

    LearningPanel* owner;
    InspectorUi::FactText* summaryFacts = nullptr;
    DataTable* recordsTable = nullptr;
    DataTable* detailTable = nullptr;
    // Indexed by a detail row's key, which is that row's position; RenderDetail replaces it
    // together with the rows.
    std::vector<DataActivation> detailActivations;
    // The sequence number of the chosen record, not its row position, so the choice stays on the
    // same record when a new snapshot adds or drops others.
    std::optional<std::uint32_t> selectedRecord;
    Learning::GoalHeatmap* heatmap = nullptr;
    DataTable* goalChangesTable = nullptr;
    InspectorUi::WrappedText* heatmapNote = nullptr;
    InspectorUi::FactText* instinctFacts = nullptr;
    DataTable* instinctTable = nullptr;
    wxSplitterWindow* recordsSplitter = nullptr;
    // True from the time a placement of the sash is posted until it runs, so that a burst of size
    // events posts just one.
    bool sashPlacementPosted = false;
    wxSplitterWindow* goalsSplitter = nullptr;
    InspectorUi::SashShare goalsSash;
    // The goals page's size and its note's height at the page's last layout.
    wxSize goalsLaidOutAt;
    int noteHeightLaidOut = -1;
    int refreshCount = 0;
    // Holds the snapshot and renders it while the tab is on screen; the last member, so that it
    // unbinds before the controls' pointers above go.
    Tabs::TabLifecycle lifecycle;
};

// Creates the controls first and connects their callbacks last. The lifecycle is given Refresh as
// its render callback before the controls exist, so the pointers start out null and nothing may
// trigger a render until this body is done.
LearningPanel::Impl::Impl(LearningPanel* panel)
    : owner(panel), lifecycle(panel, {Tabs::Rendering::WhileShown, true, Tabs::ThemeWalk::WholeTree},
                              [this] { Refresh(); }) {
    const int border = owner->FromDIP(kBorder);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* notebook = new wxNotebook(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    notebook->SetName("Learning views");

    wxPanel* records = MakePage(notebook);
    summaryFacts = new InspectorUi::FactText(records, {{"", "Waiting for learning records"}});
    records->GetSizer()->Add(summaryFacts, 0, wxEXPAND | wxALL, border);
    recordsSplitter = MakeSplitter(records);
    recordsSplitter->SetSashGravity(kRecordsGravity);
    recordsTable = new DataTable(recordsSplitter, "Reinforcement",
                                 {{"BioTick", true},
                                  {"Neuron"},
                                  {"Dendrite"},
                                  {"STW"},
                                  {"Change", true},
                                  {"Susceptibility", true},
                                  {"Chem 0 input", true},
                                  {"Chem 1 input", true},
                                  {"Action"},
                                  {"Seq", true}},
                                 Options(true, "No learning recorded"));
    detailTable = new DataTable(recordsSplitter, "Reinforcement detail", {{"Field"}, {"Value"}},
                                Options(false, "Select a learning record"));
    // A position of 0 asks wxSplitterWindow for the middle; OnRecordsSplitterSize sets the wanted
    // share once the window has a real width.
    recordsSplitter->SplitVertically(recordsTable, detailTable, 0);
    records->GetSizer()->Add(recordsSplitter, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    notebook->AddPage(records, "Reinforcement", false);

    wxPanel* goals = MakePage(notebook);
    heatmapNote = new InspectorUi::WrappedText(goals, kHeatmapNote);
    goals->GetSizer()->Add(heatmapNote, 0, wxEXPAND | wxALL, border);
    goalsSplitter = MakeSplitter(goals);
    heatmap = new Learning::GoalHeatmap(goalsSplitter);
    goalChangesTable = new DataTable(
        goalsSplitter, "Goal score changes",
        {{"BioTick", true}, {"Category"}, {"Drive"}, {"Old", true}, {"New", true}, {"Change", true}},
        GoalChangeOptions());
    goalsSplitter->SplitVertically(heatmap, goalChangesTable, owner->FromDIP(kHeatmapSash));
    // Has to match the position given to the split above, as OnGoalsSplitterSize works from this
    // state.
    goalsSash.placed = owner->FromDIP(kHeatmapSash);
    goals->GetSizer()->Add(goalsSplitter, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    notebook->AddPage(goals, "Goal table", false);

    wxPanel* instincts = MakePage(notebook);
    instinctFacts = new InspectorUi::FactText(instincts, {{"", "Waiting for the instinct queue"}});
    instincts->GetSizer()->Add(instinctFacts, 0, wxEXPAND | wxALL, border);
    instinctTable = new DataTable(
        instincts, "Instinct queue",
        {{"#", true}, {"Sources"}, {"Motor"}, {"Reinforcer"}, {"Amount", true}, {"Phase", true}},
        Options(false, "No instincts pending"));
    instincts->GetSizer()->Add(instinctTable, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    notebook->AddPage(instincts, "Instincts", false);

    sizer->Add(notebook, 1, wxEXPAND | wxALL, border);
    owner->SetSizer(sizer);

    recordsTable->onRowSelected = [this](const DataRow& row) {
        // Nothing is lost in the narrowing: RecordRows fills these keys from 32-bit sequence
        // numbers.
        selectedRecord = static_cast<std::uint32_t>(row.key);
        RenderDetail();
    };
    recordsTable->agentLabel = [this](std::uint32_t agent) { return AgentLabel(agent); };
    recordsTable->showAgentInGame = [this](std::uint32_t agent) { ShowAgent(agent); };
    // The bounds check covers a row whose key has no entry in the list; it gets an empty
    // activation, as a row without a link does.
    detailTable->activationForRow = [this](const DataRow& row) {
        return row.key < detailActivations.size() ? detailActivations[row.key] : DataActivation{};
    };
    // These copy the callbacks assigned to the records table above, so they must come after those
    // assignments or the detail table would get empty ones.
    detailTable->agentLabel = recordsTable->agentLabel;
    detailTable->showAgentInGame = recordsTable->showAgentInGame;
    recordsSplitter->Bind(wxEVT_SIZE, &Impl::OnRecordsSplitterSize, this);
    goalsSplitter->Bind(wxEVT_SIZE, &Impl::OnGoalsSplitterSize, this);
    heatmap->SetCategoryClickHandler([this](std::int32_t category) { OnCategoryClick(category); });
}

// Looks up the held snapshot on each call instead of capturing one, so a label asked for after an
// update is resolved against the newer capture. The snapshot may be null here.
wxString LearningPanel::Impl::AgentLabel(std::uint32_t agent) const {
    const EngineSnapshot* snapshot = lifecycle.Snapshot().get();
    const C2Details::Capture* capture = snapshot != nullptr ? snapshot->classicDetails.get() : nullptr;
    return Describe::ObjectReferenceText(Learning::GameOf(snapshot), capture, -1, agent);
}

// Does nothing until SetShowAgentHandler has supplied a handler.
void LearningPanel::Impl::ShowAgent(std::uint32_t agent) const {
    if (owner->showAgent_)
        owner->showAgent_(agent);
}

// Turns a link into a label and an action. The actions copy the link's values, because the link
// belongs to a list that is local to RenderDetail and is gone by the time of a click. They reach
// the handler through the owner and test it when they run, so a handler set later still works for
// rows already shown.
DataActivation LearningPanel::Impl::ActivationOf(const Learning::DetailLink& link) {
    using Kind = Learning::DetailLink::Kind;
    switch (link.kind) {
    case Kind::InspectNeuron:
        return {Learning::kInspectNeuronLabel, [this, lobe = link.lobe, neuron = link.neuron] {
                    if (owner->inspectNeuron_)
                        owner->inspectNeuron_(lobe, neuron);
                }};
    case Kind::OpenEvent:
        return {Learning::kOpenLinkedEventLabel, [this, kind = link.eventKind, sequence = link.sequence] {
                    if (owner->openEvent_)
                        owner->openEvent_(kind, sequence);
                }};
    case Kind::None:
        break;
    }
    return {};
}

// Rebuilds the detail from the held snapshot and the selected sequence number. It runs on a
// selection as well as on every refresh. With no selection, or a selected record that the capture
// no longer holds, DetailOf returns no rows and the table is emptied.
void LearningPanel::Impl::RenderDetail() {
    Learning::DetailRows detail = Learning::DetailOf(lifecycle.Snapshot().get(), selectedRecord);
    detailActivations.clear();
    detailActivations.reserve(detail.links.size());
    // The links are in row order, so the activation pushed for link 3 is the one that the row with
    // key 3 finds. The list is complete before the table receives the rows that refer to it.
    for (const Learning::DetailLink& link : detail.links)
        detailActivations.push_back(ActivationOf(link));
    detailTable->SetRows(std::move(detail.rows), true);
}

// Renders everything from one snapshot, which may be null: the row functions accept that and
// return empty lists or waiting texts. The selection is left as it was, so the detail has to be
// rendered again from the new data.
void LearningPanel::Impl::Refresh() {
    ++refreshCount;
    const std::shared_ptr<const EngineSnapshot>& snapshot = lifecycle.Snapshot();
    recordsTable->SetRows(Learning::RecordRows(snapshot.get()), true);

    const Learning::Summary summary = Learning::SummaryOf(snapshot.get());
    if (summary.text)
        summaryFacts->SetText(*summary.text);
    else
        summaryFacts->SetFacts(summary.facts);

    RenderDetail();

    // The note above the heat map settles its height only once it has its final width. A layout sizes
    // every window of the page anew, so one comes only when the page or the note has another size.
    wxWindow* goals = heatmapNote->GetParent();
    // The first refresh always gets past this test, because noteHeightLaidOut starts at -1 and
    // GetMinSize's height is compared with it only when the page size already matches; later ones
    // skip the layout while both sizes hold.
    if (goals->GetClientSize() != goalsLaidOutAt ||
        heatmapNote->GetMinSize().GetHeight() != noteHeightLaidOut) {
        goals->Layout();
        // Both sizes are read after the layout, since wrapping to a new width can change the
        // note's height. Values from before it would differ at the next refresh and cause another
        // layout for nothing.
        goalsLaidOutAt = goals->GetClientSize();
        noteHeightLaidOut = heatmapNote->GetMinSize().GetHeight();
    }
    // The heat map takes the shared pointer itself, whereas the row functions only borrow the raw
    // one. Without a snapshot it gets no details, and GameOf falls back to Creatures 2.
    heatmap->SetDetails(snapshot != nullptr ? snapshot->classicDetails : nullptr,
                        Learning::GameOf(snapshot.get()));
    // Comes after SetDetails because the game decides the number of columns, 13 or 17, and so the
    // size of the scrolled area.
    heatmap->UpdateVirtualSize();
    heatmap->Refresh();

    goalChangesTable->SetRows(Learning::GoalChangeRows(snapshot.get()), true);

    Learning::InstinctView instincts = Learning::InstinctsOf(snapshot.get());
    if (instincts.facts.text)
        instinctFacts->SetText(*instincts.facts.text);
    else
        instinctFacts->SetFacts(instincts.facts.facts);
    instinctTable->SetRows(std::move(instincts.rows), true);
}

// Sets the filter text of the change table to the clicked category's quoted label. The label must
// come from the same game as the rows, so the game is read from the held snapshot.
void LearningPanel::Impl::OnCategoryClick(std::int32_t category) {
    goalChangesTable->SetFilterText(
        Learning::CategoryFilterText(Learning::GameOf(lifecycle.Snapshot().get()), category));
}

// Gives the records table its share of the width once there is a width to share. A sash that
// already stands beyond the minimum pane counts as placed, and later sizes leave it to the
// splitter's gravity.
void LearningPanel::Impl::OnRecordsSplitterSize(wxSizeEvent& event) {
    // Without Skip the splitter would not see the event and would not resize its panes.
    event.Skip();
    if (sashPlacementPosted || recordsSplitter->GetClientSize().GetWidth() <= 0 ||
        recordsSplitter->GetSashPosition() > recordsSplitter->GetMinimumPaneSize())
        return;
    // The splitter handles this size itself after this handler (moving the sash by its gravity, or to
    // the middle where the split asked for the default): the first placement waits until it has.
    sashPlacementPosted = true;
    // Posted to the splitter itself: wxWidgets drops an event handler's pending calls when it is
    // destroyed, so the call cannot run after the window, and with it the implementation, has
    // gone.
    recordsSplitter->CallAfter([this] {
        // Cleared before the width is tested, so that if the splitter has no width at this moment
        // the next size event can post again.
        sashPlacementPosted = false;
        const int width = recordsSplitter->GetClientSize().GetWidth();
        // Integer arithmetic that repeats kRecordsGravity: a width of 1000 puts the sash at 550.
        // Change the two together, or the first placement and later resizing will follow different
        // shares.
        if (width > 0)
            recordsSplitter->SetSashPosition(width * 55 / 100, true);
    });
}

void LearningPanel::Impl::OnGoalsSplitterSize(wxSizeEvent& event) {
    // The heat map keeps its width, or what leaves the changes their least pane in a narrow window,
    // through every size until the user drags the sash: a window made larger gives it back.
    InspectorUi::ShareSashWithFirstPaneAtLeast(*goalsSplitter, event, goalsSash, 0,
                                               owner->FromDIP(kHeatmapSash));
}

LearningPanel::LearningPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {
    // Created in the body, when the wxPanel base is complete, because the implementation makes
    // child windows of this panel. ApplyTheme below goes through it and so has to come later.
    impl_ = std::make_unique<Impl>(this);
    SetName("Learning");
    ApplyTheme();
}

// Members are destroyed before the wxPanel base, whose own destructor would delete the children
// only after impl_ had gone. Destroying them here keeps the callbacks' target alive until the last
// control is deleted.
LearningPanel::~LearningPanel() {
    // No control may call into the implementation once it is gone.
    DestroyChildren();
}

void LearningPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    // Only hands the snapshot over; whether it is rendered now or waits until the tab is shown is
    // the lifecycle's decision.
    impl_->lifecycle.SetSnapshot(std::move(snapshot));
}

void LearningPanel::ApplyTheme() {
    impl_->lifecycle.ApplyTheme();
}

// The handlers live in the panel, not in the implementation, and are read at each click, so they
// may be set or replaced at any time after construction.
void LearningPanel::SetOpenEventHandler(ClassicTabs::OpenEventHandler handler) {
    openEvent_ = std::move(handler);
}

void LearningPanel::SetShowAgentHandler(ClassicTabs::ShowAgentHandler handler) {
    showAgent_ = std::move(handler);
}

void LearningPanel::SetInspectNeuronHandler(ClassicTabs::InspectNeuronHandler handler) {
    inspectNeuron_ = std::move(handler);
}

int LearningPanel::RefreshCount() const {
    return impl_->refreshCount;
}

bool LearningPanel::RefreshPending() const {
    return impl_->lifecycle.RenderPending();
}

std::optional<std::uint32_t> LearningPanel::SelectedRecord() const {
    return impl_->selectedRecord;
}

// Gives the same answer as the detail table's own lookup, including the empty activation for a key
// past the last row.
InspectorUi::DataActivation LearningPanel::DetailActivation(std::uint64_t key) const {
    return key < impl_->detailActivations.size() ? impl_->detailActivations[key] : DataActivation{};
}
