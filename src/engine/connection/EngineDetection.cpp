#include "engine/connection/EngineDetection.h"

namespace CreatureConnection {
namespace {

// The echo token counts the games as the snapshots do: 3 Creatures 3 / Docking Station, 2 Creatures 2,
// 1 Creatures 1.
int TokenNumber(int game) {
    return game == 0 ? 3 : game == 1 ? 2 : 1;
}

} // namespace

std::string DetectionToken(int game) {
    return "QLENGINE" + std::to_string(TokenNumber(game));
}

std::string DetectionScript(int game) {
    const std::string token = DetectionToken(game);
    return game == 0 ? "outs \"" + token + "\"" : "dde: puts [" + token + "]";
}

std::optional<DetectedEngine> DetectEngine(const EngineTarget& base,
                                           const std::function<bool()>& stopRequested,
                                           const ConnectionFactory& makeConnection) {
    for (int game = 0; game <= 2; ++game) {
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
            if (game != 0) {
                while (!reply.empty() && reply.back() == '\0') {
                    reply.pop_back();
                }
            }
            const bool accepted = ok && status == 0 && reply == token &&
                                  (game == 0 || connection->ServedGame() == TokenNumber(game));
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
