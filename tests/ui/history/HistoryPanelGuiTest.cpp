// The History tab in a harness frame: its controls by window name, the series choice and chips, the
// settings per game, the status line, the export through a temporary file, and the graph's keys.
#include "ui/tabs/history/HistoryPanel.h"

#include "ui/GuiTest.h"
#include "ui/history/HistorySnapshots.h"
#include "ui/tabs/history/HistoryCsv.h"
#include "ui/tabs/history/HistoryPlot.h"
#include "ui/tabs/history/HistorySeriesPainter.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/memconf.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using HistoryTest::C3Snapshot;
using HistoryTest::ClassicSnapshot;
using HistoryTest::Shared;
using QuorlinUiTest::Click;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pick;
using QuorlinUiTest::Pump;

// Binary mode keeps line endings as they were written, so a comparison with the recorder's own
// output is exact.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Tests call Make themselves instead of getting a panel from SetUp, so that they can write
// settings first for the panel to load.
class HistoryPanelGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        config = new wxMemoryConfig();
        delete wxConfigBase::Set(config);
        Theme::SetDark(false);
    }
    // The harness takes its windows down first, while the config that the panel uses is still
    // installed. The folder is removed with an error code, so a failed removal throws nothing
    // here.
    void TearDown() override {
        HarnessTest::TearDown();
        delete wxConfigBase::Set(nullptr);
        Theme::SetDark(false);
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    HistoryPanel* Make() {
        history = new HistoryPanel(panel);
        // Each call of the clock moves it on by the same step, so no two readings of it are equal
        // and the times don't depend on how fast the test runs.
        history->SetClock([this] { return now += 10'000'000; });
        sizer->Add(history, 1, wxEXPAND);
        panel->Layout();
        Pump();
        return history;
    }
    // A missing control is reported under its name but null is still returned, so a caller that
    // uses the result at once will crash after the report.
    template <typename T> T* Find(const char* name) {
        auto* window = dynamic_cast<T*>(FindByName(history, name));
        EXPECT_NE(window, nullptr) << name;
        return window;
    }
    wxChoice* AddChoice() { return Find<wxChoice>("History add series"); }
    wxButton* Chip(int number) {
        return Find<wxButton>(("History series " + std::to_string(number)).c_str());
    }
    wxString Status() { return Find<InspectorUi::FactText>("History status")->GetLabel(); }
    // The event is handed to the plot's handler directly, so the keys work without the plot having
    // keyboard focus. The key code and the typed character are set apart because a test may need
    // them to differ.
    void Key(int code, int unicode = 0) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_uniChar = unicode;
        event.SetEventObject(history->Plot());
        history->Plot()->GetEventHandler()->ProcessEvent(event);
    }
    // Chips are numbered from 1 to 8 and exist even when hidden, so the visible ones are picked
    // out by IsShown, in chip order.
    std::vector<wxString> ShownChips() {
        std::vector<wxString> labels;
        for (int i = 1; i <= 8; ++i)
            if (Chip(i)->IsShown())
                labels.push_back(Chip(i)->GetLabel());
        return labels;
    }
    // Feeds Creatures 3 snapshots with advancing ticks.
    void Feed(int count, std::int32_t firstTick = 100) {
        // The sequence number runs on across calls while the ticks restart from firstTick. Feed(2)
        // gives ticks 100 and 101, and Feed(1, 102) then carries on from there.
        for (int i = 0; i < count; ++i)
            history->SetSnapshot(Shared(C3Snapshot(++sequence, firstTick + i)));
    }
    // The folder is made at the first call and the same one is returned afterwards. TearDown
    // removes it just when a test has asked for it.
    std::filesystem::path Folder() {
        if (folder.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "quorlin-history-XXXXXX").string();
            EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
            folder = pattern;
        }
        return folder;
    }

    // The installed config is owned through wxConfigBase and deleted in TearDown. This pointer
    // only lets tests read and write it.
    wxMemoryConfig* config = nullptr;
    HistoryPanel* history = nullptr;
    std::int64_t now = 17'000'000'000'000'000;
    std::uint64_t sequence = 0;
    std::filesystem::path folder;
};

TEST_F(HistoryPanelGui, StartsWaitingWithTheDefaultSeriesOfCreatures3) {
    Make();
    EXPECT_EQ(history->GetName(), "History");
    EXPECT_EQ(Status(), "Waiting for creature data...");
    EXPECT_FALSE(Find<wxButton>("History reset zoom")->IsEnabled());
    EXPECT_FALSE(Find<wxButton>("History export CSV")->IsEnabled());
    EXPECT_EQ(Find<wxChoice>("History graph type")->GetStringSelection(), "Line");
    EXPECT_FALSE(Find<wxStaticText>("History scale note")->IsShown());
    wxChoice* add = AddChoice();
    // The prompt comes first, then 20 drives at indices 1 to 20, then 256 chemicals from index 21.
    // Other tests turn a drive or chemical number into an index by this layout.
    ASSERT_EQ(add->GetCount(), 1u + 20u + 256u);
    EXPECT_EQ(add->GetString(0), "Add series...");
    EXPECT_EQ(add->GetString(1), "Drive 0");
    EXPECT_EQ(add->GetString(21), "Chemical 0");
    EXPECT_EQ(add->GetSelection(), 0);
    EXPECT_EQ(ShownChips(), (std::vector<wxString>{"Drive 1  x", "Drive 2  x", "Drive 3  x"}));
    EXPECT_EQ(Chip(1)->GetToolTipText(), "Remove Drive 1");
    auto* plot = FindByName(history, "History plot: concentration against world tick");
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetToolTipText(),
              "Scroll or pinch to zoom. Drag to pan. Double-click to reset the view.");
}

TEST_F(HistoryPanelGui, PickingASeriesAddsItStoresTheListAndReturnsToThePrompt) {
    Make();
    Pick(AddChoice(), 21 + 5); // chemical 5
    // The choice acts as a menu: after each pick it goes back to the prompt at index 0, whether or
    // not the pick added anything.
    EXPECT_EQ(AddChoice()->GetSelection(), 0);
    EXPECT_EQ(config->Read("History/Series/C3", ""), "d1,d2,d3,c5");
    EXPECT_EQ(ShownChips().back(), "Chemical 5  x");
    Pick(AddChoice(), 2); // drive 1 again: nothing
    EXPECT_EQ(history->Series().Size(), 4u);
    EXPECT_EQ(AddChoice()->GetSelection(), 0);
    // The second chip stands for drive 2, the second series in the list. Removing it closes the
    // gap in the list but leaves the other series on their colour slots.
    Click(Chip(2));
    EXPECT_EQ(config->Read("History/Series/C3", ""), "d1,d3,c5");
    // Index 1 is drive 0. It joins at the end of the list, at position 3, while slots 0, 2 and 3
    // are still taken, so it gets slot 1. Position and colour slot are thus separate things.
    Pick(AddChoice(), 1);
    EXPECT_EQ(history->Series()[3].colourSlot, 1u) << "the freed slot is reused";
}

TEST_F(HistoryPanelGui, EightSeriesDisableTheChoiceUntilOneIsRemoved) {
    Make();
    // Three default series and chemicals 0 to 4 make eight, which is the limit.
    for (int chemical = 0; chemical < 5; ++chemical)
        Pick(AddChoice(), 21 + chemical);
    EXPECT_EQ(ShownChips().size(), 8u);
    EXPECT_FALSE(AddChoice()->IsEnabled());
    EXPECT_EQ(AddChoice()->GetToolTipText(), "Remove a series before adding another.");
    Click(Chip(8));
    EXPECT_TRUE(AddChoice()->IsEnabled());
    EXPECT_EQ(AddChoice()->GetToolTipText(), "Add a drive or chemical to the graph");
    EXPECT_EQ(ShownChips().size(), 7u);
}

TEST_F(HistoryPanelGui, TheGraphTypeIsStoredForAllGames) {
    // The setting has to be written before Make, because the panel takes its graph type from the
    // config when it starts.
    config->Write("History/GraphType", "step");
    Make();
    EXPECT_EQ(history->GraphType(), HistorySeries::GraphType::Step);
    EXPECT_EQ(Find<wxChoice>("History graph type")->GetSelection(), 1);
    Pick(Find<wxChoice>("History graph type"), 2);
    EXPECT_EQ(config->Read("History/GraphType", ""), "area");
    EXPECT_EQ(history->GraphType(), HistorySeries::GraphType::Area);
}

TEST_F(HistoryPanelGui, AnotherGameLoadsItsOwnSeriesDrivesAndScaleNote) {
    // Two entries of this list survive: d1, once its spaces are trimmed, and c255, the last
    // chemical. c256 is beyond the range, x4 has no known kind, d-1 is negative and the second d1
    // is a duplicate.
    config->Write("History/Series/C2", " d1 ,c255,c256,x4,d-1,d1");
    Make();
    history->SetSnapshot(Shared(ClassicSnapshot(GameKind::Creatures2, 1, 10, false, true)));
    EXPECT_EQ(history->Game(), GameKind::Creatures2);
    EXPECT_EQ(history->Series().Size(), 2u);
    // The drives in the choice follow the game: 17 here, against 20 before the snapshot arrived.
    // The chemicals then start at index 18 instead of 21.
    EXPECT_EQ(AddChoice()->GetCount(), 1u + 17u + 256u);
    EXPECT_TRUE(Find<wxStaticText>("History scale note")->IsShown());
    EXPECT_EQ(Find<wxStaticText>("History scale note")->GetLabel(),
              "On C1 and C2, the graph divides readings by 255.");
    EXPECT_EQ(Status(), "1 / 1200 samples, tick 10");
    Pick(AddChoice(), 1);
    // Storing after the pick writes the cleaned list, so the rejected entries disappear from the
    // setting as well.
    EXPECT_EQ(config->Read("History/Series/C2", ""), "d1,c255,d0");
    // Read returns the given default when the key is absent, which shows that nothing was stored
    // for the other game.
    EXPECT_EQ(config->Read("History/Series/C3", "untouched"), "untouched");

    history->SetSnapshot(Shared(ClassicSnapshot(GameKind::Creatures1, 2, 11, false, true)));
    // The count starts again at 1 with the change of game. The status leaves out the tick for this
    // game, although the snapshot was built with 11.
    EXPECT_EQ(Status(), "1 / 1200 samples");
    EXPECT_EQ(AddChoice()->GetCount(), 1u + 13u + 256u);
}

TEST_F(HistoryPanelGui, TheStatusSaysWhetherEarlierSamplesAreStillShown) {
    Make();
    // Each snapshot made here has an invalid creature, so it adds no sample. The same statuses can
    // then be tried with an empty record and again after samples exist.
    auto status = [this](SnapshotStatus kind) {
        EngineSnapshot s = C3Snapshot(++sequence, 500);
        s.status = kind;
        s.creature.valid = false;
        history->SetSnapshot(Shared(s));
        return Status();
    };
    EXPECT_EQ(status(SnapshotStatus::RefreshFailed), "No creature data available.");
    EXPECT_EQ(status(SnapshotStatus::NoCreature), "No creature available.");
    EXPECT_EQ(status(SnapshotStatus::WaitingForEngine), "Waiting for creature data...");
    Feed(2);
    EXPECT_EQ(Status(), "2 / 1200 samples, tick 101");
    // The count going on at every reading draws the status again in its own place, nothing around it.
    auto* line = Find<InspectorUi::FactText>("History status");
    const int height = line->GetSize().GetHeight();
    Feed(1, 102);
    EXPECT_EQ(Status(), "3 / 1200 samples, tick 102");
    // A repaint that is not whole means that the label redrew just a part of itself. Together with
    // the unchanged height, this shows that a new count causes no new layout.
    EXPECT_FALSE(line->LastRepaint().whole);
    EXPECT_EQ(line->GetSize().GetHeight(), height);
    Feed(1, 103);
    EXPECT_TRUE(Find<wxButton>("History export CSV")->IsEnabled());
    EXPECT_EQ(status(SnapshotStatus::RefreshFailed), "Could not read a new sample. Showing earlier samples.");
    EXPECT_EQ(status(SnapshotStatus::NoCreature), "No creature available. Earlier samples are still shown.");
    // This status gives the waiting text even after samples were recorded, unlike the two above,
    // which mention the earlier samples.
    EXPECT_EQ(status(SnapshotStatus::ChooseEngine), "Waiting for creature data...");
}

TEST_F(HistoryPanelGui, NoSnapshotEmptiesTheHistoryAndReturnsToTheStart) {
    Make();
    history->SetSnapshot(Shared(ClassicSnapshot(GameKind::Creatures2, 1, 10, false, true)));
    ASSERT_EQ(history->Recorder().Count(), 1u);
    // A null snapshot is valid input. It clears the record and also takes the panel from Creatures
    // 2 back to its starting game, with that game's drives and no scale note.
    history->SetSnapshot(nullptr);
    EXPECT_TRUE(history->Recorder().Empty());
    EXPECT_EQ(history->Game(), GameKind::Creatures3);
    EXPECT_EQ(history->DriveCount(), 20);
    EXPECT_EQ(Status(), "Waiting for creature data...");
    EXPECT_FALSE(Find<wxButton>("History export CSV")->IsEnabled());
    EXPECT_FALSE(Find<wxStaticText>("History scale note")->IsShown());
    EXPECT_EQ(AddChoice()->GetCount(), 1u + 20u + 256u);
}

TEST_F(HistoryPanelGui, TheKeysZoomPanAndResetTheGraph) {
    Make();
    Feed(50);
    wxButton* reset = Find<wxButton>("History reset zoom");
    // Panning has no effect while the whole history is in view, so the key must not put the plot
    // into a zoomed state.
    Key(WXK_LEFT); // not zoomed: nothing
    EXPECT_FALSE(history->Plot()->ViewState().zoomed);
    // The key code is the unshifted key and the character is what was typed, as on a keyboard
    // where plus is shift and equals.
    Key('=', '+');
    EXPECT_TRUE(history->Plot()->ViewState().zoomed);
    EXPECT_TRUE(reset->IsEnabled());
    // Fifty samples run from tick 100 to 149, a span of 49. One step in keeps 0.8 of it, which is
    // 39.2 ticks.
    EXPECT_NEAR(history->Plot()->ViewState().visibleSpan, 49 * 0.8, 1e-9);
    Key(WXK_LEFT);
    // Moving back in time stops the view from following new samples. Otherwise the next reading
    // would pull it forward again.
    EXPECT_FALSE(history->Plot()->ViewState().followLatest);
    Key(WXK_HOME);
    EXPECT_FALSE(history->Plot()->ViewState().zoomed);
    EXPECT_FALSE(reset->IsEnabled());
    // After one step in, two steps out go at least back to the full span. The view must then count
    // as not zoomed, instead of staying in a custom view that happens to show everything.
    Key(WXK_NUMPAD_ADD);
    Key('-', '-');
    Key('-', '-');
    EXPECT_FALSE(history->Plot()->ViewState().zoomed) << "zoomed out to the whole history";
    Key(WXK_ADD);
    Click(reset);
    EXPECT_FALSE(history->Plot()->ViewState().zoomed);
    // A creature change empties the ring and ends a custom view.
    Key(WXK_ADD);
    ASSERT_TRUE(reset->IsEnabled());
    history->SetSnapshot(nullptr);
    EXPECT_FALSE(history->Plot()->ViewState().zoomed);
    EXPECT_FALSE(reset->IsEnabled());
}

TEST_F(HistoryPanelGui, ExportWritesEverySampleThroughATemporaryFile) {
    Make();
    int asked = 0;
    std::vector<wxString> errors;
    const std::filesystem::path target = Folder() / "quorlin-history.csv";
    history->SetExportPrompts({[&](wxWindow*) {
                                   ++asked;
                                   return std::optional<wxString>(target.string());
                               },
                               [&](wxWindow*, const wxString& message, const wxString& title) {
                                   errors.push_back(title + ": " + message);
                               }});
    // With an empty recorder the export returns before it calls the file prompt, even when it is
    // called directly and not through the disabled button.
    history->ExportCsv();
    EXPECT_EQ(asked, 0) << "nothing recorded: no dialog";
    Feed(3);
    Click(Find<wxButton>("History export CSV"));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(errors.empty());
    std::ostringstream expected;
    ASSERT_TRUE(history->Recorder().WriteHistoryCsv(expected));
    EXPECT_EQ(ReadFile(target), expected.str());
    EXPECT_EQ(Status(), "Exported 3 recorded samples.");
    // The export message stays until the next sample arrives, which brings back the usual count.
    Feed(1, 200);
    EXPECT_EQ(Status(), "4 / 1200 samples, tick 200");
    std::vector<std::string> names;
    // The export goes through a temporary file beside the target. Listing the folder shows that it
    // was not left behind.
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"quorlin-history.csv"});
}

TEST_F(HistoryPanelGui, AFailedExportLeavesTheOldFileAndSaysSo) {
    Make();
    Feed(2);
    const std::filesystem::path target = Folder() / "kept.csv";
    { std::ofstream(target) << "old contents"; }
    // Without write permission no temporary file can be created in the folder, while the old file
    // can still be read and the folder listed.
    std::filesystem::permissions(Folder(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool enforced = ::access(Folder().c_str(), W_OK) != 0; // root ignores the permission
    std::vector<wxString> errors;
    // When the permission is enforced, the target itself is used and creating the temporary file
    // fails. Otherwise the path runs through kept.csv as if it were a folder, which fails for root
    // too.
    history->SetExportPrompts({[&](wxWindow*) {
                                   // Where no file can be: below an existing file, or in a folder we
                                   // may not write to.
                                   return std::optional<wxString>(enforced ? target.string()
                                                                           : (target / "below.csv").string());
                               },
                               [&](wxWindow*, const wxString& message, const wxString& title) {
                                   errors.push_back(title + ": " + message);
                               }});
    const wxString before = Status();
    history->ExportCsv();
    // The permissions are restored before the assertion, because a failed ASSERT leaves the test
    // at once and TearDown could then not delete the folder's contents.
    std::filesystem::permissions(Folder(), std::filesystem::perms::owner_all);
    ASSERT_EQ(errors.size(), 1u);
    // With the system's reason for it.
    const wxString advice = "CSV export failed: Could not save the history CSV. Check that the folder is "
                            "writable and has free space.\n\n";
    EXPECT_EQ(errors[0],
              advice + (enforced ? "Cannot create a temporary file beside " + target.string() +
                                       ": Permission denied"
                                 : "Cannot create the folder " + target.string() + ": Not a directory"));
    EXPECT_EQ(ReadFile(target), "old contents");
    // A failed export is reported through the error prompt alone, so the status line keeps its
    // text.
    EXPECT_EQ(Status(), before);
}

TEST_F(HistoryPanelGui, CancellingTheDialogWritesNothing) {
    Make();
    Feed(2);
    bool reported = false;
    // An empty optional is how the prompt says that the user cancelled. That is no error, so the
    // second callback must not run.
    history->SetExportPrompts({[](wxWindow*) { return std::optional<wxString>(); },
                               [&](wxWindow*, const wxString&, const wxString&) { reported = true; }});
    history->ExportCsv();
    EXPECT_FALSE(reported);
    EXPECT_EQ(Status(), "2 / 1200 samples, tick 101");
}

TEST_F(HistoryPanelGui, PaintsEveryGraphTypeInBothThemesWithGapsAndMissingLevels) {
    Make();
    for (int i = 0; i < 40; ++i) {
        EngineSnapshot s = C3Snapshot(++sequence, 100 + i);
        // Drive 1 has no level at every seventh sample, starting with i = 3. Otherwise it climbs
        // from 0 to 39/40, so its line is broken again and again.
        s.creature.drives[1] =
            i % 7 == 3 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(i) / 40;
        // Drive 2 steps through -0.5, -0.25, 0, 0.25 and 0.5, so the graph also has to draw below
        // its zero line.
        s.creature.drives[2] = -0.5f + static_cast<float>(i % 5) / 4;
        history->SetSnapshot(Shared(s));
        // A snapshot without a creature in the middle of the run puts a gap in the record itself,
        // not just in one series.
        if (i == 20) {
            EngineSnapshot none = C3Snapshot(++sequence, 0);
            none.status = SnapshotStatus::NoCreature;
            none.creature.valid = false;
            history->SetSnapshot(Shared(none));
        }
    }
    for (bool dark : {false, true}) {
        Theme::SetDark(dark);
        history->ApplyTheme();
        for (int type = 0; type < 3; ++type) {
            Pick(Find<wxChoice>("History graph type"), type);
            history->Plot()->Refresh();
            history->Plot()->Update();
            Pump();
        }
    }
    // The lower end comes from drive 2, which is at -0.5 whenever i is a multiple of 5. The
    // missing levels of drive 1 must not disturb the range.
    EXPECT_DOUBLE_EQ(history->Plot()->CachedValueRange().min, -0.5);
    EXPECT_DOUBLE_EQ(history->Plot()->CachedValueRange().max, 1.0);
    EXPECT_EQ(history->Series()[0].colourSlot, 0u);
    // The loop ended with the dark theme on, so this is slot 0's colour in that theme. TearDown
    // sets the light theme again.
    EXPECT_EQ(history->SeriesColour(0), wxColour(0x56, 0xB4, 0xE9));
}

// Only the step type holds a value until the next sample: an area follows its line straight from one
// sample to the next and is filled beneath it. Between a level of 0 and a later level of 1, three
// quarters of the way along, a held value would leave the column empty; the straight line is at 0.75
// and the fill reaches from it down to the zero line.
TEST_F(HistoryPanelGui, AnAreaIsFilledUnderTheStraightLineBetweenSamples) {
    Make();
    for (int i = 0; i < 2; ++i) {
        EngineSnapshot s = C3Snapshot(++sequence, 100 + i);
        // All drives get the same level, 0 and then 1, so the default series lie on top of each
        // other and form a single straight line.
        s.creature.drives.fill(static_cast<float>(i));
        history->SetSnapshot(Shared(s));
    }
    const wxSize size(400, 300);
    // The drawing context is closed before the bitmap is converted, because a bitmap should not be
    // read while it is still selected into a context.
    auto render = [&](int type) {
        Pick(Find<wxChoice>("History graph type"), type);
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            history->Plot()->Paint(dc, size);
        }
        return bitmap.ConvertToImage();
    };
    const wxImage line = render(0);
    const wxImage area = render(2);
    // The column three quarters of the way between the two samples, found where the line drawn
    // alone crosses the plot: the leftmost and rightmost columns the series' line touches.
    int left = size.x, right = -1;
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
            if (line.GetRed(x, y) != area.GetRed(x, y) || line.GetBlue(x, y) != area.GetBlue(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right) << "the area graph fills nothing";
    // For example, with left at 40 and right at 380 the column is 40 + 340 * 3 / 4 = 295.
    const int column = left + (right - left) * 3 / 4;
    int filled = 0;
    for (int y = 0; y < size.y; ++y)
        if (line.GetRed(column, y) != area.GetRed(column, y) ||
            line.GetBlue(column, y) != area.GetBlue(column, y))
            ++filled;
    // The plot is most of the 300 pixels high; a fill up to 0.75 covers well over a third of it.
    EXPECT_GT(filled, size.y / 3);
}

// The series drawn by several threads side by side, each band in an image of its own laid over the
// graph afterwards, look as they do drawn by one: no seam at a band's edge, no line or marker cut
// short there, no fill missing. Levels that swing across the plot at every sample put many lines
// across each edge. The images pass through the toolkit's straight and premultiplied alpha, which may
// round a smoothed pixel's colour by a step or two; where stroked pieces meet, the pieces are cut at
// other points than in one band, and a pixel at such a meeting can differ by more.
TEST_F(HistoryPanelGui, SeriesDrawnInBandsLookAsDrawnByOneThread) {
    // Eight series are the most the panel takes, and the list must be stored before Make so that
    // the panel loads it.
    wxConfigBase::Get()->Write("History/Series/C3", "d0,d1,d2,d3,c4,c5,c6,c7");
    Make();
    // The levels come from a simple generator with a fixed start, relying on unsigned wraparound.
    // Each run therefore draws the same graph, and a failure can be repeated.
    std::uint32_t noise = 12345;
    for (int i = 0; i < 160; ++i) {
        EngineSnapshot s = C3Snapshot(++sequence, 100 + i);
        for (std::size_t d = 0; d < s.creature.drives.size(); ++d) {
            noise = noise * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves a 24-bit number, which a float holds exactly. Divided
            // by 2^24 it is at least 0 and below 1.
            s.creature.drives[d] = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24);
        }
        // Chemicals repeat the drives in turn, so chemicals 4 to 7 take the levels of drives 4 to
        // 7. The eight series shown therefore have eight separate sets of levels.
        for (std::size_t c = 0; c < s.creature.chemicals.size(); ++c)
            s.creature.chemicals[c] = s.creature.drives[c % s.creature.drives.size()];
        history->SetSnapshot(Shared(s));
    }
    ASSERT_EQ(history->Series().Size(), 8u);
    const wxSize size(1500, 500);
    // The axis labels and margins take well under 200 pixels: four threads draw several bands each.
    ASSERT_GE(HistoryPaint::BandCount(size.x - 200, 4), 8u);
    auto render = [&](std::size_t threads) {
        history->Plot()->SetDrawingThreads(threads);
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            // A memory context starts with its own font. Using the plot's font gives the labels,
            // and the margins measured from them, the size they have on screen.
            dc.SetFont(history->Plot()->GetFont());
            history->Plot()->Paint(dc, size);
        }
        return bitmap.ConvertToImage();
    };
    for (bool dark : {false, true}) {
        Theme::SetDark(dark);
        history->ApplyTheme();
        for (int type = 0; type < 3; ++type) {
            Pick(Find<wxChoice>("History graph type"), type);
            const wxImage one = render(1);
            const wxImage bands = render(4);
            std::size_t drawn = 0, rounded = 0, differing = 0;
            const wxColour background = Theme::CurrentColour(Theme::Role::WindowBackground);
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x) {
                    // A pixel is judged by its worst colour channel, so a shift in one channel is
                    // not hidden by agreement in the others.
                    const int d = std::max({std::abs(one.GetRed(x, y) - bands.GetRed(x, y)),
                                            std::abs(one.GetGreen(x, y) - bands.GetGreen(x, y)),
                                            std::abs(one.GetBlue(x, y) - bands.GetBlue(x, y))});
                    if (one.GetRed(x, y) != background.Red() || one.GetBlue(x, y) != background.Blue())
                        ++drawn;
                    // Differences of 1 to 3 are put down to rounding and appear only in the
                    // failure message. Larger ones count against the limit.
                    if (d > 0 && d <= 3)
                        ++rounded;
                    else if (d > 3)
                        ++differing;
                }
            SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(type));
            // A twentieth of 1500 by 500 is 37500 pixels. Two blank images would agree perfectly,
            // so this makes sure that there was something to compare.
            EXPECT_GT(drawn, static_cast<std::size_t>(size.x * size.y / 20)) << "nothing drawn";
            // The limit grows with what was drawn: at 40000 drawn pixels, fewer than 80 may differ
            // clearly. A visible seam or a missing fill in one band should go well past that.
            EXPECT_LT(differing, drawn / 500) << rounded << " rounded";
        }
    }
    Theme::SetDark(false);
}

} // namespace
