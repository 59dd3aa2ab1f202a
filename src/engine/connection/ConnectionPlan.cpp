/*
 * Turns an engine target into a transport and settings without opening anything, so an invalid
 * target throws before a connection exists. Classic games are settled first and return early,
 * Creatures 3 follows, and whatever is left is refused. ClassicGameTarget works from the other
 * end: the socket flag it sets later steers the transport choice in BuildEngineTarget.
 */
#include "engine/connection/ConnectionPlan.h"

#include "platform/Automation.h"

#include <stdexcept>

namespace CreatureConnection {

ConnectionPlan BuildEngineTarget(const EngineTarget& target, int platform) {
    if (platform > 1) {
        throw std::invalid_argument("Unknown engine platform");
    }
    ConnectionPlan plan;
    // An unknown target game converts to Creatures 3 / Docking Station, so it is not classic.
    const GameKind kind = GameKindFromTargetGame(target.game);
    if (IsClassicGame(kind)) {
        plan.settings.classicGame = kind;
        // Any one of the three grounds selects the socket: a target with socket false but
        // classicPort 5000 still gets ClassicSocket.
        plan.transport = platform == 1 || target.socket || target.classicPort.has_value()
                             ? TransportKind::ClassicSocket
                             : TransportKind::Ole;
        if (target.classicPort.has_value()) {
            if (*target.classicPort < 1 || *target.classicPort > 65535) {
                throw std::invalid_argument("The socket port must be between 1 and 65535");
            }
            plan.settings.port = *target.classicPort;
            plan.settings.fixedPort = true;
        }
        return plan;
    }
    if (target.game == TargetGame::Creatures3) {
        // This branch leaves the transport at its value-initialised default, for platform 1 too;
        // only the settings differ.
        plan.settings.prefixExecute = platform == 0;
        if (target.c3Instance.has_value()) {
            if (platform == 1) {
                if (target.c3Instance->port < 1 || target.c3Instance->port > 65535) {
                    throw std::invalid_argument("The C2E socket port must be between 1 and 65535");
                }
                plan.settings.port = target.c3Instance->port;
                plan.settings.fixedPort = true;
            } else {
                if (target.c3Instance->gameName.empty()) {
                    throw std::invalid_argument("The C2E game name is required");
                }
                plan.settings.serverName = target.c3Instance->gameName;
                plan.settings.autoDetectGame = false;
            }
        }
        return plan;
    }
    // An unknown game gets here because it counts as Creatures 3 in the classic test but fails the
    // direct comparison above.
    throw std::invalid_argument("Unknown target game");
}

bool AutomationAvailable() {
    return Platform::SystemAutomationBackend()->UnavailableReason().empty();
}

EngineTarget ClassicGameTarget(EngineTarget current, TargetGame game, bool automationAvailable) {
    current.game = game;
    current.socket = !automationAvailable;
    // A leftover port would force ClassicSocket even where automation is available.
    current.classicPort.reset();
    return current;
}

} // namespace CreatureConnection
