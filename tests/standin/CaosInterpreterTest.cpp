// The stand-in's CAOS interpreter against a small world: a table of scripts and the replies the game
// gives them, errors included.

#include "standin/C3CaosRunner.h"

#include <gtest/gtest.h>

namespace {

using Standin::World;
using Standin::WorldConfig;

// The start tick and the paused flag show up in expected replies: WorldFacts ends in "1000|1", and
// StepAdvancesTheTick goes from 1000 to 1001 after one dbg: tock. Changing either value here means
// changing those rows.
WorldConfig PausedWorld() {
    WorldConfig config;
    config.paused = true;
    config.startTick = 1000;
    return config;
}

// One row of the table. It is an aggregate, so a row with three values leaves error false and
// expects success, while a row that ends in true expects a failure.
struct Case {
    const char* name;
    const char* script;
    const char* reply; // the expected reply, or the start of the error text
    bool error = false;
};

// Holds no state of its own; the test body builds what each case needs.
class CaosTable : public testing::TestWithParam<Case> {};

TEST_P(CaosTable, AnswersAsTheGame) {
    const Case& c = GetParam();
    // Every case gets a fresh world, so game variables, the pause state or a moved camera in one
    // script cannot leak into the next, and rows can be reordered or run alone. The world is
    // declared before the runner and so outlives it.
    World world(PausedWorld());
    auto runner = Standin::MakeC3CaosRunner(world);
    const Standin::ScriptResult result = runner->Run(c.script);
    if (c.error) {
        // Any non-zero status passes; the table does not pin the exact code. The reply is printed
        // on a mismatch to show what the script gave instead.
        EXPECT_NE(result.status, 0) << result.reply;
        // rfind with position 0 can match only at the start, so this is a prefix test: the error
        // may go on after the expected text, but nothing may come before it. That is how
        // UnknownCommandDropsOutput proves its point, since a reply that still began with "before"
        // would fail. An empty expected text would match any reply.
        EXPECT_EQ(result.reply.rfind(c.reply, 0), 0u) << result.reply;
    } else {
        EXPECT_EQ(result.status, 0) << result.reply;
        EXPECT_EQ(result.reply, c.reply);
    }
}

// Outputs are joined with no separator, so some replies read oddly. ModNegAndOr gives "-29": 17
// mod 5 is 2, negated to -2, then 12 and 10 is 8, or 1 makes 9. PlayAndPause gives "01", paws read
// after each switch. HistoryOfUnknownMoniker is an empty name followed by -1.
// NoCarriedAgentForSecondCreature expects 2 because one of the three creatures that
// EnumWalksCreatures counts holds something. IntegerOutOfRange uses 2147483648, one more than a
// signed 32-bit integer can hold.
const Case cases[] = {
    // Tokens and output.
    {"OutsAndOutv", "outs \"hello \" outv 7", "hello 7"},
    {"FloatsWithSixDecimals", "outv 2.5 outs \"|\" outv -0.25", "2.500000|-0.250000"},
    {"StringEscapes", "outs \"a\\\"b\\\\c\\nd\\te\"", "a\"b\\c\nd\te"},
    {"CaseDoesNotMatter", "OUTS \"x\" OutV 3", "x3"},
    {"CharacterAndBinaryLiterals", "outv 'A' outs \"|\" outv %101", "65|5"},
    {"CommentLines", "* a comment \"with quotes\n  outs \"after\"", "after"},
    {"ExecutePrefix", "execute\nouts \"x\"", "x"},
    {"EmptyScript", "", ""},
    {"EngineProbe", "outs \"QLENGINE3\"", "QLENGINE3"},
    {"Ping", "outs \"ping\"", "ping"},
    {"RetryTest", "outs \"test\"", "test"},
    {"OutxQuotes", "outx \"a\\\"b\"", "\"a\\\"b\""},
    // Variables.
    {"IntegerArithmetic", "setv va00 3 addv va00 4 mulv va00 3 subv va00 1 outv va00", "20"},
    {"IntegerDivisionTruncates", "setv va00 7 divv va00 2 outv va00", "3"},
    {"FloatDivision", "setv va00 7.0 divv va00 2 outv va00", "3.500000"},
    {"ModNegAndOr",
     "setv va01 17 modv va01 5 negv va01 outv va01 setv va02 12 andv va02 10 orrv va02 1 outv va02", "-29"},
    {"CountedString", "sets va90 \"abc\"\noutv strl va90 outs \":\" outs va90", "3:abc"},
    {"AddsAppends", "sets va00 \"ab\" adds va00 \"cd\" outs va00", "abcd"},
    {"UnsetVariableIsZero", "outv va55", "0"},
    {"GameVariables", "setv game \"q\" 5 outv game \"q\" outs \"|\" outv game \"unset\"", "5|0"},
    // Flow.
    {"DoifAndIsFalse", "doif 1 = 1 and 2 > 3 outs \"y\" else outs \"n\" endi", "n"},
    {"DoifOrIsTrue", "doif 1 = 2 or 2 < 3 outs \"y\" endi", "y"},
    {"WordOperators", "doif 2 ge 2 and 1 lt 2 and 3 ne 4 and 5 eq 5 outs \"y\" endi", "y"},
    {"Elif", "doif 1 = 2 outs \"a\" elif 2 = 2 outs \"b\" else outs \"c\" endi", "b"},
    {"NestedDoif", "doif 1 = 1 doif 2 = 3 outs \"a\" else outs \"b\" endi endi", "b"},
    {"MixedNumberComparison", "doif 1 = 1.0 and 2.5 > 2 outs \"y\" endi", "y"},
    {"StringComparison", "doif \"abc\" = \"abc\" and \"a\" <> \"b\" and \"a\" < \"b\" outs \"y\" endi", "y"},
    {"NullAgents", "doif null = null and targ = null outs \"y\" endi", "y"},
    {"Reps", "reps 3 outs \"x\" repe", "xxx"},
    {"LoopUntil", "setv va00 0 loop addv va00 1 untl va00 >= 4 outv va00", "4"},
    {"StopEndsTheScript", "outs \"a\" stop outs \"b\"", "a"},
    {"EnumWalksCreatures", "enum 4 0 0 addv va00 1 next outv va00 outs \"|\" outv totl 4 0 0", "3|3"},
    {"EnumLeavesTargNull", "enum 4 0 0 next doif targ = null outs \"null\" endi", "null"},
    // The world.
    {"WorldFacts", "outs wnam outs \"|\" outs gnam outs \"|\" outv wtik outs \"|\" outv paws",
     "Standin World|Docking Station|1000|1"},
    {"StepAdvancesTheTick", "outv wtik dbg: tock outs \"|\" outv wtik", "1000|1001"},
    {"PlayAndPause", "dbg: play outv paws dbg: paws outv paws", "01"},
    {"NoCommunityEdition", "outv eame \"engine_community_edition\"", "0"},
    {"Metarooms", "outv gmap 100 100 outs \"|\" outv gmap 11000 100 outs \"|\" outv gmap 9000 500", "0|1|-1"},
    {"CameraToPosition", "cmrp 300 400 1 outv cmrx outs \",\" outv cmry", "300,400"},
    {"CreatureByNorn",
     "targ norn outv crea targ outs \"|\" outv fmly outv gnus outs \"|\" outs hist name gtos 0 outs \"|\" "
     "outv cage",
     "1|41|Alba|1"},
    {"UnknownAgentIsNull", "seta va99 agnt 99999999 doif va99 = null outs \"null\" endi", "null"},
    {"HistoryOfUnknownMoniker", "outs hist name \"nobody\" outv hist gend \"nobody\"", "-1"},
    {"ChemicalAdjustClamps",
     "targ norn chem 5 -1 outv chem 5 chem 5 0.25 outs \"|\" outv chem 5 chem 5 2 "
     "outs \"|\" outv chem 5",
     "0.000000|0.250000|1.000000"},
    {"SetNeuronState", "targ norn brn: setn 12 3 2 0.5 outs \"ok\"", "ok"},
    {"NoCarriedAgentForSecondCreature", "enum 4 0 0 doif held = null addv va00 1 endi next outv va00", "2"},
    // Errors, as the game answers them: non-zero result, the error text, no output.
    {"UnknownCommand", "nonsense", "Unknown command: nonsense", true},
    {"UnknownCommandDropsOutput", "outs \"before\" nonsense", "Unknown command: nonsense", true},
    {"ClassicDialectIsUnknown", "dde: puts [QLENGINE2]", "Byte strings hold numbers from 0 to 255", true},
    {"ClassicProbeIsUnknown", "dde: puts [QLENGINE1]", "Byte strings hold numbers from 0 to 255", true},
    {"UnknownClassicCommand", "dde: putv 1", "Unknown command: dde: putv", true},
    {"MonitorIsUnknown", "outv mon: sesn", "Unknown function: mon: sesn", true},
    {"InvoNeedsCommunityEdition", "targ norn outv invo", "Unknown function: invo", true},
    {"OutsNeedsAString", "outs 5", "Argument 1 of outs must be a string", true},
    {"OutvNeedsANumber", "outv \"x\"", "Argument 1 of outv must be a number", true},
    {"OutvOfStringVariable", "sets va00 \"x\" outv va00", "outv needs a number", true},
    {"SetvNeedsAVariable", "setv 3 4", "Argument 1 of setv must be a variable", true},
    {"MissingArgument", "outs", "Missing argument 1 of outs", true},
    {"MissingEndi", "doif 1 = 1 outs \"x\"", "Missing endi", true},
    {"MissingNext", "enum 4 0 0 outs \"x\"", "Missing next", true},
    {"StrayEndi", "endi", "Unexpected endi", true},
    {"NoOperator", "doif 1 outs \"x\" endi", "Expected a comparison operator", true},
    {"UnterminatedString", "outs \"abc", "Unterminated string", true},
    {"BadEscape", "outs \"a\\qb\"", "Unknown escape sequence", true},
    {"IntegerOutOfRange", "outv 2147483648", "Integer out of range", true},
    {"DivisionByZero", "setv va00 1 divv va00 0", "Division by zero", true},
    {"RuntimeErrorDropsOutput", "outs \"before\" targ null outv unid", "Invalid TARG for unid", true},
    {"DumpNeedsACreature", "brn: dmpb", "Invalid TARG for brn: dmpb", true},
    {"LobeOutOfRange", "targ norn brn: dmpl 15", "Lobe 15 is out of range", true},
    {"TractOutOfRange", "targ norn brn: dmpt -1", "Tract -1 is out of range", true},
    {"DriveOutOfRange", "targ norn outv driv 20", "Drive 20 is out of range", true},
    {"NeuronStateOutOfRange", "targ norn brn: setn 0 0 8 0.5", "Neuron state 8 is out of range", true},
    {"ComparingAStringWithANumber", "doif \"a\" = 1 outs \"x\" endi", "Incompatible types", true},
    {"ByteStringNotAccepted", "outs [1 2]", "A byte string is not accepted here", true},
    {"NegativeReps", "reps -1 outs \"x\" repe", "reps needs a count", true},
    {"EndlessLoopIsStopped", "loop setv va00 1 ever", "Script ran too long", true},
    {"GtosNeedsTarg", "outs gtos 0", "Invalid TARG for gtos", true},
};

// Covers the two ways a script can nest, blocks within blocks and functions as arguments of
// functions. Input this deep could exhaust the stack of a recursive parser, so a depth limit has
// to answer first.
TEST(CaosInterpreter, DeepNestingIsAnErrorNotACrash) {
    World world(PausedWorld());
    auto runner = Standin::MakeC3CaosRunner(world);
    std::string blocks;
    // The blocks are never closed, yet the expected error is the nesting one and not "Missing
    // endi", so the limit must trip before the end of the script is reached.
    for (int i = 0; i < 100000; ++i) {
        blocks += "doif 1 = 1 ";
    }
    EXPECT_EQ(runner->Run(blocks).reply.rfind("Script nests too deeply", 0), 0u);
    // The same runner is used again after a failed run, so the first error must not spoil the
    // second script.
    std::string functions = "outv ";
    // Each function takes the next as its argument, which makes one expression 200000 names deep.
    // The types fit all the way down, as strl takes a string and gives a number while gtos takes a
    // number and gives a string, so no type error should come before the depth limit.
    for (int i = 0; i < 100000; ++i) {
        functions += "strl gtos ";
    }
    EXPECT_EQ(runner->Run(functions).reply.rfind("Script nests too deeply", 0), 0u);
}

// Each row becomes a test of its own, such as Scripts/CaosTable.AnswersAsTheGame/Ping, which can
// be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Scripts, CaosTable, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest needs these names to be unique, not empty and made of
                             // letters, digits or underscores, so a new row's name must keep to
                             // that.
                             return std::string(info.param.name);
                         });

} // namespace
