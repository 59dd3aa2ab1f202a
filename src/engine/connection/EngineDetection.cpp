#include "engine/connection/EngineDetection.h"

namespace CreatureConnection {

// The echo token counts the games as the snapshots do.
std::string DetectionToken(TargetGame game) {
    return "QLENGINE" + std::to_string(static_cast<std::int32_t>(GameKindFromTargetGame(game)));
}

std::string DetectionScript(TargetGame game) {
    const std::string token = DetectionToken(game);
    return game == TargetGame::Creatures3 ? "outs \"" + token + "\"" : "dde: puts [" + token + "]";
}

std::optional<DetectedEngine> DetectEngine(const EngineTarget& base,
                                           const std::function<bool()>& stopRequested,
                                           const ConnectionFactory& makeConnection) {
    for (const TargetGame game : {TargetGame::Creatures3, TargetGame::Creatures2, TargetGame::Creatures1}) {
        if (stopRequested()) {
            return std::nullopt;
        }
        std::unique_ptr<IConnection> connection;
        try {
            EngineTarget candidate = base;
            candidate.game = game;
            connection = makeConnection(candidate);
            if (!connection) {
                continue;
            }
            if (stopRequested()) {
                DestroyConnection(connection);
                return std::nullopt;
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
                return std::nullopt;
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
                DestroyConnection(connection);
                continue;
            }
            connection->SetSettings(saved);
            if (stopRequested()) {
                DestroyConnection(connection);
                return std::nullopt;
            }
            return DetectedEngine{candidate, std::move(connection)};
        } catch (...) {
            DestroyConnection(connection);
        }
    }
    return std::nullopt;
}

} // namespace CreatureConnection
