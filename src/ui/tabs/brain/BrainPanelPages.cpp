// The Brain panel's configuration for a game, its Neuron, Lobe and All lobes pages, and the fire and
// set-state commands of the Neuron page. The rows and rules are plain functions (BrainGameConfig,
// NeuronPage, LobePage, NeuronCommands); this file puts them into the controls.
#include "ui/tabs/brain/BrainPanelImpl.h"

#include "labels/NumberFormat.h"
#include "ui/tabs/brain/BrainGameConfig.h"
#include "ui/tabs/brain/LobePage.h"
#include "ui/tabs/brain/NeuronPage.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/FirstLayout.h"
#include "ui/widgets/WrappedText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

using InspectorUi::DataTable;

namespace {

// Text that has not changed is left alone, so rendering the same reading again costs no new
// wrapping.
void SetWrappedText(InspectorUi::WrappedText* control, const wxString& text) {
    if (control->Text() == text)
        return;
    control->SetText(text);
    control->Rewrap();
}

// SetSelection raises no choice event, so the handlers do not run; a caller that needs their
// effect must bring it about itself, as ConfigureForGame does for the map's metric.
void FillChoice(wxChoice* choice, const std::vector<wxString>& items, int selection) {
    choice->Clear();
    for (const wxString& item : items)
        choice->Append(item);
    choice->SetSelection(selection);
}

} // namespace

// Repeated calls with the same game and endpoints return at once and keep the user's choices. A
// real change puts the metric and the line shading back to their defaults.
void BrainPanel::Impl::ConfigureForGame(GameKind game, bool endpoints) {
    const BrainView::GameSetup next{game, endpoints};
    if (next == setup)
        return;
    setup = next;
    // The earlier value is saved, not assumed to be false, so that a call made while notifications
    // are already suppressed leaves them suppressed.
    const bool savedSuppressed = notifySuppressed;
    notifySuppressed = true;
    const BrainView::GameConfiguration config = BrainView::ConfigurationFor(setup);

    FillChoice(metricChoice, config.metricItems, config.defaultMetric);
    // The metric is set before the brain is handed over again, as in OnMetricChoice, because
    // filling the choice did not tell the map.
    map->metric = config.defaultMetric;
    map->SetBrain(map->Brain());
    map->Refresh();

    FillChoice(measureChoice, config.measureItems, 0);
    for (wxCheckBox* check : typeChecks)
        check->Show(config.typeChecksShown);
    activeSourcesCheck->SetLabel(config.activeSourcesLabel);
    // The new label may be wider or narrower, and hidden type boxes free their room, so the
    // panel's cached size is dropped before the layout at the end.
    activeSourcesCheck->GetParent()->InvalidateBestSize();
    activeSourcesCheck->SetToolTip(config.activeSourcesTooltip);
    activeOnly->SetToolTip(config.activeOnlyTooltip);
    // "None" is selected before the choice is disabled; otherwise an earlier mode would stay in
    // force with no way for the user to leave it.
    if (!config.connectionsEnabled)
        connectionsChoice->SetSelection(0);
    connectionsChoice->Enable(config.connectionsEnabled);
    connectionsChoice->SetToolTip(config.connectionsTooltip);
    includeOutgoing->Show(config.includeOutgoingShown);

    std::vector<InspectorUi::DataColumn> columns = BrainView::MakeConnectionColumns(game);
    if (columns.size() != connectionTable->Columns().size()) {
        InspectorUi::DataTableOptions options;
        options.filter = true;
        options.emptyText = "No connections";
        options.showStatus = true;
        options.sortable = true;
        options.filterHint = "Filter";
        // ReplaceTable destroys the old table, so the member must take the returned pointer before
        // it is used again.
        connectionTable =
            ReplaceTable(connectionTable, "Neuron connections", std::move(columns), std::move(options));
    }
    lobePropertiesTable->Show(config.lobePropertiesShown);

    notifySuppressed = savedSuppressed;
    // The pages the user has not opened yet, and the whole tab before its window shows it, have no
    // size of their own yet.
    for (wxWindow* window :
         {static_cast<wxWindow*>(connectionsPage), neuronTable->GetParent(), lobePropertiesTable->GetParent(),
          map->GetParent(), static_cast<wxWindow*>(owner), activeSourcesCheck->GetParent()})
        InspectorUi::LayOutAgain(window);
}

// Puts a new table in the old one's place, with the same parent and callbacks, for when the number
// of columns changes. Rows, sorting and selection are not carried over; the caller fills the new
// table.
DataTable* BrainPanel::Impl::ReplaceTable(DataTable* table, const wxString& name,
                                          std::vector<InspectorUi::DataColumn> columns,
                                          InspectorUi::DataTableOptions options) {
    wxWindow* parent = table->GetParent();
    auto* replacement = new DataTable(parent, name, std::move(columns), std::move(options));
    replacement->onRowSelected = table->onRowSelected;
    replacement->onSelectionCleared = table->onSelectionCleared;
    replacement->activationForRow = table->activationForRow;
    // The swap has to come before Destroy, which takes the old window out of its sizer and would
    // leave no place to fill. Replace keeps the slot's share and margins. Because false stops it
    // searching nested sizers, the table must sit directly in the parent's main sizer.
    if (wxSizer* sizer = parent->GetSizer())
        sizer->Replace(table, replacement, false);
    table->Destroy();
    replacement->ApplyTheme();
    parent->Layout();
    return replacement;
}

void BrainPanel::Impl::RenderNeuronPage() {
    BrainView::NeuronPageContent page = BrainView::BuildNeuronPage(snapshot.get(), selection, setup);
    SetWrappedText(neuronTitle, page.title);
    neuronTable->SetRows(std::move(page.rows), true);
    UpdateCommandControls();
}

// The table is matched to the game's columns before the rows are set, so the cells of the new rows
// meet the right columns.
void BrainPanel::Impl::RenderLobePage() {
    std::vector<InspectorUi::DataColumn> columns = BrainView::LobeGridColumns(setup.game);
    if (columns.size() != lobeNeuronsTable->Columns().size()) {
        InspectorUi::DataTableOptions options;
        options.filter = true;
        options.emptyText = "No neurons";
        options.showStatus = true;
        options.sortable = true;
        options.filterHint = "Filter";
        lobeNeuronsTable =
            ReplaceTable(lobeNeuronsTable, "Lobe neurons", std::move(columns), std::move(options));
    }
    BrainView::LobePageContent page = BrainView::BuildLobePage(
        snapshot.get(), selection, setup, activeOnly->GetValue(), Theme::CurrentColour(Theme::Role::Warning));
    SetWrappedText(lobeTitle, page.title);
    lobeSummary->SetFacts(std::move(page.facts));
    lobeNeuronsTable->SetRows(std::move(page.neuronRows), true);
    if (selection) {
        // Compared before lobeGridSelection is updated below; the other way round, the selection
        // would never count as moved and the table would not scroll to it.
        const bool moved = lobeGridSelection != selection;
        // The row is scrolled to once per selection; later readings only select it again.
        lobeNeuronsTable->SelectRowByKey(
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(selection->neuron)), moved);
        lobeGridSelection = selection;
    }
    lobePropertiesTable->SetRows(std::move(page.propertyRows), true);
}

void BrainPanel::Impl::RenderAllLobesPage() {
    allLobesTable->SetRows(BrainView::AllLobesRows(snapshot.get(), setup), true);
}

// The result borrows the snapshot and the last command by pointer, so use it at once and do not
// keep it beyond a change to either. With no earlier command the pointer is null.
BrainView::CommandInputs BrainPanel::Impl::CommandState() const {
    BrainView::CommandInputs in;
    in.snapshot = snapshot.get();
    in.selection = selection;
    in.game = setup.game;
    in.hasSender = static_cast<bool>(commandSender);
    in.last = lastCommand ? &*lastCommand : nullptr;
    return in;
}

// Compares the wanted visibility with the present one and lays the page out only when a row or the
// note appears or disappears, so ordinary readings do not disturb the page.
void BrainPanel::Impl::UpdateCommandControls() {
    const BrainView::CommandControls controls = BrainView::ComputeCommandControls(CommandState());
    wxSizer* pageSizer = neuronPage->GetSizer();
    bool relayout = false;
    if (pageSizer->IsShown(fireRow) != controls.fireShown) {
        pageSizer->Show(fireRow, controls.fireShown);
        relayout = true;
    }
    if (pageSizer->IsShown(setRow) != controls.setShown) {
        pageSizer->Show(setRow, controls.setShown);
        relayout = true;
    }
    fireButton->Enable(controls.fireEnabled);
    fireStrength->Enable(controls.fireEnabled);
    setButton->Enable(controls.setEnabled);
    stateChoice->Enable(controls.setEnabled);
    stateValue->Enable(controls.setEnabled);
    SetWrappedText(stimulusNote, controls.note);
    if (stimulusNote->IsShown() != controls.noteShown) {
        stimulusNote->Show(controls.noteShown);
        relayout = true;
    }
    if (relayout)
        neuronPage->Layout();
}

void BrainPanel::Impl::SetNote(const wxString& text) {
    SetWrappedText(stimulusNote, text);
}

// Stores the message with the neuron it was meant for, so that later renderings can work out the
// note from it. An id of 0 marks a command the sender did not take.
void BrainPanel::Impl::RecordCommand(std::uint64_t id, const wxString& message) {
    lastCommand = BrainView::LastCommand{selection.value_or(BrainView::Selection{}), id, message};
    SetNote(message);
}

void BrainPanel::Impl::FireNeuron() {
    // The code below dereferences the snapshot and the selection and calls the sender, so this
    // check must stay first.
    if (!BrainView::MaySendCommand(CommandState()))
        return;
    const BrainView::FireRequest request =
        BrainView::MakeFireCommand(*snapshot, *selection, fireStrength->GetValue());
    // A request that cannot be made shows its reason and sends nothing; the last recorded command
    // stays as it was.
    if (!request.command) {
        SetNote(request.error);
        return;
    }
    const std::uint64_t id = commandSender(*request.command);
    RecordCommand(id,
                  id != 0 ? BrainView::FireRequestedText(*request.command) : wxString(BrainView::kBusyText));
}

void BrainPanel::Impl::SetNeuronState() {
    if (!BrainView::MaySendCommand(CommandState()) || setup.game != GameKind::Creatures3)
        return;
    // The typed text is parsed before anything is sent, and text that does not parse leaves its
    // error in the note.
    const BrainView::StateValue parsed = BrainView::ParseStateValue(stateValue->GetValue());
    if (!parsed.value) {
        SetNote(parsed.error);
        return;
    }
    // A choice with nothing selected reports -1, which becomes state 0 here.
    const std::int32_t variable = std::max(0, stateChoice->GetSelection());
    const EngineCommand command =
        BrainView::MakeSetStateCommand(*snapshot, *selection, variable, *parsed.value);
    const std::uint64_t id = commandSender(command);
    RecordCommand(id, id != 0 ? BrainView::SetStateRequestedText(variable, *parsed.value)
                              : wxString(BrainView::kBusyText));
}

// Copies the selected neuron's present value into the field, as a starting point for Set. The
// selection is checked first because the lobe and neuron indexes below are used without a further
// test.
void BrainPanel::Impl::ShowStateValue() {
    if (!SelectionValid() || setup.game != GameKind::Creatures3)
        return;
    const BrainNeuron& neuron = snapshot->brain.lobes[static_cast<std::size_t>(selection->lobe)]
                                    .neurons[static_cast<std::size_t>(selection->neuron)];
    const int variable = stateChoice->GetSelection();
    // A neuron may hold fewer values than the list has states: with four values, choosing state 5
    // leaves the field as it is.
    if (variable < 0 || static_cast<std::size_t>(variable) >= neuron.values.size())
        return;
    // ChangeValue, unlike SetValue, raises no text event, so filling the field does not look like
    // typing.
    stateValue->ChangeValue(InspectorUi::FormatDecimal(neuron.values[static_cast<std::size_t>(variable)]));
}
