/*
 * Builds a notebook with two pages of tables and refills the page on screen from the snapshot that
 * the tab lifecycle holds. SetSnapshot hands a snapshot to the lifecycle, whose callback is
 * Refresh; that has SleepRows or EatingRows turn the snapshot into rows and moves them into the
 * tables. Choosing an interruption rebuilds the Sleep page directly, and switching pages asks the
 * lifecycle for a new render. Row actions leave through the three handlers, which the hooks look
 * up when they run, so a handler may be set, replaced or left empty at any time. The hooks capture
 * Impl, so the child windows have to be destroyed before it.
 */
#include "ui/tabs/behavior/BehaviorPanel.h"

#include "describe/ClassicVocabulary.h"
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/behavior/BehaviorCapture.h"
#include "ui/tabs/behavior/BehaviorPage.h"
#include "ui/tabs/behavior/BehaviorRows.h"
#include "ui/widgets/DataTable.h"

#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

using InspectorUi::DataActivation;
using InspectorUi::DataColumn;
using InspectorUi::DataRow;
using InspectorUi::DataTable;

// In device-independent pixels; FromDIP converts it when the sizer is filled.
constexpr int kBorder = 10;

const char* const kSleepNote = "Script 41 is voluntary rest. Script 69 is an involuntary nap. The Rest "
                               "script table shows which script is "
                               "running. Current state shows whether the creature is asleep.";
const char* const kEatingNote =
    "Stimulus 26 is 'I've eaten something.' These totals count Hunger Decrease (37) and Hunger Increase (20) "
    "from recorded stimuli. Scripts can also inject either chemical directly.";
// Shown until RefreshHunger supplies a text with totals. The 200 is typed out here, in the
// attention caption and in EatingRows, while the counting uses kWindowTicks, so a new window
// length has to be changed in all of them.
const char* const kActionChangesCaption = "Action changes in the last 200 BioTicks";
const char* const kRememberedFoodCaption = "Remembered food";

// Shared by both dendrite tables. The order has to match the six cells that AddEatNeuron writes
// for each row.
std::vector<DataColumn> DendriteColumns() {
    return {{"Source"},    {"Strength", true},       {"STW", true},
            {"LTW", true}, {"Susceptibility", true}, {"Conductance", true}};
}

} // namespace

struct BehaviorPanel::Impl {
    explicit Impl(BehaviorPanel* panel);

    void Refresh();
    void RefreshSleep();
    void RefreshHunger();
    void InstallAgentHooks(DataTable* table);
    void OnViewChanged(wxBookCtrlEvent& event);
    DataActivation OpenEvent(char kind, const DataRow& row) const;

    // The pointers to the panel and the controls own nothing: Impl never deletes them, and the
    // panel's destructor takes the windows down through DestroyChildren.
    BehaviorPanel* owner;
    DataTable* stateTable = nullptr;
    DataTable* restScriptTable = nullptr;
    DataTable* restRunsTable = nullptr;
    DataTable* interruptionsTable = nullptr;
    DataTable* selectedInterruptionTable = nullptr;
    DataTable* hungerTable = nullptr;
    DataTable* eatingSignalsTable = nullptr;
    DataTable* actionChangesTable = nullptr;
    DataTable* attentionTable = nullptr;
    DataTable* attentionTargetsTable = nullptr;
    DataTable* rememberedFoodTable = nullptr;
    DataTable* hungerStimuliTable = nullptr;
    DataTable* eatNeuronTable = nullptr;
    // The index is the dendrite type, the same as in EatingPage::dendrites.
    DataTable* dendriteTables[2] = {nullptr, nullptr};
    DataTable* eatInstinctsTable = nullptr;
    wxNotebook* views = nullptr;
    Behavior::Page* sleepPage = nullptr;
    Behavior::Page* eatingPage = nullptr;
    wxStaticText* actionChangesCaption = nullptr;
    wxStaticText* rememberedFoodCaption = nullptr;
    // Sequence of the interruption selected last. It stays set when new snapshots arrive, since
    // nothing in Impl clears it, so each rebuild of the Sleep page asks for the same interruption
    // again.
    std::optional<std::uint32_t> selectedInterruption;
    // Counts each run of RefreshSleep, so choosing an interruption raises it as well as a render
    // by the lifecycle.
    int sleepRefreshes = 0;
    int eatingRefreshes = 0;
    // Holds the snapshot and renders it while the tab is on screen; the last member, so that it
    // unbinds before the controls' pointers above go.
    Tabs::TabLifecycle lifecycle;
};

// The lifecycle is initialised before any control exists; the constructor body then creates the
// controls that its Refresh callback fills.
BehaviorPanel::Impl::Impl(BehaviorPanel* panel)
    : owner(panel), lifecycle(panel, {Tabs::Rendering::WhileShown, true, Tabs::ThemeWalk::WholeTree},
                              [this] { Refresh(); }) {
    using Behavior::FieldValueColumns;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* notebook = new wxNotebook(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    notebook->SetName("Behavior views");

    sleepPage = new Behavior::Page(notebook);
    Behavior::Page* sleep = sleepPage;
    stateTable = sleep->AddTable("Current state", FieldValueColumns(), 9);
    restScriptTable = sleep->AddTable("Rest script", FieldValueColumns(), 6);
    sleep->AddNote(kSleepNote);
    restRunsTable = sleep->AddTable("Rest script runs (newest first)",
                                    {{"Script"},
                                     {"Start BioTick", true},
                                     {"End BioTick", true},
                                     {"Duration (BioTicks)", true},
                                     {"Outcome"},
                                     {"Instincts"},
                                     {"Exit position"},
                                     {"Last DBGM message"}},
                                    8);
    interruptionsTable = sleep->AddTable("Rest interruptions (newest first)",
                                         {{"BioTick", true},
                                          {"Cause"},
                                          {"Replaced by"},
                                          {"Triggered by"},
                                          {"Position"},
                                          {"Importance", true},
                                          {"Pending", true}},
                                         8);
    selectedInterruptionTable = sleep->AddTable("Selected interruption", FieldValueColumns(), 12);
    notebook->AddPage(sleep, "Sleep", false);

    eatingPage = new Behavior::Page(notebook);
    Behavior::Page* eating = eatingPage;
    hungerTable = eating->AddTable("Hunger", FieldValueColumns(), 7);
    eatingSignalsTable = eating->AddTable("Eating signals", FieldValueColumns(), 5);
    eating->AddNote(kEatingNote);
    // The four columns match the cells that AddActionChanges writes. The last argument receives
    // the caption control, which RefreshHunger needs to replace the text later.
    actionChangesTable = eating->AddTable(
        kActionChangesCaption,
        {{"Action"}, {"Times selected", true}, {"Share", true}, {"Average duration (BioTicks)", true}}, 8,
        &actionChangesCaption);
    attentionTable = eating->AddTable("Attention in the last 200 BioTicks", FieldValueColumns(), 4);
    attentionTargetsTable = eating->AddTable("Recent attention targets (newest first)",
                                             {{"BioTick", true}, {"Ticks ago", true}, {"Target"}}, 10);
    rememberedFoodTable = eating->AddTable(kRememberedFoodCaption,
                                           {{"Category"},
                                            {"Remembered object"},
                                            {"Visible"},
                                            {"Last event"},
                                            {"Magnitude", true},
                                            {"Last seen"}},
                                           7, &rememberedFoodCaption);
    hungerStimuliTable =
        eating->AddTable("Hunger-related stimuli (newest first)",
                         {{"BioTick", true}, {"Stimulus"}, {"Hunger chemicals"}, {"Source"}}, 10);
    eatNeuronTable = eating->AddTable("Eat neuron (Action lobe, cell 12)", FieldValueColumns(), 8);
    dendriteTables[0] = eating->AddTable("Type 0 dendrites, strongest first", DendriteColumns(), 10);
    dendriteTables[1] = eating->AddTable("Type 1 dendrites, strongest first", DendriteColumns(), 10);
    eatInstinctsTable = eating->AddTable("Instincts queued for the Eat action",
                                         {{"Sources"}, {"Reinforcer"}, {"Amount", true}, {"Phase", true}}, 5);
    notebook->AddPage(eating, "Eating", false);

    views = notebook;
    // Bound only once both pages and the views pointer are in place, because OnViewChanged uses
    // all three.
    views->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &Impl::OnViewChanged, this);
    sizer->Add(notebook, 1, wxEXPAND | wxALL, owner->FromDIP(kBorder));
    owner->SetSizer(sizer);

    // Of the Eating page, these are the three tables whose rows carry agent ids in their unids. A
    // further table that lists agents needs to be added here to get labels and the in-game action.
    for (DataTable* table : {interruptionsTable, attentionTargetsTable, rememberedFoodTable,
                             hungerStimuliTable, restScriptTable, selectedInterruptionTable})
        InstallAgentHooks(table);
    // Stores the choice first, then rebuilds the page, because RefreshSleep passes the stored
    // sequence to SleepRows. This goes past the lifecycle: it renders at once from the snapshot
    // already held.
    interruptionsTable->onRowSelected = [this](const DataRow& row) {
        selectedInterruption = static_cast<std::uint32_t>(row.key);
        RefreshSleep();
    };
    interruptionsTable->activationForRow = [this](const DataRow& row) { return OpenEvent('P', row); };
    hungerStimuliTable->activationForRow = [this](const DataRow& row) { return OpenEvent('S', row); };
    for (DataTable* table : dendriteTables) {
        table->activationForRow = [this](const DataRow& row) -> DataActivation {
            // The unconnected key has all bits set and would unpack to lobe -1, neuron -1, so it
            // has to be caught before the split. Such rows offer no action.
            if (row.key == Behavior::kUnconnectedKey || !owner->inspectNeuron_)
                return {};
            // Undoes DendriteKey: the lobe is the upper half of the key, the neuron the lower
            // half. Going through uint32 cuts each half to its own 32 bits before it becomes
            // signed again.
            const auto lobe = static_cast<std::int32_t>(static_cast<std::uint32_t>(row.key >> 32));
            const auto neuron = static_cast<std::int32_t>(static_cast<std::uint32_t>(row.key));
            // The lambda copies lobe and neuron, so it does not depend on the row after this call.
            // It tests the handler again because that may have been cleared since the action was
            // offered.
            return {"Inspect source neuron", [this, lobe, neuron] {
                        if (owner->inspectNeuron_)
                            owner->inspectNeuron_(lobe, neuron);
                    }};
        };
    }
    // The row is ignored: whichever row is activated, the target is the one neuron this table
    // describes.
    eatNeuronTable->activationForRow = [this](const DataRow&) -> DataActivation {
        if (!owner->inspectNeuron_)
            return {};
        return {"Inspect Eat neuron", [this] {
                    if (owner->inspectNeuron_)
                        owner->inspectNeuron_(Behavior::kEatNeuronLobe, Behavior::kEatNeuron);
                }};
    };
}

// Both hooks read the panel's state when they are called, so labels follow the snapshot held at
// that moment and a handler set later works without installing the hooks again.
void BehaviorPanel::Impl::InstallAgentHooks(DataTable* table) {
    table->agentLabel = [this](std::uint32_t agent) {
        const EngineSnapshot* snapshot = lifecycle.Snapshot().get();
        // Only the id is known here, so the category is passed as -1. Without a snapshot the
        // capture is null.
        return Describe::ObjectReferenceText(
            GameKind::Creatures2, snapshot != nullptr ? snapshot->classicDetails.get() : nullptr, -1, agent);
    };
    table->showAgentInGame = [this](std::uint32_t agent) {
        if (owner->showAgent_)
            owner->showAgent_(agent);
    };
}

// Builds the action for a row whose key is an event sequence. The kind letter goes to the handler
// unchanged: 'P' for interruptions, 'S' for hunger stimuli. Without a handler the empty activation
// is returned, so the row offers nothing.
DataActivation BehaviorPanel::Impl::OpenEvent(char kind, const DataRow& row) const {
    if (!owner->openEvent_)
        return {};
    const auto sequence = static_cast<std::uint32_t>(row.key);
    return {"Open event", [this, kind, sequence] {
                if (owner->openEvent_)
                    owner->openEvent_(kind, sequence);
            }};
}

void BehaviorPanel::Impl::OnViewChanged(wxBookCtrlEvent& event) {
    // Skipping lets the notebook's own processing of the page change go on.
    event.Skip();
    // Book events are command events and travel up from child windows, so one from another book
    // control inside a page could arrive here too.
    if (event.GetEventObject() != views)
        return;
    // The view now selected shows what it last rendered: it takes the snapshot held now.
    lifecycle.RequestRender();
    sleepPage->FitCaptions();
    eatingPage->FitCaptions();
}

void BehaviorPanel::Impl::Refresh() {
    // Only the view on screen: the other's rows, fits and captions (whose new texts lay the whole
    // window out again) would be work for nothing until it is selected.
    if (views->GetCurrentPage() == eatingPage) {
        RefreshHunger();
        // Fitted after the rows, since RefreshHunger may just have replaced two caption texts.
        eatingPage->FitCaptions();
    } else {
        // Also taken when the notebook reports no current page, as the test above is only for the
        // Eating page.
        RefreshSleep();
        sleepPage->FitCaptions();
    }
}

// Rebuilds all five Sleep tables, not just the details, so the list and the selected interruption
// come from the same snapshot. The snapshot pointer may be null and is passed on as it is.
void BehaviorPanel::Impl::RefreshSleep() {
    ++sleepRefreshes;
    Behavior::SleepPage page = Behavior::SleepRows(lifecycle.Snapshot().get(), selectedInterruption);
    stateTable->SetRows(std::move(page.state), true);
    restScriptTable->SetRows(std::move(page.restScript), true);
    restRunsTable->SetRows(std::move(page.runs), true);
    interruptionsTable->SetRows(std::move(page.interruptions), true);
    selectedInterruptionTable->SetRows(std::move(page.selectedInterruption), true);
}

void BehaviorPanel::Impl::RefreshHunger() {
    ++eatingRefreshes;
    Behavior::EatingPage page = Behavior::EatingRows(lifecycle.Snapshot().get());
    // Each caption is set only if the builder supplied one. EatingRows leaves both empty when it
    // lacks the creature record or the capture.
    if (page.actionChangesCaption)
        eatingPage->SetCaption(actionChangesCaption, *page.actionChangesCaption);
    if (page.rememberedFoodCaption)
        eatingPage->SetCaption(rememberedFoodCaption, *page.rememberedFoodCaption);
    hungerTable->SetRows(std::move(page.hunger), true);
    eatingSignalsTable->SetRows(std::move(page.eatingSignals), true);
    actionChangesTable->SetRows(std::move(page.actionChanges), true);
    attentionTable->SetRows(std::move(page.attention), true);
    attentionTargetsTable->SetRows(std::move(page.attentionTargets), true);
    rememberedFoodTable->SetRows(std::move(page.rememberedFood), true);
    hungerStimuliTable->SetRows(std::move(page.hungerStimuli), true);
    eatNeuronTable->SetRows(std::move(page.eatNeuron), true);
    dendriteTables[0]->SetRows(std::move(page.dendrites[0]), true);
    dendriteTables[1]->SetRows(std::move(page.dendrites[1]), true);
    eatInstinctsTable->SetRows(std::move(page.eatInstincts), true);
}

BehaviorPanel::BehaviorPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {
    // Impl creates its notebook as a child of this panel, so it is made in the body, after the
    // wxPanel base is complete. ApplyTheme comes after it because it works through impl_.
    impl_ = std::make_unique<Impl>(this);
    SetName("Behavior");
    ApplyTheme();
}

BehaviorPanel::~BehaviorPanel() {
    // No table hook may call into the implementation once it is gone.
    DestroyChildren();
}

// Null is allowed: it reaches the row builders as a null pointer, for which EatingRows returns a
// single waiting row.
void BehaviorPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    impl_->lifecycle.SetSnapshot(std::move(snapshot));
}

void BehaviorPanel::ApplyTheme() {
    impl_->lifecycle.ApplyTheme();
}

// Nothing is refreshed here or in the two setters below: the table hooks read the member each time
// they run.
void BehaviorPanel::SetOpenEventHandler(ClassicTabs::OpenEventHandler handler) {
    openEvent_ = std::move(handler);
}

void BehaviorPanel::SetShowAgentHandler(ClassicTabs::ShowAgentHandler handler) {
    showAgent_ = std::move(handler);
}

void BehaviorPanel::SetInspectNeuronHandler(ClassicTabs::InspectNeuronHandler handler) {
    inspectNeuron_ = std::move(handler);
}

int BehaviorPanel::SleepRefreshCount() const {
    return impl_->sleepRefreshes;
}

int BehaviorPanel::EatingRefreshCount() const {
    return impl_->eatingRefreshes;
}

bool BehaviorPanel::RefreshPending() const {
    return impl_->lifecycle.RenderPending();
}

std::optional<std::uint32_t> BehaviorPanel::SelectedInterruption() const {
    return impl_->selectedInterruption;
}
