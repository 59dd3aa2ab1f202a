// The main window's rules without a display: page sets per game, the inspection request, the
// snapshot adjusted for request-dependent tabs, the game buttons, and the texts of the status line,
// title and choices.
#include "ui/MainWindowRules.h"
#include "ui/mainwindow/TabNeedsSupport.h"

#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2CaptureFields.h"

#include "common/CommaLocale.h"

#include <gtest/gtest.h>

#include <map>

using namespace MainWindowRules;
using InspectionTest::InputsFor;
using InspectionTest::Situation;

namespace {

// Turns tab ids into the labels the tab table holds for them, in the order given, so that one
// comparison covers both which tabs a mode has and their sequence.
std::vector<std::string> Labels(const std::vector<TabId>& tabs) {
    std::vector<std::string> labels;
    for (TabId id : tabs)
        labels.emplace_back(SpecOf(id).label);
    return labels;
}

// Runs the listed games through a single PageModeState and returns the mode after the last one.
// Earlier entries matter because the state remembers them. An empty list would give -1, a number
// that none of the cases expects.
int ModeAfter(std::vector<std::pair<int, int>> games) {
    PageModeState state;
    int mode = -1;
    // The plain number is cast to GameKind unchecked, which lets a case feed in kinds such as 7 or
    // -1.
    for (auto [game, build] : games)
        mode = static_cast<int>(NextPageMode(state, static_cast<GameKind>(game), build));
    return mode;
}

} // namespace

TEST(MainWindowPages, EachGameShowsItsTabsInNotebookOrder) {
    using L = std::vector<std::string>;
    // The key is the page mode, not the game: modes 4 and 5 are reached from games 1 and 2,
    // depending on the build. Mode 0 stands for no game and has no tabs.
    const std::map<int, L> expected = {
        {0, {}},
        {1, {"Overview", "Body", "History", "Diagnostics"}},
        {2,
         {"Overview", "Brain", "Senses", "Body", "Learning", "Events", "Behavior", "History", "Diagnostics"}},
        {3,
         {"Overview", "Brain", "Connections", "Senses", "Body", "Learning", "Events", "History",
          "Diagnostics"}},
        {4, {"Overview", "Brain", "Senses", "Body", "Learning", "Events", "History", "Diagnostics"}},
        {5, {"Overview", "Brain", "Body", "History", "Diagnostics"}},
    };
    for (const auto& [mode, labels] : expected)
        EXPECT_EQ(Labels(TabsOfMode(static_cast<PageMode>(mode))), labels) << "page mode " << mode;
    // The two Learning and two Events entries are each other's alternatives.
    EXPECT_EQ(TabsOfMode(PageMode::Creatures3)[5], TabId::C3Learning);
    // Both entries carry the label "Learning", so the label lists above can't tell one from the
    // other; the ids must be compared. Index 4 counts from Overview at 0.
    EXPECT_EQ(TabsOfMode(PageMode::Creatures2)[4], TabId::Learning);
}

TEST(MainWindowPages, PageModeFollowsGameAndBuild) {
    struct Case {
        // Pairs of game kind and build, in the order the snapshots arrive. The expected mode is
        // the one after the last pair.
        std::vector<std::pair<int, int>> games;
        int mode;
    };
    // The first cases sit on both sides of a build limit: for game 2, build 44 gives mode 5 and 45
    // gives mode 2; for game 1, build 5 gives mode 1 and 6 gives mode 4. The cases with two pairs
    // show what a build of 0 does after a known one.
    const Case cases[] = {
        {{{3, 0}}, 3},
        {{{2, 44}}, 5},
        {{{2, 45}}, 2},
        {{{1, 5}}, 1},
        {{{1, 6}}, 4},
        // A Creatures 2 snapshot without a build right after a Creatures 3 one: not capable.
        {{{3, 0}, {2, 0}}, 5},
        // The same game without a build keeps the last result.
        {{{2, 45}, {2, 0}}, 2},
        {{{1, 6}, {1, 0}}, 4},
        // Game kinds outside 1 to 3 are no game, even where the number would name another mode.
        {{{0, 0}}, 0},
        {{{4, 0}}, 0},
        {{{5, 0}}, 0},
        {{{7, 99}}, 0},
        {{{-1, 0}}, 0},
    };
    // ModeAfter starts with a fresh state for each case, so no result leaks from one case into the
    // next.
    for (const Case& c : cases)
        EXPECT_EQ(ModeAfter(c.games), c.mode) << "last game " << c.games.back().first;
}

// One Situation is changed step by step, so the locus and tract set at the start stay set
// throughout. What differs between the checks is the visible tab, the inner learning page or the
// target game.
TEST(MainWindowInspection, VisibleTabChoosesTheDetail) {
    Situation in;
    in.target = GameKind::Creatures3;
    in.locus = LocusQuery{0, 1, 2, 3};
    in.selectedTract = 7;

    in.visible = TabId::Senses;
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)).page, InspectionPage::SensoryDetail);
    in.visible = TabId::Body;
    InspectionRequest body = BuildInspectionRequest(InputsFor(in));
    EXPECT_EQ(body.page, InspectionPage::BodyDetail);
    EXPECT_EQ(body.locus, (LocusQuery{0, 1, 2, 3}));
    in.visible = TabId::Connections;
    InspectionRequest tract = BuildInspectionRequest(InputsFor(in));
    EXPECT_EQ(tract.page, InspectionPage::Tract);
    EXPECT_EQ(tract.tract, 7);
    in.visible = TabId::C3Learning;
    // The Learning tab has pages of its own, and the detail depends on which one is open: page 0
    // asks for the learning detail, page 2 asks for none.
    in.c3LearningPage = 0;
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)).page, InspectionPage::Learning);
    in.c3LearningPage = 2; // "Learning signals"
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)).page, InspectionPage::None);
    // Without a visible tab the request equals a default one, although the locus and the tract are
    // still set in the situation.
    in.visible.reset();
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)), InspectionRequest{});

    // The locus goes only to Creatures 3 / Docking Station; tracts are not asked of the older games.
    in.target = GameKind::Creatures2;
    // The locus from the start is still in the situation; it is the target game that keeps it out
    // of the request.
    in.visible = TabId::Body;
    EXPECT_FALSE(BuildInspectionRequest(InputsFor(in)).locus);
    in.visible = TabId::Connections;
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)).page, InspectionPage::None);
}

// While updates are paused no later snapshot would bring data for a tab opened then, so the
// request covers more than the visible tab needs.
TEST(MainWindowInspection, PausedCreatures2AsksForEveryCapture) {
    Situation in;
    in.target = GameKind::Creatures2;
    in.paused = true;
    in.buildCapable = true;
    in.chemical = 35;
    // Diagnostics is visible here, so the captures expected below come from the pause and not from
    // a tab that shows them.
    in.visible = TabId::Diagnostics;
    const InspectionRequest r = BuildInspectionRequest(InputsFor(in));
    EXPECT_TRUE(r.classic.memory);
    EXPECT_TRUE(r.classic.goals);
    EXPECT_TRUE(r.classic.organs);
    EXPECT_TRUE(r.classic.instincts);
    EXPECT_FALSE(r.classic.lobeDetails); // no Brain tab wants the brain
    EXPECT_EQ(r.classic.neurons, (std::vector<std::pair<std::int32_t, std::int32_t>>{{6, 12}}));
    // The chosen chemical, 35, is joined by 52 and 53, which the rules add themselves; the neuron
    // pair above is likewise not taken from the situation.
    EXPECT_EQ(r.classic.chemicals, (std::vector<std::int32_t>{35, 52, 53}));

    // Not capable: none of the older games' captures.
    in.buildCapable = false;
    // Comparing with a default ClassicSections covers the whole section at once, including the
    // neuron and chemical lists, although updates are still paused and a chemical is chosen.
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)).classic, ClassicSections{});
}

// The Creatures 3 side of a pause: the extras travel in the monitor part of the request, and no
// visible tab is needed to ask for them.
TEST(MainWindowInspection, PausedCreatures3AsksForMonitorExtras) {
    Situation in;
    in.target = GameKind::Creatures3;
    in.paused = true;
    in.chemical = 12;
    // Event recording follows this setting even while paused; the pause adds the queue and the
    // dream knowledge but does not switch recording on.
    in.c3RecordEvents = false;
    const InspectionRequest r = BuildInspectionRequest(InputsFor(in));
    EXPECT_TRUE(r.monitor.instinctQueue);
    EXPECT_TRUE(r.monitor.dreamKnowledge);
    EXPECT_EQ(r.monitor.ledgerChemical, 12);
    EXPECT_FALSE(r.monitor.recordEvents);
}

TEST(MainWindowInspection, BrainScanWindowsJoinTheBrainPart) {
    Situation in;
    in.target = GameKind::Creatures3;
    // The third value is the level a window needs. The highest one decides: 1 and 2 together give
    // 2, which means all tracts, and then no single lobes are listed.
    in.brainScans = {BrainNeeds{{}, {}, 1}, BrainNeeds{{}, {}, 2}};
    InspectionRequest r = BuildInspectionRequest(InputsFor(in));
    EXPECT_EQ(r.connections, ConnectionsScope::AllTracts);
    EXPECT_TRUE(r.lobes.empty());

    // The first number of a pair is the lobe. Lobe 5 is named twice by the first window and lobe 2
    // once by the second; the request lists them sorted and without repeats, as 2, 5.
    in.brainScans = {BrainNeeds{std::pair{5, 1}, 5, 1}, BrainNeeds{std::pair{2, 9}, {}, 1}};
    r = BuildInspectionRequest(InputsFor(in));
    EXPECT_EQ(r.connections, ConnectionsScope::LobeTracts);
    EXPECT_EQ(r.lobes, (std::vector<std::int32_t>{2, 5}));

    // The main Brain tab counts only while it is visible or updates are paused.
    in.brainScans.clear();
    in.mainBrain = BrainNeeds{{}, {}, 2};
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)).connections, ConnectionsScope::None);
    in.visible = TabId::Brain;
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)).connections, ConnectionsScope::AllTracts);
    // A negative level counts as none.
    in.mainBrain = BrainNeeds{{}, {}, -3};
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)).connections, ConnectionsScope::None);
}

TEST(MainWindowInspection, TheSelectedNeuronsLobeIsReadAtLevelOne) {
    Situation in;
    in.target = GameKind::Creatures3;
    in.visible = TabId::Brain;
    // Level 1 without a waiting menu or a Combination lobe: only the selection names a lobe.
    in.mainBrain = BrainNeeds{{}, {}, 1, std::pair{7, 3}};
    // The fourth value is the selected neuron, lobe first. The two windows select in lobe 4, the
    // second also names lobe 9 itself, and the visible main tab selects in lobe 7. Merged and
    // sorted, that is 4, 7, 9.
    in.brainScans = {BrainNeeds{{}, {}, 1, std::pair{4, 0}}, BrainNeeds{{}, 9, 1, std::pair{4, 2}}};
    InspectionRequest r = BuildInspectionRequest(InputsFor(in));
    EXPECT_EQ(r.connections, ConnectionsScope::LobeTracts);
    EXPECT_EQ(r.lobes, (std::vector<std::int32_t>{4, 7, 9}));

    // A tab that needs no dendrites adds no lobe of its own; the main tab counts only while visible.
    in.brainScans = {BrainNeeds{{}, {}, 0, std::pair{2, 0}}, BrainNeeds{{}, {}, 1, std::pair{5, 0}}};
    in.visible = TabId::Overview;
    r = BuildInspectionRequest(InputsFor(in));
    EXPECT_EQ(r.lobes, (std::vector<std::int32_t>{5}));

    // The whole brain asks for no lobes; nor does an older game.
    in.brainScans.push_back(BrainNeeds{{}, {}, 2, std::pair{6, 0}});
    EXPECT_TRUE(BuildInspectionRequest(InputsFor(in)).lobes.empty());
    in.brainScans = {BrainNeeds{{}, {}, 1, std::pair{5, 0}}};
    in.target = GameKind::Creatures2;
    EXPECT_TRUE(BuildInspectionRequest(InputsFor(in)).lobes.empty());
}

TEST(MainWindowInspection, ShowInGameTravelsOnlyForCreatures2) {
    Situation in;
    in.showAgent = 77;
    // The serial tells one show request from the next; 0 means that none was made, which is what
    // Creatures 3 must get below.
    in.showSerial = 3;
    in.target = GameKind::Creatures2;
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)).classic.focusAgent, 77);
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)).classic.focusSerial, 3u);
    in.target = GameKind::Creatures3;
    EXPECT_EQ(BuildInspectionRequest(InputsFor(in)).classic.focusSerial, 0u);
}

// AdjustToRequest fits a published snapshot to the current request. Published snapshots are shared
// and const, so any change must go into a copy.
TEST(MainWindowInspection, RequestDependentTabsGetACopyForAnOlderRequest) {
    auto s = std::make_shared<EngineSnapshot>();
    s->inspection.request.page = InspectionPage::BodyDetail;
    s->inspection.request.locus = LocusQuery{0, 1, 1, 1};
    s->inspection.body = BodyInspection{};
    s->inspection.body->locusValue = 0.5f;
    const std::shared_ptr<const EngineSnapshot> published = s;

    InspectionRequest same = s->inspection.request;
    // This compares pointers: when the request already matches, the very same snapshot comes back
    // and nothing is copied.
    EXPECT_EQ(AdjustToRequest(published, same, false), published);

    InspectionRequest otherLocus = same;
    otherLocus.locus = LocusQuery{1, 1, 1, 1};
    // The requests differ in the locus but not in the page. The body part is therefore still
    // usable, and just the value read at the old locus has to go. The third argument ends up in
    // needsRefresh.
    auto copy = AdjustToRequest(published, otherLocus, true);
    ASSERT_NE(copy, published);
    ASSERT_TRUE(copy->inspection.body);
    EXPECT_FALSE(copy->inspection.body->locusValue);
    EXPECT_EQ(copy->inspection.request, otherLocus);
    EXPECT_TRUE(copy->inspection.needsRefresh);
    EXPECT_TRUE(published->inspection.body->locusValue); // the published snapshot is untouched

    // With another page the body part answers a question no longer asked, so the copy drops it
    // entirely.
    InspectionRequest otherPage;
    otherPage.page = InspectionPage::SensoryDetail;
    copy = AdjustToRequest(published, otherPage, false);
    EXPECT_FALSE(copy->inspection.body);
    EXPECT_EQ(copy->inspection.request, otherPage);
    EXPECT_FALSE(copy->inspection.needsRefresh);

    // Before the first snapshot there is nothing to adjust: null goes in and null comes out.
    EXPECT_EQ(AdjustToRequest(nullptr, otherPage, false), nullptr);
}

TEST(MainWindowTexts, CreatureLabelsPerGame) {
    // The last value picks the kind of creature: 2 reads as Grendel. Creatures 3 shows the number
    // without the kind, Creatures 2 shows both, and Creatures 1 shows the kind with the text
    // moniker in place of the number.
    CreatureEntry unnamed{CreatureIdentity{"w", "abcd", 42}, "", 2};
    EXPECT_EQ(CreatureLabel(unnamed, TargetGame::Creatures3), "Unnamed creature (#42)");
    EXPECT_EQ(CreatureLabel(unnamed, TargetGame::Creatures2), "Unnamed creature (Grendel, #42)");
    EXPECT_EQ(CreatureLabel(unnamed, TargetGame::Creatures1), "Unnamed creature (Grendel, abcd)");
    // 9 matches none of the named kinds, so the label falls back to the word Creature.
    CreatureEntry named{CreatureIdentity{"w", "m", 7}, "Alba", 9};
    EXPECT_EQ(CreatureLabel(named, TargetGame::Creatures2), "Alba (Creature, #7)");
}

TEST(MainWindowTexts, EngineChoiceLines) {
    // The parts are joined by commas in the order port, world, game, folder. Empty parts and a
    // port of 0 are left out together with their comma, as the next two lines show.
    EXPECT_EQ(EngineChoiceLine(EngineChoice{20001, "", "Docking Station", "/games/ds"}),
              "Port 20001, Docking Station, /games/ds");
    EXPECT_EQ(EngineChoiceLine(EngineChoice{0, "", "Creatures 3", ""}), "Creatures 3");
    EXPECT_EQ(EngineChoiceLine(EngineChoice{20102, "Albia", "", ""}), "Port 20102, Albia");
    EXPECT_EQ(EngineListPrompt(GameKind::Creatures3), "Select an engine...");
    EXPECT_EQ(EngineListPrompt(GameKind::Creatures2), "Select a socket port...");
}

TEST(MainWindowTexts, AgeTextIgnoresTheLocale) {
    // In such a locale the usual number formatting writes 1,2 instead of 1.2. The status text must
    // keep the point.
    QUORLIN_UNDER_COMMA_LOCALE();
    EngineSnapshot s;
    s.status = SnapshotStatus::CreatureData;
    s.capturedAt = 0;
    // Times are in nanoseconds: 1,250,000,000 after a reading at 0 is 1.25 s, shown with one
    // decimal as 1.2.
    EXPECT_EQ(ComputeStatusTexts(StatusInputs{&s, false, false, false, 1'250'000'000}).field2,
              "Tick 0, 1.2 s ago");
}

// Paused, the reading's age keeps counting but in whole seconds, so that the text changes once a second
// and not on every 100 ms poll; running, it has one decimal.
TEST(MainWindowTexts, DataAgeWhilePausedIsInWholeSeconds) {
    struct Case {
        bool paused;
        std::int64_t now; // the reading was taken at 1 s
        const char* field2;
    };
    // Paused ages are cut, not rounded: 3.999999999 s minus 1 s is just under 3 and shows 2, while
    // 4 s shows 3. A negative age becomes 0 in both forms, and long ages stay in seconds instead
    // of turning into minutes.
    const Case cases[] = {
        {true, 3'340'000'000, "Tick 7, 2 s ago, updates paused"},
        {true, 3'999'999'999, "Tick 7, 2 s ago, updates paused"},
        {true, 4'000'000'000, "Tick 7, 3 s ago, updates paused"},
        {true, 1'000'000'000, "Tick 7, 0 s ago, updates paused"},
        {true, 500'000'000, "Tick 7, 0 s ago, updates paused"}, // a clock behind the reading
        {true, 3'601'000'000'000, "Tick 7, 3600 s ago, updates paused"},
        {false, 3'340'000'000, "Tick 7, 2.3 s ago"},
        {false, 500'000'000, "Tick 7, 0.0 s ago"},
    };
    EngineSnapshot s;
    s.game = GameKind::Creatures3;
    s.status = SnapshotStatus::CreatureData;
    s.creature.worldTick = 7;
    s.capturedAt = 1'000'000'000;
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeStatusTexts(StatusInputs{&s, false, c.paused, false, c.now}).field2, c.field2)
            << c.paused << " " << c.now;
    }
    // Between two polls 100 ms apart within one second the paused text stays the same.
    EXPECT_EQ(ComputeStatusTexts(StatusInputs{&s, false, true, false, 5'100'000'000}).field2,
              ComputeStatusTexts(StatusInputs{&s, false, true, false, 5'900'000'000}).field2);
}

// The message needs several things at once: a Creatures 2 snapshot, a serial other than 0 that the
// reader has served, and an explicit answer that the object was not found.
TEST(MainWindowTexts, ShowInGameOfAGoneObjectIsReportedOnceServed) {
    struct Case {
        std::uint64_t requested; // the window's show serial
        std::uint64_t served;    // the reader's last served serial
        // Three states: true for found, false for gone, and empty when the reader gave no answer,
        // which must not be taken for gone.
        std::optional<bool> found;
        GameKind game;
        bool gone;
    };
    const Case cases[] = {
        {3, 3, false, GameKind::Creatures2, true},         {3, 3, true, GameKind::Creatures2, false},
        {4, 3, false, GameKind::Creatures2, false},        // not served yet
        {3, 3, std::nullopt, GameKind::Creatures2, false}, // served without an answer
        {0, 0, false, GameKind::Creatures2, false},        {3, 3, false, GameKind::Creatures1, false},
    };
    for (const Case& c : cases) {
        EngineSnapshot s;
        s.game = c.game;
        s.status = SnapshotStatus::CreatureData;
        s.worldName = "Albia";
        s.creature.valid = true;
        s.creature.name = "Alba";
        auto details = std::make_shared<C2Details::Capture>();
        C2Details::SetFocusOutcome(*details, c.served, 1234, c.found);
        s.classicDetails = details;
        StatusInputs in{&s, false, false, false, 0};
        in.showSerial = c.requested;
        EXPECT_EQ(ComputeStatusTexts(in).message,
                  c.gone ? "That object no longer exists in the game" : "Alba in Albia")
            << c.requested << " " << c.served;
        // Waiting for the game takes precedence over both the gone object and the creature line,
        // so the same text is expected in every case.
        in.busy = true;
        EXPECT_EQ(ComputeStatusTexts(in).message, "Waiting for the game to respond...");
    }
}

TEST(MainWindowTexts, Creatures1ShowsItsWorldClock) {
    EngineSnapshot s;
    s.game = GameKind::Creatures1;
    s.status = SnapshotStatus::CreatureData;
    // A tick that differs from the clock, so that a text built from the wrong source would show;
    // it appears at the end, once the record is gone.
    s.creature.worldTick = 99;
    s.capturedAt = 1'000'000'000;
    auto record = std::make_shared<C1Data::Snapshot>();
    // 754 minutes are 12 hours and 34 minutes, shown as 12:34. The value 5 below gives 0:05:
    // minutes are padded to two digits, hours are not.
    record->worldTimeMinutes = 754;
    s.c1Record = record;
    StatusInputs in{&s, false, true, false, 3'340'000'000};
    EXPECT_EQ(ComputeStatusTexts(in).field2, "World 12:34, 2 s ago, updates paused");
    // The snapshot shares this record, so changing it here changes what the next status text
    // reads.
    record->worldTimeMinutes = 5;
    in.updatesPaused = false;
    EXPECT_EQ(ComputeStatusTexts(in).field2, "World 0:05, 2.3 s ago");
    // Without the record there is no clock to show.
    s.c1Record.reset();
    EXPECT_EQ(ComputeStatusTexts(in).field2, "Tick 99, 2.3 s ago");
}

TEST(MainWindowTexts, StatusLineTexts) {
    EngineSnapshot s;
    s.game = GameKind::Creatures2;
    s.status = SnapshotStatus::CreatureData;
    s.worldName = "Albia";
    s.creature.valid = true;
    s.creature.name = "Alba";
    s.creature.worldTick = 754;
    s.capturedAt = 1'000'000'000;
    StatusInputs in{&s, false, true, false, 3'340'000'000};
    StatusTexts t = ComputeStatusTexts(in);
    EXPECT_EQ(t.message, "Alba in Albia");
    // field1 is optional. The dash makes a missing text differ from an empty one when the check
    // fails.
    EXPECT_EQ(t.field1.value_or("-"), "C2 connected");
    EXPECT_EQ(t.field2, "Tick 754, 2 s ago, updates paused");
    in.updatesPaused = false;
    EXPECT_EQ(ComputeStatusTexts(in).field2, "Tick 754, 2.3 s ago");

    in.busy = true;
    in.updatesPaused = false;
    EXPECT_EQ(ComputeStatusTexts(in).message, "Waiting for the game to respond...");
    // A failed pause or step outranks the busy text: busy is still set here, yet the error is what
    // the message shows.
    s.controlError = "Engine did not acknowledge the pause/step request";
    EXPECT_EQ(ComputeStatusTexts(in).message, "Engine did not acknowledge the pause/step request");

    // No engine has been chosen, so there is neither a reading nor a creature: field2 stays empty,
    // or holds just the pause note once updates are paused.
    EngineSnapshot several;
    several.status = SnapshotStatus::ChooseEngine;
    several.game = GameKind::Creatures3;
    in = StatusInputs{&several, false, false, false, 0};
    t = ComputeStatusTexts(in);
    EXPECT_EQ(t.field1.value_or("-"),
              "More than one C2E instance is running. Choose one from the Engine list.");
    EXPECT_EQ(t.field2, "");
    EXPECT_EQ(t.message, "No creature selected");
    in.updatesPaused = true;
    EXPECT_EQ(ComputeStatusTexts(in).field2, "Updates paused");

    EngineSnapshot other;
    other.status = SnapshotStatus::NoCreature;
    other.game = GameKind::Creatures3;
    other.gameName = "Docking Station";
    other.worldName = "Capillata";
    // With no creature, the reader's own error becomes the message, and field2 names the world
    // where the age would otherwise stand.
    other.creature.error = "No creature is selected in the game";
    t = ComputeStatusTexts(StatusInputs{&other, false, false, false, 0});
    EXPECT_EQ(t.field1.value_or("-"), "Connected to Docking Station. Creature unavailable.");
    EXPECT_EQ(t.field2, "Capillata");
    EXPECT_EQ(t.message, "No creature is selected in the game");

    // Searching replaces the connection text even though a game name is still held, and the failed
    // refresh replaces the world name in field2.
    other.searching = true;
    other.status = SnapshotStatus::RefreshFailed;
    t = ComputeStatusTexts(StatusInputs{&other, false, false, false, 0});
    EXPECT_EQ(t.field1.value_or("-"), "Looking for a running game...");
    EXPECT_EQ(t.field2, "No current creature data");

    // The second value marks a creature change in progress. It overrides the search, the failed
    // refresh, the creature error and the pause note, and it leaves field1 unset instead of giving
    // it an empty text.
    t = ComputeStatusTexts(StatusInputs{&other, true, true, false, 0});
    EXPECT_EQ(t.message, "Changing creature...");
    EXPECT_FALSE(t.field1);
    EXPECT_EQ(t.field2, "Waiting for creature data...");
}

TEST(MainWindowTexts, TitleNamesTheGame) {
    EngineSnapshot ds;
    ds.game = GameKind::Creatures3;
    ds.gameName = "Docking Station";
    // The snapshot's game name is used when its game is the target. Otherwise, and also without a
    // snapshot or with an empty name, the title falls back to the target's own name.
    EXPECT_EQ(WindowTitle(&ds, TargetGame::Creatures3), "Quorlin - Docking Station");
    EXPECT_EQ(WindowTitle(&ds, TargetGame::Creatures2),
              "Quorlin - Creatures 2"); // a snapshot of another game
    EXPECT_EQ(WindowTitle(nullptr, TargetGame::Creatures1), "Quorlin - Creatures 1");
    ds.gameName.clear();
    EXPECT_EQ(WindowTitle(&ds, TargetGame::Creatures3), "Quorlin - Creatures 3 / Docking Station");
}

TEST(MainWindowControls, GameButtonsFollowTheSnapshotTheTargetAndTheFrame) {
    // The base for the other snapshots. They are copies that differ in the pause state or in
    // having no creature, so a changed button can be traced to that one difference.
    EngineSnapshot paused;
    paused.status = SnapshotStatus::CreatureData;
    paused.paused = true;
    paused.creature.valid = true;
    paused.creature.uniqueId = 4204;
    EngineSnapshot running = paused;
    running.paused = false;
    EngineSnapshot unknown = paused; // the game has not said whether it is paused
    unknown.paused.reset();
    EngineSnapshot noCreature = paused;
    noCreature.status = SnapshotStatus::NoCreature;
    noCreature.creature.valid = false;
    struct Case {
        const char* name;
        // As the case names tell, the third value in the table's braces marks a stale snapshot,
        // the fourth a busy game and the sixth a capable build; those left out keep their
        // defaults.
        ControlInputs in;
        bool pause, step, showShown, show;
        const char* label;
    };
    // Pausing needs a known pause state; stepping also needs the game to be paused and, for
    // Creatures 2, a capable build. Busy blocks these two but not showing in the game, while stale
    // blocks all three. Losing the creature disables showing alone.
    const Case cases[] = {
        {"no snapshot", {nullptr, TargetGame::Creatures3}, false, false, true, false, "Pause game"},
        {"C3 running", {&running, TargetGame::Creatures3}, true, false, true, true, "Pause game"},
        {"C3 paused", {&paused, TargetGame::Creatures3}, true, true, true, true, "Resume game"},
        {"C3 pause unknown", {&unknown, TargetGame::Creatures3}, false, false, true, true, "Pause game"},
        {"C3 busy", {&paused, TargetGame::Creatures3, false, true}, false, false, true, true, "Resume game"},
        {"C3 stale", {&paused, TargetGame::Creatures3, true}, false, false, true, false, "Resume game"},
        {"C3 no creature", {&noCreature, TargetGame::Creatures3}, true, true, true, false, "Resume game"},
        {"C2 paused, build capable",
         {&paused, TargetGame::Creatures2, false, false, false, true},
         true,
         true,
         true,
         true,
         "Resume game"},
        {"C2 paused, older build", {&paused, TargetGame::Creatures2}, true, false, true, true, "Resume game"},
        {"C1 paused",
         {&paused, TargetGame::Creatures1, false, false, false, true},
         false,
         false,
         false,
         false,
         "Resume game"},
    };
    for (const Case& c : cases) {
        const ControlStates s = ComputeControlStates(c.in);
        EXPECT_EQ(s.pauseEnabled, c.pause) << c.name;
        EXPECT_EQ(s.stepEnabled, c.step) << c.name;
        EXPECT_EQ(s.showInGameShown, c.showShown) << c.name;
        EXPECT_EQ(s.showInGameEnabled, c.show) << c.name;
        EXPECT_EQ(s.pauseLabel, c.label) << c.name;
        // The tip depends on the target game alone, so it stays the same when the button is
        // disabled for another reason.
        EXPECT_EQ(s.pauseTip, c.in.targetGame == TargetGame::Creatures1
                                  ? "Creatures 1 can't be paused."
                                  : "Pause or resume the game's simulation")
            << c.name;
        // Refresh belongs to paused updates, not to a paused game: it stays off here although most
        // of these snapshots are paused.
        EXPECT_FALSE(s.refreshEnabled) << c.name;
    }
    ControlInputs updatesPaused;
    updatesPaused.updatesPaused = true;
    EXPECT_TRUE(ComputeControlStates(updatesPaused).refreshEnabled);
}

// Guards the hand-written orders against the tab table. A tab added to kTabTable must also go into
// exactly one of the two delivery orders and into kThemeOrder, or this fails.
TEST(MainWindowPages, TheDeliveryOrdersHoldEachTabOfTheirDeliveryOnce) {
    std::map<TabId, int> seen;
    for (TabId id : kEverySnapshotOrder) {
        EXPECT_EQ(SpecOf(id).delivery, Delivery::EverySnapshot) << SpecOf(id).label;
        ++seen[id];
    }
    for (TabId id : kRequestDependentOrder) {
        EXPECT_EQ(SpecOf(id).delivery, Delivery::RequestDependent) << SpecOf(id).label;
        ++seen[id];
    }
    std::map<TabId, int> themed;
    for (const ThemeStep& step : kThemeOrder)
        ++themed[step.id];
    // Walking the table and not the counts is what finds a forgotten tab: looking up an id that
    // was never counted yields 0, not 1. A tab listed twice yields 2.
    for (const TabSpec& spec : kTabTable) {
        EXPECT_EQ(seen[spec.id], 1) << spec.label;
        EXPECT_EQ(themed[spec.id], 1) << spec.label;
    }
}

TEST(MainWindowTexts, TheProgramIsVersion204) {
    // Raising the version means changing this text too. The STREQ form compares the characters; a
    // plain comparison of the two literals would compare addresses.
    EXPECT_STREQ(QUORLIN_VERSION, "2.0.4");
}
