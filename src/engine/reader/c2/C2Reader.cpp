/*
 * Sends macros to a running Creatures 2 game and works out which world the answers come from. A
 * macro goes from MacroForm, which puts the header or gate in front, through SendForm, which
 * honours the stop flag and the sticky refusal, to SendMacro and the connection; Classify then
 * turns the outcome into a reply or an error and records in the reader what that outcome means for
 * it. The world comes from a supplied callback, else from an INFO probe of a known port, else from
 * a scan. NoteWorld raises the connection counter when the identity changes, and ConnectionKey
 * builds that counter into its text.
 */
#include "engine/reader/c2/C2Reader.h"

#include <stdexcept>

#include "engine/connection/SfcCaos.h"
#include "labels/ClassicMetadata.h"
#include "labels/GameLabels.h"
#include "labels/Utf8.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

using C2Read::WorldIdentity;
using CreatureConnection::SocketServerInfo;

namespace {

constexpr const char* kRejectedMonitorText = "Creatures 2 rejected the monitoring macro. Check the error in "
                                             "Creatures 2, then choose Game > Reconnect in Quorlin.";

// Zero or less counts as unset: a setting of 0 gives 5000 ms, 250 gives 250 ms.
int ReplyTimeout(const CreatureConnection::ConnectionSettings& settings) {
    return settings.replyTimeoutMs > 0 ? settings.replyTimeoutMs : 5000;
}

// Falls back in two steps: connect 0 with reply 800 gives 800 ms, both 0 gives 5000 ms.
int ConnectTimeout(const CreatureConnection::ConnectionSettings& settings) {
    return settings.connectTimeoutMs > 0 ? settings.connectTimeoutMs : ReplyTimeout(settings);
}

} // namespace

C2Reader::C2Reader(CreatureConnection::IConnection& connection, const CatalogueLoader&,
                   WorldIdentifier worldIdentifier)
    : connection_(connection), transport_(connection.LastError().transport),
      worldIdentifier_(std::move(worldIdentifier)), catalogue_(MakeC2Catalogue()),
      catalogueLoadCount_(C2Labels().LoadGeneration()) {}

C2Reader::~C2Reader() {
    // After a refusal the game shows its error dialog and this reader sends nothing more, not even the
    // switch-off: the dialog would only be followed by another.
    if (!monitoringOn_ || rejection_) {
        return;
    }
    monitoringOn_ = false;
    // An exception leaving a destructor would end the process, so everything from building the
    // macro to sending it stays inside the try.
    try {
        const std::string macro =
            C2Read::DdeForm(C2Read::BuildGateScript("dde: mmon 0\ndde: puts [QLC2MONITOROFF]\n"));
        std::string reply;
        int status = 0;
        connection_.Execute(macro, reply, status);
    } catch (...) {
        // The game may already be gone; nothing is to be done about it here.
    }
}

// True means only that the transport carried the macro; a nonzero `status` or a refusal text still
// arrives as true and is left to Classify. On failure `status` keeps its old value.
bool C2Reader::SendMacro(const std::string& macro, std::string& reply, std::int32_t& status,
                         std::string& error, const char* fallback) {
    int code = 0;
    if (!connection_.Execute(macro, reply, code)) {
        error = connection_.LastError().message;
        if (error.empty()) {
            error = fallback;
        }
        return false;
    }
    status = code;
    return true;
}

C2Reader::ExecuteContext::Sent C2Reader::ExecuteContext::Send(const std::string& body, bool gated) {
    return SendForm(MacroForm(body, gated), gated);
}

// The header or gate has to be in place before DdeForm runs, because the conversion covers the
// whole script and not just the body.
std::string C2Reader::ExecuteContext::MacroForm(const std::string& body, bool gated) {
    std::string script;
    if (gated) {
        script = C2Read::BuildGateScript(body);
    } else {
        script.reserve(C2Read::kBuildHeaderScript.size() + body.size());
        script.append(C2Read::kBuildHeaderScript).append(body);
    }
    return C2Read::DdeForm(std::move(script));
}

// `gated` must say how `macro` was made: it travels in the result, and Classify checks the reply's
// header by it.
C2Reader::ExecuteContext::Sent C2Reader::ExecuteContext::SendForm(const std::string& macro, bool gated) {
    Sent sent;
    sent.gated = gated;
    // Both early returns leave `attempted` false, so Classify passes the message on without
    // counting it as a lost connection.
    if (stop_.load()) {
        sent.error = "Stopping C2 connection";
        return sent;
    }
    if (reader_.rejection_) {
        sent.error = *reader_.rejection_;
        return sent;
    }
    sent.attempted = true;
    sent.delivered = reader_.SendMacro(macro, sent.reply, sent.status, sent.error, "C2 communication failed");
    return sent;
}

// Judges a sent macro in a fixed order: not sent, not carried, status, refusal, NUL, build header.
// It moves the reply out of `sent`, so each Sent can be classified only once.
bool C2Reader::ExecuteContext::Classify(Sent& sent, std::string& reply, std::string& error) {
    if (!sent.attempted) {
        error = sent.error;
        return false;
    }
    if (!sent.delivered) {
        error = sent.error;
        reader_.lastWorldTick_.reset();
        // Without a valid identity the counter is all that tells one connection's key from the
        // next, so a transport failure raises it: "C2 connection 1" becomes "C2 connection 2".
        // With a valid identity the counter is left for NoteWorld to raise.
        if (!(reader_.lastWorldIdentity_ && reader_.lastWorldIdentity_->valid)) {
            ++reader_.connectionCounter_;
        }
        return false;
    }
    reply = std::move(sent.reply);
    if (sent.status != 0) {
        error = "C2 rejected a query: " + reply;
        return false;
    }
    // Only a reply that is the refusal text and nothing else counts. Storing the message in
    // `rejection_` makes SendForm turn away every later macro, whereas the status error above is
    // not remembered.
    if (reply == C2Read::kRefusedReply) {
        error = kRejectedMonitorText;
        reader_.rejection_ = error;
        return false;
    }
    if (reply.find('\0') != std::string::npos) {
        error = "C2 returned an embedded NUL";
        return false;
    }
    return C2Read::CheckMonitorBuild(reply, build_, error, sent.gated);
}

bool C2Reader::ExecuteContext::ExecuteChecked(const std::string& body, std::string& reply, std::string& error,
                                              bool gated) {
    Sent sent = Send(body, gated);
    return Classify(sent, reply, error);
}

// Chooses the port by the same rule as IdentifySocketWorld, which takes the probe's answer only if
// it was asked of the port chosen there. The two must change together, or the early probe goes to
// waste.
bool C2Reader::AskWorldProbe() {
    if (worldIdentifier_) {
        return false;
    }
    const CreatureConnection::ConnectionSettings settings = connection_.GetSettings();
    const bool socket = transport_ == CreatureConnection::TransportKind::ClassicSocket;
    const std::optional<std::int32_t> port =
        settings.fixedPort ? std::optional<std::int32_t>(settings.port) : cachedSocketPort_;
    if (!port || !socket) {
        return false;
    }
    worldProbe_.Ask(*port, ReplyTimeout(settings));
    return true;
}

WorldIdentity C2Reader::IdentifySocketWorld(std::vector<EngineChoice>& choices) {
    return IdentifySocketWorld(choices, nullptr);
}

WorldIdentity C2Reader::IdentifySocketWorld(std::vector<EngineChoice>& choices, C2Read::WorldProbe* probe) {
    if (worldIdentifier_) {
        return worldIdentifier_(choices);
    }
    const CreatureConnection::ConnectionSettings settings = connection_.GetSettings();
    const bool socket = transport_ == CreatureConnection::TransportKind::ClassicSocket;
    const std::optional<std::int32_t> port =
        settings.fixedPort ? std::optional<std::int32_t>(settings.port) : cachedSocketPort_;
    if (port && socket) {
        SocketServerInfo info;
        std::string error;
        // An answer asked for earlier is used only when its port matches; otherwise a new probe is
        // made here, with the reply timeout.
        const bool answered =
            probe != nullptr && probe->Asked() == *port
                ? probe->Take(info, error)
                : CreatureConnection::ProbeSocketInfo(*port, info, ReplyTimeout(settings), error);
        if (answered && info.game == GameKind::Creatures2) {
            return WorldIdentity{info.world, info.pid, true};
        }
        // A fixed port is the user's choice, so the search stops here rather than go on to a scan
        // that could settle on another game.
        if (settings.fixedPort) {
            throw std::runtime_error(error.empty() ? "The selected socket is not Creatures 2"
                                                   : "Unable to identify the C2 socket world: " + error);
        }
        // The remembered port no longer leads to Creatures 2, so it is forgotten and the scan
        // below looks for a new one.
        cachedSocketPort_.reset();
    }
    const std::vector<SocketServerInfo> servers =
        CreatureConnection::ScanSocketServers(ConnectTimeout(settings));
    const bool ole = transport_ == CreatureConnection::TransportKind::Ole;
    std::vector<SocketServerInfo> kept;
    for (const SocketServerInfo& server : servers) {
        // Over OLE a server marked `wine` is passed over: one such server beside one without the
        // mark leaves a single match, not a choice between two.
        if (server.game == GameKind::Creatures2 && !(ole && server.wine)) {
            kept.push_back(server);
        }
    }
    if (kept.size() >= 2) {
        for (const SocketServerInfo& server : kept) {
            EngineChoice choice;
            choice.port = server.port;
            // The choice gets decoded text, while the identities returned by this method keep the
            // world name as the server sent it.
            choice.world = DecodeGameText(server.world);
            choices.push_back(choice);
        }
        return WorldIdentity();
    }
    if (kept.size() == 1) {
        // Remembering the port lets the next call probe it directly instead of scanning again.
        if (transport_ == CreatureConnection::TransportKind::ClassicSocket) {
            cachedSocketPort_ = kept[0].port;
        }
        return WorldIdentity{kept[0].world, kept[0].pid, true};
    }
    // Over OLE finding no socket is not an error: the caller gets the invalid identity, for which
    // ConnectionKey has its own wording.
    if (ole) {
        return WorldIdentity();
    }
    throw std::runtime_error("Unable to identify the C2 socket world");
}

// Process 4120, counter 2 and world "Albia" give "C2:4120:2:Albia". The world name stands last, so
// a colon inside it cannot blur the parts before it.
std::string C2Reader::ConnectionKey(const WorldIdentity& identity) const {
    if (!identity.valid) {
        return "C2 connection " + DecimalText(connectionCounter_) + " (world identity unavailable)";
    }
    return "C2:" + DecimalText(identity.processId) + ":" + DecimalText(connectionCounter_) + ":" +
           identity.world;
}

// The first world seen is only remembered and the counter stays as it is; a later, different one
// raises it and drops the capture and lobe count, which belong to the world before.
void C2Reader::NoteWorld(const WorldIdentity& identity) {
    if (lastWorldIdentity_ && !(*lastWorldIdentity_ == identity)) {
        ++connectionCounter_;
        capture_ = C2Details::Capture();
        lobeCountKnown_ = false;
        lobeCount_ = 0;
    }
    lastWorldIdentity_ = identity;
}
