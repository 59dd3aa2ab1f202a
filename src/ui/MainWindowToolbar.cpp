// The toolbar row: labelled groups of controls that wrap onto further lines when the window is narrow.
#include "labels/NumberFormat.h"
#include "ui/MainWindowImpl.h"

#include "ui/theme/Palette.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>

namespace {

// What a caller needs to fill a group: panel is the parent to create a control with, row is the
// sizer to place it in. Both are plain pointers; the panel belongs to the toolbar, and the row to
// the panel's sizer.
struct ToolbarGroup {
    wxPanel* panel;
    wxBoxSizer* row;
};

// Stacks the caption above an empty row inside a panel of its own. The wrap sizer sees that panel
// as one item, so a group moves to the next line whole and its controls stay together. The gap
// lies on all four sides: with a gap of 6, neighbouring groups stand 12 apart.
ToolbarGroup AddToolbarGroup(wxPanel* toolbar, wxWrapSizer* wrap, int gap, const wxString& caption) {
    auto* panel = new wxPanel(toolbar, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    auto* box = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(box);
    auto* label =
        new wxStaticText(panel, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    box->Add(label, 0, wxBOTTOM, panel->FromDIP(2));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    box->Add(row, 0, 0, 0);
    wrap->Add(panel, 0, wxALL, gap);
    return {panel, row};
}

// Puts the gap to the left of a control unless it is the row's first, so the first lines up with
// the caption. With a gap of 6, "Pause game" gets 0 and "Step" gets 6. The count must be read
// before Add.
void AddToRow(wxBoxSizer* row, wxWindow* control, int gap) {
    const bool first = row->GetItemCount() == 0;
    row->Add(control, 0, wxALIGN_CENTER_VERTICAL | (first ? 0 : wxLEFT), first ? 0 : gap);
}

// So that the button keeps its size when its label switches between the two texts.
void FitButtonToLabels(wxAnyButton* button, const wxString& alternative) {
    // Measures the other text first, then restores the original and measures that, so the button
    // ends with the label it came with. Width and height are maximised separately: 80 by 30 and 96
    // by 28 give 96 by 30.
    const wxString label = button->GetLabel();
    button->SetLabel(alternative);
    const wxSize a = button->GetBestSize();
    button->SetLabel(label);
    const wxSize b = button->GetBestSize();
    button->SetMinSize(wxSize(std::max(a.x, b.x), std::max(a.y, b.y)));
}

} // namespace

// A disabled control gets the null colour, which drops the theme's colour and lets the toolkit
// show its own greyed text. The colour depends on the enabled state at the time of the call, so it
// must be set again when that state or the theme changes.
void ThemeToolbarText(wxWindow* control) {
    control->SetForegroundColour(control->IsThisEnabled() ? Theme::CurrentColour(Theme::Role::Text)
                                                          : wxNullColour);
}

// Compares the control's own flag, not IsEnabled, which is also false when a parent is disabled.
// Enable comes before the colouring because ThemeToolbarText reads the new state. An unchanged
// state returns early without recolouring, so a theme change has to call ThemeToolbarText
// directly.
void EnableToolbarControl(wxWindow* control, bool enable) {
    if (control->IsThisEnabled() == enable)
        return;
    control->Enable(enable);
    ThemeToolbarText(control);
}

void QuorlinFrame::CreateToolbar(wxSizer* frameSizer) {
    Impl& m = *impl_;
    m.toolbar =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    auto* wrap = new wxWrapSizer(wxHORIZONTAL);
    const int gap = FromDIP(6);

    ToolbarGroup creature = AddToolbarGroup(m.toolbar, wrap, gap, "Creature");
    m.creatureChoice = new wxChoice(creature.panel, MainWindowIds::kCreatureChoice, wxDefaultPosition,
                                    wxSize(FromDIP(280), -1), 0, nullptr, 0, wxDefaultValidator, "choice");
    m.creatureChoice->SetName("Creature selection");
    m.creatureChoice->Append("Follow game selection");
    m.creatureChoice->SetSelection(0);
    // Keeps one entry for the one row added so far; the empty entry stands for "Follow game
    // selection", which names no creature.
    m.creatureEntries.assign(1, std::nullopt);
    AddToRow(creature.row, m.creatureChoice, gap);
    m.showInGame = new wxButton(creature.panel, wxID_ANY, "Show in game", wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    m.showInGame->SetName("Show creature in game");
    m.showInGame->SetToolTip("Move the game's camera to this creature");
    AddToRow(creature.row, m.showInGame, gap);

    ToolbarGroup engine = AddToolbarGroup(m.toolbar, wrap, gap, "Engine");
    // Remembered so that the caption and the choice can be shown or hidden together.
    m.engineGroup = engine.panel;
    m.engineChoice = new wxChoice(engine.panel, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(260), -1), 0,
                                  nullptr, 0, wxDefaultValidator, "choice");
    m.engineChoice->SetName("Engine selection");
    m.engineChoice->SetToolTip("Choose the engine to inspect");
    AddToRow(engine.row, m.engineChoice, gap);

    ToolbarGroup game = AddToolbarGroup(m.toolbar, wrap, gap, "Game");
    m.pauseGame = new wxButton(game.panel, MainWindowIds::kPauseGame, "Pause game", wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, "button");
    m.pauseGame->SetToolTip("Pause or resume the game's simulation");
    AddToRow(game.row, m.pauseGame, gap);
    m.step = new wxButton(game.panel, MainWindowIds::kStep, "Step", wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "button");
    m.step->SetToolTip("Advance the paused simulation by one tick");
    AddToRow(game.row, m.step, gap);

    ToolbarGroup monitor = AddToolbarGroup(m.toolbar, wrap, gap, "Monitor");
    m.pauseUpdates = new wxToggleButton(monitor.panel, wxID_ANY, "Pause updates", wxDefaultPosition,
                                        wxDefaultSize, 0, wxDefaultValidator, "check");
    m.pauseUpdates->SetName("Pause updates");
    m.pauseUpdates->SetToolTip(
        "Take one final reading and pause automatic updates. The game keeps its current pause state.");
    AddToRow(monitor.row, m.pauseUpdates, gap);
    m.refresh = new wxButton(monitor.panel, wxID_ANY, "Refresh", wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "button");
    m.refresh->SetName("Refresh once");
    m.refresh->SetToolTip("Refresh the current view once.");
    AddToRow(monitor.row, m.refresh, gap);

    ToolbarGroup interval = AddToolbarGroup(m.toolbar, wrap, gap, "Refresh interval");
    wxArrayString intervals;
    for (const int ms : {100, 250, 500, 1000, 2000})
        intervals.Add(InspectorUi::FormatInteger(ms) + " ms");
    m.refreshIntervalChoice =
        new wxChoice(interval.panel, MainWindowIds::kRefreshIntervalChoice, wxDefaultPosition, wxDefaultSize,
                     intervals, 0, wxDefaultValidator, "choice");
    m.refreshIntervalChoice->SetName("Refresh interval");
    m.refreshIntervalChoice->SetToolTip("Time between automatic refreshes.");
    // Counting from 0, index 2 is 500 ms; reordering or extending the front of the list above
    // would change the starting choice.
    m.refreshIntervalChoice->SetSelection(2);
    AddToRow(interval.row, m.refreshIntervalChoice, gap);

    // The texts here must match the ones the buttons later switch to, or the buttons could change
    // size.
    FitButtonToLabels(m.pauseGame, "Resume game");
    FitButtonToLabels(m.pauseUpdates, "Resume updates");
    // Starts hidden, and a sizer leaves no room for a hidden window, so the toolbar has to be laid
    // out again once the group is shown.
    m.engineGroup->Hide();

    m.toolbar->SetSizer(wrap);
    frameSizer->Add(m.toolbar, 0, wxEXPAND | wxALL, FromDIP(4));

    m.creatureChoice->Bind(wxEVT_CHOICE, &QuorlinFrame::OnCreatureChoice, this);
    m.showInGame->Bind(wxEVT_BUTTON, &QuorlinFrame::OnShowCreatureButton, this);
    m.engineChoice->Bind(wxEVT_CHOICE, &QuorlinFrame::OnEngineChoice, this);
    m.refreshIntervalChoice->Bind(wxEVT_CHOICE, &QuorlinFrame::OnRefreshIntervalChoice, this);
    m.pauseGame->Bind(wxEVT_BUTTON, &QuorlinFrame::OnPauseGame, this);
    m.step->Bind(wxEVT_BUTTON, &QuorlinFrame::OnStep, this);
    // The button has already flipped when the event arrives, so GetValue gives the state just
    // chosen.
    m.pauseUpdates->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& event) {
        SetUpdatesPaused(impl_->pauseUpdates->GetValue());
    });
    // The session is looked up at the click, not when the handler is bound.
    m.refresh->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { impl_->session->RequestRefresh(true); });
}

void QuorlinFrame::OnShowCreatureButton(wxCommandEvent&) {
    const auto& s = impl_->current;
    // Does nothing without a snapshot or a valid creature. The test for a positive id comes before
    // the cast, which would turn -1 into 4294967295.
    if (s && s->creature.valid && s->creature.uniqueId > 0)
        ShowInGame(static_cast<std::uint32_t>(s->creature.uniqueId));
}

void QuorlinFrame::OnEngineChoice(wxCommandEvent&) {
    Impl& m = *impl_;
    const int selection = m.engineChoice->GetSelection();
    // Row 0 stands for no engine, so rows are one ahead of engineChoices: with three engines, rows
    // 1 to 3 map to elements 0 to 2. No selection (-1), row 0 and a row past the end are ignored.
    if (selection <= 0 || static_cast<std::size_t>(selection) > m.engineChoices.size())
        return;
    const EngineChoice& choice = m.engineChoices[static_cast<std::size_t>(selection - 1)];
    // Works on a copy of the current target, so the game stays as it is and the session sees
    // nothing until ChangeTarget.
    CreatureConnection::EngineTarget target = m.session->CurrentTarget();
    switch (target.game) {
    case TargetGame::Creatures2:
    case TargetGame::Creatures1:
        target.socket = true;
        target.classicPort = choice.port;
        break;
    case TargetGame::Creatures3:
        // The strings are converted into new UTF-8 ones, so the target no longer depends on the
        // list entry when ChangeTarget runs.
        target.c3Instance = CreatureConnection::C3Instance{choice.port, choice.gameName.utf8_string(),
                                                           choice.path.utf8_string()};
        break;
    default:
        break;
    }
    ChangeTarget(target, false);
}

// Checks the button's state itself, so a call that arrives while it is disabled queues nothing.
// The controls are updated in either case.
void QuorlinFrame::OnPauseGame(wxCommandEvent&) {
    if (impl_->pauseGame->IsEnabled())
        impl_->session->QueueGameControl(GameControl::TogglePause);
    UpdateControls();
}

void QuorlinFrame::OnStep(wxCommandEvent&) {
    // Guarded like the pause handler, by the state of its own button.
    if (impl_->step->IsEnabled())
        impl_->session->QueueGameControl(GameControl::Step);
    UpdateControls();
}
