// The Neuron page's commands as plain rules: which command row a game shows and when it may be used,
// the note under the rows (what a command does, why none can be sent, what was asked and, from a later
// snapshot, how the game answered), the commands themselves and the check of a typed state value.
#pragma once

#include "engine/model/EngineCommand.h"
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/brain/BrainMapTypes.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>

namespace BrainView {

inline constexpr const char* kBusyText = "The game is busy. Try again in a moment.";
inline constexpr const char* kNoSenderText = "This window cannot send commands";
inline constexpr const char* kFireNote =
    "FIRE sets the neuron's state; the brain's next update decides its output";
inline constexpr const char* kNotANumber = "Enter a number, such as 1 or -0.5";
inline constexpr const char* kOutOfRange = "Enter a number from -1 to 1";

// The last command this panel sent.
struct LastCommand {
    Selection neuron;
    std::uint64_t id = 0; // 0: the session refused it
    wxString message;
};

struct CommandInputs {
    const EngineSnapshot* snapshot = nullptr;
    std::optional<Selection> selection;
    GameKind game = GameKind::Creatures3;
    bool hasSender = false;
    const LastCommand* last = nullptr;
};

struct CommandControls {
    bool fireShown = false;
    bool setShown = false;
    bool fireEnabled = false;
    bool setEnabled = false;
    wxString note;
    bool noteShown = false;
};
CommandControls ComputeCommandControls(const CommandInputs& in);

// Whether a command may be sent at all (Set state also needs Creatures 3 / Docking Station).
bool MaySendCommand(const CommandInputs& in);

struct FireRequest {
    std::optional<EngineCommand> command; // none: `error` says why
    wxString error;
};
FireRequest MakeFireCommand(const EngineSnapshot& snapshot, const Selection& selection,
                            std::int32_t strength);
wxString FireRequestedText(const EngineCommand& command);

// A typed state value: a decimal number in the C locale from -1 to 1, blanks at both ends allowed.
struct StateValue {
    std::optional<double> value;
    wxString error;
};
StateValue ParseStateValue(const wxString& text);
EngineCommand MakeSetStateCommand(const EngineSnapshot& snapshot, const Selection& selection,
                                  std::int32_t variable, double value);
wxString SetStateRequestedText(std::int32_t variable, double value);

} // namespace BrainView
