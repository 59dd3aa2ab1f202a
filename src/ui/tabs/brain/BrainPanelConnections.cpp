// The Brain panel's connection side: the lines the map draws for the chosen connections mode, the
// Connections and Pathways pages, the connection menu of a map cell and the tooltip title of a
// Combination neuron. Until they are built the map draws no lines and the two pages stay empty.
#include "ui/tabs/brain/BrainPanelImpl.h"

void BrainPanel::Impl::RebuildLines() {}

void BrainPanel::Impl::QueueLines() {
    // A move of a table's selection sends a deselect and a select: one rebuild serves both.
    if (linesPending)
        return;
    linesPending = true;
    owner->CallAfter([this] {
        linesPending = false;
        RebuildLines();
    });
}

void BrainPanel::Impl::RenderConnectionsPage() {}

void BrainPanel::Impl::RenderPathwaysPage() {}

void BrainPanel::Impl::ShowConnectionMenu(wxPoint) {}

void BrainPanel::Impl::ResolvePendingMenu() {}

wxString BrainPanel::Impl::TooltipTitle(const BrainView::Selection&) const {
    return {};
}
