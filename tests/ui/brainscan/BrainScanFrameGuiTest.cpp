// The Brain Scan window: its timer, the wait after a creature or target change, its own command
// sender, "Always on top", and its titles, with a recording Brain tab in place of the Brain panel.
#include "ui/BrainScanFrame.h"

#include "ui/GuiTest.h"
#include "ui/mainwindow/ScriptedSession.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/panel.h>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::GuiReady;
using QuorlinUiTest::Pump;

// Collects what the window passes to its Brain tab. The tab's callbacks refer to this object, so
// it must outlive the windows built with it.
struct Recorder {
    std::vector<std::shared_ptr<const EngineSnapshot>> snapshots;
    CommandSender sender;
    int themes = 0;
};

// Builds a factory for a plain panel whose callbacks write to the recorder. The inner lambdas
// refer to the recorder itself, not to the factory's local state, so they stay valid after the
// factory has returned. The callbacks for capture needs and for pausing stay unset here; a later
// test fills them in.
BrainScanFrame::BrainTabFactory RecordingTab(Recorder& recorder) {
    return [&recorder](wxWindow* parent) {
        BrainScanFrame::BrainTab tab;
        tab.window = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "Brain");
        tab.setSnapshot = [&recorder](std::shared_ptr<const EngineSnapshot> s) {
            recorder.snapshots.push_back(s);
        };
        tab.applyTheme = [&recorder] { ++recorder.themes; };
        tab.setCommandSender = [&recorder](CommandSender sender) { recorder.sender = std::move(sender); };
        return tab;
    };
}

CreatureIdentity Norn(const char* moniker, std::int32_t id) {
    return {"Albia", moniker, id};
}

// The pin and the captured creature are separate arguments, because the wait after a change looks
// at the pin: a snapshot may show a creature without being pinned to it. The roster entry repeats
// the captured identity so that the title can find its name.
EngineSnapshot CreatureData(const std::optional<CreatureIdentity>& pin, const CreatureIdentity& captured) {
    EngineSnapshot s;
    s.status = SnapshotStatus::CreatureData;
    s.pinned = pin;
    s.captured = captured;
    s.roster.push_back({captured, "Alice", 0});
    return s;
}

TEST(BrainScanRules, TimerAndTitles) {
    // Intervals below 16 are raised to 16; larger ones pass unchanged.
    EXPECT_EQ(BrainScan::TimerInterval(10), 16);
    EXPECT_EQ(BrainScan::TimerInterval(16), 16);
    EXPECT_EQ(BrainScan::TimerInterval(100), 100);
    EngineSnapshot s = CreatureData(std::nullopt, Norn("001-abc", 7));
    EXPECT_EQ(BrainScan::Title(&s), "Brain Scan  -  Alice (#7)");
    // The captured creature and the roster are still filled in, so it is the status alone that
    // takes the name out of the title.
    s.status = SnapshotStatus::NoCreature;
    EXPECT_EQ(BrainScan::Title(&s), "Brain Scan");
    EXPECT_EQ(BrainScan::Title(nullptr), "Brain Scan");
}

TEST(BrainScanRules, StaleUntilANewerSnapshotForThePin) {
    BrainScan::State state;
    auto first = std::make_shared<const EngineSnapshot>();
    EXPECT_TRUE(state.Take(first));
    EXPECT_FALSE(state.Take(first)); // the same pointer again
    // The change drops the current snapshot and starts a wait: only a snapshot with a sequence
    // above 5 and the new pin can end it.
    state.Change(Norn("002", 9), 5);
    EXPECT_FALSE(state.current);
    EngineSnapshot old = CreatureData(Norn("002", 9), Norn("002", 9));
    old.sequence = 5;
    // The pin is right, but sequence 5 is not above 5. A new object is made for each attempt, so
    // the test for a repeated pointer cannot be what turns it down.
    EXPECT_FALSE(state.Take(std::make_shared<const EngineSnapshot>(old)));
    EngineSnapshot other = CreatureData(std::nullopt, Norn("001", 7));
    other.sequence = 6;
    // Here the sequence is new enough, but the snapshot carries no pin, so it may still belong to
    // the time before the change.
    EXPECT_FALSE(state.Take(std::make_shared<const EngineSnapshot>(other)));
    EXPECT_TRUE(state.stale);
    old.sequence = 7;
    EXPECT_TRUE(state.Take(std::make_shared<const EngineSnapshot>(old)));
    EXPECT_FALSE(state.stale);
    // Once the wait is over every new snapshot is shown, whatever its pin.
    EXPECT_TRUE(state.Take(std::make_shared<const EngineSnapshot>(other)));
}

class BrainScanFrameTest : public testing::Test {
protected:
    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown still runs, with the owner
        // still null.
        if (!GuiReady())
            GTEST_SKIP() << "no display";
        session = std::make_shared<ScriptedSession>();
        owner = new wxFrame(nullptr, wxID_ANY, "Owner");
        owner->Show();
    }
    void TearDown() override {
        // Destroying a top-level window only schedules its deletion. Pumping the events carries it
        // out, together with the Brain Scan windows it owns, while the recorder they refer to is
        // still alive.
        if (owner != nullptr)
            owner->Destroy();
        Pump();
    }

    std::shared_ptr<ScriptedSession> session;
    wxFrame* owner = nullptr;
    Recorder recorder;
};

TEST_F(BrainScanFrameTest, FollowsTheSessionAndWaitsAfterAChange) {
    auto* scan = new BrainScanFrame(owner, session, 100, RecordingTab(recorder));
    EXPECT_EQ(scan->GetName(), "frame");
    EXPECT_EQ(scan->GetParent(), owner);
    EXPECT_EQ(scan->Timer().GetInterval(), 100);
    // The constructor polls once by itself, so the tab has received a snapshot before the test
    // calls Poll.
    ASSERT_EQ(recorder.snapshots.size(), 1u); // the first poll showed the placeholder
    EXPECT_EQ(scan->GetTitle(), "Brain Scan");
    EXPECT_GE(recorder.themes, 1);

    session->Publish(CreatureData(std::nullopt, Norn("001", 7)));
    scan->Poll();
    EXPECT_EQ(recorder.snapshots.back(), session->latest);
    EXPECT_EQ(scan->GetTitle(), "Brain Scan  -  Alice (#7)");
    // Nothing was published since the last poll, so the tab is not handed the same snapshot again
    // and the count stays at 2.
    scan->Poll();
    EXPECT_EQ(recorder.snapshots.size(), 2u);

    // The tab receives a null snapshot at once, so that the former creature does not stay on view
    // while the session catches up. The sequence passed marks what counts as old.
    scan->SetCreature(Norn("002", 9), session->sequence);
    EXPECT_EQ(recorder.snapshots.back(), nullptr);
    EXPECT_EQ(scan->GetTitle(), "Brain Scan");
    session->Publish(CreatureData(std::nullopt, Norn("001", 7))); // still the old pin
    scan->Poll();
    // The snapshot is newer than the change but lacks the new pin, so the tab keeps its null
    // snapshot until the next one arrives.
    EXPECT_EQ(recorder.snapshots.back(), nullptr);
    session->Publish(CreatureData(Norn("002", 9), Norn("002", 9)));
    scan->Poll();
    EXPECT_EQ(recorder.snapshots.back(), session->latest);
}

TEST_F(BrainScanFrameTest, OwnSenderAlwaysOnTopAndClosing) {
    auto* scan = new BrainScanFrame(owner, session, 10, RecordingTab(recorder));
    EXPECT_EQ(scan->Timer().GetInterval(), 16);
    ASSERT_TRUE(recorder.sender);
    EngineCommand command;
    command.kind = CommandKind::FireNeuron;
    // The sender hands on the session's answer: 1 for the first command accepted, 0 for one
    // refused. The scripted session records refused commands too, hence two in its list.
    EXPECT_EQ(recorder.sender(command), 1u);
    session->acceptCommands = false;
    EXPECT_EQ(recorder.sender(command), 0u);
    EXPECT_EQ(session->commands.size(), 2u);

    auto* check = dynamic_cast<wxCheckBox*>(FindByName(scan, "check"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetLabel(), "Always on top");
    const long before = scan->GetWindowStyleFlag();
    check->SetValue(true);
    // Setting a check box's value in code sends no event, so the test builds the click itself. The
    // event's integer carries the new checked state.
    wxCommandEvent click(wxEVT_CHECKBOX, check->GetId());
    click.SetEventObject(check);
    click.SetInt(1);
    check->ProcessWindowEvent(click);
    // Only the one style bit may change. Comparing with the whole former style would show other
    // bits lost on the way.
    EXPECT_EQ(scan->GetWindowStyleFlag(), before | wxSTAY_ON_TOP);
    check->SetValue(false);
    click.SetInt(0);
    check->ProcessWindowEvent(click);
    EXPECT_EQ(scan->GetWindowStyleFlag(), before & ~wxSTAY_ON_TOP);

    // Any number of them, all found among the owner's children and destroyed with it.
    new BrainScanFrame(owner, session, 100, RecordingTab(recorder));
    int found = 0;
    for (wxWindow* child : owner->GetChildren())
        found += dynamic_cast<BrainScanFrame*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(found, 2);
    // Closing also only schedules the deletion, so the window leaves the owner's list of children
    // after the pump. The count then falls from 2 to 1.
    scan->Close();
    Pump();
    found = 0;
    for (wxWindow* child : owner->GetChildren())
        found += dynamic_cast<BrainScanFrame*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(found, 1);
    // Closing a Brain Scan window leaves the session running, since other windows use it as well.
    EXPECT_EQ(session->stopRequests, 0);
}

} // namespace

#include "ui/MainWindow.h"

#include <wx/choice.h>
#include <wx/tglbtn.h>
#include <wx/weakref.h>

namespace {

// The main window keeps its Brain Scan windows in step: creature and target changes, the pause of
// updates, their capture needs, and their end with it.
TEST_F(BrainScanFrameTest, TheMainWindowKeepsItsBrainScansInStep) {
    // The weak reference turns null when the window is deleted, so the end of the test can ask
    // whether it is gone without touching freed memory.
    wxWeakRef<QuorlinFrame> frame = new QuorlinFrame("Quorlin", session, [](QuorlinFrame&, wxWindow*) {});
    frame->Show();
    EngineSnapshot s;
    s.status = SnapshotStatus::CreatureData;
    s.roster = {CreatureEntry{Norn("m1", 11), "Alba", 0}};
    session->Publish(s);
    // The poll brings the roster into the main window, and the creature choice below has an entry
    // to pick only after that.
    frame->Poll();

    std::vector<bool> paused;
    // Builds on the recording tab and adds the two callbacks it leaves unset. The list of pauses
    // is a local captured by reference, so the windows have to be gone before the test returns.
    const auto tabWithLevel = [this, &paused](std::int32_t level, std::int32_t lobe) {
        return [this, &paused, level, lobe](wxWindow* parent) {
            BrainScanFrame::BrainTab tab = RecordingTab(recorder)(parent);
            tab.captureNeeds = [level, lobe] {
                BrainNeeds needs;
                needs.requiredLevel = level;
                needs.pendingMenuNeuron = std::make_pair(lobe, 3);
                return needs;
            };
            tab.setUpdatesPaused = [&paused](bool p) { paused.push_back(p); };
            return tab;
        };
    };
    wxWeakRef<BrainScanFrame> first = new BrainScanFrame(frame, session, 100, tabWithLevel(1, 5));
    wxWeakRef<BrainScanFrame> second = new BrainScanFrame(frame, session, 100, tabWithLevel(1, 2));
    frame->UpdateInspection();
    ASSERT_FALSE(session->inspections.empty());
    EXPECT_EQ(session->inspections.back().connections, ConnectionsScope::LobeTracts);
    // The needs of both windows are merged into one request. The first asks for lobe 5 and the
    // second for lobe 2, and the list comes out sorted, not in the order of the windows.
    EXPECT_EQ(session->inspections.back().lobes, (std::vector<std::int32_t>{2, 5}));

    auto* choice = dynamic_cast<wxChoice*>(FindByName(frame, "Creature selection"));
    ASSERT_NE(choice, nullptr);
    // Entry 1 is the roster's creature, as the pin checked below confirms. Both windows must start
    // waiting from the session's present sequence, or a capture made before the change could end
    // the wait.
    QuorlinUiTest::Pick(choice, 1);
    for (BrainScanFrame* scan : {first.get(), second.get()}) {
        EXPECT_TRUE(scan->ViewState().stale);
        EXPECT_EQ(scan->ViewState().pinned, Norn("m1", 11));
        EXPECT_EQ(scan->ViewState().staleSequence, session->sequence);
    }

    frame->SetUpdatesPaused(true);
    // Exactly one call reaches each window.
    EXPECT_EQ(paused, (std::vector<bool>{true, true}));
    frame->ChangeTarget(session->CurrentTarget(), false);
    // Another target may hold other creatures, so the pin is dropped, and a new wait starts from
    // the current sequence.
    EXPECT_FALSE(first->ViewState().pinned);
    EXPECT_TRUE(first->ViewState().stale);
    EXPECT_EQ(first->ViewState().staleSequence, session->sequence);

    frame->Destroy();
    Pump();
    // The Brain Scan windows are children of the main window and go with it, while the unrelated
    // owner frame stays.
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(owner != nullptr);
}

} // namespace

#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelImpl.h"

namespace {

TEST_F(BrainScanFrameTest, NewBrainWindowOpensABrainPanelThatFollowsThePause) {
    wxWeakRef<QuorlinFrame> frame = new QuorlinFrame("Quorlin", session, [](QuorlinFrame&, wxWindow*) {});
    frame->Show();
    // The pause is set before the windows exist. They therefore have to take it over when they are
    // opened, as no later change would tell them.
    frame->SetUpdatesPaused(true);
    for (int i = 0; i < 2; ++i) {
        wxCommandEvent open(wxEVT_MENU, 6007);
        open.SetEventObject(frame);
        frame->ProcessWindowEvent(open);
    }
    std::vector<BrainScanFrame*> scans;
    for (wxWindow* child : frame->GetChildren())
        if (auto* scan = dynamic_cast<BrainScanFrame*>(child))
            scans.push_back(scan);
    // Each menu event opens another window instead of raising the one already there.
    ASSERT_EQ(scans.size(), 2u);
    for (BrainScanFrame* scan : scans) {
        EXPECT_TRUE(scan->IsShown());
        auto* brain = dynamic_cast<BrainPanel*>(FindByName(scan, "Brain"));
        ASSERT_NE(brain, nullptr);
        EXPECT_TRUE(brain->Internals().updatesPaused);
        // A pause does not leave a new window empty: it still holds the session's latest snapshot.
        EXPECT_EQ(scan->ViewState().current, session->latest);
    }
    frame->Destroy();
    Pump();
}

} // namespace

#include "ui/brain/BrainPanelSnapshots.h"

namespace {

TEST_F(BrainScanFrameTest, ANewBrainWindowSelectsTheMainBrainTabsLobe) {
    wxWeakRef<QuorlinFrame> frame = new QuorlinFrame("Quorlin", session);
    frame->Show();
    session->Publish(*BrainPanelSnapshots::Creatures3());
    frame->Poll();
    Pump();
    // The main window's Brain tab now has lobe 11, neuron 5 selected. The new window takes over
    // the lobe but starts at neuron 0, so the selection expected below is 11 and 0.
    frame->OpenNeuron(11, 5);
    Pump();
    wxCommandEvent open(wxEVT_MENU, 6007);
    open.SetEventObject(frame);
    frame->ProcessWindowEvent(open);
    Pump();
    BrainScanFrame* scan = nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (auto* found = dynamic_cast<BrainScanFrame*>(child))
            scan = found;
    ASSERT_NE(scan, nullptr);
    auto* brain = dynamic_cast<BrainPanel*>(FindByName(scan, "Brain"));
    ASSERT_NE(brain, nullptr);
    ASSERT_TRUE(brain->Internals().selection);
    EXPECT_EQ(*brain->Internals().selection, (BrainView::Selection{11, 0}));
    // Publishing builds a second snapshot, so the poll passes on a new object. The selected lobe
    // has to survive that update.
    session->Publish(*BrainPanelSnapshots::Creatures3());
    scan->Poll();
    Pump();
    ASSERT_TRUE(brain->Internals().selection);
    EXPECT_EQ(brain->SelectedLobeToken(), "comb");
    frame->Destroy();
    Pump();
}

} // namespace

namespace {

// "Always on top" stands with the Brain tab's option check boxes, under or beside them: no band of its
// own above the tab's controls.
TEST_F(BrainScanFrameTest, AlwaysOnTopStandsWithTheMapOptions) {
    // No tab factory is passed, so the window builds its real Brain tab, whose controls the test
    // measures. They have their final places only once the window is shown and the events are
    // pumped.
    auto* scan = new BrainScanFrame(owner, session, 100);
    scan->Show();
    Pump();
    wxWindow* check = FindByName(scan, "check");
    wxWindow* firing = FindByName(scan, "Brain firing dendrites only");
    wxWindow* metric = FindByName(scan, "Brain metric");
    ASSERT_TRUE(check && firing && metric);
    EXPECT_EQ(check->GetLabel(), "Always on top");
    EXPECT_EQ(check->GetParent(), firing->GetParent()) << "among the option check boxes";
    const wxRect onTop = check->GetScreenRect();
    const wxRect beside = firing->GetScreenRect();
    // Either the box starts at or below the other's last pixel row with the same left edge, or it
    // lies wholly to the right and the two overlap in height. The second form allows boxes of
    // slightly different heights in one row.
    const bool under = onTop.GetTop() >= beside.GetBottom() && onTop.GetLeft() == beside.GetLeft();
    const bool right = onTop.GetLeft() > beside.GetRight() && onTop.GetTop() < beside.GetBottom() &&
                       onTop.GetBottom() > beside.GetTop();
    EXPECT_TRUE(under || right) << "under or beside them";
    // Being next to the other check box is not enough: the box must also start lower than the
    // metric control, which rules out a row of its own at the top.
    EXPECT_GT(onTop.GetTop(), metric->GetScreenRect().GetTop()) << "not above the map's options";
    EXPECT_TRUE(check->IsShownOnScreen());
    // Its click still sets the window's style.
    auto* box = dynamic_cast<wxCheckBox*>(check);
    ASSERT_NE(box, nullptr);
    QuorlinUiTest::Click(box, true);
    EXPECT_TRUE(scan->GetWindowStyleFlag() & wxSTAY_ON_TOP);
    QuorlinUiTest::Click(box, false);
    EXPECT_FALSE(scan->GetWindowStyleFlag() & wxSTAY_ON_TOP);
    scan->Destroy();
    Pump();
}

} // namespace
