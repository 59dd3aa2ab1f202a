// The Brain panel's face and the path of a snapshot through it: which snapshots are applied, when the
// brain changed, what the selection does then, what is drawn at once and what waits while the panel is
// hidden, and what the panel asks its owner to capture.
#include "ui/tabs/brain/BrainPanelImpl.h"

#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/thread.h>

using BrainView::DetailsPage;
using BrainView::Selection;

BrainPanel::BrainPanel(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {
    SetScrollRate(0, FromDIP(12));
    // ApplyTheme colours just the child windows that exist when it runs, so the implementation is
    // built before it.
    impl_ = new Impl(this);
    SetName("Brain");
    Bind(wxEVT_SYS_COLOUR_CHANGED, &BrainPanel::OnSysColourChanged, this);
    ApplyTheme();
    Refresh();
}

BrainPanel::~BrainPanel() {
    // No callback may reach a panel that is half destroyed.
    impl_->onViewChanged = nullptr;
    // The members are cleared one by one because destroying the controls can still send events,
    // and their handlers run on impl_ until it is deleted.
    impl_->commandSender = nullptr;
    impl_->notifySuppressed = true;
    impl_->map->onSelect = nullptr;
    impl_->map->onActivate = nullptr;
    // The lifecycle goes before the children, so that no render can reach a control that is
    // already destroyed.
    impl_->lifecycle.reset();
    // The base class would destroy the children too, but only after this body has deleted impl_.
    // Handlers bound to impl_, such as OnPathwayKey, would then outlive their object.
    DestroyChildren();
    delete impl_;
}

void BrainPanel::OnSysColourChanged(wxSysColourChangedEvent& event) {
    ApplyTheme();
    Refresh();
    event.Skip();
}

void BrainPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    wxASSERT_MSG(wxIsMainThread(), "Brain snapshots must be applied on the UI thread");
    // This compares pointers, not contents: a new snapshot with equal data is still applied. Null
    // on a panel that has no snapshot yet also returns here.
    if (snapshot == impl_->snapshot)
        return;
    impl_->ApplySnapshot(std::move(snapshot));
}

namespace {

// Colours every descendant of the window except what lies inside a DataTable. A table sets its own
// colours, so the walk neither paints it nor goes down into it.
void ThemeTree(wxWindow* window, const wxColour& background, const wxColour& text) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* table = dynamic_cast<InspectorUi::DataTable*>(child)) {
            table->ApplyTheme();
            continue;
        }
        child->SetBackgroundColour(background);
        child->SetForegroundColour(text);
        ThemeTree(child, background, text);
    }
}

} // namespace

void BrainPanel::ApplyTheme() {
    const wxColour background = Theme::CurrentColour(Theme::Role::WindowBackground);
    const wxColour text = Theme::CurrentColour(Theme::Role::Text);
    SetBackgroundColour(background);
    SetForegroundColour(text);
    ThemeTree(this, background, text);
}

// The selection is stored before the page is turned, so the Neuron page comes to the front with
// the new neuron already in place. The result is judged against the snapshot held now, and false
// does not undo the selection.
bool BrainPanel::SelectNeuron(std::int32_t lobe, std::int32_t neuron) {
    impl_->SelectNeuronAt(Selection{lobe, neuron}, true);
    impl_->ShowPage(impl_->neuronPage);
    return impl_->SelectionValid();
}

std::string BrainPanel::SelectedLobeToken() const {
    const Impl& m = *impl_;
    // A selection is kept even when it does not fit the brain, so the lobe index is checked at
    // both ends before use. The neuron index plays no part: a lobe that exists gives its token
    // whatever the neuron.
    if (!m.snapshot || !m.selection || m.selection->lobe < 0 ||
        static_cast<std::size_t>(m.selection->lobe) >= m.snapshot->brain.lobes.size())
        return {};
    return m.snapshot->brain.lobes[static_cast<std::size_t>(m.selection->lobe)].token;
}

bool BrainPanel::SelectLobe(const std::string& token) {
    if (!impl_->snapshot || impl_->snapshot->brain.lobes.empty())
        return false;
    const std::optional<std::int32_t> lobe = BrainView::FindLobeByToken(impl_->snapshot.get(), token);
    if (!lobe)
        return false;
    impl_->SelectNeuronAt(Selection{*lobe, 0}, true);
    return true;
}

void BrainPanel::SetCommandSender(CommandSender sender) {
    impl_->commandSender = std::move(sender);
    // Whether a sender is set can change without a new snapshot, so the command controls are
    // updated here and do not wait for a render.
    impl_->UpdateCommandControls();
}

// Takes the snapshot, then settles the brain key, the game setup and the selection before anything
// is drawn from them. A null snapshot skips these steps: the setup, the key and the selection stay
// as they were, and the render shows the text for no brain.
void BrainPanel::Impl::ApplySnapshot(std::shared_ptr<const EngineSnapshot> next) {
    snapshot = std::move(next);
    if (snapshot) {
        const BrainView::SnapshotOutcome outcome =
            BrainView::ApplySnapshotKey(snapshot.get(), brainKey, selection);
        // The setup so far is passed in along with the snapshot, so this must run before
        // ConfigureForGame takes the new one.
        const BrainView::GameSetup wanted = BrainView::SetupFor(*snapshot, setup);
        ConfigureForGame(wanted.game, wanted.dendriteEndpoints);
        // The type check boxes may have come or gone.
        ArrangeOptionChecks();
        // A menu still waiting belonged to the old selection, so it is dropped. SelectNeuronAt is
        // muted and the owner called directly afterwards: the owner hears once, even if the
        // selection was already empty and SelectNeuronAt would have found no change.
        // SelectNeuronAt has also requested the render, so returning early loses nothing.
        if (outcome.clearSelection) {
            menuPending = false;
            notifySuppressed = true;
            SelectNeuronAt(std::nullopt, false);
            notifySuppressed = false;
            if (onViewChanged)
                onViewChanged();
            return;
        }
    }
    lifecycle->RequestRender();
    ResolvePendingMenu();
}

// The map gets the selection at once, while the details and lines wait for the lifecycle to
// render. Choosing the same neuron again still scrolls and renders but does not notify the owner.
void BrainPanel::Impl::SelectNeuronAt(const std::optional<Selection>& next, bool scroll) {
    const bool changed = next != selection;
    selection = next;
    map->SetSelection(selection, scroll);
    lifecycle->RequestRender();
    if (changed)
        NotifyOwner();
}

void BrainPanel::Impl::NotifyOwner() {
    if (onViewChanged && !notifySuppressed)
        onViewChanged();
}

// The order matters. UpdateStatus enables or disables the connections choice, which the pages and
// the lines then read. RenderDetails may change the rows of the tables, and RebuildLines reads
// their selected rows.
void BrainPanel::Impl::Render() {
    UpdateStatus();
    RenderDetails();
    RebuildLines();
}

bool BrainPanel::Impl::SelectionValid() const {
    return BrainView::SelectionValid(snapshot.get(), selection);
}

void BrainPanel::Impl::UpdateStatus() {
    const bool classic = setup.game != GameKind::Creatures3;
    if (snapshot && BrainView::ShowsBrain(*snapshot)) {
        map->SetBrain(snapshot);
        // The selection is set again after the brain, without scrolling, so that the view does not
        // jump with each snapshot.
        if (SelectionValid())
            map->SetSelection(selection, false);
        metricChoice->Enable();
        connectionsChoice->Enable(BrainView::ConnectionsUsable(setup));
        std::vector<InspectorUi::Fact> facts = BrainView::BrainStatusFacts(*snapshot, setup);
        // Read before the facts are moved into the control, after which the vector can no longer
        // be relied on.
        const bool anyFacts = !facts.empty();
        statusFacts->SetFacts(std::move(facts));
        ShowStatusLine(anyFacts);
        legendKeys->SetState(true, classic, wxString());
        legendScale->SetState(true, classic, BrainView::kMapHint);
    } else {
        map->SetBrain(nullptr);
        metricChoice->Disable();
        // Without a brain there is nothing to connect; the choice keeps what the user chose.
        connectionsChoice->Disable();
        statusFacts->SetText(BrainView::NoBrainStatus(snapshot.get()));
        ShowStatusLine(true);
        legendKeys->SetState(false, false, wxString());
        legendScale->SetState(false, false, wxString());
    }
}

void BrainPanel::Impl::ShowStatusLine(bool shown) {
    // An empty line would still hold its row and the margin above it: a band of nothing over the map
    // options.
    if (statusFacts->IsShown() == shown)
        return;
    statusFacts->Show(shown);
    // The parent's best size is cached with the old row in it, so it has to be dropped before the
    // layout is done again.
    statusFacts->GetParent()->InvalidateBestSize();
    statusFacts->GetParent()->Layout();
    RelayOutOwner();
}

// Pages are told apart by their window and not by their index, so the answer holds whatever the
// order of the tabs or if one is absent.
DetailsPage BrainPanel::Impl::CurrentPage() const {
    const int index = details->GetSelection();
    if (index == wxNOT_FOUND)
        return DetailsPage::None;
    const wxWindow* page = details->GetPage(static_cast<std::size_t>(index));
    if (page == neuronPage)
        return DetailsPage::Neuron;
    if (page == connectionsPage)
        return DetailsPage::Connections;
    if (page == pathwaysPage)
        return DetailsPage::Pathways;
    if (page == lobePage)
        return DetailsPage::Lobe;
    if (page == allLobesTable)
        return DetailsPage::AllLobes;
    return DetailsPage::None;
}

// Fills just the page in front; the pages behind it keep the rows they last had.
void BrainPanel::Impl::RenderDetails() {
    switch (CurrentPage()) {
    case DetailsPage::Neuron:
        RenderNeuronPage();
        // Its rows of commands and its note may have changed their height.
        KeepSplitterHeight();
        break;
    case DetailsPage::Connections:
        RenderConnectionsPage();
        break;
    case DetailsPage::Pathways:
        RenderPathwaysPage();
        break;
    case DetailsPage::Lobe:
        RenderLobePage();
        break;
    case DetailsPage::AllLobes:
        RenderAllLobesPage();
        break;
    case DetailsPage::None:
        break;
    }
}

void BrainPanel::Impl::ShowPage(wxWindow* page) {
    const int index = details->FindPage(page);
    // SetSelection sends the page-changed events, so it is skipped when the page is already in
    // front or is not in the notebook.
    if (index != wxNOT_FOUND && index != details->GetSelection())
        details->SetSelection(static_cast<std::size_t>(index));
}

std::int32_t BrainPanel::Impl::RequiredCaptureLevel() const {
    BrainView::CaptureInputs in;
    // The stored setup decides, not the choice's IsEnabled, which also answers for its parents.
    in.setup = setup;
    in.mode = static_cast<BrainView::ConnectionsMode>(connectionsChoice->GetSelection());
    in.menuPending = menuPending;
    in.lobeRequested = RequestedLobe().has_value();
    in.page = CurrentPage();
    in.includeOutgoing = includeOutgoing->GetValue();
    return BrainView::RequiredCaptureLevel(in);
}

std::optional<std::int32_t> BrainPanel::Impl::RequestedLobe() const {
    BrainView::LobeRequestInputs in;
    in.game = setup.game;
    in.snapshot = snapshot.get();
    in.shownOnScreen = owner->IsShownOnScreen();
    in.updatesPaused = updatesPaused;
    in.hover = map->Hover();
    return BrainView::RequestedLobe(in);
}

BrainNeeds BrainPanel::Impl::Needs() const {
    BrainNeeds needs;
    // The waiting menu's neuron was noted when the menu was asked for, so it is reported apart
    // from the current selection. The selected neuron is reported only if it fits the brain.
    if (menuPending)
        needs.pendingMenuNeuron = std::make_pair(pendingMenuNeuron.lobe, pendingMenuNeuron.neuron);
    needs.requestedLobe = RequestedLobe();
    needs.requiredLevel = RequiredCaptureLevel();
    if (SelectionValid())
        needs.selectedNeuron = std::make_pair(selection->lobe, selection->neuron);
    return needs;
}
