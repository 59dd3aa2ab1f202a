#pragma once
// Serves scripts over the engine's shared-memory interface: the four named objects of a game, and a
// thread that waits for the request event, runs the script and signals the result event.

#include "platform/NamedObjects.h"
#include "standin/ScriptRunner.h"
#include "standin/StandinOptions.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace Standin {

class SharedMemoryServer {
public:
    SharedMemoryServer(const Options& options, ScriptRunner& runner, std::mutex& runnerLock);
    ~SharedMemoryServer();

    bool Start(std::string& error);
    void Stop();

private:
    void Serve();
    void Answer();

    const Options& options_;
    ScriptRunner& runner_;
    std::mutex& runnerLock_;
    Platform::NamedMutex mutex_;
    Platform::NamedEvent request_;
    Platform::NamedEvent result_;
    Platform::SharedMemory memory_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace Standin
