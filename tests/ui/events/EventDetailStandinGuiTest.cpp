// The Creatures 1 and 2 Events tab of the running program while the stand-in game logs its creature: the
// timeline grows as the game runs, with the tab on screen, and the detail pane of an event of each kind
// lists the event's field rows: its kind, sequence and BioTick as the timeline row shows them first, the
// rows of its kind in their documented order, and its raw record last.
#include "ui/MainWindow.h"
#include "ui/tabs/events/EventsPanel.h"

#include "engine/connection/ClassicSocketSupport.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/widgets/DataTable.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <map>
#include <set>

namespace {

using QuorlinUiTest::FindByName;

// The rows a kind lists between the three frame rows and the raw record, as far as they are fixed.
const std::map<wxString, std::vector<wxString>>& KindRows() {
    // Built once, on the first call, and returned by reference, so the iterator from one call can
    // be compared with end() from another. "Stimulus" and "Action" have no entry because the test
    // checks them in branches of their own.
    static const std::map<wxString, std::vector<wxString>> rows = {
        {"Attention", {"From", "To"}},
        {"Reflex", {"Reflex", "Strength"}},
        {"Sleep", {"State"}},
        {"Learning",
         {"Neuron", "Dendrite", "Short-term weight", "Action at reinforcement", "Target at reinforcement",
          "Concept reinforced", "Chem 0 input", "Chem 1 input", "Chem 0 receptors", "Chem 1 receptors",
          "Reinforcement rule output", "Susceptibility", "Signal after susceptibility",
          "Short-term minus long-term weight before reinforcement", "Applied increase", "Linked stimulus",
          "Linked action change", "Linked attention shift"}},
    };
    return rows;
}

struct Game {
    int classic;
    TargetGame target;
    std::vector<std::string> options;
    std::set<wxString> kinds; // the kinds its stand-in logs, all of which must be listed
};

class EventDetailFromTheStandin : public testing::TestWithParam<Game> {};

TEST_P(EventDetailFromTheStandin, EventsArriveLiveAndEachKindIsDetailedByItsFields) {
    const Game& game = GetParam();
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, game.classic, 0, game.options)) << standin.Error();
    QuorlinUiTest::RunningProgram program;
    ASSERT_TRUE(program.Open(QuorlinUiTest::TargetOf(standin, game.target))) << program.Error();
    ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Events"); })) << "no Events page";
    auto* tab = dynamic_cast<EventsPanel*>(FindByName(program.Frame(), "Events"));
    ASSERT_NE(tab, nullptr);
    // The panel found by name must also be the page on screen, or the later wait for new events
    // would say nothing about a visible tab.
    ASSERT_EQ(program.Book()->GetCurrentPage(), tab);
    InspectorUi::DataTable& timeline = tab->Timeline();

    // Collects the text of column 2, the kind, over the rows in view; a row hidden by a filter
    // would not count.
    const auto kinds = [&] {
        std::set<wxString> seen;
        for (std::size_t i = 0; i < timeline.Model().ViewSize(); ++i)
            seen.insert(timeline.Model().RowAtItem(static_cast<long>(i))->Cell(2));
        return seen;
    };
    ASSERT_TRUE(program.RunUntil(
        [&] {
            // Kept in a local because std::includes needs both iterators from one set; two calls
            // of kinds() would give iterators into different sets. Both sets are sorted, as
            // std::includes requires. Kinds beyond the wanted ones do no harm.
            const std::set<wxString> seen = kinds();
            return std::includes(seen.begin(), seen.end(), game.kinds.begin(), game.kinds.end());
        },
        60))
        << "the timeline lists " << kinds().size() << " kinds";
    // Taken once all the kinds are there, so the next wait can only end when a further row is
    // stored.
    const std::size_t listed = timeline.Model().StoredCount();
    ASSERT_TRUE(program.RunUntil([&] { return timeline.Model().StoredCount() > listed; }))
        << "no event arrived while the page was shown";

    for (const wxString& kind : game.kinds) {
        SCOPED_TRACE(kind.ToStdString());
        // The loop does not stop at the first match, so this ends on the last row of the kind in
        // view.
        const InspectorUi::DataRow* row = nullptr;
        for (std::size_t i = 0; i < timeline.Model().ViewSize(); ++i)
            if (timeline.Model().RowAtItem(static_cast<long>(i))->Cell(2) == kind)
                row = timeline.Model().RowAtItem(static_cast<long>(i));
        ASSERT_NE(row, nullptr);
        // A copy, not the pointer: handling events below lets the running timeline change its
        // rows, while the key and cells are still needed for the comparisons.
        const InspectorUi::DataRow picked = *row;
        ASSERT_TRUE(timeline.SelectRowByKey(picked.key, true));
        QuorlinUiTest::Pump(1);
        std::vector<std::pair<wxString, wxString>> rows;
        const auto& detail = tab->DetailTable().Model();
        for (std::size_t i = 0; i < detail.ViewSize(); ++i)
            rows.emplace_back(detail.RowAtItem(static_cast<long>(i))->Cell(0),
                              detail.RowAtItem(static_cast<long>(i))->Cell(1));
        // Three frame rows and the raw record make four, the least a detail can have; the fixed
        // indexes below rely on it.
        ASSERT_GE(rows.size(), 4u);
        EXPECT_EQ(rows[0], std::make_pair(wxString("Type"), kind));
        // The detail lists the sequence before the BioTick, the timeline the other way round: cell
        // 1 is the sequence and cell 0 the BioTick.
        EXPECT_EQ(rows[1], std::make_pair(wxString("Sequence"), picked.Cell(1)));
        EXPECT_EQ(rows[2], std::make_pair(wxString("BioTick"), picked.Cell(0)));
        EXPECT_EQ(rows.back().first, "Raw record");
        EXPECT_FALSE(rows.back().second.empty());
        std::vector<wxString> names;
        // Keeps the rows between the frame rows and the raw record: of 6 rows, indexes 3 and 4.
        // With exactly 4 rows `names` stays empty.
        for (std::size_t i = 3; i + 1 < rows.size(); ++i)
            names.push_back(rows[i].first);
        if (kind == "Stimulus") {
            ASSERT_GE(names.size(), 2u);
            EXPECT_EQ(names[0], "Stimulus");
            EXPECT_EQ(names[1], "Source");
            // The last eight rows are fixed, like the first two; what stands between them may vary
            // in number and is not checked.
            const std::vector<wxString> tail = {"Significance", "Sense input", "Intensity",  "Features",
                                                "Chemical 0",   "Chemical 1",  "Chemical 2", "Chemical 3"};
            ASSERT_GE(names.size(), tail.size());
            EXPECT_EQ(
                std::vector<wxString>(names.end() - static_cast<std::ptrdiff_t>(tail.size()), names.end()),
                tail);
        } else if (kind == "Action") {
            // "From", "To" and 16 output rows.
            ASSERT_EQ(names.size(), 18u);
            EXPECT_EQ(names[0], "From");
            EXPECT_EQ(names[1], "To");
            std::size_t chosen = 0;
            for (std::size_t i = 2; i < names.size(); ++i) {
                EXPECT_TRUE(names[i].StartsWith("Output: ")) << names[i];
                // names[i] came from rows[3 + i], so names[2] has its value in rows[5]. The
                // comparison adds 1 for a marked output and 0 otherwise.
                chosen += rows[3 + i].second.EndsWith(" (chosen)");
            }
            EXPECT_EQ(chosen, 1u) << "the decision taken is not marked";
        } else {
            // A kind added to a game's list needs an entry in KindRows() or a branch above, or it
            // fails here.
            const auto expected = KindRows().find(kind);
            ASSERT_NE(expected, KindRows().end());
            // Only the beginning is compared: a kind may list more rows after its fixed ones. The
            // size check keeps the end iterator below within `names`.
            ASSERT_GE(names.size(), expected->second.size());
            EXPECT_EQ(std::vector<wxString>(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(
                                                                               expected->second.size())),
                      expected->second);
        }
    }
}

// The Creatures 1 list leaves out "Reflex" and "Learning", so the test neither waits for them nor
// opens them there.
INSTANTIATE_TEST_SUITE_P(Games, EventDetailFromTheStandin,
                         testing::Values(Game{2,
                                              TargetGame::Creatures2,
                                              {"--classic-build", "46", "--classic-tick-ms", "10"},
                                              {"Stimulus", "Action", "Attention", "Reflex", "Learning",
                                               "Sleep"}},
                                         Game{1,
                                              TargetGame::Creatures1,
                                              {"--classic-build", "7", "--classic-tick-ms", "20"},
                                              {"Stimulus", "Action", "Attention", "Sleep"}}),
                         [](const testing::TestParamInfo<Game>& info) {
                             // Gives the suffixes "Creatures2" and "Creatures1"; GoogleTest needs
                             // them to be unique and made of letters, digits or underscores.
                             return "Creatures" + std::to_string(info.param.classic);
                         });

} // namespace
