// What the main window asks the reader to capture, case by case: the target's game, the pause, the
// build's capture ability, the visible page and what each tab holds (a selected tract, a locus, a
// chemical, a nested page, the "Record events" boxes, the Brain tabs' needs, a show-in-game request).
#include "ui/MainWindowRules.h"
#include "ui/mainwindow/TabNeedsSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace MainWindowRules;
using InspectionTest::InputsFor;
using InspectionTest::Situation;

namespace {

using Pair = std::pair<std::int32_t, std::int32_t>;

// Every row pairs a Situation with a function that changes a default InspectionRequest into the
// one expected. The single test turns the situation into inputs with InputsFor, passes them to
// BuildInspectionRequest and compares the whole result, so a field the row doesn't mention must
// keep its default. Visible and Paused build the usual starting points and With alters a copy of
// one, which keeps the rows independent of each other. A row whose function does nothing states
// that nothing beyond the default may be asked for.
struct Case {
    const char* name;
    Situation situation;
    std::function<void(InspectionRequest&)> expected; // applied to a default request
};

// The game is left running and the build counts as an older one unless capable is given.
Situation Visible(GameKind target, TabId tab, bool capable = false) {
    Situation s;
    s.target = target;
    s.visible = tab;
    s.buildCapable = capable;
    return s;
}

// No page is chosen, so what these rows expect comes from the pause alone unless a row sets
// visible itself.
Situation Paused(GameKind target, bool capable) {
    Situation s;
    s.target = target;
    s.paused = true;
    s.buildCapable = capable;
    return s;
}

// Takes the situation by value, so the change touches only this row's copy.
template <typename Change> Situation With(Situation s, Change change) {
    change(s);
    return s;
}

const GameKind C1 = GameKind::Creatures1;
const GameKind C2 = GameKind::Creatures2;
const GameKind C3 = GameKind::Creatures3;

} // namespace

TEST(InspectionRequestTable, EachSituationAsksForItsCapture) {
    const LocusQuery locus{0, 1, 2, 3};
    const Case cases[] = {
        {"nothing visible", Situation{}, [](InspectionRequest&) {}},
        {"C3 Senses", Visible(C3, TabId::Senses),
         [](InspectionRequest& r) { r.page = InspectionPage::SensoryDetail; }},
        {"C2 Senses, capable", Visible(C2, TabId::Senses, true),
         [](InspectionRequest& r) {
             // Memory and goals are added only for a capable build; the older build in the next
             // row gets the page alone.
             r.page = InspectionPage::SensoryDetail;
             r.classic.memory = true;
             r.classic.goals = true;
         }},
        {"C2 Senses, older build", Visible(C2, TabId::Senses),
         [](InspectionRequest& r) { r.page = InspectionPage::SensoryDetail; }},
        {"C3 Body with a locus and a chemical",
         With(Visible(C3, TabId::Body),
              [&](Situation& s) {
                  s.locus = locus;
                  s.chemical = 12;
              }),
         [&](InspectionRequest& r) {
             // For Creatures 3 the locus is passed on as it is and the chemical goes to the
             // monitor's ledger.
             r.page = InspectionPage::BodyDetail;
             r.locus = locus;
             r.monitor.ledgerChemical = 12;
         }},
        {"C2 Body, capable, with a locus and a chemical",
         With(Visible(C2, TabId::Body, true),
              [&](Situation& s) {
                  s.locus = locus;
                  s.chemical = 35;
              }),
         [](InspectionRequest& r) {
             // The same selection on Creatures 2 drops the locus, and the chemical goes into the
             // classic list beside the organs.
             r.page = InspectionPage::BodyDetail;
             r.classic.organs = true;
             r.classic.chemicals = {35};
         }},
        {"C1 Body, older build", With(Visible(C1, TabId::Body), [](Situation& s) { s.chemical = 35; }),
         [](InspectionRequest& r) { r.page = InspectionPage::BodyDetail; }},
        {"C3 Connections with a tract",
         With(Visible(C3, TabId::Connections), [](Situation& s) { s.selectedTract = 7; }),
         [](InspectionRequest& r) {
             // The page is asked for only together with a tract; the next row has none and stays
             // at the default.
             r.page = InspectionPage::Tract;
             r.tract = 7;
         }},
        {"C3 Connections without a tract", Visible(C3, TabId::Connections), [](InspectionRequest&) {}},
        {"C2 Connections with a tract",
         With(Visible(C2, TabId::Connections, true), [](Situation& s) { s.selectedTract = 7; }),
         [](InspectionRequest&) {}},
        {"C3 Learning on no nested page", Visible(C3, TabId::C3Learning),
         [](InspectionRequest& r) {
             // With no nested page known, the Learning page is asked for, as it is for nested page
             // 0.
             r.page = InspectionPage::Learning;
             r.monitor.instinctQueue = true;
             r.monitor.dreamKnowledge = true;
         }},
        {"C3 Learning on Migrating tracts",
         With(Visible(C3, TabId::C3Learning), [](Situation& s) { s.c3LearningPage = 0; }),
         [](InspectionRequest& r) {
             r.page = InspectionPage::Learning;
             r.monitor.instinctQueue = true;
             r.monitor.dreamKnowledge = true;
         }},
        {"C3 Learning on Learning signals",
         With(Visible(C3, TabId::C3Learning), [](Situation& s) { s.c3LearningPage = 2; }),
         [](InspectionRequest& r) {
             // Nested pages 2 and 3 leave the page at its default and need only the instinct queue
             // and the dream knowledge, which every Creatures 3 Learning row asks for.
             r.monitor.instinctQueue = true;
             r.monitor.dreamKnowledge = true;
         }},
        {"C3 Learning on Instincts",
         With(Visible(C3, TabId::C3Learning), [](Situation& s) { s.c3LearningPage = 3; }),
         [](InspectionRequest& r) {
             r.monitor.instinctQueue = true;
             r.monitor.dreamKnowledge = true;
         }},
        {"C3 Learning past its last page",
         With(Visible(C3, TabId::C3Learning), [](Situation& s) { s.c3LearningPage = 4; }),
         [](InspectionRequest& r) {
             // An index past the last page is treated like no page at all: 4 gives the same
             // request as the row without one.
             r.page = InspectionPage::Learning;
             r.monitor.instinctQueue = true;
             r.monitor.dreamKnowledge = true;
         }},
        {"C3 Events not recording, whatever the page",
         With(Visible(C3, TabId::Diagnostics), [](Situation& s) { s.c3RecordEvents = false; }),
         [](InspectionRequest& r) { r.monitor.recordEvents = false; }},
        {"C2 does not ask the C3 monitor",
         With(Visible(C2, TabId::C3Learning, true), [](Situation& s) { s.c3RecordEvents = false; }),
         [](InspectionRequest&) {}},
        {"C3 paused", With(Paused(C3, false), [](Situation& s) { s.chemical = 12; }),
         [](InspectionRequest& r) {
             // A paused Creatures 3 gets the monitor's data with no tab visible, while the page
             // stays at its default.
             r.monitor.instinctQueue = true;
             r.monitor.dreamKnowledge = true;
             r.monitor.ledgerChemical = 12;
         }},
        {"C2 paused, capable",
         With(Paused(C2, true),
              [](Situation& s) {
                  s.chemical = 35;
                  s.visible = TabId::Diagnostics;
              }),
         [](InspectionRequest& r) {
             // The pause asks for all four classic captures whatever tab is visible. The chosen
             // chemical 35 joins the pair 52 and 53, which is asked for without any choice.
             r.classic.memory = r.classic.goals = r.classic.organs = r.classic.instincts = true;
             r.classic.neurons = {Pair{6, 12}};
             r.classic.chemicals = {35, 52, 53};
         }},
        {"C1 paused, capable", Paused(C1, true),
         [](InspectionRequest& r) {
             // Creatures 1 has its own pair of chemicals, 49 and 50, and no neuron is asked for.
             r.classic.memory = r.classic.goals = r.classic.organs = r.classic.instincts = true;
             r.classic.chemicals = {49, 50};
         }},
        {"C2 paused, older build", With(Paused(C2, false), [](Situation& s) { s.chemical = 35; }),
         [](InspectionRequest&) {}},
        {"C2 Overview, capable", Visible(C2, TabId::Overview, true),
         [](InspectionRequest& r) { r.classic.instincts = true; }},
        {"C1 Learning, capable", Visible(C1, TabId::Learning, true),
         [](InspectionRequest& r) {
             r.classic.goals = r.classic.instincts = true;
             r.classic.chemicals = {49, 50};
         }},
        {"C2 Learning, capable", Visible(C2, TabId::Learning, true),
         [](InspectionRequest& r) {
             // The same flags as for Creatures 1 in the row above; only the chemicals differ by
             // game.
             r.classic.goals = r.classic.instincts = true;
             r.classic.chemicals = {52, 53};
         }},
        {"C2 Behavior, capable", Visible(C2, TabId::Behavior, true),
         [](InspectionRequest& r) {
             // The neuron pair belongs to Creatures 2 alone; the Creatures 1 row below expects the
             // same flags without it.
             r.classic.memory = r.classic.instincts = true;
             r.classic.neurons = {Pair{6, 12}};
         }},
        {"C1 Behavior, capable", Visible(C1, TabId::Behavior, true),
         [](InspectionRequest& r) { r.classic.memory = r.classic.instincts = true; }},
        {"C2 Events not recording, capable",
         With(Visible(C2, TabId::Events, true), [](Situation& s) { s.recordEvents = false; }),
         [](InspectionRequest& r) { r.classic.recordEvents = false; }},
        {"C2 Events not recording, older build",
         With(Visible(C2, TabId::Events), [](Situation& s) { s.recordEvents = false; }),
         [](InspectionRequest&) {}},
        {"C3 Brain Scan windows of levels 1 and 2",
         With(Situation{},
              [](Situation& s) {
                  // The highest level among the windows decides: 1 and 2 together give all tracts.
                  s.brainScans = {BrainNeeds{{}, {}, 1}, BrainNeeds{{}, {}, 2}};
              }),
         [](InspectionRequest& r) { r.connections = ConnectionsScope::AllTracts; }},
        {"C3 Brain Scan windows of level 1 with pending neurons",
         With(Situation{},
              [](Situation& s) {
                  // At level 1 the lobes are gathered from the pending neurons and the chosen
                  // lobes. The first window names lobe 5 twice and the second adds 2, so the
                  // request holds 2 and 5, each once.
                  s.brainScans = {BrainNeeds{Pair{5, 1}, 5, 1}, BrainNeeds{Pair{2, 9}, {}, 1}};
              }),
         [](InspectionRequest& r) {
             r.connections = ConnectionsScope::LobeTracts;
             r.lobes = {2, 5};
         }},
        {"C3 Brain tab hidden",
         With(Situation{},
              [](Situation& s) {
                  // A hidden Brain tab counts for nothing while the game runs, even at level 2.
                  s.mainBrain = BrainNeeds{{}, {}, 2};
              }),
         [](InspectionRequest&) {}},
        {"C3 Brain tab visible",
         With(Visible(C3, TabId::Brain),
              [](Situation& s) {
                  // Lobe 3 comes from the pending neuron and lobe 6 from the tab's own choice.
                  s.mainBrain = BrainNeeds{Pair{3, 4}, 6, 1};
              }),
         [](InspectionRequest& r) {
             r.connections = ConnectionsScope::LobeTracts;
             r.lobes = {3, 6};
         }},
        {"C3 Brain tab with a negative level",
         With(Visible(C3, TabId::Brain),
              [](Situation& s) {
                  // A level below zero asks for no connections, just as level 0 does.
                  s.mainBrain = BrainNeeds{{}, {}, -3};
              }),
         [](InspectionRequest&) {}},
        {"C3 paused, Brain tab hidden",
         With(Paused(C3, false),
              [](Situation& s) {
                  // Once the game is paused the hidden tab does count. Level 2 covers all tracts,
                  // so its lobe 6 isn't listed.
                  s.mainBrain = BrainNeeds{{}, 6, 2};
              }),
         [](InspectionRequest& r) {
             r.connections = ConnectionsScope::AllTracts;
             r.monitor.instinctQueue = r.monitor.dreamKnowledge = true;
         }},
        {"C1 Brain tab visible, capable",
         With(Visible(C1, TabId::Brain, true),
              [](Situation& s) {
                  s.mainBrain = BrainNeeds{Pair{3, 4}, 6, 1};
                  s.brainScans = {BrainNeeds{Pair{2, 8}, {}, 0}};
              }),
         [](InspectionRequest& r) {
             // The same needs give lobes 3 and 6 on Creatures 3, but here the lobe list stays
             // empty and the neurons are named instead: the tab's first, then the window's. The
             // window at level 0 adds its neuron without widening the scope.
             r.connections = ConnectionsScope::LobeTracts;
             r.classic.lobeDetails = true;
             r.classicNeuron = Pair{3, 4};
             r.classic.neurons = {Pair{3, 4}, Pair{2, 8}};
         }},
        {"C2 Brain tab visible, capable, whole brain",
         With(Visible(C2, TabId::Brain, true),
              [](Situation& s) {
                  s.mainBrain = BrainNeeds{Pair{3, 4}, 6, 2};
              }),
         [](InspectionRequest& r) {
             // Level 2 asks for all tracts, and the pending neuron appears only in the list;
             // classicNeuron stays unset.
             r.connections = ConnectionsScope::AllTracts;
             r.classic.lobeDetails = true;
             r.classic.neurons = {Pair{3, 4}};
         }},
        {"C2 Brain tab visible, older build",
         With(Visible(C2, TabId::Brain),
              [](Situation& s) {
                  // An older build drops all of the tab's needs, the connections included.
                  s.mainBrain = BrainNeeds{Pair{3, 4}, 6, 2};
              }),
         [](InspectionRequest&) {}},
        {"C2 Brain tab and a Brain Scan window each showing a neuron, capable",
         With(Visible(C2, TabId::Brain, true),
              [](Situation& s) {
                  // The fourth value is the neuron on show. At level 0 it asks for that neuron's
                  // details but for no connections.
                  s.mainBrain = BrainNeeds{{}, {}, 0, Pair{6, 0}};
                  s.brainScans = {BrainNeeds{{}, {}, 0, Pair{2, 1}}};
              }),
         [](InspectionRequest& r) {
             r.classic.lobeDetails = true;
             r.classic.neurons = {Pair{6, 0}, Pair{2, 1}};
         }},
        {"C1 Brain tab with a pending menu and a selected neuron, capable",
         With(Visible(C1, TabId::Brain, true),
              [](Situation& s) {
                  // A pending neuron and a selected one are both captured, the pending one first,
                  // and only the pending one becomes classicNeuron.
                  s.mainBrain = BrainNeeds{Pair{3, 4}, {}, 1, Pair{5, 6}};
              }),
         [](InspectionRequest& r) {
             r.connections = ConnectionsScope::LobeTracts;
             r.classic.lobeDetails = true;
             r.classicNeuron = Pair{3, 4};
             r.classic.neurons = {Pair{3, 4}, Pair{5, 6}};
         }},
        {"C2 Brain tab hidden, a selected neuron",
         With(Visible(C2, TabId::Overview, true),
              [](Situation& s) {
                  // The hidden tab's neuron is left out; the instincts are what the visible
                  // Overview needs.
                  s.mainBrain = BrainNeeds{{}, {}, 0, Pair{6, 0}};
              }),
         [](InspectionRequest& r) { r.classic.instincts = true; }},
        {"C2 Brain tab showing a neuron, older build",
         With(Visible(C2, TabId::Brain),
              [](Situation& s) {
                  s.mainBrain = BrainNeeds{{}, {}, 0, Pair{6, 0}};
              }),
         [](InspectionRequest&) {}},
        {"C3 Brain tab showing a neuron without dendrites",
         With(Visible(C3, TabId::Brain),
              [](Situation& s) {
                  // The shown neuron asks for nothing here, where the Creatures 2 row with the
                  // same needs on a capable build would list it.
                  s.mainBrain = BrainNeeds{{}, {}, 0, Pair{6, 0}};
              }),
         [](InspectionRequest&) {}},
        {"C2 show in game",
         With(Situation{},
              [](Situation& s) {
                  // The agent and its serial are handed on together, and no capable build is
                  // needed for it.
                  s.target = GameKind::Creatures2;
                  s.showAgent = 77;
                  s.showSerial = 3;
              }),
         [](InspectionRequest& r) {
             r.classic.focusAgent = 77;
             r.classic.focusSerial = 3;
         }},
        {"C3 show in game travels as a command instead",
         With(Situation{},
              [](Situation& s) {
                  // The target is left at the Situation's default, and the request must not carry
                  // the agent.
                  s.showAgent = 77;
                  s.showSerial = 3;
              }),
         [](InspectionRequest&) {}},
    };
    for (const Case& c : cases) {
        // A fresh default for each row, so no expectation carries over into the next.
        InspectionRequest expected;
        c.expected(expected);
        // A mismatch is reported under the row's name and the remaining rows still run.
        EXPECT_EQ(BuildInspectionRequest(InputsFor(c.situation)), expected) << c.name;
    }
}
