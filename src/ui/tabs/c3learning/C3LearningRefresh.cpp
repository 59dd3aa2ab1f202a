// How the Learning tab renders a snapshot: one common status while there is no creature to show,
// otherwise only the selected view.
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/c3learning/C3LearningCapture.h"
#include "ui/tabs/c3learning/C3LearningPanelImpl.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <wx/notebook.h>

namespace {
const char* const kWaiting = "Waiting for learning data...";
const char* const kSignalsWaiting = "Turn on Record events in the Events view to see learning signals.";
} // namespace

// Tests run from the missing snapshot to the missing creature to the selected page, so the page
// renderers below may dereference Snapshot() without a check of their own.
void C3LearningPanel::Impl::Render() {
    const EngineSnapshot* snapshot = Snapshot();
    if (snapshot == nullptr) {
        ShowCommonStatus(kWaiting);
        return;
    }
    // The catalogue is tested here because BuildKnowledgePage and BuildInstinctPage dereference it
    // unconditionally.
    if (snapshot->status != SnapshotStatus::CreatureData || !snapshot->catalogue) {
        ShowCommonStatus(CreatureStateSummary(snapshot->creature));
        return;
    }
    // The default branch also takes a notebook with no selection, so the tracts view is what gets
    // rendered then.
    switch (SelectedPage()) {
    case C3Learning::kDreamKnowledgePage:
        RenderKnowledge();
        break;
    case C3Learning::kLearningSignalsPage:
        RenderSignals();
        break;
    case C3Learning::kInstinctsPage:
        RenderInstincts();
        break;
    default:
        RenderTracts();
        break;
    }
}

// Writes to all four views, not just the selected one, so that switching pages cannot bring back
// rows of a creature that is gone. It does not count as a page render.
void C3LearningPanel::Impl::ShowCommonStatus(const wxString& text) {
    // Without this, the same capture coming back would compare equal in RenderTracts and leave the
    // common status standing over empty tables.
    tractsShownFor.reset();
    for (InspectorUi::FactText* status : {tractsStatus, knowledgeStatus, signalsStatus, instinctStatus})
        status->SetText(text);
    tracts->Show({});
    for (InspectorUi::DataTable* table : {movedDendritesTable, knowledgeTable, instinctTable})
        table->SetRows({}, true);
    signals->Clear();
}

void C3LearningPanel::Impl::RenderTracts() {
    ++pageRenders[C3Learning::kMigratingTractsPage];
    // Rows are thousands of texts: a reading of a game standing still would make them all again only
    // for the tables to find them equal.
    C3Learning::TractPageInputs inputs = C3Learning::TractPageInputsOf(Snapshot());
    // The render is already counted at this point, so pageRenders can run ahead of
    // tractPageBuilds.
    if (tractsShownFor && *tractsShownFor == inputs)
        return;
    ++tractPageBuilds;
    C3Learning::TractPageContent page = C3Learning::BuildTractPage(Snapshot(), wiring);
    tractsStatus->SetFacts(std::move(page.status));
    tracts->Show(std::move(page.tracts));
    movedDendritesTable->SetRows(std::move(page.moves), true);
    // Recorded only after the controls were filled, so the stored inputs describe what is on
    // screen.
    tractsShownFor = std::move(inputs);
}

void C3LearningPanel::Impl::RenderKnowledge() {
    ++pageRenders[C3Learning::kDreamKnowledgePage];
    // knowledgeTicks lives in the panel rather than the page, so the last tick survives from one
    // render to the next.
    C3Learning::PageContent page = C3Learning::BuildKnowledgePage(*Snapshot(), knowledgeTicks);
    knowledgeStatus->SetFacts(std::move(page.status));
    knowledgeTable->SetRows(std::move(page.rows), true);
}

void C3LearningPanel::Impl::RenderSignals() {
    ++pageRenders[C3Learning::kLearningSignalsPage];
    const EngineSnapshot& snapshot = *Snapshot();
    const C3Learning::MonitorOrNotice monitor = C3Learning::MonitorCaptureOrNotice(snapshot, kSignalsWaiting);
    // The rows are cleared along with the notice; otherwise signals of an earlier capture would
    // stay listed under it.
    if (monitor.capture == nullptr) {
        signalsStatus->SetFacts(monitor.notice);
        signals->Clear();
        return;
    }
    signals->Show(*monitor.capture, snapshot.catalogue);
    signalsStatus->SetFacts(C3Learning::SignalFacts(*monitor.capture));
}

void C3LearningPanel::Impl::RenderInstincts() {
    ++pageRenders[C3Learning::kInstinctsPage];
    C3Learning::PageContent page = C3Learning::BuildInstinctPage(*Snapshot());
    instinctStatus->SetFacts(std::move(page.status));
    instinctTable->SetRows(std::move(page.rows), true);
}
