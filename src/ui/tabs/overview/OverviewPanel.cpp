// The Overview's controls, its layout and its events. What the controls receive from a snapshot is in
// OverviewRefresh.cpp.
#include "ui/tabs/overview/OverviewPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/overview/DriveRow.h"
#include "ui/tabs/overview/ValueText.h"
#include "ui/theme/Palette.h"
#include "ui/theme/PanelTheme.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/WrappedText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

using Overview::FactRowId;

constexpr int kOuterBorder = 18;
constexpr int kTitlePoints = 22;
constexpr int kHeadingPoints = 14;
constexpr int kColumnGap = 24;
constexpr int kRowLabelWidth = 150;
constexpr int kRowValueWidth = 100;
constexpr int kInstinctTableHeight = 150;
constexpr int kScrollStep = 12;

// The columns share the width three to two while side by side. OnSize restores these values when
// it leaves the stacked form, so building and resizing must use the same pair.
constexpr int kFactsProportion = 3;
constexpr int kDrivesProportion = 2;

const char* const kAttentionWarning = "The brain's attention and the motor system's focus differ.";

// Marks a window and all its descendants for repainting. The qualified call runs the toolkit's own
// Refresh even where a derived class overrides it. Top-level children such as dialogs are windows
// of their own and are left out.
void RefreshTree(wxWindow* window) {
    window->wxWindow::Refresh(true);
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            RefreshTree(child);
}

} // namespace

OverviewPanel::OverviewPanel(wxWindow* parent)
    : wxScrolled<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL, "Overview"),
      // The tab's theme adds its own colours to the shared walk (ApplyTheme), so it is not the
      // lifecycle's.
      lifecycle_(this, {Tabs::Rendering::WhileShown, false, Tabs::ThemeWalk::WholeTree},
                 [this] { RefreshControls(); }) {
    // A horizontal rate of 0 turns sideways scrolling off, so contents must fit the width; that is
    // why the columns stack when it gets narrow.
    SetScrollRate(0, FromDIP(kScrollStep));
    // Must come before the bindings, ApplyTheme and Refresh, which all use the controls and sizers
    // it creates. The lifecycle already holds a callback into this object, and that too may run
    // only once the controls exist.
    BuildControls();

    Bind(wxEVT_SIZE, &OverviewPanel::OnSize, this);
    showZeroDrives_->Bind(wxEVT_CHECKBOX, &OverviewPanel::OnShowZeroDrives, this);
    showTarget_->Bind(wxEVT_BUTTON, &OverviewPanel::OnShowTarget, this);

    ApplyTheme();
    Refresh();
}

OverviewPanel::~OverviewPanel() = default;

// Creates the whole control tree once; later refreshes only change texts and visibility. The
// windows belong to their parents and the sizers to the windows they are set on, so the pointers
// kept in the members do not own anything.
void OverviewPanel::BuildControls() {
    const int outer = FromDIP(kOuterBorder);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->AddSpacer(outer);
    title_ = Overview::MakeHeadingText(this, "Creature overview", kTitlePoints);
    main->Add(title_, 0, wxLEFT | wxRIGHT | wxEXPAND, outer);
    main->AddSpacer(FromDIP(12));
    identity_ = new InspectorUi::FactText(this, {{wxString(), "Waiting for engine data"}});
    identity_->SetName("Creature identity");
    main->Add(identity_, 0, wxLEFT | wxRIGHT | wxEXPAND, outer);
    main->AddSpacer(outer);
    // Starts side by side; OnSize turns it when the client width calls for it.
    columnsSizer_ = new wxBoxSizer(wxHORIZONTAL);
    main->Add(columnsSizer_, 0, wxEXPAND | wxLEFT | wxRIGHT, outer);

    factsColumn_ = BuildFactsColumn();
    columnsSizer_->Add(factsColumn_, kFactsProportion, wxEXPAND | wxRIGHT | wxBOTTOM, FromDIP(kColumnGap));
    drivesColumn_ = BuildDrivesColumn();
    columnsSizer_->Add(drivesColumn_, kDrivesProportion, wxEXPAND | wxBOTTOM, FromDIP(kColumnGap));
    SetSizer(main);
}

wxPanel* OverviewPanel::BuildFactsColumn() {
    auto* column = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* cardsRow = new wxBoxSizer(wxHORIZONTAL);
    // By reference, so the created controls land in the member array, from left to right.
    for (Overview::FactCard& card : cards_)
        card = Overview::MakeFactCard(column, cardsRow);
    sizer->Add(cardsRow, 0, wxEXPAND | wxBOTTOM, FromDIP(14));

    auto* rowsSizer = new wxBoxSizer(wxVERTICAL);
    // Every row is built whatever the game, so rows_ can be indexed by FactRowId without a null
    // check.
    for (std::size_t i = 0; i < Overview::kFactRowCount; ++i) {
        const wxString label = Overview::FactRowLabel(static_cast<FactRowId>(i));
        auto* panel = new wxPanel(column, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                  label + " field");
        auto* rowSizer = new wxBoxSizer(wxHORIZONTAL);
        auto* labelText = new wxStaticText(panel, wxID_ANY, label);
        labelText->SetMinSize(wxSize(FromDIP(kRowLabelWidth), -1));
        rowSizer->Add(labelText, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, FromDIP(14));
        // Values change at every reading: drawn by a text that only draws itself again.
        auto* value = new Overview::ValueText(panel, "--", label + " value");
        value->SetMinSize(wxSize(FromDIP(kRowValueWidth), -1));
        rowSizer->Add(value, 1, wxALIGN_CENTER_VERTICAL, 0);
        panel->SetSizer(rowSizer);
        rowsSizer->Add(panel, 0, wxEXPAND | wxBOTTOM, FromDIP(8));
        rows_[i] = FactRow{panel, value};
    }
    sizer->Add(rowsSizer, 0, wxEXPAND, 0);

    // The button joins the Target row after the loop, because it needs that row's panel and sizer.
    // As a child of the panel it disappears with the row.
    FactRow& target = rows_[static_cast<std::size_t>(FactRowId::Target)];
    showTarget_ = new wxButton(target.panel, wxID_ANY, "Show in game", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "Show target in game");
    showTarget_->SetToolTip("Move the game's camera to this object");
    target.panel->GetSizer()->Add(showTarget_, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, FromDIP(8));

    attentionWarning_ = new InspectorUi::WrappedText(column, kAttentionWarning);
    sizer->Add(attentionWarning_, 0, wxEXPAND | wxTOP, FromDIP(6));

    // The heading counts the instincts, which come and go: it draws itself rather than asking for a
    // layout, and takes the column's width for a longer count.
    instinctHeading_ = new Overview::ValueText(column, "Instinct queue", "staticText");
    instinctHeading_->SetFont(instinctHeading_->GetFont().Bold());
    sizer->Add(instinctHeading_, 0, wxEXPAND | wxTOP, FromDIP(12));

    InspectorUi::DataTableOptions options;
    options.filter = false;
    options.follow = false;
    options.emptyText = "No instincts pending";
    options.showStatus = false;
    options.sortable = true;
    options.filterHint = "Filter";
    instinctTable_ = new InspectorUi::DataTable(column, "Overview instinct queue",
                                                {{"Sources", false, wxString()},
                                                 {"Motor", false, wxString()},
                                                 {"Reinforcer", false, wxString()},
                                                 {"Amount", true, wxString()}},
                                                std::move(options));
    // A width of -1 sets no minimum, leaving the width to the column; only the height is fixed, so
    // the number of pending instincts does not move the layout.
    instinctTable_->SetMinSize(wxSize(-1, FromDIP(kInstinctTableHeight)));
    sizer->Add(instinctTable_, 0, wxEXPAND | wxTOP, FromDIP(6));

    column->SetSizer(sizer);
    return column;
}

wxPanel* OverviewPanel::BuildDrivesColumn() {
    auto* column = new wxPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(Overview::MakeHeadingText(column, "Drives", kHeadingPoints), 1, wxALIGN_CENTER_VERTICAL, 0);
    showZeroDrives_ = new wxCheckBox(column, wxID_ANY, "Show zero drives");
    header->Add(showZeroDrives_, 0, wxALIGN_CENTER_VERTICAL, 0);
    sizer->Add(header, 0, wxEXPAND | wxBOTTOM, FromDIP(10));
    // A reference to the pointer, so the assignment fills driveRows_ itself; a plain copy would
    // leave the array null. The rows are created once and then shown or hidden as drives come and
    // go.
    for (Overview::DriveRow*& row : driveRows_) {
        row = new Overview::DriveRow(column);
        sizer->Add(row, 0, wxEXPAND | wxBOTTOM, FromDIP(2));
    }
    column->SetSizer(sizer);
    return column;
}

void OverviewPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> next) {
    // Recorded before the snapshot is handed on, since the move below leaves next empty. It
    // happens whether or not the tab is on screen, so the history has no gaps from the time
    // another page was shown.
    if (next)
        history_.Record(*next);
    lifecycle_.SetSnapshot(std::move(next));
}

void OverviewPanel::Refresh() {
    // Goes through the lifecycle rather than calling RefreshControls directly, so the rule about
    // rendering only while shown holds here too.
    lifecycle_.Render();
}

void OverviewPanel::ApplyTheme() {
    // The shared walk comes first, because the warning and card colours set below have to win over
    // what it gives the whole tree.
    ApplyPanelTheme(this);
    const Theme::Palette& palette = Theme::CurrentPalette();
    attentionWarning_->SetForegroundColour(palette.Colour(Theme::Role::Warning));
    for (const Overview::FactCard& card : cards_) {
        card.panel->SetBackgroundColour(palette.Colour(Theme::Role::PanelBackground));
        // The caption and value take the card's colour, or they would stand on it as patches of
        // another background.
        for (wxWindow* child : card.panel->GetChildren())
            child->SetBackgroundColour(card.panel->GetBackgroundColour());
    }
    // The drive rows are given no colours here; they read the palette when painting, so they need
    // this repaint to follow a theme change.
    RefreshTree(this);
}

int OverviewPanel::ColumnsOrientation() const {
    return columnsSizer_->GetOrientation();
}

int OverviewPanel::ColumnProportion(int column) const {
    // Any column other than 0 means the drives. The result is 3 or 2 side by side, 0 for either
    // when stacked, and -1 if the sizer does not hold the column.
    wxSizerItem* item =
        columnsSizer_->GetItem(column == 0 ? static_cast<wxWindow*>(factsColumn_) : drivesColumn_);
    return item != nullptr ? item->GetProportion() : -1;
}

// FitInside updates the scrollable size from the sizer's minimum, and Layout then places the
// controls in it. Needed after anything is shown, hidden or rearranged; otherwise the scroll range
// would still match the old contents.
void OverviewPanel::FitToContents() {
    ++layoutCount_;
    FitInside();
    Layout();
}

void OverviewPanel::OnSize(wxSizeEvent& event) {
    // At 100% scaling a client width of 939 stacks the columns and 940 keeps them side by side.
    const int orientation =
        GetClientSize().GetWidth() < FromDIP(kStackedBelowWidth) ? wxVERTICAL : wxHORIZONTAL;
    if (columnsSizer_->GetOrientation() != orientation) {
        columnsSizer_->SetOrientation(orientation);
        const bool beside = orientation == wxHORIZONTAL;
        // In a vertical sizer a proportion would share out height. With 0 each column keeps the
        // height its contents need, and the page scrolls.
        columnsSizer_->GetItem(factsColumn_)->SetProportion(beside ? kFactsProportion : 0);
        columnsSizer_->GetItem(drivesColumn_)->SetProportion(beside ? kDrivesProportion : 0);
    }
    // Lets the toolkit's own size handling run as well.
    event.Skip();
    // Runs at every size, not just when the orientation turns, since a new width also changes how
    // the contents are laid out.
    FitToContents();
}

void OverviewPanel::OnShowZeroDrives(wxCommandEvent&) {
    if (updating_)
        return;
    // Ticking the box may leave the visible rows as they were, for instance when no drive is at
    // zero; the layout is then spared.
    if (UpdateDrives())
        FitToContents();
}

void OverviewPanel::OnShowTarget(wxCommandEvent&) {
    // Calling an empty std::function would throw, so a panel whose owner set no action ignores the
    // click. Agent 0 stands for no target.
    if (updating_ || !onShowInGame || showTargetAgent_ == 0)
        return;
    onShowInGame(showTargetAgent_);
}
