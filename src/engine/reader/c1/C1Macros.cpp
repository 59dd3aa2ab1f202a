/*
 * Composes macro text and counts the commands a finished macro would run. Per-creature macros are
 * layered: a preamble finds the creature and leaves a doif open, the commands follow, and a shared
 * tail completes it; the build gate can wrap such a body. Pieces are joined as plain text, so
 * commas matter: commands given to the per-creature wrapper end in one, a body given to the gate
 * does not. The creature stays in var0, which lets commands change the target and return.
 */
#include "engine/reader/c1/C1Macros.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace C1Macros {
namespace {

// The state values of the core macro, in reply order.
constexpr const char* kCoreValues[] = {"norn", "fmly", "gnus", "spcs", "cage", "camn", "dead", "aslp",
                                       "drv!", "baby", "posl", "post", "posr", "posb", "hour", "mins"};

constexpr std::string_view kRepsCountError = "CountCommands needs a literal REPS count";

// Counts that do not fit saturate: a macro of more commands than 64 bits count is over every limit.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b) {
    // Dividing first detects overflow without causing it; the test for zero keeps the division
    // valid.
    if (a != 0 && b > UINT64_MAX / a)
        return UINT64_MAX;
    return a * b;
}

std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Adds one command's count and follows REPS and REPE on the multiplier stack.
void CountCommand(std::string_view command, std::vector<std::uint64_t>& multipliers, std::uint64_t& count) {
    const std::size_t start = command.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return;
    command.remove_prefix(start);
    // Counted before the stack changes, so reps runs once per outer pass and repe once per inner
    // pass: "reps 3,X,repe" gives 1 + 3 + 3 = 7.
    count = SaturatingSum(count, multipliers.back());
    constexpr std::string_view reps = "reps ";
    if (command.substr(0, reps.size()) == reps) {
        const std::string_view digits = command.substr(reps.size());
        std::uint64_t repetitions = 0;
        // from_chars would stop quietly at the first non-digit and read "10x" as 10, hence the
        // digit check. A count beyond 64 bits throws as well.
        if (!IsDigits(digits) ||
            std::from_chars(digits.data(), digits.data() + digits.size(), repetitions).ec != std::errc())
            throw std::invalid_argument(std::string(kRepsCountError));
        // Nested loops multiply: reps 5 inside reps 4 pushes 20. The bottom entry 1 is never
        // popped, so a surplus repe does no harm.
        multipliers.push_back(SaturatingProduct(multipliers.back(), repetitions));
    } else if (command == "repe" && multipliers.size() > 1) {
        multipliers.pop_back();
    }
}

} // namespace

// Walks the creatures and compares handles instead of targeting the handle directly; if none
// matches, var0 stays 0 and the commands are skipped.
std::string C1TargetPreamble(std::int32_t handle) {
    return "setv var0 0,enum 4 0 0,doif targ eq " + DecimalText(handle) +
           ",setv var0 targ,endi,next,doif var0 ne 0,targ var0,";
}

std::string PerCreatureMacro(std::int32_t handle, std::string_view commands) {
    std::string macro = C1TargetPreamble(handle);
    macro += commands;
    macro += kCreatureMissing;
    return macro;
}

std::string BuildGateScript(std::string_view body) {
    // The build is written ahead of the test, so the reply carries it on both branches.
    std::string macro =
        "dde: puts [QLC1BUILD],dde: putv vrsn,doif vrsn ge " + DecimalText(kMonitorBuild) + ",";
    macro += body;
    macro += ",else,dde: puts [QLC1UNSUPPORTED],endi";
    return macro;
}

std::string MonitorOffMacro() {
    return BuildGateScript("dde: mmon 0,dde: puts [QLC1MONITOROFF]");
}

std::string DiscoveryMacro() {
    // The version goes first because the name field of a roster row depends on it.
    return "dde: puts [QLC1DISC1],dde: putv vrsn,dde: putv hour,dde: putv mins,dde: putv norn,enum 4 0 0,"
           "dde: putv targ,dde: putv gnus,dde: putv dead,doif vrsn ge " +
           DecimalText(kMonitorBuild) + ",dde: mnam,endi,next,dde: puts [ENDROSTER]";
}

std::string MonikerMacro(std::int32_t handle) {
    return PerCreatureMacro(handle, "dde: getb monk,");
}

std::string OverviewMacro() {
    return "dde: getb ovvd";
}

std::string CoreMacro(std::int32_t handle) {
    std::string commands = "dde: puts [QLC1CORE1],";
    for (const char* name : kCoreValues) {
        commands += "dde: putv ";
        commands += name;
        commands += ",";
    }
    for (int i = 0; i < 16; ++i)
        commands += "dde: putv driv " + DecimalText(i) + ",";
    for (int i = 0; i < 256; ++i)
        commands += "dde: putv chem " + DecimalText(i) + ",";
    // var1 holds the carried object while the target moves to it, and targ var0 then restores the
    // creature. With nothing carried the reply has just the 0, without the four detail fields.
    commands += "setv var1 tcar,dde: putv var1,doif var1 ne 0,targ var1,dde: putv fmly,dde: putv gnus,"
                "dde: putv spcs,dde: putv neid,targ var0,endi,";
    // Attention is read only when this creature is the selected norn; otherwise "-" fills the
    // place, distinct from a 0 for no object.
    commands += "doif norn eq var0,setv var1 attn,dde: putv var1,doif var1 ne 0,targ var1,dde: putv fmly,"
                "dde: putv gnus,dde: putv spcs,dde: putv neid,targ var0,endi,else,dde: puts [-],endi,";
    commands += "dde: puts [ENDCORE],";
    return PerCreatureMacro(handle, commands);
}

std::uint64_t CountCommands(std::string_view macro) {
    std::vector<std::uint64_t> multipliers{1};
    std::uint64_t count = 0;
    int depth = 0;
    std::size_t commandStart = 0;
    for (std::size_t i = 0; i < macro.size(); ++i) {
        const char c = macro[i];
        // Commas inside brackets are text to be written, not command separators.
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth > 0)
                --depth;
        } else if (c == ',' && depth == 0) {
            CountCommand(macro.substr(commandStart, i - commandStart), multipliers, count);
            commandStart = i + 1;
        }
    }
    // The last command has no comma after it; an empty remainder adds nothing.
    CountCommand(macro.substr(commandStart), multipliers, count);
    return count;
}

} // namespace C1Macros
