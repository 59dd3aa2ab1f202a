// The Senses tab in the program's main window: its page in the games that have it, the sensory request
// while it is shown, and its pop-up entries reaching the game through the frame's command sender; and,
// end to end, against the stand-in game, "Show object in game" and "Move camera to" moving the
// stand-in's camera.
#include "ui/MainWindow.h"
#include "ui/tabs/senses/SensesPanel.h"

#include "common/StandinProcess.h"
#include "engine/connection/OwnEngines.h"
#include "engine/connection/SfcCaos.h"
#include "engine/connection/SocketConnection.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/mainwindow/ScriptedSession.h"
#include "ui/senses/SensesSnapshots.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::PollUntil;
using QuorlinUiTest::Pump;

// Looks the page up again on every call by its full tab text, because pages come and go with the
// game. The false return lets a caller poll with it: the page is selected as soon as it exists.
bool SelectPage(wxNotebook* book, const wxString& name) {
    for (std::size_t i = 0; i < book->GetPageCount(); ++i) {
        if (book->GetPageText(i) == name) {
            book->SetSelection(i);
            Pump();
            return true;
        }
    }
    return false;
}

SensesPanel::MenuEntry EntryStartingWith(const std::vector<SensesPanel::MenuEntry>& entries,
                                         const wxString& start) {
    for (const auto& entry : entries) {
        if (entry.label.StartsWith(start))
            return entry;
    }
    return {};
}

// Runs the real frame on a scripted session, with no game behind it. A test publishes a snapshot,
// polls the frame so that the tabs take it in, and then reads what the frame left in the session's
// inspections and commands.
class SensesInMainWindowGui : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        session = std::make_shared<ScriptedSession>();
        // The snapshot must be there before the frame is made: the tests expect the Senses page
        // from the start, without a poll of their own first.
        session->Publish(SensesTest::Creatures3Snapshot());
        frame = new QuorlinFrame("Quorlin test", session);
        frame->Show();
        Pump();
        book = dynamic_cast<wxNotebook*>(FindByName(frame, "Application views"));
        senses = dynamic_cast<SensesPanel*>(FindByName(frame, "Senses"));
        ASSERT_NE(book, nullptr);
        ASSERT_NE(senses, nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when an assertion in SetUp has failed, and the display
        // check there comes before the frame is made, so the pointer can still be null.
        if (frame != nullptr)
            frame->Destroy();
        // Destroying a top-level window only queues its deletion, so the pending events have to
        // run for the frame to be gone before the next test starts.
        Pump();
    }

    std::shared_ptr<ScriptedSession> session;
    // A plain pointer because wxWidgets deletes its windows itself, through Destroy. The notebook
    // and the panel below live inside the frame and go with it, so neither is destroyed
    // separately.
    QuorlinFrame* frame = nullptr;
    wxNotebook* book = nullptr;
    SensesPanel* senses = nullptr;
};

TEST_F(SensesInMainWindowGui, ItsPageAsksForTheSensesAndItsMenuReachesTheGame) {
    ASSERT_TRUE(SelectPage(book, "Senses"));
    frame->Poll();
    ASSERT_FALSE(session->inspections.empty());
    // The last request counts, not the first, since the frame may have asked for another page's
    // details before this one was selected.
    EXPECT_EQ(session->inspections.back().page, InspectionPage::SensoryDetail);

    // The scripted session answers with the request the tab asked for.
    EngineSnapshot answered = SensesTest::Creatures3Snapshot();
    answered.inspection.request = session->inspections.back();
    session->Publish(answered);
    frame->Poll();
    Pump();
    auto* list = dynamic_cast<wxListCtrl*>(FindByName(senses, "Remembered agents"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 4);

    // Rows count from 0, so this is the second of the four. The position 11, -4 and agent 15
    // expected below both belong to it.
    const auto entries = senses->PrepareMenu(1);
    EntryStartingWith(entries, "Move camera to 11, -4").action();
    EntryStartingWith(entries, "Show object in game").action();
    // The session records commands in the order they were sent, so the camera move is at index 0
    // and the agent at index 1.
    ASSERT_EQ(session->commands.size(), 2u);
    EXPECT_EQ(session->commands[0].kind, CommandKind::ShowPosition);
    EXPECT_EQ(session->commands[0].x, 11);
    EXPECT_EQ(session->commands[0].y, -4);
    EXPECT_EQ(session->commands[1].kind, CommandKind::ShowAgent);
    EXPECT_EQ(session->commands[1].agent, 15u);
}

TEST_F(SensesInMainWindowGui, ItsPageLeavesWithAGameWithoutSenses) {
    // The page is searched for by its panel, not by its title. Finding it here first proves that
    // the later wxNOT_FOUND comes from the new snapshot.
    EXPECT_NE(book->FindPage(senses), wxNOT_FOUND);
    session->Publish(SensesTest::Creatures1Snapshot(5));
    frame->Poll();
    Pump();
    EXPECT_EQ(book->FindPage(senses), wxNOT_FOUND) << "Creatures 1 before build 6 has no Senses page";
}

// The stand-in's camera, read over its TCP port as any CAOS client would.
bool StandinCamera(const QuorlinTest::StandinProcess& standin, std::int32_t& x, std::int32_t& y) {
    CreatureConnection::SocketConnection connection;
    CreatureConnection::ConnectionSettings settings = connection.GetSettings();
    settings.serverName = standin.GameName();
    settings.port = standin.Port();
    connection.SetSettings(settings);
    std::string reply;
    int status = 0;
    // Both coordinates are asked for in one request, so they come from the same reply, parted by a
    // single blank, as in "11 -4".
    if (!connection.Connect() || !connection.Execute("outv cmrx outs \" \" outv cmry", reply, status) ||
        status != 0)
        return false;
    const std::size_t blank = reply.find(' ');
    if (blank == std::string::npos)
        return false;
    // Trailing NULs and newlines are kept out of the range that y is read from; a reply of "11 -4"
    // followed by a newline and a NUL ends after the 4.
    const char* end = reply.data() + reply.size();
    while (end > reply.data() && (end[-1] == '\0' || end[-1] == '\n'))
        --end;
    // from_chars accepts a minus sign but skips no blanks, hence the start at blank + 1. When y
    // fails, x has already been written, so callers may use the values only after a true return.
    return std::from_chars(reply.data(), reply.data() + blank, x).ec == std::errc{} &&
           std::from_chars(reply.data() + blank + 1, end, y).ec == std::errc{};
}

TEST(SensesAgainstTheStandin, ShowInGameAndMoveCameraMoveTheStandinsCamera) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    // In its installation, whose catalogue gives the creature its agent categories to remember.
    namespace fs = std::filesystem;
    const fs::path folder = QuorlinTest::MakeUniqueDirectory("quorlin-senses-");
    ASSERT_FALSE(folder.empty());
    const fs::path installation = folder / "Docking Station";
    fs::copy(fs::path(QUORLIN_SOURCE_DIR) / "tools/standin/installation", installation,
             fs::copy_options::recursive);
    QuorlinTest::StandinOptions options;
    options.workingDirectory = installation.string();
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(options)) << standin.Error();

    CreatureConnection::EngineTarget target = QuorlinUiTest::TargetOf(standin);
    target.c3Instance->path = installation.string();
    QuorlinTest::OwnEngines own({standin.GameName()});
    QuorlinUiTest::RunningProgram program;
    ASSERT_TRUE(program.Open(target)) << program.Error();
    QuorlinFrame* frame = program.Frame();
    const std::shared_ptr<EngineSession>& engine = program.Session();
    wxNotebook* book = program.Book();
    auto* senses = dynamic_cast<SensesPanel*>(FindByName(frame, "Senses"));
    ASSERT_NE(book, nullptr);
    ASSERT_NE(senses, nullptr);
    auto* list = dynamic_cast<wxListCtrl*>(FindByName(senses, "Remembered agents"));
    ASSERT_NE(list, nullptr);

    // The page appears with the first Docking Station snapshot; then the remembered agents arrive.
    ASSERT_TRUE(PollUntil(frame, [&] { return SelectPage(book, "Senses"); }));
    long row = -1;
    ASSERT_TRUE(PollUntil(frame, [&] {
        for (long i = 0; i < list->GetItemCount(); ++i) {
            // A category without a remembered agent leaves this column empty. The first filled row
            // is taken, because its menu must offer both a position and an agent.
            if (!list->GetItemText(i, 2).empty()) {
                row = i;
                return true;
            }
        }
        return false;
    })) << "no remembered agent was shown";
    EXPECT_EQ(list->GetItemText(0, 0), "Self (0)") << "the categories are the installation's";

    const auto entries = senses->PrepareMenu(row);
    const SensesPanel::MenuEntry move = EntryStartingWith(entries, "Move camera to ");
    const SensesPanel::MenuEntry show = EntryStartingWith(entries, "Show object in game");
    ASSERT_TRUE(move.action);
    ASSERT_TRUE(show.action);
    // The cells are copied now because the list can change while the test polls; they are compared
    // with the camera at the end.
    const wxString agentX = list->GetItemText(row, 5);
    const wxString agentY = list->GetItemText(row, 6);

    // Somewhere else first, so that each move below is seen to move it.
    const auto cameraAt = [&](long x, long y) {
        // False means either that the camera is elsewhere or that the read failed. PollUntil tries
        // again in both cases, so one failed connection does not end the test.
        std::int32_t nx = 0, ny = 0;
        return StandinCamera(standin, nx, ny) && nx == x && ny == y;
    };
    frame->MoveCamera(7, 7);
    ASSERT_TRUE(PollUntil(frame, [&] { return cameraAt(7, 7); }))
        << "the camera move never reached the stand-in";

    const auto idle = [&] { return !engine->IsBusy(); };
    const auto lastResult = [&] {
        const auto& results = engine->Latest()->commandResults;
        return results.empty() ? std::string("no result") : results.back().message;
    };
    ASSERT_TRUE(PollUntil(frame, idle));
    move.action();
    long x = 0;
    long y = 0;
    // The target is taken from the label, which belongs to the same entry as the action, and not
    // from the list, which may have moved on. "Move camera to 11, -4" leaves "11, -4", from which
    // x is "11" and y is "-4".
    const wxString position = move.label.Mid(wxString("Move camera to ").size());
    ASSERT_TRUE(position.BeforeFirst(',').ToLong(&x)) << move.label;
    ASSERT_TRUE(position.AfterFirst(' ').ToLong(&y)) << move.label;
    ASSERT_TRUE(PollUntil(frame, [&] { return cameraAt(x, y); }))
        << "the camera did not move to " << move.label << ": " << lastResult();

    ASSERT_TRUE(PollUntil(frame, idle));
    // The camera goes back to 7, 7 because the wait below accepts any other place. Without this,
    // the position left by the move entry would pass for the work of the show entry.
    frame->MoveCamera(7, 7);
    ASSERT_TRUE(PollUntil(frame, [&] { return cameraAt(7, 7); }));
    ASSERT_TRUE(PollUntil(frame, idle));
    show.action();
    ASSERT_TRUE(PollUntil(frame,
                          [&] {
                              std::int32_t nx = 0, ny = 0;
                              return StandinCamera(standin, nx, ny) && (nx != 7 || ny != 7);
                          }))
        << "Show object in game did not move the camera: " << lastResult();
    std::int32_t nx = 0, ny = 0;
    ASSERT_TRUE(StandinCamera(standin, nx, ny));
    double shownX = 0, shownY = 0;
    ASSERT_TRUE(agentX.ToCDouble(&shownX));
    ASSERT_TRUE(agentY.ToCDouble(&shownY));
    // The agent may have moved since its cells were read, so a wide margin is allowed: a shown x
    // of 5000 accepts a camera from 4000 to 6000.
    EXPECT_NEAR(nx, shownX, 1000.0) << "the camera went to the remembered agent";
    EXPECT_NEAR(ny, shownY, 1000.0);

    program.Close();
    standin.Stop();
    fs::remove_all(folder);
}

// The stand-in's rooms hold signals of whole hundredths; the tab writes each as the game holds it
// (0.84), not in the digits that widening the 32-bit value makes up (0.839999974).
TEST(SensesAgainstTheStandin, RoomSignalsReadAsTheGameHoldsThem) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--tick-ms", "0"}))) << standin.Error();
    const CreatureConnection::EngineTarget target = QuorlinUiTest::TargetOf(standin);
    QuorlinUiTest::RunningProgram program;
    ASSERT_TRUE(program.Open(target)) << program.Error();
    QuorlinFrame* frame = program.Frame();
    wxNotebook* book = program.Book();
    auto* senses = dynamic_cast<SensesPanel*>(FindByName(frame, "Senses"));
    ASSERT_NE(book, nullptr);
    ASSERT_NE(senses, nullptr);
    auto* signals = dynamic_cast<wxListCtrl*>(FindByName(senses, "Room chemical signals"));
    ASSERT_NE(signals, nullptr);
    ASSERT_TRUE(PollUntil(frame, [&] { return SelectPage(book, "Senses"); }));
    ASSERT_TRUE(PollUntil(frame, [&] { return signals->GetItemCount() > 0; })) << "no room signals shown";
    for (long i = 0; i < signals->GetItemCount(); ++i) {
        const std::string level = signals->GetItemText(i, 2).ToStdString();
        double value = -1.0;
        const auto read = std::from_chars(level.data(), level.data() + level.size(), value);
        // The number must use up the whole cell, so a unit or other trailing text fails here.
        ASSERT_EQ(read.ptr, level.data() + level.size()) << level;
        EXPECT_LE(level.size(), 4u) << "CA " << signals->GetItemText(i, 0) << " reads " << level;
        // "0.84" times 100 is a whole 84 and passes. "0.839999974" gives 83.9999974 and fails, as
        // it already does on its length. The comparison allows the tiny rounding error of the
        // multiplication.
        EXPECT_DOUBLE_EQ(value * 100.0, std::round(value * 100.0)) << level;
    }
}

// What the Creatures 2 stand-in's world did, from its WORLD verb: "camera" and "camera-target" among them.
std::map<std::string, std::string> ClassicWorldState(int port) {
    std::string raw;
    std::string error;
    bool reached = false;
    CreatureConnection::SfcCaosReply reply;
    // A failed request or an unreadable reply gives an empty map. Looking a key up in it with []
    // yields an empty string, so the caller's comparison fails and it polls again.
    if (!CreatureConnection::SendSfcCaosRequest(
            port, CreatureConnection::BuildSfcCaosRequest("WORLD", "", GameKind::None), 1000, 3000, raw,
            error, reached) ||
        !CreatureConnection::ParseSfcCaosReply(raw, reply, error))
        return {};
    return CreatureConnection::SplitInfoFields(reply.body);
}

TEST(SensesAgainstTheStandin, Creatures2ObjectsAreShownInTheGame) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--classic", "2", "--classic-port", "0"})))
        << standin.Error();

    const CreatureConnection::EngineTarget target = QuorlinUiTest::TargetOf(standin, TargetGame::Creatures2);
    QuorlinUiTest::RunningProgram program;
    ASSERT_TRUE(program.Open(target)) << program.Error();
    QuorlinFrame* frame = program.Frame();
    const std::shared_ptr<EngineSession>& engine = program.Session();
    wxNotebook* book = program.Book();
    auto* senses = dynamic_cast<SensesPanel*>(FindByName(frame, "Senses"));
    ASSERT_NE(book, nullptr);
    ASSERT_NE(senses, nullptr);
    auto* list = dynamic_cast<wxListCtrl*>(FindByName(senses, "Remembered agents"));
    ASSERT_NE(list, nullptr);

    ASSERT_TRUE(PollUntil(frame, [&] { return SelectPage(book, "Senses"); }));
    long row = -1;
    ASSERT_TRUE(PollUntil(frame, [&] {
        // The columns mean different things in each layout: here the object's number is in column
        // 1 and its position in 4 and 5. Rows are therefore not read until the panel has switched
        // to the Creatures 2 layout.
        if (senses->Layout() != Senses::MemoryLayout::C2Objects)
            return false;
        for (long i = 0; i < list->GetItemCount(); ++i) {
            // A remembered object whose position is known.
            if (list->GetItemText(i, 1) != "0" && list->GetItemText(i, 4) != "-1" &&
                list->GetItemText(i, 5) != "-1") {
                row = i;
                return true;
            }
        }
        return false;
    })) << "no remembered object was shown";

    // Kept before the command is sent, so that the camera's target is compared with the object the
    // menu was made for, even if the list changes meanwhile.
    const wxString unid = list->GetItemText(row, 1);
    const auto entries = senses->PrepareMenu(row);
    const SensesPanel::MenuEntry show = EntryStartingWith(entries, "Show object in game");
    ASSERT_TRUE(show.action);
    show.action();
    ASSERT_TRUE(PollUntil(
        frame, [&] { return ClassicWorldState(standin.Port())["camera-target"] == unid.utf8_string(); }))
        << "the camera did not go to UNID " << unid;

    const SensesPanel::MenuEntry move = EntryStartingWith(entries, "Move camera to ");
    ASSERT_TRUE(move.action);
    {
        // Elsewhere first: the show above put the camera where the object is.
        ASSERT_TRUE(PollUntil(frame, [&] { return !engine->IsBusy(); }));
        frame->MoveCamera(3, 3);
        ASSERT_TRUE(PollUntil(frame, [&] { return ClassicWorldState(standin.Port())["camera"] == "3,3"; }));
        ASSERT_TRUE(PollUntil(frame, [&] { return !engine->IsBusy(); }));
        move.action();
        wxString position = move.label.Mid(wxString("Move camera to ").size());
        // The label writes a blank after the comma and the world state does not: "120, 45" becomes
        // "120,45", the same form as the "3,3" above.
        position.Replace(", ", ",");
        ASSERT_TRUE(PollUntil(frame, [&] {
            return ClassicWorldState(standin.Port())["camera"] == position.utf8_string();
        })) << move.label;
    }

    program.Close();
    standin.Stop();
}

} // namespace
