// The stand-in's Creatures 1 dialect against a small world in process: the variables, the world's
// values and clock, the creature's values, names with their escapes, the overview table, the engine's
// limits, and the monitor commands of build 6 and later.

#include "standin/classic/Dialects.h"
#include "standin/classic/c1/C1Macro.h"
#include "standin/classic/c1/C1World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Standin::Classic;

// A world and the dialect made for the same build number. Each test makes its own, so nothing a
// macro changes is carried into the next test.
struct C1World {
    explicit C1World(int build, C1Options options = {})
        : world(Config(build, options)), dialect(MakeC1Dialect(build)) {
        // The options are used twice: on the configuration before the world exists, and here on
        // the finished world. Both calls must get the same ones.
        PrepareC1World(world, options);
    }
    static WorldConfig Config(int build, const C1Options& options) {
        WorldConfig config;
        config.build = build;
        // The clock test counts on this tick: ten ticks on from it is 710, and a reload goes back
        // from there to 0.
        config.startTick = 700;
        // Two creatures are what the handle count and the overview table's single '&' below rest
        // on.
        config.creatures = 2;
        ConfigureC1World(config, options);
        return config;
    }
    MacroOutcome Run(const std::string& macro) { return RunC1Macro(macro, dialect, world); }
    // Expects the macro to run to its end. A failure is recorded with the macro's text, but the
    // reply is still returned and the test goes on; tests that want a failure call Run instead.
    std::string Reply(const std::string& macro) {
        const MacroOutcome outcome = Run(macro);
        EXPECT_EQ(outcome.kind, MacroOutcome::Kind::Ran) << macro << ": " << outcome.reply;
        return outcome.reply;
    }
    std::int32_t Selected() const { return world.selected; }
    // Needs a selected creature that still exists, since the found pointer is dereferenced at
    // once.
    Creature& SelectedCreature() { return *world.FindCreature(world.selected); }

    World world;
    Dialect dialect;
};

TEST(C1Dialect, VariablesAndFlow) {
    C1World game(5);
    // setv copies the value: var0 becomes 3 + 4 = 7, var2 takes 7 and drops to -3, and var0 still
    // answers 7. A bar separates the outputs.
    EXPECT_EQ(game.Reply("setv var0 3,addv var0 4,setv var2 var0,subv var2 10,dde: putv var0,dde: putv var2"),
              "7|-3");
    EXPECT_EQ(game.Reply("setv var1 2,doif var1 ge 2,dde: puts [ge],endi,doif var1 ne 2,dde: puts [ne],else,"
                         "dde: puts [eq],endi"),
              "ge|eq");
    // Creatures only, each once, in unid order; targ is nothing afterwards.
    const std::string handles = game.Reply("enum 4 0 0,dde: putv targ,next,dde: putv targ");
    // Two handles and the final targ make three values, hence two bars.
    EXPECT_EQ(std::count(handles.begin(), handles.end(), '|'), 2);
    EXPECT_EQ(handles.substr(handles.rfind('|')), "|0");
}

TEST(C1Dialect, TheReadersPreambleFindsACreatureOrAnswersGone) {
    C1World game(5);
    const std::string id = Decimal(game.Selected());
    // The loop notes the handle in var0 only when it meets the creature, so targ is never set to
    // one that is gone. The last doif is left open on purpose: each macro below closes it with its
    // own else and endi.
    const std::string preamble =
        "setv var0 0,enum 4 0 0,doif targ eq " + id + ",setv var0 targ,endi,next,doif var0 ne 0,targ var0,";
    EXPECT_EQ(game.Reply(preamble + "dde: getb monk,else,dde: puts [QLC1GONE],endi"),
              C1MonikerText(game.SelectedCreature().moniker));
    // No creature here has the handle 5, so var0 stays 0 and the else branch answers.
    EXPECT_EQ(
        game.Reply("setv var0 0,enum 4 0 0,doif targ eq 5,setv var0 targ,endi,next,doif var0 ne 0,targ var0,"
                   "dde: getb monk,else,dde: puts [QLC1GONE],endi"),
        "QLC1GONE");
}

TEST(C1Dialect, MonikersAreFourCapitalLetters) {
    EXPECT_EQ(C1MonikerText(0), "AAAA");
    // The lowest byte comes first, and each byte counts on from A: 4, 3, 2, 1 give E, D, C, B.
    // Counting wraps after 26 letters, so 255 = 9 * 26 + 21 gives V.
    EXPECT_EQ(C1MonikerText(0x01020304u), "EDCB");
    EXPECT_EQ(C1MonikerText(0xFFFFFFFFu), "VVVV");
}

TEST(C1Dialect, CreatureValues) {
    C1World game(5);
    Creature& creature = game.SelectedCreature();
    // With all other drives at 0, drive 9 is the single highest, which makes the answer of drv!
    // certain.
    creature.drives.assign(16, 0);
    creature.drives[9] = 200;
    creature.chemicals[4] = 77;
    const std::string id = Decimal(game.Selected());
    EXPECT_EQ(game.Reply("targ " + id +
                         ",dde: putv drv!,dde: putv driv 9,dde: putv chem 4,dde: putv fmly,"
                         "dde: putv cage,dde: putv dead"),
              "9|200|77|4|" + Decimal(creature.stage) + "|0");
    // chem adds to the level and holds it within 0 to 255: 77 - 100 ends at 0, and 0 + 300 at 255.
    EXPECT_EQ(game.Reply("targ " + id + ",chem 4 -100,dde: putv chem 4,chem 4 300,dde: putv chem 4"),
              "0|255");
    // The attended object answers for its own classifier and category.
    const std::string attention =
        game.Reply("targ " + id + ",setv var1 attn,targ var1,dde: putv neid,dde: putv targ");
    // The first field is skipped; the second shows that targ really moved to the attended object.
    EXPECT_EQ(attention.substr(attention.find('|') + 1), Decimal(creature.attentionTarget));
    // The drives are numbered 0 to 15, so 16 is the first number out of range, and it fails the
    // macro instead of answering 0.
    EXPECT_EQ(game.Run("targ " + id + ",dde: putv driv 16").kind, MacroOutcome::Kind::Failed);
}

TEST(C1Dialect, NamesAreEscapedFromBuild6) {
    C1World old(5);
    const std::string id = Decimal(old.Selected());
    const MacroOutcome refused = old.Run("targ " + id + ",dde: mnam");
    EXPECT_EQ(refused.kind, MacroOutcome::Kind::Failed);
    EXPECT_EQ(refused.reply, "Unknown command dde: mnam");
    // The discovery macro's test keeps an old build from ever running it.
    EXPECT_EQ(old.Reply("targ " + id + ",doif vrsn ge 6,dde: mnam,endi,dde: puts [x]"), "x");

    C1World game(6);
    // The name holds both characters that need an escape. Without it, the bar in the name would
    // read as the end of a field.
    game.SelectedCreature().name = "A|b\\c";
    EXPECT_EQ(game.Reply("targ " + Decimal(game.Selected()) + ",dde: mnam"), "A\\|b\\\\c");
}

TEST(C1Dialect, OverviewTableOfEveryCreature) {
    C1World game(5);
    const std::string table = game.Reply("dde: getb ovvd");
    // The '&' stands between the records and not after the last, so two creatures give one.
    EXPECT_EQ(std::count(table.begin(), table.end(), '&'), 1);
    const std::string first = table.substr(0, table.find('&'));
    // Nine bars make ten fields to a creature.
    EXPECT_EQ(std::count(first.begin(), first.end(), '|'), 9) << first;
    // The selected creature's record comes first in this world, opening with its name and moniker.
    EXPECT_EQ(first.rfind("Alba|" + C1MonikerText(game.SelectedCreature().moniker) + "|", 0), 0u) << first;
}

TEST(C1Dialect, ClockPassesMidnight) {
    C1Options options;
    // In minutes after midnight: 1439, the last minute of the day.
    options.clockStart = 23 * 60 + 59;
    C1World game(5, options);
    EXPECT_EQ(game.Reply("dde: putv hour,dde: putv mins"), "23|59");
    // Ten ticks make one minute, just enough to carry 23:59 over to 0:00.
    for (int i = 0; i < 10; ++i)
        game.world.Tick();
    EXPECT_EQ(game.Reply("dde: putv hour,dde: putv mins"), "0|0");
    // The time follows the tick in both directions: 71 minutes before 0:00 is 22:49 of the day
    // before, so going below zero must wrap as well.
    game.world.Reload(); // from tick 710 back to 0: 71 minutes
    EXPECT_EQ(game.Reply("dde: putv hour,dde: putv mins"), "22|49");
}

TEST(C1Dialect, EngineLimits) {
    C1World game(6);
    // Commands are counted as they would run, loops unrolled. The inner loop costs 1 + 3 * 2 = 7,
    // the outer body 7 + 2 = 9, and the whole 1 + 2 * 9 = 19.
    EXPECT_EQ(C1CommandCount("reps 2,reps 3,dde: putv 1,repe,dde: putv 2,repe"), 19u);
    // A comma inside brackets belongs to the text and does not start another command.
    EXPECT_EQ(C1CommandCount("dde: puts [a,b],dde: putv 1"), 2u);
    // Just below the limit: 1 + 49999 * 2 = 99999 commands. One more round makes 100001 and is
    // refused.
    EXPECT_EQ(game.Run("reps 49999,dde: putv 1,repe").kind, MacroOutcome::Kind::Ran);
    const MacroOutcome tooMany = game.Run("reps 50000,dde: putv 1,repe");
    EXPECT_EQ(tooMany.kind, MacroOutcome::Kind::Failed);
    EXPECT_EQ(tooMany.reply, "Macro has more than 100000 commands");
    // More than a million bytes of output are cut at the engine's limit.
    const std::string sixty(60, 'x');
    // 20000 texts of 60 bytes are 1200000 bytes from only 40001 commands, so the output limit is
    // met and the command limit is not.
    EXPECT_EQ(game.Run("reps 20000,dde: puts [" + sixty + "],repe").reply.size(), kC1MaxReplyBytes);
}

TEST(C1Dialect, MonitorCommandsNeedBuild6) {
    C1World old(5);
    const std::string id = Decimal(old.Selected());
    // Each command runs in a macro of its own, since the first failure would end a shared one and
    // hide the rest.
    for (const char* command : {"dde: mmon 1", "dde: msnp", "dde: mlay", "dde: mevt", "dde: cell 0 0 0"}) {
        const MacroOutcome outcome = old.Run("targ " + id + "," + command);
        EXPECT_EQ(outcome.kind, MacroOutcome::Kind::Failed) << command;
    }
    // A reader can ask for the build and the monitor in one macro: an old build answers with a
    // marker instead of failing.
    EXPECT_EQ(old.Reply("dde: puts [QLC1BUILD],dde: putv vrsn,doif vrsn ge 6,dde: mmon 0,else,"
                        "dde: puts [QLC1UNSUPPORTED],endi"),
              "QLC1BUILD|5|QLC1UNSUPPORTED");
}

TEST(C1Dialect, MonitorReadsOfTheCreature) {
    C1Options options;
    // Adds a lobe without neurons, which the last check of this test needs; it is lobe 9, the last
    // of ten.
    options.emptyLobes = 1;
    C1World game(6, options);
    const std::string id = Decimal(game.Selected());
    const std::string layout = game.Reply("targ " + id + ",dde: mlay");
    EXPECT_EQ(layout.rfind("10|0|0|8|11|", 0), 0u) << layout;
    // The count of lobes and 13 fields for each of ten lobes are 131 fields, with 130 bars between
    // them.
    EXPECT_EQ(std::count(layout.begin(), layout.end(), '|'), 10 * 13); // the reply drops the last bar

    const std::string snapshot = game.Reply("targ " + id + ",dde: msnp,dde: puts [~QL~SNAP]");
    EXPECT_NE(snapshot.find("||~QL~SNAP"), std::string::npos); // the body ends with an empty field
    EXPECT_EQ(game.Reply("targ " + id + ",dde: cell 8 0 0").size() > 0, true);
    // A lobe without neurons has none to read.
    EXPECT_EQ(game.Run("targ " + id + ",dde: cell 9 0 0").kind, MacroOutcome::Kind::Failed);
}

TEST(C1Dialect, EventsAreDrainedOnce) {
    C1World game(6);
    const std::string id = Decimal(game.Selected());
    // With no events yet, the command still gives one empty field, so the marker follows a bar.
    EXPECT_EQ(game.Reply("targ " + id + ",dde: mevt,dde: puts [end]"), "|end");
    for (int i = 0; i < 30; ++i)
        game.world.Tick();
    const std::string events = game.Reply("targ " + id + ",dde: mevt,dde: puts [end]");
    EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 6) << events; // two each ten ticks
    // Every event ends with a line break, the last one too, so the bar comes right after it.
    EXPECT_EQ(events.substr(events.size() - 5), "\n|end");
    EXPECT_EQ(game.Reply("targ " + id + ",dde: mevt,dde: puts [end]"), "|end");
}

// The engine's chemical trace is a record of changes as they happened: a later read lists the changes
// since an earlier one in front of what the earlier read listed, and a script's change is one of them.
TEST(C1Dialect, TheChemicalTraceRecordsChangesAsTheyHappen) {
    C1World game(6);
    const std::string id = Decimal(game.Selected());
    // Reads the trace of chemical 4 as lines, newest first. Only text closed by a line break
    // counts as a line.
    const auto trace = [&] {
        std::string text = game.Reply("targ " + id + ",dde: mctx 4");
        std::vector<std::string> lines;
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    };
    // Checks a line's tick, chemical and change at its front and the fixed fields at its end,
    // leaving the fields between unchecked. The length test keeps the subtraction of 6 from
    // wrapping on a short line.
    const auto starts = [](const std::string& line, const std::string& tick, const std::string& change) {
        return line.rfind(tick + "|4|" + change + "|", 0) == 0 && line.size() > 6 &&
               line.substr(line.size() - 6) == "|2|0|0";
    };
    game.Reply("targ " + id + ",chem 4 10");
    // Running a macro does not move the clock, so this is still the tick of the change just made.
    const std::string first = Decimal(game.world.tick);
    for (int i = 0; i < 40; ++i)
        game.world.Tick();
    game.Reply("targ " + id + ",chem 4 -3");
    const std::vector<std::string> earlier = trace();
    // Both script changes must be there before front and back are looked at.
    ASSERT_GE(earlier.size(), 2u);
    EXPECT_TRUE(starts(earlier.front(), Decimal(game.world.tick), "-3")) << earlier.front();
    EXPECT_TRUE(starts(earlier.back(), first, "10")) << earlier.back();
    for (int i = 0; i < 35; ++i)
        game.world.Tick();
    game.Reply("targ " + id + ",chem 4 5");
    const std::vector<std::string> later = trace();
    // Stops here if nothing was added; the comparison below steps back from the end by the earlier
    // count and needs at least that many lines.
    ASSERT_GT(later.size(), earlier.size());
    EXPECT_TRUE(starts(later.front(), Decimal(game.world.tick), "5")) << later.front();
    // The earlier reading must be the tail of the later one, line for line: old entries are
    // neither rewritten nor merged.
    EXPECT_TRUE(std::equal(earlier.begin(), earlier.end(),
                           later.end() - static_cast<std::ptrdiff_t>(earlier.size())));
}

TEST(C1Dialect, FireAtAPlaceOfTheGrid) {
    C1World game(6);
    const std::string id = Decimal(game.Selected());
    // The decision lobe lies at column 40, row 10 of the grid.
    game.Reply("targ " + id + ",fire 43 10 201");
    // Column 43 less the lobe's 40 is 3, in the lobe's first row, hence neuron 3.
    EXPECT_EQ(game.SelectedCreature().lobes[6].neurons[3].output, 201);
    EXPECT_EQ(game.Run("targ " + id + ",fire 250 60 1").kind, MacroOutcome::Kind::Failed);
}

} // namespace
