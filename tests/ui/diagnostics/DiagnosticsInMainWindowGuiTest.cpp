// The program's main window holds the Diagnostics tab on its notebook and hands it every snapshot.
#include "ui/MainWindow.h"
#include "ui/tabs/diagnostics/DiagnosticsPanel.h"

#include "ui/GuiTest.h"
#include "ui/mainwindow/ScriptedSession.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include <algorithm>
#include <memory>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Sets both the CreatureData status and creature.valid, so the reading counts as one with a
// creature. Two calls differ only in sequence, which lets a test tell the newer snapshot from the
// older.
std::shared_ptr<const EngineSnapshot> CreatureReading(std::uint64_t sequence) {
    auto snapshot = std::make_shared<EngineSnapshot>();
    snapshot->status = SnapshotStatus::CreatureData;
    snapshot->game = GameKind::Creatures3;
    snapshot->sequence = sequence;
    snapshot->worldName = "Albia";
    snapshot->creature.valid = true;
    snapshot->creature.game = GameKind::Creatures3;
    snapshot->creature.name = "Alba";
    return snapshot;
}

// Field and value must both match exactly, so a row that still holds an old value counts as
// absent.
bool HasRow(const DiagnosticRows& rows, const wxString& field, const wxString& value) {
    return std::find(rows.begin(), rows.end(), DiagnosticRow(field, value)) != rows.end();
}

TEST(DiagnosticsInMainWindowGui, TheProgramsTabsIncludeDiagnostics) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    auto session = std::make_shared<ScriptedSession>();
    // Set before the frame is built, because the creature's name is expected below without an
    // explicit Poll.
    session->latest = CreatureReading(1);
    auto* frame = new QuorlinFrame("Quorlin test", session);
    frame->Show();
    Pump();

    auto* book = dynamic_cast<wxNotebook*>(FindByName(frame, "Application views"));
    ASSERT_NE(book, nullptr);
    auto* tab = dynamic_cast<DiagnosticsPanel*>(FindByName(frame, "Diagnostics"));
    ASSERT_NE(tab, nullptr);
    // FindPage accepts only a page of this notebook, whereas the search by name covers the whole
    // frame.
    const int page = book->FindPage(tab);
    ASSERT_NE(page, wxNOT_FOUND);
    EXPECT_EQ(book->GetPageText(static_cast<std::size_t>(page)), "Diagnostics");

    // Once its page is the current one, every snapshot is rendered at once.
    book->SetSelection(static_cast<std::size_t>(page));
    Pump();
    ASSERT_TRUE(tab->IsShownOnScreen());
    EXPECT_TRUE(HasRow(tab->Rows(), "Creature name", "Alba"));
    session->latest = CreatureReading(2);
    // No Pump follows, so the new row has to be there when Poll returns.
    frame->Poll();
    EXPECT_TRUE(HasRow(tab->Rows(), "Snapshot sequence", "2"));
    auto* list = dynamic_cast<wxListCtrl*>(FindByName(tab, "Diagnostic fields"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(list->GetItemCount()), tab->Rows().size());

    frame->Destroy();
    // wxWidgets deletes a destroyed top-level window later, at idle time, so events are pumped
    // once more.
    Pump();
}

} // namespace
