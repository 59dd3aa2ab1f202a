#include "engine/connection/EngineDetection.h"

#include "engine/connection/EngineDiscovery.h"
#include "platform/Automation.h"
#include "platform/Process.h"

namespace CreatureConnection {

// The echo token counts the games as the snapshots do.
std::string DetectionToken(TargetGame game) {
    return "QLENGINE" + std::to_string(static_cast<std::int32_t>(GameKindFromTargetGame(game)));
}

std::string DetectionScript(TargetGame game) {
    const std::string token = DetectionToken(game);
    return game == TargetGame::Creatures3 ? "outs \"" + token + "\"" : "dde: puts [" + token + "]";
}

namespace {

enum class Probe { Accepted, Rejected, Stopped };

// Asks one candidate to echo its token; on acceptance the connection is left in `connection`.
Probe ProbeCandidate(const EngineTarget& candidate, const std::function<bool()>& stopRequested,
                     const ConnectionFactory& makeConnection, std::unique_ptr<IConnection>& connection,
                     std::string& failure) {
    const TargetGame game = candidate.game;
    try {
        connection = makeConnection(candidate);
        if (!connection) {
            return Probe::Rejected;
        }
        if (stopRequested()) {
            DestroyConnection(connection);
            return Probe::Stopped;
        }
        const ConnectionSettings saved = connection->GetSettings();
        ConnectionSettings probe = saved;
        probe.replyTimeoutMs = 1000;
        probe.connectTimeoutMs = 1000;
        probe.keepOpen = false;
        connection->SetSettings(probe);

        const std::string token = DetectionToken(game);
        std::string reply;
        int status = -1;
        const bool ok = connection->Execute(DetectionScript(game), reply, status);
        if (stopRequested()) {
            DestroyConnection(connection);
            return Probe::Stopped;
        }
        if (game != TargetGame::Creatures3) {
            while (!reply.empty() && reply.back() == '\0') {
                reply.pop_back();
            }
        }
        const bool accepted =
            ok && status == 0 && reply == token &&
            (game == TargetGame::Creatures3 || connection->ServedGame() == GameKindFromTargetGame(game));
        if (!accepted) {
            failure = connection->LastError().message;
            DestroyConnection(connection);
            return Probe::Rejected;
        }
        connection->SetSettings(saved);
        if (stopRequested()) {
            DestroyConnection(connection);
            return Probe::Stopped;
        }
        return Probe::Accepted;
    } catch (...) {
        DestroyConnection(connection);
        return Probe::Rejected;
    }
}

} // namespace

std::optional<DetectedEngine> DetectEngine(const EngineTarget& base,
                                           const std::function<bool()>& stopRequested,
                                           const ConnectionFactory& makeConnection) {
    for (const TargetGame game : {TargetGame::Creatures3, TargetGame::Creatures2, TargetGame::Creatures1}) {
        if (stopRequested()) {
            return std::nullopt;
        }
        EngineTarget candidate = base;
        candidate.game = game;
        std::unique_ptr<IConnection> connection;
        std::string failure;
        Probe probe = ProbeCandidate(candidate, stopRequested, makeConnection, connection, failure);
        // A Creatures 1 or 2 candidate is OLE automation unless the socket was asked for; where this system
        // has no automation, the games' CAOS sockets are the only way to them.
        if (probe == Probe::Rejected && game != TargetGame::Creatures3 && !candidate.socket &&
            !candidate.classicPort && failure == Platform::kAutomationUnavailable) {
            candidate.socket = true;
            probe = ProbeCandidate(candidate, stopRequested, makeConnection, connection, failure);
        }
        // A remembered engine that is gone must not hide one that runs: without the instance, whatever
        // Creatures 3 / Docking Station engine runs now is looked for, and the result says what it replaced.
        std::optional<C3Instance> replaced;
        if (probe == Probe::Rejected && game == TargetGame::Creatures3 && candidate.c3Instance.has_value()) {
            replaced = std::move(candidate.c3Instance);
            candidate.c3Instance.reset();
            if (stopRequested()) {
                return std::nullopt;
            }
            probe = ProbeCandidate(candidate, stopRequested, makeConnection, connection, failure);
        }
        if (probe == Probe::Stopped) {
            return std::nullopt;
        }
        if (probe == Probe::Accepted) {
            return DetectedEngine{candidate, std::move(connection), std::move(replaced)};
        }
    }
    return std::nullopt;
}

std::string SavedEngineReplacedText(const C3Instance& saved, const std::string& answered) {
    const std::string where = saved.path.empty() ? std::string() : " (" + saved.path + ")";
    return "The saved engine \"" + saved.gameName + "\"" + where + " is not running; connected to \"" +
           answered + "\" instead.";
}

std::optional<std::string> SavedEngineGoneText(const EngineTarget& target) {
    if (target.game != TargetGame::Creatures3 || !target.c3Instance.has_value() ||
        ProbeSharedMemory(target.c3Instance->gameName) != 0) {
        return std::nullopt;
    }
    // An engine reached over its port alone (under Wine its shared memory stays inside Wine) still runs
    // while something listens there: its reading failed for another reason, which the reading says.
    if (target.c3Instance->port > 0 && Platform::TcpPortListener(target.c3Instance->port).has_value())
        return std::nullopt;
    const C3Instance& saved = *target.c3Instance;
    const std::string where = saved.path.empty() ? std::string() : " in " + saved.path;
    return "The saved engine \"" + saved.gameName + "\"" + where +
           " is not running. Choose Game > Creatures 3 / Docking Station to use another engine.";
}

} // namespace CreatureConnection
