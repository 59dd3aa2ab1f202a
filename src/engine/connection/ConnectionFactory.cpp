#include "engine/connection/ConnectionFactory.h"
#include "engine/connection/ConnectionPlan.h"

#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/EngineDiscovery.h"
#include "engine/connection/OleConnection.h"
#include "engine/connection/SharedMemoryConnection.h"
#include "engine/connection/SocketConnection.h"
#include "platform/Process.h"
#include "platform/Socket.h"

#include <stdexcept>

namespace CreatureConnection {

std::unique_ptr<IConnection> MakeConnection(TransportKind kind) {
    switch (kind) {
    case TransportKind::Unset:
    case TransportKind::SharedMemory:
        return std::make_unique<SharedMemoryConnection>();
    case TransportKind::Ole:
        return std::make_unique<OLEConnection>();
    case TransportKind::ClassicSocket:
        return std::make_unique<C1C2SocketConnection>();
    default:
        return std::make_unique<SocketConnection>();
    }
}

namespace {

// Whether anything accepts a TCP connection on the port; nothing is sent.
bool SomethingListensOn(int port, int timeoutMs) {
    Platform::Socket::ConnectResult result{};
    const Platform::Socket socket =
        Platform::Socket::ConnectLoopback(port, timeoutMs > 0 ? timeoutMs : 2000, result);
    return result == Platform::Socket::ConnectResult::Connected && socket.IsOpen();
}

} // namespace

std::unique_ptr<IConnection> CreateConnection(const EngineTarget& target) {
    ConnectionPlan plan = BuildEngineTarget(target, 0);
    const bool engine = target.game == TargetGame::Creatures3;
    if (engine && !target.c3Instance.has_value()) {
        // The first of the names tried when no engine is found: "Docking Station" unless a test put the
        // names of its own engines in place of the known ones.
        const std::vector<std::string> names = C2eGameNames();
        if (!names.empty()) {
            plan.settings.serverName = names.front();
        }
        for (const RunningEngine& running : EnumerateEngines()) {
            if (running.reachable) {
                plan.settings.serverName = running.gameName;
                break;
            }
        }
    }
    std::unique_ptr<IConnection> connection = MakeConnection(plan.transport);
    if (!connection) {
        throw std::runtime_error("Failed to create game connection");
    }
    if (engine && !target.c3Instance.has_value()) {
        plan.settings.port = connection->GetSettings().port;
    }
    connection->SetSettings(plan.settings);
    if (!engine) {
        return connection;
    }

    // A chosen engine instance is that engine's shared memory or nothing: the port file names whatever
    // engine wrote it last, which must never stand in for the one the user chose. An instance chosen
    // among the engines reached over TCP names its port: there it is reached, unless the process on
    // that port also publishes the shared memory of its name.
    if (target.c3Instance.has_value()) {
        const C3Instance& instance = *target.c3Instance;
        if (instance.port < 1 || instance.port > 65535) {
            return connection;
        }
        const std::optional<Platform::ProcessId> listener = Platform::TcpPortListener(instance.port);
        const std::uint32_t owner = ProbeSharedMemory(instance.gameName);
        if (owner != 0 && listener && *listener == owner) {
            return connection;
        }
        std::unique_ptr<IConnection> socket = MakeConnection(TransportKind::EngineSocket);
        if (!socket) {
            throw std::runtime_error("Failed to create game connection");
        }
        ConnectionSettings settings = plan.settings;
        settings.port = instance.port;
        settings.fixedPort = true;
        settings.prefixExecute = false;
        socket->SetSettings(settings);
        return socket;
    }
    // Whether an engine answers on the shared memory; the probe leaves the connection closed.
    if (connection->Connect()) {
        connection->Disconnect();
        return connection;
    }
    std::unique_ptr<IConnection> socket = MakeConnection(TransportKind::EngineSocket);
    if (!socket) {
        throw std::runtime_error("Failed to create game connection");
    }
    // The port the connection took from the port file, which it goes on following.
    ConnectionSettings settings = plan.settings;
    settings.port = socket->GetSettings().port;
    settings.prefixExecute = false;
    // With nothing on that port either, no engine runs: the shared memory's account of the names it
    // tried says so, where the port's refusal would only name a port.
    if (!SomethingListensOn(settings.port, settings.connectTimeoutMs)) {
        return connection;
    }
    socket->SetSettings(settings);
    return socket;
}

void DestroyConnection(std::unique_ptr<IConnection>& connection) {
    if (!connection) {
        return;
    }
    try {
        connection->Disconnect();
    } catch (...) {
        // The connection goes either way; a failure to close it has no one to tell.
    }
    connection.reset();
}

} // namespace CreatureConnection
