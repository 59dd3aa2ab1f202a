// Every script is compared with its list of lines, written out here line for line.
#include "engine/reader/C3Scripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a line feed after each line, the last one included, so {"a", "b"} becomes "a\nb\n" and an
// empty list becomes an empty string. A script that ends without a line feed has to be compared
// with a plain literal instead.
std::string Lines(const std::vector<std::string>& lines) {
    std::string script;
    for (const std::string& line : lines)
        script += line + "\n";
    return script;
}

// The quotes in the world name make each guarded script in this file exercise escaping too. 4242
// sits outside the inner braces because it is the guard's tick, not part of the creature's
// identity.
const GuardIdentity kAlba{{"Eden \"2\"", "001-alba", 1001}, 4242};

// These lines leave two doif blocks open, so whatever follows them needs kTail to close both. The
// null check is a block of its own, so the identity is compared only when there is a target. The
// world name appears here with its quotes escaped for CAOS: "Eden \"2\"".
const std::vector<std::string> kAlbaGuard = {
    "seta va99 agnt 1001",
    "targ va99",
    "doif targ <> null",
    "doif gtos 0 = \"001-alba\" and wnam = \"Eden \\\"2\\\"\" and unid = 1001 and wtik >= 4242",
};

// One else/endi pair for each doif the guard leaves open, the inner one first. Both write the same
// marker, so a missing agent and a failed comparison look alike in the reply.
const std::vector<std::string> kTail = {"else", "outs \"QLCHANGED1\"", "endi",
                                        "else", "outs \"QLCHANGED1\"", "endi"};

// Keeps the order of the parts and adds nothing between them, so a part may open a block that a
// later part closes.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Writes a text as its length, a colon and the text itself, for example "4:Eden". No bar follows,
// because the length already says where the text ends, even if it contains a bar. It overwrites
// va90, so nothing may be kept there across such a field.
std::vector<std::string> Counted(const std::string& expression) {
    return {"sets va90 " + expression, "outv strl va90 outs \":\" outs va90"};
}

// A field without a length, ended by a bar: a tick of 900 arrives as "900|".
std::string Number(const std::string& expression) {
    return "outv " + expression + " outs \"|\"";
}

// Checks the guard and the tail by themselves first, since the expected scripts below are put
// together from these same two lists.
TEST(C3Scripts, NumberFieldAndGuardAndTail) {
    EXPECT_EQ(CaosNumberField("wtik"), "outv wtik outs \"|\"\n");
    EXPECT_EQ(IdentityGuardScript(kAlba), Lines(kAlbaGuard));
    EXPECT_EQ(ChangedTail(), Lines(kTail));
    // A negative unique id and tick are written with their sign.
    EXPECT_EQ(IdentityGuardScript({{"W", "m", -3}, -7}),
              Lines({"seta va99 agnt -3", "targ va99", "doif targ <> null",
                     "doif gtos 0 = \"m\" and wnam = \"W\" and unid = -3 and wtik >= -7"}));
}

// Both branches write four fields: "1|" with three numbers, or "0|0|0|0|" when there is no agent,
// so the fields after the block keep their positions. The id has to be stored while the agent is
// the target, and "targ va99" then gives the target back to the creature.
TEST(C3Scripts, AgentBlock) {
    EXPECT_EQ(AgentRefBlock("iitt", "va97"),
              Lines({"doif iitt <> null", "outs \"1|\"", "targ iitt", "setv va97 unid", Number("fmly"),
                     Number("gnus"), Number("spcs"), "targ va99", "else", "outs \"0|0|0|0|\"", "endi"}));
}

// The part of discovery that does not depend on which creature is wanted. The enumeration moves
// the target from agent to agent, so the creature has to be targeted again after ENDROSTER, which
// is where each caller continues.
std::vector<std::string> DiscoveryStart() {
    return Join({{"outs \"QLDISC3|\""},
                 Counted("wnam"),
                 Counted("gnam"),
                 {Number("paws"), Number("eame \"engine_community_edition\""), Number("wtik"), "enum 4 0 0",
                  "doif crea targ = 1", "outs \"ENTRY|\""},
                 Counted("gtos 0"),
                 Counted("hist name gtos 0"),
                 {Number("unid"), "endi", "next", "outs \"ENDROSTER|\""}});
}

// Starts inside a doif that the caller has opened and closes it with its own else and endi.
// Without that open block the script would have an else too many.
std::vector<std::string> DiscoveryCreature() {
    return Join({{"outs \"CREATURE|\""},
                 Counted("gtos 0"),
                 {Number("unid"), "brn: dmpb", "else", "outs \"NONE\"", "endi"}});
}

// With no identity given, the game's own selected norn becomes the target, and a single null check
// is enough.
TEST(C3Scripts, DiscoveryFollowingTheGame) {
    EXPECT_EQ(DiscoveryScript(std::nullopt),
              Lines(Join({DiscoveryStart(), {"targ norn", "doif targ <> null"}, DiscoveryCreature()})));
}

// Three doif blocks are open here before the creature is written. DiscoveryCreature closes the
// innermost and the two else/endi pairs close the others, so a failure at any level writes exactly
// one "NONE". The single backslash in the world name has to appear doubled in the script.
TEST(C3Scripts, DiscoveryOfAPinnedCreature) {
    const CreatureIdentity pinned{"Eden\\1", "001-alba", 1001};
    EXPECT_EQ(DiscoveryScript(pinned),
              Lines(Join({DiscoveryStart(),
                          {"targ agnt 1001", "doif targ <> null", "doif crea targ = 1",
                           "doif wnam = \"Eden\\\\1\" and gtos 0 = \"001-alba\" and unid = 1001"},
                          DiscoveryCreature(),
                          {"else", "outs \"NONE\"", "endi", "else", "outs \"NONE\"", "endi"}})));
}

// The probes differ only in marker and expression. Each value stands between its marker and
// "|END", so an invo value of 1 gives "QLCAP1|1|END", while a failed guard gives "QLCHANGED1"
// instead.
TEST(C3Scripts, CapabilityProbes) {
    EXPECT_EQ(InvoProbeScript(kAlba),
              Lines(Join({kAlbaGuard, {"outs \"QLCAP1|\"", "outv invo outs \"|END\""}, kTail})));
    EXPECT_EQ(MonitorProbeScript(kAlba),
              Lines(Join({kAlbaGuard, {"outs \"QLMONCAP1|\"", "outv mon: sesn outs \"|END\""}, kTail})));
}

// The state script's lines from "QLSTATE1|" to "ENDCORE|" for the two switches.
std::vector<std::string> StateCore(bool communityEdition, bool invo) {
    // The order of these lines is the order of the fields in the reply, so moving one here means
    // moving it in the script and in whatever reads the reply.
    std::vector<std::string> lines = Join({{"outs \"QLSTATE1|\""},
                                           Counted("wnam"),
                                           Counted("gtos 0"),
                                           Counted("hist name gtos 0"),
                                           {Number("unid"), Number("wtik"), Number("paws")}});
    // The edition flag is written as fixed text because the caller already passes it in; the
    // engine is not asked for it again.
    lines.push_back(communityEdition ? "outs \"1|\"" : "outs \"0|\"");
    // Either way two fields are written: the flag, then a value. Without support the value is -1
    // and the word invo does not appear in the script at all.
    if (invo) {
        lines.push_back("outs \"1|\"");
        lines.push_back(Number("invo"));
    } else {
        lines.push_back("outs \"0|-1|\"");
    }
    for (const char* field : {"attn", "decn", "drv!", "cage", "tage", "dead", "aslp", "drea", "uncs", "zomb",
                              "mind", "motr", "dirn", "expr", "byit", "ins#"})
        lines.push_back(Number(field));
    // The blocks below set these variables only when their agent exists. Clearing them first makes
    // a missing agent read as 0 when va97 and va98 are written near the end.
    lines.push_back("setv va97 0");
    lines.push_back("setv va98 0");
    const auto block = [&](const std::string& agent, const std::string& variable) {
        // The plain literals are wrapped in std::string because a braced list in a range-based for
        // needs one element type, and the joined entries are already strings.
        for (const std::string& line :
             {"doif " + agent + " <> null", std::string("outs \"1|\""), "targ " + agent,
              "setv " + variable + " unid", Number("fmly"), Number("gnus"), Number("spcs"),
              std::string("targ va99"), std::string("else"), std::string("outs \"0|0|0|0|\""),
              std::string("endi")})
            lines.push_back(line);
    };
    block("iitt", "va97");
    // These fields follow the first block, whose "targ va99" has made the creature the target
    // again.
    for (const char* field : {"codf", "codg", "cods", "code"})
        lines.push_back(Number(field));
    block("held", "va98");
    // Drives 0 to 19, twenty fields, followed by chemicals 0 to 255. Both counts are fixed and are
    // not sent in the reply.
    for (int n = 0; n < 20; ++n)
        lines.push_back(Number("driv " + std::to_string(n)));
    for (int n = 0; n < 256; ++n)
        lines.push_back(Number("chem " + std::to_string(n)));
    // va97 and va98 now hold the unique ids stored by the two blocks, or the 0 set before them.
    for (const char* field : {"hist gend gtos 0", "va97", "va98", "hist gnus gtos 0"})
        lines.push_back(Number(field));
    lines.push_back("outs \"ENDCORE|\"");
    return lines;
}

// The second argument is a count of lobes, not a last index: 3 asks for dumps 0, 1 and 2. An empty
// tract list leaves the whole QLLINKS1 section out.
TEST(C3Scripts, StateScriptWithoutTracts) {
    EXPECT_EQ(StateScript(kAlba, 3, true, true, {}),
              Lines(Join({kAlbaGuard,
                          StateCore(true, true),
                          {"brn: dmpl 0", "brn: dmpl 1", "brn: dmpl 2", "outs \"ENDQLSNAP1\""},
                          kTail})));
    EXPECT_EQ(
        StateScript(kAlba, 1, false, false, {}),
        Lines(Join({kAlbaGuard, StateCore(false, false), {"brn: dmpl 0", "outs \"ENDQLSNAP1\""}, kTail})));
}

TEST(C3Scripts, StateScriptWithoutLobesRunsToTheEndMarker) {
    EXPECT_EQ(StateScript(kAlba, 0, false, true, {}),
              Lines(Join({kAlbaGuard, StateCore(false, true), {"outs \"ENDQLSNAP1\""}, kTail})));
}

// The tracts keep the caller's order, 5 before 2, and are not sorted. The tick is written both
// before and after the dumps, so the reply holds its value on each side of them.
TEST(C3Scripts, StateScriptWithTractsDumpsThemFirstInListOrder) {
    EXPECT_EQ(StateScript(kAlba, 1, true, false, {5, 2}),
              Lines(Join({kAlbaGuard,
                          {"outs \"QLLINKS1|\"", Number("wtik"), "brn: dmpt 5", "brn: dmpt 2",
                           "outs \"ENDLINKS|\"", Number("wtik")},
                          StateCore(true, false),
                          {"brn: dmpl 0", "outs \"ENDQLSNAP1\""},
                          kTail})));
}

// Compared with literals because Lines would add a final line feed. The paused state is read after
// the change, so the reply gives the new state; a step pauses first and should therefore report 1.
TEST(C3Scripts, PauseAndStepEndWithoutALineFeed) {
    EXPECT_EQ(PauseOrStepScript(GameControl::TogglePause), "doif paws = 1\ndbg: play\nelse\ndbg: paws\nendi\n"
                                                           "outs \"QLCONTROL1|\"\noutv paws outs \"|END\"");
    EXPECT_EQ(PauseOrStepScript(GameControl::Step),
              "dbg: paws\ndbg: tock\nouts \"QLCONTROL1|\"\noutv paws outs \"|END\"");
}

TEST(C3Scripts, Commands) {
    EXPECT_EQ(SetNeuronStateScript(kAlba, 2, 7, 3, "-0.5"),
              Lines(Join({kAlbaGuard, {"brn: setn 2 7 3 -0.5", "outs \"QLCMD1|1|END\""}, kTail})));
    // chem changes a level by an amount instead of setting it, so -1 first brings the level down
    // to 0 and 0.25 is then added. The level is read back afterwards, which lets the caller check
    // it.
    EXPECT_EQ(SetChemicalScript(kAlba, 35, "0.25"),
              Lines(Join({kAlbaGuard,
                          {"chem 35 -1", "chem 35 0.25", "outs \"QLCMD1|\"", "outv chem 35 outs \"|\"",
                           "outs \"END\""},
                          kTail})));
    // gmap gives -1 for a point outside every metaroom. The camera moves only in the other case,
    // and the reply tells the two apart as 1 and 2.
    EXPECT_EQ(ShowPositionScript(-10, 2400),
              Lines({"doif gmap -10 2400 <> -1", "cmrp -10 2400 1", "outs \"QLCMD1|1|END\"", "else",
                     "outs \"QLCMD1|2|END\"", "endi"}));
    // 4000000000 is above the largest signed 32-bit number, 2147483647, so this also shows that
    // the id is written unsigned. The inner else answers 2 for an agent outside every metaroom,
    // the outer one 0 for an agent that does not exist.
    EXPECT_EQ(ShowAgentScript(4000000000u),
              Lines({"seta va99 agnt 4000000000", "doif va99 <> null", "targ va99",
                     "doif gmap posx posy <> -1", "cmrt 1", "outs \"QLCMD1|1|END\"", "else",
                     "outs \"QLCMD1|2|END\"", "endi", "else", "outs \"QLCMD1|0|END\"", "endi"}));
}

} // namespace
