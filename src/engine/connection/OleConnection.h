#pragma once
// Creatures 1 and 2 through the games' own OLE automation servers ("SFC.OLE", "SFC2.OLE"). Every
// automation call runs on one worker thread that the connection starts on its first Connect: the caller
// queues a job and waits for it with a time-out, so a game that hangs inside a call costs the caller the
// time-out and a message, never the caller's thread.

#include "engine/connection/ConnectionRecord.h"
#include "engine/connection/IConnection.h"
#include "platform/Automation.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {
class RegistryStore;
}

namespace CreatureConnection {

class OLEConnection : public IConnection {
public:
    explicit OLEConnection(
        std::shared_ptr<Platform::AutomationBackend> backend = Platform::SystemAutomationBackend());
    ~OLEConnection() override;
    OLEConnection(const OLEConnection&) = delete;
    OLEConnection& operator=(const OLEConnection&) = delete;

    bool Connect() override;
    void Disconnect() override;
    bool IsConnected() override;
    bool Execute(const std::string& script, std::string& reply, int& status) override;
    bool Ping() override;
    bool ConnectWithRetry(int attempts, int initialDelayMs) override;
    ConnectionError LastError() override;
    ConnectionSettings GetSettings() override;
    void SetSettings(const ConnectionSettings& settings) override;
    std::uint32_t MaxRequestSize() override;
    std::size_t LastReplySize() override;
    void SetKeepOpen(bool keepOpen) override;
    bool KeepOpen() override;
    GameKind ServedGame() override;

    struct Worker;

private:
    std::shared_ptr<Platform::AutomationBackend> backend_;
    ConnectionRecord record_{TransportKind::Ole};
    bool connected_ = false;
    std::size_t lastReplySize_ = 0;
    GameKind servedGame_ = GameKind::None;
    std::shared_ptr<Worker> worker_;
};

// Outcomes of a job given to the worker with a time-out.
enum WorkerOutcome : int {
    JobFinished = 0,
    JobTimedOutRunning = 1, // it goes on running; nobody reads its result any more
    JobTimedOutQueued = 2,  // taken out of the queue, it never runs
};

// game + " has not answered an earlier request that timed out" (still queued), or game + " did not respond
// within " + timeout + " ms" (running); game as ClassicGameName gives it.
std::string WorkerTimeoutMessage(bool stillQueued, GameKind game, int timeoutMs);

// How many processes of an executable run, and how many differ from this program in elevation.
struct GameProcessCount {
    std::int32_t count = 0;
    std::uint32_t firstProcessId = 0;    // of the first found; 0 again once a second one is found
    std::uint64_t firstCreationTime = 0; // likewise
    std::int32_t elevationMismatches = 0;
};
GameProcessCount CountGameProcesses(Platform::AutomationBackend& backend, const std::string& exeName);

// The system's ANSI code page: the registry value "ACP" under
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Nls\CodePage of the platform's store, else 1252.
// Read once per process.
std::uint32_t SystemAnsiCodePage();
// The same reading from a given store, for tests.
std::uint32_t ReadAnsiCodePage(const Platform::RegistryStore& store);

// Conversions between a code page's bytes and UTF-16, for the code pages 1252, 28591 (ISO 8859-1), 20127
// (US-ASCII) and 65001 (UTF-8). An unsupported code page, a byte or character the code page lacks, or an
// empty text give false (a code page conversion of Windows fails the same way).
bool CodePageToWide(const std::string& bytes, std::uint32_t codePage, std::u16string& wide);
// An empty result for an empty text or a failed conversion.
std::string WideToCodePage(const std::u16string& text, std::uint32_t codePage);

} // namespace CreatureConnection
