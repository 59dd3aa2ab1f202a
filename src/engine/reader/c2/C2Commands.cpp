// Pause and step, and the commands (fire a neuron, set a chemical, move the camera) of the Creatures 2
// reader: one macro each, acknowledged by the game.

#include <cmath>
#include <string_view>

#include "engine/model/Vocabulary.h"
#include "engine/reader/c2/C2Reader.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

using C2Read::WorldIdentity;

namespace {

// The rest of a reply after the header must be exactly `word` + "|", one integer, "|" and "END".
bool ReadAcknowledgement(std::string_view rest, std::string_view word, std::int32_t& value) {
    // The length is tested before the character behind the word is read, so a reply that ends with
    // the word is refused without reading past it. For the word QLC2CMD1, `QLC2CMD1|120|END` gives
    // 120. `value` may already be written when the result is false.
    if (rest.substr(0, word.size()) != word || rest.size() <= word.size() || rest[word.size()] != '|') {
        return false;
    }
    rest.remove_prefix(word.size() + 1);
    return C2Read::ParseIntField(rest, value) && rest == "END";
}

// A real number from 0 to 255; NaN is none.
bool InByteRange(double value) {
    return value >= 0.0 && value <= 255.0;
}

} // namespace

// Sends one macro that pauses, resumes or steps, and trusts only the pause state the game reports
// back. A macro the game refused earlier blocks this call and RunCommand alike: both return the
// stored error without sending.
bool C2Reader::ControlSimulation(GameControl kind, std::string& error) {
    if (rejection_) {
        error = *rejection_;
        return false;
    }
    const bool step = kind == GameControl::Step;
    if (!step && kind != GameControl::TogglePause) {
        error = "Invalid C2 engine control request";
        return false;
    }
    // A step pauses before it ticks, so the game must report itself paused afterwards. The toggle
    // picks its commands inside the game by version, and so also has a branch for builds without
    // the monitor.
    std::string action = step ? "dbg: paws\ndbg: tock\n"
                              : "doif vrsn ge " + DecimalText(C2Read::kMonitorBuild) +
                                    "\ndoif paus eq 1\ndbg: play\nelse\ndbg: paws\nendi\nelse\ndoif paus eq "
                                    "1\nsetv paus 0\nelse\nsetv paus 1\nendi\nendi\n";
    // The pause state is printed after the action, so the reply tells the result and not the state
    // before it.
    action += "dde: puts [QLC2CONTROL1]\ndde: putv paus\ndde: puts [END]\n";
    const std::string macro = C2Read::DdeForm(step ? C2Read::BuildGateScript(action)
                                                   : std::string(C2Read::kBuildHeaderScript) + action);
    std::string reply;
    std::int32_t status = 0;
    if (!SendMacro(macro, reply, status, error, "C2 control communication failed")) {
        return false;
    }
    if (reply == C2Read::kRefusedReply) {
        error = "C2 rejected the control macro. Resolve its error dialog, then choose Game > Reconnect.";
        rejection_ = error;
        return false;
    }
    if (status != 0) {
        error = "C2 did not acknowledge the pause/step request";
        return false;
    }
    // Asked before CheckMonitorBuild, because the reply still carries its build header here, while
    // ReadAcknowledgement below expects the control word at the very front.
    const bool unsupported = C2Read::IsUnsupportedReply(reply);
    std::int32_t build = 0;
    if (!C2Read::CheckMonitorBuild(reply, build, error, step)) {
        if (step && unsupported && build < C2Read::kMonitorBuild) {
            error = "Stepping one tick at a time requires Creatures 2 build 45 or later.";
        }
        return false;
    }
    std::int32_t paused = -1;
    if (!ReadAcknowledgement(reply, "QLC2CONTROL1", paused) || (paused != 0 && paused != 1) ||
        (step && paused != 1)) {
        error = "C2 did not acknowledge the pause/step request";
        return false;
    }
    error.clear();
    return true;
}

// Checks the values, builds the macro body, makes sure the right world is still there, then sends
// and reads the acknowledgement. False does not always mean that nothing happened: the last check
// fails after the game has already changed the chemical.
bool C2Reader::RunCommand(const EngineCommand& command, std::string& error) {
    if (rejection_) {
        error = *rejection_;
        return false;
    }
    const CommandKind kind = command.kind;
    const std::int32_t tick = command.worldTick < 0 ? 0 : command.worldTick;
    std::string body;
    std::int32_t requestedLevel = 0;
    switch (kind) {
    case CommandKind::FireNeuron:
        // The range is checked before the conversion to an integer, which is undefined for NaN or
        // values that do not fit. The conversion cuts off the fraction, so 127.9 fires with 127.
        if (!InByteRange(command.value)) {
            error = "Fire strength must be 0 to 255";
            return false;
        }
        // The game fires the neuron at a cell of its brain grid: the Brain view resolved the cell.
        body = C2Read::StockIdentityCheckScript(command.creature, tick) + "fire " + DecimalText(command.x) +
               " " + DecimalText(command.y) + " " + DecimalText(static_cast<std::int32_t>(command.value)) +
               "\ndde: puts [QLC2CMD1]\ndde: putv 1\ndde: puts [END]\n" + C2Read::ChangedTail();
        break;
    case CommandKind::SetChemical:
        if (command.chemical < 1 || command.chemical > 255) {
            error = "Chemical must be 1 to 255";
            return false;
        }
        if (!InByteRange(command.value)) {
            error = "Chemical level must be 0 to 255";
            return false;
        }
        requestedLevel = static_cast<std::int32_t>(command.value);
        // `chem` adds to a level instead of setting it, so the script first works out the
        // difference. To reach 200 from 150 it adds 50, and from 230 it adds -30. The level is
        // then read back for the comparison at the end.
        body = C2Read::StockIdentityCheckScript(command.creature, tick) + "setv va01 " +
               DecimalText(requestedLevel) + "\nsetv va02 chem " + DecimalText(command.chemical) +
               "\nsubv va01 va02\nchem " + DecimalText(command.chemical) +
               " va01\ndde: puts [QLC2CMD1]\ndde: putv chem " + DecimalText(command.chemical) +
               "\ndde: puts [END]\n" + C2Read::ChangedTail();
        break;
    case CommandKind::ShowPosition:
        // Moving the camera is tied to no creature, so this macro has no identity check and the
        // world check below is skipped for it.
        body = "sys: wtop\nsys: cmrp " + DecimalText(command.x) + " " + DecimalText(command.y) +
               "\ndde: puts [QLC2CMD1]\ndde: putv 1\ndde: puts [END]\n";
        break;
    default:
        error = "Creatures 2 has no command for this request";
        return false;
    }
    // Done before sending, so that a change meant for one world does not reach another. With
    // several games running it is unclear which would get the macro, so the command stops there.
    if (kind != CommandKind::ShowPosition) {
        std::vector<EngineChoice> choices;
        const WorldIdentity world = IdentifySocketWorld(choices);
        if (!choices.empty()) {
            error = "More than one Creatures 2 game is running; choose one before changing it";
            return false;
        }
        NoteWorld(world);
        if (ConnectionKey(world) != command.creature.worldName) {
            error = "The world changed before the command ran";
            return false;
        }
    }
    const std::string macro = C2Read::DdeForm(std::string(C2Read::kBuildHeaderScript) + body);
    std::string reply;
    std::int32_t status = 0;
    if (!SendMacro(macro, reply, status, error, "C2 command communication failed")) {
        return false;
    }
    if (reply == C2Read::kRefusedReply) {
        error = "C2 rejected the command macro. Resolve its error dialog, then choose Game > Reconnect.";
        // Remembered so that later commands fail at once with this message instead of sending
        // another macro to a game that waits on its error dialog.
        rejection_ = error;
        return false;
    }
    if (status != 0) {
        error = "C2 rejected the command: " + reply;
        return false;
    }
    std::int32_t build = 0;
    if (!C2Read::CheckMonitorBuild(reply, build, error, false)) {
        return false;
    }
    // The identity check in the script found another creature or tick, so the reply is the changed
    // notice in place of an acknowledgement.
    if (reply == C2Read::kChangedReply) {
        error = "The creature or world changed before the command ran";
        return false;
    }
    std::int32_t reported = 0;
    if (!ReadAcknowledgement(reply, "QLC2CMD1", reported)) {
        error = "C2 did not acknowledge the command";
        return false;
    }
    if (kind == CommandKind::SetChemical && reported != requestedLevel) {
        error = "C2 reported chemical " + DecimalText(command.chemical) + " at " + DecimalText(reported) +
                " instead of " + DecimalText(requestedLevel);
        return false;
    }
    error.clear();
    return true;
}
