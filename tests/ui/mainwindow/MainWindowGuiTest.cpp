// The main window under Xvfb, fed by a scripted session and with a stand-in panel for every tab:
// the page sets per game, the delivery of snapshots to the tabs, the inspection request, the creature
// choice, the status line, the controls, the menus and closing with Ctrl+W.
#include "ui/MainWindow.h"

#include "labels/GameLabels.h"
#include "labels/LabelStore.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/ScriptedSession.h"
#include "ui/tabs/connections/ConnectionsCapture.h"
#include "ui/theme/Palette.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <unistd.h>

using MainWindowRules::TabId;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

namespace {

struct TabRecord {
    int calls = 0;
    std::shared_ptr<const EngineSnapshot> last;
};

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        session = std::make_shared<ScriptedSession>();
        frame = new QuorlinFrame(
            "Quorlin - " QUORLIN_VERSION, session, [this](QuorlinFrame& f, wxWindow* notebook) {
                // Registered out of notebook order on purpose: the frame orders the pages itself.
                for (int i = MainWindowRules::kTabCount - 1; i >= 0; --i) {
                    const auto& spec = MainWindowRules::kTabTable[static_cast<std::size_t>(i)];
                    auto* panel = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                              wxTAB_TRAVERSAL, wxString("tab ") + std::to_string(i));
                    panels[spec.id] = panel;
                    QuorlinFrame::TabHooks hooks;
                    hooks.setSnapshot = [this, id = spec.id](std::shared_ptr<const EngineSnapshot> s) {
                        records[id].calls++;
                        records[id].last = std::move(s);
                        deliveries.push_back(id);
                    };
                    hooks.applyTheme = [this, id = spec.id] { themes.push_back(id); };
                    if (spec.id == TabId::Connections)
                        hooks.captureNeeds = [](GameKind) { return Connections::CaptureNeedsOf(4); };
                    f.RegisterTab(spec.id, panel, std::move(hooks));
                }
            });
        frame->Show();
        Pump();
        notebook = dynamic_cast<wxNotebook*>(FindByName(frame, "Application views"));
        statusBar = dynamic_cast<wxStatusBar*>(FindByName(frame, "status_line"));
        ASSERT_NE(notebook, nullptr);
        ASSERT_NE(statusBar, nullptr);
    }
    void TearDown() override {
        if (frame)
            frame->Destroy();
        Pump();
    }

    std::shared_ptr<const EngineSnapshot> PublishAndPoll(EngineSnapshot s) {
        auto published = session->Publish(std::move(s));
        frame->Poll();
        return published;
    }
    static EngineSnapshot Game(int game, int build = 0) {
        EngineSnapshot s;
        s.game = static_cast<GameKind>(game);
        s.engineBuild = build;
        return s;
    }
    std::vector<wxString> PageLabels() const {
        std::vector<wxString> labels;
        for (std::size_t i = 0; i < notebook->GetPageCount(); ++i)
            labels.push_back(notebook->GetPageText(i));
        return labels;
    }
    void Menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
    wxString Field(int n) const { return statusBar->GetStatusText(n); }

    std::shared_ptr<ScriptedSession> session;
    wxWeakRef<QuorlinFrame> frame;
    wxNotebook* notebook = nullptr;
    wxStatusBar* statusBar = nullptr;
    std::map<TabId, wxPanel*> panels;
    std::map<TabId, TabRecord> records;
    std::vector<TabId> deliveries; // every setSnapshot, in call order
    std::vector<TabId> themes;     // every applyTheme, in call order
};

} // namespace

TEST_F(MainWindowTest, PagesFollowTheGame) {
    using L = std::vector<wxString>;
    // The session's placeholder (Creatures 3 / Docking Station) was applied by the constructor.
    EXPECT_EQ(PageLabels(), (L{"Overview", "Brain", "Connections", "Senses", "Body", "Learning", "Events",
                               "History", "Diagnostics"}));
    PublishAndPoll(Game(2, 44));
    EXPECT_EQ(PageLabels(), (L{"Overview", "Brain", "Body", "History", "Diagnostics"}));
    PublishAndPoll(Game(2, 45));
    EXPECT_EQ(PageLabels(), (L{"Overview", "Brain", "Senses", "Body", "Learning", "Events", "Behavior",
                               "History", "Diagnostics"}));
    PublishAndPoll(Game(1, 5));
    EXPECT_EQ(PageLabels(), (L{"Overview", "Body", "History", "Diagnostics"}));
    PublishAndPoll(Game(1, 6));
    EXPECT_EQ(PageLabels().size(), 8u);
    PublishAndPoll(Game(4));
    EXPECT_TRUE(PageLabels().empty());
    // The toolbar and the status line stay without pages.
    EXPECT_NE(FindByName(frame, "Creature selection"), nullptr);
    EXPECT_TRUE(statusBar->IsShown());
}

TEST_F(MainWindowTest, ViewMenuListsTheTabsWithShortcuts) {
    PublishAndPoll(Game(1, 5));
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 4; ++i) {
        wxMenuItem* item = bar->FindItem(6022 + i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->GetItemLabelText(), PageLabels()[static_cast<std::size_t>(i)]);
        // GetAccel hands over a new entry.
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        EXPECT_EQ(accel ? accel->ToString() : wxString(), wxString::Format("Ctrl+%d", i + 1));
    }
    EXPECT_EQ(bar->FindItem(6026), nullptr);
    Menu(6022 + 2);
    EXPECT_EQ(notebook->GetSelection(), 2);
    Menu(6022 + 9); // beyond the page count: nothing
    EXPECT_EQ(notebook->GetSelection(), 2);
    // Creatures 1 before build 6 has no Brain tab, so no Brain Scan window either.
    wxMenuItem* newBrainWindow = bar->FindItem(6007);
    ASSERT_NE(newBrainWindow, nullptr);
    EXPECT_EQ(newBrainWindow->GetItemLabelText(), "New brain window");
    EXPECT_FALSE(newBrainWindow->IsEnabled());
    PublishAndPoll(Game(1, 6));
    EXPECT_TRUE(newBrainWindow->IsEnabled());
    // The history export is, always enabled.
    wxMenuItem* exportHistory = bar->FindItem(6017);
    ASSERT_NE(exportHistory, nullptr);
    EXPECT_EQ(exportHistory->GetItemLabelText(), "Export history as CSV...");
    EXPECT_TRUE(exportHistory->IsEnabled());
}

TEST_F(MainWindowTest, SelectedPageSurvivesARebuildWhenStillPresent) {
    PublishAndPoll(Game(2, 0));
    notebook->SetSelection(2); // Body
    Pump();
    PublishAndPoll(Game(2, 45));
    EXPECT_EQ(notebook->GetPageText(static_cast<std::size_t>(notebook->GetSelection())), "Body");

    PublishAndPoll(Game(3));
    notebook->SetSelection(2); // Connections
    Pump();
    PublishAndPoll(Game(2, 45));
    EXPECT_EQ(notebook->GetSelection(), 0);
}

TEST_F(MainWindowTest, SnapshotsReachTheTabs) {
    const auto first = PublishAndPoll(Game(3));
    for (TabId id : {TabId::Overview, TabId::Brain, TabId::History, TabId::Diagnostics, TabId::C3Events})
        EXPECT_EQ(records[id].last, first) << static_cast<int>(id);
    for (TabId id : {TabId::Connections, TabId::Senses, TabId::Body, TabId::C3Learning, TabId::Learning,
                     TabId::Events, TabId::Behavior})
        EXPECT_EQ(records[id].last, first) << static_cast<int>(id);

    // The same pointer again is not applied again.
    const int calls = records[TabId::Diagnostics].calls;
    frame->Poll();
    EXPECT_EQ(records[TabId::Diagnostics].calls, calls);

    // A snapshot read for a creature the window did not pin is dropped.
    EngineSnapshot foreign = Game(3);
    foreign.pinned = CreatureIdentity{"w", "m", 5};
    PublishAndPoll(foreign);
    EXPECT_EQ(records[TabId::Diagnostics].last, first);
}

TEST_F(MainWindowTest, TabsGetSnapshotsAndThemesInTheirOwnOrder) {
    using T = TabId;
    const std::vector<TabId> everySnapshot = {T::Overview, T::Brain, T::History, T::Diagnostics, T::C3Events};
    const std::vector<TabId> requestDependent = {T::Connections, T::Senses, T::Body,    T::C3Learning,
                                                 T::Learning,    T::Events, T::Behavior};
    deliveries.clear();
    PublishAndPoll(Game(3));
    std::vector<TabId> expected = everySnapshot;
    expected.insert(expected.end(), requestDependent.begin(), requestDependent.end());
    EXPECT_EQ(deliveries, expected);

    // Choosing a creature empties the every-snapshot tabs, then the request-dependent ones, in the same
    // orders.
    EngineSnapshot s = Game(3);
    s.roster = {CreatureEntry{CreatureIdentity{"w", "m", 7}, "Alba", 0}};
    PublishAndPoll(s);
    deliveries.clear();
    auto* choice = dynamic_cast<wxChoice*>(FindByName(frame, "Creature selection"));
    ASSERT_NE(choice, nullptr);
    QuorlinUiTest::Pick(choice, 1);
    EXPECT_EQ(deliveries, expected);

    themes.clear();
    wxSysColourChangedEvent changed;
    changed.SetEventObject(frame);
    frame->ProcessWindowEvent(changed);
    EXPECT_EQ(themes, (std::vector<TabId>{T::Overview, T::Brain, T::History, T::Diagnostics, T::Connections,
                                          T::Senses, T::Body, T::Learning, T::Events, T::Behavior,
                                          T::C3Learning, T::C3Events}));
}

TEST_F(MainWindowTest, PageChangeRefreshesRequestDependentTabsAndTheRequest) {
    PublishAndPoll(Game(3));
    const int eager = records[TabId::Overview].calls;
    const int dependent = records[TabId::Senses].calls;
    notebook->SetSelection(3); // Senses
    Pump();
    EXPECT_GT(records[TabId::Senses].calls, dependent);
    EXPECT_EQ(records[TabId::Overview].calls, eager);
    ASSERT_FALSE(session->inspections.empty());
    EXPECT_EQ(session->inspections.back().page, InspectionPage::SensoryDetail);

    notebook->SetSelection(2); // Connections, whose tab reports a selected tract
    Pump();
    EXPECT_EQ(session->inspections.back().page, InspectionPage::Tract);
    EXPECT_EQ(session->inspections.back().tract, 4);
    // The snapshot was read for the older request: the tabs get a copy carrying the new one.
    EXPECT_NE(records[TabId::Connections].last, session->latest);
    EXPECT_EQ(records[TabId::Connections].last->inspection.request.page, InspectionPage::Tract);

    // A page change inside a tab's own notebook is not the window's.
    auto* inner = new wxNotebook(panels[TabId::Connections], wxID_ANY);
    inner->AddPage(new wxPanel(inner), "a");
    inner->AddPage(new wxPanel(inner), "b");
    const int before = records[TabId::Senses].calls;
    inner->SetSelection(1);
    Pump();
    EXPECT_EQ(records[TabId::Senses].calls, before);
}

TEST_F(MainWindowTest, CreatureChoiceFollowsTheRosterAndPins) {
    EngineSnapshot s = Game(3);
    s.status = SnapshotStatus::CreatureData;
    s.roster = {CreatureEntry{CreatureIdentity{"w", "m1", 11}, "Alba", 0},
                CreatureEntry{CreatureIdentity{"w", "m2", 12}, "", 0}};
    PublishAndPoll(s);
    auto* choice = dynamic_cast<wxChoice*>(FindByName(frame, "Creature selection"));
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->GetCount(), 3u);
    EXPECT_EQ(choice->GetString(0), "Follow game selection");
    EXPECT_EQ(choice->GetString(1), "Alba (#11)");
    EXPECT_EQ(choice->GetString(2), "Unnamed creature (#12)");

    QuorlinUiTest::Pick(choice, 1);
    ASSERT_EQ(session->pins.size(), 1u);
    EXPECT_EQ(session->pins.back(), (CreatureIdentity{"w", "m1", 11}));
    EXPECT_EQ(records[TabId::Overview].last, nullptr);
    EXPECT_EQ(records[TabId::Senses].last, nullptr);
    EXPECT_EQ(Field(0), "Changing creature...");
    EXPECT_EQ(Field(2), "Waiting for creature data...");

    // Choosing the pinned creature again changes nothing.
    QuorlinUiTest::Pick(choice, 1);
    EXPECT_EQ(session->pins.size(), 1u);

    // Until a reading for the new pin arrives, nothing of the previous creature reaches the tabs.
    PublishAndPoll(s);
    EXPECT_EQ(records[TabId::Overview].last, nullptr);
    EngineSnapshot pinned = s;
    pinned.pinned = CreatureIdentity{"w", "m1", 11};
    pinned.roster.pop_back();
    pinned.roster.erase(pinned.roster.begin());
    const auto applied = PublishAndPoll(pinned);
    EXPECT_EQ(records[TabId::Overview].last, applied);
    // The pinned creature left the roster: it stays selected, marked unavailable.
    ASSERT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetSelection(), 1);
    EXPECT_EQ(choice->GetString(1), "Alba (#11) (unavailable)");
}

TEST_F(MainWindowTest, StatusLineShowsTheConnectionAndTheData) {
    EngineSnapshot s = Game(3);
    s.status = SnapshotStatus::CreatureData;
    s.gameName = "Docking Station";
    s.worldName = "Capillata";
    s.creature.valid = true;
    s.creature.name = "Alba";
    s.creature.worldTick = 1200;
    s.creature.uniqueId = 9;
    s.capturedAt = 1;
    PublishAndPoll(s);
    EXPECT_EQ(Field(0), "Alba in Capillata");
    EXPECT_EQ(Field(1), "Docking Station connected");
    EXPECT_TRUE(Field(2).StartsWith("Tick 1200, ")) << Field(2);
    EXPECT_EQ(frame->GetTitle(), "Quorlin - Docking Station");

    // A refused command is reported for five seconds.
    session->acceptCommands = false;
    EXPECT_EQ(frame->SubmitCommand(EngineCommand{}), 0u);
    EXPECT_EQ(Field(0), "The game is busy. Try again in a moment.");
    frame->Poll();
    EXPECT_EQ(Field(0), "The game is busy. Try again in a moment.");

    // Show in game on Creatures 3 / Docking Station is a command for the agent.
    session->acceptCommands = true;
    frame->ShowInGame(9);
    ASSERT_FALSE(session->commands.empty());
    EXPECT_EQ(session->commands.back().kind, CommandKind::ShowAgent);
    EXPECT_EQ(session->commands.back().agent, 9u);
}

TEST_F(MainWindowTest, SeveralEnginesOfferTheEngineChoice) {
    session->target.game = TargetGame::Creatures2;
    EngineSnapshot s = Game(2);
    s.status = SnapshotStatus::ChooseEngine;
    s.engines = {EngineChoice{20101, "Albia", "", ""}, EngineChoice{70000, "Broken", "", ""}};
    PublishAndPoll(s);
    auto* engines = dynamic_cast<wxChoice*>(FindByName(frame, "Engine selection"));
    ASSERT_NE(engines, nullptr);
    EXPECT_TRUE(engines->GetParent()->IsShown());
    ASSERT_EQ(engines->GetCount(), 3u);
    EXPECT_EQ(engines->GetString(0), "Select a socket port...");
    EXPECT_EQ(engines->GetString(1), "Port 20101, Albia");
    EXPECT_EQ(Field(1), "More than one C2 instance is running. Choose one from the Engine list.");

    QuorlinUiTest::Pick(engines, 1);
    EXPECT_EQ(session->targetChanges, 1);
    EXPECT_TRUE(session->target.socket);
    EXPECT_EQ(session->target.classicPort, 20101);

    // A target the session refuses is reported, and the window goes on.
    session->target.game = TargetGame::Creatures2;
    PublishAndPoll(s);
    QuorlinUiTest::Pick(engines, 2);
    EXPECT_EQ(session->targetChanges, 1);
    EXPECT_EQ(Field(0), "Invalid CAOS socket port");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->IsBeingDeleted());
}

TEST_F(MainWindowTest, PauseUpdatesTakesAFinalReading) {
    auto* toggle = dynamic_cast<wxToggleButton*>(FindByName(frame, "Pause updates"));
    auto* refresh = FindByName(frame, "Refresh once");
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(refresh, nullptr);
    EXPECT_FALSE(refresh->IsEnabled());
    toggle->SetValue(true);
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
    event.SetEventObject(toggle);
    event.SetInt(1);
    toggle->ProcessWindowEvent(event);
    EXPECT_TRUE(session->updatesPaused);
    ASSERT_FALSE(session->refreshes.empty());
    EXPECT_TRUE(session->refreshes.back());
    EXPECT_EQ(toggle->GetLabel(), "Resume updates");
    EXPECT_TRUE(refresh->IsEnabled());
    // With updates paused the request asks for every optional capture of Creatures 3 / Docking Station.
    ASSERT_FALSE(session->inspections.empty());
    EXPECT_TRUE(session->inspections.back().monitor.instinctQueue);
    frame->Poll();
    EXPECT_TRUE(Field(2).EndsWith("pdates paused")) << Field(2);
}

// Paused, the window wakes for its poll alone and has next to nothing to redraw: the status line keeps
// its texts from one poll to the next but for the reading's age, which counts in whole seconds, and no
// timer asks for readings; resumed, the refresh timer runs again.
// The toolkit hands out idle work after every timer and reading: the windows of the page shown get it,
// those of the pages behind it once their page is shown.
TEST_F(MainWindowTest, IdleTimeReachesThePageShownAlone) {
    const std::size_t shown = static_cast<std::size_t>(notebook->GetSelection());
    const std::size_t behind = shown == 0 ? 1 : 0;
    std::map<std::size_t, int> idles;
    for (const std::size_t page : {shown, behind}) {
        auto* asking = new wxWindow(notebook->GetPage(page), wxID_ANY);
        asking->SetExtraStyle(asking->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
        asking->Bind(wxEVT_IDLE, [&idles, page](wxIdleEvent& event) {
            ++idles[page];
            event.Skip();
        });
    }
    const auto idle = [] {
        for (int i = 0; i < 3; ++i) {
            Pump(1);
            wxTheApp->ProcessIdle();
        }
    };
    idle();
    EXPECT_GT(idles[shown], 0);
    EXPECT_EQ(idles[behind], 0);

    notebook->SetSelection(behind);
    const int shownBefore = idles[shown];
    idle();
    EXPECT_GT(idles[behind], 0);
    EXPECT_EQ(idles[shown], shownBefore);
}

TEST_F(MainWindowTest, PausedWindowRedrawsNothingAndAsksForNothing) {
    EngineSnapshot s = Game(3);
    s.status = SnapshotStatus::CreatureData;
    s.worldName = "Capillata";
    s.creature.valid = true;
    s.creature.name = "Alba";
    s.creature.worldTick = 1200;
    s.capturedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
    PublishAndPoll(s);
    auto* toggle = dynamic_cast<wxToggleButton*>(FindByName(frame, "Pause updates"));
    ASSERT_NE(toggle, nullptr);
    const auto press = [&](bool paused) {
        toggle->SetValue(paused);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
        event.SetEventObject(toggle);
        event.SetInt(paused ? 1 : 0);
        toggle->ProcessWindowEvent(event);
    };
    const auto runFor = [](std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            Pump(1);
            wxMilliSleep(10);
        }
    };

    const auto pausedAge = [](const wxString& field2) {
        wxString rest;
        unsigned long seconds = 0;
        return field2.StartsWith("Tick 1200, ", &rest) && rest.EndsWith(" s ago, updates paused", &rest) &&
               rest.ToULong(&seconds);
    };
    press(true);
    frame->Poll();
    const wxString paused[2] = {Field(0), Field(1)};
    EXPECT_TRUE(pausedAge(Field(2))) << Field(2);
    session->refreshes.clear();
    // Longer than the 500 ms refresh interval, shorter than two changes of a whole second.
    std::set<wxString> ages{Field(2)};
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
    while (std::chrono::steady_clock::now() < end) {
        Pump(1);
        wxMilliSleep(10);
        frame->Poll();
        ages.insert(Field(2));
    }
    for (int field = 0; field < 2; ++field)
        EXPECT_EQ(Field(field), paused[field]) << field;
    EXPECT_LE(ages.size(), 2u) << "the age changed more often than once a second";
    for (const wxString& age : ages)
        EXPECT_TRUE(pausedAge(age)) << age;
    EXPECT_TRUE(session->refreshes.empty());

    press(false);
    session->refreshes.clear();
    runFor(std::chrono::milliseconds(700));
    EXPECT_NE(std::find(session->refreshes.begin(), session->refreshes.end(), false),
              session->refreshes.end());
    EXPECT_TRUE(Field(2).StartsWith("Tick 1200, ")) << Field(2);
    EXPECT_TRUE(Field(2).EndsWith(" s ago")) << Field(2);
}

// Pages rebuilt for another game, the Engine choice coming and going, and the status line changing at
// the same time: nothing is drawn before the toolkit has given the new tabs their sizes (GTK would
// warn of gadgets with negative dimensions).
TEST_F(MainWindowTest, RebuiltPagesAreDrawnOnlyOnceTheyHaveTheirSizes) {
    Pump();
    // GTK writes its warnings to the standard error output: the test reads them from there.
    std::fflush(stderr);
    const std::string logPath =
        std::filesystem::temp_directory_path() / ("quorlin-gtk-" + std::to_string(getpid()));
    const int saved = dup(STDERR_FILENO);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(saved, 0);
    ASSERT_GE(log, 0);
    dup2(log, STDERR_FILENO);
    close(log);
    for (const int game : {2, 1, 3, 2}) {
        session->target.game = game == 3   ? TargetGame::Creatures3
                               : game == 2 ? TargetGame::Creatures2
                                           : TargetGame::Creatures1;
        EngineSnapshot s = Game(game, 45);
        s.status = game == 3 ? SnapshotStatus::CreatureData : SnapshotStatus::ChooseEngine;
        s.worldName = "Albia";
        s.engines = {EngineChoice{20101, "Albia", "", ""}, EngineChoice{20102, "Other", "", ""}};
        PublishAndPoll(s);
        Pump();
    }
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::ifstream in(logPath);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(logPath);
    EXPECT_EQ(written.find("negative dimensions"), std::string::npos) << written;
}

// The toolbar's buttons carry the theme's text colour only while enabled: on GTK a set colour holds in
// every state, so a disabled button (Step while the game runs, Refresh while updates flow) would look
// enabled. Disabled, a button keeps the toolkit's own colours, in both themes.
TEST(MainWindowToolbarTheme, DisabledButtonsKeepTheToolkitsDisabledLook) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady());
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Theme::SetDark(dark);
        Theme::SetDarkComputed(true);
        auto session = std::make_shared<ScriptedSession>();
        auto* frame = new QuorlinFrame("Quorlin", session, [](QuorlinFrame&, wxWindow*) {});
        frame->Show();
        Pump();
        wxWindow* step = nullptr;
        const std::function<void(wxWindow*)> findStep = [&](wxWindow* w) {
            if (auto* button = dynamic_cast<wxButton*>(w); button != nullptr && button->GetLabel() == "Step")
                step = button;
            for (wxWindow* child : w->GetChildren())
                findStep(child);
        };
        findStep(frame);
        wxWindow* refresh = FindByName(frame, "Refresh once");
        ASSERT_NE(step, nullptr);
        ASSERT_NE(refresh, nullptr);

        EngineSnapshot s;
        s.game = GameKind::Creatures3;
        s.status = SnapshotStatus::CreatureData;
        s.paused = false;
        session->Publish(s);
        frame->Poll();
        // The game runs and updates flow: Step and Refresh are disabled, with no colour of their own.
        EXPECT_FALSE(step->IsEnabled());
        EXPECT_FALSE(refresh->IsEnabled());
        EXPECT_FALSE(step->UseForegroundColour());
        EXPECT_FALSE(refresh->UseForegroundColour());

        // The game paused: Step is enabled and takes the theme's text colour, and loses it again.
        s.paused = true;
        session->Publish(s);
        frame->Poll();
        EXPECT_TRUE(step->IsEnabled());
        EXPECT_TRUE(step->UseForegroundColour());
        EXPECT_EQ(step->GetForegroundColour(), Theme::CurrentColour(Theme::Role::Text));
        s.paused = false;
        session->Publish(s);
        frame->Poll();
        EXPECT_FALSE(step->UseForegroundColour());
        frame->Destroy();
        Pump();
    }
}

// A connection notice (the saved engine that was not running) is told once, in the status line, when
// it first comes with its connection; the same notice on later readings is not told again.
TEST_F(MainWindowTest, AConnectionNoticeIsToldOnce) {
    EngineSnapshot s = Game(3);
    s.status = SnapshotStatus::CreatureData;
    s.generation = 7;
    s.notice = "The saved engine \"Gone\" (/games/gone) is not running; connected to \"Docking Station\" "
               "instead.";
    PublishAndPoll(s);
    EXPECT_EQ(Field(0), wxString::FromUTF8(s.notice));
    frame->SetTransientStatus("Something else");
    PublishAndPoll(s);
    EXPECT_EQ(Field(0), "Something else");
    s.generation = 8; // another connection with the same news
    PublishAndPoll(s);
    EXPECT_EQ(Field(0), wxString::FromUTF8(s.notice));
}

TEST_F(MainWindowTest, GameMenuChangesTheTarget) {
    Menu(6010); // Creatures 2
    EXPECT_EQ(session->target.game, TargetGame::Creatures2);
    EXPECT_FALSE(session->discovering);
    EXPECT_EQ(frame->GetTitle(), "Quorlin - Creatures 2");
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(6010));
    EXPECT_EQ(PageLabels().size(), 5u); // the placeholder's game, build unknown

    Menu(6014); // Find a running game: discovery from Creatures 3 / Docking Station
    EXPECT_EQ(session->target.game, TargetGame::Creatures3);
    EXPECT_TRUE(session->discovering);
    Menu(6013); // Reconnect: the same target, no discovery
    EXPECT_EQ(session->target.game, TargetGame::Creatures3);
    EXPECT_FALSE(session->discovering);
    EXPECT_EQ(session->targetChanges, 3);
}

TEST_F(MainWindowTest, CtrlWClosesOnlyWithoutShiftOrAlt) {
    const auto press = [&](bool shift, bool alt, int code) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.m_controlDown = true;
        key.m_shiftDown = shift;
        key.m_altDown = alt;
        key.SetEventObject(frame);
        frame->ProcessWindowEvent(key);
        Pump();
    };
    press(true, false, 'W');
    press(false, true, 'W');
    ASSERT_TRUE(frame);
    EXPECT_EQ(session->stopRequests, 0);
    press(false, false, 'w');
    EXPECT_FALSE(frame); // closed through the close handler and destroyed
    EXPECT_GE(session->stopRequests, 1);
}

TEST_F(MainWindowTest, LabelCommandsReportInTheStatusLine) {
    Menu(6015); // Reload label files
    EXPECT_TRUE(Field(0).StartsWith("Label files reloaded: C1 ")) << Field(0);
    EXPECT_TRUE(Field(0).EndsWith(" from your label folder")) << Field(0);
    ASSERT_FALSE(session->refreshes.empty());
    EXPECT_TRUE(session->refreshes.back());

    Menu(6016); // Open label folder: no user folder was set up in this process
    EXPECT_EQ(Field(0), "The label folder is unavailable");
}

// Open label folder never waits for the opener, yet says when it could not open the folder: at once
// when xdg-open cannot be started, with the next poll when it ends in failure, nothing when it works.
TEST_F(MainWindowTest, OpenLabelFolderSaysWhenTheOpenerFails) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("quorlin-labelfolder-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data" / "c2");
    fs::create_directories(root / "bin");
    const std::string previousFolder = C2Labels().UserFolder();
    C2Labels().SetUserFolder((root / "data").string());
    const char* previousPath = std::getenv("PATH");
    const std::string savedPath = previousPath != nullptr ? previousPath : "";
    const auto opener = [&](const std::string& script) {
        std::ofstream(root / "bin" / "xdg-open") << "#!/bin/sh\n" << script << "\n";
        fs::permissions(root / "bin" / "xdg-open", fs::perms::owner_all);
    };
    const auto open = [&](const fs::path& path) {
        setenv("PATH", path.c_str(), 1);
        Menu(6016);
        setenv("PATH", savedPath.c_str(), 1);
    };
    // The poll that follows the opener's end shows what became of it.
    const auto pollFor = [&](std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end && !Field(0).StartsWith("Could not")) {
            wxMilliSleep(20);
            frame->Poll();
        }
    };
    open(root / "nowhere");
    // The reason is the system's text, in the user's language.
    EXPECT_TRUE(Field(0).StartsWith("Could not open the label folder: xdg-open could not be started ("))
        << Field(0);

    frame->SetTransientStatus("");
    opener("exit 4");
    open(root / "bin");
    pollFor(std::chrono::seconds(10));
    EXPECT_EQ(Field(0), "Could not open the label folder: xdg-open ended with status 4");

    frame->SetTransientStatus("");
    opener("exit 0");
    open(root / "bin");
    pollFor(std::chrono::milliseconds(500));
    EXPECT_FALSE(Field(0).StartsWith("Could not")) << Field(0);

    C2Labels().SetUserFolder(fs::path(previousFolder).parent_path().string());
    fs::remove_all(root);
}

TEST_F(MainWindowTest, AlwaysOnTopTogglesOnlyThatStyle) {
    const long before = frame->GetWindowStyleFlag();
    wxCommandEvent on(wxEVT_MENU, 6008);
    on.SetInt(1);
    frame->ProcessWindowEvent(on);
    EXPECT_EQ(frame->GetWindowStyleFlag(), before | wxSTAY_ON_TOP);
    wxCommandEvent off(wxEVT_MENU, 6008);
    off.SetInt(0);
    frame->ProcessWindowEvent(off);
    EXPECT_EQ(frame->GetWindowStyleFlag(), before & ~static_cast<long>(wxSTAY_ON_TOP));
}

TEST(MainWindowProgramTabs, TheDiagnosticsTabIsInPlace) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady());
    auto session = std::make_shared<ScriptedSession>();
    wxWeakRef<QuorlinFrame> frame = new QuorlinFrame("Quorlin - " QUORLIN_VERSION, session);
    frame->Show();
    Pump();
    auto* notebook = dynamic_cast<wxNotebook*>(FindByName(frame, "Application views"));
    ASSERT_NE(notebook, nullptr);
    ASSERT_GE(notebook->GetPageCount(), 1u);
    EXPECT_EQ(notebook->GetPageText(notebook->GetPageCount() - 1), "Diagnostics");
    EngineSnapshot none;
    none.game = GameKind::None;
    session->Publish(none);
    frame->Poll();
    EXPECT_EQ(notebook->GetPageCount(), 0u);
    frame->Destroy();
    Pump();
}
