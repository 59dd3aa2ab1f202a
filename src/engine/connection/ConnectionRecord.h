#pragma once
// The settings and the last-error record that every transport keeps, with the moves of the error
// record's state. It takes no lock of its own: each transport guards it as its concurrency rules say
// (IConnection.h).

#include "engine/connection/IConnection.h"

#include <string>

namespace CreatureConnection {

struct ConnectionRecord {
    explicit ConnectionRecord(TransportKind transport) { error.transport = transport; }

    // A connect attempt starts: Connecting, and the last failure's message is forgotten.
    void BeginConnect() {
        error.state = Connecting;
        error.message.clear();
    }
    void MarkConnected() { error.state = Connected; }
    void MarkIdle() { error.state = Idle; }
    // The last connect or exchange failed for this reason.
    void Fail(std::string message) {
        error.state = Failed;
        error.message = std::move(message);
    }

    ConnectionSettings settings;
    ConnectionError error;
};

} // namespace CreatureConnection
