// The Overview tab in the running program against the stand-in game, on each of the three games: the
// creature's identity facts and life stage as the stand-in has them, its drives under the names of the
// game's catalogue or label files, and all of it following the game when the game selects another
// creature.
#include "ui/MainWindow.h"
#include "ui/tabs/overview/DriveRow.h"
#include "ui/tabs/overview/OverviewPanel.h"

#include "labels/GameLabels.h"
#include "labels/LabelStore.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/LiveStandin.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::LiveStandin;

// The facts of the identity display, by label.
std::map<wxString, wxString> Facts(InspectorUi::FactText* identity) {
    std::map<wxString, wxString> facts;
    for (const InspectorUi::Fact& fact : identity->Facts())
        facts[fact.label] = fact.value;
    return facts;
}

std::vector<wxString> Labels(InspectorUi::FactText* identity) {
    std::vector<wxString> labels;
    for (const InspectorUi::Fact& fact : identity->Facts())
        labels.push_back(fact.label);
    return labels;
}

void CollectDriveRows(wxWindow* window, std::vector<Overview::DriveRow*>& rows) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* row = dynamic_cast<Overview::DriveRow*>(child))
            rows.push_back(row);
        else
            CollectDriveRows(child, rows);
    }
}

std::vector<Overview::DriveRow*> ShownDrives(wxWindow* overview) {
    std::vector<Overview::DriveRow*> rows;
    CollectDriveRows(overview, rows);
    std::vector<Overview::DriveRow*> shown;
    for (Overview::DriveRow* row : rows)
        if (row->IsShown())
            shown.push_back(row);
    return shown;
}

// Catalogue names are shown with their first letter in capitals.
wxString UpperFirst(wxString text) {
    if (!text.empty())
        text[0] = wxToupper(text[0]);
    return text;
}

// The names a game's files give its drives: the stand-in installation's "Creature Drives" catalogue
// array for Creatures 3 / Docking Station, the shipped drives.txt for Creatures 1 and 2.
std::set<wxString> DriveNamesOfTheGame(int classic) {
    std::set<wxString> names;
    if (classic == 0) {
        std::ifstream file(std::string(QUORLIN_SOURCE_DIR) +
                           "/tools/standin/installation/Catalogue/Creatures.catalogue");
        std::string line;
        bool inside = false;
        while (std::getline(file, line)) {
            if (line.rfind("ARRAY ", 0) == 0) {
                inside = line.find("\"Creature Drives\"") != std::string::npos;
                continue;
            }
            if (inside && line.size() >= 2 && line.front() == '"')
                names.insert(UpperFirst(wxString::FromUTF8(line.substr(1, line.rfind('"') - 1))));
            else if (inside && line.empty())
                inside = false;
        }
    } else {
        std::ifstream file(std::string(QUORLIN_SOURCE_DIR) + "/data/c" + std::to_string(classic) +
                           "/drives.txt");
        std::string line;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            const auto bar = line.find('|');
            if (bar == std::string::npos)
                continue;
            const auto end = line.find('|', bar + 1);
            names.insert(
                wxString::FromUTF8(line.substr(bar + 1, end == std::string::npos ? end : end - bar - 1)));
        }
    }
    return names;
}

// The life stage names: the engine's fixed table, or the classic game's ages.txt.
wxString StageName(int classic, int stage) {
    if (classic == 0) {
        static const char* const stages[] = {"Baby",  "Child", "Adolescent", "Youth",
                                             "Adult", "Old",   "Senile",     "Died of old age"};
        return stage >= 0 && stage < 8 ? wxString(stages[stage]) : wxString("Unknown");
    }
    std::ifstream file(std::string(QUORLIN_SOURCE_DIR) + "/data/c" + std::to_string(classic) + "/ages.txt");
    std::string line;
    const std::string head = std::to_string(stage) + "|";
    while (std::getline(file, line))
        if (line.rfind(head, 0) == 0)
            return wxString::FromUTF8(line.substr(head.size(), line.find('|', head.size()) - head.size()));
    return "Age " + std::to_string(stage);
}

class OverviewAgainstTheStandin : public testing::TestWithParam<QuorlinUiTest::LiveGame> {
protected:
    // The shipped label files, as the program loads them from beside itself when it starts.
    void SetUp() override {
        LoadLabelFiles(C1Labels(), std::string(QUORLIN_SOURCE_DIR) + "/data/c1");
        LoadLabelFiles(C2Labels(), std::string(QUORLIN_SOURCE_DIR) + "/data/c2");
    }
    void TearDown() override {
        LoadLabelFiles(C1Labels(), "");
        LoadLabelFiles(C2Labels(), "");
    }
};

TEST_P(OverviewAgainstTheStandin, ShowsTheGamesCreatureAndFollowsItsSelection) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const int classic = QuorlinUiTest::ClassicOf(GetParam());
    LiveStandin live;
    // The stand-in selects its next creature right after a script of the test's own.
    const std::vector<std::string> knob = QuorlinUiTest::SelectNextKnob(classic);
    ASSERT_TRUE(live.Start(GetParam(), knob)) << live.Error();
    live.Program().Resize(1280, 900);
    ASSERT_TRUE(live.Program().ShowPage("Overview"));
    auto* overview = dynamic_cast<OverviewPanel*>(FindByName(live.Frame(), "Overview"));
    auto* identity = dynamic_cast<InspectorUi::FactText*>(FindByName(live.Frame(), "Creature identity"));
    ASSERT_TRUE(overview && identity);

    ASSERT_TRUE(live.Program().RunUntil([&] { return Facts(identity).count("Moniker") != 0; }))
        << "no creature arrived: " << identity->GetLabel();
    const auto first = live.Program().Session()->Latest();

    // The facts each game has, in their order.
    std::vector<wxString> expected = {"Type", "Stage", "Sex", "Age"};
    if (classic != 1)
        expected.push_back("Agent");
    expected.push_back("State");
    if (classic == 0) {
        expected.push_back("Mind");
        expected.push_back("Motor");
    }
    expected.push_back("Moniker");
    EXPECT_EQ(Labels(identity), expected) << identity->GetLabel();

    std::map<wxString, wxString> facts = Facts(identity);
    // The life stage the stand-in has for its selected creature, named as the game names it.
    const std::string stage = live.Ask(classic == 0 ? "targ norn outv cage" : "targ norn,dde: putv cage");
    ASSERT_EQ(stage.find("ERROR"), std::string::npos) << stage;
    EXPECT_EQ(facts["Stage"], StageName(classic, std::stoi(stage)));
    if (classic == 0) {
        const std::string moniker = live.Ask("targ norn outs gtos 0");
        EXPECT_EQ(facts["Moniker"].utf8_string(), moniker);
        EXPECT_EQ(facts["Agent"].utf8_string(), live.Ask("targ norn outv unid"));
        EXPECT_EQ(facts["Mind"], "active");
    }
    EXPECT_EQ(facts["Type"], "Norn");
    EXPECT_TRUE(facts["Sex"] == "Male" || facts["Sex"] == "Female") << facts["Sex"];

    // Every drive of the game, under the names its files give them.
    auto* showZero = dynamic_cast<wxCheckBox*>(FindByName(overview, "check"));
    ASSERT_NE(showZero, nullptr);
    QuorlinUiTest::Click(showZero, true);
    live.Program().RunFor(300);
    const std::size_t driveCount = classic == 1 ? 13 : classic == 2 ? 17 : 20;
    const std::vector<Overview::DriveRow*> drives = ShownDrives(overview);
    ASSERT_EQ(drives.size(), driveCount);
    const std::set<wxString> names = DriveNamesOfTheGame(classic);
    ASSERT_FALSE(names.empty());
    std::size_t named = 0;
    for (const Overview::DriveRow* row : drives) {
        if (names.count(row->name) != 0)
            ++named;
        else
            EXPECT_TRUE(row->name.StartsWith("Drive ")) << "not a drive's name: " << row->name;
        EXPECT_FALSE(row->valueText.empty()) << row->name;
    }
    // The catalogue (or the label file) names every drive the game has a name for.
    EXPECT_GE(named, std::min(names.size(), driveCount) - (classic == 2 ? 1 : 0));
    // Highest first.
    for (std::size_t i = 1; i < drives.size(); ++i)
        EXPECT_GE(drives[i - 1]->level, drives[i]->level) << i;
    // The levels move as the game goes on.
    std::vector<float> levels;
    for (const Overview::DriveRow* row : drives)
        levels.push_back(row->level);
    EXPECT_TRUE(live.Program().RunUntil([&] {
        std::vector<float> now;
        for (const Overview::DriveRow* row : ShownDrives(overview))
            now.push_back(row->level);
        std::sort(now.begin(), now.end());
        std::vector<float> before = levels;
        std::sort(before.begin(), before.end());
        return now != before;
    })) << "the drives never changed";

    // The game selects its next creature: the tab follows it.
    const wxString oldMoniker = Facts(identity)["Moniker"];
    const std::string said = live.Ask(QuorlinUiTest::SelectNextScript(classic));
    ASSERT_EQ(said, "QLTESTSELECT");
    ASSERT_TRUE(live.Program().RunUntil([&] {
        const auto now = Facts(identity);
        return now.count("Moniker") != 0 && now.at("Moniker") != oldMoniker;
    })) << "the tab still shows "
        << oldMoniker << ": " << identity->GetLabel();
    facts = Facts(identity);
    const std::string nextStage = live.Ask(classic == 0 ? "targ norn outv cage" : "targ norn,dde: putv cage");
    EXPECT_EQ(facts["Stage"], StageName(classic, std::stoi(nextStage)));
    if (classic == 0) {
        EXPECT_EQ(facts["Moniker"].utf8_string(), live.Ask("targ norn outs gtos 0"));
        EXPECT_EQ(facts["Agent"].utf8_string(), live.Ask("targ norn outv unid"));
    }
    const auto second = live.Program().Session()->Latest();
    EXPECT_NE(second->creature.moniker, first->creature.moniker);
    EXPECT_EQ(ShownDrives(overview).size(), driveCount);
}

INSTANTIATE_TEST_SUITE_P(Games, OverviewAgainstTheStandin,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory,
                                         QuorlinUiTest::LiveGame::C3Tcp, QuorlinUiTest::LiveGame::C2,
                                         QuorlinUiTest::LiveGame::C1),
                         QuorlinUiTest::LiveGameName);

} // namespace

namespace {

// The user picks another creature in the toolbar: the tab waits for it, then shows it, while the game
// keeps its own selection.
class OverviewOfAChosenCreature : public OverviewAgainstTheStandin {};

TEST_P(OverviewOfAChosenCreature, ShowsTheCreatureChosen) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const int classic = QuorlinUiTest::ClassicOf(GetParam());
    LiveStandin live;
    ASSERT_TRUE(live.Start(GetParam())) << live.Error();
    auto* identity = dynamic_cast<InspectorUi::FactText*>(FindByName(live.Frame(), "Creature identity"));
    auto* creatures = dynamic_cast<wxChoice*>(FindByName(live.Frame(), "Creature selection"));
    ASSERT_TRUE(identity && creatures);
    ASSERT_TRUE(live.Program().RunUntil([&] {
        return Facts(identity).count("Moniker") != 0 && creatures->GetCount() > 2;
    })) << identity->GetLabel();
    const auto first = live.Program().Session()->Latest();
    ASSERT_TRUE(first->captured);
    // The first creature of the roster that is not the one shown.
    int pick = -1;
    for (std::size_t i = 0; i < first->roster.size(); ++i)
        if (first->roster[i].identity != *first->captured) {
            pick = static_cast<int>(i) + 1;
            break;
        }
    ASSERT_GT(pick, 0);
    const CreatureIdentity chosen = first->roster[static_cast<std::size_t>(pick - 1)].identity;
    QuorlinUiTest::Pick(creatures, pick);
    EXPECT_EQ(identity->GetLabel(), "Changing creature...");
    ASSERT_TRUE(live.Program().RunUntil([&] { return Facts(identity).count("Moniker") != 0; }))
        << identity->GetLabel();
    const auto shown = live.Program().Session()->Latest();
    ASSERT_TRUE(shown->captured);
    EXPECT_EQ(*shown->captured, chosen);
    EXPECT_EQ(Facts(identity)["Moniker"], shown->creature.moniker);
    EXPECT_NE(shown->creature.moniker, first->creature.moniker);
    if (classic == 0) {
        EXPECT_EQ(Facts(identity)["Moniker"].utf8_string(), chosen.moniker);
        EXPECT_EQ(Facts(identity)["Agent"], wxString::Format("%d", chosen.uniqueId));
        // The game still has its own creature selected.
        EXPECT_EQ(live.Ask("targ norn outs gtos 0"), first->creature.moniker.utf8_string());
    }
    // Back to the game's selection.
    QuorlinUiTest::Pick(creatures, 0);
    ASSERT_TRUE(live.Program().RunUntil([&] {
        const auto facts = Facts(identity);
        return facts.count("Moniker") != 0 && facts.at("Moniker") == first->creature.moniker;
    })) << identity->GetLabel();
}

INSTANTIATE_TEST_SUITE_P(Games, OverviewOfAChosenCreature,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory,
                                         QuorlinUiTest::LiveGame::C3Tcp, QuorlinUiTest::LiveGame::C2,
                                         QuorlinUiTest::LiveGame::C1),
                         QuorlinUiTest::LiveGameName);

} // namespace
