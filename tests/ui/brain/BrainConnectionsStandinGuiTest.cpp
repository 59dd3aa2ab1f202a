// The Brain tab's connections against the Creatures 3 / Docking Station stand-in, in the main window
// and in a Brain Scan window: every connections mode brings the selected neuron's dendrites to the
// Connections page and lines to the map within a few refreshes. And Ctrl+W in a Brain Scan window
// closes that window only.
#include "ui/brain/BrainStandinFixture.h"

#include "labels/GameLabels.h"
#include "labels/LabelStore.h"
#include "ui/Screenshot.h"
#include "ui/theme/Appearance.h"
#include "ui/theme/Palette.h"

#include <wx/weakref.h>

#include <cstdlib>

namespace {

using QuorlinUiTest::Pump;

struct Mode {
    const char* name;
    int connections;   // item of "Brain connections"
    int direction = 2; // item of "Brain trace direction"
};
const Mode kModes[] = {
    {"Selected neuron", 1},       {"Selected lobe", 2},       {"Whole brain", 3},
    {"Trace upstream", 4, 0},     {"Trace downstream", 4, 1}, {"Trace both ways", 4, 2},
    {"Selected neuron again", 1}, // after the whole brain was read
};

class BrainConnectionsStandin : public BrainStandinFixture {
protected:
    // Each mode in turn on `panel`, its selected neuron the Decision lobe's first: the page lists its
    // incoming and outgoing dendrites and the map draws lines within a few snapshots.
    void EveryModeArrives(BrainPanel* panel) {
        ShowDetailsPage(panel, "Connections");
        for (const Mode& mode : kModes) {
            SCOPED_TRACE(mode.name);
            Pick(panel, "Brain trace direction", mode.direction);
            Pick(panel, "Brain connections", mode.connections);
            // Read for this mode: the page of an earlier mode's reading proves nothing.
            const ConnectionsScope scope =
                mode.connections == 1 ? ConnectionsScope::LobeTracts : ConnectionsScope::AllTracts;
            const int snapshots = SnapshotsUntil(panel, [&] {
                return Shown(panel)->inspection.request.connections == scope &&
                       !ConnectionRows(panel).empty() && MapLines(panel) > 0 &&
                       ConnectionFact(panel, "Outgoing dendrites") != "not read";
            });
            EXPECT_GE(snapshots, 0) << "note: " << ConnectionNote(panel)
                                    << ", incoming: " << ConnectionFact(panel, "Incoming dendrites")
                                    << ", outgoing: " << ConnectionFact(panel, "Outgoing dendrites")
                                    << ", lines: " << MapLines(panel);
            EXPECT_LE(snapshots, 4);
            EXPECT_NE(ConnectionFact(panel, "Incoming dendrites"), "0");
            EXPECT_NE(ConnectionNote(panel), "Waiting for the next capture");
            bool from = false;
            bool to = false;
            for (const std::vector<wxString>& row : ConnectionRows(panel)) {
                from = from || row.at(0) == "From";
                to = to || row.at(0) == "To";
            }
            EXPECT_TRUE(from);
            EXPECT_TRUE(to); // the Decision lobe feeds the Motor lobe
        }
    }
};

TEST_F(BrainConnectionsStandin, EveryModeArrivesInTheMainWindowAndABrainScanWindow) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    ASSERT_TRUE(StartCreatures3()) << standin.Error();
    ASSERT_NE(brain, nullptr);
    ShowBrainTab();
    ASSERT_TRUE(WaitFor([&] { return ShowsABrain(brain); }))
        << (Shown(brain) ? Shown(brain)->creature.error : "no snapshot");
    const std::optional<std::int32_t> decision = Lobe(brain, "decn");
    ASSERT_TRUE(decision);
    SelectNeuron(brain, *decision, 0);
    {
        SCOPED_TRACE("main window");
        EveryModeArrives(brain);
    }

    // The main window's Brain tab asks for nothing while another page is in front: the Brain Scan
    // window's own needs bring its data.
    Pick(brain, "Brain connections", 0);
    BrainPanel* scan = OpenBrainScan();
    ASSERT_NE(scan, nullptr);
    if (const int overview = book->FindPage(QuorlinUiTest::FindByName(book, "Overview"));
        overview != wxNOT_FOUND)
        book->SetSelection(static_cast<std::size_t>(overview));
    Pump();
    ASSERT_TRUE(WaitFor([&] { return ShowsABrain(scan); }));
    SelectNeuron(scan, *decision, 0);
    SCOPED_TRACE("Brain Scan window");
    EveryModeArrives(scan);
}

TEST_F(BrainConnectionsStandin, CtrlWInABrainScanWindowClosesOnlyThatWindow) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    ASSERT_TRUE(StartCreatures3()) << standin.Error();
    ASSERT_TRUE(WaitFor([&] { return ShowsABrain(brain); }));
    BrainPanel* panel = OpenBrainScan();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(BrainScans().size(), 1u);
    wxWeakRef<BrainScanFrame> scan = BrainScans().front();

    // Pressed in the map, as a key the user types there: the hook climbs from the focused control.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = 'W';
    key.m_controlDown = true;
    key.SetEventObject(panel->Internals().map);
    panel->Internals().map->ProcessWindowEvent(key);
    Pump();

    EXPECT_FALSE(scan) << "the Brain Scan window stays open";
    ASSERT_TRUE(frame) << "Ctrl+W in a Brain Scan window closed the main window";
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(standin.Running());
    // The session goes on reading.
    const std::uint64_t before = session->Latest()->sequence;
    EXPECT_TRUE(WaitFor([&] { return session->Latest()->sequence > before && ShowsABrain(brain); }));

    // Ctrl+W in the main window still closes it.
    key.SetEventObject(frame);
    frame->ProcessWindowEvent(key);
    Pump();
    EXPECT_FALSE(frame);
}

// Screenshots of the real window against the stand-in, for people to look at: every connections mode
// on Creatures 3 / Docking Station, and the maps of Creatures 1 and 2, in both themes at the default
// size, at the smallest size and maximised. Runs only when QUORLIN_BRAIN_SHOTS names a folder.
class BrainConnectionsShots : public BrainConnectionsStandin {
protected:
    void SetUp() override {
        const char* folder = std::getenv("QUORLIN_BRAIN_SHOTS");
        if (folder == nullptr || *folder == '\0')
            GTEST_SKIP() << "set QUORLIN_BRAIN_SHOTS to a folder to take the screenshots";
        ASSERT_TRUE(QuorlinUiTest::GuiReady());
        folder_ = folder;
        // The shipped label files, as the program finds them beside itself.
        for (auto [store, tag] : {std::pair{&C1Labels(), "c1"}, {&C2Labels(), "c2"}, {&C3Labels(), "c3"}})
            LoadLabelFiles(*store, std::string(QUORLIN_SOURCE_DIR) + "/data/" + tag);
    }
    void TearDown() override {
        for (LabelStore* store : {&C1Labels(), &C2Labels(), &C3Labels()})
            LoadLabelFiles(*store, "");
        BrainConnectionsStandin::TearDown();
        Theme::ApplyAppearance(Theme::kAppearanceSystem);
        Theme::SetDark(false);
    }
    static void UseTheme(bool dark) {
        Theme::SetDark(Theme::ApplyAppearance(dark ? Theme::kAppearanceDark : Theme::kAppearanceLight));
        Theme::SetDarkComputed(true);
    }
    void Place(const wxSize& size) {
        frame->Move(0, 0);
        if (size == wxDefaultSize)
            frame->Maximize();
        else
            frame->SetSize(size);
        Pump(10);
    }
    void Take(const std::string& name, wxWindow* window = nullptr) {
        if (window == nullptr)
            window = frame;
        for (int i = 0; i < 3; ++i)
            Cycle();
        window->Raise();
        EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(window, folder_ + "/brain-" + name + ".png", 300));
    }
    std::string folder_;
};

TEST_F(BrainConnectionsShots, Creatures3ConnectionModes) {
    for (const bool dark : {false, true}) {
        UseTheme(dark);
        const std::string theme = dark ? "dark" : "light";
        ASSERT_TRUE(StartCreatures3()) << standin.Error();
        Place(wxSize(1180, 840));
        ShowBrainTab();
        ASSERT_TRUE(WaitFor([&] { return ShowsABrain(brain); }));
        Take("c3-" + theme + "-none");
        const std::optional<std::int32_t> decision = Lobe(brain, "decn");
        ASSERT_TRUE(decision);
        SelectNeuron(brain, *decision, 0);
        ShowDetailsPage(brain, "Connections");
        int n = 0;
        for (const Mode& mode : kModes) {
            Pick(brain, "Brain trace direction", mode.direction);
            Pick(brain, "Brain connections", mode.connections);
            WaitFor([&] { return !ConnectionRows(brain).empty() && MapLines(brain) > 0; }, 10);
            std::string name = mode.name;
            for (char& c : name)
                c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Take("c3-" + theme + "-" + std::to_string(++n) + "-" + name);
        }
        // A Brain Scan window beside it, on its own connections mode.
        BrainPanel* scan = OpenBrainScan();
        ASSERT_NE(scan, nullptr);
        BrainScanFrame* scanWindow = BrainScans().back();
        scanWindow->Move(0, 0);
        ASSERT_TRUE(WaitFor([&] { return ShowsABrain(scan); }));
        SelectNeuron(scan, *decision, 0);
        ShowDetailsPage(scan, "Connections");
        Pick(scan, "Brain connections", 1);
        WaitFor([&] { return !ConnectionRows(scan).empty() && MapLines(scan) > 0; }, 10);
        Take("c3-" + theme + "-brain-scan-selected-neuron", scanWindow);
        scanWindow->Destroy();
        Pump();
        Pick(brain, "Brain connections", 0);
        wxCommandEvent fit(wxEVT_BUTTON, QuorlinUiTest::FindByName(brain, "Brain zoom to fit")->GetId());
        QuorlinUiTest::FindByName(brain, "Brain zoom to fit")->GetEventHandler()->ProcessEvent(fit);
        Take("c3-" + theme + "-fit");
        Place(wxSize(760, 600));
        Take("c3-" + theme + "-smallest");
        Place(wxDefaultSize);
        Take("c3-" + theme + "-maximised");
        BrainConnectionsStandin::TearDown();
    }
}

TEST_F(BrainConnectionsShots, ClassicMaps) {
    for (const int game : {1, 2}) {
        for (const bool dark : {false, true}) {
            UseTheme(dark);
            const std::string name = "c" + std::to_string(game) + (dark ? "-dark" : "-light");
            ASSERT_TRUE(StartClassic(game, game == 1 ? 6 : 45, {"--classic-tick-ms", "0"}))
                << standin.Error();
            Place(wxSize(1180, 840));
            ASSERT_TRUE(WaitFor([&] { return ShowsABrain(brain); }));
            ShowBrainTab();
            Take(name);
            BrainConnectionsStandin::TearDown();
        }
    }
}

} // namespace
