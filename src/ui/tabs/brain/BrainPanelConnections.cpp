// The Brain panel's connection side: the lines the map draws for the chosen connections mode, the
// Connections and Pathways pages, the connection menu of a map cell and the tooltip title of a
// Combination neuron. The decisions are plain functions (LineRecords, ConnectionsPage, PathwaysPage,
// ConnectionMenu); this file reads the controls into them and puts their results on screen.
#include "ui/tabs/brain/BrainPanelImpl.h"

#include "ui/tabs/brain/ConnectionsPage.h"
#include "ui/tabs/brain/LineRecords.h"
#include "ui/tabs/brain/PathwaysPage.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/WrappedText.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>

using BrainView::ConnectionMenuItem;
using BrainView::Selection;

namespace {

// The key of the table's selected row, or nothing when no row answers to the selected item.
// Callers hold on to keys, not item positions, because SetRows can put another row at the same
// position.
std::optional<std::uint64_t> FirstSelectedKey(const InspectorUi::DataTable* table) {
    if (const InspectorUi::DataRow* row = table->Model().RowAtItem(table->SelectedItem()))
        return row->key;
    return std::nullopt;
}

// Sets and wraps the text again only when it differs, and hides the note when it is empty. The
// caller must lay out its page afterwards, since the note's height may have changed.
void ShowNote(InspectorUi::WrappedText* note, const wxString& text) {
    if (note->Text() != text) {
        note->SetText(text);
        note->Rewrap();
    }
    note->Show(!text.empty());
}

// A menu label shows an ampersand as itself, not as a mnemonic.
wxString MenuText(const wxString& text) {
    wxString escaped = text;
    // For example, "A & B" becomes "A && B", which the menu shows as "A & B".
    escaped.Replace("&", "&&");
    return escaped;
}

} // namespace

BrainView::LineOptions BrainPanel::Impl::LineOptionsNow() const {
    BrainView::LineOptions options;
    options.connectionsEnabled = connectionsChoice->IsEnabled();
    // A disabled choice keeps what the user picked, so its selection alone would still ask for
    // lines. It counts as None until it is enabled again. GetSelection gives -1 when nothing is
    // chosen, which is raised to the first entry, 0.
    options.mode =
        options.connectionsEnabled
            ? static_cast<BrainView::ConnectionsMode>(std::max(connectionsChoice->GetSelection(), 0))
            : BrainView::ConnectionsMode::None;
    options.groupByLobePair = drawingChoice->GetSelection() == 1;
    options.direction = static_cast<BrainView::TraceDirection>(std::max(directionChoice->GetSelection(), 0));
    options.filter.measure = measureChoice->GetSelection();
    options.filter.strength = strengthChoice->GetSelection();
    options.filter.type0 = typeChecks[0]->GetValue();
    options.filter.type1 = typeChecks[1]->GetValue();
    options.filter.activeSourcesOnly = activeSourcesCheck->GetValue();
    return options;
}

void BrainPanel::Impl::BindConnectionSide() {
    // Works out what activating a row does, from its key alone. A key with no neuron behind it
    // gives an empty activation, and the neuron is copied into the action so that it does not
    // depend on the row living on.
    connectionTable->activationForRow = [this](const InspectorUi::DataRow& row) {
        const std::optional<Selection> other = BrainView::ConnectionRowTarget(row.key);
        if (!other)
            return InspectorUi::DataActivation{};
        const Selection neuron = *other;
        return InspectorUi::DataActivation{"Select connected neuron",
                                           [this, neuron] { SelectNeuronAt(neuron, true); }};
    };
    pathwaysTable->activationForRow = [this](const InspectorUi::DataRow& row) {
        const auto choice = BrainView::PathwayActivation(pathways, row.key);
        if (!choice)
            return InspectorUi::DataActivation{};
        // The id and the direction are fixed together with the label, so the action does what its
        // label says even if the tree changes in between.
        const std::uint64_t id = row.key;
        const bool expand = choice->expand;
        return InspectorUi::DataActivation{choice->label,
                                           [this, id, expand] { TogglePathwayRow(id, expand); }};
    };
    // The list's items live in its body window, which gets the keys and clicks.
    wxWindow* body =
        pathwaysTable->ListBody() != nullptr ? pathwaysTable->ListBody() : pathwaysTable->GetList();
    body->Bind(wxEVT_KEY_DOWN, &Impl::OnPathwayKey, this);
    body->Bind(wxEVT_LEFT_DOWN, &Impl::OnPathwayLeftDown, this);
    showMenu = [this](const BrainView::ConnectionMenuModel& menu, wxPoint point) { PopUpMenu(menu, point); };
    // Posted on the panel, so a rebuild still queued when the panel goes is dropped with it.
    lineQueue = std::make_unique<BrainView::CoalescedCall>(
        [this](std::function<void()> run) { owner->CallAfter(std::move(run)); }, [this] { RebuildLines(); });
}

// Gathers the controls, the selection and the front page into one input, and puts the result on
// the map and the line options. It runs at the end of each Render and whenever the line queue
// fires.
void BrainPanel::Impl::RebuildLines() {
    ++lineRebuilds;
    BrainView::LineBuildInput in;
    in.snapshot = snapshot;
    in.selection = selection;
    in.options = LineOptionsNow();
    in.page = CurrentPage();
    // Both tables' selected rows go in along with the current page, so the builder has all it
    // needs to choose what to emphasise.
    in.connectionRow = FirstSelectedKey(connectionTable);
    in.pathwayRow = FirstSelectedKey(pathwaysTable);
    in.pathways = &pathways;
    BrainView::LineBuildResult result = BrainView::BuildMapLines(in, pathwayGraphs, connectionIndex);
    map->SetMessage(result.message);
    // The connections choice is not among these: UpdateStatus enables it, and LineOptionsNow has
    // already read it for this rebuild.
    measureChoice->Enable(result.enabling.measure);
    drawingChoice->Enable(result.enabling.drawing);
    directionChoice->Enable(result.enabling.direction);
    strengthChoice->Enable(result.enabling.strength);
    for (wxCheckBox* check : typeChecks)
        check->Enable(result.enabling.types);
    activeSourcesCheck->Enable(result.enabling.activeSources);
    legendKeys->SetLineLabels(result.legendLabels[0], result.legendLabels[1], result.legendLabels[2]);
    // The lines are moved out of the result, so this stays its last use.
    map->SetConnections(std::move(result.lines), result.emphasis);
}

void BrainPanel::Impl::QueueLines() {
    // A move of a table's selection sends a deselect and a select: one rebuild serves both.
    lineQueue->Request();
}

void BrainPanel::Impl::RenderConnectionsPage() {
    BrainView::ConnectionsPageView view = BrainView::RenderConnections(
        snapshot.get(), selection, connectionsRendered, connectionsChoice->IsEnabled(), connectionIndex,
        Theme::CurrentColour(Theme::Role::Warning));
    connectionSummary->SetFacts(view.facts);
    ShowNote(connectionNote, view.note);
    connectionTable->SetRows(std::move(view.rows), view.keepPosition);
    // The note may just have been shown or hidden, so the page is laid out after it.
    connectionsPage->Layout();
}

void BrainPanel::Impl::RenderPathwaysPage() {
    BrainView::PathwaysPageInput in;
    in.snapshot = snapshot;
    in.selection = selection;
    in.endpointsAvailable = connectionsChoice->IsEnabled();
    in.measureTitle = measureChoice->GetStringSelection();
    in.measure = measureChoice->GetSelection();
    // The same filter as the map's lines, and the same graph cache as RebuildLines, so the page
    // and the map work from the same choice of dendrites.
    const BrainView::DendriteFilter filter = LineOptionsNow().filter;
    // The filter is captured by value. Collecting is left to RenderPathways, which calls this if
    // it needs the graph.
    in.collect = [this, filter](wxString& reason) { return pathwayGraphs.Collect(snapshot, filter, reason); };
    // The highlighted row is copied into the tree state before rendering and back out after it,
    // because rendering may change it.
    pathways.highlightedRow = highlightedPathwayRow;
    BrainView::PathwaysPageView view = BrainView::RenderPathways(pathways, connectionIndex, in);
    highlightedPathwayRow = pathways.highlightedRow;
    pathwaysTable->SetColumnTitle(2, view.valueTitle);
    pathwaysTable->SetRows(std::move(view.rows), view.keepPosition);
    // Rows can be selected only once SetRows has put them in the table. A row that is already
    // selected is left alone, to avoid needless selection events.
    if (view.reselect && FirstSelectedKey(pathwaysTable) != view.reselect)
        pathwaysTable->SelectRowByKey(*view.reselect, false);
    pathwaySummary->SetFacts(view.facts);
    ShowNote(pathwayNote, view.note);
    pathwaysPage->Layout();
}

// Opens or closes one row of the tree. The keys and the row's action pass the state they want; a
// click passes none and leaves the choice to TogglePathway. When nothing changes, neither the page
// nor the lines are touched.
void BrainPanel::Impl::TogglePathwayRow(std::uint64_t rowId, std::optional<bool> wanted) {
    pathways.highlightedRow = highlightedPathwayRow;
    if (!BrainView::TogglePathway(pathways, rowId, wanted))
        return;
    // This must come before the render, which copies highlightedPathwayRow into the tree state and
    // would otherwise put back the row from before the toggle.
    highlightedPathwayRow = pathways.highlightedRow;
    RenderPathwaysPage();
    QueueLines();
}

void BrainPanel::Impl::OnPathwayKey(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    const BrainView::PathwayKeyPressed key = code == WXK_LEFT    ? BrainView::PathwayKeyPressed::Left
                                             : code == WXK_RIGHT ? BrainView::PathwayKeyPressed::Right
                                                                 : BrainView::PathwayKeyPressed::Other;
    const std::optional<std::uint64_t> row = FirstSelectedKey(pathwaysTable);
    const BrainView::PathwayKeyAction action = BrainView::PathwayKeyPress(pathways, row, key);
    // A key that means nothing to the tree goes on to the list, which keeps its usual navigation.
    // A key used here is not skipped, so the list does not act on it as well.
    if (action.passOn) {
        event.Skip();
        return;
    }
    // A toggle acts on the selected row, so toggleTo may be set only when there is one: *row is
    // read without another check.
    if (action.toggleTo)
        TogglePathwayRow(*row, *action.toggleTo);
    else if (action.selectRow)
        pathwaysTable->SelectRowByKey(*action.selectRow, true);
}

void BrainPanel::Impl::OnPathwayLeftDown(wxMouseEvent& event) {
    // Skipped first, so that the list handles the press on every path, including the early returns
    // below.
    event.Skip();
    wxListCtrl* list = pathwaysTable->GetList();
    int flags = 0;
    const long item = list->HitTest(event.GetPosition(), flags);
    if (item < 0)
        return;
    const InspectorUi::DataRow* row = pathwaysTable->Model().RowAtItem(item);
    wxRect cell;
    if (row == nullptr || !list->GetSubItemRect(item, 1, cell))
        return;
    // Whatever lies left of column 1 is the first column. If column 1 begins at x = 180, a press
    // at 40 toggles the row and one at 200 merely selects it.
    if (event.GetX() < cell.GetLeft()) {
        // After the list has handled the press (and selected the row).
        const std::uint64_t id = row->key;
        // The id is copied because the row belongs to the table's model and may be gone by the
        // time the call runs.
        owner->CallAfter([this, id] { TogglePathwayRow(id, std::nullopt); });
    }
}

// Shows the menu for the selected neuron, not for the cell under the point. If its connections are
// not captured yet, the request is noted and the owner told; ApplySnapshot later calls
// ResolvePendingMenu, which comes back here once the wait is over.
void BrainPanel::Impl::ShowConnectionMenu(wxPoint point) {
    if (!selection)
        return;
    const BrainView::NeuronConnections connections = BrainView::QueryConnections(
        snapshot.get(), connectionsChoice->IsEnabled(), connectionIndex, *selection);
    if (BrainView::MenuWaitsForData(connections, updatesPaused, static_cast<bool>(onViewChanged))) {
        // All three fields are set before the owner is called, since it may ask for Needs at once,
        // and Needs names this neuron only while menuPending is true. MenuWaitsForData is told
        // whether there is a callback because waiting makes sense only if someone can fetch the
        // data.
        pendingMenuNeuron = *selection;
        pendingMenuPoint = point;
        menuPending = true;
        onViewChanged();
        return;
    }
    // A menu that can be shown now replaces any earlier one still waiting.
    menuPending = false;
    BrainView::ConnectionMenuContext context;
    context.snapshot = snapshot.get();
    context.measure = measureChoice->GetSelection();
    // The names keep the order of the choice, so that context.measure is also the index of its
    // name.
    for (unsigned i = 0; i < measureChoice->GetCount(); ++i)
        context.measureNames.push_back(measureChoice->GetString(i));
    const BrainView::ConnectionMenuModel menu =
        BrainView::BuildConnectionMenu(connections, *selection, context);
    if (showMenu)
        showMenu(menu, point);
}

void BrainPanel::Impl::PopUpMenu(const BrainView::ConnectionMenuModel& model, wxPoint point) {
    wxMenu menu;
    // Pairs each menu id with its index in the model. Separators get no pair but still count: the
    // items A, separator, B give the indexes 0 and 2.
    std::vector<std::pair<int, std::size_t>> ids;
    for (std::size_t i = 0; i < model.items.size(); ++i) {
        const ConnectionMenuItem& item = model.items[i];
        if (item.kind == ConnectionMenuItem::Kind::Separator) {
            menu.AppendSeparator();
            continue;
        }
        wxMenuItem* entry = menu.Append(wxID_ANY, MenuText(item.text));
        entry->Enable(item.enabled);
        ids.emplace_back(entry->GetId(), i);
    }
    // Capturing locals by reference works because PopupMenu returns only after the menu has
    // closed, so the ids and the model outlive the handler.
    menu.Bind(wxEVT_MENU, [this, &model, &ids](wxCommandEvent& event) {
        for (const auto& [id, index] : ids) {
            if (id == event.GetId()) {
                RunMenuItem(model.items[index]);
                return;
            }
        }
        event.Skip();
    });
    map->PopupMenu(&menu, point);
}

void BrainPanel::Impl::RunMenuItem(const ConnectionMenuItem& item) {
    switch (item.action) {
    case ConnectionMenuItem::Action::Inspect:
        // Takes the same route as activating a cell on the map, so both do the same. The callback
        // may be empty.
        if (map->onActivate)
            map->onActivate(item.neuron);
        break;
    case ConnectionMenuItem::Action::OpenConnections:
        ShowPage(connectionsPage);
        break;
    case ConnectionMenuItem::Action::SelectNeuron:
        SelectNeuronAt(item.neuron, true);
        break;
    case ConnectionMenuItem::Action::None:
        break;
    }
}

void BrainPanel::Impl::ResolvePendingMenu() {
    // The step works on a copy of the request, and only its pending flag is written back. The
    // neuron and the point stay as they were noted.
    BrainView::PendingMenu pending{menuPending, pendingMenuNeuron, pendingMenuPoint};
    const BrainView::PendingMenuStep step =
        BrainView::ResolvePendingMenuStep(pending, selection, map->IsShownOnScreen(), updatesPaused, [this] {
            // This reads *selection unchecked, so the step may call it only when a neuron is
            // selected.
            return BrainView::QueryConnections(snapshot.get(), connectionsChoice->IsEnabled(),
                                               connectionIndex, *selection)
                .waiting;
        });
    menuPending = pending.pending;
    if (step != BrainView::PendingMenuStep::Show)
        return;
    const Selection neuron = pendingMenuNeuron;
    const wxPoint point = pendingMenuPoint;
    // Posted, because the popup is modal and would otherwise hold up ApplySnapshot, which calls
    // this. The neuron and point are copied since a later request may overwrite the members first.
    // By the time it runs the selection may have moved or the map been hidden, so both are tested
    // again.
    owner->CallAfter([this, neuron, point] {
        if (selection && *selection == neuron && map->IsShownOnScreen())
            ShowConnectionMenu(point);
    });
}

// Names a "comb" neuron by the stimuli and verbs that feed it, or gives an empty title when the
// game, the lobe or the captured connections do not allow it.
wxString BrainPanel::Impl::TooltipTitle(const Selection& cell) const {
    if (setup.game != GameKind::Creatures3 || !snapshot)
        return {};
    const auto& lobes = snapshot->brain.lobes;
    if (cell.lobe < 0 || static_cast<std::size_t>(cell.lobe) >= lobes.size() ||
        lobes[static_cast<std::size_t>(cell.lobe)].token != "comb")
        return {};
    const auto& c = snapshot->connections;
    // Without connections that cover this lobe, a title could name some of the inputs and miss
    // others, so none is given.
    if (!c || !c->note.empty() || !BrainView::ConnectionsCoverLobe(*c, cell.lobe))
        return {};
    const BrainView::ConnectionIndex::List* in = connectionIndex.For(c).ByTarget(cell.lobe, cell.neuron);
    if (in == nullptr)
        return {};
    std::vector<wxString> stimuli;
    std::vector<wxString> verbs;
    // Keeps the first of equal names and drops empty ones, since several dendrites may come from
    // the same neuron.
    const auto add = [](std::vector<wxString>& list, const wxString& text) {
        if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end())
            list.push_back(text);
    };
    for (const std::uint32_t i : *in) {
        const BrainConnection& d = c->connections[i];
        // A source outside the brain is passed over, and the rest still make up the title.
        if (d.sourceLobe < 0 || static_cast<std::size_t>(d.sourceLobe) >= lobes.size())
            continue;
        const BrainLobe& lobe = lobes[static_cast<std::size_t>(d.sourceLobe)];
        if (d.sourceNeuron < 0 || static_cast<std::size_t>(d.sourceNeuron) >= lobe.neurons.size())
            continue;
        const wxString& label = NeuronEntryName(lobe, d.sourceNeuron);
        if (lobe.token == "stim")
            add(stimuli, label);
        else if (lobe.token == "verb" && !label.empty())
            add(verbs, "verb: " + label);
    }
    wxString title;
    // Stimuli come before verbs whatever the order of the dendrites. Two from a stimulus "food"
    // and one from a verb "push" give "food + verb: push".
    for (const auto* list : {&stimuli, &verbs}) {
        for (const wxString& text : *list) {
            if (!title.empty())
                title += " + ";
            title += text;
        }
    }
    return title;
}
