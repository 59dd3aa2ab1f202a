// The engine session owns everything that talks to the running game: the connection, the reader over
// it and one worker thread. The user interface only sets requests under the state lock and wakes the
// worker; the worker does the slow work without the lock and hands each finished snapshot over by
// swapping one shared pointer. The user interface pulls that pointer on its own timers (Latest); the
// session never calls into it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/connection/IConnection.h"
#include "engine/model/CreatureIdentity.h"
#include "engine/model/EngineCommand.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/EngineTarget.h"
#include "engine/model/InspectionRequest.h"
#include "engine/model/Vocabulary.h"
#include "session/SessionReader.h"

class CatalogueCache;

struct QueuedCommand {
    std::uint64_t id = 0;
    EngineCommand command;
};

// The one waiting item: a game control, or an accepted command with its id.
using QueuedItem = std::variant<GameControl, QueuedCommand>;

// The session's default engine enumerator: one choice per reachable running engine, in the order
// EnumerateEngines gives them, then the engine on the port file's TCP port unless it is one of those.
std::vector<EngineChoice> DefaultEngineChoices();

// The target that Game > Creatures 2 or Game > Creatures 1 (`game`) chooses from `current`, its port left
// to be found: through OLE automation where this system has it, else through the game's CAOS socket,
// the way detection reaches such a game.
CreatureConnection::EngineTarget ChosenClassicTarget(CreatureConnection::EngineTarget current,
                                                     TargetGame game);

class EngineSession;

// The loader the session installs when it is given none: the catalogue cache of the current target's
// engine installation. Called by the reader on the worker thread.
class DefaultCatalogueLoader {
public:
    DefaultCatalogueLoader(std::shared_ptr<CatalogueCache> cache, const EngineSession* session);
    std::shared_ptr<const Catalogue> operator()(const std::string& worldName,
                                                const std::string& gameName) const;

private:
    std::shared_ptr<CatalogueCache> cache_;
    const EngineSession* session_;
};

// The catalogue cache the default loader uses: machine.cfg read through the engine's own reader.
std::shared_ptr<CatalogueCache> MakeSessionCatalogueCache();

class EngineSession {
public:
    // Plug points the worker uses in place of the real reader and detection; empty members mean the
    // real ones. `cycleEnded` runs on the worker at the end of every cycle, after the cycle's snapshot
    // was handed over and the command it ran (if any) stopped counting as running.
    struct Seams {
        ReaderFactory makeReader;
        EngineDetector detectEngine;
        std::function<void()> cycleEnded;
    };

    // Throws std::invalid_argument "EngineSession requires a connection" for a null connection and
    // "EngineSession requires a connection factory" for an empty factory, before anything starts. An
    // empty catalogue loader means DefaultCatalogueLoader. The target in force is {the game of that
    // kind, no socket, no port, no instance}. Starts the worker.
    EngineSession(std::unique_ptr<CreatureConnection::IConnection> connection,
                  CatalogueLoader catalogueLoader, GameKind gameKind, ConnectionFactory connectionFactory,
                  bool autoDiscover, EngineEnumerator engineEnumerator, Seams seams = {});
    // The connection CreateConnection makes for the whole target, CreateConnection as the factory and
    // DefaultEngineChoices as the enumerator. The whole target is in force before the worker starts.
    EngineSession(const CreatureConnection::EngineTarget& target, CatalogueLoader catalogueLoader,
                  bool autoDiscover, Seams seams = {});
    // Stops the session; the connection object goes last of all.
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // All thread-safe, each a short critical section that never waits for the game.

    // Ask for one full reading; without `force` nothing happens while updates are paused.
    void RequestRefresh(bool force);
    // Choose the creature to read (none: follow the game's selection); always asks for a reading.
    void SetPinnedCreature(std::optional<CreatureIdentity> creature);
    // The tabs' capture wishes; an equal request changes nothing.
    void SetInspection(InspectionRequest request);
    void SetUpdatesPaused(bool paused);
    // Switch game, socket or engine instance, or start looking for a game. Throws what target validation
    // throws (std::invalid_argument) and then changes nothing.
    void ChangeTarget(CreatureConnection::EngineTarget target, bool discover);
    CreatureConnection::EngineTarget CurrentTarget() const;
    // The latest published snapshot; never null.
    std::shared_ptr<const EngineSnapshot> Latest() const;
    // A command or game control waits or runs.
    bool IsBusy() const;
    // True when queued; false while another item waits or runs, while looking for a game and while
    // stopping. Its outcome becomes the snapshots' controlError.
    bool QueueGameControl(GameControl control);
    // The command's id (1, 2, 3 ... for the life of the session), or 0 when refused as above; its result
    // arrives later in the snapshots' commandResults under that id.
    std::uint64_t EnqueueCommand(EngineCommand command);
    // Set the stop flag and wake the worker without waiting.
    void RequestStop();
    // Set the stop flag, wake the worker and wait for it to end. Not from the worker thread.
    void Stop();

private:
    // Reads the connection on the worker thread, which alone replaces it, to find the engine it reaches.
    friend class DefaultCatalogueLoader;

    enum class DiscoveryOutcome { NotFound, Dropped, Found };

    EngineSession(CreatureConnection::EngineTarget target,
                  std::unique_ptr<CreatureConnection::IConnection> connection,
                  CatalogueLoader catalogueLoader, GameKind gameKind, ConnectionFactory connectionFactory,
                  bool autoDiscover, EngineEnumerator engineEnumerator, Seams seams);

    void Run();
    // Hands the cycle's snapshot over (none for a cycle that hands over nothing) and ends the cycle's
    // command.
    void FinishCycle(std::optional<EngineSnapshot> snapshot, std::uint64_t generation);
    std::unique_ptr<SessionReader> MakeReader(GameKind gameKind);
    bool DiscoveryCancelled(std::uint64_t generation) const;
    // Replaces the connection; the old one is disconnected and deleted, and its Disconnect failure (if
    // any) is thrown after it is gone.
    void ReplaceConnection(std::unique_ptr<CreatureConnection::IConnection> connection);

    // First member, so that it is destroyed last of all.
    std::unique_ptr<CreatureConnection::IConnection> connection_;
    CatalogueLoader catalogueLoader_;
    EngineEnumerator engineEnumerator_;
    ConnectionFactory connectionFactory_;
    ReaderFactory readerFactory_;
    EngineDetector engineDetector_;
    std::function<void()> cycleEnded_;
    const GameKind gameKind_;
    // The target the worker's connection factory starts from; fixed before the worker starts.
    const CreatureConnection::EngineTarget initialCycleTarget_;

    mutable std::mutex stateLock_; // guards every member below but stopping_, stopLock_ and worker_
    std::mutex stopLock_;          // held for the whole of Stop
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};

    CreatureConnection::EngineTarget target_;
    std::optional<CreatureConnection::EngineTarget> pendingTarget_;
    bool discovering_ = false;
    bool refreshRequested_ = false;
    bool monitorRequested_ = false;
    bool updatesPaused_ = false;
    std::optional<CreatureIdentity> pinned_;
    InspectionRequest inspection_;
    // Advances with every change of target, pinned creature and inspection request; a reading made
    // under an older value is never published.
    std::uint64_t generation_ = 0;
    bool commandRunning_ = false;
    std::deque<QueuedItem> queue_; // never more than one item
    std::uint64_t nextCommandId_ = 1;
    std::shared_ptr<const EngineSnapshot> latest_;
    std::uint64_t sequence_ = 0;
    // The connection epoch, from a process-wide counter; stamped on snapshots as their generation.
    std::uint64_t sessionId_ = 0;

    std::thread worker_;
};
