// The Brain tab of the running program against the stand-in's Creatures 1 (build 6) and Creatures 2
// (build 45) over the real socket, session and main window: a selected neuron's variables and
// dendrites arrive within a few readings, in every connections mode both on the Connections page and
// as map lines; and a Creatures 2 Fire reaches the game as the neuron's cell on the brain grid.
// With QUORLIN_BRAIN_SHOTS naming a folder, the connections test also takes a screenshot of each mode
// in both themes (brainclassic-*.png).
#include "ui/MainWindow.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelImpl.h"

#include "common/StandinProcess.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/FireTarget.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/MainWindowSession.h"
#include "ui/Screenshot.h"
#include "ui/brain/BrainStandinFixture.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Readings the tab may take to show what a changed request asks for: the one already under way, the
// one that carries the request, and a little slack for a busy machine.
constexpr int kFewReadings = 4;

struct Game {
    int kind;
    const char* build;
    const char* variables;  // the Neuron page's section label
    const char* capturedAt; // the last row of the variables
};

const Game kC1{1, "6", "Neuron variables", "Captured at BioTick"};
const Game kC2{2, "45", "SVRule variables", "Captured at world tick"};

class BrainClassicStandin : public BrainStandinFixture {
protected:
    void TearDown() override {
        Close();
        standin.Stop();
        Theme::SetDark(false);
    }
    void Close() {
        if (frame != nullptr)
            frame->Destroy();
        frame = nullptr;
        Pump();
        session.reset();
    }

    void Start(const Game& game) {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        // The world stands still between readings (it moves only with dbg: tock), so that a fired
        // neuron keeps its output.
        ASSERT_TRUE(standin.Start(
            QuorlinTest::StandinWith({"--classic", std::to_string(game.kind), "--classic-port", "0",
                                      "--classic-build", game.build, "--classic-tick-ms", "0"})))
            << standin.Error();
    }
    void Open(const Game& game) {
        CreatureConnection::EngineTarget target;
        target.game = game.kind == 1 ? TargetGame::Creatures1 : TargetGame::Creatures2;
        target.socket = true;
        target.classicPort = standin.Port();
        BrainStandinFixture::Open(target);
        ASSERT_NE(brain, nullptr);
        ASSERT_TRUE(WaitFor([&] { return ShowsABrain(); }, 1000))
            << (Shown() ? Shown()->creature.error : "no snapshot");
    }

    // Asks for readings and polls the window until `done` holds, for at most `readings` new readings
    // shown by the tab (and 30 seconds): in place of the fixture's wait, which counts only time.
    bool WaitFor(const std::function<bool()>& done, int readings = kFewReadings) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::uint64_t last = Shown() != nullptr ? Shown()->sequence : 0;
        int seen = 0;
        while (std::chrono::steady_clock::now() < until) {
            Cycle();
            if (done())
                return true;
            if (Shown() != nullptr && Shown()->sequence != last) {
                last = Shown()->sequence;
                if (++seen > readings)
                    return false;
            }
        }
        return false;
    }
    // The Connections page's rows, the direction column of each.
    std::vector<wxString> ConnectionRows() {
        std::vector<wxString> rows;
        const InspectorUi::DataTable* table = brain->Internals().connectionTable;
        const wxListCtrl* list = table != nullptr ? table->GetList() : nullptr;
        for (long i = 0; list != nullptr && i < list->GetItemCount(); ++i)
            rows.push_back(list->GetItemText(i, 0));
        return rows;
    }
    std::size_t MapLines() const { return brain->Internals().map->Lines().size(); }

    void ShowPage(const wxString& title) {
        wxNotebook* details = brain->Internals().details;
        for (std::size_t i = 0; i < details->GetPageCount(); ++i)
            if (details->GetPageText(i) == title)
                details->SetSelection(i);
        Pump(2);
    }
    void ChooseMode(BrainView::ConnectionsMode mode) {
        wxChoice* choice = brain->Internals().connectionsChoice;
        ASSERT_TRUE(choice->IsEnabled());
        QuorlinUiTest::Pick(choice, static_cast<int>(mode));
        Pump(2);
    }
    void Tick(wxCheckBox* box, bool value) {
        QuorlinUiTest::Click(box, value);
        Pump(2);
    }

    void Shot(const std::string& name) {
        const char* folder = std::getenv("QUORLIN_BRAIN_SHOTS");
        if (folder == nullptr || *folder == '\0')
            return;
        EXPECT_TRUE(
            QuorlinUiTest::SaveScreenshot(frame, std::string(folder) + "/brainclassic-" + name + ".png"));
    }
};

// The decision lobe (6) reads from the concept lobe: its neuron 0 has dendrites of both types.
constexpr std::int32_t kDecision = 6;

class BrainClassicVariables : public BrainClassicStandin, public testing::WithParamInterface<Game> {};

TEST_P(BrainClassicVariables, ArriveForTheSelectedNeuron) {
    const Game& game = GetParam();
    Start(game);
    Open(game);
    frame->OpenNeuron(kDecision, 0);
    Pump(2);
    ASSERT_NE(Reading("Output"), "<none>");
    EXPECT_TRUE(WaitFor([&] { return Reading(game.capturedAt) != "<none>"; }))
        << game.variables << ": " << Reading(game.variables);
    EXPECT_EQ(Reading(game.variables), "<none>");
    EXPECT_NE(Reading("Type 0 dendrites"), "0");

    // Another neuron's variables follow the selection.
    frame->OpenNeuron(kDecision, 1);
    Pump(2);
    EXPECT_TRUE(WaitFor([&] {
        const auto& details = Shown()->classicDetails;
        return details != nullptr && details->neuronDetails.count({kDecision, 1}) == 1 &&
               Reading(game.capturedAt) != "<none>";
    })) << Reading(game.variables);
}

// The Brain tab of a Creatures 1 or 2 game, shown with its first brain in either theme, gives every
// control the room the toolkit needs: the Fire row's strength box was narrower than its buttons
// need, and the toolkit said so on the terminal.
TEST_P(BrainClassicVariables, TheFirstBrainShownGivesEveryControlItsRoom) {
    const Game& game = GetParam();
    Start(game);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Theme::SetDark(dark);
        QuorlinUiTest::ToolkitWarnings warnings;
        Open(game);
        frame->OpenNeuron(kDecision, 0);
        ShowPage("Neuron");
        EXPECT_TRUE(WaitFor([&] { return Reading(game.capturedAt) != "<none>"; }));
        EXPECT_TRUE(warnings.Messages().empty()) << warnings.Text();
        Close();
    }
    Theme::SetDark(false);
}

INSTANTIATE_TEST_SUITE_P(Games, BrainClassicVariables, testing::Values(kC1, kC2),
                         [](const testing::TestParamInfo<Game>& info) {
                             return std::string(info.param.kind == 1 ? "Creatures1" : "Creatures2");
                         });

class BrainClassicConnections : public BrainClassicStandin, public testing::WithParamInterface<Game> {};

TEST_P(BrainClassicConnections, RowsAndLinesArriveInEveryMode) {
    using BrainView::ConnectionsMode;
    const Game& game = GetParam();
    const std::string tag = game.kind == 1 ? "c1" : "c2";
    Start(game);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Theme::SetDark(dark);
        Open(game);
        frame->OpenNeuron(kDecision, 0);
        ShowPage("Connections");
        const struct {
            ConnectionsMode mode;
            const char* name;
        } modes[] = {{ConnectionsMode::SelectedNeuron, "neuron"},
                     {ConnectionsMode::SelectedLobe, "lobe"},
                     {ConnectionsMode::WholeBrain, "brain"},
                     {ConnectionsMode::Trace, "trace"}};
        for (const auto& m : modes) {
            SCOPED_TRACE(m.name);
            ChooseMode(m.mode);
            EXPECT_TRUE(WaitFor([&] { return !ConnectionRows().empty() && MapLines() > 0; }))
                << ConnectionRows().size() << " rows, " << MapLines() << " lines; map message \""
                << brain->Internals().map->Message() << "\"";
            // Decision neurons feed no other neuron: the rows are the dendrites that enter it.
            for (const wxString& direction : ConnectionRows())
                EXPECT_EQ(direction, "From");
            Shot(tag + "-" + m.name + (dark ? "-dark" : "-light"));
        }

        // A concept neuron that feeds this one lists it among its outgoing dendrites once they are
        // read with the whole brain.
        Tick(brain->Internals().includeOutgoing, true);
        ChooseMode(ConnectionsMode::SelectedNeuron);
        ASSERT_TRUE(WaitFor(
            [&] { return Shown()->connections != nullptr && !Shown()->connections->connections.empty(); }));
        const BrainConnection feeder = Shown()->connections->connections.front();
        frame->OpenNeuron(feeder.sourceLobe, feeder.sourceNeuron);
        ShowPage("Connections");
        EXPECT_TRUE(WaitFor([&] {
            const std::vector<wxString> rows = ConnectionRows();
            return std::find(rows.begin(), rows.end(), "To") != rows.end() && MapLines() > 0;
        })) << ConnectionRows().size()
            << " rows";
        Tick(brain->Internals().includeOutgoing, false);
        Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Games, BrainClassicConnections, testing::Values(kC1, kC2),
                         [](const testing::TestParamInfo<Game>& info) {
                             return std::string(info.param.kind == 1 ? "Creatures1" : "Creatures2");
                         });

// Creatures 2 fires the neuron at a cell of its brain grid. Decision neuron 3 lies at column 43, row
// 10; read as a cell, its lobe and neuron numbers (6, 3) name perception neuron 3 x 16 + 6 = 54, which
// the command must leave alone.
TEST_F(BrainClassicStandin, Creatures2FireReachesTheGameAsTheNeuronsCell) {
    Start(kC2);
    Open(kC2);
    constexpr std::int32_t kNeuron = 3;
    constexpr std::int32_t kPerception = 0;
    constexpr std::int32_t kCellOfTheNumbers = 3 * 16 + 6;
    std::string error;
    const std::optional<FireTarget> cell = ResolveFireNeuron(Shown()->brain, kDecision, kNeuron, error);
    ASSERT_TRUE(cell) << error;
    ASSERT_EQ(cell->column, 43);
    ASSERT_EQ(cell->row, 10);
    ASSERT_NE(Neuron(kDecision, kNeuron)->output, 200);
    const std::optional<std::int32_t> untouched = Neuron(kPerception, kCellOfTheNumbers)->output;
    ASSERT_NE(untouched, 200);

    frame->OpenNeuron(kDecision, kNeuron);
    Pump(2);
    auto* strength = dynamic_cast<wxSpinCtrl*>(FindByName(brain, "Brain fire strength"));
    ASSERT_NE(strength, nullptr);
    strength->SetValue(200);
    Click("Brain fire neuron");
    ASSERT_TRUE(brain->Internals().lastCommand);
    const std::uint64_t id = brain->Internals().lastCommand->id;
    ASSERT_NE(id, 0u);
    EXPECT_EQ(brain->Internals().lastCommand->message, "Requested FIRE at (43, 10) with strength 200");
    ASSERT_TRUE(WaitFor([&] { return Answered(id); })) << "the game did not apply the command";
    ASSERT_TRUE(WaitFor([&] { return Neuron(kDecision, kNeuron)->output == 200; }))
        << "the chosen neuron was not fired";
    EXPECT_EQ(Neuron(kPerception, kCellOfTheNumbers)->output, untouched);
    EXPECT_EQ(Reading("Output"), "200");
}

} // namespace
