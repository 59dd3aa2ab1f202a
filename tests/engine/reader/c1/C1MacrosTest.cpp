// The Creatures 1 macros are compared byte for byte with the texts the game is known to answer, and
// the command count on the cases that decide whether a macro stays inside the engine's limit.

#include "engine/reader/c1/C1Macros.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace C1Macros;

// Leaves var0 at 0 when no creature has the handle, so the final `doif` fails and the else branch
// can answer QLC1GONE. That `doif` is still open at the end: each macro built on the preamble has
// to close it with its own `endi`.
const std::string kPreamble7 = "setv var0 0,enum 4 0 0,doif targ eq 7,setv var0 targ,endi,next,"
                               "doif var0 ne 0,targ var0,";

TEST(C1Macros, PreambleAimsAtTheHandle) {
    EXPECT_EQ(C1TargetPreamble(7), kPreamble7);
    // Written as a subtraction because 2147483648 does not fit an int, so the minus sign would be
    // applied to a wider type.
    EXPECT_EQ(C1TargetPreamble(-2147483647 - 1),
              "setv var0 0,enum 4 0 0,doif targ eq -2147483648,setv var0 targ,endi,next,"
              "doif var0 ne 0,targ var0,");
}

// The name is asked inside `doif vrsn ge 6`, so one text serves each build and the length of a
// roster entry depends on the build in the same reply.
TEST(C1Macros, DiscoveryAndOverview) {
    EXPECT_EQ(DiscoveryMacro(),
              "dde: puts [QLC1DISC1],dde: putv vrsn,dde: putv hour,dde: putv mins,dde: putv norn,enum 4 0 0,"
              "dde: putv targ,dde: putv gnus,dde: putv dead,doif vrsn ge 6,dde: mnam,endi,next,"
              "dde: puts [ENDROSTER]");
    EXPECT_EQ(OverviewMacro(), "dde: getb ovvd");
}

TEST(C1Macros, MonikerQuestion) {
    EXPECT_EQ(MonikerMacro(7), kPreamble7 + "dde: getb monk,else,dde: puts [QLC1GONE],endi");
}

TEST(C1Macros, GateAndMonitorOff) {
    // The version goes out before the test on it, so a refused build is still named in the reply.
    EXPECT_EQ(BuildGateScript("dde: mlay"), "dde: puts [QLC1BUILD],dde: putv vrsn,doif vrsn ge 6,dde: "
                                            "mlay,else,dde: puts [QLC1UNSUPPORTED],endi");
    EXPECT_EQ(MonitorOffMacro(), "dde: puts [QLC1BUILD],dde: putv vrsn,doif vrsn ge 6,dde: mmon 0,"
                                 "dde: puts [QLC1MONITOROFF],else,dde: puts [QLC1UNSUPPORTED],endi");
}

TEST(C1Macros, CoreMacroWholeText) {
    // Built from loops so that the order and number of the 16 values, 16 drives and 256 chemicals
    // are checked as well as their spelling.
    std::string expected = kPreamble7 + "dde: puts [QLC1CORE1],";
    for (const char* name : {"norn", "fmly", "gnus", "spcs", "cage", "camn", "dead", "aslp", "drv!", "baby",
                             "posl", "post", "posr", "posb", "hour", "mins"})
        expected += std::string("dde: putv ") + name + ",";
    for (int i = 0; i < 16; ++i)
        expected += "dde: putv driv " + std::to_string(i) + ",";
    for (int i = 0; i < 256; ++i)
        expected += "dde: putv chem " + std::to_string(i) + ",";
    // After reading an agent the macro goes back with `targ var0`. Otherwise the `attn` that
    // follows the carrier block would be asked of the carrier.
    expected += "setv var1 tcar,dde: putv var1,doif var1 ne 0,targ var1,dde: putv fmly,dde: putv gnus,"
                "dde: putv spcs,dde: putv neid,targ var0,endi,"
                "doif norn eq var0,setv var1 attn,dde: putv var1,doif var1 ne 0,targ var1,dde: putv fmly,"
                "dde: putv gnus,dde: putv spcs,dde: putv neid,targ var0,endi,else,dde: puts [-],endi,"
                "dde: puts [ENDCORE],else,dde: puts [QLC1GONE],endi";
    EXPECT_EQ(CoreMacro(7), expected);
    // Far below the engine's limit, as every macro but the capture and the dendrite read.
    EXPECT_LT(CountCommands(CoreMacro(7)), 400u);
}

struct CountCase {
    const char* name;
    const char* macro;
    std::uint64_t count;
};

// Gives each row of the table a test of its own, named after its first member.
class C1CountCommands : public testing::TestWithParam<CountCase> {};

TEST_P(C1CountCommands, Counts) {
    EXPECT_EQ(CountCommands(GetParam().macro), GetParam().count) << GetParam().macro;
}

// `repe` counts on every pass. Reps: 1 + 3 * 2 = 7. NestedReps: the inner loop costs 7, so 1 + 2 *
// (7 + 1 + 1) = 19. RepeIsCaseSensitive: REPE is an ordinary command, the loop runs to the end of
// the text, 1 + 2 * 3 = 7. RepsWithZero: the body costs nothing, which leaves `reps` and the last
// command. A closing bracket without an opening one does not hide the comma after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, C1CountCommands,
    testing::Values(CountCase{"Empty", "", 0}, CountCase{"OnlyBlanks", "  , \t,", 0},
                    CountCase{"EmptyBetween", "dde: putv 1,,dde: putv 2", 2},
                    CountCase{"CommaInsideBrackets", "dde: puts [a,b],dde: putv 1", 2},
                    CountCase{"UnbalancedCloseBracket", "dde: puts a],dde: putv 1", 2},
                    CountCase{"Reps", "reps 3,dde: putv 1,repe", 7},
                    CountCase{"NestedReps", "reps 2,reps 3,dde: putv 1,repe,dde: putv 2,repe", 19},
                    CountCase{"LeadingBlanksBeforeReps", "  reps 2,dde: putv 1,  repe", 5},
                    CountCase{"RepeWithoutReps", "repe,dde: putv 1", 2},
                    CountCase{"RepeIsCaseSensitive", "reps 2,dde: putv 1,REPE,dde: putv 2", 7},
                    CountCase{"RepsWithZero", "reps 0,dde: putv 1,repe,dde: putv 2", 2},
                    CountCase{"SaturatesInsteadOfWrapping",
                              "reps 18446744073709551615,reps 18446744073709551615,dde: putv 1,repe,repe",
                              UINT64_MAX}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// A count known only at run time cannot be bounded, so it is an error and not a guess. A sign or a
// blank after the digits is refused too, and the last case is one more than the largest 64-bit
// value.
TEST(C1Macros, RepsNeedsALiteralCount) {
    for (const char* macro : {"reps var0,dde: putv 1,repe", "reps 3 ,dde: putv 1,repe", "reps ,repe",
                              "reps -3", "reps +3", "reps 18446744073709551616"}) {
        try {
            CountCommands(macro);
            // Reached only when the call returns normally. Another exception type passes the
            // handler and fails the test as well.
            ADD_FAILURE() << macro;
        } catch (const std::invalid_argument& error) {
            // Compares the characters; EXPECT_EQ on two C strings would compare the pointers.
            EXPECT_STREQ(error.what(), "CountCommands needs a literal REPS count") << macro;
        }
    }
}

} // namespace
