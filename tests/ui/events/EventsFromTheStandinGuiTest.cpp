// Both Events tabs fed by what the readers capture from the stand-in game, run as a separate process,
// over the real transports: the Creatures 3 / Docking Station monitor log and the Creatures 2 event log
// reach the timelines row for row, the filters and OpenEvent work on them, and a "Record events" box
// turned off reaches the reader through the request and comes back as the log's state.
#include "ui/MainWindow.h"
#include "ui/tabs/c3events/C3EventsPanel.h"
#include "ui/tabs/events/EventsPanel.h"

#include "common/StandinProcess.h"
#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/connection/SocketConnection.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C3MonitorCapture.h"
#include "engine/reader/EngineReader.h"
#include "engine/reader/c2/C2Reader.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/srchctrl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace {

using QuorlinUiTest::Click;

// Reads until `enough` holds, for at most a few seconds of game time.
EngineSnapshot ReadUntil(const std::function<EngineSnapshot()>& read,
                         const std::function<bool(const EngineSnapshot&)>& enough) {
    // The last snapshot read is returned even when `enough` never held, so a timeout looks like a
    // success here and callers have to assert on what they got. Sixty attempts with 100 ms between
    // them wait about six seconds, plus whatever the reads take.
    EngineSnapshot snapshot;
    for (int attempt = 0; attempt < 60; ++attempt) {
        snapshot = read();
        // The status is tested first, so `enough` is never asked about a snapshot without creature
        // data; such a reading just costs one attempt.
        if (snapshot.status == SnapshotStatus::CreatureData && enough(snapshot))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return snapshot;
}

// Walks the view and not the stored rows, so cells of filtered-out rows are left out. The set
// drops duplicates and order: it tells which kinds are listed, not how often.
std::set<wxString> Column(const InspectorUi::DataTable& table, std::size_t column) {
    std::set<wxString> cells;
    const auto& model = table.Model();
    for (std::size_t i = 0; i < model.ViewSize(); ++i)
        cells.insert(model.RowAtItem(static_cast<long>(i))->Cell(column));
    return cells;
}

// The key of the last row listed whose cell in `column` reads `kind`; 0 when no row does.
std::uint64_t LastKeyOfKind(const InspectorUi::DataTable& table, std::size_t column, const wxString& kind) {
    // There is no early exit, so a later match overwrites an earlier one: with keys 3, 4, 5 listed
    // as Stimulus, Action, Stimulus, asking for "Stimulus" gives 5. "Last" means list order, not
    // the highest key.
    const auto& model = table.Model();
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < model.ViewSize(); ++i)
        if (model.RowAtItem(static_cast<long>(i))->Cell(column) == kind)
            key = model.RowAtItem(static_cast<long>(i))->key;
    return key;
}

// Lets the window take the session's newest reading at its next poll.
void LetTheWindowPoll() {
    // Pumping and sleeping alternate because the window's handlers run on this same thread: one
    // long sleep would let the time pass without running anything that fell due. The six rounds
    // last at least 300 ms.
    for (int i = 0; i < 6; ++i) {
        QuorlinUiTest::Pump(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// An empty `value` accepts whatever value the fact has, but the label is compared in every case.
// An empty label therefore finds facts that have none, as in HasFact(facts, "", "Not recording").
bool HasFact(const InspectorUi::FactText& facts, const wxString& label, const wxString& value = wxString()) {
    for (const auto& fact : facts.Facts())
        if (fact.label == label && (value.empty() || fact.value == value))
            return true;
    return false;
}

class EventsFromTheStandin : public QuorlinUiTest::HarnessTest {};

// Data runs from the reader through a snapshot to the tab, and the tab's record box runs back
// through `request` into the next read. The test drives each step itself, so nothing is refreshed
// between two SetSnapshot calls.
TEST_F(EventsFromTheStandin, CreaturesThreeMonitorLog) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith(
        {"--community-edition", "1", "--tick-ms", "20", "--monitor-events-per-tick", "2"})))
        << standin.Error();
    CreatureConnection::SocketConnection connection;
    // Starting from the connection's own settings keeps the other fields at their defaults; the
    // name and port alone are changed, to reach this particular process.
    CreatureConnection::ConnectionSettings settings = connection.GetSettings();
    settings.serverName = standin.GameName();
    settings.port = standin.Port();
    connection.SetSettings(settings);
    // The loader returns an empty catalogue whatever it is asked for, so the expectations below do
    // not depend on catalogue text.
    EngineReader reader(
        connection,
        [](const std::string&, const std::string&) { return std::make_shared<const Catalogue>(); },
        GameKind::Creatures3, EngineReader::EngineEnumerator{});
    std::atomic<bool> stop{false};
    InspectionRequest request;
    auto* tab = new C3EventsPanel(panel);
    sizer->Add(tab, 1, wxEXPAND);
    panel->Layout();
    // The handler writes into the same `request` that the read lambdas capture by reference, so a
    // click on the box takes effect at the next Read with no further wiring.
    tab->SetRecordingChangedHandler([&] { request.monitor.recordEvents = tab->IsRecording(); });

    // A snapshot without a capture counts as 0 events, which keeps the wait going instead of
    // dereferencing null.
    const auto events = [](const EngineSnapshot& s) {
        return s.monitorCapture ? s.monitorCapture->events.size() : 0u;
    };
    // The kind check below expects eleven different kinds, so the wait asks for 22 events, twice
    // that number; stopping at the first few would leave some kinds unseen.
    auto snapshot = std::make_shared<const EngineSnapshot>(
        ReadUntil([&] { return reader.Read(stop, std::nullopt, request); },
                  [&](const auto& s) { return events(s) >= 22; }));
    ASSERT_TRUE(snapshot->monitorCapture) << snapshot->creature.error;
    tab->SetSnapshot(snapshot);
    // `log` refers into the capture held by this snapshot. `snapshot` is replaced further down, so
    // `log` is used only before that point.
    const C3Monitor::Capture& log = *snapshot->monitorCapture;
    EXPECT_EQ(tab->Timeline().Model().ViewSize(), log.events.size());
    // Column 3 holds the kind in this timeline. Comparing whole sets fails on a missing kind and
    // on an unexpected one alike.
    EXPECT_EQ(Column(tab->Timeline(), 3),
              (std::set<wxString>{"Stimulus", "Decision", "Attention", "Reflex", "Life state", "Life stage",
                                  "Instinct", "Dream knowledge", "Script chemical", "Script drive",
                                  "Reward or punishment"}));
    EXPECT_TRUE(HasFact(tab->StatusFacts(), "Events in log", C3Events::FormatUnsigned(log.events.size())));

    // Only stimuli, then the newest event opened: its box is ticked again and its row selected.
    for (std::size_t i = 1; i < C3Events::kCategoryCount; ++i)
        Click(tab->CategoryBox(i), false);
    EXPECT_EQ(Column(tab->Timeline(), 3), (std::set<wxString>{"Stimulus"}));
    // The newest event may be of any kind, so its row can be hidden by the boxes just cleared;
    // opening it has to undo that before a row can be selected.
    const std::uint64_t newest = log.events.back()->id;
    // The serial names the log and the id names the event within it, so both are needed to open
    // one.
    ASSERT_TRUE(tab->OpenEvent(log.serial, newest));
    const long selected = tab->Timeline().SelectedItem();
    // SelectedItem is negative when nothing is selected, so this must hold before the item number
    // is used to fetch a row.
    ASSERT_GE(selected, 0);
    EXPECT_EQ(tab->Timeline().Model().RowAtItem(selected)->key, newest);
    EXPECT_GT(tab->DetailTable().Model().ViewSize(), 3u);

    // Recording off: the reader shuts the monitor and keeps the log, which says so.
    Click(tab->RecordBox(), false);
    // Checked before reading again: if the click had not reached the request, the wait below would
    // run to its timeout and hide the real cause.
    ASSERT_FALSE(request.monitor.recordEvents);
    snapshot = std::make_shared<const EngineSnapshot>(
        ReadUntil([&] { return reader.Read(stop, std::nullopt, request); },
                  [](const EngineSnapshot& s) { return s.monitorCapture && !s.monitorCapture->recording; }));
    tab->SetSnapshot(snapshot);
    EXPECT_TRUE(HasFact(tab->StatusFacts(), wxString(), "Not recording"));
    // StoredCount is used because most category boxes are still off; ViewSize could be small for
    // that reason alone and would not show that the log was kept.
    EXPECT_GT(tab->Timeline().Model().StoredCount(), 0u);
}

TEST_F(EventsFromTheStandin, CreaturesTwoEventLog) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(
        ClassicTest::StartClassic(standin, 2, 0, {"--classic-build", "46", "--classic-tick-ms", "20"}))
        << standin.Error();
    CreatureConnection::C1C2SocketConnection socket;
    socket.SetSettings(ClassicTest::FixedPortSettings(standin.Port(), GameKind::Creatures2, 5000, 1000));
    // Both callbacks are default-constructed: this test looks at events and needs neither a
    // catalogue nor a world identity from the reader.
    C2Reader reader(socket, C2Reader::CatalogueLoader(), C2Reader::WorldIdentifier());
    std::atomic<bool> stop{false};
    InspectionRequest request;
    auto* tab = new EventsPanel(panel);
    sizer->Add(tab, 1, wxEXPAND);
    panel->Layout();
    // As in the Creatures 3 test the box feeds the next read, but through the `classic` half of
    // the request, which is the part this reader's recording follows.
    tab->SetRecordingChangedHandler([&] { request.classic.recordEvents = tab->IsRecording(); });

    const auto events = [](const EngineSnapshot& s) {
        return s.classicDetails ? s.classicDetails->events.size() : 0u;
    };
    auto snapshot = std::make_shared<const EngineSnapshot>(
        ReadUntil([&] { return reader.Read(stop, std::nullopt, request); },
                  [&](const auto& s) { return events(s) >= 12; }));
    ASSERT_TRUE(snapshot->classicDetails) << snapshot->creature.error;
    tab->SetSnapshot(snapshot);
    const C2Details::Capture& log = *snapshot->classicDetails;
    EXPECT_EQ(tab->Timeline().Model().ViewSize(), log.events.size());
    // A lower bound on distinct kinds, unlike the exact set asked of the Creatures 3 log, so the
    // test passes whichever four kinds the first dozen events bring.
    EXPECT_GE(Column(tab->Timeline(), 2).size(), 4u) << "events of several kinds";

    // A learning event opens the stimulus it links to, when the log still holds it.
    for (auto it = log.events.rbegin(); it != log.events.rend(); ++it) {
        // The walk goes from newest to oldest and stops after the first 'R' event with a link. A
        // linked sequence of 0 means there is no stimulus to open, so such events are passed over.
        const C2Details::Event& event = **it;
        if (event.kind != 'R' || event.linkedStimulus == 0)
            continue;
        // Works out independently whether the linked stimulus is still in the log. With sequences
        // 5 to 16 held, a link to 9 must open and a link to 3 must be refused; both outcomes are
        // correct.
        bool held = false;
        for (const auto& other : log.events)
            held = held || other->sequence == event.linkedStimulus;
        EXPECT_EQ(tab->OpenEvent('S', event.linkedStimulus), held);
        if (held) {
            const long selected = tab->Timeline().SelectedItem();
            ASSERT_GE(selected, 0);
            EXPECT_EQ(tab->Timeline().Model().RowAtItem(selected)->key, event.linkedStimulus);
        }
        break;
    }

    // Recording off: the reader counts the events it no longer records.
    Click(tab->RecordBox(), false);
    ASSERT_FALSE(request.classic.recordEvents);
    snapshot = std::make_shared<const EngineSnapshot>(ReadUntil(
        [&] { return reader.Read(stop, std::nullopt, request); },
        [](const EngineSnapshot& s) { return s.classicDetails && s.classicDetails->discardedEvents > 0; }));
    tab->SetSnapshot(snapshot);
    // Only the label is compared, because the number discarded depends on how long the wait took.
    EXPECT_TRUE(HasFact(tab->StatusFacts(), "Discarded while not recording"));
    EXPECT_TRUE(HasFact(tab->StatusFacts(), wxString(), "Gaps in recording"));
}

void TypeFilter(InspectorUi::DataTable& table, const wxString& text) {
    // The search starts at the table, so the box found belongs to this timeline. A failed ASSERT
    // here leaves this helper alone, and the calling test goes on.
    auto* box = dynamic_cast<wxSearchCtrl*>(QuorlinUiTest::FindByName(&table, "Event timeline filter"));
    ASSERT_NE(box, nullptr);
    box->SetValue(text); // a text event, as typing gives
    QuorlinUiTest::Pump(1);
}

// The log the program read while another page was shown is listed the moment the page opens; a box or a
// filter text that hides the selected event clears its detail.
TEST(EventsInTheRunningProgram, CreaturesTwoListsOnFirstShowAndFiltersClearTheDetail) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(
        ClassicTest::StartClassic(standin, 2, 0, {"--classic-build", "46", "--classic-tick-ms", "20"}))
        << standin.Error();
    // From here the program does the reading: it opens the target itself, and the test only
    // watches its session and window and pumps events.
    const CreatureConnection::EngineTarget target = QuorlinUiTest::TargetOf(standin, TargetGame::Creatures2);
    QuorlinUiTest::RunningProgram program;
    ASSERT_TRUE(program.Open(target)) << program.Error();
    ASSERT_NE(program.Book(), nullptr);
    auto* tab = dynamic_cast<EventsPanel*>(QuorlinUiTest::FindByName(program.Frame(), "Events"));
    // The starting state needs several things at once: the panel is a page of the notebook, it is
    // hidden, its timeline is empty and the session already holds ten events. Existing as a window
    // is not enough, since a panel can be alive without being a page. The lookup is repeated so
    // that `tab` is the panel that met every condition.
    ASSERT_TRUE(QuorlinUiTest::PumpUntil([&] {
        tab = dynamic_cast<EventsPanel*>(QuorlinUiTest::FindByName(program.Frame(), "Events"));
        const auto latest = program.Session()->Latest();
        return tab != nullptr && program.Book()->FindPage(tab) != wxNOT_FOUND && !tab->IsShownOnScreen() &&
               tab->Timeline().Model().StoredCount() == 0 && latest && latest->classicDetails &&
               latest->classicDetails->events.size() >= 10;
    })) << "the Events page never waited, hidden, with a log to show";
    // The session having a reading does not mean the window has taken it; without these polls the
    // first show could have nothing to list.
    LetTheWindowPoll();
    // Still hidden after the polls, so BringToFront below really is the first show.
    ASSERT_FALSE(tab->IsShownOnScreen());
    program.BringToFront(tab);
    ASSERT_TRUE(tab->IsShownOnScreen());
    EXPECT_GT(tab->Timeline().Model().ViewSize(), 0u)
        << "the first show lists nothing: " << tab->StatusFacts().GetLabel();
    // The model and the list control are checked separately, because rows in the model do not
    // prove that the control was told of them.
    EXPECT_GT(tab->Timeline().GetList()->GetItemCount(), 0);

    // A stimulus selected, then hidden by its box: no row is selected, and no detail is shown.
    ASSERT_TRUE(QuorlinUiTest::PumpUntil([&] { return Column(tab->Timeline(), 2).count("Stimulus") > 0; }));
    const auto& model = tab->Timeline().Model();
    const std::uint64_t stimulus = LastKeyOfKind(tab->Timeline(), 2, "Stimulus");
    ASSERT_TRUE(tab->Timeline().SelectRowByKey(stimulus, true));
    QuorlinUiTest::Pump(1);
    // The detail has to be filled first, or finding it empty after the click would prove nothing.
    ASSERT_GT(tab->DetailTable().Model().ViewSize(), 0u);
    Click(tab->FilterBox(0), false); // Stimuli
    EXPECT_EQ(tab->DetailTable().Model().ViewSize(), 0u) << "the hidden stimulus is still detailed";
    // Ticked again so that the next part tests the text filter alone, with stimuli free to match
    // it.
    Click(tab->FilterBox(0), true);

    // The same by the filter text: an action selected, then the text of another kind typed.
    const std::uint64_t action = LastKeyOfKind(tab->Timeline(), 2, "Action");
    // LastKeyOfKind gives 0 when no action is listed, so this reports a missing action before a
    // selection is tried.
    ASSERT_NE(action, 0u);
    ASSERT_TRUE(tab->Timeline().SelectRowByKey(action, true));
    QuorlinUiTest::Pump(1);
    ASSERT_GT(tab->DetailTable().Model().ViewSize(), 0u);
    TypeFilter(tab->Timeline(), "Stimulus");
    EXPECT_EQ(tab->DetailTable().Model().ViewSize(), 0u) << "the filtered-out action is still detailed";
    // Nor does a later reading bring it back.
    ASSERT_TRUE(QuorlinUiTest::PumpUntil(
        [&] { return tab->Timeline().Model().StoredCount() > model.ViewSize() + 1; }));
    QuorlinUiTest::Pump(4);
    EXPECT_EQ(tab->DetailTable().Model().ViewSize(), 0u);
}

TEST(EventsInTheRunningProgram, CreaturesThreeListsOnFirstShowAndFiltersClearTheDetail) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith(
        {"--community-edition", "1", "--tick-ms", "20", "--monitor-events-per-tick", "2"})))
        << standin.Error();
    const CreatureConnection::EngineTarget target = QuorlinUiTest::TargetOf(standin);
    QuorlinUiTest::RunningProgram program;
    ASSERT_TRUE(program.Open(target)) << program.Error();
    ASSERT_NE(program.Book(), nullptr);
    // Null until the first successful lookup; the wait below tests for that before it touches the
    // panel.
    C3EventsPanel* tab = nullptr;
    ASSERT_TRUE(QuorlinUiTest::PumpUntil([&] {
        tab = dynamic_cast<C3EventsPanel*>(QuorlinUiTest::FindByName(program.Frame(), "C3 events"));
        const auto latest = program.Session()->Latest();
        return tab != nullptr && program.Book()->FindPage(tab) != wxNOT_FOUND && !tab->IsShownOnScreen() &&
               latest && latest->monitorCapture && latest->monitorCapture->events.size() >= 10;
    })) << "the Events page never waited, hidden, with a log to show";
    LetTheWindowPoll();
    ASSERT_FALSE(tab->IsShownOnScreen());
    program.BringToFront(tab);
    ASSERT_TRUE(tab->IsShownOnScreen());
    EXPECT_GT(tab->Timeline().Model().ViewSize(), 0u)
        << "the first show lists nothing: " << tab->StatusFacts().GetLabel();
    EXPECT_GT(tab->Timeline().GetList()->GetItemCount(), 0);

    // This timeline keeps the kind in column 3, where the Creatures 2 one has it in column 2. The
    // wait is needed because the log may be listed before it holds a stimulus.
    ASSERT_TRUE(QuorlinUiTest::PumpUntil([&] { return Column(tab->Timeline(), 3).count("Stimulus") > 0; }));
    const std::uint64_t stimulus = LastKeyOfKind(tab->Timeline(), 3, "Stimulus");
    ASSERT_TRUE(tab->Timeline().SelectRowByKey(stimulus, true));
    QuorlinUiTest::Pump(1);
    ASSERT_GT(tab->DetailTable().Model().ViewSize(), 0u);
    Click(tab->CategoryBox(0), false); // Stimuli
    EXPECT_EQ(tab->DetailTable().Model().ViewSize(), 0u) << "the hidden stimulus is still detailed";
    // With the category back on, the text typed later is the one thing that can hide the decision.
    Click(tab->CategoryBox(0), true);

    const std::uint64_t decision = LastKeyOfKind(tab->Timeline(), 3, "Decision");
    ASSERT_NE(decision, 0u);
    ASSERT_TRUE(tab->Timeline().SelectRowByKey(decision, true));
    QuorlinUiTest::Pump(1);
    ASSERT_GT(tab->DetailTable().Model().ViewSize(), 0u);
    // "Stimulus" does not occur in the kind "Decision", so the selected row drops out of the view
    // while its category box stays ticked.
    TypeFilter(tab->Timeline(), "Stimulus");
    EXPECT_EQ(tab->DetailTable().Model().ViewSize(), 0u) << "the filtered-out decision is still detailed";
}

} // namespace
