#pragma once
// What the tests against the stand-in game as a separate process share: the transport a suite runs
// over, and a connection to the stand-in set up for that transport.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/StandinProcess.h"
#include "engine/connection/IConnection.h"
#include "engine/connection/SharedMemoryConnection.h"
#include "engine/connection/SocketConnection.h"

namespace ReaderTest {

enum class Transport { SharedMemory, Tcp };

inline std::string TransportName(const ::testing::TestParamInfo<Transport>& info) {
    return info.param == Transport::SharedMemory ? "SharedMemory" : "Tcp";
}

inline std::unique_ptr<CreatureConnection::IConnection>
ConnectionTo(const QuorlinTest::StandinProcess& standin, Transport transport, bool autoDetect = false) {
    std::unique_ptr<CreatureConnection::IConnection> connection;
    if (transport == Transport::SharedMemory)
        connection = std::make_unique<CreatureConnection::SharedMemoryConnection>();
    else
        connection = std::make_unique<CreatureConnection::SocketConnection>();
    CreatureConnection::ConnectionSettings settings = connection->GetSettings();
    settings.serverName = standin.GameName();
    settings.port = standin.Port();
    settings.autoDetectGame = autoDetect;
    connection->SetSettings(settings);
    return connection;
}

} // namespace ReaderTest
