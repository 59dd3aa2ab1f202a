/*
 * Decides from one set of inputs which command controls show, which are enabled and what the note
 * says, and builds the engine commands with the texts that report them. ComputeCommandControls
 * runs first for display; the Make functions then fill a command from the snapshot and selection
 * they are given. Nothing is sent or stored here: the last command comes in through the inputs,
 * and its outcome is looked up by id in the snapshot's results.
 */
#include "ui/tabs/brain/NeuronCommands.h"

#include "engine/model/CaosText.h"
#include "engine/model/FireTarget.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/brain/BrainPanelRules.h"

#include <charconv>
#include <cmath>
#include <string>

namespace BrainView {

namespace {

// ComputeCommandControls dereferences the snapshot and the selection without further tests once
// this holds.
bool CanCommand(const CommandInputs& in) {
    return in.snapshot != nullptr && in.snapshot->status == SnapshotStatus::CreatureData &&
           in.snapshot->captured.has_value() && SelectionValid(in.snapshot, in.selection);
}

// The recorded message while the same neuron stays selected, with the game's reason once a later
// snapshot carries a failed result for it.
void ApplyLastCommand(const CommandInputs& in, wxString& note) {
    if (in.last == nullptr || !in.selection || in.last->neuron != *in.selection || in.last->message.empty())
        return;
    note = in.last->message;
    // A refused command has no id to look up, so its message stands alone.
    if (in.last->id == 0)
        return;
    for (const CommandResult& result : in.snapshot->commandResults) {
        if (result.id != in.last->id)
            continue;
        if (!result.message.empty())
            note = in.last->message + ". Failed: " + wxString::FromUTF8(result.message);
        // Ids are matched once: the first result with this id settles the note, and one with an
        // empty message leaves it as recorded.
        break;
    }
}

} // namespace

bool MaySendCommand(const CommandInputs& in) {
    // Tests presence alone; the snapshot's status and the selection's range are left to
    // ComputeCommandControls.
    return in.hasSender && in.snapshot != nullptr && in.snapshot->captured.has_value() &&
           in.selection.has_value();
}

CommandControls ComputeCommandControls(const CommandInputs& in) {
    CommandControls out;
    const bool c3 = in.game == GameKind::Creatures3;
    out.fireShown = !c3;
    out.setShown = c3;
    const bool can = CanCommand(in);
    out.noteShown = can;
    // The game's command row stays visible here but disabled, and the note is hidden.
    if (!can)
        return out;
    if (!in.hasSender) {
        out.note = kNoSenderText;
        return out;
    }
    if (!c3) {
        std::string error;
        // The target itself is not kept: resolving it here shows the reason in advance and enables
        // the button just for a neuron that resolves. MakeFireCommand resolves it again for the
        // column and row.
        if (!ResolveFireNeuron(in.snapshot->brain, in.selection->lobe, in.selection->neuron, error)) {
            out.note = wxString::FromUTF8(error);
            return out;
        }
        // The standing explanation goes in first, so that a message about the last command to this
        // neuron can replace it.
        out.note = kFireNote;
        ApplyLastCommand(in, out.note);
        out.fireEnabled = true;
    } else {
        ApplyLastCommand(in, out.note);
        out.setEnabled = true;
    }
    return out;
}

FireRequest MakeFireCommand(const EngineSnapshot& snapshot, const Selection& selection,
                            std::int32_t strength) {
    FireRequest request;
    std::string error;
    const std::optional<FireTarget> target =
        ResolveFireNeuron(snapshot.brain, selection.lobe, selection.neuron, error);
    if (!target) {
        request.error = wxString::FromUTF8(error);
        return request;
    }
    EngineCommand command;
    command.kind = CommandKind::FireNeuron;
    // Without a captured creature the command carries a default identity; MaySendCommand returns
    // false for such a snapshot.
    command.creature = snapshot.captured.value_or(CreatureIdentity{});
    command.lobe = selection.lobe;
    command.neuron = selection.neuron;
    command.x = target->column;
    command.y = target->row;
    command.value = static_cast<double>(strength);
    command.worldTick = snapshot.creature.worldTick;
    request.command = command;
    return request;
}

wxString FireRequestedText(const EngineCommand& command) {
    using InspectorUi::FormatInteger;
    // MakeFireCommand stored the strength from a 32-bit integer, which a double holds exactly, so
    // the cast back loses nothing.
    return "Requested FIRE at (" + FormatInteger(command.x) + ", " + FormatInteger(command.y) +
           ") with strength " + FormatInteger(static_cast<std::int64_t>(command.value));
}

StateValue ParseStateValue(const wxString& text) {
    StateValue out;
    std::string trimmed = text.ToStdString(wxConvUTF8);
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!trimmed.empty() && blank(trimmed.back()))
        trimmed.pop_back();
    std::size_t start = 0;
    while (start < trimmed.size() && blank(trimmed[start]))
        ++start;
    // A leading plus sign reads as the C library reads it.
    if (start < trimmed.size() && trimmed[start] == '+' && start + 1 < trimmed.size() &&
        trimmed[start + 1] != '-')
        ++start;
    const char* first = trimmed.data() + start;
    const char* last = trimmed.data() + trimmed.size();
    double value = 0.0;
    // from_chars skips no blanks and accepts no plus sign, hence the trimming above. It ignores
    // the locale, so "0,5" stops at the comma and is refused because parsed.ptr is not at the end.
    // "inf" and "nan" do parse, which is why the value must also be finite.
    const std::from_chars_result parsed = std::from_chars(first, last, value);
    if (first == last || parsed.ec != std::errc() || parsed.ptr != last || !std::isfinite(value)) {
        out.error = kNotANumber;
        return out;
    }
    // A float state of exactly 1 may read back a hair above it; anything further out is refused.
    if (std::fabs(value) > 1.0000000596046448) {
        out.error = kOutOfRange;
        return out;
    }
    // The value is kept as typed, not clamped: 1.00000001 passes the check above and is returned
    // unchanged, while 1.0000001 is refused.
    out.value = value;
    return out;
}

EngineCommand MakeSetStateCommand(const EngineSnapshot& snapshot, const Selection& selection,
                                  std::int32_t variable, double value) {
    EngineCommand command;
    command.kind = CommandKind::SetNeuronState;
    command.creature = snapshot.captured.value_or(CreatureIdentity{});
    command.lobe = selection.lobe;
    command.neuron = selection.neuron;
    command.variable = variable;
    command.value = value;
    command.worldTick = snapshot.creature.worldTick;
    return command;
}

wxString SetStateRequestedText(std::int32_t variable, double value) {
    wxString number;
    if (const std::optional<wxString> fixed = FormatFixed(value)) {
        number = *fixed;
    } else {
        // The largest finite double has 309 digits before the point; with a sign, the point and
        // six decimals that makes 317 characters, so the buffer suffices for finite values.
        char buffer[400];
        const std::to_chars_result written =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        // to_chars writes no terminating zero, so the length comes from the end pointer.
        number = wxString::FromAscii(buffer, static_cast<std::size_t>(written.ptr - buffer));
    }
    return "Requested state " + InspectorUi::FormatInteger(variable) + " = " + number;
}

} // namespace BrainView
