/*
 * Builds the tract panel and keeps its controls in step with the current snapshot, the selected
 * tract, the endpoint filter and the sort. A snapshot first settles the selection and the tract
 * list, then goes to the lifecycle object, whose callback renders. Rendering fills the detail
 * labels and goes on to the dendrite rows, which filter, sort and column events refresh on their
 * own. The flag updating_ marks changes made by the code, so that the event handlers do not take
 * them for user input. The selected dendrite is remembered by ID, because its row moves with each
 * filter or sort.
 */
#include "ui/tabs/connections/TractPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/connections/DendriteRules.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/FilterRules.h"
#include "ui/widgets/PageWheel.h"

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

using Connections::EndpointChoice;

namespace {

// Both arrays are read with the same index: the first gives the visible label, the second the end
// of the control name, as in "Tract source" + " lobe". Their orders must match each other and the
// order in which Render fills the values.
const std::array<const char*, 3> kEndpointRows{"Lobe", "Neurons", "Dendrites per neuron per pass"};
const std::array<const char*, 3> kEndpointSuffixes{" lobe", " neurons", " dendrites per pass"};

wxStaticText* BoldHeading(wxWindow* parent, const wxString& text) {
    // The font goes first: a label set before it would be measured in the normal weight and clipped.
    auto* heading = new wxStaticText(parent, wxID_ANY, wxString());
    heading->SetFont(parent->GetFont().Bold());
    heading->SetLabel(text);
    // The small extra width leaves some room beyond the measured text, so the bold heading is not
    // cut.
    heading->SetMinSize(heading->GetTextExtent(text) + wxSize(heading->FromDIP(2), 0));
    return heading;
}

} // namespace

// The controls come first, because Render writes to them. The theme comes last, as it colours the
// labels that BuildControls collected.
TractPanel::TractPanel(wxWindow* parent, TractSelected tractSelected)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel"),
      onTractSelected_(std::move(tractSelected)) {
    BuildControls();
    // The callback captures this panel, which is why the destructor drops the lifecycle object
    // before the controls go.
    lifecycle_ = std::make_unique<Tabs::TabLifecycle>(this, Tabs::LifecycleOptions{}, [this] { Render(); });
    Render();
    Bind(wxEVT_SYS_COLOUR_CHANGED, &TractPanel::OnSysColourChanged, this);
    ApplyTheme();
}

// The order matters. Events are silenced first, then the lifecycle object goes so that it cannot
// render into dying controls. The children are destroyed here and not in the base class, because
// by then members such as dendrites_, which the list calls for its cells, would already be gone.
TractPanel::~TractPanel() {
    updating_ = true;
    onTractSelected_ = nullptr;
    lifecycle_.reset();
    DestroyChildren();
}

// Adds one label and one value per row and appends the value controls to values in row order, so
// callers reach them by index. The labels are also collected in detailLabels_ for the theme.
wxSizer* TractPanel::DetailGrid(wxWindow* parent, const std::vector<std::pair<wxString, wxString>>& rows,
                                std::vector<wxStaticText*>& values) {
    auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(12));
    grid->AddGrowableCol(1);
    const int height = GetCharHeight() + FromDIP(5);
    for (const auto& [label, name] : rows) {
        auto* labelText =
            new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
        labelText->SetMinSize(wxSize(-1, height));
        detailLabels_.push_back(labelText);
        grid->Add(labelText);
        auto* value = new wxStaticText(parent, wxID_ANY, " ", wxDefaultPosition, wxDefaultSize,
                                       wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, name);
        // A zero minimum width, with the ellipsis style, lets a long value be shortened instead of
        // pushing the growing column wider than the panel.
        value->SetMinSize(wxSize(0, height));
        grid->Add(value, 0, wxEXPAND);
        values.push_back(value);
    }
    return grid;
}

void TractPanel::BuildControls() {
    auto* outer = new wxBoxSizer(wxVERTICAL);
    // Scrolls only vertically; in width the content follows the panel.
    content_ = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL, "panel");
    content_->SetScrollRate(0, FromDIP(12));
    outer->Add(content_, 1, wxEXPAND);
    SetSizer(outer);

    const int p = FromDIP(8);
    contentSizer_ = new wxBoxSizer(wxVERTICAL);

    tractRow_ = new wxBoxSizer(wxHORIZONTAL);
    tractRow_->Add(
        new wxStaticText(content_, wxID_ANY, "Tract", wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
        wxALIGN_CENTER_VERTICAL | wxRIGHT, p);
    tractChoice_ = new wxChoice(content_, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, "Tract selection");
    // "None" holds item 0, so tract n sits at item n + 1 throughout this class.
    tractChoice_->Append("None");
    tractChoice_->SetSelection(0);
    tractChoice_->Disable();
    tractRow_->Add(tractChoice_, 1, wxEXPAND);
    contentSizer_->Add(tractRow_, 0, wxEXPAND | wxALL, p);

    captureStatus_ = new InspectorUi::FactText(content_, {});
    captureStatus_->SetName("Tract capture status");
    contentSizer_->Add(captureStatus_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);

    std::vector<wxStaticText*> order;
    updateSection_ = new wxBoxSizer(wxVERTICAL);
    updateSection_->Add(DetailGrid(content_, {{"Update order", "Tract update order"}}, order), 0, wxEXPAND);
    updateOrder_ = order.front();
    contentSizer_->Add(updateSection_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);

    endpointSection_ = new wxBoxSizer(wxHORIZONTAL);
    const std::array<const char*, 2> headings{"Source", "Destination"};
    const std::array<const char*, 2> prefixes{"Tract source", "Tract destination"};
    // End 0 is the source and end 1 the destination; Render uses the same order for
    // endpointValues_.
    for (std::size_t end = 0; end < 2; ++end) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(BoldHeading(content_, headings[end]), 0, wxBOTTOM, FromDIP(4));
        std::vector<std::pair<wxString, wxString>> rows;
        for (std::size_t r = 0; r < 3; ++r)
            rows.emplace_back(kEndpointRows[r], wxString(prefixes[end]) + kEndpointSuffixes[r]);
        column->Add(DetailGrid(content_, rows, endpointValues_[end]), 0, wxEXPAND);
        endpointSection_->Add(column, 1, wxEXPAND | (end == 0 ? wxRIGHT : 0), end == 0 ? 2 * p : 0);
    }
    contentSizer_->Add(endpointSection_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);

    behaviourSection_ = new wxBoxSizer(wxVERTICAL);
    behaviourSection_->Add(BoldHeading(content_, "Behavior"), 0, wxBOTTOM, FromDIP(4));
    behaviourSection_->Add(DetailGrid(content_,
                                      {{"Random connections and migration", "Tract random connections"},
                                       {"Random dendrite count per neuron", "Tract random count"},
                                       {"Run initialization rule every update", "Tract init rule"}},
                                      behaviourValues_),
                           0, wxEXPAND);
    contentSizer_->Add(behaviourSection_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);

    filterRow_ = new wxBoxSizer(wxHORIZONTAL);
    filterRow_->Add(new wxStaticText(content_, wxID_ANY, "Endpoint neuron ID", wxDefaultPosition,
                                     wxDefaultSize, 0, "staticText"),
                    0, wxALIGN_CENTER_VERTICAL | wxRIGHT, p);
    endpointFilter_ = new wxTextCtrl(content_, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                     wxDefaultValidator, "text");
    endpointFilter_->SetName("Endpoint neuron filter");
    endpointFilter_->SetHint("All neurons");
    endpointFilter_->SetMinSize(wxSize(FromDIP(110), -1));
    filterRow_->Add(endpointFilter_, 1, wxRIGHT, p);
    // The order must match the values of EndpointChoice, because the selected index is cast
    // straight to that type.
    const wxString choices[] = {"Either end", "Source", "Destination"};
    endpointChoice_ = new wxChoice(content_, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, choices, 0,
                                   wxDefaultValidator, "choice");
    endpointChoice_->SetSelection(0);
    filterRow_->Add(endpointChoice_);
    contentSizer_->Add(filterRow_, 0, wxEXPAND | wxALL, p);

    filterStatus_ = new InspectorUi::FactText(content_, {});
    filterStatus_->SetName("Dendrite filter status");
    contentSizer_->Add(filterStatus_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);

    dendrites_ = std::make_unique<Connections::DendriteTable>(content_);
    // The only item with a share of the spare height, so the table grows with the panel while the
    // sections above keep their size.
    contentSizer_->Add(dendrites_->Control(), 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);
    // At either end of the list the wheel moves on to the page, so the pointer does not get stuck
    // over the table.
    InspectorUi::PassWheelToPageAtEnds(dendrites_->Control()->GetList());
    content_->SetSizer(contentSizer_);

    tractChoice_->Bind(wxEVT_CHOICE, &TractPanel::OnTractChoice, this);
    endpointFilter_->Bind(wxEVT_TEXT, &TractPanel::OnFilterChanged, this);
    endpointChoice_->Bind(wxEVT_CHOICE, &TractPanel::OnFilterChanged, this);
    // Bound after the data table's own handlers, so these run first: the tab orders the rows and
    // offers its own menu, and the table's stay unused.
    wxListCtrl* list = dendrites_->Control()->GetList();
    list->Bind(wxEVT_LIST_COL_CLICK, &TractPanel::OnColumnClick, this);
    list->Bind(wxEVT_LIST_ITEM_SELECTED, &TractPanel::OnItemSelected, this);
    list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &TractPanel::OnItemRightClick, this);
}

void TractPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    wxASSERT_MSG(wxIsMainThread(), "Tract snapshots must be applied on the UI thread");
    // The same snapshot again changes nothing, so the list and the scroll position are left alone.
    if (snapshot == lifecycle_->Snapshot())
        return;
    // Must come before the lifecycle object takes the new snapshot: ApplySnapshot reads the
    // previous one from it to compare the creatures, and the render that follows needs a selection
    // that fits the new data.
    ApplySnapshot(snapshot);
    lifecycle_->SetSnapshot(std::move(snapshot));
}

// Brings the selection, the summaries and the tract list in line with a snapshot, which may be
// null. It draws no tract details; that is left to Render.
void TractPanel::ApplySnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    const EngineSnapshot* previous = lifecycle_->Snapshot().get();
    // Selection, summaries and filter belong to one creature. For a later snapshot of the same
    // creature they all stay, so the user keeps their place.
    if (!Connections::SameCreature(previous, snapshot.get())) {
        selectedTract_.reset();
        selectedDendrite_ = -1;
        summaries_.clear();
        mergedConnections_.reset();
        // ChangeValue sends no text event, unlike SetValue, so the rows are not refreshed halfway
        // through the reset.
        endpointFilter_->ChangeValue(wxString());
        endpointChoice_->SetSelection(static_cast<int>(EndpointChoice::EitherEnd));
    }
    updating_ = true;
    const bool offer = Connections::MayOfferTracts(snapshot.get());
    // The order of the tests matters: the snapshot is only dereferenced once tracts may be
    // offered. With 8 tracts, a selection of 7 stays and one of 8 is dropped together with its
    // dendrite.
    if (!offer ||
        (selectedTract_ && static_cast<std::size_t>(*selectedTract_) >= Connections::TractCount(*snapshot))) {
        selectedTract_.reset();
        selectedDendrite_ = -1;
    }
    if (offer)
        Connections::MergeSummaries(*snapshot, selectedTract_, mergedConnections_, summaries_);
    const std::vector<wxString> items = Connections::TractItems(snapshot.get(), summaries_);
    // Refilling the control loses its selection and redraws it, so it is done only when the count
    // or one of the texts differs.
    bool same = tractChoice_->GetCount() == items.size();
    for (unsigned i = 0; same && i < items.size(); ++i)
        same = tractChoice_->GetString(i) == items[i];
    if (!same) {
        tractChoice_->Clear();
        wxArrayString strings;
        for (const wxString& item : items)
            strings.Add(item);
        tractChoice_->Append(strings);
    }
    // No tract gives item 0 and tract 4 gives item 5. It is set after any refill, since Clear
    // removes the selection.
    const int selection = selectedTract_ ? *selectedTract_ + 1 : 0;
    if (tractChoice_->GetSelection() != selection)
        tractChoice_->SetSelection(selection);
    tractChoice_->Enable(offer && Connections::TractCount(*snapshot) > 0);
    updating_ = false;
}

// Accepts a missing lifecycle object or snapshot, which then gives no current tract. The detail
// labels are written only for a current tract, while the status, the filter controls and the rows
// are brought up to date in every case.
void TractPanel::Render() {
    const EngineSnapshot* snapshot = lifecycle_ ? lifecycle_->Snapshot().get() : nullptr;
    const BrainDump::Tract* current = Connections::CurrentTract(snapshot, selectedTract_);
    captureStatus_->SetFacts(Connections::CaptureStatus(snapshot, selectedTract_));
    if (current != nullptr) {
        const Connections::BehaviourTexts behaviour = Connections::BehaviourText(*current);
        SetValueLabel(updateOrder_, behaviour.updateOrder);
        for (std::size_t end = 0; end < 2; ++end) {
            const Connections::EndpointTexts texts = Connections::EndpointText(*snapshot, *current, end == 1);
            SetValueLabel(endpointValues_[end][0], texts.lobe);
            SetValueLabel(endpointValues_[end][1], texts.neurons);
            SetValueLabel(endpointValues_[end][2], texts.perPass);
        }
        SetValueLabel(behaviourValues_[0], behaviour.randomConnections);
        SetValueLabel(behaviourValues_[1], behaviour.randomCount);
        SetValueLabel(behaviourValues_[2], behaviour.initRule);
    }
    endpointFilter_->Enable(current != nullptr);
    endpointChoice_->Enable(current != nullptr);
    RefreshDendrites();
}

// Makes the rows again from the filter text, the chosen end and the sort. It reads all of these
// from the controls and fields, so a handler only has to change its own part and call this.
void TractPanel::RefreshDendrites() {
    const std::shared_ptr<const EngineSnapshot> snapshot = lifecycle_ ? lifecycle_->Snapshot() : nullptr;
    const BrainDump::Tract* current = Connections::CurrentTract(snapshot.get(), selectedTract_);
    const Connections::EndpointFilter filter = Connections::ParseEndpointFilter(endpointFilter_->GetValue());
    // Show moves the list selection, which raises selection events. Without the flag
    // OnItemSelected would take them for clicks and overwrite selectedDendrite_.
    updating_ = true;
    std::vector<std::uint32_t> rows;
    // An invalid filter shows no tract at all, so the table goes empty while the status explains
    // why.
    const BrainDump::Tract* shown = filter.valid ? current : nullptr;
    if (shown != nullptr) {
        rows = Connections::FilterDendrites(*shown, filter,
                                            static_cast<EndpointChoice>(endpointChoice_->GetSelection()));
        Connections::SortDendriteRows(rows, *shown, sortColumn_, ascending_);
    }
    // The wanted ID is passed even if the filter hides its row. selectedDendrite_ is not cleared
    // by that, so the row is selected again once the filter lets it through.
    dendrites_->Show(snapshot, shown, std::move(rows), selectedDendrite_);
    updating_ = false;
    // Runs after Show, so RowCount is the new count. It gets the current tract and not shown,
    // which is null for an invalid filter.
    filterStatus_->SetFacts(
        Connections::FilterStatus(filter, current, dendrites_->RowCount(), sortColumn_, ascending_));
    UpdateLayoutState(current);
}

// Shows or hides whole sections by state: 1 hides the tract picker, the filter and the table; 2
// shows all sections; any other value shows the picker and the table without the tract details.
void TractPanel::UpdateLayoutState(const BrainDump::Tract* current) {
    const int state = Connections::LayoutState(lifecycle_ ? lifecycle_->Snapshot().get() : nullptr, current);
    // Layout runs only when the state changes, so a stream of snapshots does not lay the page out
    // again each time.
    if (state == layoutState_)
        return;
    layoutState_ = state;
    contentSizer_->Show(tractRow_, state != 1, true);
    contentSizer_->Show(filterRow_, state != 1, true);
    filterStatus_->Show(state != 1);
    dendrites_->Control()->Show(state != 1);
    contentSizer_->Show(updateSection_, state == 2, true);
    contentSizer_->Show(endpointSection_, state == 2, true);
    contentSizer_->Show(behaviourSection_, state == 2, true);
    content_->Layout();
    // The scrolled area has to learn its new content height after the layout, or the scroll bar
    // would still match the old sections.
    content_->FitInside();
}

// Keeps a value on one line: each line break character becomes a space, and an empty text becomes
// a single space. The tooltip gets the text as it came, so a value shortened by the ellipsis can
// still be read in full.
void TractPanel::SetValueLabel(wxStaticText* label, const wxString& text) {
    wxString shown = text;
    shown.Replace("\r", " ");
    shown.Replace("\n", " ");
    if (shown.empty())
        shown = " ";
    // Skipping an equal label avoids needless repaints while snapshots keep arriving.
    if (label->GetLabel() == shown)
        return;
    label->SetLabel(shown);
    label->SetToolTip(text);
}

// Reads the colours anew on each call, so it serves both the first display and a later change of
// the system colours.
void TractPanel::ApplyTheme() {
    const wxColour background = Theme::CurrentColour(Theme::Role::WindowBackground);
    const wxColour text = Theme::CurrentColour(Theme::Role::Text);
    SetBackgroundColour(background);
    content_->SetBackgroundColour(background);
    for (wxStaticText* label : detailLabels_)
        label->SetForegroundColour(Theme::CurrentColour(Theme::Role::MutedText));
    for (InspectorUi::FactText* facts : {captureStatus_, filterStatus_}) {
        facts->SetBackgroundColour(background);
        facts->SetForegroundColour(text);
    }
    dendrites_->Control()->ApplyTheme();
    Refresh();
}

void TractPanel::OnTractChoice(wxCommandEvent&) {
    if (updating_)
        return;
    const EngineSnapshot* snapshot = lifecycle_->Snapshot().get();
    // For this game the choice is ignored: selection, rows and listener all stay as they were.
    if (snapshot != nullptr && snapshot->game == GameKind::Creatures2)
        return;
    const int selection = tractChoice_->GetSelection();
    // The reverse of the mapping in ApplySnapshot: item 0, or no item, means no tract, and item 5
    // means tract 4.
    selectedTract_ = selection > 0 ? std::optional<std::int32_t>(selection - 1) : std::nullopt;
    // A dendrite ID is only looked up within its tract, so it must not carry over and select some
    // row of the next one.
    selectedDendrite_ = -1;
    // The panel is brought up to date before the listener is told, so a listener that sends a new
    // snapshot at once meets a finished state.
    Render();
    if (onTractSelected_)
        onTractSelected_(selectedTract_);
}

void TractPanel::OnFilterChanged(wxCommandEvent&) {
    if (!updating_)
        RefreshDendrites();
}

void TractPanel::ClickColumn(int column) {
    // The list reports -1 for a click outside the columns; such a click must not change the sort.
    if (column < 0 || column >= Connections::kDendriteColumns)
        return;
    InspectorUi::ClickSortColumn(column, sortColumn_, ascending_);
    RefreshDendrites();
}

// The event is not skipped, which ends its handling here and keeps the table's own sort from
// running as well.
void TractPanel::OnColumnClick(wxListEvent& event) {
    if (!updating_)
        ClickColumn(event.GetColumn());
}

void TractPanel::OnItemSelected(wxListEvent& event) {
    // Skipped even during updates, so the table's own handler still sees each selection.
    event.Skip();
    if (updating_)
        return;
    // Stores the ID and not the item, which lets Show find the dendrite again after the rows have
    // moved.
    if (const BrainDump::Dendrite* dendrite = dendrites_->DendriteAt(event.GetIndex()))
        selectedDendrite_ = dendrite->id;
}

// Gathers both ends of the clicked dendrite before the menu opens, as the rows can change while it
// is up. Gives nothing without a dendrite, a current tract or a listener, and then no menu
// appears.
std::optional<TractPanel::Inspection> TractPanel::PrepareInspection(long item) {
    const BrainDump::Dendrite* dendrite = dendrites_->DendriteAt(item);
    const std::shared_ptr<const EngineSnapshot>& snapshot = lifecycle_->Snapshot();
    const BrainDump::Tract* current = Connections::CurrentTract(snapshot.get(), selectedTract_);
    if (dendrite == nullptr || current == nullptr || !onInspectNeuron)
        return std::nullopt;
    Inspection inspection{snapshot, current->source.lobe, dendrite->sourceNeuron, current->destination.lobe,
                          dendrite->destinationNeuron};
    // Selects the clicked row, so the user can see which dendrite the menu is about. updating_ is
    // not set here, so the selection handler can remember its ID.
    dendrites_->Control()->GetList()->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                                   wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    return inspection;
}

// Runs after the menu has closed. Choice 0 is the source and 1 the destination; any other value
// means that nothing was picked.
void TractPanel::FinishInspection(const Inspection& inspection, int choice) {
    const EngineSnapshot* now = lifecycle_->Snapshot().get();
    if (now == nullptr || inspection.snapshot == nullptr || (choice != 0 && choice != 1) || !onInspectNeuron)
        return;
    // Snapshots may have arrived while the menu was open. The neuron numbers are used only if
    // generation and captured are unchanged and the world has not gone back: a menu opened at tick
    // 500 is still honoured at tick 520, but not at 480.
    if (now->generation != inspection.snapshot->generation ||
        now->captured != inspection.snapshot->captured ||
        now->creature.worldTick < inspection.snapshot->creature.worldTick)
        return;
    if (choice == 0)
        onInspectNeuron(inspection.sourceLobe, inspection.sourceNeuron);
    else
        onInspectNeuron(inspection.destinationLobe, inspection.destinationNeuron);
}

void TractPanel::OnItemRightClick(wxListEvent& event) {
    const std::optional<Inspection> inspection = PrepareInspection(event.GetIndex());
    if (!inspection)
        return;
    wxMenu menu;
    // Reserves two adjacent IDs, so the destination entry can use sourceId + 1. Both are given
    // back once the menu has closed.
    const int sourceId = wxWindow::NewControlId(2);
    menu.Append(sourceId, "Inspect source neuron");
    menu.Append(sourceId + 1, "Inspect destination neuron");
    // Waits until the menu closes while events are still handled. Closing it without a choice
    // returns neither ID, which becomes -1 below.
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    wxWindow::UnreserveControlId(sourceId, 2);
    FinishInspection(*inspection, chosen == sourceId ? 0 : (chosen == sourceId + 1 ? 1 : -1));
}

void TractPanel::OnSysColourChanged(wxSysColourChangedEvent& event) {
    ApplyTheme();
    // Lets the default handling go on, which passes the colour change to the child windows.
    event.Skip();
}
