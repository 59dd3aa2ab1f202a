// The controls that follow the snapshot, the session's target and the pause state, the status line,
// the title, and the operations behind the controls.
#include "ui/MainWindowImpl.h"

#include "ui/StatusLine.h"

#include <wx/sizer.h>

#include <exception>

namespace {

// The width a status field's text needs.
int StatusFieldWidth(wxStatusBar* bar, int pad, int field) {
    const wxString text = bar->GetStatusText(field);
    if (text.empty())
        return 2 * bar->GetBorderX();
    return bar->GetTextExtent(text).x + pad;
}

// Whether a text's width in the bar's font is the same whichever digits it holds: true when the ten
// digits, between the marks the clock and age texts set around numbers, all measure alike (as in the
// usual interface fonts, whose digits line up in columns).
bool DigitsMeasureAlike(wxStatusBar* bar) {
    int first = -1;
    for (wxChar digit = '0'; digit <= '9'; ++digit) {
        const wxString d(digit);
        const int width =
            bar->GetTextExtent("World " + d + d + ":" + d + d + ", " + d + "." + d + " s ago").x;
        if (first < 0)
            first = width;
        else if (width != first)
            return false;
    }
    return true;
}

// The text with every digit written as 0.
wxString WithZeroDigits(const wxString& text) {
    wxString shape = text;
    for (auto it = shape.begin(); it != shape.end(); ++it)
        if (*it >= '1' && *it <= '9')
            *it = '0';
    return shape;
}

void InvalidateUpwards(wxWindow* window) {
    for (; window != nullptr; window = window->GetParent())
        window->InvalidateBestSize();
}

} // namespace

void QuorlinFrame::UpdateControls() {
    Impl& m = *impl_;
    const EngineSnapshot* s = m.current.get();
    const bool stale = m.staleSet;

    UpdateEngineList();

    const CreatureConnection::EngineTarget target = m.session->CurrentTarget();
    const int radio = target.game == TargetGame::Creatures2   ? MainWindowIds::kGameC2
                      : target.game == TargetGame::Creatures1 ? MainWindowIds::kGameC1
                                                              : MainWindowIds::kGameC3;
    if (!m.gameMenu->IsChecked(radio))
        m.gameMenu->Check(radio, true);

    const MainWindowRules::ControlStates c = MainWindowRules::ComputeControlStates(
        {s, target.game, stale, m.session->IsBusy(), m.updatesPaused, m.pageModeState.buildCapable});
    if (m.pauseGame->GetLabel() != c.pauseLabel)
        m.pauseGame->SetLabel(c.pauseLabel);
    EnableToolbarControl(m.pauseGame, c.pauseEnabled);
    if (m.pauseGame->GetToolTipText() != c.pauseTip)
        m.pauseGame->SetToolTip(c.pauseTip);
    EnableToolbarControl(m.step, c.stepEnabled);
    EnableToolbarControl(m.refresh, c.refreshEnabled);

    if (m.showInGame->IsShown() != c.showInGameShown) {
        m.showInGame->Show(c.showInGameShown);
        InvalidateUpwards(m.showInGame->GetParent());
        UpdateLayout();
        m.toolbar->Layout();
    }
    EnableToolbarControl(m.showInGame, c.showInGameEnabled);

    UpdateStatusLine();

    const wxString title = MainWindowRules::WindowTitle(s, target.game);
    if (GetTitle() != title)
        SetTitle(title);
}

void QuorlinFrame::UpdateEngineList() {
    Impl& m = *impl_;
    const EngineSnapshot* s = m.current.get();
    bool show = false;
    if (s != nullptr && !m.staleSet && s->status == SnapshotStatus::ChooseEngine) {
        show = true;
        if (m.engineChoices != s->engines) {
            m.engineChoices = s->engines;
            m.engineChoice->Clear();
            m.engineChoice->Append(MainWindowRules::EngineListPrompt(s->game));
            for (const EngineChoice& choice : m.engineChoices)
                m.engineChoice->Append(MainWindowRules::EngineChoiceLine(choice));
            m.engineChoice->SetSelection(0);
        }
    }
    if (m.engineGroup->IsShown() != show) {
        if (show)
            m.engineChoice->SetSelection(0);
        m.engineGroup->Show(show);
        InvalidateUpwards(m.toolbar);
        UpdateLayout();
        m.toolbar->Layout();
    }
}

void QuorlinFrame::UpdateStatusLine() {
    Impl& m = *impl_;
    const std::int64_t now = SteadyNow();
    MainWindowRules::StatusInputs in;
    in.snapshot = m.current.get();
    in.stale = m.staleSet;
    in.updatesPaused = m.updatesPaused;
    in.busy = m.session->IsBusy();
    in.now = now;
    in.showSerial = m.showSerial;
    const MainWindowRules::StatusTexts texts = MainWindowRules::ComputeStatusTexts(in);

    wxStatusBar* bar = m.statusBar;
    const wxString field0 = now < m.transientExpiry ? m.transientMessage : texts.message;
    if (bar->GetStatusText(0) != field0)
        bar->SetStatusText(field0, 0);
    if (texts.field1 && bar->GetStatusText(1) != *texts.field1)
        bar->SetStatusText(*texts.field1, 1);
    if (bar->GetStatusText(2) != texts.field2)
        bar->SetStatusText(texts.field2, 2);

    const int pad = FromDIP(16);
    const wxString field1 = bar->GetStatusText(1);
    // Laying a text out to measure it is the dearest step of a poll, so a field is measured again only
    // when its text changed. The data age moves on with every poll, and the tick with every reading,
    // but in a font whose digits all measure alike the width follows only the other characters.
    if (m.equalDigits < 0)
        m.equalDigits = DigitsMeasureAlike(bar) ? 1 : 0;
    const auto measured = [&](int field) {
        const wxString text = bar->GetStatusText(field);
        const wxString shape = m.equalDigits == 1 ? WithZeroDigits(text) : text;
        if (m.measuredWidth[field] < 0 || shape != m.measuredText[field]) {
            m.measuredText[field] = shape;
            m.measuredWidth[field] = StatusFieldWidth(bar, pad, field);
        }
        // The line then draws the text without measuring it once more.
        if (auto* line = dynamic_cast<StatusLine*>(bar); line != nullptr && !text.empty())
            line->SetKnownWidth(field, text, m.measuredWidth[field] - pad);
        return m.measuredWidth[field];
    };
    // The size grip is drawn inside the last field; without room for it the text would be cut.
    int w2 = measured(2) + (bar->HasFlag(wxSTB_SIZEGRIP) ? bar->GetSize().y : 0);
    if (field1 == m.cachedField1)
        w2 = std::max(w2, m.cachedField2Width);
    const int w1 = measured(1);
    if (field1 != m.cachedField1 || w2 != m.cachedField2Width) {
        m.cachedField1 = field1;
        m.cachedField2Width = w2;
        const int widths[3] = {-1, w1, w2};
        bar->SetStatusWidths(3, widths);
    }
}

void QuorlinFrame::UpdateLayout() {
    Impl& m = *impl_;
    if (m.toolbar == nullptr || m.toolbar->GetSizer() == nullptr)
        return;
    const int available = std::max(1, GetClientSize().x - FromDIP(8));
    int total = 0;
    int rowWidth = 0;
    int rowHeight = 0;
    for (wxSizerItem* item : m.toolbar->GetSizer()->GetChildren()) {
        if (!item->IsShown())
            continue;
        const wxSize size = item->GetMinSizeWithBorder();
        if (rowWidth > 0 && rowWidth + size.x > available) {
            total += rowHeight;
            rowWidth = 0;
            rowHeight = 0;
        }
        rowWidth += size.x;
        rowHeight = std::max(rowHeight, size.y);
    }
    total += rowHeight;
    if (m.toolbar->GetMinSize().y != total) {
        m.toolbar->SetMinSize(wxSize(-1, total));
        Layout();
    }
}

void QuorlinFrame::ChangeTarget(const CreatureConnection::EngineTarget& target, bool discover) {
    Impl& m = *impl_;
    try {
        if (discover) {
            CreatureConnection::EngineTarget current = m.session->CurrentTarget();
            current.game = TargetGame::Creatures3;
            m.session->ChangeTarget(current, true);
        } else {
            m.session->ChangeTarget(target, false);
        }
    } catch (const std::exception& error) {
        // A target the connection layer refuses (a port out of range, say) changes nothing.
        SetTransientStatus(wxString::FromUTF8(error.what()));
        UpdateControls();
        return;
    }
    m.pinned.reset();
    m.pinnedLabel.clear();
    m.lastInspection = InspectionRequest{};
    SetUpdatesPaused(false);
    m.staleSequence = m.session->Latest()->sequence;
    for (BrainScanFrame* scan : BrainScanWindows(this))
        scan->SetCreature(std::nullopt, m.staleSequence);
    ApplySnapshot(m.session->Latest());
    m.refreshTimer.Start(m.refreshInterval, wxTIMER_CONTINUOUS);
}

void QuorlinFrame::SetUpdatesPaused(bool paused) {
    Impl& m = *impl_;
    m.updatesPaused = paused;
    for (const Impl::PageEntry& entry : m.pages)
        if (entry.hooks.setUpdatesPaused)
            entry.hooks.setUpdatesPaused(paused);
    for (BrainScanFrame* scan : BrainScanWindows(this))
        if (scan->Tab().setUpdatesPaused)
            scan->Tab().setUpdatesPaused(paused);
    m.pauseUpdates->SetValue(paused);
    m.pauseUpdates->SetLabel(paused ? "Resume updates" : "Pause updates");
    m.pauseUpdates->SetToolTip(
        paused
            ? "Resume automatic refreshes."
            : "Take one final reading and pause automatic updates. The game keeps its current pause state.");
    UpdateInspection();
    m.session->SetUpdatesPaused(paused);
    // A paused window wakes for its poll alone: the refresh timer would only ask for readings the
    // session ignores.
    if (paused)
        m.refreshTimer.Stop();
    else if (!m.refreshTimer.IsRunning())
        m.refreshTimer.Start(m.refreshInterval, wxTIMER_CONTINUOUS);
    if (paused)
        m.session->RequestRefresh(true);
    UpdateControls();
}

void QuorlinFrame::SetTransientStatus(const wxString& text, std::chrono::milliseconds shownFor) {
    Impl& m = *impl_;
    m.transientMessage = text;
    m.transientExpiry = SteadyNow() + std::chrono::duration_cast<std::chrono::nanoseconds>(shownFor).count();
    m.statusBar->SetStatusText(text, 0);
}

void QuorlinFrame::ShowInGame(std::uint32_t agentId) {
    Impl& m = *impl_;
    if (agentId == 0)
        return;
    const TargetGame game = m.session->CurrentTarget().game;
    if (game == TargetGame::Creatures3) {
        EngineCommand command;
        command.kind = CommandKind::ShowAgent;
        command.agent = agentId;
        SubmitCommand(command);
    } else if (game == TargetGame::Creatures2) {
        m.showAgent = static_cast<std::int32_t>(agentId);
        ++m.showSerial;
        UpdateInspection();
        m.session->RequestRefresh(true);
    }
}

std::uint64_t QuorlinFrame::SubmitCommand(const EngineCommand& command) {
    const std::uint64_t id = impl_->session->EnqueueCommand(command);
    if (id != 0) {
        UpdateControls();
        return id;
    }
    SetTransientStatus("The game is busy. Try again in a moment.");
    return 0;
}
