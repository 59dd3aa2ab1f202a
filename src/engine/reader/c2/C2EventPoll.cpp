// The event poll: when the user turns event recording on or off, the game's pending events are drained
// once, so that the log is exact at the moment of the switch.

#include "engine/classic/CaptureHistory.h"
#include "engine/classic/EventStream.h"
#include "engine/model/C2CaptureFields.h"
#include "engine/reader/c2/C2Reader.h"

// Does its work at a change of the setting and returns early otherwise: the first call merely
// notes the setting, and nothing is sent while monitoring is off, no creature is captured or the
// game has rejected a macro.
void C2Reader::PollEvents(bool recordEvents) {
    const std::optional<bool> previous = lastRecordEvents_;
    // Noted before the tests below, so a switch they turn away is not made up for by a later call.
    lastRecordEvents_ = recordEvents;
    if (!previous || *previous == recordEvents || !monitoringOn_ || C2Details::CaptureUnid(capture_) == 0 ||
        rejection_) {
        return;
    }
    try {
        CreatureIdentity identity{C2Details::CaptureWorldText(capture_), C2Details::CaptureMoniker(capture_),
                                  C2Details::CaptureUnid(capture_)};
        const std::string body = C2Read::IdentityCheckScript(identity, C2Details::CaptureTick(capture_)) +
                                 "dde: puts [QLC2EVT1]\ndde: mevt\ndde: puts [END]\n" + C2Read::ChangedTail();
        std::string reply;
        std::string error;
        std::int32_t status = 0;
        if (!SendMacro(C2Read::DdeForm(C2Read::BuildGateScript(body)), reply, status, error, "") ||
            status != 0) {
            C2Details::MarkRecordingGap(capture_);
            return;
        }
        // Setting the rejection also keeps later polls from being sent.
        if (reply == C2Read::kRefusedReply) {
            rejection_ =
                "Creatures 2 rejected the monitoring macro. Check the error in Creatures 2, then choose "
                "Game > Reconnect in Quorlin.";
            C2Details::MarkRecordingGap(capture_);
            return;
        }
        std::int32_t build = 0;
        // The build check must come first, since it strips the build header that would otherwise
        // keep the reply from equalling the changed marker.
        if (!C2Read::CheckMonitorBuild(reply, build, error, true) || reply == C2Read::kChangedReply) {
            return;
        }
        constexpr std::string_view header = "QLC2EVT1|";
        std::string_view stream(reply);
        if (stream.substr(0, header.size()) != header || !C2Read::EndsWith(stream, "END")) {
            C2Details::MarkRecordingGap(capture_);
            return;
        }
        // Drops the header and the three letters of the end word.
        stream = stream.substr(header.size(), stream.size() - header.size() - 3);
        // Parsing can succeed and still drop records, which shows just in these counters. If their
        // sum has risen afterwards, a gap is marked but the events that were read are kept.
        const std::uint64_t lostBefore =
            capture_.diagnostics.rejectedRecords + capture_.diagnostics.truncatedReplies;
        std::vector<C2Details::Event> events;
        if (!C2Details::ParseEventStream(stream, events, error, &capture_.diagnostics)) {
            C2Details::MarkRecordingGap(capture_);
            return;
        }
        if (capture_.diagnostics.rejectedRecords + capture_.diagnostics.truncatedReplies != lostBefore) {
            C2Details::MarkRecordingGap(capture_);
        }
        // The events belong to the time before the switch: they are kept as the old setting says.
        C2Details::BuildEventRecords(capture_, events, *previous);
    } catch (...) {
        C2Details::MarkRecordingGap(capture_);
    }
}
