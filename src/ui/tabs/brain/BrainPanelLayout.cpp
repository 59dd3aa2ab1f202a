// The construction of the Brain panel: the status line, the wrapping row of map options, and a
// splitter with the map, its zoom row and legends on the left and the details notebook on the right;
// then every binding, and last the configuration for Creatures 3 / Docking Station.
#include "ui/tabs/brain/BrainPanelImpl.h"

#include "labels/NumberFormat.h"
#include "ui/tabs/brain/BrainGameConfig.h"
#include "ui/tabs/brain/BrainPanelRules.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/FirstLayout.h"
#include "ui/widgets/SashStart.h"
#include "ui/widgets/WrappedText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

#include <algorithm>
#include <vector>

using InspectorUi::DataColumn;
using InspectorUi::DataTable;
using InspectorUi::DataTableOptions;

namespace {

// In a short window the map keeps a height to read its neurons at, and the Neuron page's table room
// for a header and about seven rows; the tab scrolls to what is below (device-independent pixels).
constexpr int kMapPaneMinHeight = 290;
constexpr int kNeuronTableMinHeight = 210;

// The caption becomes a child of the control's own parent, because a sizer can only lay out
// children of one window. The caller must add the returned sizer to another, which then owns it.
wxSizer* LabelledControl(const wxString& label, wxWindow* control) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(control->GetParent(), wxID_ANY, label), 0, wxBOTTOM, control->FromDIP(2));
    sizer->Add(control, 0, wxEXPAND);
    return sizer;
}

// A selection of -1 or an empty item list leaves nothing chosen. The metric and line shading
// choices start that way, and ConfigureForGame fills them once the game's items are known.
wxChoice* MakeChoice(wxWindow* parent, const wxString& name, const std::vector<wxString>& items,
                     int selection, const wxString& tooltip) {
    auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, name);
    for (const wxString& item : items)
        choice->Append(item);
    // The selection comes after the items are in, since an index means nothing to an empty choice.
    if (selection >= 0 && !items.empty())
        choice->SetSelection(selection);
    if (!tooltip.empty())
        choice->SetToolTip(tooltip);
    return choice;
}

// Shared settings for the tables made in this file: none of them follows new rows, and the filter
// hint is the same throughout. ConfigureForGame and RenderLobePage spell out the same values again
// when they build a replacement table, so a change here has to be made there too.
DataTableOptions TableOptions(bool filter, const wxString& emptyText, bool showStatus, bool sortable) {
    DataTableOptions options;
    options.filter = filter;
    options.follow = false;
    options.emptyText = emptyText;
    options.showStatus = showStatus;
    options.sortable = sortable;
    options.filterHint = "Filter";
    return options;
}

// The bold font is derived from fontOwner, not from the new label. It is set before the text, so
// that measuring the text finds the bold widths.
InspectorUi::WrappedText* BoldWrappedText(wxWindow* parent, wxWindow* fontOwner, const wxString& text) {
    auto* label = new InspectorUi::WrappedText(parent, wxString());
    label->SetFont(fontOwner->GetFont().Bold());
    label->SetText(text);
    return label;
}

} // namespace

// The order matters. Binding dereferences the controls that BuildControls makes, and
// ConfigureForGame fills the choices left empty there, so it must come after both.
BrainPanel::Impl::Impl(BrainPanel* ownerPanel) : owner(ownerPanel) {
    BuildControls();
    BindControls();
    BindConnectionSide();
    lifecycle = std::make_unique<Tabs::TabLifecycle>(owner, Tabs::LifecycleOptions{}, [this] { Render(); });
    ConfigureForGame(GameKind::Creatures3, false);
}

// Nothing is deleted by hand: the controls are child windows, which wxWidgets destroys with their
// parents, and the lifecycle object is held by a unique_ptr.
BrainPanel::Impl::~Impl() = default;

// Parents are made before children: the splitter first, then the map panel and the notebook inside
// it, then the notebook's pages. KeepSplitterHeight runs near the end because it measures the
// Neuron page and the notebook's tabs.
void BrainPanel::Impl::BuildControls() {
    const int m = owner->FromDIP(12);
    auto* main = new wxBoxSizer(wxVERTICAL);

    // The status line stands in a panel of its own, which is always shown and has no height while the
    // line is hidden: GTK will not move a hidden window that the scrolled tab holds directly.
    auto* statusRow =
        new wxPanel(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Brain status row");
    statusFacts = new InspectorUi::FactText(statusRow, {{wxString(), BrainView::kWaitingForBrain}});
    statusFacts->SetName("Brain status");
    auto* statusSizer = new wxBoxSizer(wxVERTICAL);
    // The top margin belongs to the line inside the row, so hiding the line removes the margin as
    // well. A margin given to statusRow below would stay behind as an empty strip.
    statusSizer->Add(statusFacts, 0, wxEXPAND | wxTOP, m);
    statusRow->SetSizer(statusSizer);
    main->Add(statusRow, 0, wxEXPAND | wxLEFT | wxRIGHT, m);

    BuildOptionRow(main);

    splitter = new wxSplitterWindow(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxSP_3D | wxSP_LIVE_UPDATE, "Brain splitter");
    // This least width holds for both panes, so dragging the sash cannot close the map or the
    // details.
    splitter->SetMinimumPaneSize(owner->FromDIP(220));
    wxWindow* mapPanel = BuildMapPanel(splitter);

    details = new wxNotebook(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "Brain details");
    BuildNeuronPage();
    BuildConnectionsPage();
    BuildPathwaysPage();
    BuildLobePage();
    // This table is itself a notebook page, with no panel around it, so its parent is the
    // notebook.
    allLobesTable = new DataTable(details, "All lobes",
                                  {{"Lobe", false, {}},
                                   {"Neurons", true, {}},
                                   {"Grid", false, {}},
                                   {"Non-zero", true, {}},
                                   {"Winner", false, {}},
                                   {"Activity", true, {}},
                                   {"Type 0 loose locus", true, {}},
                                   {"Type 1 loose locus", true, {}}},
                                  TableOptions(true, "No lobes", true, true));
    // The pages go in before BindControls binds the page-change event, so a change raised while
    // they are being added does not start rendering a half-built panel.
    details->AddPage(neuronPage, "Neuron", false);
    details->AddPage(connectionsPage, "Connections", false);
    details->AddPage(pathwaysPage, "Pathways", false);
    details->AddPage(lobePage, "Lobe", false);
    details->AddPage(allLobesTable, "All lobes", false);

    // With a gravity of 1.0 the left pane takes the whole change when the splitter is resized, so
    // the map grows and the details keep their width.
    splitter->SetSashGravity(1.0);
    // A negative sash position counts from the right edge: the details start 470
    // device-independent pixels wide, whatever the width of the window.
    splitter->SplitVertically(mapPanel, details, -owner->FromDIP(470));
    // In a narrow window the map keeps more than its minimum: the details take at most 45 percent.
    InspectorUi::KeepSecondPaneWidth(*splitter, owner->FromDIP(470), 45);
    main->Add(splitter, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, m);
    owner->SetSizer(main);
    KeepSplitterHeight();
    // Skipping the event lets the normal sizer layout run too. Both calls below may lay the tab
    // out again and so cause further size events; this settles because each returns early when its
    // result has not changed.
    owner->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        ArrangeOptionChecks();
        KeepSplitterHeight();
    });
}

// Call this after changing a minimum size or the option row, so that the scroll area and the
// layout both take up the new size.
void BrainPanel::Impl::RelayOutOwner() {
    // The tab scrolls: its area follows the least size of its content before that is laid out in it.
    owner->FitInside();
    InspectorUi::LayOutAgain(owner);
}

// Gives the splitter a least height that fits the map and the whole Neuron page, tabs included. At
// 100 percent scaling, a page needing 330 with tabs of 25 gives 355; a page needing 250 gives 275,
// so the map's 290 wins.
void BrainPanel::Impl::KeepSplitterHeight() {
    // Only the map and the Neuron page set it: the other pages' tables take what is left, rather than
    // making the map higher than the window.
    const int page = neuronPage->GetSizer()->CalcMin().GetHeight();
    // Asking for the size around an empty page yields what the notebook adds for its tabs and
    // borders. The result is held at zero or more below, so it cannot reduce the page's height.
    const int tabs = details->CalcSizeFromPage(wxSize(0, 0)).GetHeight();
    const int wanted = std::max(owner->FromDIP(kMapPaneMinHeight), page + std::max(tabs, 0));
    // This comparison ends the cycle: RelayOutOwner can raise a size event, whose handler calls
    // this method again.
    if (splitter->GetMinSize().GetHeight() == wanted)
        return;
    // The width of -1 leaves the width unrestricted; the height alone is being set.
    splitter->SetMinSize(wxSize(-1, wanted));
    RelayOutOwner();
}

// Builds the row from left to right: six captioned choices, then the panel of check boxes.
// ArrangeOptionChecks later measures the items standing before that panel, so the panel's place in
// the row matters.
void BrainPanel::Impl::BuildOptionRow(wxSizer* main) {
    const int m = owner->FromDIP(12);
    const int g = owner->FromDIP(6);
    // Naming this flag alone leaves out wxEXTEND_LAST_ON_EACH_LINE, which the wrap sizer has by
    // default and which would stretch the last control of a line across the remaining width.
    auto* row = new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES);
    optionRow = row;
    metricChoice =
        MakeChoice(owner, "Brain metric", {}, -1, "Choose the value used to color each neuron on the map");
    // "None" has to stay at index 0: ConfigureForGame selects that index when a game has no
    // connections to draw.
    connectionsChoice =
        MakeChoice(owner, "Brain connections",
                   {"None", "Selected neuron", "Selected lobe", "Whole brain", "Trace from selected neuron"},
                   0, wxString());
    directionChoice =
        MakeChoice(owner, "Brain trace direction", {"Upstream", "Downstream", "Both"}, 2,
                   "Trace connections into or out of the selected neuron, or in both directions.");
    drawingChoice = MakeChoice(
        owner, "Brain connection drawing", {"Each dendrite", "Group by lobe pair"}, 0,
        "Draw one arrow for each source and destination lobe pair, grouped by tract in C3/DS or dendrite "
        "type in C1/C2. Arrow width reflects the dendrite count. Shading uses the group's average Line "
        "shading value.");
    strengthChoice =
        MakeChoice(owner, "Brain connection strength filter",
                   {"All", "Strongest half", "Strongest quarter", "Strongest tenth"}, 0,
                   "Keep the largest magnitudes for the selected Line shading value. For lobe groups, use "
                   "the magnitude of each group's average.");
    measureChoice = MakeChoice(owner, "Brain connection measure", {}, -1, wxString());
    // The order of this array is the order on screen. It is separate from the order of creation
    // above, which sets the keyboard's tab order.
    const std::pair<const char*, wxChoice*> labelled[] = {
        {"Neuron color", metricChoice},       {"Connections", connectionsChoice},
        {"Trace direction", directionChoice}, {"Draw", drawingChoice},
        {"Strength filter", strengthChoice},  {"Line shading", measureChoice}};
    for (const auto& [label, choice] : labelled)
        row->Add(LabelledControl(label, choice), 0, wxRIGHT | wxBOTTOM, g);

    // The check boxes stand in a panel of their own, which always shows "Active sources only": the tab
    // scrolls, and GTK will not move a hidden window (the type boxes of Creatures 3) that the scrolled
    // tab holds directly.
    auto* checksPanel = new wxPanel(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                    "Brain connection checks");
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 2; ++i) {
        const wxString number = InspectorUi::FormatInteger(i);
        typeChecks[static_cast<std::size_t>(i)] =
            new wxCheckBox(checksPanel, wxID_ANY, "Type " + number, wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, "Brain type " + number + " dendrites");
    }
    activeSourcesCheck = new wxCheckBox(checksPanel, wxID_ANY, "Active sources only", wxDefaultPosition,
                                        wxDefaultSize, 0, wxDefaultValidator, "Brain firing dendrites only");
    // The boxes start ticked. SetValue raises no event, and the handlers are not bound yet, so
    // nothing is rebuilt here. The last box gets no right margin, because the panel has its own.
    for (wxCheckBox* check : {typeChecks[0], typeChecks[1], activeSourcesCheck}) {
        check->SetValue(true);
        checks->Add(check, 0, wxALIGN_CENTER_VERTICAL | (check == activeSourcesCheck ? 0 : wxRIGHT), g);
    }
    // Two lines of check boxes stand no higher than a labelled choice: a check box of the owner's takes
    // the second without a line of its own.
    optionChecks = new wxBoxSizer(wxVERTICAL);
    // The line of built-in boxes is item 0 of this sizer. AddOptionCheck appends after it, and
    // ArrangeOptionChecks relies on that position.
    optionChecks->Add(checks, 0);
    checksPanel->SetSizer(optionChecks);
    // Bottom alignment sets the boxes level with the choices rather than with the captions above
    // them.
    row->Add(checksPanel, 0, wxALIGN_BOTTOM | wxRIGHT | wxBOTTOM, g);
    main->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, m);
}

// Adds a box under the built-in ones and returns it unticked and unbound; the caller sets its
// value and its handler. The panel owns the box.
wxCheckBox* BrainPanel::Impl::AddOptionCheck(const wxString& label, const wxString& name) {
    wxWindow* checksPanel = activeSourcesCheck->GetParent();
    auto* check = new wxCheckBox(checksPanel, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, name);
    optionChecks->Add(check, 0, wxTOP, owner->FromDIP(2));
    // The panel's cached best size does not count the new box. Without this, the row would keep
    // giving the panel its old size and could cut the box off.
    checksPanel->InvalidateBestSize();
    InspectorUi::LayOutAgain(checksPanel);
    // This layout is needed even though the next call may do one, because ArrangeOptionChecks lays
    // out nothing when the present orientation already suits.
    RelayOutOwner();
    ArrangeOptionChecks();
    return check;
}

// Chooses between stacking the added boxes under the built-in line and placing them beside it,
// from the width of the row. It runs after a box is added and whenever the tab is resized, and
// does nothing while there is only the built-in line.
void BrainPanel::Impl::ArrangeOptionChecks() {
    const std::size_t count = optionChecks->GetItemCount();
    if (count < 2)
        return;
    wxWindow* checksPanel = activeSourcesCheck->GetParent();
    // The width of the check boxes stacked: their widest line.
    int stacked = 0;
    for (std::size_t i = 0; i < count; ++i) {
        wxSizerItem* item = optionChecks->GetItem(i);
        // Hidden lines take no room, so they are not measured. Visible lines of 120 and 150 give a
        // stacked width of 150, not 270.
        if (item->IsShown())
            stacked = std::max(stacked, item->CalcMin().GetWidth());
    }
    // Collects the widths of the visible items that stand ahead of the check box panel in the row;
    // the loop stops at the panel.
    std::vector<int> before;
    int checksBorder = 0;
    for (wxSizerItem* item : optionRow->GetChildren()) {
        if (item->GetWindow() == checksPanel) {
            // The difference between the two sizes is the panel's own margin. It is added to the
            // stacked width, which was measured inside the panel and lacks it.
            checksBorder = item->GetMinSizeWithBorder().GetWidth() - item->GetMinSize().GetWidth();
            break;
        }
        if (item->IsShown())
            before.push_back(item->GetMinSizeWithBorder().GetWidth());
    }
    // The 12 repeats the margin BuildOptionRow puts on both sides of the row, and the two must
    // agree. At 100 percent scaling, a client width of 1000 leaves 976 for the row.
    const int rowWidth = owner->GetClientSize().GetWidth() - 2 * owner->FromDIP(12);
    const int orientation =
        BrainView::ChecksShareALine(before, stacked + checksBorder, rowWidth) ? wxVERTICAL : wxHORIZONTAL;
    // Stopping here when nothing changes keeps the size handler from starting a new layout each
    // time it runs.
    if (orientation == optionChecks->GetOrientation())
        return;
    optionChecks->SetOrientation(orientation);
    const int g = owner->FromDIP(6);
    // Starts at 1 because the built-in line comes first in either orientation and needs no gap
    // before it.
    for (std::size_t i = 1; i < count; ++i) {
        wxSizerItem* item = optionChecks->GetItem(i);
        // SetFlag replaces the earlier flags entirely, so the gap moves from the top to the left,
        // or back, without leaving the other one behind. The centring applies to the side-by-side
        // form alone.
        item->SetFlag(orientation == wxVERTICAL ? wxTOP : (wxLEFT | wxALIGN_CENTER_VERTICAL));
        item->SetBorder(orientation == wxVERTICAL ? owner->FromDIP(2) : g);
    }
    // The turned sizer has another least size, so the cached one is dropped before the panel and
    // then the tab are laid out.
    checksPanel->InvalidateBestSize();
    InspectorUi::LayOutAgain(checksPanel);
    RelayOutOwner();
}

// The map has the only growing share in this column, so it takes the spare height, while the zoom
// row and the scale keep their least heights. The panel is returned for the caller to put in the
// splitter.
wxWindow* BrainPanel::Impl::BuildMapPanel(wxWindow* parent) {
    const int g = owner->FromDIP(6);
    const int b = owner->FromDIP(2);
    auto* panel = new wxPanel(parent, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    map = new BrainView::BrainMap(panel);
    sizer->Add(map, 1, wxEXPAND);

    auto* zoomRow = new wxBoxSizer(wxHORIZONTAL);
    legendKeys = new BrainView::Legend(panel, BrainView::LegendPart::Keys);
    zoomRow->Add(legendKeys, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, g);
    // Makes a button and appends it to the zoom row at once, so the order of the calls below is
    // the order on screen. It returns the button so that the caller can bind its handler.
    const auto button = [&](const wxString& label, const wxString& name, const wxString& tooltip) {
        auto* made = new wxButton(panel, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                                  wxDefaultValidator, name);
        made->SetToolTip(tooltip);
        zoomRow->Add(made, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, b);
        return made;
    };
    button("-", "Brain zoom out", "Zoom out (-)")->Bind(wxEVT_BUTTON, &Impl::OnZoomOut, this);
    button("Fit", "Brain zoom to fit", "Fit the brain to the window (0)")
        ->Bind(wxEVT_BUTTON, &Impl::OnZoomFit, this);
    button("+", "Brain zoom in", "Zoom in (+)")->Bind(wxEVT_BUTTON, &Impl::OnZoomIn, this);
    zoomLabel = new wxStaticText(panel, wxID_ANY, "100%", wxDefaultPosition, wxDefaultSize, 0, "Brain zoom");
    // Room for four digits is reserved, so that going from 80% to 125% does not shift the buttons
    // beside the label.
    zoomLabel->SetMinSize(wxSize(zoomLabel->GetTextExtent("0000%").GetWidth(), -1));
    zoomRow->Add(zoomLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, g);
    sizer->Add(zoomRow, 0, wxEXPAND | wxTOP, g);

    legendScale = new BrainView::Legend(panel, BrainView::LegendPart::Scale);
    sizer->Add(legendScale, 0, wxEXPAND | wxTOP, g);
    panel->SetSizer(sizer);
    return panel;
}

// The least height of this page feeds KeepSplitterHeight, so a control added here can make the
// whole tab taller. The page joins the notebook later, in BuildControls.
void BrainPanel::Impl::BuildNeuronPage() {
    const int g = owner->FromDIP(6);
    const int s = owner->FromDIP(4);
    neuronPage = new wxPanel(details, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    neuronTitle = BoldWrappedText(neuronPage, owner, "Select a neuron on the map");
    neuronTitle->SetName("Brain neuron title");
    sizer->Add(neuronTitle, 0, wxEXPAND | wxALL, g);

    // The rows wrap rather than squeeze their controls when the details pane is at its narrowest.
    fireRow = new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES);
    fireButton = new wxButton(neuronPage, wxID_ANY, "Fire", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "Brain fire neuron");
    fireButton->SetToolTip(
        "Set the neuron's state to the Strength value. The brain calculates its output on the next update.");
    fireRow->Add(fireButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, g);
    fireRow->Add(new wxStaticText(neuronPage, wxID_ANY, "Strength"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
    fireStrength = new wxSpinCtrl(neuronPage, wxID_ANY, "128", wxDefaultPosition, wxDefaultSize,
                                  wxSP_ARROW_KEYS, 0, 255, 128, "Brain fire strength");
    // The toolkit's own least width for the box and its two buttons can exceed the best size it reports,
    // most of all in the dark theme's padding: never give it less than its widest value needs.
    fireStrength->SetMinSize(fireStrength->GetSizeFromText("0000"));
    fireRow->Add(fireStrength, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(fireRow, 0, wxEXPAND | wxLEFT | wxRIGHT, g);

    setRow = new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES);
    setButton = new wxButton(neuronPage, wxID_ANY, "Set", wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "Brain set neuron state");
    setButton->SetToolTip(
        "Set the chosen state variable to a value from -1 to 1. The brain uses it on the next update.");
    setRow->Add(setButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, g);
    std::vector<wxString> states;
    // The position in this list is the number of the state variable. SetNeuronState sends it and
    // ShowStateValue uses it as an index into the neuron's values, so the items must stay in order
    // from 0 without gaps.
    for (int i = 0; i < 8; ++i)
        states.push_back("State " + InspectorUi::FormatInteger(i));
    stateChoice = MakeChoice(neuronPage, "Brain neuron state variable", states, 0, wxString());
    setRow->Add(stateChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
    setRow->Add(new wxStaticText(neuronPage, wxID_ANY, "to"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, s);
    // Without wxTE_PROCESS_ENTER the field would not raise the Enter event that BindControls ties
    // to the same handler as the Set button.
    stateValue = new wxTextCtrl(neuronPage, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize,
                                wxTE_PROCESS_ENTER, wxDefaultValidator, "Brain neuron state value");
    // Wide enough for a negative value with six decimals; the added 16 allows for the field's own
    // borders and padding.
    stateValue->SetMinSize(
        wxSize(stateValue->GetTextExtent("-0.000000").GetWidth() + owner->FromDIP(16), -1));
    setRow->Add(stateValue, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(setRow, 0, wxEXPAND | wxLEFT | wxRIGHT, g);

    stimulusNote = new InspectorUi::WrappedText(neuronPage, wxString());
    stimulusNote->SetName("Brain stimulus note");
    sizer->Add(stimulusNote, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, g);

    neuronTable = new DataTable(neuronPage, "Neuron values",
                                {{"Value", false, {}}, {"Reading", true, {}}, {"Meaning", false, {}}},
                                TableOptions(false, "No neuron selected", false, true));
    // This height counts in the page's least size, and through it in the height KeepSplitterHeight
    // asks for.
    neuronTable->SetMinSize(wxSize(-1, owner->FromDIP(kNeuronTableMinHeight)));
    sizer->Add(neuronTable, 1, wxEXPAND | wxALL, g);
    neuronPage->SetSizer(sizer);
}

void BrainPanel::Impl::BuildConnectionsPage() {
    const int g = owner->FromDIP(6);
    connectionsPage = new wxPanel(details, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                  "Brain connections page");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    connectionSummary = new InspectorUi::FactText(connectionsPage, {});
    connectionSummary->SetName("Brain connection summary");
    sizer->Add(connectionSummary, 0, wxEXPAND | wxALL, g);
    includeOutgoing = new wxCheckBox(connectionsPage, wxID_ANY, "Include outgoing", wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, "Brain outgoing connections");
    includeOutgoing->SetToolTip(
        "Show which neurons receive output from this neuron. This reads the whole brain on each refresh.");
    sizer->Add(includeOutgoing, 0, wxLEFT | wxRIGHT | wxBOTTOM, g);
    connectionNote = new InspectorUi::WrappedText(connectionsPage, wxString());
    connectionNote->SetName("Brain connection note");
    sizer->Add(connectionNote, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, g);
    // The columns begin as those of Creatures 3. ConfigureForGame may destroy this table and put
    // another in its place, so go through the member and do not keep a copy of the pointer.
    connectionTable = new DataTable(connectionsPage, "Neuron connections",
                                    BrainView::MakeConnectionColumns(GameKind::Creatures3),
                                    TableOptions(true, "No connections", true, true));
    sizer->Add(connectionTable, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, g);
    connectionsPage->SetSizer(sizer);
}

void BrainPanel::Impl::BuildPathwaysPage() {
    const int g = owner->FromDIP(6);
    pathwaysPage = new wxPanel(details, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                               "Brain pathways page");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    pathwaySummary = new InspectorUi::FactText(pathwaysPage, {});
    pathwaySummary->SetName("Brain pathway summary");
    sizer->Add(pathwaySummary, 0, wxEXPAND | wxALL, g);
    pathwayNote = new InspectorUi::WrappedText(pathwaysPage, wxString());
    pathwayNote->SetName("Brain pathway note");
    sizer->Add(pathwayNote, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, g);
    // Sorting and filtering are off because the rows expand and collapse: their order shows which
    // rows belong under which.
    pathwaysTable = new DataTable(
        pathwaysPage, "Brain pathways",
        {{wxString(), false,
          "Click + to expand or - to collapse. You can also double-click the row or use the Right and Left "
          "Arrow keys."},
         {"Neuron", false, {}},
         {"Value", true, {}},
         {"Link", false, {}},
         {"Concept inputs", false, "Inputs to this neuron, shown when it connects to the Decision lobe."}},
        TableOptions(false, "No pathways", false, false));
    sizer->Add(pathwaysTable, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, g);
    pathwaysPage->SetSizer(sizer);
}

void BrainPanel::Impl::BuildLobePage() {
    const int g = owner->FromDIP(6);
    lobePage = new wxPanel(details, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    lobeTitle = BoldWrappedText(lobePage, owner, "No lobe selected");
    titleRow->Add(lobeTitle, 1, wxALIGN_CENTER_VERTICAL);
    activeOnly = new wxCheckBox(lobePage, wxID_ANY, "Active only", wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "Brain active only");
    titleRow->Add(activeOnly, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(titleRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, g);
    lobeSummary = new InspectorUi::FactText(lobePage, {});
    lobeSummary->SetName("Brain lobe summary");
    sizer->Add(lobeSummary, 0, wxEXPAND | wxALL, g);
    // Two columns stand in until RenderLobePage knows the game's own set and, if the number
    // differs, replaces the table.
    lobeNeuronsTable = new DataTable(lobePage, "Lobe neurons", {{"Neuron", false, {}}, {"ID", true, {}}},
                                     TableOptions(true, "No neurons", true, true));
    // The two tables share the spare height 3 to 2, so 500 spare pixels go 300 here and 200 to the
    // properties. When ConfigureForGame hides the properties, this table takes the whole of it.
    sizer->Add(lobeNeuronsTable, 3, wxEXPAND | wxLEFT | wxRIGHT, g);
    lobePropertiesTable = new DataTable(
        lobePage, "Lobe properties", {{"Property", false, {}}, {"Value", false, {}}, {"Meaning", false, {}}},
        TableOptions(false, "Lobe properties are not captured for this game", false, true));
    sizer->Add(lobePropertiesTable, 2, wxEXPAND | wxALL, g);
    lobePage->SetSizer(sizer);
}

// Connects the controls, the map and the tables to the panel. ReplaceTable copies the row
// callbacks from an old table to its successor, so a new kind of callback set here must be copied
// there as well.
void BrainPanel::Impl::BindControls() {
    metricChoice->Bind(wxEVT_CHOICE, &Impl::OnMetricChoice, this);
    connectionsChoice->Bind(wxEVT_CHOICE, &Impl::OnConnectionsChoice, this);
    // Measure, strength and the check boxes share a handler that also renders the open Pathways
    // page again; drawing and direction affect the lines alone.
    measureChoice->Bind(wxEVT_CHOICE, &Impl::OnFilterOption, this);
    strengthChoice->Bind(wxEVT_CHOICE, &Impl::OnFilterOption, this);
    for (wxCheckBox* check : {typeChecks[0], typeChecks[1], activeSourcesCheck})
        check->Bind(wxEVT_CHECKBOX, &Impl::OnFilterOption, this);
    drawingChoice->Bind(wxEVT_CHOICE, &Impl::OnLineOption, this);
    directionChoice->Bind(wxEVT_CHOICE, &Impl::OnLineOption, this);
    details->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &Impl::OnDetailsPageChanged, this);
    fireButton->Bind(wxEVT_BUTTON, &Impl::OnFireButton, this);
    setButton->Bind(wxEVT_BUTTON, &Impl::OnSetButton, this);
    stateValue->Bind(wxEVT_TEXT_ENTER, &Impl::OnSetButton, this);
    stateChoice->Bind(wxEVT_CHOICE, &Impl::OnStateChoice, this);
    includeOutgoing->Bind(wxEVT_CHECKBOX, &Impl::OnIncludeOutgoing, this);
    activeOnly->Bind(wxEVT_CHECKBOX, &Impl::OnActiveOnly, this);

    map->onSelect = [this](BrainView::Selection cell) { SelectNeuronAt(cell, false); };
    map->onClearSelection = [this] { SelectNeuronAt(std::nullopt, false); };
    // The neuron is selected before its page is shown, so the page comes up with the new
    // selection.
    map->onActivate = [this](BrainView::Selection cell) {
        SelectNeuronAt(cell, false);
        ShowPage(neuronPage);
    };
    map->onZoomChanged = [this] {
        // The zoom is a factor, so 1.25 is shown as "125%".
        zoomLabel->SetLabel(InspectorUi::FormatFixedDecimals(map->Zoom() * 100.0, 0) + "%");
    };
    map->onHoverLobeChanged = [this] {
        if (setup.game == GameKind::Creatures3)
            NotifyOwner();
    };
    map->tooltipTitleProvider = [this](BrainView::Selection cell) { return TooltipTitle(cell); };
    map->onContextMenu = [this](BrainView::Selection, wxPoint point) { ShowConnectionMenu(point); };

    connectionTable->onRowSelected = [this](const InspectorUi::DataRow&) { QueueLines(); };
    connectionTable->onSelectionCleared = [this] { QueueLines(); };
    // The row's key is stored before the lines are queued, so that drawing them finds the new
    // highlight. Clearing the selection resets it in the same order.
    pathwaysTable->onRowSelected = [this](const InspectorUi::DataRow& row) {
        highlightedPathwayRow = row.key;
        QueueLines();
    };
    pathwaysTable->onSelectionCleared = [this] {
        highlightedPathwayRow.reset();
        QueueLines();
    };
    // The low 32 bits of a row's key are the neuron's index, matching the key RenderLobePage
    // selects by: key 7 is neuron 7. The lobe is not taken from the row but from the current
    // selection, so without a selection the click is ignored.
    lobeNeuronsTable->onRowSelected = [this](const InspectorUi::DataRow& row) {
        if (selection)
            SelectNeuronAt(
                BrainView::Selection{selection->lobe, static_cast<std::int32_t>(row.key & 0xffffffffu)},
                true);
    };
    allLobesTable->activationForRow = [this](const InspectorUi::DataRow& row) {
        // The lobe number is copied out of the row, because the action may run after the row
        // reference has ended. Opening a lobe selects its neuron 0.
        const auto lobe = static_cast<std::int32_t>(row.key);
        return InspectorUi::DataActivation{"Open lobe", [this, lobe] {
                                               SelectNeuronAt(BrainView::Selection{lobe, 0}, true);
                                               ShowPage(lobePage);
                                           }};
    };
}

// The position in the list is the metric itself. The map is handed the brain it already holds,
// after the metric is set, so that it works from the new choice before it repaints.
void BrainPanel::Impl::OnMetricChoice(wxCommandEvent&) {
    map->metric = metricChoice->GetSelection();
    map->SetBrain(map->Brain());
    map->Refresh(true);
}

// Unlike the filter and line options, a change of connection mode is also reported to the owner.
void BrainPanel::Impl::OnConnectionsChoice(wxCommandEvent&) {
    RebuildLines();
    NotifyOwner();
}

// The Pathways page is rendered here only while it is open; when the user turns to a page,
// OnDetailsPageChanged renders it.
void BrainPanel::Impl::OnFilterOption(wxCommandEvent&) {
    if (CurrentPage() == BrainView::DetailsPage::Pathways)
        RenderPathwaysPage();
    RebuildLines();
}

void BrainPanel::Impl::OnLineOption(wxCommandEvent&) {
    RebuildLines();
}

// The buttons have no pointer position to zoom about, so they use the middle of the map: a client
// area of 800 by 600 gives the point 400, 300.
void BrainPanel::Impl::ZoomAboutCentre(double zoom) {
    const wxSize client = map->GetClientSize();
    map->ZoomAt(zoom, wxPoint(client.GetWidth() / 2, client.GetHeight() / 2));
}

// Zooming out divides by the factor that OnZoomIn multiplies by, so one step each way returns to
// the start: 1.0 to 0.8 and back to 1.0.
void BrainPanel::Impl::OnZoomOut(wxCommandEvent&) {
    ZoomAboutCentre(map->Zoom() / 1.25);
}

void BrainPanel::Impl::OnZoomIn(wxCommandEvent&) {
    ZoomAboutCentre(map->Zoom() * 1.25);
}

void BrainPanel::Impl::OnZoomFit(wxCommandEvent&) {
    ZoomAboutCentre(1.0);
}

// Page events travel up from child windows, so one from another notebook is ignored. Changes made
// while notifySuppressed is set are ignored too, as the code that set it does its own updating.
void BrainPanel::Impl::OnDetailsPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    if (notifySuppressed || event.GetEventObject() != details)
        return;
    RenderDetails();
    RebuildLines();
    NotifyOwner();
}

void BrainPanel::Impl::OnFireButton(wxCommandEvent&) {
    FireNeuron();
}

// Serves both the Set button and the Enter key in the value field.
void BrainPanel::Impl::OnSetButton(wxCommandEvent&) {
    SetNeuronState();
}

void BrainPanel::Impl::OnStateChoice(wxCommandEvent&) {
    ShowStateValue();
}

void BrainPanel::Impl::OnIncludeOutgoing(wxCommandEvent&) {
    RenderConnectionsPage();
    NotifyOwner();
}

// The box affects the rows of the Lobe page alone, so neither the map's lines nor the owner needs
// to hear of it.
void BrainPanel::Impl::OnActiveOnly(wxCommandEvent&) {
    RenderLobePage();
}
