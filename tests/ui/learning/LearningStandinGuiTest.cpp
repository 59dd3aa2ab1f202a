// The Creatures 2 Learning tab of the running program, fed by the stand-in game over its socket: the
// reinforcement records the creature's eating produces reach the "Reinforcement" table, a record's detail
// lists its fields, the rewards that preceded it and a link that opens its stimulus in the Events tab;
// the goal table is drawn from the creature's scores, and a click on one of its cells filters the goal
// score changes to that cell's category.
#include "ui/MainWindow.h"
#include "ui/tabs/events/EventsPanel.h"
#include "ui/tabs/learning/GoalHeatmap.h"
#include "ui/tabs/learning/LearningPanel.h"

#include "engine/connection/ClassicSocketSupport.h"
#include "engine/model/C2DetailsCapture.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using QuorlinUiTest::FindByName;

InspectorUi::DataTable* TableIn(wxWindow* root, const wxString& name) {
    return dynamic_cast<InspectorUi::DataTable*>(FindByName(root, name + " table"));
}

std::vector<const InspectorUi::DataRow*> Shown(const InspectorUi::DataTable& table) {
    std::vector<const InspectorUi::DataRow*> rows;
    for (std::size_t i = 0; i < table.Model().ViewSize(); ++i)
        rows.push_back(table.Model().RowAtItem(static_cast<long>(i)));
    return rows;
}

std::vector<const InspectorUi::DataRow*> Stored(const InspectorUi::DataTable& table) {
    std::vector<const InspectorUi::DataRow*> rows;
    const auto& model = table.Model();
    for (std::size_t i = 0; i < model.StoredCount(); ++i)
        rows.push_back(model.RowAtAbsolute(model.Base() + i));
    return rows;
}

const InspectorUi::DataRow* RowNamed(const InspectorUi::DataTable& table, const wxString& field) {
    for (const auto* row : Shown(table))
        if (row->Cell(0) == field)
            return row;
    return nullptr;
}

// The fact lines of a page of the tab, label and value; the summary above its table.
std::vector<std::pair<wxString, wxString>> FactsOn(wxWindow* page) {
    for (wxWindow* child : page->GetChildren())
        if (auto* facts = dynamic_cast<InspectorUi::FactText*>(child)) {
            std::vector<std::pair<wxString, wxString>> lines;
            for (const auto& fact : facts->Facts())
                lines.emplace_back(fact.label, fact.value);
            return lines;
        }
    return {};
}

bool HasLabel(const std::vector<std::pair<wxString, wxString>>& facts, const wxString& label) {
    return std::any_of(facts.begin(), facts.end(), [&](const auto& fact) { return fact.first == label; });
}

class LearningFromTheStandin : public testing::Test {
protected:
    void SetUp() override { Start(2, "46"); }

    void Start(int game, const std::string& build) {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        ASSERT_TRUE(range.Valid());
        ASSERT_TRUE(ClassicTest::StartClassic(standin, game, 0,
                                              {"--classic-build", build, "--classic-tick-ms", "20"}))
            << standin.Error();
        ASSERT_TRUE(program.Open(
            QuorlinUiTest::TargetOf(standin, game == 1 ? TargetGame::Creatures1 : TargetGame::Creatures2)))
            << program.Error();
        ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Learning"); }))
            << "Creatures " << game << " build " << build << " offers no Learning page";
        tab = dynamic_cast<LearningPanel*>(FindByName(program.Frame(), "Learning"));
        ASSERT_NE(tab, nullptr);
        records = TableIn(tab, "Reinforcement");
        detail = TableIn(tab, "Reinforcement detail");
        changes = TableIn(tab, "Goal score changes");
        heatmap = dynamic_cast<Learning::GoalHeatmap*>(FindByName(tab, "Goal table heatmap"));
        views = dynamic_cast<wxNotebook*>(FindByName(tab, "Learning views"));
        ASSERT_TRUE(records && detail && changes && heatmap && views);
    }

    std::shared_ptr<const EngineSnapshot> Latest() const { return program.Session()->Latest(); }

    ClassicTest::ScopedScanRange range;
    QuorlinTest::StandinProcess standin;
    QuorlinUiTest::RunningProgram program;
    LearningPanel* tab = nullptr;
    InspectorUi::DataTable* records = nullptr;
    InspectorUi::DataTable* detail = nullptr;
    InspectorUi::DataTable* changes = nullptr;
    Learning::GoalHeatmap* heatmap = nullptr;
    wxNotebook* views = nullptr;
};

TEST_F(LearningFromTheStandin, ReinforcementRecordsAndTheirDetail) {
    ASSERT_TRUE(program.RunUntil([&] { return records->Model().ViewSize() >= 2; }, 40))
        << "no learning records reached the tab";
    const auto latest = Latest();
    ASSERT_TRUE(latest && latest->classicDetails);
    // Every record listed is a reinforcement the reader logged, named by its sequence.
    std::set<wxString> logged;
    for (const auto& event : latest->classicDetails->reinforcements)
        logged.insert(wxString::Format("%u", event->sequence));
    const auto& columns = records->Columns();
    ASSERT_EQ(columns.size(), 10u);
    EXPECT_EQ(columns[9].title, "Seq");
    std::size_t known = 0;
    for (const auto* row : Shown(*records)) {
        known += logged.count(row->Cell(9));
        EXPECT_FALSE(row->Cell(1).empty()) << "a record without its neuron";
        EXPECT_TRUE(row->Cell(2).StartsWith("Type ")) << row->Cell(2);
        EXPECT_TRUE(row->Cell(3).Contains(" -> ")) << row->Cell(3);
        EXPECT_TRUE(row->Cell(4).StartsWith("+") || row->Cell(4).StartsWith("-")) << row->Cell(4);
    }
    EXPECT_GT(known, 0u) << "the rows are not the reader's reinforcements";

    // The newest record selected: its fields, the reward that came before it, and its links.
    EXPECT_EQ(detail->Model().ViewSize(), 0u);
    // Once the reward and punishment chemicals have been injected, and a record followed.
    const auto traced = [&](std::int32_t chemical) {
        const auto now = Latest();
        if (!now || !now->classicDetails)
            return false;
        const auto found = now->classicDetails->injections.find(chemical);
        return found != now->classicDetails->injections.end() && !found->second.empty();
    };
    ASSERT_TRUE(program.RunUntil([&] { return traced(52) && traced(53); }, 40))
        << "no reward and punishment injections captured";
    const std::uint64_t last = Shown(*records).back()->key;
    ASSERT_TRUE(program.RunUntil([&] { return Shown(*records).back()->key != last; }));
    const std::uint64_t newest = Shown(*records).back()->key;
    ASSERT_TRUE(records->SelectRowByKey(newest, true));
    ASSERT_TRUE(program.RunUntil([&] { return detail->Model().ViewSize() > 4; }));
    EXPECT_EQ(tab->SelectedRecord(), static_cast<std::uint32_t>(newest));
    const auto* neuron = RowNamed(*detail, "Neuron");
    ASSERT_NE(neuron, nullptr);
    const InspectorUi::DataActivation inspect = tab->DetailActivation(neuron->key);
    EXPECT_EQ(inspect.label, "Inspect neuron");
    // The reward and punishment injections before it, from the traces of the two chemicals the tab asks for.
    const auto injected = [&](const wxString& chemical) {
        for (const auto* row : Shown(*detail))
            if (row->Cell(0).Contains(chemical) &&
                row->Cell(1).Contains(" ticks before this event, resulting concentration "))
                return true;
        return false;
    };
    EXPECT_TRUE(program.RunUntil([&] { return injected("(52)") && injected("(53)"); }))
        << "no reward or punishment injection listed before the record";
    const auto* linked = RowNamed(*detail, "Linked stimulus");
    ASSERT_NE(linked, nullptr);
    const InspectorUi::DataActivation open = tab->DetailActivation(linked->key);
    ASSERT_EQ(open.label, "Open linked event") << "the record links no stimulus: " << linked->Cell(1);

    // Opening it shows the Events page with the stimulus selected, when the log still holds it.
    auto* events = dynamic_cast<EventsPanel*>(FindByName(program.Frame(), "Events"));
    ASSERT_NE(events, nullptr);
    open.action();
    program.RunFor(300);
    EXPECT_EQ(program.Book()->GetCurrentPage(), events);
    const long selected = events->Timeline().SelectedItem();
    ASSERT_GE(selected, 0) << "the linked stimulus is not selected";
    // The event of the linked sequence, and a stimulus, whatever the game recorded between the two.
    EXPECT_EQ(events->Timeline().Model().RowAtItem(selected)->Cell(2), "Stimulus");
    EXPECT_EQ(events->Timeline().Model().RowAtItem(selected)->Cell(1), linked->Cell(1).Mid(1))
        << "another event than the linked one is selected";

    // The reinforced neuron, inspected: the Brain page comes to the front.
    ASSERT_TRUE(program.ShowPage("Learning"));
    ASSERT_TRUE(static_cast<bool>(inspect.action));
    inspect.action();
    program.RunFor(200);
    EXPECT_EQ(program.Book()->GetCurrentPage(), FindByName(program.Frame(), "Brain"));
}

// Every learning record links the latest stimulus, action change and attention shift logged before it,
// each an event of its own kind, whatever the game recorded in between.
TEST_F(LearningFromTheStandin, LinkedEventsAreOfTheirKind) {
    std::size_t checked = 0;
    std::vector<std::string> wrong;
    const auto linksChecked = [&] {
        const auto now = Latest();
        if (!now || !now->classicDetails)
            return false;
        std::map<std::uint32_t, char> kinds;
        for (const auto& event : now->classicDetails->events)
            kinds[event->sequence] = event->kind;
        checked = 0;
        wrong.clear();
        for (const auto& record : now->classicDetails->reinforcements) {
            const std::pair<std::uint32_t, char> links[] = {{record->linkedStimulus, 'S'},
                                                            {record->linkedActionChange, 'A'},
                                                            {record->linkedAttentionShift, 'T'}};
            for (const auto& [sequence, kind] : links) {
                const auto found = kinds.find(sequence);
                if (found == kinds.end())
                    continue;
                ++checked;
                if (found->second != kind || sequence >= record->sequence)
                    wrong.push_back("#" + std::to_string(record->sequence) + " links " +
                                    std::string(1, kind) + " #" + std::to_string(sequence) + ", a " +
                                    std::string(1, found->second));
            }
        }
        return checked >= 30;
    };
    EXPECT_TRUE(program.RunUntil(linksChecked, 60)) << "too few linked events reached the capture";
    EXPECT_GE(checked, 30u);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " links of another kind, the first: " << wrong.front();
}

// A learning record of the Eat neuron, an Action lobe dendrite: the engine traced the concept it reads, and
// the reward that taught it came from the eating stimulus of the food it ate.
TEST_F(LearningFromTheStandin, EatingRecordsTraceTheirConceptAndReward) {
    std::uint32_t eating = 0;
    ASSERT_TRUE(program.RunUntil(
        [&] {
            const auto now = Latest();
            if (!now || !now->classicDetails)
                return false;
            for (const auto& record : now->classicDetails->reinforcements)
                if (record->lobe == 6)
                    eating = record->sequence;
            return eating != 0 && Shown(*records).size() > 0 && records->SelectRowByKey(eating, true);
        },
        60))
        << "no learning record of the Action lobe reached the tab";
    // The game traced every one of them, and named the receptors of its two chemicals.
    std::size_t untraced = 0;
    for (const auto& record : Latest()->classicDetails->reinforcements)
        if (record->lobe == 6)
            untraced += record->conceptTrace.empty() || record->chem0Receptors.empty() ||
                        record->chem1Receptors.empty();
    EXPECT_EQ(untraced, 0u);
    ASSERT_TRUE(program.RunUntil([&] { return detail->Model().ViewSize() > 4; }));
    const wxString traced = RowNamed(*detail, "Concept reinforced")
                                ? RowNamed(*detail, "Concept reinforced")->Cell(1)
                                : wxString("no such row");
    EXPECT_NE(traced, "Trace unavailable. The engine only traces Action lobe dendrites.");
    EXPECT_FALSE(traced.empty());
    EXPECT_FALSE(traced.Contains("raw labels")) << traced;
    // Each cell of the trace is named: a lobe and its neuron, or a Perception cell nothing feeds.
    for (const wxString& cell : wxSplit(traced, ',', '\0')) {
        const wxString item = cell.Strip(wxString::both);
        EXPECT_TRUE(item.StartsWith("Perception cell ") || item.Contains(": ")) << traced;
    }
    ASSERT_NE(RowNamed(*detail, "Chem 0 receptors"), nullptr);
    EXPECT_FALSE(RowNamed(*detail, "Chem 0 receptors")->Cell(1).empty());
    EXPECT_FALSE(RowNamed(*detail, "Chem 1 receptors")->Cell(1).empty());

    // The reward injections before it, one of them from the eating stimulus and the food's category.
    const auto fromEating = [&] {
        for (const auto* row : Shown(*detail))
            if (row->Cell(0).Contains("(52)") && row->Cell(1).Contains(", from Stimulus ") &&
                (row->Cell(1).Contains(" 26 from ") || row->Cell(1).Contains(" (26) from ")) &&
                row->Cell(1).EndsWith(" (6)"))
                return true;
        return false;
    };
    EXPECT_TRUE(program.RunUntil(fromEating, 20)) << [&] {
        wxString rows;
        for (const auto* row : Shown(*detail))
            rows += row->Cell(0) + " = " + row->Cell(1) + "\n";
        return rows;
    }();
}

TEST_F(LearningFromTheStandin, GoalTableAndAClickOnItsCells) {
    views->SetSelection(1); // "Goal table"
    ASSERT_TRUE(program.RunUntil(
        [&] {
            std::set<wxString> categories;
            for (const auto* row : Stored(*changes))
                categories.insert(row->Cell(1));
            return heatmap->Details() != nullptr && heatmap->Details()->hasGoals && categories.size() >= 2;
        },
        60))
        << "the goal table or its changes never reached the tab";
    // The heat map draws the capture the session holds, the scores the creature has.
    const auto latest = Latest();
    ASSERT_TRUE(latest && latest->classicDetails && latest->classicDetails->hasGoals);
    EXPECT_TRUE(heatmap->GetVirtualSize().GetHeight() > Learning::kHeatmapRows * heatmap->Metrics().rowPitch);
    for (const auto* row : Stored(*changes)) {
        EXPECT_NE(row->Cell(0), wxString());
        EXPECT_NE(row->Cell(3), row->Cell(4)) << "a change that changed nothing";
    }

    // The category of the newest change, by its number in the capture the tab shows.
    const C2Details::GoalChange change = heatmap->Details()->goalChanges.back();
    wxString label;
    for (const auto* row : Stored(*changes))
        label = row->Cell(1); // the newest row is the last one
    ASSERT_FALSE(label.empty());
    const Learning::HeatmapMetrics metrics = heatmap->Metrics();
    const wxRect cell = Learning::CellRect(metrics, change.category, change.drive);

    // The pointer over the cell tells what its score means, the score the heat map draws.
    heatmap->PointAt(cell.GetPosition() + wxPoint(2, 2));
    const C2Details::Capture& drawn = *heatmap->Details(); // no reading was taken since
    const wxString score = wxString::Format(
        "%lld",
        static_cast<long long>(
            drawn.goals[static_cast<std::size_t>(change.category)][static_cast<std::size_t>(change.drive)]));
    const wxString tooltip = heatmap->GetToolTipText();
    EXPECT_TRUE(tooltip.StartsWith("Usefulness of " + label + " for reducing ")) << tooltip;
    EXPECT_TRUE(tooltip.EndsWith(": " + score)) << tooltip << " (score " << score << ")";
    wxMouseEvent click(wxEVT_LEFT_UP);
    const wxPoint at = heatmap->CalcScrolledPosition(cell.GetPosition() + wxPoint(2, 2));
    click.SetPosition(at);
    click.SetEventObject(heatmap);
    heatmap->ProcessWindowEvent(click);
    program.RunFor(100);

    // The filter names the category by its whole label, so that the rows left are that category's alone.
    EXPECT_TRUE(changes->FilterText().Contains(label)) << changes->FilterText();
    EXPECT_EQ(views->GetSelection(), 1);
    std::size_t ofCategory = 0;
    for (const auto* row : Stored(*changes))
        ofCategory += row->Cell(1) == label;
    EXPECT_EQ(changes->Model().ViewSize(), ofCategory);
    for (const auto* row : Shown(*changes))
        EXPECT_EQ(row->Cell(1), label);
    EXPECT_LT(changes->Model().ViewSize(), changes->Model().StoredCount());
}

// The instinct queue the creature fills while awake, listed in its order.
TEST_F(LearningFromTheStandin, InstinctQueue) {
    views->SetSelection(2); // "Instincts"
    InspectorUi::DataTable* queue = TableIn(tab, "Instinct queue");
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return queue->Model().ViewSize() >= 1; }, 40)) << "no instinct listed";
    const auto facts = FactsOn(views->GetPage(2));
    EXPECT_TRUE(HasLabel(facts, "Pending"));
    EXPECT_TRUE(HasLabel(facts, "Dream countdown"));
    EXPECT_EQ(facts.back().second, "Instincts are processed while the creature dreams.");
    for (std::size_t i = 0; i < queue->Model().ViewSize(); ++i) {
        const auto* row = queue->Model().RowAtItem(static_cast<long>(i));
        EXPECT_EQ(row->Cell(0), wxString::Format("%zu", i + 1));
        EXPECT_FALSE(row->Cell(1).empty()) << "an instinct without its sources";
        EXPECT_TRUE(row->Cell(2).EndsWith(")")) << "the motor without its number: " << row->Cell(2);
        EXPECT_TRUE(row->Cell(3).EndsWith(")")) << "the reinforcer without its number: " << row->Cell(3);
    }
}

class LearningFromTheCreaturesOneStandin : public LearningFromTheStandin {
protected:
    void SetUp() override { Start(1, "7"); }
};

// Creatures 1 has its own reward and punishment chemicals and 13 drives to a goal table row.
TEST_F(LearningFromTheCreaturesOneStandin, SummaryAndGoalTable) {
    ASSERT_TRUE(program.RunUntil([&] { return HasLabel(FactsOn(views->GetPage(0)), "Records retained"); }))
        << "the summary never showed the capture";
    const auto facts = FactsOn(views->GetPage(0));
    EXPECT_EQ(facts[0].first, "Reward (chemical 49)");
    EXPECT_EQ(facts[1].first, "Punishment (chemical 50)");
    views->SetSelection(1);
    ASSERT_TRUE(program.RunUntil([&] {
        return heatmap->Details() != nullptr && heatmap->Details()->hasGoals;
    })) << "the goal table never reached the heat map";
    EXPECT_EQ(heatmap->Metrics().columns, 13);
}

// A reading the program took while another page was shown is on the Learning page the moment it opens,
// with no reading in between.
TEST(LearningInTheRunningProgram, ListsOnFirstShow) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(
        ClassicTest::StartClassic(standin, 2, 0, {"--classic-build", "46", "--classic-tick-ms", "20"}))
        << standin.Error();
    QuorlinUiTest::RunningProgram program;
    ASSERT_TRUE(program.Open(QuorlinUiTest::TargetOf(standin, TargetGame::Creatures2))) << program.Error();
    auto* tab = dynamic_cast<LearningPanel*>(
        program.HiddenPageWithReading("Learning", [](const EngineSnapshot& latest) {
            return latest.classicDetails && latest.classicDetails->reinforcements.size() >= 3;
        }));
    ASSERT_NE(tab, nullptr) << "the Learning page never waited, hidden, with records to show";
    ASSERT_FALSE(tab->IsShownOnScreen());
    EXPECT_TRUE(tab->RefreshPending());
    auto* records = TableIn(tab, "Reinforcement");
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->Model().StoredCount(), 0u);
    program.BringToFront(tab);
    ASSERT_TRUE(tab->IsShownOnScreen());
    EXPECT_GT(records->Model().ViewSize(), 0u) << "the first show lists nothing";
    EXPECT_FALSE(tab->RefreshPending());
}

} // namespace
