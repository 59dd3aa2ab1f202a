// How the Overview's controls follow the current snapshot: the facts and drive bars are built by plain
// functions, and only what changed is written, shown or hidden. Layout runs only when something was
// shown or hidden.
#include "ui/tabs/overview/OverviewPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/overview/DriveBars.h"
#include "ui/tabs/overview/DriveRow.h"
#include "ui/tabs/overview/ValueText.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/SetLabelIfChanged.h"
#include "ui/widgets/WrappedText.h"

#include <algorithm>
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
    rowsSet_[index] = true;
    SetLabelIfChanged(rows_[index].value, text);
}

void OverviewPanel::RefreshControls() {
    ++refreshCount_;
    updating_ = true;
    rowsSet_.fill(false);
    showTargetVisible_ = false;
    instinctQueueVisible_ = false;
    showTargetAgent_ = 0;

    UpdateFacts();

    bool changed = false;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        changed |= ShowIfDifferent(rows_[i].panel, rowsSet_[i]);
    if (ShowIfDifferent(showTarget_, showTargetVisible_)) {
        rows_[static_cast<std::size_t>(Overview::FactRowId::Target)].panel->Layout();
        changed = true;
    }
    changed |= ShowIfDifferent(instinctHeading_, instinctQueueVisible_);
    changed |= ShowIfDifferent(instinctTable_, instinctQueueVisible_);
    changed |=
        ShowIfDifferent(attentionWarning_, Overview::AttentionWarningWanted(lifecycle_.Snapshot().get()));
    for (std::size_t i = 0; i < cards_.size(); ++i)
        changed |= ShowIfDifferent(cards_[i].panel, cardVisible_[i]);

    const bool drivesChanged = UpdateDrives();
    if (changed || drivesChanged || layoutPending_) {
        layoutPending_ = false;
        factsColumn_->Layout();
        FitToContents();
    }
    updating_ = false;
}

void OverviewPanel::UpdateFacts() {
    const Overview::OverviewFacts facts = Overview::BuildOverviewFacts(lifecycle_.Snapshot().get());
    SetLabelIfChanged(title_, facts.title);
    if (facts.identityAsText)
        identity_->SetText(facts.identityText);
    else
        identity_->SetFacts(facts.identityFacts);

    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const Overview::CardFacts& card = facts.cards[i];
        cardVisible_[i] = card.shown;
        if (card.caption)
            SetLabelIfChanged(cards_[i].caption, *card.caption);
        if (card.value)
            SetLabelIfChanged(cards_[i].value, *card.value);
    }

    for (std::size_t i = 0; i < facts.rows.size(); ++i)
        if (facts.rows[i])
            SetRowValue(static_cast<Overview::FactRowId>(i), *facts.rows[i], true);
    showTargetAgent_ = facts.showTargetAgent;
    showTargetVisible_ = facts.showTargetVisible;

    // A queue this snapshot does not show keeps its rows, hidden.
    if (facts.instinctQueue.shown) {
        SetLabelIfChanged(instinctHeading_, facts.instinctQueue.heading);
        instinctTable_->SetRows(facts.instinctQueue.rows, true);
        instinctQueueVisible_ = true;
    }
}

bool OverviewPanel::UpdateDrives() {
    const auto bars =
        Overview::BuildDriveBars(lifecycle_.Snapshot().get(), history_, showZeroDrives_->IsChecked());
    bool changed = false;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Overview::DriveBar& bar = bars[i];
        Overview::DriveRow* row = driveRows_[i];
        if (bar.shown) {
            row->SetContent(bar.name, bar.level, bar.valueText, bar.history);
            if (row->GetToolTipText() != bar.tooltip)
                row->SetToolTip(bar.tooltip);
        }
        changed |= ShowIfDifferent(row, bar.shown);
    }
    // The bars line up behind the widest name shown, so that a long name ("Hunger for carbohydrate")
    // is not cut at the usual name column.
    int nameWidth = 0;
    for (std::size_t i = 0; i < bars.size(); ++i)
        if (bars[i].shown)
            nameWidth = std::max(nameWidth, driveRows_[i]->TextWidth(bars[i].name));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        Overview::DriveRow* row = driveRows_[i];
        if (row->nameTextWidth != nameWidth) {
            row->nameTextWidth = nameWidth;
            row->wxWindow::Refresh(false);
        }
    }
    if (changed)
        drivesColumn_->Layout();
    return changed;
}
