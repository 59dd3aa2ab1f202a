// A fixture for Brain tab tests against the stand-in game over the real transports, for all three
// games: it starts quorlin-standin as a child process, opens the real session and the real main
// window on it, opens Brain Scan windows through the View menu, and reads the Brain panels back
// (their Connections page, their map lines) the way a user sees them.
//
//   class MyTest : public BrainStandinFixture {};
//   TEST_F(MyTest, Something) {
//       ASSERT_TRUE(StartCreatures3()) << standin.Error();
//       BrainPanel* scan = OpenBrainScan();
//       SelectNeuron(scan, lobe, 0);
//       ShowDetailsPage(scan, "Connections");
//       ASSERT_TRUE(WaitFor([&] { return !ConnectionRows(scan).empty(); }));
//   }
#pragma once

#include "ui/BrainScanFrame.h"
#include "ui/MainWindow.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelImpl.h"

#include "common/StandinProcess.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/MainWindowSession.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/WrappedText.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/weakref.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class BrainStandinFixture : public testing::Test {
protected:
    void TearDown() override {
        if (frame != nullptr)
            frame->Destroy(); // takes its Brain Scan windows with it
        QuorlinUiTest::Pump();
        session.reset();
        standin.Stop();
    }

    // Starts the stand-in with these arguments and opens the main window on it.
    bool StartCreatures3(std::vector<std::string> arguments = {}) {
        if (!standin.Start(QuorlinTest::StandinWith(std::move(arguments))))
            return false;
        CreatureConnection::EngineTarget target;
        target.game = TargetGame::Creatures3;
        target.c3Instance = CreatureConnection::C3Instance{0, standin.GameName(), ""};
        Open(target);
        return true;
    }
    // A Creatures 1 or 2 stand-in on a port of its own; `build` is the engine build it reports.
    bool StartClassic(int game, int build, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments = {"--classic", std::to_string(game), "--classic-port",
                                              "0",         "--classic-build",    std::to_string(build)};
        arguments.insert(arguments.end(), more.begin(), more.end());
        if (!standin.Start(QuorlinTest::StandinWith(std::move(arguments))))
            return false;
        CreatureConnection::EngineTarget target;
        target.game = game == 1 ? TargetGame::Creatures1 : TargetGame::Creatures2;
        target.socket = true;
        target.classicPort = standin.Port();
        Open(target);
        return true;
    }

    void Open(const CreatureConnection::EngineTarget& target) {
        session = std::make_shared<EngineSession>(target, CatalogueLoader{}, false);
        frame = new QuorlinFrame("Quorlin test", std::make_shared<SessionFor<EngineSession>>(session));
        frame->Show();
        QuorlinUiTest::Pump();
        book = dynamic_cast<wxNotebook*>(QuorlinUiTest::FindByName(frame, "Application views"));
        brain = dynamic_cast<BrainPanel*>(QuorlinUiTest::FindByName(book, "Brain"));
    }

    // Opens a Brain Scan window through the View menu; its Brain panel, or null.
    BrainPanel* OpenBrainScan() {
        wxCommandEvent event(wxEVT_MENU, 6007); // View > New brain window
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        QuorlinUiTest::Pump();
        BrainScanFrame* scan = nullptr;
        for (wxWindow* child : frame->GetChildren())
            if (auto* window = dynamic_cast<BrainScanFrame*>(child))
                scan = window; // the newest is the last child
        return scan != nullptr ? dynamic_cast<BrainPanel*>(scan->Tab().window) : nullptr;
    }
    std::vector<BrainScanFrame*> BrainScans() const {
        std::vector<BrainScanFrame*> scans;
        for (wxWindow* child : frame->GetChildren())
            if (auto* window = dynamic_cast<BrainScanFrame*>(child); window && !window->IsBeingDeleted())
                scans.push_back(window);
        return scans;
    }

    // One refresh of everything: asks the session for a reading, lets the main window and every Brain
    // Scan window poll, and delivers the events.
    void Cycle() {
        session->RequestRefresh(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        frame->Poll();
        for (BrainScanFrame* scan : BrainScans())
            scan->Poll();
        QuorlinUiTest::Pump(1);
    }
    // Cycles until `done` holds, for at most `seconds`.
    bool WaitFor(const std::function<bool()>& done, int seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Cycle();
            if (done())
                return true;
        }
        return false;
    }
    // How many snapshots the session publishes until `done` holds (at most `limit`); -1 when it never
    // does.
    int SnapshotsUntil(BrainPanel* panel, const std::function<bool()>& done, int limit = 40) {
        const EngineSnapshot* last = Shown(panel);
        int count = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (count <= limit && std::chrono::steady_clock::now() < until) {
            if (done())
                return count;
            Cycle();
            if (Shown(panel) != last) {
                last = Shown(panel);
                ++count;
            }
        }
        return done() ? count : -1;
    }

    static const EngineSnapshot* Shown(BrainPanel* panel) { return panel->Internals().snapshot.get(); }
    static bool ShowsABrain(BrainPanel* panel) {
        return Shown(panel) != nullptr && BrainView::ShowsBrain(*Shown(panel));
    }
    static std::optional<std::int32_t> Lobe(BrainPanel* panel, const std::string& token) {
        return BrainView::FindLobeByToken(Shown(panel), token);
    }

    // The main window's Brain tab: what it shows, its neuron's values and the answers to its commands.
    const EngineSnapshot* Shown() const { return Shown(brain); }
    bool ShowsABrain() const { return ShowsABrain(brain); }
    // The value column of the Neuron page's row with this label, or "<none>".
    wxString Reading(const wxString& label) const {
        auto* list = dynamic_cast<wxListCtrl*>(QuorlinUiTest::FindByName(brain, "Neuron values"));
        for (long i = 0; list != nullptr && i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 0) == label)
                return list->GetItemText(i, 1);
        return "<none>";
    }
    // A neuron of the reading shown, or null when the reading has no such neuron.
    const BrainNeuron* Neuron(std::int32_t lobe, std::int32_t neuron) const {
        if (!BrainView::SelectionValid(Shown(), BrainView::Selection{lobe, neuron}))
            return nullptr;
        return &Shown()->brain.lobes[static_cast<std::size_t>(lobe)].neurons[static_cast<std::size_t>(
            neuron)];
    }
    // Whether the reading shown holds the game's answer to this command, and it went through.
    bool Answered(std::uint64_t id) const {
        for (const CommandResult& result : Shown()->commandResults)
            if (result.id == id)
                return result.message.empty();
        return false;
    }
    // Presses one of the tab's buttons as the user does.
    void Click(const char* name) {
        auto* button = dynamic_cast<wxButton*>(QuorlinUiTest::FindByName(brain, name));
        ASSERT_NE(button, nullptr) << name;
        QuorlinUiTest::Click(button);
    }

    // The main window's Brain tab brought to the front, as its notebook page.
    void ShowBrainTab() {
        if (const int page = book->FindPage(brain); page != wxNOT_FOUND)
            book->SetSelection(static_cast<std::size_t>(page));
        QuorlinUiTest::Pump();
    }
    static void SelectNeuron(BrainPanel* panel, std::int32_t lobe, std::int32_t neuron) {
        panel->SelectNeuron(lobe, neuron);
        QuorlinUiTest::Pump();
    }
    // Picks an item of one of the panel's choices as the user does (the choice's event follows).
    static void Pick(BrainPanel* panel, const wxString& name, int item) {
        auto* choice = dynamic_cast<wxChoice*>(QuorlinUiTest::FindByName(panel, name));
        ASSERT_NE(choice, nullptr) << name;
        QuorlinUiTest::Pick(choice, item);
        QuorlinUiTest::Pump();
    }
    // Brings a page of the panel's details notebook ("Neuron", "Connections", ...) to the front.
    static void ShowDetailsPage(BrainPanel* panel, const wxString& title) {
        wxNotebook* details = panel->Internals().details;
        for (std::size_t i = 0; i < details->GetPageCount(); ++i)
            if (details->GetPageText(i) == title)
                details->SetSelection(i);
        QuorlinUiTest::Pump();
    }

    // The Connections page read back: its facts, its note and its rows' cells.
    static wxString ConnectionFact(BrainPanel* panel, const wxString& label) {
        for (const InspectorUi::Fact& fact : panel->Internals().connectionSummary->Facts())
            if (fact.label == label)
                return fact.value;
        return "<none>";
    }
    static wxString ConnectionNote(BrainPanel* panel) { return panel->Internals().connectionNote->Text(); }
    static std::vector<std::vector<wxString>> ConnectionRows(BrainPanel* panel) {
        std::vector<std::vector<wxString>> rows;
        wxListCtrl* list = panel->Internals().connectionTable->GetList();
        for (long i = 0; i < list->GetItemCount(); ++i) {
            std::vector<wxString> cells;
            for (int c = 0; c < list->GetColumnCount(); ++c)
                cells.push_back(list->GetItemText(i, c));
            rows.push_back(std::move(cells));
        }
        return rows;
    }
    // The lines the panel handed to its map.
    static std::size_t MapLines(BrainPanel* panel) { return panel->Internals().map->Lines().size(); }

    QuorlinTest::StandinProcess standin;
    std::shared_ptr<EngineSession> session;
    wxWeakRef<QuorlinFrame> frame; // empty once the window is gone
    wxNotebook* book = nullptr;
    BrainPanel* brain = nullptr; // the main window's Brain tab
};
