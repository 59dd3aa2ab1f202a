// The Body tab's construction, its snapshot hand-over with the resets of a new creature, and its
// handlers.
#include "ui/tabs/body/BodyPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/body/BodyLists.h"
#include "ui/tabs/body/BodyPanelImpl.h"
#include "ui/tabs/body/ChemicalRules.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/PageWheel.h"
#include "ui/widgets/WrappedText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

namespace {

constexpr int kWideLayoutWidth = 900; // DIP: narrower, the two columns stack

// The columns appear in the order given, each with a flag for right alignment. The parent window
// owns the list and deletes it.
Body::TextList* MakeList(wxWindow* parent, const char* name, int minHeight,
                         std::initializer_list<std::pair<const char*, bool>> columns) {
    auto* list = new Body::TextList(parent, name);
    // A minimum width of 0 lets the list shrink with its column, while the height keeps it usable
    // in a scrolled page.
    list->SetMinSize(wxSize(0, parent->FromDIP(minHeight)));
    int column = 0;
    for (const auto& [title, right] : columns)
        list->InsertColumn(column++, title, right ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                           wxLIST_AUTOSIZE_USEHEADER);
    return list;
}

// With no minimum width from their contents, the two panels have equal claims and share the width
// evenly when they stand side by side.
wxWindow* MakeColumnPanel(wxWindow* parent) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    panel->SetMinSize(wxSize(0, -1));
    return panel;
}

// The two data tables differ in follow alone: true for the injections, false for the sources.
InspectorUi::DataTableOptions TableOptions(bool follow) {
    InspectorUi::DataTableOptions options;
    options.filter = false;
    options.follow = follow;
    options.emptyText = "Select a chemical";
    options.showStatus = true;
    options.sortable = true;
    options.filterHint = "Filter";
    return options;
}

} // namespace

// Impl is made after the wxPanel base, since it creates its controls as children of this window.
// Its constructor also makes the lifecycle that ApplyTheme uses.
BodyPanel::BodyPanel(wxWindow* parent, LocusHandler onLocusQuery)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel"),
      impl_(std::make_unique<Impl>(this, std::move(onLocusQuery))) {
    SetName("Body");
    ApplyTheme();
}

BodyPanel::~BodyPanel() {
    // No handler may reach the main window while the children go.
    impl_->updating = true;
    // The callbacks are emptied before anything is destroyed, so an event sent during destruction
    // finds nothing to call.
    impl_->onLocusQuery = nullptr;
    impl_->onChemicalSelected = nullptr;
    impl_->sendCommand = nullptr;
    // From here on Snapshot() returns null, so a late handler sees no creature.
    impl_->lifecycle.reset();
    // The controls' handlers are bound to Impl, so the children have to go while it still exists.
    // Left to the base class, they would be destroyed after impl_.
    DestroyChildren();
}

void BodyPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    wxASSERT_MSG(wxIsMainThread(), "Body snapshots must be applied on the UI thread");
    impl_->SetSnapshot(std::move(snapshot));
}

// An empty sender is accepted and counts as having none. The controls are refreshed because their
// state is worked out from this among other things.
void BodyPanel::SetCommandSender(CommandSender sender) {
    impl_->sendCommand = std::move(sender);
    impl_->UpdateCommandControls();
}

void BodyPanel::SetChemicalSelectionHandler(std::function<void()> handler) {
    impl_->onChemicalSelected = std::move(handler);
}

void BodyPanel::SetShowInGameHandler(std::function<void(unsigned)> handler) {
    impl_->onShowInGame = std::move(handler);
}

void BodyPanel::ApplyTheme() {
    impl_->lifecycle->ApplyTheme();
}

// An empty result means that no locus is chosen.
std::optional<LocusQuery> BodyPanel::CurrentLocusQuery() const {
    return impl_->locusQuery;
}

std::optional<unsigned> BodyPanel::SelectedChemical() const {
    return impl_->selectedChemical;
}

// The reference points into Impl and is valid as long as the panel is; the values go on changing
// with later renderings.
const BodyPanel::Counters& BodyPanel::RenderCounters() const {
    return impl_->counters;
}

bool BodyPanel::WideLayout() const {
    return impl_->wideLayout;
}

// The probe has to give screen coordinates. An empty one brings back the real mouse position.
void BodyPanel::SetPointerProbe(std::function<wxPoint()> probe) {
    impl_->pointerPosition = std::move(probe);
}

// The order matters: events are bound to controls that must exist, and the first Render runs
// before there is a lifecycle, so rendering has to cope with a null snapshot. The lifecycle comes
// last because it is given a callback that renders.
BodyPanel::Impl::Impl(BodyPanel* panel, LocusHandler locusHandler)
    : owner(panel), onLocusQuery(std::move(locusHandler)) {
    BuildControls();
    BindEvents();
    Render();
    lifecycle = std::make_unique<Tabs::TabLifecycle>(owner, Tabs::LifecycleOptions{}, [this] { Render(); });
}

// Null before the lifecycle is made, after the destructor has reset it, and while it holds no
// snapshot. The pointer is borrowed from the lifecycle, so fetch it again in each handler instead
// of storing it.
const EngineSnapshot* BodyPanel::Impl::Snapshot() const {
    return lifecycle ? lifecycle->Snapshot().get() : nullptr;
}

// The window is created with an empty label for the sake of the font order below. As it may shrink
// to no width and then cuts its text with an ellipsis, the tooltip carries the label in full.
wxStaticText* BodyPanel::Impl::MakeStaticText(wxWindow* parent, const wxString& label, bool heading) {
    auto* text = new wxStaticText(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                  wxST_ELLIPSIZE_END, "staticText");
    // The font goes first, so that the label is measured in it.
    if (heading)
        text->SetFont(parent->GetFont().Bold().Scaled(1.2f));
    text->SetLabel(label);
    text->SetMinSize(wxSize(0, -1));
    text->SetToolTip(label);
    return text;
}

// Builds the panel from the outside in: a scrolled page, the summary across its width, then the
// organ column and the chemical column in one sizer whose direction OnSize changes.
void BodyPanel::Impl::BuildControls() {
    const auto dip = [this](int value) { return owner->FromDIP(value); };
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    scrolled = new wxScrolledWindow(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL, "panel");
    // A horizontal rate of 0 leaves the page scrolling up and down only, so the columns have to
    // fit its width.
    scrolled->SetScrollRate(0, dip(12));
    panelSizer->Add(scrolled, 1, wxEXPAND);
    owner->SetSizer(panelSizer);

    auto* content = new wxBoxSizer(wxVERTICAL);
    summary = new InspectorUi::FactText(scrolled, {{wxString(), "Waiting for creature data"}});
    summary->SetName("Body summary");
    content->Add(summary, 0, wxEXPAND | wxBOTTOM, dip(14));

    columnsSizer = new wxBoxSizer(wxHORIZONTAL);
    organPanel = MakeColumnPanel(scrolled);
    auto* organs = new wxBoxSizer(wxVERTICAL);
    organs->Add(MakeStaticText(organPanel, "Organs", true), 0, wxEXPAND | wxBOTTOM, dip(8));
    organList = MakeList(organPanel, "Organs", 130,
                         {{"Organ index", false},
                          {"Short-term life force (%)", true},
                          {"Long-term life force (%)", true},
                          {"ATP cost", true}});
    // The proportions 2 here and 3 for the value list below share the height left by the headings:
    // 500 pixels become 200 and 300, as long as the minimum heights allow it.
    organs->Add(organList, 2, wxEXPAND | wxBOTTOM, dip(12));
    organValuesHeading = MakeStaticText(organPanel, "Select an organ", true);
    organs->Add(organValuesHeading, 0, wxEXPAND | wxBOTTOM, dip(8));
    organValueList = MakeList(organPanel, "Organ values", 200,
                              {{"Value", false}, {"Reading", true}, {"Meaning / units", false}});
    organs->Add(organValueList, 3, wxEXPAND);
    organPanel->SetSizer(organs);
    // The right border is the gap between the columns. The organ column has to be added first,
    // because OnSize moves this gap by changing item 0 of the sizer.
    columnsSizer->Add(organPanel, 1, wxEXPAND | wxRIGHT, dip(18));

    wxWindow* chemicalPanel = MakeColumnPanel(scrolled);
    auto* chemicals = new wxBoxSizer(wxVERTICAL);
    locusHeading = MakeStaticText(chemicalPanel, "Read-only locus", true);
    chemicals->Add(locusHeading, 0, wxEXPAND | wxBOTTOM, dip(8));
    locusChoice = new wxChoice(chemicalPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                               wxDefaultValidator, "Locus selection");
    // "None" takes position 0, so the table's entry n stands at position n + 1; OnLocusChoice
    // subtracts the one again.
    locusChoice->Append("None");
    for (const Body::LocusRow& row : Body::kLocusTable)
        locusChoice->Append(wxString::FromUTF8(row.label));
    locusChoice->SetSelection(0);
    locusChoice->SetMinSize(wxSize(0, -1));
    chemicals->Add(locusChoice, 0, wxEXPAND | wxBOTTOM, dip(6));
    locusValue = new InspectorUi::FactText(chemicalPanel, {});
    locusValue->SetName("Locus value");
    chemicals->Add(locusValue, 0, wxEXPAND | wxBOTTOM, dip(4));
    locusDescription = MakeStaticText(chemicalPanel, wxString(), false);
    chemicals->Add(locusDescription, 0, wxEXPAND | wxBOTTOM, dip(14));

    auto* headingRow = new wxBoxSizer(wxHORIZONTAL);
    headingRow->Add(MakeStaticText(chemicalPanel, "Chemicals", true), 1, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                    dip(8));
    showZeroChemicals =
        new wxCheckBox(chemicalPanel, wxID_ANY, "Show zero concentrations", wxDefaultPosition, wxDefaultSize,
                       0, wxDefaultValidator, "Include zero chemical concentrations");
    headingRow->Add(showZeroChemicals, 0, wxALIGN_CENTER_VERTICAL);
    chemicals->Add(headingRow, 0, wxEXPAND | wxBOTTOM, dip(8));

    chemicalSearch = new wxSearchCtrl(chemicalPanel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                      0, wxDefaultValidator, "Chemical search");
    chemicalSearch->SetDescriptiveText("Filter by chemical name or index");
    chemicalSearch->ShowCancelButton(true);
    chemicals->Add(chemicalSearch, 0, wxEXPAND | wxBOTTOM, dip(8));
    // RenderChemicals writes by column number, so index, name and concentration have to stay
    // columns 0, 1 and 2.
    chemicalList = MakeList(chemicalPanel, "Chemical values", 220,
                            {{"Index", false}, {"Name", false}, {"Concentration", true}});
    chemicals->Add(chemicalList, 3, wxEXPAND | wxBOTTOM, dip(8));

    auto* setRow = new wxBoxSizer(wxHORIZONTAL);
    setLabel = new wxStaticText(chemicalPanel, wxID_ANY, "Set selected chemical to", wxDefaultPosition,
                                wxDefaultSize, 0, "staticText");
    setRow->Add(setLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(6));
    // With wxTE_PROCESS_ENTER the box sends the Enter event that BindEvents ties to the set
    // command.
    concentrationText = new wxTextCtrl(chemicalPanel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                       wxTE_PROCESS_ENTER, wxDefaultValidator, "New chemical concentration");
    // Wide enough for "0.000000" in the box's own font, plus 16 DIP for its edges.
    concentrationText->SetMinSize(wxSize(concentrationText->GetTextExtent("0.000000").x + dip(16), -1));
    setRow->Add(concentrationText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(6));
    setButton = new wxButton(chemicalPanel, wxID_ANY, "Set", wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "Set chemical concentration");
    setRow->Add(setButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(10));
    commandNote = MakeStaticText(chemicalPanel, wxString(), false);
    commandNote->SetName("Chemical change note");
    // The note takes what is left of the row and may shrink to nothing, so a long text is cut
    // short instead of pushing the button away.
    setRow->Add(commandNote, 1, wxALIGN_CENTER_VERTICAL);
    chemicals->Add(setRow, 0, wxEXPAND | wxBOTTOM, dip(14));

    injectionsHeading = MakeStaticText(chemicalPanel, "Recent injections", true);
    chemicals->Add(injectionsHeading, 0, wxEXPAND | wxBOTTOM, dip(4));
    injectionStatus = new InspectorUi::FactText(chemicalPanel, {});
    injectionStatus->SetName("Chemical injection status");
    chemicals->Add(injectionStatus, 0, wxEXPAND | wxBOTTOM, dip(6));
    injectionTable = new InspectorUi::DataTable(chemicalPanel, "Chemical injections",
                                                {{"BioTick", true, {}},
                                                 {"Amount", true, {}},
                                                 {"Result", true, {}},
                                                 {"Source", false, {}},
                                                 {"Detail", false, {}}},
                                                TableOptions(true));
    injectionTable->SetMinSize(wxSize(0, dip(160)));
    chemicals->Add(injectionTable, 2, wxEXPAND | wxBOTTOM, dip(4));
    injectionNote = new InspectorUi::WrappedText(
        chemicalPanel,
        "On C2 engines reporting VRSN 45, this list may include the previous creature's injections.");
    chemicals->Add(injectionNote, 0, wxEXPAND);

    sourcesHeading = MakeStaticText(chemicalPanel, "Chemical sources", true);
    chemicals->Add(sourcesHeading, 0, wxEXPAND | wxBOTTOM, dip(4));
    sourceStatus = new InspectorUi::FactText(chemicalPanel, {});
    sourceStatus->SetName("Chemical source status");
    chemicals->Add(sourceStatus, 0, wxEXPAND | wxBOTTOM, dip(6));
    sourceTable = new InspectorUi::DataTable(
        chemicalPanel, "Chemical sources",
        {{"Source", false, {}},
         {"Since last sample", true, {}},
         {"Total", true,
          "Net change in concentration from this source since the game started recording this creature."},
         {"Changes", true, {}},
         {"Ticks since last change", true, {}}},
        TableOptions(false));
    sourceTable->SetMinSize(wxSize(0, dip(160)));
    chemicals->Add(sourceTable, 2, wxEXPAND | wxBOTTOM, dip(4));
    chemicalPanel->SetSizer(chemicals);
    columnsSizer->Add(chemicalPanel, 1, wxEXPAND);

    content->Add(columnsSizer, 1, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(content, 1, wxEXPAND | wxALL, dip(18));
    scrolled->SetSizer(outer);

    // The fitters are made once their lists have columns, and are kept because later renderings
    // ask them to refit.
    organListFitter = std::make_unique<InspectorUi::ColumnFitter>(organList);
    organValueListFitter = std::make_unique<InspectorUi::ColumnFitter>(organValueList);
    chemicalListFitter = std::make_unique<InspectorUi::ColumnFitter>(chemicalList);

    // Without a provider the menu offers copying alone.
    Body::EnableRowMenu(organList, nullptr);
    Body::EnableRowMenu(organValueList, nullptr);
    // The provider runs at each opening of the menu, so its answer fits the state the
    // concentration box is in at that moment.
    Body::EnableRowMenu(chemicalList, [this] { return EditConcentrationActivation(); });
    // The handler is looked up at the time of the click, because SetShowInGameHandler can be
    // called only after the panel has been built.
    injectionTable->showAgentInGame = [this](std::uint32_t agent) {
        if (onShowInGame)
            onShowInGame(agent);
    };
}

void BodyPanel::Impl::BindEvents() {
    // The lists fill most of the scrolled page: past their ends the wheel scrolls the page. The locus
    // choice would change its locus with every turn that passes over it.
    for (wxWindow* list :
         {static_cast<wxWindow*>(locusChoice), static_cast<wxWindow*>(organList),
          static_cast<wxWindow*>(organValueList), static_cast<wxWindow*>(chemicalList),
          static_cast<wxWindow*>(injectionTable->GetList()), static_cast<wxWindow*>(sourceTable->GetList())})
        InspectorUi::PassWheelToPageAtEnds(list);
    // These handlers are bound to this Impl without being unbound later; the destructor's order of
    // steps rests on that.
    organList->Bind(wxEVT_LIST_ITEM_SELECTED, &Impl::OnOrganItemSelected, this);
    locusChoice->Bind(wxEVT_CHOICE, &Impl::OnLocusChoiceEvent, this);
    chemicalList->Bind(wxEVT_LIST_ITEM_SELECTED, &Impl::OnChemicalItemSelected, this);
    chemicalList->Bind(wxEVT_LIST_ITEM_ACTIVATED, &Impl::OnChemicalActivated, this);
    chemicalSearch->Bind(wxEVT_TEXT, &Impl::OnSearchText, this);
    chemicalSearch->Bind(wxEVT_SEARCHCTRL_CANCEL_BTN, &Impl::OnSearchCancel, this);
    showZeroChemicals->Bind(wxEVT_CHECKBOX, &Impl::OnShowZero, this);
    // The button and Enter in the box share one handler, so both ways of sending go through the
    // same checks.
    setButton->Bind(wxEVT_BUTTON, &Impl::OnSetCommand, this);
    concentrationText->Bind(wxEVT_TEXT_ENTER, &Impl::OnSetCommand, this);
    concentrationText->Bind(wxEVT_TEXT, &Impl::OnConcentrationEdited, this);
    concentrationText->Bind(wxEVT_LEFT_DOWN, &Impl::OnConcentrationClick, this);
    concentrationText->Bind(wxEVT_SET_FOCUS, &Impl::OnConcentrationFocus, this);
    // The list's rows and header are child windows of its own: the pointer leaves through them.
    chemicalList->Bind(wxEVT_LEAVE_WINDOW, &Impl::OnChemicalListLeave, this);
    for (wxWindow* child : chemicalList->GetChildren())
        child->Bind(wxEVT_LEAVE_WINDOW, &Impl::OnChemicalListLeave, this);
    owner->Bind(wxEVT_SIZE, &Impl::OnPanelSize, this);
}

void BodyPanel::Impl::OnOrganItemSelected(wxListEvent& event) {
    event.Skip();
    // Ignores selections the panel makes itself while it rewrites the list.
    if (updating)
        return;
    // The organ is identified by the number its row carries, not by the row's position.
    selectedOrgan = static_cast<unsigned>(organList->RowData(event.GetIndex()));
    RenderOrganValues();
}

void BodyPanel::Impl::OnLocusChoiceEvent(wxCommandEvent&) {
    OnLocusChoice();
}

void BodyPanel::Impl::OnChemicalItemSelected(wxListEvent& event) {
    event.Skip();
    OnChemicalSelected(event.GetIndex());
}

// A double click or Enter on a row leads to the concentration box, or does nothing while the box
// is disabled.
void BodyPanel::Impl::OnChemicalActivated(wxListEvent&) {
    FocusConcentration();
}

void BodyPanel::Impl::OnSearchText(wxCommandEvent&) {
    if (!updating)
        RenderChemicals();
}

void BodyPanel::Impl::OnSearchCancel(wxCommandEvent&) {
    // SetValue sends a text event, unlike ChangeValue, so OnSearchText redraws the list and no
    // call is needed here.
    if (!updating)
        chemicalSearch->SetValue(wxString());
}

void BodyPanel::Impl::OnShowZero(wxCommandEvent&) {
    RenderChemicals();
}

void BodyPanel::Impl::OnSetCommand(wxCommandEvent&) {
    SetChemical();
}

// Typing after a refused value takes the refusal off the note. Without a refusal there is nothing
// to refresh, so most keystrokes end at the test.
void BodyPanel::Impl::OnConcentrationEdited(wxCommandEvent& event) {
    event.Skip();
    if (rejection.empty())
        return;
    // Cleared before the refresh, which builds the note from this text among others.
    rejection.clear();
    UpdateCommandControls();
}

// A click into the box that gives it the focus selects the value shown, so that typing replaces it;
// a click into the box that has the focus places the cursor as usual.
void BodyPanel::Impl::OnConcentrationClick(wxMouseEvent& event) {
    if (concentrationText->HasFocus() || !concentrationText->IsEnabled()) {
        event.Skip();
        return;
    }
    // The event is not passed on in this case: the box's own handling of the click would place the
    // cursor and undo the selection.
    concentrationText->SetFocus();
    concentrationText->SelectAll();
}

void BodyPanel::Impl::OnConcentrationFocus(wxFocusEvent& event) {
    event.Skip();
    // The selection waits until the box has finished its own focus handling, which may still move
    // the cursor. By then the focus can have gone elsewhere, hence the test inside. The call is
    // queued on the box itself, so it is dropped if the box is destroyed first.
    concentrationText->CallAfter([text = concentrationText] {
        if (text->HasFocus())
            text->SelectAll();
    });
}

// Moving between the list's header and its rows sends a leave event too, so the pointer's position
// is checked before the list is allowed to catch up.
void BodyPanel::Impl::OnChemicalListLeave(wxMouseEvent& event) {
    event.Skip();
    // The rows kept under the pointer catch up with the reading once it has gone.
    if (rowsKept && !updating && !PointerOverChemicals())
        RenderChemicals(true);
}

void BodyPanel::Impl::OnPanelSize(wxSizeEvent& event) {
    OnSize();
    // Passed on after OnSize, so further handling of the new size works with the new arrangement.
    event.Skip();
}

// A different creature key clears all that belongs to the old creature, the selected chemical and
// its command included. The smaller reset is for the same key with a Creatures 2 snapshot while a
// locus is chosen: the organ, the locus and the search go, and the chemical stays.
void BodyPanel::Impl::SetSnapshot(std::shared_ptr<const EngineSnapshot> next) {
    const std::optional<Body::CreatureKey> key = Body::KeyOf(next.get());
    const bool full = key != creatureKey;
    // Reads next, so it has to come before the snapshot is moved into the lifecycle.
    const bool partial = !full && next && next->game == GameKind::Creatures2 && locusQuery.has_value();
    // Noted before the reset, since the test at the end needs to know whether a locus was given
    // up.
    const bool hadLocus = locusQuery.has_value();
    if (full || partial) {
        selectedOrgan.reset();
        locusQuery.reset();
        locusChoice->SetSelection(0);
        // ChangeValue sends no text event; SetValue would redraw the list here while the old
        // snapshot is still in place.
        chemicalSearch->ChangeValue(wxString());
        if (full) {
            selectedChemical.reset();
            concentrationText->ChangeValue(wxString());
            lastCommandChemical.reset();
            commandStatus.clear();
            lastCommandId = 0;
            rejection.clear();
        }
    }
    // Has to be set before the hand-over, because a rendering started by it compares this key with
    // the one the list was filled for, and so does not hold on to another creature's rows.
    creatureKey = key;
    lifecycle->SetSnapshot(std::move(next));
    // Told last, when the panel already holds its new state; the empty value says that no locus is
    // wanted any more.
    if ((full || partial) && hadLocus && onLocusQuery)
        onLocusQuery(std::nullopt);
}

void BodyPanel::Impl::OnLocusChoice() {
    if (updating)
        return;
    const EngineSnapshot* shown = Snapshot();
    // Until there is a snapshot, the game the layout was made for decides.
    const GameKind game = shown != nullptr ? shown->game : layout.game;
    // A locus cannot be chosen for Creatures 2; the choice leaves the current query as it is.
    if (game == GameKind::Creatures2)
        return;
    const int item = locusChoice->GetSelection();
    // Position 3 gives entry 2 of the table. Position 0, which is "None", and the -1 of an empty
    // selection both clear the query; testing for 1 first keeps a -1 out of the unsigned cast.
    if (item >= 1 && static_cast<std::size_t>(item) <= Body::kLocusTable.size())
        locusQuery = Body::kLocusTable[static_cast<std::size_t>(item - 1)].query;
    else
        locusQuery.reset();
    RenderLocus();
    // Called after the panel's own state and display are up to date, so a handler that asks for
    // CurrentLocusQuery gets the new one.
    if (onLocusQuery)
        onLocusQuery(locusQuery);
}

void BodyPanel::Impl::OnChemicalSelected(long item) {
    if (updating || item < 0)
        return;
    // Filtering and hidden zeros shift the rows, so the chemical comes from the row's number and
    // not from its position.
    const auto chemical = static_cast<unsigned>(chemicalList->RowData(item));
    // Selecting the same chemical again changes nothing, so a value being typed into the box is
    // not overwritten.
    if (selectedChemical == chemical)
        return;
    selectedChemical = chemical;
    // The refusal was about a value typed for the chemical selected before.
    rejection.clear();
    const EngineSnapshot* shown = Snapshot();
    if (shown != nullptr && shown->creature.valid) {
        // A chemical beyond the end of the creature's list is taken to have level 0.
        const float level =
            chemical < shown->creature.chemicals.size() ? shown->creature.chemicals[chemical] : 0.0f;
        // Set without a text event, so that filling the box is not taken for an edit by the user.
        concentrationText->ChangeValue(Body::LevelText(shown->game, level));
    }
    // The selection is stored first, then the parts that depend on it are redrawn, and the handler
    // outside the panel comes last, so it finds the new chemical in SelectedChemical.
    RenderInjections();
    RenderChemicalSources();
    UpdateCommandControls();
    if (onChemicalSelected)
        onChemicalSelected();
}

void BodyPanel::Impl::FocusConcentration() {
    if (!concentrationText->IsEnabled())
        return;
    concentrationText->SetFocus();
    concentrationText->SelectAll();
}

InspectorUi::DataActivation BodyPanel::Impl::EditConcentrationActivation() {
    // An empty action makes BuildRowMenu leave the edit item and its separator out.
    if (!concentrationText->IsEnabled())
        return {};
    return {"Edit concentration", [this] { FocusConcentration(); }};
}

void BodyPanel::Impl::OnSize() {
    // At 899 DIP the columns stack, at 900 they stand side by side. Where a DIP is 1.5 pixels, the
    // limit is 1350 pixels.
    const bool wide = owner->GetClientSize().x >= owner->FromDIP(kWideLayoutWidth);
    // Most size events do not cross the limit and end here, without a new layout.
    if (wide == wideLayout)
        return;
    wideLayout = wide;
    columnsSizer->SetOrientation(wide ? wxHORIZONTAL : wxVERTICAL);
    if (wxSizerItem* first = columnsSizer->GetItem(static_cast<std::size_t>(0))) {
        // SetFlag replaces all flags, so wxEXPAND has to be given again. The gap lies on the side
        // facing the other column: on the right when side by side, below when stacked.
        first->SetFlag(wxEXPAND | (wide ? wxRIGHT : wxBOTTOM));
        first->SetBorder(owner->FromDIP(18));
    }
    // The scrolled area's room grows to the new arrangement first: laid out at the old one's, the
    // columns stacked below each other would squeeze their tables to a few pixels.
    Relayout();
    owner->Layout();
}
