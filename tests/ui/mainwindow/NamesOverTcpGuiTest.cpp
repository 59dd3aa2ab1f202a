// The running program over the engine's TCP port names what it shows with the game's own catalogues:
// the stand-in runs in its installation without shared memory, under its own name (no engine's), and
// the installation is found through the process that listens on the port.
#include "ui/MainWindow.h"
#include "ui/tabs/overview/DriveRow.h"
#include "ui/tabs/overview/OverviewPanel.h"

#include "common/StandinProcess.h"
#include "engine/connection/ConnectionFactory.h"
#include "engine/connection/OwnEngines.h"
#include "engine/connection/SocketConnection.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/RunningProgram.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;
using QuorlinUiTest::PumpUntil;

// Tells a numbered fallback label from a catalogue name by its beginning: "Drive 3" counts as
// numbered, "Pain" does not. The space after the noun is part of the match.
bool Numbered(const wxString& text) {
    for (const char* noun : {"Category ", "Action ", "Neuron ", "Drive ", "Lobe "})
        if (text.StartsWith(noun))
            return true;
    return false;
}

TEST(NamesOverTcp, TheMainWindowShowsTheInstallationsNames) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    namespace fs = std::filesystem;
    const fs::path folder = QuorlinTest::MakeUniqueDirectory("quorlin-names-tcp-");
    ASSERT_FALSE(folder.empty());
    const fs::path installation = folder / "Docking Station";
    // The process runs in a copy inside a unique folder, so the source tree stays untouched and
    // the whole folder can be removed at the end.
    fs::copy(fs::path(QUORLIN_SOURCE_DIR) / "tools/standin/installation", installation,
             fs::copy_options::recursive);
    QuorlinTest::StandinOptions options = QuorlinTest::StandinWith({"--no-shm"});
    // The working directory has to be set before Start, because a process receives it when it is
    // launched.
    options.workingDirectory = installation.string();
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(options)) << standin.Error();
    QuorlinTest::OwnEngines own({standin.GameName()}, standin.Home());

    auto connection = std::make_unique<CreatureConnection::SocketConnection>();
    CreatureConnection::ConnectionSettings settings = connection->GetSettings();
    // The port is known once the process has started. The settings must be in place before the
    // connection is moved into the session below.
    settings.port = standin.Port();
    settings.prefixExecute = false;
    connection->SetSettings(settings);
    QuorlinUiTest::RunningProgram program;
    ASSERT_TRUE(program.Open(
        std::make_shared<EngineSession>(std::move(connection), CatalogueLoader{}, GameKind::Creatures3,
                                        CreatureConnection::CreateConnection, false, DefaultEngineChoices)))
        << program.Error();
    QuorlinFrame* frame = program.Frame();
    const std::shared_ptr<EngineSession>& session = program.Session();
    // The cast gives null both when no window has that name and when it is of another class; the
    // assertion stops the test before it is used.
    auto* overview = dynamic_cast<OverviewPanel*>(FindByName(frame, "Overview"));
    ASSERT_NE(overview, nullptr);
    wxWindow* attention = FindByName(overview, "Brain attention value");
    ASSERT_NE(attention, nullptr);
    // The drives come in the order of their levels; each carries the catalogue's name.
    const auto driveNames = [&] {
        std::vector<wxString> names;
        for (std::size_t i = 0; i < 20; ++i)
            if (overview->DriveRowAt(i) != nullptr && overview->DriveRowAt(i)->IsShown())
                names.push_back(overview->DriveRowAt(i)->name);
        return names;
    };
    // Data arrives while events are pumped, so the names are read anew on each try. Both the
    // attention value and a known drive name must appear. A timeout is an EXPECT, not an ASSERT,
    // so that the cleanup below still runs.
    EXPECT_TRUE(PumpUntil([&] {
        const std::vector<wxString> names = driveNames();
        return attention->GetLabel() != "--" && std::find(names.begin(), names.end(), "Pain") != names.end();
    })) << "status "
        << session->Latest()->creature.error;
    EXPECT_FALSE(Numbered(attention->GetLabel())) << attention->GetLabel();
    for (const wxString& name : driveNames())
        EXPECT_FALSE(Numbered(name)) << name;
    EXPECT_EQ(session->Latest()->catalogue->CategoryName(29), "Creature egg");

    // The order matters: the program lets go of the connection first, then the process ends, and
    // last the folder goes, which some systems refuse to delete while a process works in it.
    program.Close();
    standin.Stop();
    fs::remove_all(folder);
}

} // namespace
