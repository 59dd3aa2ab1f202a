// What the Creatures 1 reader does besides its read cycle: the dendrite read, the event poll at a
// switch of event recording, and the fire and set-chemical commands.

#include "engine/reader/c1/C1Reader.h"

#include "engine/classic/ClassicFields.h"
#include "engine/classic/EventStream.h"
#include "engine/model/Vocabulary.h"
#include "engine/reader/c1/C1Connections.h"
#include "engine/reader/c1/C1Macros.h"

#include <charconv>
#include <cmath>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

// Always returns false, so a check can set its text and leave in one statement.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

bool EndsWith(std::string_view text, std::string_view literal) {
    return text.size() >= literal.size() && text.substr(text.size() - literal.size()) == literal;
}

// A value on the game's 0 to 255 scale; NaN is none of them.
bool InByteRange(double value) {
    return value >= 0.0 && value <= 255.0;
}

constexpr const char* kCreatureChanged = "The creature changed before the command ran";
constexpr const char* kNoAcknowledgement = "C1 did not acknowledge the command";

} // namespace

// The steps are chained with ||, so the first failure stops the rest and its text stays in
// result.note. Any failure empties the connections, so a half-parsed list never reaches the
// caller.
BrainConnections C1Reader::ReadConnections(std::int32_t handle) {
    BrainConnections result;
    std::string macro;
    std::string reply;
    if (!C1Connections::BuildMacro(handle, lobeSizes_, capture_.lobeDetails, macro, result.note) ||
        !ExecuteChecked(macro, reply, result.note) ||
        !C1Connections::ParseReply(reply, lobeSizes_, result.connections, result.note)) {
        result.connections.clear();
        if (result.note.empty())
            result.note = "C1 communication failed";
    }
    return result;
}

// Acts only when the recording setting flips while the monitor is on and a creature is captured.
// The new setting is stored before the early returns, so the next call always compares with the
// latest one; the first call has nothing to compare with and only stores.
void C1Reader::PollEvents(bool recordEvents) {
    const std::optional<bool> previous = eventRecording_;
    eventRecording_ = recordEvents;
    const auto handle = static_cast<std::int32_t>(static_cast<std::uint32_t>(capture_.identity.agent));
    if (!previous || *previous == recordEvents || !monitorOn_ || handle == 0)
        return;
    try {
        std::string reply;
        std::string error;
        // The moniker is read first because the handle alone does not prove that the same creature
        // is still there. A different moniker ends the poll without marking a gap, while a failed
        // read marks one.
        if (!ExecuteChecked(C1Macros::MonikerMacro(handle), reply, error)) {
            capture_.recordingGap = true;
            return;
        }
        if (C1Replies::DropTrailingNuls(reply) != capture_.identity.moniker)
            return;
        const std::string macro =
            C1Macros::BuildGateScript(C1Macros::PerCreatureMacro(handle, "dde: puts [QLC1EVT1],dde: mevt,"));
        if (!ExecuteChecked(macro, reply, error)) {
            capture_.recordingGap = true;
            return;
        }
        // A view into reply, so reply must not be reused while rest is being read.
        std::string_view rest = C1Replies::DropTrailingNuls(reply);
        std::int32_t build = 0;
        if (!C1Replies::ReadGateReply(rest, build, error)) {
            // An engine before build 6 ran no `dde: mevt`, so nothing was lost; any other refused
            // header may come after the engine drained its events.
            if (!C1Replies::IsOldBuildRefusal(error))
                capture_.recordingGap = true;
            return;
        }
        if (rest == "QLC1GONE")
            return;
        constexpr std::string_view header = "QLC1EVT1|";
        if (rest.substr(0, header.size()) != header) {
            capture_.recordingGap = true;
            return;
        }
        // The reply carries no bar after its last value; the added one closes the last field like
        // the others. The events string must outlive stream, which only views it.
        std::string events(rest.substr(header.size()));
        events += '|';
        std::string_view stream = events;
        std::vector<C2Details::Event> parsed;
        if (!C2Details::ParseEventStream(stream, parsed, error, &capture_.diagnostics)) {
            capture_.recordingGap = true;
            return;
        }
        // The drained events were gathered before the switch, so they are filed under the old
        // setting: on a change from true to false, true is passed.
        C2Details::BuildEventRecords(capture_, parsed, *previous);
    } catch (...) {
        // No exception leaves the poll; whatever was thrown, the recording is marked as having a
        // gap.
        capture_.recordingGap = true;
    }
}

// Works in three stages: check the request, confirm that the world and the creature are still the
// ones it names, then send the macro and check its acknowledgement. A refusal before the last
// stage has changed nothing in the game. Exceptions from IdentifyC1World pass through to the
// caller.
bool C1Reader::RunCommand(const EngineCommand& command, std::string& error) {
    const bool fire = command.kind == CommandKind::FireNeuron;
    const bool chemical = command.kind == CommandKind::SetChemical;
    if (fire) {
        if (!engineBuild_ || *engineBuild_ < C1Macros::kMonitorBuild)
            return Fail(error, "C1 needs build 6 or later to report the lobe layout for FIRE");
        if (!InByteRange(command.value))
            return Fail(error, "Fire strength must be 0 to 255");
    } else if (chemical) {
        if (command.chemical < 1 || command.chemical > 255)
            return Fail(error, "Chemical must be 1 to 255");
        if (!InByteRange(command.value))
            return Fail(error, "Chemical level must be 0 to 255");
    } else {
        return Fail(error, "Creatures 1 has no command for this request");
    }
    // The fraction is dropped, so 254.9 is sent as 254. The range checks above have already
    // refused NaN and anything the cast could not hold.
    const auto value = static_cast<std::int64_t>(std::trunc(command.value));
    const std::string c = DecimalText(command.chemical);
    // For a chemical the script passes chem the difference between the target and the present
    // level: 40 with a target of 100 gives 60, and 100 with a target of 40 gives -60. It then
    // reports the level again, which the last check below compares with the target.
    const std::string body =
        fire ? "fire " + DecimalText(command.x) + " " + DecimalText(command.y) + " " + DecimalText(value) +
                   ",dde: puts [QLC1CMD1],dde: putv 1,dde: puts [END],"
             : "setv var1 " + DecimalText(value) + ",setv var2 chem " + c + ",subv var1 var2,chem " + c +
                   " var1,dde: puts [QLC1CMD1],dde: putv chem " + c + ",dde: puts [END],";

    std::vector<EngineChoice> choices;
    const C1WorldIdentity identity = IdentifyC1World(connection_, rememberedPort_, choices);
    if (!choices.empty())
        return Fail(error, "More than one Creatures 1 game is running; choose one before changing it");

    const std::int32_t handle = command.creature.uniqueId;
    std::string reply;
    // One macro asks for build, hour, minutes and moniker, so all four describe the same moment.
    // The parsing below depends on this order.
    if (!ExecuteChecked("dde: putv vrsn,dde: putv hour,dde: putv mins," + C1Macros::MonikerMacro(handle),
                        reply, error))
        return false;
    std::string_view rest = C1Replies::DropTrailingNuls(reply);
    const std::size_t bar = rest.find('|');
    std::int32_t build = 0;
    std::int32_t hour = 0;
    std::int32_t mins = 0;
    if (bar == std::string_view::npos || bar == 0 || !C1Replies::ParseWholeInt(rest.substr(0, bar), build))
        return Fail(error, "C1 did not report its world before the command");
    rest.remove_prefix(bar + 1);
    if (!C1Replies::ReadIntField(rest, hour) || !C1Replies::ReadIntField(rest, mins))
        return Fail(error, "C1 did not report its world before the command");
    // Must run before the world key is compared, so that the comparison uses the reader's
    // up-to-date view of the world. The time is given in minutes: hour 3 and minute 20 make 200.
    TrackWorld(identity, build, static_cast<std::int64_t>(hour) * 60 + mins);
    if (WorldKey(identity) != command.creature.worldName)
        return Fail(error, "The world changed before the command ran");
    // After three fields are removed, what remains is the moniker. An empty one in the command is
    // refused outright, since it would equal an empty answer.
    if (command.creature.moniker.empty() || rest != command.creature.moniker)
        return Fail(error, kCreatureChanged);

    const std::string macro = C1Macros::PerCreatureMacro(handle, body);
    // Only the fire macro is wrapped in the build gate, so only its reply has a gate header to
    // strip before the acknowledgement.
    if (!ExecuteChecked(fire ? C1Macros::BuildGateScript(macro) : macro, reply, error))
        return false;
    std::string_view ack = C1Replies::DropTrailingNuls(reply);
    if (fire && !C1Replies::ReadGateReply(ack, build, error))
        return false;
    if (ack == "QLC1GONE")
        return Fail(error, kCreatureChanged);
    // The marker and "|END" both fit before the number between them is read.
    constexpr std::string_view header = "QLC1CMD1|";
    constexpr std::string_view trailer = "|END";
    std::int32_t reported = 0;
    // "QLC1CMD1|END" starts and ends correctly but is 12 characters long, and the two parts need
    // 13; the size test refuses it before the subtraction could wrap. "QLC1CMD1|1|END" passes and
    // yields 1.
    if (ack.size() < header.size() + trailer.size() || ack.substr(0, header.size()) != header ||
        !EndsWith(ack, trailer) ||
        !C1Replies::ParseWholeInt(ack.substr(header.size(), ack.size() - header.size() - trailer.size()),
                                  reported))
        return Fail(error, kNoAcknowledgement);
    // The number returned for a fire is a fixed 1 and is only parsed; for a chemical it is the
    // level read back and must equal the truncated target.
    if (chemical && reported != value)
        return Fail(error, "C1 reported chemical " + c + " at " + DecimalText(reported) + " instead of " +
                               DecimalText(value));
    error.clear();
    return true;
}
