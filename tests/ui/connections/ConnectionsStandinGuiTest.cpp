// The Connections tab in the running program against the stand-in game, over the real session and
// transports: the tract choice offers the brain's tracts, picking one has the main window ask the
// reader for it, and the tract's settings and its dendrites arrive, read again as the game goes on.
// Creatures 1 and 2 have no tracts, and no Connections page.
#include "ui/MainWindow.h"

#include "ui/GuiTest.h"
#include "ui/mainwindow/LiveStandin.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::RunningProgram;

// A window that is missing or has another type records a failure but does not stop the test,
// because an ASSERT cannot return from a function that yields a value. The null pointer then
// reaches the caller, so the tests assert the pointers they keep before using them.
template <typename T> T* Find(wxWindow* root, const char* name) {
    auto* window = dynamic_cast<T*>(FindByName(root, name));
    EXPECT_NE(window, nullptr) << name;
    return window;
}

// Compares the whole label, case included, and returns null when no fact carries it, so a caller
// can test for presence as well as read the value.
const InspectorUi::Fact* FactOf(InspectorUi::FactText* facts, const wxString& label) {
    for (const InspectorUi::Fact& fact : facts->Facts())
        if (fact.label == label)
            return &fact;
    return nullptr;
}

// Gives -1 both when the status line has no such fact, as with a plain message, and when its value
// is not a whole number. The tests therefore read "at least 0" as "a reading has arrived" and
// compare two results to see whether a later one came.
long CapturedTick(InspectorUi::FactText* status) {
    long tick = -1;
    const InspectorUi::Fact* fact = FactOf(status, "Captured at tick");
    return fact != nullptr && fact->value.ToLong(&tick) ? tick : -1;
}

// Joins what the tab shows with what the session last read, which tells a reading that never came
// from one the tab did not show. As it is streamed into an assertion it runs only when that
// assertion fails, so it describes the state after the wait gave up.
wxString Why(RunningProgram& program, InspectorUi::FactText* status) {
    const auto latest = program.Session()->Latest();
    return wxString::Format("status line of the tab: \"%s\"; snapshot status %d, detail kind %d index %d, "
                            "error \"%s\"",
                            status->GetLabel(), static_cast<int>(latest->status),
                            static_cast<int>(latest->inspection.request.page),
                            latest->inspection.request.tract, wxString::FromUTF8(latest->inspection.error));
}

// The item of the tract choice whose text begins with "Tract <index>", or -1.
int ItemOfTract(wxChoice* tracts, int index) {
    const wxString head = wxString::Format("Tract %d", index);
    for (unsigned i = 0; i < tracts->GetCount(); ++i) {
        const wxString text = tracts->GetString(i);
        // The character after the number has to be checked: for index 1, "Tract 1" and "Tract 1: a
        // -> b" match, but "Tract 10" does not, although it begins with the same text.
        if (text == head || text.StartsWith(head + ":") || text.StartsWith(head + " "))
            return static_cast<int>(i);
    }
    return -1;
}

// The parameter picks the game and its transport, so each TEST_P below runs once for every value
// in the instantiation further down.
class ConnectionsAgainstTheStandin : public testing::TestWithParam<QuorlinUiTest::LiveGame> {};

TEST_P(ConnectionsAgainstTheStandin, PickingATractReadsItsDendritesLive) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    QuorlinUiTest::LiveStandin live;
    ASSERT_TRUE(live.Start(GetParam())) << live.Error();
    RunningProgram& program = live.Program();
    program.Resize(1280, 900);
    ASSERT_TRUE(program.ShowPage("Connections"));
    wxWindow* frame = program.Frame();
    auto* tracts = Find<wxChoice>(frame, "Tract selection");
    auto* status = Find<InspectorUi::FactText>(frame, "Tract capture status");
    auto* dendrites = Find<wxListCtrl>(frame, "Dendrite values");
    auto* shown = Find<InspectorUi::FactText>(frame, "Dendrite filter status");
    ASSERT_TRUE(tracts && status && dendrites && shown);

    // The choice holds "None" from the start, so only a count above 1 shows that tracts have
    // arrived.
    ASSERT_TRUE(program.RunUntil([&] { return tracts->IsEnabled() && tracts->GetCount() > 1; }))
        << "the tract choice never offered the brain's tracts: " << Why(program, status);
    EXPECT_EQ(tracts->GetString(0), "None");
    EXPECT_EQ(status->GetLabel().utf8_string(), "Select a tract to see its connections.");
    // "None" takes item 0, which shifts the rest by one: item i stands for tract i - 1, and five
    // items would mean tracts 0 to 3.
    const unsigned tractCount = tracts->GetCount() - 1;
    for (unsigned i = 1; i <= tractCount; ++i)
        EXPECT_TRUE(tracts->GetString(i).StartsWith(wxString::Format("Tract %u", i - 1)))
            << tracts->GetString(i);

    // The first tract: its reading arrives with its settings and its dendrites.
    QuorlinUiTest::Pick(tracts, 1);
    // Waits for the rows as well as the tick, because the checks below read row 0.
    ASSERT_TRUE(program.RunUntil([&] { return CapturedTick(status) >= 0 && dendrites->GetItemCount() > 0; }))
        << "tract 0 never arrived: " << Why(program, status);
    // Kept for the live check further down, which needs a reading with a strictly later tick.
    const long firstTick = CapturedTick(status);
    EXPECT_NE(FactOf(status, "Creature data tick"), nullptr) << status->GetLabel();
    const wxString sourceLobe = Find<wxStaticText>(frame, "Tract source lobe")->GetLabel();
    const wxString destinationLobe = Find<wxStaticText>(frame, "Tract destination lobe")->GetLabel();
    EXPECT_TRUE(sourceLobe.Contains(" (lobe ")) << sourceLobe;
    EXPECT_TRUE(destinationLobe.Contains(" (lobe ")) << destinationLobe;
    // The lobes and the neurons have the names of the game's catalogue on either transport: the first
    // tract leaves the drive lobe, whose neurons are named after the drives.
    EXPECT_FALSE(sourceLobe.StartsWith("Lobe ")) << sourceLobe;
    EXPECT_FALSE(destinationLobe.StartsWith("Lobe ")) << destinationLobe;
    EXPECT_FALSE(dendrites->GetItemText(0, 1).StartsWith("Neuron ")) << dendrites->GetItemText(0, 1);
    EXPECT_TRUE(dendrites->GetItemText(0, 1).EndsWith(")")) << dendrites->GetItemText(0, 1);
    EXPECT_NE(Find<wxStaticText>(frame, "Tract update order")->GetLabel().Trim(), "");
    EXPECT_NE(Find<wxStaticText>(frame, "Tract source neurons")->GetLabel().Trim(), "");
    // Either answer proves that the setting was read; a version 1.0 dump puts a notice here
    // instead, which a later test covers.
    const wxString initRule = Find<wxStaticText>(frame, "Tract init rule")->GetLabel();
    EXPECT_TRUE(initRule == "Yes" || initRule == "No") << initRule;
    // The count without a filter is the yardstick for the status line, the item's text and the
    // filtered table below.
    const long rows = dendrites->GetItemCount();
    const InspectorUi::Fact* showing = FactOf(shown, "Showing");
    ASSERT_NE(showing, nullptr) << shown->GetLabel();
    EXPECT_EQ(showing->value, wxString::Format("%ld of %ld dendrites", rows, rows));
    // Its item in the choice now names its lobes and counts its dendrites.
    const wxString item = tracts->GetString(1);
    EXPECT_TRUE(item.Contains(" -> ")) << item;
    // The plural follows the count: " (1 dendrite)" but " (12 dendrites)".
    EXPECT_TRUE(item.EndsWith(wxString::Format(" (%ld dendrite%s)", rows, rows == 1 ? "" : "s"))) << item;

    // Every row is a dendrite of this tract: an ID, two neurons and eight weights, each a number.
    std::set<wxString> ids;
    // Checks at most 40 rows, to bound the work on a large tract. The set drops duplicates, so its
    // size falls below the number of rows checked as soon as one ID repeats.
    for (long row = 0; row < std::min<long>(rows, 40); ++row) {
        ids.insert(dendrites->GetItemText(row, 0));
        long id = -1;
        EXPECT_TRUE(dendrites->GetItemText(row, 0).ToLong(&id)) << dendrites->GetItemText(row, 0);
        EXPECT_FALSE(dendrites->GetItemText(row, 1).empty());
        EXPECT_FALSE(dendrites->GetItemText(row, 2).empty());
        // Columns 3 to 10 hold the eight weights. ToCDouble expects a decimal point whatever the
        // locale of the machine, so a cell written with a decimal comma fails here.
        for (int column = 3; column < 11; ++column) {
            double weight = 0;
            EXPECT_TRUE(dendrites->GetItemText(row, column).ToCDouble(&weight))
                << "row " << row << " column " << column << ": " << dendrites->GetItemText(row, column);
        }
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(std::min<long>(rows, 40))) << "dendrite IDs repeat";

    // Live: the game goes on and the tract is read again at a later tick.
    EXPECT_TRUE(program.RunUntil([&] { return CapturedTick(status) > firstTick; }))
        << "the tract was not read again: " << Why(program, status);
    EXPECT_GT(dendrites->GetItemCount(), 0);

    // The endpoint filter narrows the rows to one neuron's dendrites.
    const wxString source = dendrites->GetItemText(0, 1);
    // Takes the neuron's number out of the cell's text: "name (5)" gives "5)" and then "5".
    // Without brackets both calls return the whole string, which the comparison with the source
    // text detects, and the last word is used instead, so "Neuron 5" gives "5" too.
    wxString number = source.AfterLast('(').BeforeFirst(')');
    if (number.empty() || number == source)
        number = source.AfterLast(' ');
    auto* filter = Find<wxTextCtrl>(frame, "Endpoint neuron filter");
    auto* ends = Find<wxChoice>(frame, "choice");
    ASSERT_TRUE(filter && ends);
    // With only the source end compared, every row left must show the same text in column 1 as the
    // row the number came from.
    QuorlinUiTest::Pick(ends, 1); // Source
    filter->SetValue(number);
    // The program keeps running with the filter set, so a reading that arrives in this time must
    // leave the table filtered as well.
    program.RunFor(200);
    ASSERT_GT(dendrites->GetItemCount(), 0) << "no dendrite from neuron " << number;
    // Equality is allowed, since all dendrites of the tract may start at the same neuron.
    EXPECT_LE(dendrites->GetItemCount(), rows);
    for (long row = 0; row < dendrites->GetItemCount(); ++row)
        EXPECT_EQ(dendrites->GetItemText(row, 1), source);
    // Both filter controls go back to their start values, so that the next tract is shown in full.
    filter->SetValue("");
    QuorlinUiTest::Pick(ends, 0);

    // Another tract replaces the table with its own dendrites.
    if (tractCount > 1) {
        const int last = static_cast<int>(tractCount);
        QuorlinUiTest::Pick(tracts, last);
        // The old tick must be gone as soon as the pick returns; otherwise the tick half of the
        // wait below would already be met by the previous tract.
        EXPECT_EQ(status->GetLabel().utf8_string(), "Reading tract connections...");
        ASSERT_TRUE(program.RunUntil([&] {
            // The tick shows that the tab has a reading, the request in the snapshot that it
            // belongs to the tract just picked.
            return CapturedTick(status) >= 0 &&
                   program.Session()->Latest()->inspection.request.tract == last - 1;
        })) << "tract "
            << last - 1 << " never arrived: " << Why(program, status);
        EXPECT_TRUE(tracts->GetString(last).Contains(" -> ")) << tracts->GetString(last);
        // The summary changes the item's text but must not move it, as the item's position is what
        // identifies the tract.
        EXPECT_EQ(ItemOfTract(tracts, last - 1), last);
    }

    // None: nothing is asked for any more.
    QuorlinUiTest::Pick(tracts, 0);
    EXPECT_EQ(status->GetLabel().utf8_string(), "Select a tract to see its connections.");
    EXPECT_EQ(dendrites->GetItemCount(), 0);
}

// With updates paused nothing is read on its own: a tract picked then waits for "Refresh", which reads
// it once.
TEST_P(ConnectionsAgainstTheStandin, WithUpdatesPausedATractIsReadOnRefresh) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    QuorlinUiTest::LiveStandin live;
    ASSERT_TRUE(live.Start(GetParam())) << live.Error();
    RunningProgram& program = live.Program();
    program.Resize(1280, 900);
    ASSERT_TRUE(program.ShowPage("Connections"));
    wxWindow* frame = program.Frame();
    auto* tracts = Find<wxChoice>(frame, "Tract selection");
    auto* status = Find<InspectorUi::FactText>(frame, "Tract capture status");
    auto* dendrites = Find<wxListCtrl>(frame, "Dendrite values");
    auto* refresh = Find<wxButton>(frame, "Refresh once");
    ASSERT_TRUE(tracts && status && dendrites && refresh);
    // Needs two tracts besides "None", because the test picks item 2, which is tract 1.
    ASSERT_TRUE(program.RunUntil([&] { return tracts->IsEnabled() && tracts->GetCount() > 2; }))
        << Why(program, status);

    // Paused only after the tracts have arrived, since a paused program would not fetch them on
    // its own.
    live.Frame()->SetUpdatesPaused(true);
    // Lets the program run without asking for readings, as a paused window does.
    const auto runFor = [&](const std::function<bool()>& done, int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 100) {
            program.RunFor(100);
            // An empty std::function must be tested before it is called, as calling it would
            // throw.
            if (done && done())
                return true;
        }
        // Running out of time is a failure only when there was something to wait for: false with a
        // condition, true for a plain wait.
        return !done;
    };
    runFor({}, 600); // the final reading
    // Taken after the wait above, because a reading still on its way at the pause would raise the
    // sequence and break the comparison below.
    const std::uint64_t final = program.Session()->Latest()->sequence;
    QuorlinUiTest::Pick(tracts, 2);
    EXPECT_EQ(status->GetLabel().utf8_string(), "Click Refresh to read this tract.");
    // Gives a wrongly requested reading time to show up; checking straight after the pick would
    // prove nothing.
    runFor({}, 800);
    EXPECT_EQ(program.Session()->Latest()->sequence, final) << "a paused program read the game";
    EXPECT_EQ(status->GetLabel().utf8_string(), "Click Refresh to read this tract.");
    EXPECT_EQ(dendrites->GetItemCount(), 0);

    QuorlinUiTest::Click(refresh);
    EXPECT_TRUE(runFor([&] { return CapturedTick(status) >= 0 && dendrites->GetItemCount() > 0; }, 10000))
        << "Refresh did not read the tract: " << Why(program, status);
    // Item 2 of the choice is tract 1, as "None" is item 0.
    EXPECT_EQ(program.Session()->Latest()->inspection.request.tract, 1);
    EXPECT_TRUE(tracts->GetString(2).Contains(" -> ")) << tracts->GetString(2);
}

// The game selects another creature: the tab forgets the tract, its summaries and the filter.
TEST_P(ConnectionsAgainstTheStandin, AnotherCreatureStartsOver) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    QuorlinUiTest::LiveStandin live;
    ASSERT_TRUE(live.Start(GetParam(), QuorlinUiTest::SelectNextKnob(0))) << live.Error();
    RunningProgram& program = live.Program();
    program.Resize(1280, 900);
    ASSERT_TRUE(program.ShowPage("Connections"));
    wxWindow* frame = program.Frame();
    auto* tracts = Find<wxChoice>(frame, "Tract selection");
    auto* status = Find<InspectorUi::FactText>(frame, "Tract capture status");
    auto* dendrites = Find<wxListCtrl>(frame, "Dendrite values");
    auto* filter = Find<wxTextCtrl>(frame, "Endpoint neuron filter");
    ASSERT_TRUE(tracts && status && dendrites && filter);
    ASSERT_TRUE(program.RunUntil([&] { return tracts->IsEnabled() && tracts->GetCount() > 1; }))
        << Why(program, status);
    QuorlinUiTest::Pick(tracts, 1);
    ASSERT_TRUE(program.RunUntil([&] { return CapturedTick(status) >= 0 && dendrites->GetItemCount() > 0; }))
        << Why(program, status);
    // Puts a text in the filter, so that its clearing can be seen after the change of creature.
    filter->SetValue("1");
    // Must be read before the game is told to select another creature, as the wait below
    // recognises the new one by a different moniker.
    const wxString moniker = program.Session()->Latest()->creature.moniker;

    // Checking the reply makes a script that did not run fail here, and not later as a timeout.
    ASSERT_EQ(live.Ask(QuorlinUiTest::SelectNextScript(0)), "QLTESTSELECT");
    ASSERT_TRUE(program.RunUntil([&] {
        const auto latest = program.Session()->Latest();
        // Validity is tested first, so a snapshot without a creature, whose moniker may also
        // differ, does not count as the new one.
        return latest->creature.valid && latest->creature.moniker != moniker && tracts->GetCount() > 1 &&
               tracts->IsEnabled();
    })) << "the new creature never reached the tab: "
        << Why(program, status);
    EXPECT_EQ(tracts->GetSelection(), 0);
    EXPECT_EQ(status->GetLabel().utf8_string(), "Select a tract to see its connections.");
    EXPECT_EQ(filter->GetValue(), "");
    EXPECT_EQ(dendrites->GetItemCount(), 0);
    // Compares the whole text: a bare "Tract 0" passes, while "Tract 0: a -> b" would be left over
    // from a reading of the previous creature.
    for (unsigned i = 1; i < tracts->GetCount(); ++i)
        EXPECT_EQ(tracts->GetString(i), wxString::Format("Tract %u", i - 1))
            << "a summary of the other creature";
    // The reader is no longer asked for the tract.
    EXPECT_TRUE(program.RunUntil(
        [&] { return program.Session()->Latest()->inspection.request.page == InspectionPage::None; }));
}

INSTANTIATE_TEST_SUITE_P(Transports, ConnectionsAgainstTheStandin,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory,
                                         QuorlinUiTest::LiveGame::C3Tcp),
                         QuorlinUiTest::LiveGameName);

// An engine that writes version 1.0 brain dumps: the tract is read all the same, without the setting
// that only version 1.1 dumps carry.
TEST(ConnectionsOfVersion10Dumps, ReadTheTractWithoutItsInitialisationRule) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    QuorlinUiTest::LiveStandin live;
    ASSERT_TRUE(live.Start(QuorlinUiTest::LiveGame::C3SharedMemory, {"--dump-version", "1.0"}))
        << live.Error();
    RunningProgram& program = live.Program();
    ASSERT_TRUE(program.ShowPage("Connections"));
    wxWindow* frame = program.Frame();
    auto* tracts = Find<wxChoice>(frame, "Tract selection");
    auto* status = Find<InspectorUi::FactText>(frame, "Tract capture status");
    auto* dendrites = Find<wxListCtrl>(frame, "Dendrite values");
    ASSERT_TRUE(tracts && status && dendrites);
    ASSERT_TRUE(program.RunUntil([&] { return tracts->IsEnabled() && tracts->GetCount() > 1; }))
        << Why(program, status);
    QuorlinUiTest::Pick(tracts, 1);
    ASSERT_TRUE(program.RunUntil([&] { return CapturedTick(status) >= 0 && dendrites->GetItemCount() > 0; }))
        << Why(program, status);
    // Only this setting gives way to a notice; the lobe checked next shows that the rest of the
    // tract was still read.
    EXPECT_EQ(Find<wxStaticText>(frame, "Tract init rule")->GetLabel(), "Unavailable in brain dump v1.0");
    EXPECT_TRUE(Find<wxStaticText>(frame, "Tract source lobe")->GetLabel().Contains(" (lobe "));
}

TEST(ConnectionsOnClassicGames, HaveNoConnectionsPage) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    // Each pass builds its own program, which is destroyed before the next game starts.
    for (const int classic : {1, 2}) {
        SCOPED_TRACE(classic == 1 ? "Creatures 1" : "Creatures 2");
        RunningProgram program;
        ASSERT_TRUE(program.Start(classic)) << program.Error();
        // Waits until the creature is read and more than three pages exist, because "no
        // Connections page" would also hold for a window that has not built its pages yet.
        ASSERT_TRUE(program.RunUntil([&] {
            return program.Session()->Latest()->status == SnapshotStatus::CreatureData &&
                   program.PageLabels().size() > 3;
        })) << "no creature reading";
        const std::vector<wxString> labels = program.PageLabels();
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "Connections"), 0);
        EXPECT_FALSE(program.ShowPage("Connections"));
    }
}

} // namespace
