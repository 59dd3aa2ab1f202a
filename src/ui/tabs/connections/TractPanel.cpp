#include "ui/tabs/connections/TractPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/connections/DendriteRules.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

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

const std::array<const char*, 3> kEndpointRows{"Lobe", "Neurons", "Dendrites per neuron per pass"};
const std::array<const char*, 3> kEndpointSuffixes{" lobe", " neurons", " dendrites per pass"};

wxStaticText* BoldHeading(wxWindow* parent, const wxString& text) {
    // The font goes first: a label set before it would be measured in the normal weight and clipped.
    auto* heading = new wxStaticText(parent, wxID_ANY, wxString());
    heading->SetFont(parent->GetFont().Bold());
    heading->SetLabel(text);
    heading->SetMinSize(heading->GetTextExtent(text) + wxSize(heading->FromDIP(2), 0));
    return heading;
}

} // namespace

TractPanel::TractPanel(wxWindow* parent, TractSelected tractSelected)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel"),
      onTractSelected(std::move(tractSelected)) {
    BuildControls();
    lifecycle = std::make_unique<Tabs::TabLifecycle>(this, Tabs::LifecycleOptions{}, [this] { Render(); });
    Render();
    Bind(wxEVT_SYS_COLOUR_CHANGED, &TractPanel::OnSysColourChanged, this);
    ApplyTheme();
}

TractPanel::~TractPanel() {
    updating = true;
    onTractSelected = nullptr;
    lifecycle.reset();
    DestroyChildren();
}

wxSizer* TractPanel::DetailGrid(wxWindow* parent, const std::vector<std::pair<wxString, wxString>>& rows,
                                std::vector<wxStaticText*>& values) {
    auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(12));
    grid->AddGrowableCol(1);
    const int height = GetCharHeight() + FromDIP(5);
    for (const auto& [label, name] : rows) {
        auto* labelText =
            new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
        labelText->SetMinSize(wxSize(-1, height));
        detailLabels.push_back(labelText);
        grid->Add(labelText);
        auto* value = new wxStaticText(parent, wxID_ANY, " ", wxDefaultPosition, wxDefaultSize,
                                       wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, name);
        value->SetMinSize(wxSize(0, height));
        grid->Add(value, 0, wxEXPAND);
        values.push_back(value);
    }
    return grid;
}

void TractPanel::BuildControls() {
    auto* outer = new wxBoxSizer(wxVERTICAL);
    content = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL, "panel");
    content->SetScrollRate(0, FromDIP(12));
    outer->Add(content, 1, wxEXPAND);
    SetSizer(outer);

    const int p = FromDIP(8);
    contentSizer = new wxBoxSizer(wxVERTICAL);

    tractRow = new wxBoxSizer(wxHORIZONTAL);
    tractRow->Add(
        new wxStaticText(content, wxID_ANY, "Tract", wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
        wxALIGN_CENTER_VERTICAL | wxRIGHT, p);
    tractChoice = new wxChoice(content, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                               wxDefaultValidator, "Tract selection");
    tractChoice->Append("None");
    tractChoice->SetSelection(0);
    tractChoice->Disable();
    tractRow->Add(tractChoice, 1, wxEXPAND);
    contentSizer->Add(tractRow, 0, wxEXPAND | wxALL, p);

    captureStatus = new InspectorUi::FactText(content, {});
    captureStatus->SetName("Tract capture status");
    contentSizer->Add(captureStatus, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);

    std::vector<wxStaticText*> order;
    updateSection = new wxBoxSizer(wxVERTICAL);
    updateSection->Add(DetailGrid(content, {{"Update order", "Tract update order"}}, order), 0, wxEXPAND);
    updateOrder = order.front();
    contentSizer->Add(updateSection, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);

    endpointSection = new wxBoxSizer(wxHORIZONTAL);
    const std::array<const char*, 2> headings{"Source", "Destination"};
    const std::array<const char*, 2> prefixes{"Tract source", "Tract destination"};
    for (std::size_t end = 0; end < 2; ++end) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(BoldHeading(content, headings[end]), 0, wxBOTTOM, FromDIP(4));
        std::vector<std::pair<wxString, wxString>> rows;
        for (std::size_t r = 0; r < 3; ++r)
            rows.emplace_back(kEndpointRows[r], wxString(prefixes[end]) + kEndpointSuffixes[r]);
        column->Add(DetailGrid(content, rows, endpointValues[end]), 0, wxEXPAND);
        endpointSection->Add(column, 1, wxEXPAND | (end == 0 ? wxRIGHT : 0), end == 0 ? 2 * p : 0);
    }
    contentSizer->Add(endpointSection, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);

    behaviourSection = new wxBoxSizer(wxVERTICAL);
    behaviourSection->Add(BoldHeading(content, "Behavior"), 0, wxBOTTOM, FromDIP(4));
    behaviourSection->Add(DetailGrid(content,
                                     {{"Random connections and migration", "Tract random connections"},
                                      {"Random dendrite count per neuron", "Tract random count"},
                                      {"Run initialization rule every update", "Tract init rule"}},
                                     behaviourValues),
                          0, wxEXPAND);
    contentSizer->Add(behaviourSection, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);

    filterRow = new wxBoxSizer(wxHORIZONTAL);
    filterRow->Add(new wxStaticText(content, wxID_ANY, "Endpoint neuron ID", wxDefaultPosition, wxDefaultSize,
                                    0, "staticText"),
                   0, wxALIGN_CENTER_VERTICAL | wxRIGHT, p);
    endpointFilter = new wxTextCtrl(content, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "text");
    endpointFilter->SetName("Endpoint neuron filter");
    endpointFilter->SetHint("All neurons");
    endpointFilter->SetMinSize(wxSize(FromDIP(110), -1));
    filterRow->Add(endpointFilter, 1, wxRIGHT, p);
    const wxString choices[] = {"Either end", "Source", "Destination"};
    endpointChoice = new wxChoice(content, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, choices, 0,
                                  wxDefaultValidator, "choice");
    endpointChoice->SetSelection(0);
    filterRow->Add(endpointChoice);
    contentSizer->Add(filterRow, 0, wxEXPAND | wxALL, p);

    filterStatus = new InspectorUi::FactText(content, {});
    filterStatus->SetName("Dendrite filter status");
    contentSizer->Add(filterStatus, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);

    dendrites = std::make_unique<Connections::DendriteTable>(content);
    contentSizer->Add(dendrites->Control(), 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, p);
    content->SetSizer(contentSizer);

    tractChoice->Bind(wxEVT_CHOICE, &TractPanel::OnTractChoice, this);
    endpointFilter->Bind(wxEVT_TEXT, &TractPanel::OnFilterChanged, this);
    endpointChoice->Bind(wxEVT_CHOICE, &TractPanel::OnFilterChanged, this);
    // Bound after the data table's own handlers, so these run first: the tab orders the rows and
    // offers its own menu, and the table's stay unused.
    wxListCtrl* list = dendrites->Control()->GetList();
    list->Bind(wxEVT_LIST_COL_CLICK, &TractPanel::OnColumnClick, this);
    list->Bind(wxEVT_LIST_ITEM_SELECTED, &TractPanel::OnItemSelected, this);
    list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &TractPanel::OnItemRightClick, this);
}

void TractPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    wxASSERT_MSG(wxIsMainThread(), "Tract snapshots must be applied on the UI thread");
    if (snapshot == lifecycle->Snapshot())
        return;
    ApplySnapshot(snapshot);
    lifecycle->SetSnapshot(std::move(snapshot));
}

void TractPanel::ApplySnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    const EngineSnapshot* previous = lifecycle->Snapshot().get();
    if (!Connections::SameCreature(previous, snapshot.get())) {
        selectedTract.reset();
        selectedDendrite = -1;
        summaries.clear();
        mergedConnections.reset();
        endpointFilter->ChangeValue(wxString());
        endpointChoice->SetSelection(static_cast<int>(EndpointChoice::EitherEnd));
    }
    updating = true;
    const bool offer = Connections::MayOfferTracts(snapshot.get());
    if (!offer ||
        (selectedTract && static_cast<std::size_t>(*selectedTract) >= Connections::TractCount(*snapshot))) {
        selectedTract.reset();
        selectedDendrite = -1;
    }
    if (offer)
        Connections::MergeSummaries(*snapshot, selectedTract, mergedConnections, summaries);
    const std::vector<wxString> items = Connections::TractItems(snapshot.get(), summaries);
    bool same = tractChoice->GetCount() == items.size();
    for (unsigned i = 0; same && i < items.size(); ++i)
        same = tractChoice->GetString(i) == items[i];
    if (!same) {
        tractChoice->Clear();
        wxArrayString strings;
        for (const wxString& item : items)
            strings.Add(item);
        tractChoice->Append(strings);
    }
    const int selection = selectedTract ? *selectedTract + 1 : 0;
    if (tractChoice->GetSelection() != selection)
        tractChoice->SetSelection(selection);
    tractChoice->Enable(offer && Connections::TractCount(*snapshot) > 0);
    updating = false;
}

void TractPanel::Render() {
    const EngineSnapshot* snapshot = lifecycle ? lifecycle->Snapshot().get() : nullptr;
    const BrainDump::Tract* current = Connections::CurrentTract(snapshot, selectedTract);
    captureStatus->SetFacts(Connections::CaptureStatus(snapshot, selectedTract));
    if (current != nullptr) {
        const Connections::BehaviourTexts behaviour = Connections::BehaviourText(*current);
        SetValueLabel(updateOrder, behaviour.updateOrder);
        for (std::size_t end = 0; end < 2; ++end) {
            const Connections::EndpointTexts texts = Connections::EndpointText(*snapshot, *current, end == 1);
            SetValueLabel(endpointValues[end][0], texts.lobe);
            SetValueLabel(endpointValues[end][1], texts.neurons);
            SetValueLabel(endpointValues[end][2], texts.perPass);
        }
        SetValueLabel(behaviourValues[0], behaviour.randomConnections);
        SetValueLabel(behaviourValues[1], behaviour.randomCount);
        SetValueLabel(behaviourValues[2], behaviour.initRule);
    }
    endpointFilter->Enable(current != nullptr);
    endpointChoice->Enable(current != nullptr);
    RefreshDendrites();
}

void TractPanel::RefreshDendrites() {
    const std::shared_ptr<const EngineSnapshot> snapshot = lifecycle ? lifecycle->Snapshot() : nullptr;
    const BrainDump::Tract* current = Connections::CurrentTract(snapshot.get(), selectedTract);
    const Connections::EndpointFilter filter = Connections::ParseEndpointFilter(endpointFilter->GetValue());
    updating = true;
    std::vector<std::uint32_t> rows;
    const BrainDump::Tract* shown = filter.valid ? current : nullptr;
    if (shown != nullptr) {
        rows = Connections::FilterDendrites(*shown, filter,
                                            static_cast<EndpointChoice>(endpointChoice->GetSelection()));
        Connections::SortDendriteRows(rows, *shown, sortColumn, ascending);
    }
    dendrites->Show(snapshot, shown, std::move(rows), selectedDendrite);
    updating = false;
    filterStatus->SetFacts(
        Connections::FilterStatus(filter, current, dendrites->RowCount(), sortColumn, ascending));
    UpdateLayoutState(current);
}

void TractPanel::UpdateLayoutState(const BrainDump::Tract* current) {
    const int state = Connections::LayoutState(lifecycle ? lifecycle->Snapshot().get() : nullptr, current);
    if (state == layoutState)
        return;
    layoutState = state;
    contentSizer->Show(tractRow, state != 1, true);
    contentSizer->Show(filterRow, state != 1, true);
    filterStatus->Show(state != 1);
    dendrites->Control()->Show(state != 1);
    contentSizer->Show(updateSection, state == 2, true);
    contentSizer->Show(endpointSection, state == 2, true);
    contentSizer->Show(behaviourSection, state == 2, true);
    content->Layout();
    content->FitInside();
}

void TractPanel::SetValueLabel(wxStaticText* label, const wxString& text) {
    wxString shown = text;
    shown.Replace("\r", " ");
    shown.Replace("\n", " ");
    if (shown.empty())
        shown = " ";
    if (label->GetLabel() == shown)
        return;
    label->SetLabel(shown);
    label->SetToolTip(text);
}

void TractPanel::ApplyTheme() {
    const wxColour background = Theme::CurrentColour(Theme::Role::WindowBackground);
    const wxColour text = Theme::CurrentColour(Theme::Role::Text);
    SetBackgroundColour(background);
    content->SetBackgroundColour(background);
    for (wxStaticText* label : detailLabels)
        label->SetForegroundColour(Theme::CurrentColour(Theme::Role::MutedText));
    for (InspectorUi::FactText* facts : {captureStatus, filterStatus}) {
        facts->SetBackgroundColour(background);
        facts->SetForegroundColour(text);
    }
    dendrites->Control()->ApplyTheme();
    Refresh();
}

void TractPanel::OnTractChoice(wxCommandEvent&) {
    if (updating)
        return;
    const EngineSnapshot* snapshot = lifecycle->Snapshot().get();
    if (snapshot != nullptr && snapshot->game == GameKind::Creatures2)
        return;
    const int selection = tractChoice->GetSelection();
    selectedTract = selection > 0 ? std::optional<std::int32_t>(selection - 1) : std::nullopt;
    selectedDendrite = -1;
    Render();
    if (onTractSelected)
        onTractSelected(selectedTract);
}

void TractPanel::OnFilterChanged(wxCommandEvent&) {
    if (!updating)
        RefreshDendrites();
}

void TractPanel::ClickColumn(int column) {
    if (column < 0 || column >= Connections::kDendriteColumns)
        return;
    if (column == sortColumn) {
        ascending = !ascending;
    } else {
        sortColumn = column;
        ascending = true;
    }
    RefreshDendrites();
}

void TractPanel::OnColumnClick(wxListEvent& event) {
    if (!updating)
        ClickColumn(event.GetColumn());
}

void TractPanel::OnItemSelected(wxListEvent& event) {
    event.Skip();
    if (updating)
        return;
    if (const BrainDump::Dendrite* dendrite = dendrites->DendriteAt(event.GetIndex()))
        selectedDendrite = dendrite->id;
}

std::optional<TractPanel::Inspection> TractPanel::PrepareInspection(long item) {
    const BrainDump::Dendrite* dendrite = dendrites->DendriteAt(item);
    const std::shared_ptr<const EngineSnapshot>& snapshot = lifecycle->Snapshot();
    const BrainDump::Tract* current = Connections::CurrentTract(snapshot.get(), selectedTract);
    if (dendrite == nullptr || current == nullptr || !onInspectNeuron)
        return std::nullopt;
    Inspection inspection{snapshot, current->source.lobe, dendrite->sourceNeuron, current->destination.lobe,
                          dendrite->destinationNeuron};
    dendrites->Control()->GetList()->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                                  wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    return inspection;
}

void TractPanel::FinishInspection(const Inspection& inspection, int choice) {
    const EngineSnapshot* now = lifecycle->Snapshot().get();
    if (now == nullptr || inspection.snapshot == nullptr || (choice != 0 && choice != 1) || !onInspectNeuron)
        return;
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
    const int sourceId = wxWindow::NewControlId(2);
    menu.Append(sourceId, "Inspect source neuron");
    menu.Append(sourceId + 1, "Inspect destination neuron");
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    wxWindow::UnreserveControlId(sourceId, 2);
    FinishInspection(*inspection, chosen == sourceId ? 0 : (chosen == sourceId + 1 ? 1 : -1));
}

void TractPanel::OnSysColourChanged(wxSysColourChangedEvent& event) {
    ApplyTheme();
    event.Skip();
}
