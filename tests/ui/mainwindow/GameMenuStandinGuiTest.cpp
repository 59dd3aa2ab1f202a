// The Game menu in the running program against the stand-in game, over the real session and transports:
// what each choice of game or engine reaches.
#include "ui/MainWindow.h"

#include "common/StandinProcess.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/connection/OwnEngines.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/menu.h>

#include <filesystem>
#include <fstream>

namespace {

using QuorlinUiTest::Pump;
using QuorlinUiTest::PumpUntil;

void Menu(QuorlinFrame* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

// The main window over a real session that starts at Creatures 3 / Docking Station.
class GameMenuStandin : public testing::Test {
protected:
    // The test keeps its own share of the session, so it can read Latest and CurrentTarget beside
    // the window.
    void Open(const CreatureConnection::EngineTarget& target, bool discover) {
        session = std::make_shared<EngineSession>(target, CatalogueLoader{}, discover);
        frame = new QuorlinFrame("Quorlin test", std::make_shared<SessionFor<EngineSession>>(session));
        frame->Show();
        Pump();
    }
    // Destroying a top-level window is put off until events are handled, so Pump runs before the
    // session is let go. The null check lets a test call this itself and then clear frame.
    void TearDown() override {
        if (frame != nullptr)
            frame->Destroy();
        Pump();
        session.reset();
    }
    // Text for failure messages; it reads the session, so Open must have run.
    wxString Why() const {
        const auto latest = session->Latest();
        return wxString::Format("status %d, game %d: ", static_cast<int>(latest->status),
                                static_cast<int>(latest->game)) +
               wxString::FromUTF8(latest->creature.error);
    }

    std::shared_ptr<EngineSession> session;
    QuorlinFrame* frame = nullptr;
};

// This system has no OLE automation: Game > Creatures 2 and Game > Creatures 1 reach the game through its
// CAOS socket, on the port the scan finds, as detection does.
TEST_F(GameMenuStandin, AClassicGameIsReachedThroughItsSocketWithoutAutomation) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    for (const int game : {2, 1}) {
        SCOPED_TRACE(game == 2 ? "Creatures 2" : "Creatures 1");
        QuorlinTest::OwnEngines own;
        ASSERT_TRUE(own.Valid());
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(ClassicTest::StartClassic(standin, game, own.ScanPort(3))) << standin.Error();
        Open(CreatureConnection::EngineTarget{}, false);
        Menu(frame, game == 2 ? 6010 : 6011);
        const GameKind kind = game == 2 ? GameKind::Creatures2 : GameKind::Creatures1;
        EXPECT_TRUE(PumpUntil([&] {
            const auto latest = session->Latest();
            return latest->game == kind && latest->status == SnapshotStatus::CreatureData;
        })) << Why();
        const CreatureConnection::EngineTarget target = session->CurrentTarget();
        EXPECT_EQ(target.game, game == 2 ? TargetGame::Creatures2 : TargetGame::Creatures1);
        EXPECT_TRUE(target.socket);
        // The target says that a socket is used but carries no port, even though the scan has
        // found one.
        EXPECT_FALSE(target.classicPort);
        EXPECT_TRUE(frame->GetMenuBar()->IsChecked(game == 2 ? 6010 : 6011));
        TearDown();
        // The fixture calls TearDown again after the test, and a pointer left here would be
        // destroyed twice.
        frame = nullptr;
    }
}

// Find a running game with one engine on its shared memory and another on TCP only: the Engine choice
// offers both, and choosing the one over TCP reads it there.
TEST_F(GameMenuStandin, FindingAGameOffersTheEnginesOfEveryTransport) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    namespace fs = std::filesystem;
    const std::string root = QuorlinTest::MakeUniqueDirectory("quorlin-engine-choice-");
    ASSERT_FALSE(root.empty());
    const std::string sharedName = QuorlinTest::UniqueGameName(" shared");
    const std::string tcpName = QuorlinTest::UniqueGameName(" tcp");
    QuorlinTest::OwnEngines own({sharedName, tcpName}, root);
    QuorlinTest::StandinProcess shared;
    QuorlinTest::StandinProcess tcp;
    for (auto [standin, name, only] :
         {std::tuple{&shared, sharedName, "--no-tcp"}, std::tuple{&tcp, tcpName, "--no-shm"}}) {
        const std::string folder = root + "/" + (standin == &shared ? "shared" : "tcp");
        fs::create_directories(folder);
        std::ofstream(folder + "/machine.cfg") << "\"Game Name\" \"" << name << "\"\n";
        QuorlinTest::StandinOptions options = QuorlinTest::StandinWith({only});
        options.gameName = name;
        options.home = root;
        options.workingDirectory = folder;
        ASSERT_TRUE(standin->Start(options)) << standin->Error();
    }
    Open(CreatureConnection::EngineTarget{}, false);
    Menu(frame, 6014); // Find a running game
    auto* engines = dynamic_cast<wxChoice*>(QuorlinUiTest::FindByName(frame, "Engine selection"));
    ASSERT_NE(engines, nullptr);
    // Three entries: the prompt at index 0 and one for each engine.
    ASSERT_TRUE(PumpUntil([&] { return engines->GetCount() == 3 && engines->IsShownOnScreen(); })) << Why();
    EXPECT_EQ(session->Latest()->status, SnapshotStatus::ChooseEngine);
    EXPECT_EQ(engines->GetString(0), "Select an engine...");
    EXPECT_EQ(engines->GetString(1), wxString::FromUTF8(sharedName) + ", " + root + "/shared");
    // The entry for the TCP engine begins with its port, the shared memory one with its game name;
    // both end with the engine's folder.
    EXPECT_EQ(engines->GetString(2),
              wxString::Format("Port %d, ", tcp.Port()) + wxString::FromUTF8(tcpName) + ", " + root + "/tcp");

    QuorlinUiTest::Pick(engines, 2);
    EXPECT_TRUE(PumpUntil([&] {
        const auto latest = session->Latest();
        // The name is compared as well, since creature data alone could come from the other
        // engine.
        return latest->status == SnapshotStatus::CreatureData && latest->gameName == tcpName;
    })) << Why();
    const CreatureConnection::EngineTarget target = session->CurrentTarget();
    // Stops the test before the two lines below read through an empty instance.
    ASSERT_TRUE(target.c3Instance);
    EXPECT_EQ(target.c3Instance->port, tcp.Port());
    EXPECT_EQ(target.c3Instance->gameName, tcpName);
    TearDown();
    frame = nullptr;
    fs::remove_all(root);
}

} // namespace
