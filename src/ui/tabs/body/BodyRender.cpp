// The Body tab's rendering core: the layout for the game and build of the snapshot, the summary, the
// two organ lists and the locus reading, and the order in which the other sections follow.
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/body/BodyLists.h"
#include "ui/tabs/body/BodyPanelImpl.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/SetLabelIfChanged.h"
#include "ui/widgets/WrappedText.h"

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

void BodyPanel::Impl::Render() {
    ++counters.renders;
    const EngineSnapshot* shown = Snapshot();
    if (shown != nullptr) {
        const Body::LayoutKey next = Body::LayoutKeyOf(*shown);
        if (next != layout) {
            layout = next;
            RebuildLayout(shown);
        }
    } else if (layout.game == GameKind::None) {
        layout.game = GameKind::Creatures3;
        RebuildLayout(nullptr);
    }

    const GameKind game = shown != nullptr ? shown->game : layout.game;
    if (shown != nullptr)
        summary->SetFacts(Body::SummaryFacts(*shown));
    else
        summary->SetText("Waiting for creature data");
    if (game != GameKind::Creatures1) {
        FillOrganList(shown);
        locusChoice->Enable(game != GameKind::Creatures2 && shown != nullptr && shown->creature.valid);
        RenderOrganValues();
        RenderLocus();
    }
    RenderChemicals(true);
    if (game != GameKind::Creatures1 && game != GameKind::Creatures2)
        RenderChemicalSources();
    // Most readings change texts in place: laying the whole area out again would only find every
    // window where it was.
    RelayoutIfChanged();
}

void BodyPanel::Impl::RebuildLayout(const EngineSnapshot* shown) {
    ++counters.layoutRebuilds;
    const GameKind game = shown != nullptr ? shown->game : layout.game;
    for (wxWindow* window : {static_cast<wxWindow*>(sourcesHeading), static_cast<wxWindow*>(sourceStatus),
                             static_cast<wxWindow*>(sourceTable)})
        window->Show(layout.hasSourceData);
    organPanel->Show(Body::ShowsOrgans(layout, game));
    organList->SetToolTip(Body::OrganListTooltip(game));
    for (wxWindow* window : {static_cast<wxWindow*>(injectionsHeading),
                             static_cast<wxWindow*>(injectionStatus), static_cast<wxWindow*>(injectionTable)})
        window->Show(layout.hasInjectionData);
    injectionNote->Show(layout.hasInjectionData && layout.injectionNote);

    const bool saved = updating;
    updating = true;
    organList->ClearRowsAndColumns();
    int column = 0;
    for (const Body::ListColumn& title : Body::OrganColumns(game))
        organList->InsertColumn(column++, title.title,
                                title.alignRight ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                                wxLIST_AUTOSIZE_USEHEADER);
    updating = saved;

    const bool c3 = layout.game == GameKind::Creatures3;
    for (wxWindow* window : {static_cast<wxWindow*>(locusHeading), static_cast<wxWindow*>(locusChoice),
                             static_cast<wxWindow*>(locusValue), static_cast<wxWindow*>(locusDescription)})
        window->Show(c3);

    wxListItem title;
    title.SetMask(wxLIST_MASK_TEXT);
    title.SetText(Body::ChemicalValueTitle(layout.game));
    chemicalList->SetColumn(2, title);
    if (game == GameKind::Creatures1 && chemicalList->GetColumnCount() == 3)
        chemicalList->InsertColumn(3, "Description", wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
    else if (game != GameKind::Creatures1 && chemicalList->GetColumnCount() == 4)
        chemicalList->DeleteColumn(3);

    organListFitter->Reset();
    organValueListFitter->Reset();
    chemicalListFitter->Reset();
    organListFitter->Refit();
    Relayout();
}

bool BodyPanel::Impl::WriteCell(Body::TextList* list, long row, int column, const wxString& text) {
    if (column >= list->GetColumnCount() || !Body::SetCellTextIfChanged(list, row, column, text))
        return false;
    ++counters.cellWrites;
    return true;
}

bool BodyPanel::Impl::WriteRows(Body::TextList* list, const std::vector<Body::ListRow>& rows,
                                const std::optional<unsigned>* selected) {
    const bool saved = updating;
    updating = true;
    // Not frozen, as the chemical list is not: a thaw would redraw the whole list at every reading.
    const int before = list->GetItemCount();
    bool changed = false;
    if (static_cast<int>(rows.size()) > before)
        counters.rowsInserted += static_cast<int>(rows.size()) - before;
    Body::SetListRowCount(list, static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto row = static_cast<long>(r);
        for (std::size_t c = 0; c < rows[r].cells.size(); ++c)
            changed = WriteCell(list, row, static_cast<int>(c), rows[r].cells[c]) || changed;
        if (list->RowData(row) != rows[r].key)
            list->SetRowData(row, rows[r].key);
        if (selected != nullptr)
            Body::SetRowSelected(list, row, *selected == std::optional<unsigned>(rows[r].key));
    }
    updating = saved;
    return changed || before != list->GetItemCount();
}

void BodyPanel::Impl::FillOrganList(const EngineSnapshot* shown) {
    Body::OrganList organs;
    if (shown != nullptr) {
        organs = Body::OrganRows(*shown, selectedOrgan);
        selectedOrgan = organs.selected;
    }
    if (WriteRows(organList, organs.rows, &selectedOrgan))
        organListFitter->Refit();
}

void BodyPanel::Impl::RenderOrganValues() {
    const Body::OrganValues values = Body::OrganValuesOf(Snapshot(), selectedOrgan);
    SetLabelIfChanged(organValuesHeading, values.heading);
    if (WriteRows(organValueList, values.rows, nullptr))
        organValueListFitter->Refit();
}

void BodyPanel::Impl::RenderLocus() {
    const EngineSnapshot* shown = Snapshot();
    if ((shown != nullptr ? shown->game : layout.game) == GameKind::Creatures2)
        return;
    const int choice = locusChoice->GetSelection();
    locusValue->SetFacts(Body::LocusFacts(shown, choice, locusQuery));
    SetLabelIfChanged(locusDescription, locusQuery ? Body::LocusDescription(choice) : wxString());
}

namespace {

void CollectPlaced(wxWindow* parent, std::vector<BodyPanel::Impl::Placed>& out) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        out.push_back({child, child->IsShown(), child->GetEffectiveMinSize()});
        // A hidden window's children take no room, whatever they ask for.
        if (child->IsShown())
            CollectPlaced(child, out);
    }
}

} // namespace

void BodyPanel::Impl::Relayout() {
    ++counters.relayouts;
    // The scrolled area lays its content out at its virtual size: that grows first, so that a section
    // just shown gets its height rather than a squeeze of the others' room. The column panels cache
    // their best sizes, which showing or hiding a section inside them does not clear.
    for (wxWindow* column : scrolled->GetChildren())
        column->InvalidateBestSize();
    scrolled->FitInside();
    scrolled->Layout();
    laidOutFor.clear();
    CollectPlaced(scrolled, laidOutFor);
}

void BodyPanel::Impl::RelayoutIfChanged() {
    std::vector<Placed> now;
    now.reserve(laidOutFor.size());
    CollectPlaced(scrolled, now);
    if (now != laidOutFor)
        Relayout();
}
