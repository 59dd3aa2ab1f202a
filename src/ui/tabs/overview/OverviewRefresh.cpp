// How the Overview's controls follow the current snapshot: the facts and drive bars are built by plain
// functions, and only what changed is written, shown or hidden. Layout runs only when something was
// shown or hidden.
#include "ui/tabs/overview/OverviewPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/overview/DriveBars.h"
#include "ui/tabs/overview/DriveRow.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/SetLabelIfChanged.h"
#include "ui/widgets/WrappedText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

namespace {

// Shows or hides a window when its state differs; returns whether it did.
bool ShowIfDifferent(wxWindow* window, bool shown) {
    if (window->IsShown() == shown)
        return false;
    window->Show(shown);
    return true;
}

} // namespace

void OverviewPanel::SetRowValue(Overview::FactRowId row, const wxString& text, bool visible) {
    if (!visible)
        return;
    const auto index = static_cast<std::size_t>(row);
    rowsSet[index] = true;
    SetLabelIfChanged(rows[index].value, text);
}

void OverviewPanel::RefreshControls() {
    ++refreshCount;
    updating = true;
    rowsSet.fill(false);
    showTargetVisible = false;
    instinctQueueVisible = false;
    showTargetAgent = 0;

    UpdateFacts();

    bool changed = false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        changed |= ShowIfDifferent(rows[i].panel, rowsSet[i]);
    if (ShowIfDifferent(showTarget, showTargetVisible)) {
        rows[static_cast<std::size_t>(Overview::FactRowId::Target)].panel->Layout();
        changed = true;
    }
    changed |= ShowIfDifferent(instinctHeading, instinctQueueVisible);
    changed |= ShowIfDifferent(instinctTable, instinctQueueVisible);
    changed |=
        ShowIfDifferent(attentionWarning, Overview::AttentionWarningWanted(lifecycle.Snapshot().get()));
    for (std::size_t i = 0; i < cards.size(); ++i)
        changed |= ShowIfDifferent(cards[i].panel, cardVisible[i]);

    const bool drivesChanged = UpdateDrives();
    if (changed || drivesChanged || layoutPending) {
        layoutPending = false;
        factsColumn->Layout();
        FitToContents();
    }
    updating = false;
}

void OverviewPanel::UpdateFacts() {
    const Overview::OverviewFacts facts = Overview::BuildOverviewFacts(lifecycle.Snapshot().get());
    SetLabelIfChanged(title, facts.title);
    if (facts.identityAsText)
        identity->SetText(facts.identityText);
    else
        identity->SetFacts(facts.identityFacts);

    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Overview::CardFacts& card = facts.cards[i];
        cardVisible[i] = card.shown;
        if (card.caption)
            SetLabelIfChanged(cards[i].caption, *card.caption);
        if (card.value)
            SetLabelIfChanged(cards[i].value, *card.value);
    }

    for (std::size_t i = 0; i < facts.rows.size(); ++i)
        if (facts.rows[i])
            SetRowValue(static_cast<Overview::FactRowId>(i), *facts.rows[i], true);
    showTargetAgent = facts.showTargetAgent;
    showTargetVisible = facts.showTargetVisible;

    // A queue this snapshot does not show keeps its rows, hidden.
    if (facts.instinctQueue.shown) {
        SetLabelIfChanged(instinctHeading, facts.instinctQueue.heading);
        instinctTable->SetRows(facts.instinctQueue.rows, true);
        instinctQueueVisible = true;
    }
}

bool OverviewPanel::UpdateDrives() {
    const auto bars =
        Overview::BuildDriveBars(lifecycle.Snapshot().get(), history, showZeroDrives->IsChecked());
    bool changed = false;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Overview::DriveBar& bar = bars[i];
        Overview::DriveRow* row = driveRows[i];
        if (bar.shown) {
            row->name = bar.name;
            row->level = bar.level;
            row->valueText = bar.valueText;
            row->history = bar.history;
            if (row->GetToolTipText() != bar.tooltip)
                row->SetToolTip(bar.tooltip);
            row->wxWindow::Refresh(false);
        }
        changed |= ShowIfDifferent(row, bar.shown);
    }
    if (changed)
        drivesColumn->Layout();
    return changed;
}
