#pragma once
// Making the connection for a target.

#include "engine/connection/IConnection.h"
#include "engine/model/EngineTarget.h"

#include <functional>
#include <memory>

namespace CreatureConnection {

using ConnectionFactory = std::function<std::unique_ptr<IConnection>(const EngineTarget&)>;

// A transport of the given kind with the default settings: Unset and SharedMemory the shared memory, Ole
// OLE automation, ClassicSocket the Creatures 1/2 socket, EngineSocket and any other value the engine
// socket.
std::unique_ptr<IConnection> MakeConnection(TransportKind kind);

// The connection for a target, settings applied, not yet connected. Throws what BuildEngineTarget throws,
// and std::runtime_error "Failed to create game connection".
//
// A Creatures Evolution Engine on this system publishes no shared memory we can open unless it is our own
// stand-in: the native engines offer their TCP port, and a game under Wine keeps its named objects inside
// Wine. So for a Creatures 3 / Docking Station target the shared memory is tried first, and when no engine
// answers there the connection is the engine socket at the port of the port file, without the "execute"
// line (those engines take the script alone). A chosen instance is reached through the shared memory of
// its name, or, when it names a TCP port that another process than that shared memory's serves, through
// that port.
std::unique_ptr<IConnection> CreateConnection(const EngineTarget& target);

// Disconnects (swallowing any exception) and deletes the connection, if there is one.
void DestroyConnection(std::unique_ptr<IConnection>& connection);

} // namespace CreatureConnection
