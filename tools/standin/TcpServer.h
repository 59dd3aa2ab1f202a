#pragma once
// Serves scripts over the engine's TCP CAOS port: one connection per script, the script ends with a
// "rscr" line, the reply ends when the server closes the connection.

#include "platform/Socket.h"
#include "standin/ConnectionThreads.h"
#include "standin/ScriptRunner.h"
#include "standin/StandinOptions.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace Standin {

class TcpServer {
public:
    TcpServer(const Options& options, ScriptRunner& runner, std::mutex& runnerLock);
    ~TcpServer();

    // Listens and writes the port file $HOME/.creaturesengine/port.
    bool Start(std::string& error);
    void Stop();
    int Port() const { return port_; }

private:
    void AcceptLoop();
    void Handle(Platform::Socket peer);

    const Options& options_;
    ScriptRunner& runner_;
    std::mutex& runnerLock_;
    Platform::Socket listener_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    ConnectionThreads connections_;
};

} // namespace Standin
