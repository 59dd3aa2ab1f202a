/*
 * Builds CAOS source text and sends nothing itself. A guarded script is the identity guard, a body
 * and the changed tail, in that order, and the body must close each doif it opens. What the
 * scripts write is read back field by field, so the order of the output lines is the layout of the
 * reply, and moving one means changing its parser too. Within a guarded script va99 holds the
 * creature, and the state script also uses va97 and va98 for the ids of two agents.
 */
#include "engine/reader/C3Scripts.h"

#include <charconv>

#include "engine/model/CaosText.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

void Line(std::string& script, std::string_view line) {
    script.append(line);
    script += '\n';
}

} // namespace

std::string CaosNumberField(std::string_view expression) {
    std::string line = "outv ";
    line.append(expression);
    line += " outs \"|\"\n";
    return line;
}

std::string IdentityGuardScript(const GuardIdentity& guard) {
    const std::string id = DecimalText(guard.creature.uniqueId);
    std::string script;
    Line(script, "seta va99 agnt " + id);
    Line(script, "targ va99");
    // A block of its own, because the comparisons in the next doif read the target and may run
    // only once there is one.
    Line(script, "doif targ <> null");
    // The tick may be equal or later, as the world runs on between two scripts. With a guard tick
    // of 500, a world at 500 or 510 passes, while one at 499 has gone back in time and takes the
    // changed branch.
    Line(script, "doif gtos 0 = " + CaosQuote(guard.creature.moniker) +
                     " and wnam = " + CaosQuote(guard.creature.worldName) + " and unid = " + id +
                     " and wtik >= " + DecimalText(guard.worldTick));
    return script;
}

// The first half ends the inner doif, the second the outer one. Exactly one of the three branches
// runs, so the reply is either the body's output or the changed text alone. A doif left open in
// the body would take the first "else" for itself.
std::string ChangedTail() {
    return "else\n"
           "outs \"QLCHANGED1\"\n"
           "endi\n"
           "else\n"
           "outs \"QLCHANGED1\"\n"
           "endi\n";
}

// Both branches write four fields, so what follows keeps its place in the reply. When the agent is
// null, `variable` is not touched and keeps its earlier value, so the caller has to set it first.
std::string AgentRefBlock(std::string_view agent, std::string_view variable) {
    const std::string a(agent);
    std::string script;
    Line(script, "doif " + a + " <> null");
    Line(script, "outs \"1|\"");
    // The id and the classifier are read from the target, so the agent becomes the target for
    // these lines. Going back to va99 afterwards relies on the guard having stored the creature
    // there.
    Line(script, "targ " + a);
    Line(script, "setv " + std::string(variable) + " unid");
    script += CaosNumberField("fmly");
    script += CaosNumberField("gnus");
    script += CaosNumberField("spcs");
    Line(script, "targ va99");
    Line(script, "else");
    Line(script, "outs \"0|0|0|0|\"");
    Line(script, "endi");
    return script;
}

// Has no guard, as it is the script that finds out which creature and world the guarded ones will
// name. Its output is read in the same order by the header, roster and creature parsers.
std::string DiscoveryScript(const std::optional<CreatureIdentity>& pinned) {
    std::string script;
    script.reserve(1024);
    Line(script, "outs \"QLDISC3|\"");
    script += CaosOutputStringScript("wnam");
    script += CaosOutputStringScript("gnam");
    script += CaosNumberField("paws");
    script += CaosNumberField("eame \"engine_community_edition\"");
    script += CaosNumberField("wtik");
    // A genus and species of 0 match any, so this visits the whole of family 4; the crea test then
    // decides which of those agents get a roster entry.
    Line(script, "enum 4 0 0");
    Line(script, "doif crea targ = 1");
    Line(script, "outs \"ENTRY|\"");
    script += CaosOutputStringScript("gtos 0");
    script += CaosOutputStringScript("hist name gtos 0");
    script += CaosNumberField("unid");
    Line(script, "endi");
    Line(script, "next");
    Line(script, "outs \"ENDROSTER|\"");
    // The pinned branch opens three doif blocks and the other one only one. The shared lines below
    // close the innermost, and the second `if (pinned)` closes the remaining two. Each level has
    // its own "NONE", so the reply says so whichever test failed.
    if (pinned) {
        const std::string id = DecimalText(pinned->uniqueId);
        Line(script, "targ agnt " + id);
        Line(script, "doif targ <> null");
        Line(script, "doif crea targ = 1");
        Line(script, "doif wnam = " + CaosQuote(pinned->worldName) +
                         " and gtos 0 = " + CaosQuote(pinned->moniker) + " and unid = " + id);
    } else {
        Line(script, "targ norn");
        Line(script, "doif targ <> null");
    }
    Line(script, "outs \"CREATURE|\"");
    script += CaosOutputStringScript("gtos 0");
    script += CaosNumberField("unid");
    // The brain specification has no marker of its own: it starts directly behind the unique id,
    // so no output may come between the two.
    Line(script, "brn: dmpb");
    Line(script, "else");
    Line(script, "outs \"NONE\"");
    Line(script, "endi");
    if (pinned) {
        Line(script, "else");
        Line(script, "outs \"NONE\"");
        Line(script, "endi");
        Line(script, "else");
        Line(script, "outs \"NONE\"");
        Line(script, "endi");
    }
    return script;
}

// Sent as a script of its own, so that an engine that rejects `invo` fails only this probe.
// RunCapabilityProbes takes a nonzero status as "not supported".
std::string InvoProbeScript(const GuardIdentity& guard) {
    std::string script = IdentityGuardScript(guard);
    Line(script, "outs \"QLCAP1|\"");
    Line(script, "outv invo outs \"|END\"");
    script += ChangedTail();
    return script;
}

std::string MonitorProbeScript(const GuardIdentity& guard) {
    std::string script = IdentityGuardScript(guard);
    Line(script, "outs \"QLMONCAP1|\"");
    Line(script, "outv mon: sesn outs \"|END\"");
    script += ChangedTail();
    return script;
}

namespace {

// The creature's state from its state fields to the end of its core, the same lines in every state
// script: made once, as the script is sent several times a second and these are most of its lines.
const std::string& CoreStateLines() {
    static const std::string lines = [] {
        // The order here is the order of the fields in the reply; a name added, removed or moved
        // shifts all that is read after it.
        static constexpr const char* kStateFields[] = {"attn", "decn", "drv!", "cage", "tage", "dead",
                                                       "aslp", "drea", "uncs", "zomb", "mind", "motr",
                                                       "dirn", "expr", "byit", "ins#"};
        std::string script;
        for (const char* field : kStateFields)
            script += CaosNumberField(field);
        // AgentRefBlock sets these only for an agent that exists, so the 0 stays as the id when
        // there is none. Both ids are written further down, behind the chemicals.
        Line(script, "setv va97 0");
        Line(script, "setv va98 0");
        script += AgentRefBlock("iitt", "va97");
        script += CaosNumberField("codf");
        script += CaosNumberField("codg");
        script += CaosNumberField("cods");
        script += CaosNumberField("code");
        script += AgentRefBlock("held", "va98");
        for (int n = 0; n < 20; ++n)
            script += CaosNumberField("driv " + DecimalText(n));
        for (int n = 0; n < 256; ++n)
            script += CaosNumberField("chem " + DecimalText(n));
        script += CaosNumberField("hist gend gtos 0");
        script += CaosNumberField("va97");
        script += CaosNumberField("va98");
        script += CaosNumberField("hist gnus gtos 0");
        Line(script, "outs \"ENDCORE|\"");
        return script;
    }();
    return lines;
}

} // namespace

// The optional tract part comes first and ends with its own marker, so the reader can cut it off
// and treat the rest like a reply without tracts.
std::string StateScript(const GuardIdentity& guard, std::size_t lobeCount, bool communityEdition,
                        bool invoSupported, const std::vector<std::int32_t>& tracts) {
    const std::string& core = CoreStateLines();
    std::string script = IdentityGuardScript(guard);
    script.reserve(script.size() + core.size() + 1024 + 16 * lobeCount + 32 * tracts.size());
    if (!tracts.empty()) {
        Line(script, "outs \"QLLINKS1|\"");
        // The world tick is written before the tract dumps and again after them, which lets a
        // reader see whether the world moved on in between.
        script += CaosNumberField("wtik");
        for (const std::int32_t tract : tracts)
            Line(script, "brn: dmpt " + DecimalText(tract));
        Line(script, "outs \"ENDLINKS|\"");
        script += CaosNumberField("wtik");
    }
    Line(script, "outs \"QLSTATE1|\"");
    script += CaosOutputStringScript("wnam");
    script += CaosOutputStringScript("gtos 0");
    script += CaosOutputStringScript("hist name gtos 0");
    script += CaosNumberField("unid");
    script += CaosNumberField("wtik");
    script += CaosNumberField("paws");
    Line(script, communityEdition ? "outs \"1|\"" : "outs \"0|\"");
    if (invoSupported) {
        Line(script, "outs \"1|\"");
        script += CaosNumberField("invo");
    } else {
        // Two fields, as in the supported case, so the core fields start at the same place.
        Line(script, "outs \"0|-1|\"");
    }
    script += core;
    // Dumps follow in lobe order from 0, the same order as the lobe sizes of the brain
    // specification that the reply is later split by.
    for (std::size_t lobe = 0; lobe < lobeCount; ++lobe)
        Line(script, "brn: dmpl " + DecimalText(static_cast<std::int64_t>(lobe)));
    Line(script, "outs \"ENDQLSNAP1\"");
    script += ChangedTail();
    return script;
}

// The toggle tests `paws` inside the engine, so it acts on the state at that moment and not on an
// older snapshot. A step pauses first and then runs one tick, which leaves the game paused even if
// it was running before.
std::string PauseOrStepScript(GameControl control) {
    std::string script;
    if (control == GameControl::TogglePause) {
        script = "doif paws = 1\n"
                 "dbg: play\n"
                 "else\n"
                 "dbg: paws\n"
                 "endi\n";
    } else {
        script = "dbg: paws\n"
                 "dbg: tock\n";
    }
    script += "outs \"QLCONTROL1|\"\n"
              "outv paws outs \"|END\"";
    return script;
}

std::string SetNeuronStateScript(const GuardIdentity& guard, std::int32_t lobe, std::int32_t neuron,
                                 std::uint32_t variable, std::string_view valueText) {
    std::string script = IdentityGuardScript(guard);
    Line(script, "brn: setn " + DecimalText(lobe) + " " + DecimalText(neuron) + " " + DecimalText(variable) +
                     " " + std::string(valueText));
    Line(script, "outs \"QLCMD1|1|END\"");
    script += ChangedTail();
    return script;
}

// The level is read back after the change and sent in place of a result code, so the caller can
// compare it with the one it asked for.
std::string SetChemicalScript(const GuardIdentity& guard, std::int32_t chemical, std::string_view valueText) {
    const std::string number = DecimalText(chemical);
    std::string script = IdentityGuardScript(guard);
    // The engine only adds to a level and clamps it at 0: take it to 0, then add the new level.
    Line(script, "chem " + number + " -1");
    // Example: from 0.6 to 0.25, the first line gives 0.6 - 1, clamped to 0, and this one 0 +
    // 0.25.
    Line(script, "chem " + number + " " + std::string(valueText));
    Line(script, "outs \"QLCMD1|\"");
    script += CaosNumberField("chem " + number);
    Line(script, "outs \"END\"");
    script += ChangedTail();
    return script;
}

// gmap gives -1 for a point outside every metaroom, so the camera moves only to a valid place.
// Code 1 means shown, 2 means outside.
std::string ShowPositionScript(std::int32_t x, std::int32_t y) {
    const std::string position = DecimalText(x) + " " + DecimalText(y);
    std::string script;
    Line(script, "doif gmap " + position + " <> -1");
    Line(script, "cmrp " + position + " 1");
    Line(script, "outs \"QLCMD1|1|END\"");
    Line(script, "else");
    Line(script, "outs \"QLCMD1|2|END\"");
    Line(script, "endi");
    return script;
}

// Here va99 holds the agent to show, not a guarded creature. The null test encloses the position
// test because posx and posy need a target. Codes: 1 shown, 2 outside every metaroom, 0 no such
// agent.
std::string ShowAgentScript(std::uint32_t agent) {
    std::string script;
    Line(script, "seta va99 agnt " + DecimalText(agent));
    Line(script, "doif va99 <> null");
    Line(script, "targ va99");
    Line(script, "doif gmap posx posy <> -1");
    Line(script, "cmrt 1");
    Line(script, "outs \"QLCMD1|1|END\"");
    Line(script, "else");
    Line(script, "outs \"QLCMD1|2|END\"");
    Line(script, "endi");
    Line(script, "else");
    Line(script, "outs \"QLCMD1|0|END\"");
    Line(script, "endi");
    return script;
}
