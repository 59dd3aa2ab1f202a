// The Body tab in the running program against the stand-in game, over the real transports: setting a
// chemical from the tab changes the stand-in creature's level, and the next reading shows it in the
// list; the chosen locus is read and shown. Creatures 3 / Docking Station through the main window and
// its session, Creatures 2 through the tab alone with the session's command sender.
#include "ui/MainWindow.h"
#include "ui/tabs/body/BodyPanel.h"

#include "common/StandinProcess.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/connection/OwnEngines.h"
#include "session/CommandSender.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/tabs/body/BodyLists.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

template <typename T> T* Find(wxWindow* root, const char* name) {
    auto* window = dynamic_cast<T*>(FindByName(root, name));
    EXPECT_NE(window, nullptr) << name;
    return window;
}

// Lets the program run (its timers, the session's worker) until `done`, for at most about 15 seconds.
bool RunUntil(const std::function<bool()>& done, const std::function<void()>& step = {}) {
    for (int round = 0; round < 300; ++round) {
        if (step)
            step();
        Pump(2);
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

long RowOf(wxListCtrl* list, const wxString& index) {
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == index)
            return i;
    return -1;
}

wxString CellOf(wxListCtrl* list, const wxString& index, int column) {
    const long row = RowOf(list, index);
    return row < 0 ? wxString("<no row>") : list->GetItemText(row, column);
}

void Set(wxWindow* tab, const wxString& value) {
    Find<wxTextCtrl>(tab, "New chemical concentration")->ChangeValue(value);
    wxButton* button = Find<wxButton>(tab, "Set chemical concentration");
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

std::uint64_t LastResultId(const EngineSnapshot& snapshot) {
    return snapshot.commandResults.empty() ? 0 : snapshot.commandResults.back().id;
}

// The level column of an injection table, top to bottom.
std::vector<std::string> LevelsListed(const InspectorUi::DataTable& table) {
    std::vector<std::string> levels;
    for (std::size_t i = 0; i < table.Model().ViewSize(); ++i)
        levels.push_back(table.Model().RowAtItem(static_cast<long>(i))->Cell(2).utf8_string());
    return levels;
}

// Whether `wanted` appears in `listed` in its order, other entries between them allowed.
bool InOrder(const std::vector<std::string>& listed, const std::vector<wxString>& wanted) {
    std::size_t next = 0;
    for (const std::string& level : listed)
        if (next < wanted.size() && level == wanted[next].utf8_string())
            ++next;
    return next == wanted.size();
}

TEST(BodyFromTheStandin, SettingAChemicalInTheRunningProgramChangesTheCreature) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    QuorlinTest::StandinProcess standin;
    // A world that stands still between scripts, so that the level set is the level read.
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--tick-ms", "0", "--community-edition", "1"})))
        << standin.Error();
    CreatureConnection::EngineTarget target;
    target.c3Instance = CreatureConnection::C3Instance{standin.Port(), standin.GameName(), ""};
    QuorlinTest::OwnEngines own({standin.GameName()});
    auto session = std::make_shared<EngineSession>(target, CatalogueLoader{}, false);
    auto* frame = new QuorlinFrame("Quorlin test", std::make_shared<SessionFor<EngineSession>>(session));
    frame->Show();
    auto* book = Find<wxNotebook>(frame, "Application views");
    auto* tab = Find<BodyPanel>(frame, "Body");
    ASSERT_TRUE(book && tab);
    wxListCtrl* chemicals = Find<wxListCtrl>(tab, "Chemical values");
    ASSERT_TRUE(RunUntil([&] {
        const int page = book->FindPage(tab);
        if (page != wxNOT_FOUND && book->GetSelection() != page)
            book->SetSelection(static_cast<std::size_t>(page));
        return tab->IsShownOnScreen() && chemicals->GetItemCount() > 0;
    })) << "the Body tab never showed the creature's chemicals: status "
        << static_cast<int>(session->Latest()->status) << " " << session->Latest()->creature.error << " "
        << session->Latest()->notice << " game " << session->Latest()->gameName;

    // The first chemical listed (never 0: it is not listed at a level of zero, and cannot be set).
    const wxString index = chemicals->GetItemText(0, 0);
    const wxString name = chemicals->GetItemText(0, 1);
    ASSERT_NE(index, "0");
    const wxString before = chemicals->GetItemText(0, 2);
    const wxString wanted = before == "0.75" ? "0.25" : "0.75";
    chemicals->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump(1);
    ASSERT_EQ(tab->SelectedChemical(), std::optional<unsigned>(static_cast<unsigned>(
                                           dynamic_cast<Body::TextList*>(chemicals)->RowData(0))));
    Set(tab, wanted);
    EXPECT_EQ(Find<wxWindow>(tab, "Chemical change note")->GetLabel(), "Sent " + name + " = " + wanted);
    EXPECT_TRUE(RunUntil([&] { return CellOf(chemicals, index, 2) == wanted; }))
        << "chemical " << index << " still reads " << CellOf(chemicals, index, 2);
    EXPECT_EQ(Find<wxWindow>(tab, "Chemical change note")->GetLabel(), "Sent " + name + " = " + wanted)
        << "the game reported no failure";

    // A locus of the body organ, read on the next cycles.
    wxChoice* loci = Find<wxChoice>(tab, "Locus selection");
    loci->SetSelection(4); // Emitter | Constant
    wxCommandEvent choose(wxEVT_CHOICE, loci->GetId());
    choose.SetEventObject(loci);
    choose.SetInt(4);
    loci->GetEventHandler()->ProcessEvent(choose);
    auto* locus = Find<InspectorUi::FactText>(tab, "Locus value");
    EXPECT_TRUE(RunUntil([&] { return locus->GetLabel() == "LOCI 1 1 4 0, Value 1"; })) << locus->GetLabel();
    // The organs came with the body reading.
    EXPECT_GT(Find<wxListCtrl>(tab, "Organs")->GetItemCount(), 0);

    frame->Destroy();
    Pump();
}

TEST(BodyFromTheStandin, CreaturesTwoThroughTheSessionsCommandSender) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0, {"--classic-build", "46", "--classic-tick-ms", "0"}))
        << standin.Error();
    CreatureConnection::EngineTarget target;
    target.game = TargetGame::Creatures2;
    target.socket = true;
    target.classicPort = standin.Port();
    auto session = std::make_shared<EngineSession>(target, CatalogueLoader{}, false);

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Body", wxDefaultPosition, wxSize(1200, 900));
    auto* tab = new BodyPanel(frame, nullptr);
    tab->SetCommandSender(MakeCommandSender(session));
    frame->Show();
    wxListCtrl* chemicals = Find<wxListCtrl>(tab, "Chemical values");
    const auto read = [&] {
        session->RequestRefresh(false);
        tab->SetSnapshot(session->Latest());
    };
    ASSERT_TRUE(RunUntil([&] { return chemicals->GetItemCount() > 0; }, read))
        << "no chemicals: " << session->Latest()->creature.error;
    const wxString index = chemicals->GetItemText(0, 0);
    const wxString wanted = chemicals->GetItemText(0, 2).StartsWith("200 ") ? "100" : "200";
    chemicals->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump(1);
    Set(tab, "200.5");
    EXPECT_EQ(Find<wxWindow>(tab, "Chemical change note")->GetLabel(), "Enter a whole number from 0 to 255.");
    Set(tab, wanted);
    EXPECT_TRUE(Find<wxWindow>(tab, "Chemical change note")->GetLabel().StartsWith("Sent "));
    EXPECT_TRUE(RunUntil([&] { return CellOf(chemicals, index, 2).StartsWith(wanted + " / "); }, read))
        << "chemical " << index << " still reads " << CellOf(chemicals, index, 2);
    EXPECT_EQ(Find<wxWindow>(tab, "Chemical change note")->GetLabel().Find("Failed"), wxNOT_FOUND);

    // Once the session is gone the sender refuses: the game is busy.
    session.reset();
    Set(tab, wanted);
    EXPECT_EQ(Find<wxWindow>(tab, "Chemical change note")->GetLabel(),
              "The game is busy. Try again in a moment.");
    frame->Destroy();
    Pump();
}

// The chemical set from the tab again and again while the world runs: each change is an injection the
// engine records, and the tab lists them in the order they happened.
TEST(BodyFromTheStandin, CreaturesOneInjectionsInRecordingOrder) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, 0, {"--classic-tick-ms", "10"})) << standin.Error();
    CreatureConnection::EngineTarget target;
    target.game = TargetGame::Creatures1;
    target.socket = true;
    target.classicPort = standin.Port();
    auto session = std::make_shared<EngineSession>(target, CatalogueLoader{}, false);
    auto* frame = new QuorlinFrame("Quorlin test", std::make_shared<SessionFor<EngineSession>>(session));
    frame->Show();
    auto* book = Find<wxNotebook>(frame, "Application views");
    auto* tab = Find<BodyPanel>(frame, "Body");
    ASSERT_TRUE(book && tab);
    wxListCtrl* chemicals = Find<wxListCtrl>(tab, "Chemical values");
    ASSERT_TRUE(RunUntil([&] {
        const int page = book->FindPage(tab);
        if (page != wxNOT_FOUND && book->GetSelection() != page)
            book->SetSelection(static_cast<std::size_t>(page));
        return tab->IsShownOnScreen() && chemicals->GetItemCount() > 0;
    })) << "the Body tab never showed the creature's chemicals: "
        << session->Latest()->creature.error;

    // The world moves a level a little at a time, and a level that reaches zero leaves the list: the
    // chemical highest in the list is the one the world cannot take away before it is set.
    long row = 0;
    unsigned long highest = 0;
    for (long i = 0; i < chemicals->GetItemCount(); ++i) {
        unsigned long level = 0;
        if (chemicals->GetItemText(i, 2).BeforeFirst(' ').ToULong(&level) && level > highest) {
            highest = level;
            row = i;
        }
    }
    const wxString index = chemicals->GetItemText(row, 0);
    ASSERT_NE(index, "0");
    chemicals->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump(1);
    auto* injections = Find<InspectorUi::DataTable>(tab, "Chemical injections table");
    ASSERT_TRUE(injections);
    // Two values in turn, each waited for, so that the changes fall on ticks apart. The world keeps
    // moving the level, so what is waited for is the game's answer to each change, not the level the
    // next reading happens to find.
    const std::vector<wxString> levels{"200", "100", "200", "100", "200", "100"};
    for (const wxString& wanted : levels) {
        const std::uint64_t before = LastResultId(*session->Latest());
        Set(tab, wanted);
        ASSERT_TRUE(Find<wxWindow>(tab, "Chemical change note")->GetLabel().StartsWith("Sent "))
            << Find<wxWindow>(tab, "Chemical change note")->GetLabel();
        ASSERT_TRUE(RunUntil([&] { return LastResultId(*session->Latest()) > before; }))
            << "the game never answered the change to " << wanted;
        EXPECT_EQ(session->Latest()->commandResults.back().message, "");
    }
    // Each change is listed with the level it left, in the order they were made, among the world's own.
    ASSERT_TRUE(RunUntil([&] { return InOrder(LevelsListed(*injections), levels); }))
        << "levels listed: " << ::testing::PrintToString(LevelsListed(*injections));
    std::vector<unsigned long> ticks;
    for (std::size_t i = 0; i < injections->Model().ViewSize(); ++i) {
        unsigned long tick = 0;
        ASSERT_TRUE(injections->Model().RowAtItem(static_cast<long>(i))->Cell(0).ToULong(&tick));
        ticks.push_back(tick);
    }
    EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end()))
        << "BioTicks out of order: " << ::testing::PrintToString(ticks);
    frame->Destroy();
    Pump();
}

} // namespace
