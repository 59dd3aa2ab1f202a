/*
 * Builds the text of CAOS scripts and runs none of them. Small helpers write lines that print a
 * value either as counted text or as a number ended by a bar, and the larger functions join such
 * lines into whole scripts. A script meant for one known creature is put together as Guard, a
 * body, then ChangedTail: the guard leaves two doif blocks open and the tail closes them, so one
 * can't be used without the other. Between them va99 holds the creature, and a body that changes
 * targ has to return to it.
 */
#include "standin/ReaderScripts.h"

#include "engine/model/CaosText.h"

namespace StandinTest {

// Joins with line feeds: {"a", "b"} gives "a\nb\n", or "a\nb" when lastLineFeed is false. The
// closing line feed lets blocks be put together with a plain +. An empty list gives empty text.
std::string Lines(const std::vector<std::string>& lines, bool lastLineFeed) {
    std::string script;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        script += lines[i];
        if (i + 1 < lines.size() || lastLineFeed) {
            script += '\n';
        }
    }
    return script;
}

// The same quoting the reader uses on what it sends: the tests check the interpreter's reading of it.
std::string Quote(const std::string& text) {
    return CaosQuote(text);
}

// Prints the length, a colon and the text, as in "4:Alba", with nothing after it. The length tells
// where the text ends, so the text may hold a bar. va90 is overwritten, and there is no final line
// feed, so callers add one.
std::string Counted(const std::string& expression) {
    return "sets va90 " + expression + "\noutv strl va90 outs \":\" outs va90";
}

std::string Number(const std::string& expression) {
    return "outv " + expression + " outs \"|\"";
}

// With an identity the script targets that agent and opens three doif blocks; without one it
// targets norn and opens one. The number of endings added below has to match.
std::string DiscoveryScript(const Identity* pinned) {
    std::vector<std::string> lines = {
        "outs \"QLDISC3|\"",
        Counted("wnam"),
        Counted("gnam"),
        Number("paws"),
        Number("eame \"engine_community_edition\""),
        Number("wtik"),
        "enum 4 0 0",
        "doif crea targ = 1",
        "outs \"ENTRY|\"",
        Counted("gtos 0"),
        Counted("hist name gtos 0"),
        Number("unid"),
        "endi",
        "next",
        "outs \"ENDROSTER|\"",
    };
    if (pinned != nullptr) {
        const std::string id = std::to_string(pinned->unid);
        lines.push_back("targ agnt " + id);
        lines.push_back("doif targ <> null");
        lines.push_back("doif crea targ = 1");
        lines.push_back("doif wnam = " + Quote(pinned->world) + " and gtos 0 = " + Quote(pinned->moniker) +
                        " and unid = " + id);
    } else {
        lines.push_back("targ norn");
        lines.push_back("doif targ <> null");
    }
    // The brain dump comes last in the creature's branch, so no text field has to be found after
    // its binary data.
    for (const char* line : {"outs \"CREATURE|\""}) {
        lines.push_back(line);
    }
    lines.push_back(Counted("gtos 0"));
    lines.push_back(Number("unid"));
    for (const char* line : {"brn: dmpb", "else", "outs \"NONE\"", "endi"}) {
        lines.push_back(line);
    }
    // Closes the two outer blocks of the pinned form, so that a missing agent, an agent that is no
    // creature and a wrong identity all answer NONE.
    if (pinned != nullptr) {
        for (const char* line : {"else", "outs \"NONE\"", "endi", "else", "outs \"NONE\"", "endi"}) {
            lines.push_back(line);
        }
    }
    return Lines(lines);
}

// The tick test catches a world that went back in time: an identity taken at tick 1000 passes at
// 1000 or later and fails at 0. The target is tested for null in an outer block, before its
// moniker is read.
std::string Guard(const Identity& identity) {
    const std::string id = std::to_string(identity.unid);
    return Lines({
        "seta va99 agnt " + id,
        "targ va99",
        "doif targ <> null",
        "doif gtos 0 = " + Quote(identity.moniker) + " and wnam = " + Quote(identity.world) +
            " and unid = " + id + " and wtik >= " + std::to_string(identity.tick),
    });
}

// One else branch for each doif of the guard, with the same answer. A body has to close its own
// blocks, or these would attach to them.
std::string ChangedTail() {
    return Lines({"else", "outs \"QLCHANGED1\"", "endi", "else", "outs \"QLCHANGED1\"", "endi"});
}

namespace {

// Prints four fields in both branches, so the reply keeps its shape. The variable is written only
// when the agent exists, and targ goes back to va99 because the lines that follow read the
// creature.
std::string AgentBlock(const std::string& agent, const std::string& variable) {
    return Lines({
        "doif " + agent + " <> null",
        "outs \"1|\"",
        "targ " + agent,
        "setv " + variable + " unid",
        Number("fmly"),
        Number("gnus"),
        Number("spcs"),
        "targ va99",
        "else",
        "outs \"0|0|0|0|\"",
        "endi",
    });
}

} // namespace

std::string StateScript(const Identity& identity, int lobes, bool communityEdition, bool invo,
                        const std::vector<int>& tracts) {
    std::string script = Guard(identity);
    // The tick is printed before and after the tract dumps, which shows whether they belong to one
    // moment. With no tracts the whole section is left out.
    if (!tracts.empty()) {
        script += "outs \"QLLINKS1|\"\n" + Number("wtik") + "\n";
        for (const int tract : tracts) {
            script += "brn: dmpt " + std::to_string(tract) + "\n";
        }
        script += "outs \"ENDLINKS|\"\n" + Number("wtik") + "\n";
    }
    script += "outs \"QLSTATE1|\"\n";
    for (const char* text : {"wnam", "gtos 0", "hist name gtos 0"}) {
        script += Counted(text) + "\n";
    }
    for (const char* number : {"unid", "wtik", "paws"}) {
        script += Number(number) + "\n";
    }
    script += communityEdition ? "outs \"1|\"\n" : "outs \"0|\"\n";
    // Both forms give two fields. invo is named only when the caller says the game has it, since a
    // game without it ends the script with an error.
    script += invo ? "outs \"1|\"\n" + Number("invo") + "\n" : "outs \"0|-1|\"\n";
    for (const char* number : {"attn", "decn", "drv!", "cage", "tage", "dead", "aslp", "drea", "uncs", "zomb",
                               "mind", "motr", "dirn", "expr", "byit", "ins#"}) {
        script += Number(number) + "\n";
    }
    // Zeroed first, because AgentBlock leaves its variable alone when there is no agent.
    script += "setv va97 0\nsetv va98 0\n";
    script += AgentBlock("iitt", "va97");
    for (const char* number : {"codf", "codg", "cods", "code"}) {
        script += Number(number) + "\n";
    }
    script += AgentBlock("held", "va98");
    for (int n = 0; n < 20; ++n) {
        script += Number("driv " + std::to_string(n)) + "\n";
    }
    for (int n = 0; n < 256; ++n) {
        script += Number("chem " + std::to_string(n)) + "\n";
    }
    for (const char* number : {"hist gend gtos 0", "va97", "va98", "hist gnus gtos 0"}) {
        script += Number(number) + "\n";
    }
    script += "outs \"ENDCORE|\"\n";
    for (int lobe = 0; lobe < lobes; ++lobe) {
        script += "brn: dmpl " + std::to_string(lobe) + "\n";
    }
    script += "outs \"ENDQLSNAP1\"\n";
    return script + ChangedTail();
}

std::string InvoProbe(const Identity& identity) {
    return Guard(identity) + Lines({"outs \"QLCAP1|\"", "outv invo outs \"|END\""}) + ChangedTail();
}

std::string MonitorProbe(const Identity& identity) {
    return Guard(identity) + Lines({"outs \"QLMONCAP1|\"", "outv mon: sesn outs \"|END\""}) + ChangedTail();
}

// Works on the world and not on a creature, so it carries no guard. The reply reads paws after the
// switch.
std::string PauseToggleScript() {
    return Lines({"doif paws = 1", "dbg: play", "else", "dbg: paws", "endi", "outs \"QLCONTROL1|\"",
                  "outv paws outs \"|END\""},
                 false);
}

// Pausing first means that the world is left paused even if it was running.
std::string StepScript() {
    return Lines({"dbg: paws", "dbg: tock", "outs \"QLCONTROL1|\"", "outv paws outs \"|END\""}, false);
}

std::string SetNeuronScript(const Identity& identity, int lobe, int neuron, int state,
                            const std::string& value) {
    return Guard(identity) +
           Lines({"brn: setn " + std::to_string(lobe) + " " + std::to_string(neuron) + " " +
                      std::to_string(state) + " " + value,
                  "outs \"QLCMD1|1|END\""}) +
           ChangedTail();
}

// The command adds to the level, so taking 1 away first empties it: from 0.5, setting 0.0 gives 0
// and not 0.5. The level is then read back for the reply.
std::string SetChemicalScript(const Identity& identity, int chemical, const std::string& value) {
    const std::string c = std::to_string(chemical);
    return Guard(identity) +
           Lines({"chem " + c + " -1", "chem " + c + " " + value, "outs \"QLCMD1|\"",
                  "outv chem " + c + " outs \"|\"", "outs \"END\""}) +
           ChangedTail();
}

std::string CameraToPositionScript(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return Lines({"doif gmap " + at + " <> -1", "cmrp " + at + " 1", "outs \"QLCMD1|1|END\"", "else",
                  "outs \"QLCMD1|2|END\"", "endi"});
}

// Answers 1 when the camera moved, 2 when the agent stands outside the map and 0 when it is gone.
std::string CameraToAgentScript(std::uint32_t agent) {
    return Lines({"seta va99 agnt " + std::to_string(agent), "doif va99 <> null", "targ va99",
                  "doif gmap posx posy <> -1", "cmrt 1", "outs \"QLCMD1|1|END\"", "else",
                  "outs \"QLCMD1|2|END\"", "endi", "else", "outs \"QLCMD1|0|END\"", "endi"});
}

} // namespace StandinTest
