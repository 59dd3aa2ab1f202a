// The main window's way to the two Events tabs, for the tabs that link to an event (the Learning and
// Behavior tabs).
#include "ui/MainWindowImpl.h"

#include "ui/tabs/c3events/C3EventsPanel.h"
#include "ui/tabs/events/EventsPanel.h"

namespace {

// Selects the panel's page when the notebook holds it; an ordinary selection, so the page-changed
// event brings the inspection request and the tabs up to date.
void SelectPageOf(wxNotebook* notebook, wxWindow* panel) {
    if (notebook == nullptr || panel == nullptr)
        return;
    const int page = notebook->FindPage(panel);
    if (page != wxNOT_FOUND && page != notebook->GetSelection())
        notebook->SetSelection(static_cast<std::size_t>(page));
}

} // namespace

bool QuorlinFrame::OpenClassicEvent(char kind, std::uint32_t sequence) {
    const Impl::PageEntry* entry = impl_->EntryOf(MainWindowRules::TabId::Events);
    auto* events = entry != nullptr ? dynamic_cast<EventsPanel*>(entry->panel) : nullptr;
    if (events == nullptr)
        return false;
    SelectPageOf(impl_->notebook, events);
    return events->OpenEvent(kind, sequence);
}

bool QuorlinFrame::OpenC3Event(std::uint64_t logId, std::uint64_t captureIndex) {
    const Impl::PageEntry* entry = impl_->EntryOf(MainWindowRules::TabId::C3Events);
    auto* events = entry != nullptr ? dynamic_cast<C3EventsPanel*>(entry->panel) : nullptr;
    if (events == nullptr)
        return false;
    SelectPageOf(impl_->notebook, events);
    return events->OpenEvent(logId, captureIndex);
}
