/*
 * Implements the connect, ping and retry loop that transports share, with two pause rules and the
 * growth of the delay between tries; a transport passes itself and its pause in.
 */
#include "engine/connection/IConnection.h"

#include "platform/Process.h"

#include <cstdlib>

namespace CreatureConnection {

void JitteredRetryPause(int delayMs) {
    const long long pause = static_cast<long long>(delayMs) + std::rand() % 500 - 250;
    if (pause >= 1) {
        Platform::SleepMilliseconds(pause);
    }
}

void ExactRetryPause(int delayMs) {
    if (delayMs > 0) {
        Platform::SleepMilliseconds(delayMs);
    }
}

int NextRetryDelay(int delayMs) {
    // The multiplication is done in long long so that a large delay cannot overflow before the
    // cap; 4000 gives 8000, then 10000.
    const long long doubled = 2LL * delayMs;
    return doubled >= 10000 ? 10000 : static_cast<int>(doubled);
}

bool ConnectAndPingWithRetry(IConnection& connection, int attempts, int initialDelayMs, void (*pause)(int)) {
    int delay = initialDelayMs;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (connection.Connect()) {
            if (connection.Ping()) {
                return true;
            }
            connection.Disconnect();
        }
        if (attempt < attempts) {
            pause(delay);
            delay = NextRetryDelay(delay);
        }
    }
    return false;
}

} // namespace CreatureConnection
