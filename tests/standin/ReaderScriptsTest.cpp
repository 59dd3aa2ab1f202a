// The scripts a Creatures 3 / Docking Station reader sends, run by the stand-in against its world, and
// their replies read with the engine's field cursor and dump parsers.

#include "standin/ReaderScripts.h"
#include "standin/C3CaosRunner.h"
#include "standin/ReplyChecks.h"

#include "engine/c3/C3CreatureSnapshot.h"
#include "engine/model/FieldCursor.h"
#include "labels/Catalogue.h"

#include <gtest/gtest.h>

namespace {

using namespace StandinTest;
using Standin::World;
using Standin::WorldConfig;
using Standin::WorldFault;

// Paused, so that the tick stays where it is between scripts and an identity taken from one reply
// still passes the guard in the next. A community edition of 0 stands for the plain game.
WorldConfig Config(std::int32_t communityEdition = 0) {
    WorldConfig config;
    config.paused = true;
    config.communityEdition = communityEdition;
    return config;
}

// A world and the runner that works on it. Tests also read and change the world directly between
// scripts, and the next script sees the change.
struct Game {
    explicit Game(WorldConfig config = Config(), WorldFault fault = {})
        : world(std::move(config)), runner(Standin::MakeC3CaosRunner(world, std::move(fault))) {}

    Standin::ScriptResult Run(const std::string& script) { return runner->Run(script); }

    // Runs a discovery and parses its reply. Problems are reported with EXPECT, because
    // GoogleTest's ASSERT macros can't be used in a function that returns a value; on a failure
    // the caller still gets whatever was filled in.
    Discovery Discover(const Identity* pinned = nullptr) {
        const Standin::ScriptResult result = Run(DiscoveryScript(pinned));
        EXPECT_EQ(result.status, 0) << result.reply;
        Discovery discovery;
        std::string error;
        EXPECT_TRUE(ParseDiscovery(result.reply, discovery, error)) << error;
        return discovery;
    }

    // Declared before the runner, because members are built in the order of their declaration and
    // the runner is made from this world. It is also destroyed after the runner.
    World world;
    std::unique_ptr<Standin::ScriptRunner> runner;
};

// Takes the tick along with the names and the unid, so the guard accepts the world from the moment
// of this discovery onwards.
Identity Of(const Discovery& discovery) {
    return Identity{discovery.world, discovery.moniker, discovery.unid, discovery.tick};
}

// Checks the reply's fields first, then works out the size of the brain from the dump sizes alone.
TEST(ReaderScripts, DiscoveryListsTheRosterAndTheSelectedCreaturesBrain) {
    Game game;
    const Discovery discovery = game.Discover();
    EXPECT_EQ(discovery.world, "Standin World");
    EXPECT_EQ(discovery.game, "Docking Station");
    EXPECT_EQ(discovery.paused, 1);
    EXPECT_EQ(discovery.communityEdition, 0);
    EXPECT_EQ(discovery.tick, 1000);
    ASSERT_EQ(discovery.roster.size(), 3u);
    EXPECT_EQ(discovery.roster[0].name, "Alba");
    for (const RosterEntry& entry : discovery.roster) {
        EXPECT_GT(entry.unid, 0);
        EXPECT_EQ(entry.moniker.size(), 32u) << entry.moniker;
    }
    // The guard tells creatures apart by moniker as well as by unid, so two creatures may not
    // share one.
    EXPECT_NE(discovery.roster[0].moniker, discovery.roster[1].moniker);
    EXPECT_FALSE(discovery.none);
    EXPECT_EQ(discovery.moniker, discovery.roster[0].moniker);
    EXPECT_EQ(discovery.unid, discovery.roster[0].unid);
    EXPECT_EQ(discovery.specification.version, 1);
    ASSERT_EQ(discovery.specification.lobeDumpSizes.size(), 15u);
    ASSERT_EQ(discovery.specification.tractDumpSizes.size(), 30u);
    std::uint64_t neurons = 0;
    for (const std::uint64_t size : discovery.specification.lobeDumpSizes) {
        // A lobe dump is a fixed 561 bytes and 40 for each neuron, so 640 neurons take 26161. The
        // remainder is checked because the division below would otherwise round a wrong size down
        // unnoticed.
        ASSERT_EQ((size - 561) % 40, 0u);
        neurons += (size - 561) / 40;
    }
    EXPECT_EQ(neurons, 992u);
    std::uint64_t dendrites = 0;
    for (const std::uint64_t size : discovery.specification.tractDumpSizes) {
        // Tract dumps follow the same pattern, with 553 fixed bytes and 44 for each dendrite.
        dendrites += (size - 553) / 44;
    }
    EXPECT_GT(dendrites, 5000u);
}

// Each wrong identity differs from the good one in a single field, so a failure points at the test
// in the script that let it through.
TEST(ReaderScripts, PinnedDiscoveryFindsThatCreatureOrAnswersNone) {
    Game game;
    const Discovery first = game.Discover();
    // The third creature is used because the world selects the first: finding it shows that the
    // pin decides and not the selection.
    Identity pinned{first.world, first.roster[2].moniker, first.roster[2].unid, first.tick};
    EXPECT_EQ(game.Discover(&pinned).unid, first.roster[2].unid);

    Identity wrongMoniker = pinned;
    wrongMoniker.moniker = first.roster[1].moniker;
    EXPECT_TRUE(game.Discover(&wrongMoniker).none);
    Identity wrongWorld = pinned;
    wrongWorld.world = "Elsewhere";
    EXPECT_TRUE(game.Discover(&wrongWorld).none);
    Identity notACreature = pinned;
    // The first agent in the world's map is in the world but is no creature, so the script stops
    // at its crea test, before names are compared.
    notACreature.unid = static_cast<std::int32_t>(game.world.agents.begin()->first);
    EXPECT_TRUE(game.Discover(&notACreature).none);

    // Once the creature is removed, agnt finds nothing and the outermost block answers. The roster
    // drops from three to two.
    ASSERT_EQ(game.Run("kill agnt " + std::to_string(pinned.unid)).status, 0);
    const Discovery after = game.Discover(&pinned);
    EXPECT_TRUE(after.none);
    EXPECT_EQ(after.roster.size(), 2u);
}

// The whole reply can be compared here because it holds no moniker and no dump. The enum finds
// nobody, so the end of the roster follows the tick at once, and norn gives a null target.
TEST(ReaderScripts, EmptyWorldAnswersNone) {
    WorldConfig config = Config();
    config.creatures = 0;
    Game game(config);
    const Standin::ScriptResult result = game.Run(DiscoveryScript());
    EXPECT_EQ(result.reply, "QLDISC3|13:Standin World15:Docking Station1|0|1000|ENDROSTER|NONE");
}

TEST(ReaderScripts, StateReplyHoldsCoreStateLobesAndTracts) {
    Game game;
    const Discovery discovery = game.Discover();
    // The first tract, one in the middle and the last of the 30. The same list goes to the parser,
    // which has to know which dumps to expect.
    const std::vector<int> tracts = {0, 11, 29};
    const Standin::ScriptResult result = game.Run(StateScript(Of(discovery), 15, false, false, tracts));
    ASSERT_EQ(result.status, 0) << result.reply;
    StateReply state;
    std::string error;
    ASSERT_TRUE(ParseStateReply(result.reply, discovery.specification, tracts, state, error)) << error;
    ASSERT_EQ(state.lobes.size(), 15u);
    EXPECT_EQ(state.lobes[11].token, "comb");
    EXPECT_EQ(state.lobes[11].neurons.size(), 640u);
    ASSERT_EQ(state.tracts.size(), 3u);
    EXPECT_EQ(state.tracts[0].dendrites.size(), 160u);

    Catalogue catalogue;
    CreatureSnapshot creature;
    // The parsed reply keeps the core fields apart from the dumps, and they go through the
    // engine's own snapshot parser.
    FieldCursor core(state.core);
    ASSERT_TRUE(ParseC3CreatureSnapshot(core, catalogue, creature, error)) << error << "\n" << state.core;
    EXPECT_EQ(creature.worldName, "Standin World");
    EXPECT_EQ(creature.uniqueId, discovery.unid);
    EXPECT_EQ(creature.worldTick, 1000);
    EXPECT_TRUE(creature.paused);
    EXPECT_TRUE(creature.hasTarget);
    EXPECT_TRUE(creature.carrying);
    EXPECT_FALSE(creature.dead);
    // The attention and decision fields are read by attn and decn, the winners from the dumps of
    // lobes 12 and 13. Agreement shows that both parts of the reply describe the same state.
    EXPECT_EQ(creature.attention, state.lobes[12].winner);
    EXPECT_EQ(creature.decision, state.lobes[13].winner);
}

// The third creature has neither a target nor a carried agent, which sends both agent blocks
// through their else branch.
TEST(ReaderScripts, StateOfACreatureWithoutTargetOrCarriedAgent) {
    Game game;
    const Discovery first = game.Discover();
    Identity third{first.world, first.roster[2].moniker, first.roster[2].unid, first.tick};
    const Discovery discovery = game.Discover(&third);
    // No lobes and no tracts are asked for, so the reply is plain text and the closing marks stand
    // next to each other.
    const Standin::ScriptResult result = game.Run(StateScript(third, 0, false, false));
    ASSERT_EQ(result.status, 0) << result.reply;
    const std::string end = "ENDCORE|ENDQLSNAP1";
    // Has to stop the test when the reply is too short, because the subtraction below is unsigned
    // and would wrap to a huge position.
    ASSERT_GE(result.reply.size(), end.size());
    EXPECT_EQ(result.reply.substr(result.reply.size() - end.size()), end);
    // No iitt, nothing held: both blocks answer zeros and so do va97 and va98.
    EXPECT_NE(result.reply.find("0|0|0|0|"), std::string::npos);
    Catalogue catalogue;
    CreatureSnapshot creature;
    std::string error;
    // Cuts the ten characters of ENDQLSNAP1 and leaves ENDCORE| as the end of the core.
    FieldCursor core(std::string_view(result.reply).substr(0, result.reply.size() - 10));
    ASSERT_TRUE(ParseC3CreatureSnapshot(core, catalogue, creature, error)) << error;
    EXPECT_FALSE(creature.hasTarget);
    EXPECT_FALSE(creature.carrying);
    EXPECT_EQ(creature.targetAgent, 0);
    (void)discovery;
}

// The guard has to turn down a script whose identity no longer fits, whichever part is wrong and
// whether the script reads state or gives a command.
TEST(ReaderScripts, GuardAnswersChangedForAReloadedWorldOrAnotherCreature) {
    Game game;
    const Discovery discovery = game.Discover();
    Identity later = Of(discovery);
    // One tick ahead of the paused world: the guard asks for 1001 or later and finds 1000, just as
    // after a reload of an earlier save.
    later.tick += 1;
    EXPECT_EQ(game.Run(StateScript(later, 15, false, false)).reply, "QLCHANGED1");
    Identity wrong = Of(discovery);
    // The unid still finds the first creature, so the moniker is the part that fails.
    wrong.moniker = discovery.roster[1].moniker;
    EXPECT_EQ(game.Run(StateScript(wrong, 15, false, false)).reply, "QLCHANGED1");
    Identity gone = Of(discovery);
    gone.unid = 77;
    EXPECT_EQ(game.Run(SetChemicalScript(gone, 4, "0.5")).reply, "QLCHANGED1");
}

// What a game supports is learnt by asking. A game without invo ends the probe with a non-zero
// status, so the caller has to look at the status before the reply.
TEST(ReaderScripts, ProbesOfACommunityEdition) {
    Game plain;
    const Identity plainCreature = Of(plain.Discover());
    EXPECT_NE(plain.Run(InvoProbe(plainCreature)).status, 0);

    Game community(Config(6));
    const Discovery discovery = community.Discover();
    EXPECT_EQ(discovery.communityEdition, 6);
    const Identity creature = Of(discovery);
    const Standin::ScriptResult invo = community.Run(InvoProbe(creature));
    EXPECT_EQ(invo.status, 0);
    EXPECT_EQ(invo.reply, "QLCAP1|-1|END");
    // A community edition answers the monitor probe with its monitor session, none yet.
    const Standin::ScriptResult monitor = community.Run(MonitorProbe(creature));
    EXPECT_EQ(monitor.status, 0);
    EXPECT_EQ(monitor.reply, "QLMONCAP1|0|END");
    const Standin::ScriptResult state = community.Run(StateScript(creature, 15, true, true));
    EXPECT_EQ(state.status, 0) << state.reply;

    // The same edition number with invo switched off fails the probe, so the number alone doesn't
    // tell whether invo can be used.
    WorldConfig noInvo = Config(6);
    noInvo.invo = false;
    Game withoutInvo(noInvo);
    EXPECT_NE(withoutInvo.Run(InvoProbe(Of(withoutInvo.Discover()))).status, 0);
}

// The world starts paused, so the first toggle sets it running and the second pauses it again.
TEST(ReaderScripts, PauseToggleAndStep) {
    Game game;
    EXPECT_EQ(game.Run(PauseToggleScript()).reply, "QLCONTROL1|0|END");
    EXPECT_FALSE(game.world.paused);
    EXPECT_EQ(game.Run(PauseToggleScript()).reply, "QLCONTROL1|1|END");
    // Sets the world running before the step, to show that StepScript pauses it, moves it by
    // exactly one tick and leaves it paused.
    game.Run(PauseToggleScript());
    const std::int32_t tick = game.world.tick;
    EXPECT_EQ(game.Run(StepScript()).reply, "QLCONTROL1|1|END");
    EXPECT_EQ(game.world.tick, tick + 1);
    EXPECT_TRUE(game.world.paused);
}

TEST(ReaderScripts, SetNeuronStateAndChemical) {
    Game game;
    const Discovery discovery = game.Discover();
    const Identity creature = Of(discovery);
    EXPECT_EQ(game.Run(SetNeuronScript(creature, 13, 2, 5, "1.0")).reply, "QLCMD1|1|END");
    Standin::Creature& body = *game.world.FindCreature(static_cast<std::uint32_t>(discovery.unid));
    // Read from the world itself, because the command's reply is a fixed text that holds no value.
    EXPECT_EQ(body.brain.lobes[13].neurons[2].states[5], 1.0f);
    // The order 0.5, 0.0, 1.0 matters. The chem command adds, so without the emptying step in the
    // script the second reply would still be 0.500000.
    EXPECT_EQ(game.Run(SetChemicalScript(creature, 35, "0.5")).reply, "QLCMD1|0.500000|END");
    EXPECT_EQ(game.Run(SetChemicalScript(creature, 35, "0.0")).reply, "QLCMD1|0.000000|END");
    EXPECT_EQ(game.Run(SetChemicalScript(creature, 35, "1.0")).reply, "QLCMD1|1.000000|END");
    // A neuron the lobe does not have is the engine's error, not a guess.
    EXPECT_NE(game.Run(SetNeuronScript(creature, 13, 14, 0, "0.5")).status, 0);
    Identity older = creature;
    // The guard only asks for a tick at or after the identity's, so 0 passes in a world at 1000.
    older.tick = 0; // a command made from a snapshot of a negative tick
    EXPECT_EQ(game.Run(SetChemicalScript(older, 35, "0.25")).reply, "QLCMD1|0.250000|END");
    Identity gone = creature;
    gone.unid += 1000;
    EXPECT_EQ(game.Run(SetChemicalScript(gone, 35, "0.25")).reply, "QLCHANGED1");
}

// The replies tell three cases apart: moved, outside the map and agent gone.
TEST(ReaderScripts, CameraCommands) {
    Game game;
    EXPECT_EQ(game.Run(CameraToPositionScript(500, 600)).reply, "QLCMD1|1|END");
    EXPECT_EQ(game.world.cameraX, 500);
    EXPECT_EQ(game.Run(CameraToPositionScript(9000, 600)).reply, "QLCMD1|2|END");
    const std::uint32_t creature = game.world.selected;
    EXPECT_EQ(game.Run(CameraToAgentScript(creature)).reply, "QLCMD1|1|END");
    // 0 means that none was found. The loop keeps the last agent whose position lies in no
    // metaroom.
    std::uint32_t offMap = 0;
    for (const auto& [id, agent] : game.world.agents) {
        if (game.world.MetaroomAt(agent.x, agent.y) < 0) {
            offMap = id;
        }
    }
    ASSERT_NE(offMap, 0u);
    EXPECT_EQ(game.Run(CameraToAgentScript(offMap)).reply, "QLCMD1|2|END");
    // The same agent gives 2 while it stands off the map and 0 once it is removed, so a missing
    // agent isn't reported as a bad position.
    game.world.Remove(offMap);
    EXPECT_EQ(game.Run(CameraToAgentScript(offMap)).reply, "QLCMD1|0|END");
}

// The fault waits for the first script that holds QLDISC3| and kills the creature after it. The
// guard still passes, since the body keeps its unid and moniker, so the state reply can report the
// death.
TEST(ReaderScripts, DeadCreatureStaysUntilItsBodyIsRemoved) {
    Game game(Config(), WorldFault{WorldFault::Action::Kill, 1, "QLDISC3|"});
    const Discovery discovery = game.Discover();
    const Standin::ScriptResult state = game.Run(StateScript(Of(discovery), 15, false, false));
    ASSERT_EQ(state.status, 0) << state.reply;
    StateReply parts;
    std::string error;
    ASSERT_TRUE(ParseStateReply(state.reply, discovery.specification, {}, parts, error)) << error;
    Catalogue catalogue;
    CreatureSnapshot creature;
    FieldCursor core(parts.core);
    ASSERT_TRUE(ParseC3CreatureSnapshot(core, catalogue, creature, error)) << error;
    EXPECT_TRUE(creature.dead);
    // The dead creature is still the selected one, and discovery finds it under the same unid.
    const Discovery again = game.Discover();
    EXPECT_FALSE(again.none);
    EXPECT_EQ(again.unid, discovery.unid);
}

// One change to the world and what a reader sees of it, first through the guard and then through a
// new discovery.
struct FaultCase {
    WorldFault::Action action;
    bool stateChanged;    // the state script after the first discovery answers QLCHANGED1
    bool rediscoveryNone; // the next unpinned discovery finds no creature
};

// Each case gets its own game, where the fault strikes between the discovery and the state script.
// Kill and SelectNext leave the guard content: the creature is still there, and the guard finds it
// by unid and not through the selection.
TEST(ReaderScripts, WorldFaultsBetweenTwoScripts) {
    const FaultCase cases[] = {
        {WorldFault::Action::Remove, true, true},       {WorldFault::Action::Replace, true, false},
        {WorldFault::Action::Reload, true, false},      {WorldFault::Action::OtherWorld, true, false},
        {WorldFault::Action::SelectNext, false, false}, {WorldFault::Action::Kill, false, false},
    };
    for (const FaultCase& c : cases) {
        Game game(Config(), WorldFault{c.action, 1, "QLDISC3|"});
        const Discovery discovery = game.Discover();
        const Standin::ScriptResult state = game.Run(StateScript(Of(discovery), 15, false, false));
        EXPECT_EQ(state.reply == "QLCHANGED1", c.stateChanged) << static_cast<int>(c.action);
        const Discovery again = game.Discover();
        EXPECT_EQ(again.none, c.rediscoveryNone) << static_cast<int>(c.action);
        // Both put the world at an earlier tick, and the guard's tick test relies on that.
        if (c.action == WorldFault::Action::Reload || c.action == WorldFault::Action::OtherWorld) {
            EXPECT_LT(again.tick, discovery.tick);
        }
        // The new creature takes over the old unid, so an identity made of the unid alone would
        // accept the wrong creature. The moniker is what differs.
        if (c.action == WorldFault::Action::Replace) {
            EXPECT_EQ(again.unid, discovery.unid);
            EXPECT_NE(again.moniker, discovery.moniker);
        }
        // The discovery isn't pinned, so it follows the selection to the next creature.
        if (c.action == WorldFault::Action::SelectNext) {
            EXPECT_NE(again.unid, discovery.unid);
        }
    }
}

// Without the repeat flag the fault replaces the second answer and nothing after it: a, then
// QLCHANGED1, then c.
TEST(ReaderScripts, ChangedFaultAnswersTheChosenScript) {
    Game game(Config(), WorldFault{WorldFault::Action::Changed, 2, ""});
    EXPECT_EQ(game.Run("outs \"a\"").reply, "a");
    EXPECT_EQ(game.Run("outs \"b\"").reply, "QLCHANGED1");
    EXPECT_EQ(game.Run("outs \"c\"").reply, "c");
}

// The count covers only scripts that hold QLSTATE1|, so the discovery before them doesn't use it
// up. The first state script runs, the second and third are answered with QLCHANGED1, and a later
// discovery runs as usual.
TEST(ReaderScripts, RepeatedFaultAnswersEveryLaterChosenScript) {
    Game game(Config(), WorldFault{WorldFault::Action::Changed, 2, "QLSTATE1|", true});
    const Identity creature = Of(game.Discover());
    EXPECT_NE(game.Run(StateScript(creature, 15, false, false)).reply, "QLCHANGED1");
    EXPECT_EQ(game.Run(StateScript(creature, 15, false, false)).reply, "QLCHANGED1");
    EXPECT_EQ(game.Run(StateScript(creature, 15, false, false)).reply, "QLCHANGED1");
    EXPECT_NE(game.Run(DiscoveryScript()).reply, "QLCHANGED1");
}

// The discovery script as a reader sends it, line for line.
TEST(ReaderScripts, LiteralDiscoveryScript) {
    // Written out in full so that a change in the helpers can't slip through: the other tests
    // build their scripts with the same helpers and would change along with them. The text ends
    // with a line feed, as Lines adds by default.
    const std::string script = R"(outs "QLDISC3|"
sets va90 wnam
outv strl va90 outs ":" outs va90
sets va90 gnam
outv strl va90 outs ":" outs va90
outv paws outs "|"
outv eame "engine_community_edition" outs "|"
outv wtik outs "|"
enum 4 0 0
doif crea targ = 1
outs "ENTRY|"
sets va90 gtos 0
outv strl va90 outs ":" outs va90
sets va90 hist name gtos 0
outv strl va90 outs ":" outs va90
outv unid outs "|"
endi
next
outs "ENDROSTER|"
targ norn
doif targ <> null
outs "CREATURE|"
sets va90 gtos 0
outv strl va90 outs ":" outs va90
outv unid outs "|"
brn: dmpb
else
outs "NONE"
endi
)";
    EXPECT_EQ(script, DiscoveryScript());
    Game game;
    const Standin::ScriptResult result = game.Run(script);
    ASSERT_EQ(result.status, 0) << result.reply;
    const std::string& moniker = game.world.FindCreature(game.world.selected)->moniker;
    const std::string id = std::to_string(game.world.selected);
    // Read in order: two counted texts, the pause flag, the community edition and the tick, then
    // the first roster entry with its moniker, name and unid. Counted text has no separator after
    // it, so the unid stands right behind Alba.
    EXPECT_EQ(result.reply.rfind("QLDISC3|13:Standin World15:Docking Station1|0|1000|ENTRY|32:" + moniker +
                                     "4:Alba" + id + "|ENTRY|",
                                 0),
              0u);
    // The 15 belongs to the brain dump, which starts right after the bar that ends the unid.
    const std::string creature = "ENDROSTER|CREATURE|32:" + moniker + id + "|15";
    EXPECT_NE(result.reply.find(creature), std::string::npos);
    // The null is added as a one-character string, because a literal that starts with a null would
    // become an empty std::string.
    const std::string trailer = std::string(1, '\0') + "END DUMP V1.1";
    EXPECT_EQ(result.reply.substr(result.reply.size() - trailer.size()), trailer);
}

// The edition is set to 3 because the plain game fails the invo probe.
TEST(ReaderScripts, LiteralGuardedProbeAndControlScripts) {
    Game game(Config(3));
    const Discovery discovery = game.Discover();
    const std::string id = std::to_string(discovery.unid);
    // Holds the guard's two open blocks, the probe's body and the two else branches that close
    // them, with the tick of 1000 from the discovery.
    const std::string probe = "seta va99 agnt " + id + "\ntarg va99\ndoif targ <> null\ndoif gtos 0 = \"" +
                              discovery.moniker + "\" and wnam = \"Standin World\" and unid = " + id +
                              " and wtik >= 1000\nouts \"QLCAP1|\"\noutv invo outs \"|END\"\nelse\nouts "
                              "\"QLCHANGED1\"\nendi\nelse\nouts \"QLCHANGED1\"\nendi\n";
    EXPECT_EQ(probe, InvoProbe(Of(discovery)));
    EXPECT_EQ(game.Run(probe).reply, "QLCAP1|-1|END");
    // Ends without a line feed, unlike the probe above and the camera script below.
    const std::string step = "dbg: paws\ndbg: tock\nouts \"QLCONTROL1|\"\noutv paws outs \"|END\"";
    EXPECT_EQ(step, StepScript());
    EXPECT_EQ(game.Run(step).reply, "QLCONTROL1|1|END");
    const std::string camera = "doif gmap 120 340 <> -1\ncmrp 120 340 1\nouts \"QLCMD1|1|END\"\nelse\nouts "
                               "\"QLCMD1|2|END\"\nendi\n";
    EXPECT_EQ(camera, CameraToPositionScript(120, 340));
    EXPECT_EQ(game.Run(camera).reply, "QLCMD1|1|END");
}

// Dump sizes depend on the version and on the size form, while the brain stays the same. Lobe 0
// has 20 neurons: version 1.0 gives 160 + 40 x 20 = 960 bytes.
TEST(ReaderScripts, DumpVersionAndCompactSizes) {
    WorldConfig config = Config();
    config.dumpVersion = StandinDumps::DumpVersion::V1_0;
    Game old(config);
    const Discovery discovery = old.Discover();
    EXPECT_EQ(discovery.specification.version, 0);
    EXPECT_EQ(discovery.specification.lobeDumpSizes[0], 160u + 40u * 20u);
    const Standin::ScriptResult state = old.Run(StateScript(Of(discovery), 15, false, false, {3}));
    StateReply parts;
    std::string error;
    EXPECT_TRUE(ParseStateReply(state.reply, discovery.specification, {3}, parts, error)) << error;

    // The first game took its own copy of the config, so changing it here affects only the next
    // one.
    config.dumpVersion = StandinDumps::DumpVersion::V1_1;
    config.sizeForm = StandinDumps::SizeForm::Compact;
    Game compact(config);
    // The compact form counts 9 for each of the 20 neurons, which gives 332.
    EXPECT_EQ(compact.Discover().specification.lobeDumpSizes[0], 152u + 9u * 20u);
}

// One creature with 64 lobes, 64000 neurons in all. The size formulas of the first test still
// hold: 20000 dendrites make a tract dump of 880553 bytes.
TEST(ReaderScripts, LargeBrainForBenchmarks) {
    WorldConfig config = Config();
    config.brain = Standin::BrainSize::Large;
    config.creatures = 1;
    Game game(config);
    const Discovery discovery = game.Discover();
    ASSERT_EQ(discovery.specification.lobeDumpSizes.size(), 64u);
    std::uint64_t neurons = 0;
    for (const std::uint64_t size : discovery.specification.lobeDumpSizes) {
        neurons += (size - 561) / 40;
    }
    EXPECT_EQ(neurons, 64000u);
    EXPECT_EQ((discovery.specification.tractDumpSizes[0] - 553) / 44, 20000u);
    // The lobe count passed here has to be the 64 of the specification, since the script asks for
    // lobes by number from 0 and the parser goes by the specification.
    const Standin::ScriptResult state = game.Run(StateScript(Of(discovery), 64, false, false, {0}));
    StateReply parts;
    std::string error;
    ASSERT_TRUE(ParseStateReply(state.reply, discovery.specification, {0}, parts, error)) << error;
    EXPECT_EQ(parts.tracts[0].dendrites.size(), 20000u);
}

// The probe is a single line, which shows that commands can be separated by spaces as well as by
// line feeds. A change in one of its three values is enough for the first check.
TEST(ReaderScripts, DrivesChemicalsAndNeuronsChangeOverTime) {
    Game game;
    const std::string probe = "targ norn outv driv 3 outs \"|\" outv chem 40 outs \"|\" outv tage";
    const std::string before = game.Run(probe).reply;
    const std::string dumpBefore = game.Run("targ norn brn: dmpl 11").reply;
    // The world is paused, so it is moved by calling Tick directly, which works all the same.
    for (int i = 0; i < 20; ++i) {
        game.world.Tick();
    }
    EXPECT_NE(game.Run(probe).reply, before);
    EXPECT_NE(game.Run("targ norn brn: dmpl 11").reply, dumpBefore);
}

} // namespace
