// The Body tab's chemical column: the chemical list rewritten in place, the selected chemical's sources
// and injections, and the row that sets its level in the game.
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/body/BodyLists.h"
#include "ui/tabs/body/BodyPanelImpl.h"
#include "ui/tabs/body/ChemicalRules.h"
#include "ui/tabs/body/SourceRules.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/SetLabelIfChanged.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

GameKind BodyPanel::Impl::ListGame() const {
    return Body::ScaleGame(Snapshot(), layout.game);
}

// Looks for the number the rows carry, not for a text. A chemical left out by the filter or by the
// zero setting has no row and so counts as not listed.
bool BodyPanel::Impl::ChemicalListed(unsigned chemical) const {
    return chemicalList->FindRowData(static_cast<wxUIntPtr>(chemical)) >= 0;
}

// A list that is not on screen does not count, even when the pointer is at a place its rectangle
// covers.
bool BodyPanel::Impl::PointerOverChemicals() const {
    if (!chemicalList->IsShownOnScreen())
        return false;
    // Both sources give screen coordinates, which is what GetScreenRect is compared with.
    const wxPoint pointer = pointerPosition ? pointerPosition() : wxGetMousePosition();
    return chemicalList->GetScreenRect().Contains(pointer);
}

// Rewrites the rows in place in three steps: grow the list, write the cells, drop the surplus.
// Selection and scroll position need no rebuilding that way.
void BodyPanel::Impl::RenderChemicals(bool fromReading) {
    const GameKind game = ListGame();
    // Rows that come and go under the pointer would turn a click aimed at one chemical into a click
    // on another: while the pointer is over the list, a reading only updates the rows it shows.
    const bool keep = Body::KeepsRowsInPlace(fromReading, PointerOverChemicals(),
                                             creatureKey.has_value() && listedKey == creatureKey);
    // Collected before the rows are worked out, in the order they are shown, because ChemicalRows
    // takes this list as the rows to keep. Without keep it gets a null pointer.
    std::vector<unsigned> listed;
    if (keep) {
        for (long i = 0; i < chemicalList->GetItemCount(); ++i)
            listed.push_back(static_cast<unsigned>(chemicalList->RowData(i)));
    }
    const std::vector<Body::ChemicalRow> rows =
        Body::ChemicalRows(Snapshot(), game, Body::NormalisedFilter(chemicalSearch->GetValue()),
                           showZeroChemicals->IsChecked(), keep ? &listed : nullptr);
    // Stored after keep was worked out from the old value; the next call compares it with the
    // creature shown then.
    listedKey = creatureKey;
    // OnChemicalListLeave reads this to know whether the list still has to catch up.
    rowsKept = keep;

    // The old value is put back at the end rather than false, so a call made during another update
    // does not end that one's protection. Selecting a row below sends the same event as a click,
    // and the handler ignores it while this is set.
    const bool saved = updating;
    updating = true;
    // Not frozen: a write only marks its line for the next frame, while on GTK a thaw redraws the whole
    // list and its header at every reading, changed or not.
    const int before = chemicalList->GetItemCount();
    bool changed = false;
    // Growing comes before the loop, since the list ignores cells and numbers written to rows it
    // does not have. From 40 rows to 43, the counter rises by 3.
    if (static_cast<int>(rows.size()) > before) {
        counters.rowsInserted += static_cast<int>(rows.size()) - before;
        chemicalList->SetRowCount(static_cast<long>(rows.size()));
        changed = true;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Body::ChemicalRow& row = rows[r];
        const auto item = static_cast<long>(r);
        // WriteCell stands to the left of the || on purpose: on the right it would be skipped as
        // soon as one cell had changed.
        changed = WriteCell(chemicalList, item, 0, row.index) || changed;
        if (chemicalList->RowData(item) != row.chemical)
            chemicalList->SetRowData(item, row.chemical);
        changed = WriteCell(chemicalList, item, 1, row.name) || changed;
        changed = WriteCell(chemicalList, item, 2, row.value) || changed;
        if (game == GameKind::Creatures1)
            changed = WriteCell(chemicalList, item, 3, row.description) || changed;
        // The selection is matched by chemical, so it moves along when the chemical gets another
        // row.
        Body::SetRowSelected(chemicalList, item, selectedChemical == row.chemical);
    }
    Body::SetListRowCount(chemicalList, static_cast<int>(rows.size()));
    // A list that only lost rows at its end has no changed cell, hence the second test on the
    // count.
    if (changed || chemicalList->GetItemCount() != before)
        chemicalListFitter->Refit();
    updating = saved;

    // The command controls come after the rows are final, because they ask ChemicalListed whether
    // the selected chemical has one.
    RenderInjections();
    UpdateCommandControls();
}

// A view without a status leaves the previous status text in place, while the table's rows are
// replaced in either case.
void BodyPanel::Impl::RenderChemicalSources() {
    Body::SectionView view = Body::ChemicalSourcesView(Snapshot(), layout.hasSourceData, selectedChemical,
                                                       Theme::CurrentColour(Theme::Role::MutedText));
    if (view.status)
        sourceStatus->SetFacts(std::move(*view.status));
    sourceTable->SetRows(std::move(view.rows), true);
}

void BodyPanel::Impl::RenderInjections() {
    Body::SectionView view = Body::InjectionsView(Snapshot(), selectedChemical);
    if (view.status)
        injectionStatus->SetFacts(std::move(*view.status));
    injectionTable->SetRows(std::move(view.rows), true);
}

namespace {

// UpdateCommandControls and SetChemical both judge from these inputs, so the enabled state of the
// controls and the permission to send rest on the same facts.
Body::CommandInputs CommandInputsOf(const BodyPanel::Impl& impl, const EngineSnapshot* snapshot,
                                    bool listed) {
    Body::CommandInputs in;
    in.hasSender = static_cast<bool>(impl.sendCommand);
    in.snapshot = snapshot;
    in.selected = impl.selectedChemical;
    in.selectedListed = listed;
    in.lastCommandChemical = impl.lastCommandChemical;
    in.commandStatus = impl.commandStatus;
    in.lastCommandId = impl.lastCommandId;
    in.rejection = impl.rejection;
    return in;
}

} // namespace

void BodyPanel::Impl::UpdateCommandControls() {
    const EngineSnapshot* shown = Snapshot();
    const bool listed = selectedChemical && ChemicalListed(*selectedChemical);
    const Body::CommandRow row = Body::CommandRowOf(CommandInputsOf(*this, shown, listed));
    SetLabelIfChanged(setLabel, Body::ScaleLabel(Body::ScaleGame(shown, layout.game)));
    concentrationText->Enable(row.enabled);
    setButton->Enable(row.enabled);
    SetLabelIfChanged(commandNote, row.note);
}

// Reached from the button and from Enter in the box, so permission is asked again here and not
// taken from the controls' state.
void BodyPanel::Impl::SetChemical() {
    const EngineSnapshot* shown = Snapshot();
    const bool listed = selectedChemical && ChemicalListed(*selectedChemical);
    // The code below dereferences the snapshot and the selected chemical, so it relies on MaySend
    // refusing when either is missing.
    if (!Body::MaySend(CommandInputsOf(*this, shown, listed)))
        return;
    // Only this copy is trimmed; the box keeps the text as it was typed.
    wxString typed = concentrationText->GetValue();
    typed.Trim(true).Trim(false);
    const GameKind game = shown->game;
    const std::optional<double> value = Body::ParseConcentration(typed, game);
    if (!value) {
        // Kept, so that the next reading does not put the last "Sent ..." back in its place.
        rejection = Body::RejectionText(game);
        SetLabelIfChanged(commandNote, rejection);
        return;
    }
    rejection.clear();
    const EngineCommand command = Body::SetChemicalCommand(*shown, *selectedChemical, *value);
    // The chemical and the id are stored for later updates of the note, and the id has to be known
    // before SentText builds its text from it.
    lastCommandChemical = selectedChemical;
    lastCommandId = sendCommand(command);
    commandStatus = Body::SentText(*shown, *selectedChemical, typed, lastCommandId);
    SetLabelIfChanged(commandNote, commandStatus);
}
