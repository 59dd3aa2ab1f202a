// The stand-in's Creatures 1 and 2 interpreter against a small world: a table of macros and the replies
// the games give them, refusals and errors included.

#include "standin/classic/Dialects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using Standin::Classic::Creature;
using Standin::Classic::MacroOutcome;
using Standin::Classic::World;
using Standin::Classic::WorldConfig;

// The world starts paused, so its tick stays at 700 until a macro steps it: StikAndPaus reads 700
// and StepTicksOnce reads 701. Its two creatures are why EnumCreatures expects "4|4". A change to
// these values changes expected replies in the table below.
WorldConfig SmallWorld(int build) {
    WorldConfig config;
    config.build = build;
    config.paused = true;
    config.startTick = 700;
    config.creatures = 2;
    return config;
}

// One row of the table. The kind comes last and has a default, so a row whose macro runs to its
// end can leave it out.
struct Case {
    const char* name;
    int build;
    const char* macro;
    const char* reply; // the reply, the refusal, or the start of the error text
    MacroOutcome::Kind kind = MacroOutcome::Kind::Ran;
};

class ClassicTable : public testing::TestWithParam<Case> {};

// A new world is built for each row, so a row that writes paus or steps the tick can't alter what
// another row reads. The same build goes to the world and to the dialect, because vrsn and the set
// of accepted commands both have to follow it.
TEST_P(ClassicTable, AnswersAsCreatures2) {
    const Case& c = GetParam();
    World world(SmallWorld(c.build));
    const auto dialect = Standin::Classic::MakeC2Dialect(c.build);
    const MacroOutcome outcome = Standin::Classic::RunMacro(c.macro, dialect, world);
    EXPECT_EQ(outcome.kind, c.kind) << outcome.reply;
    // A failed macro is matched by the start of its text only. rfind with position 0 tries a match
    // at the first character alone, giving 0 for a prefix and npos otherwise, so the words after
    // the expected start are free to vary.
    if (c.kind == MacroOutcome::Kind::Failed) {
        EXPECT_EQ(outcome.reply.rfind(c.reply, 0), 0u) << outcome.reply;
    } else {
        EXPECT_EQ(outcome.reply, c.reply);
    }
}

constexpr auto Refused = MacroOutcome::Kind::Refused;
constexpr auto Failed = MacroOutcome::Kind::Failed;

// A refusal covers the whole macro: UnknownCommandRefused expects "0000" with no "a" before it,
// although its first command is valid. GatedTockCompilesOn44 is the counterpart of
// TockBefore45Refused, since the same dbg: tock is accepted on build 44 when it stands behind a
// doif on vrsn. DoifAndOr tests 3 as false or true and true, which gives 1 whichever way the terms
// are grouped.
const Case cases[] = {
    // Output: values separated by "|", none after the last.
    {"PutsAndPutv", 45, "dde: puts [a b],dde: putv -7", "a b|-7"},
    {"LinesAndCommasBothSeparate", 45, "dde: puts [x]\ndde: putv 1,dde: putv 2", "x|1|2"},
    {"EmptyMacro", 45, "", ""},
    {"EmptyText", 45, "dde: puts []", ""},
    {"BracketsKeepCommas", 45, "dde: puts [a,b]", "a,b"},
    {"BuildHeader", 41, "inst,dde: puts [QLC2BUILD],dde: putv vrsn", "QLC2BUILD|41"},
    // Flow and variables.
    {"DoifElse", 45, "setv va00 2,doif va00 eq 2,dde: putv 1,else,dde: putv 0,endi", "1"},
    {"DoifAndOr", 45, "setv va01 3,doif va01 gt 5 or va01 lt 4 and va01 ne 0,dde: putv 1,endi", "1"},
    {"NestedDoifs", 45, "doif 1 eq 1,doif 2 eq 3,dde: putv 1,else,dde: putv 2,endi,else,dde: putv 3,endi",
     "2"},
    {"Arithmetic", 45, "setv va00 7,addv va00 5,subv va00 2,dde: putv va00", "10"},
    {"ArithmeticWraps", 45, "setv va00 2147483647,addv va00 1,dde: putv va00", "-2147483648"},
    {"Reps", 45, "setv va01 0,reps 4,dde: putv va01,addv va01 1,repe", "0|1|2|3"},
    {"RepsZero", 45, "reps 0,dde: putv 1,repe,dde: puts [end]", "end"},
    {"EnumCreatures", 45, "enum 4 0 0,dde: putv fmly,next", "4|4"},
    {"TargResetAfterEnum", 45, "enum 4 0 0,next,dde: putv targ", "0"},
    {"ObjectVariablesOfTarg", 45, "setv va00 norn,targ va00,setv ov05 9,dde: putv ov05", "9"},
    {"CaseIgnored", 45, "DDE: PUTV VRSN", "45"},
    // The world.
    {"StikAndPaus", 45, "dde: putv stik,dde: putv paus", "700|1"},
    {"SetPaus", 45, "setv paus 0,dde: putv paus", "0"},
    {"XistOfNothing", 45, "dde: putv xist 99999,dde: putv agnt 99999", "0|0"},
    {"GuardOfAGoneAgent", 45, "setv va00 agnt 99999,doif va00 ne 0,dde: putv 1,else,dde: puts [GONE],endi",
     "GONE"},
    {"SelectedIsACreature", 45, "setv va00 norn,targ va00,doif targ eq norn,dde: putv fmly,endi", "4"},
    {"StepTicksOnce", 45, "dbg: paws,dbg: tock,dde: putv stik,dde: putv paus", "701|1"},
    {"PlayAndPause", 45, "dbg: play,dde: putv paus,dbg: paws,dde: putv paus", "0|1"},
    // What a game refuses or fails.
    {"UnknownCommandRefused", 45, "dde: puts [a],outs [b]", "0000", Refused},
    {"UnknownFunctionRefused", 45, "dde: putv wibble", "0000", Refused},
    {"UnclosedDoifRefused", 45, "doif 1 eq 1,dde: putv 1", "0000", Refused},
    {"TockBefore45Refused", 44, "dbg: tock", "0000", Refused},
    {"GatedTockCompilesOn44", 44, "doif vrsn ge 45,dbg: tock,else,dde: puts [QLC2UNSUPPORTED],endi",
     "QLC2UNSUPPORTED"},
    {"MonitorBefore45Refused", 44, "dde: mmon 1", "0000", Refused},
    {"MnamBefore46Refused", 45, "targ norn,dde: mnam", "0000", Refused},
    {"VoacBefore42Refused", 41, "targ norn,dde: putv voac", "0000", Refused},
    {"TargOfNothingFails", 45, "targ 5,dde: putv unid", "Invalid targ for unid", Failed},
    {"ChemicalOutOfRangeFails", 45, "targ norn,dde: putv chem 256", "chem out of range", Failed},
};

// The generator turns the row's name into the test's name, so GoogleTest needs names that are
// unique in the table and made of letters and digits, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Macros, ClassicTable, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// A macro whose expected reply depends on the world's random monikers.
TEST(ClassicInterpreter, MonikerPrintsAsHexAndComparesAsItsNumber) {
    // The macro reads the moniker three ways: getb prints it as hex, doif compares it with the
    // copy in va00, and putv prints that copy as a number. The expected text is then built from
    // the world itself, since the value isn't known beforehand.
    World world(SmallWorld(45));
    const auto dialect = Standin::Classic::MakeC2Dialect(45);
    const MacroOutcome outcome = Standin::Classic::RunMacro(
        "targ norn,setv va00 monk,dde: getb monk,doif monk eq va00,dde: puts [same],endi,dde: putv va00",
        dialect, world);
    ASSERT_EQ(outcome.kind, MacroOutcome::Kind::Ran) << outcome.reply;
    const std::uint32_t moniker = world.FindCreature(world.selected)->moniker;
    // Eight hex digits and the terminating null.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", moniker);
    // putv prints a signed 32-bit number, hence the cast: a moniker of 80000000 in hex would be
    // expected as -2147483648.
    EXPECT_EQ(outcome.reply,
              std::string(hex) + "|same|" + std::to_string(static_cast<std::int32_t>(moniker)));
}

// Build 46 is used because mnam is refused on 45. The name is the five characters a|b\c. mnam puts
// a backslash before the bar and before the backslash, while getb cnam gives the name as it is, so
// its bar looks just like a separator in the reply.
TEST(ClassicInterpreter, EscapedAndRawNames) {
    World world(SmallWorld(46));
    world.FindCreature(world.selected)->name = "a|b\\c";
    const auto dialect = Standin::Classic::MakeC2Dialect(46);
    const MacroOutcome outcome =
        Standin::Classic::RunMacro("targ norn,dde: mnam,dde: getb cnam,dde: puts [end]", dialect, world);
    EXPECT_EQ(outcome.reply, "a\\|b\\\\c|a|b\\c|end");
}

// The command adds a signed amount and holds the result between 0 and 255. Taking 300 away first
// gives 0 from whatever level the creature started with, so the later results are known: 0 + 40 is
// 40, and 40 + 900 is held at 255.
TEST(ClassicInterpreter, ChemicalCommandAddsWithinTheByte) {
    World world(SmallWorld(45));
    const auto dialect = Standin::Classic::MakeC2Dialect(45);
    const MacroOutcome outcome = Standin::Classic::RunMacro(
        "targ norn,chem 7 -300,dde: putv chem 7,chem 7 40,dde: putv chem 7,chem 7 900,dde: putv chem 7",
        dialect, world);
    EXPECT_EQ(outcome.reply, "0|40|255");
}

// FIRE takes a cell of the brain's grid: the decision lobe starts at column 40, row 10, so its neuron 3
// is the cell (43, 10), while the cell (6, 3) is perception neuron 3 x 16 + 6 = 54.
TEST(ClassicInterpreter, FireSetsTheOutputOfTheNeuronAtAGridCell) {
    World world(SmallWorld(44));
    const auto dialect = Standin::Classic::MakeC2Dialect(44);
    Creature* norn = world.FindCreature(world.selected);
    ASSERT_NE(norn, nullptr);
    // These are references into the creature's brain, so the checks after each macro read what
    // that run wrote without another lookup.
    std::uint8_t& decision3 = norn->lobes[6].neurons[3].output;
    std::uint8_t& perception54 = norn->lobes[0].neurons[54].output;
    // Both outputs are cleared first, so that a starting value can't pass for the result of a
    // fire.
    decision3 = 0;
    perception54 = 0;
    MacroOutcome outcome = Standin::Classic::RunMacro("targ norn,fire 43 10 200", dialect, world);
    ASSERT_EQ(outcome.kind, MacroOutcome::Kind::Ran) << outcome.reply;
    EXPECT_EQ(decision3, 200);
    EXPECT_EQ(perception54, 0);

    // The second value differs from the first by one, so a write to the wrong neuron would show:
    // decision3 has to keep its 200 while perception54 takes 201.
    outcome = Standin::Classic::RunMacro("targ norn,fire 6 3 201", dialect, world);
    ASSERT_EQ(outcome.kind, MacroOutcome::Kind::Ran) << outcome.reply;
    EXPECT_EQ(decision3, 200);
    EXPECT_EQ(perception54, 201);

    // No lobe holds the cell (250, 60).
    EXPECT_EQ(Standin::Classic::RunMacro("targ norn,fire 250 60 1", dialect, world).kind,
              MacroOutcome::Kind::Failed);
}

// Both commands describe the same brain, so the two replies differ by one value per lobe.
TEST(ClassicInterpreter, LobeLayoutOfTheNornBrain) {
    World world(SmallWorld(47));
    const auto dialect = Standin::Classic::MakeC2Dialect(47);
    const MacroOutcome stock = Standin::Classic::RunMacro("targ norn,dde: lobe", dialect, world);
    const MacroOutcome perceptible = Standin::Classic::RunMacro("targ norn,dde: mlay", dialect, world);
    // Nine lobes of twelve values each, and thirteen with the perceptible flag; "|" after all but the last.
    EXPECT_EQ(std::count(stock.reply.begin(), stock.reply.end(), '|'), 1 + 9 * 12 - 1);
    // The leading count and 9 x 13 values make 118 fields, which need 117 separators.
    EXPECT_EQ(std::count(perceptible.reply.begin(), perceptible.reply.end(), '|'), 1 + 9 * 13 - 1);
    EXPECT_EQ(stock.reply.rfind("9|0|0|16|7|", 0), 0u) << stock.reply;
}

// The same unknown command that the Creatures 2 dialect refuses with "0000" comes back here as a
// failed macro with a message naming the command. The game number has to be set before the world
// is built from the config.
TEST(ClassicInterpreter, Creatures1RefusalIsAFailedMacro) {
    WorldConfig config = SmallWorld(6);
    config.game = 1;
    World world(config);
    const auto dialect = Standin::Classic::MakeC1Dialect(6);
    const MacroOutcome outcome = Standin::Classic::RunMacro("outs [x]", dialect, world);
    EXPECT_EQ(outcome.kind, MacroOutcome::Kind::Failed);
    EXPECT_EQ(outcome.reply.rfind("Unknown command: outs", 0), 0u) << outcome.reply;
}

} // namespace
