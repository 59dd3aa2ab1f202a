#include "session/EngineSession.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/c3/BrainStorage.h"
#include "engine/connection/ConnectionFactory.h"
#include "engine/connection/ConnectionPlan.h"
#include "engine/connection/EngineChoices.h"
#include "engine/connection/EngineDetection.h"
#include "engine/connection/EngineDiscovery.h"
#include "engine/connection/MachineCfg.h"
#include "engine/model/CreatureSnapshot.h"
#include "labels/CatalogueCache.h"

using CreatureConnection::EngineTarget;
using CreatureConnection::IConnection;

namespace {

const char* const kLookingForGame = "Looking for C3/DS, then C2, then C1...";
const char* const kWaitingForEngine = "Waiting for engine data";
const char* const kChangingConnection = "Changing game connection...";
const char* const kNoGameFound = "No game found yet. Checking C3/DS, then C2, then C1...";
const char* const kRefreshFailed = "Engine refresh failed: ";
const char* const kRefreshFailedUnknown = "Engine refresh failed with an unknown error";
const char* const kCommandNotApplied = "The game did not apply the command";
const char* const kCommandFailedUnknown = "The command failed with an unknown error";
const char* const kNoConnection = "Failed to create game connection";

// Shared by every session of the process, so that snapshots of two sessions, or of two epochs of one,
// never carry the same id.
std::atomic<std::uint64_t> g_nextSessionId{1};

std::uint64_t DrawSessionId() {
    return g_nextSessionId.fetch_add(1);
}

EngineTarget TargetForKind(GameKind kind) {
    EngineTarget target;
    target.game = TargetGameFromGameKind(kind);
    return target;
}

// A Creatures 3 / Docking Station target that names no engine instance: which transport reaches the
// engine (its shared memory, else its TCP port) is the connection factory's finding, not the target's.
bool LeavesTheTransportToTheFactory(const EngineTarget& target) {
    return target.game == TargetGame::Creatures3 && !target.c3Instance.has_value();
}

// Disconnects and deletes the connection; a Disconnect failure is handed back after the deletion.
std::exception_ptr ReleaseConnection(std::unique_ptr<IConnection>& connection) {
    std::exception_ptr failure;
    if (connection) {
        try {
            connection->Disconnect();
        } catch (...) {
            failure = std::current_exception();
        }
        connection.reset();
    }
    return failure;
}

} // namespace

std::vector<EngineChoice> DefaultEngineChoices() {
    return CreatureConnection::EngineChoicesOverEveryTransport(CreatureConnection::EnumerateEngines());
}

EngineTarget ChosenClassicTarget(EngineTarget current, TargetGame game) {
    return CreatureConnection::ClassicGameTarget(std::move(current), game,
                                                 CreatureConnection::AutomationAvailable());
}

std::shared_ptr<CatalogueCache> MakeSessionCatalogueCache() {
    InstallationServices services;
    services.machineCfgPath = CreatureConnection::MachineCfgPath;
    services.machineCfgValue = CreatureConnection::MachineCfgValue;
    return std::make_shared<CatalogueCache>(std::move(services));
}

DefaultCatalogueLoader::DefaultCatalogueLoader(std::shared_ptr<CatalogueCache> cache,
                                               const EngineSession* session)
    : cache_(std::move(cache)), session_(session) {}

std::shared_ptr<const Catalogue> DefaultCatalogueLoader::operator()(const std::string& worldName,
                                                                    const std::string& gameName) const {
    const EngineTarget target = session_->CurrentTarget();
    std::string enginePath;
    if (target.c3Instance) {
        enginePath = target.c3Instance->path;
    } else if (IConnection* connection = session_->connection_.get();
               connection != nullptr &&
               connection->LastError().transport == CreatureConnection::TransportKind::EngineSocket) {
        // Over TCP the engine is the one that listens on the port, whatever its program is called or
        // however many engines run.
        enginePath = CreatureConnection::EngineFolderServingPort(connection->GetSettings().port);
    }
    cache_->LoadCatalogue(worldName, enginePath, gameName);
    return cache_->CurrentCatalogue();
}

EngineSession::EngineSession(std::unique_ptr<IConnection> connection, CatalogueLoader catalogueLoader,
                             GameKind gameKind, ConnectionFactory connectionFactory, bool autoDiscover,
                             EngineEnumerator engineEnumerator, Seams seams)
    : EngineSession(TargetForKind(gameKind), std::move(connection), std::move(catalogueLoader), gameKind,
                    std::move(connectionFactory), autoDiscover, std::move(engineEnumerator),
                    std::move(seams)) {}

EngineSession::EngineSession(const EngineTarget& target, CatalogueLoader catalogueLoader, bool autoDiscover,
                             Seams seams)
    : EngineSession(target, CreatureConnection::CreateConnection(target), std::move(catalogueLoader),
                    GameKindFromTargetGame(target.game), CreatureConnection::CreateConnection, autoDiscover,
                    DefaultEngineChoices, std::move(seams)) {}

EngineSession::EngineSession(EngineTarget target, std::unique_ptr<IConnection> connection,
                             CatalogueLoader catalogueLoader, GameKind gameKind,
                             ConnectionFactory connectionFactory, bool autoDiscover,
                             EngineEnumerator engineEnumerator, Seams seams)
    : connection_(std::move(connection)), catalogueLoader_(std::move(catalogueLoader)),
      engineEnumerator_(std::move(engineEnumerator)), connectionFactory_(std::move(connectionFactory)),
      readerFactory_(seams.makeReader ? std::move(seams.makeReader) : DefaultReaderFactory()),
      engineDetector_(seams.detectEngine ? std::move(seams.detectEngine) : DefaultEngineDetector()),
      cycleEnded_(std::move(seams.cycleEnded)), gameKind_(gameKind), initialCycleTarget_(target),
      target_(std::move(target)), discovering_(autoDiscover), sessionId_(DrawSessionId()) {
    if (!connection_) {
        throw std::invalid_argument("EngineSession requires a connection");
    }
    if (!connectionFactory_) {
        throw std::invalid_argument("EngineSession requires a connection factory");
    }
    if (!catalogueLoader_) {
        catalogueLoader_ = DefaultCatalogueLoader(MakeSessionCatalogueCache(), this);
    }
    EngineSnapshot placeholder;
    placeholder.game = gameKind_;
    placeholder.searching = autoDiscover;
    placeholder.generation = sessionId_;
    ResetSnapshotWithError(placeholder.creature, autoDiscover ? kLookingForGame : kWaitingForEngine);
    latest_ = std::make_shared<const EngineSnapshot>(std::move(placeholder));

    // Last: everything the worker reads, the whole target included, is in place before it runs.
    worker_ = std::thread(&EngineSession::Run, this);
}

EngineSession::~EngineSession() {
    Stop();
}

void EngineSession::RequestRefresh(bool force) {
    {
        std::lock_guard lock(stateLock_);
        if (stopping_ || (!force && updatesPaused_)) {
            return;
        }
        refreshRequested_ = true;
    }
    wake_.notify_one();
}

void EngineSession::SetPinnedCreature(std::optional<CreatureIdentity> creature) {
    {
        std::lock_guard lock(stateLock_);
        if (stopping_) {
            return;
        }
        if (creature != pinned_) {
            pinned_ = std::move(creature);
            ++generation_;
        }
        refreshRequested_ = true;
    }
    wake_.notify_one();
}

void EngineSession::SetInspection(InspectionRequest request) {
    {
        std::lock_guard lock(stateLock_);
        if (stopping_ || request == inspection_) {
            return;
        }
        if (request.classic.recordEvents != inspection_.classic.recordEvents ||
            request.monitor.recordEvents != inspection_.monitor.recordEvents) {
            monitorRequested_ = true;
        }
        inspection_ = std::move(request);
        ++generation_;
        if (!updatesPaused_) {
            refreshRequested_ = true;
        }
    }
    wake_.notify_one();
}

void EngineSession::SetUpdatesPaused(bool paused) {
    std::lock_guard lock(stateLock_);
    updatesPaused_ = paused;
}

void EngineSession::ChangeTarget(EngineTarget target, bool discover) {
    // Validation first, so that an invalid target leaves everything as it was.
    (void)CreatureConnection::BuildEngineTarget(target, 0);
    std::shared_ptr<const EngineSnapshot> previous;
    {
        std::lock_guard lock(stateLock_);
        if (stopping_) {
            return;
        }
        target_ = target;
        discovering_ = discover;
        pendingTarget_ = std::move(target);
        pinned_.reset();
        inspection_ = InspectionRequest{};
        queue_.clear();
        updatesPaused_ = false;
        ++generation_;
        sessionId_ = DrawSessionId();

        EngineSnapshot placeholder;
        placeholder.sequence = ++sequence_;
        placeholder.generation = sessionId_;
        placeholder.game = GameKindFromTargetGame(target_.game);
        placeholder.searching = discover;
        ResetSnapshotWithError(placeholder.creature, discover ? kLookingForGame : kChangingConnection);
        previous = std::exchange(latest_, std::make_shared<const EngineSnapshot>(std::move(placeholder)));
        refreshRequested_ = true;
    }
    wake_.notify_one();
}

EngineTarget EngineSession::CurrentTarget() const {
    std::lock_guard lock(stateLock_);
    return target_;
}

std::shared_ptr<const EngineSnapshot> EngineSession::Latest() const {
    std::lock_guard lock(stateLock_);
    return latest_;
}

bool EngineSession::IsBusy() const {
    std::lock_guard lock(stateLock_);
    return !stopping_ && (commandRunning_ || !queue_.empty());
}

bool EngineSession::QueueGameControl(GameControl control) {
    {
        std::lock_guard lock(stateLock_);
        if (stopping_ || discovering_ || commandRunning_ || !queue_.empty()) {
            return false;
        }
        queue_.emplace_back(control);
    }
    wake_.notify_one();
    return true;
}

std::uint64_t EngineSession::EnqueueCommand(EngineCommand command) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(stateLock_);
        if (stopping_ || discovering_ || commandRunning_ || !queue_.empty()) {
            return 0;
        }
        id = nextCommandId_++;
        queue_.emplace_back(QueuedCommand{id, std::move(command)});
    }
    wake_.notify_one();
    return id;
}

void EngineSession::RequestStop() {
    {
        std::lock_guard lock(stateLock_);
        stopping_.exchange(true);
    }
    stopping_.notify_all();
    wake_.notify_one();
}

void EngineSession::Stop() {
    std::lock_guard stopGuard(stopLock_);
    {
        std::lock_guard lock(stateLock_);
        stopping_.exchange(true);
    }
    // A reader may wait on the flag itself.
    stopping_.notify_all();
    wake_.notify_one();
    if (worker_.joinable()) {
        worker_.join();
    }
}

std::unique_ptr<SessionReader> EngineSession::MakeReader(GameKind gameKind) {
    return readerFactory_(*connection_, catalogueLoader_, gameKind, engineEnumerator_);
}

bool EngineSession::DiscoveryCancelled(std::uint64_t generation) const {
    std::lock_guard lock(stateLock_);
    return stopping_ || !discovering_ || generation_ != generation;
}

void EngineSession::ReplaceConnection(std::unique_ptr<IConnection> connection) {
    std::unique_ptr<IConnection> previous = std::exchange(connection_, std::move(connection));
    if (std::exception_ptr failure = ReleaseConnection(previous)) {
        std::rethrow_exception(failure);
    }
}

void EngineSession::FinishCycle(std::optional<EngineSnapshot> snapshot, std::uint64_t generation) {
    std::lock_guard lock(stateLock_);
    // Under the same lock as the hand-over: whoever sees the command's reading may send the next one.
    commandRunning_ = false;
    if (!snapshot || stopping_ || generation != generation_) {
        return;
    }
    snapshot->sequence = ++sequence_;
    snapshot->generation = sessionId_;
    // A Creatures 3 brain's storage serves a later reading once nobody holds this snapshot.
    latest_ = PublishSnapshot(std::move(*snapshot));
}

void EngineSession::Run() {
    std::unique_ptr<SessionReader> reader;
    EngineTarget cycleTarget = initialCycleTarget_;
    GameKind cycleKind = gameKind_;
    std::vector<CommandResult> commandResults; // oldest first, at most 16
    std::string lastMessage;
    // The saved engine instance that did not answer when discovery found another engine in its place,
    // and that engine's name as its connection gave it; the user is told for as long as this lasts.
    std::optional<CreatureConnection::C3Instance> replacedInstance;
    std::string replacementName;
    // The last reading lost the engine at its transport, and the target leaves the transport to the
    // connection factory: the next cycle makes the connection anew.
    bool engineLost = false;
    try {
        reader = MakeReader(cycleKind);
    } catch (...) {
        // The first cycle makes it again and reports the failure.
        reader.reset();
    }

    while (!stopping_) {
        bool monitorOnly = false;
        std::optional<QueuedItem> item;
        std::optional<CreatureIdentity> pinned;
        InspectionRequest inspection;
        std::optional<EngineTarget> pending;
        bool discovering = false;
        EngineTarget target;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(stateLock_);
            wake_.wait(lock, [this] {
                return stopping_ || refreshRequested_ || monitorRequested_ || !queue_.empty() ||
                       pendingTarget_.has_value();
            });
            if (stopping_) {
                break;
            }
            monitorOnly =
                monitorRequested_ && !refreshRequested_ && queue_.empty() && !pendingTarget_ && !discovering_;
            monitorRequested_ = false;
            if (!monitorOnly && !queue_.empty()) {
                item = std::move(queue_.front());
                queue_.pop_front();
                commandRunning_ = true;
            }
            refreshRequested_ = false;
            pinned = pinned_;
            inspection = inspection_;
            pending = std::move(pendingTarget_);
            pendingTarget_.reset();
            discovering = discovering_;
            target = target_;
            generation = generation_;
        }

        EngineSnapshot snapshot;
        // A full cycle hands its snapshot over with the command results; a search that found nothing
        // hands over its own placeholder; a monitor-only cycle and a discarded discovery hand over
        // nothing.
        enum class Handover { Full, Searching, Nothing } handover = Handover::Full;
        std::string failure;
        bool failed = false;
        try {
            if (pending) {
                engineLost = false;
                cycleTarget = *pending;
                cycleKind = GameKindFromTargetGame(pending->game);
                reader.reset();
                lastMessage.clear();
                replacedInstance.reset();
                if (std::exception_ptr error = ReleaseConnection(connection_)) {
                    std::rethrow_exception(error);
                }
            }

            bool goOn = true;
            if (discovering) {
                std::optional<CreatureConnection::DetectedEngine> found = engineDetector_(
                    target, [this, generation] { return DiscoveryCancelled(generation); },
                    connectionFactory_);
                if (!found || !found->connection) {
                    snapshot.searching = true;
                    snapshot.game = cycleKind;
                    ResetSnapshotWithError(snapshot.creature, kNoGameFound);
                    handover = Handover::Searching;
                    goOn = false;
                } else {
                    bool adopt = false;
                    {
                        std::lock_guard lock(stateLock_);
                        if (!stopping_ && discovering_ && generation_ == generation) {
                            target_ = found->target;
                            discovering_ = false;
                            sessionId_ = DrawSessionId();
                            adopt = true;
                        }
                    }
                    if (!adopt) {
                        (void)ReleaseConnection(found->connection);
                        handover = Handover::Nothing;
                        goOn = false;
                    } else {
                        cycleTarget = found->target;
                        cycleKind = GameKindFromTargetGame(found->target.game);
                        reader.reset();
                        lastMessage.clear();
                        engineLost = false;
                        replacedInstance = std::move(found->replacedInstance);
                        replacementName = found->connection->GetSettings().serverName;
                        ReplaceConnection(std::move(found->connection));
                    }
                }
            }

            if (goOn) {
                if (engineLost && !monitorOnly) {
                    // An engine that stopped may be back on the other transport (shared memory or TCP)
                    // or another port: it is looked for again over every one, as the first connection
                    // looked for it.
                    engineLost = false;
                    reader.reset();
                    lastMessage.clear();
                    if (std::exception_ptr error = ReleaseConnection(connection_)) {
                        std::rethrow_exception(error);
                    }
                }
                if (!connection_) {
                    connection_ = connectionFactory_(cycleTarget);
                    if (!connection_) {
                        throw std::runtime_error(kNoConnection);
                    }
                }
                if (!reader) {
                    reader = MakeReader(cycleKind);
                }
                reader->ReadMonitorOnly(inspection);
                if (monitorOnly) {
                    handover = Handover::Nothing;
                } else {
                    if (item) {
                        if (const GameControl* control = std::get_if<GameControl>(&*item)) {
                            (void)reader->PauseOrStep(*control, lastMessage);
                        } else {
                            const QueuedCommand& queued = std::get<QueuedCommand>(*item);
                            std::string message;
                            try {
                                const bool applied = reader->Execute(queued.command, message);
                                if (!applied && message.empty()) {
                                    message = kCommandNotApplied;
                                }
                            } catch (const std::exception& error) {
                                message = error.what();
                            } catch (...) {
                                message = kCommandFailedUnknown;
                            }
                            lastMessage = message;
                            AppendCommandResult(commandResults, CommandResult{queued.id, std::move(message)});
                        }
                    }
                    if (!stopping_) {
                        snapshot = reader->Read(stopping_, pinned, inspection);
                        engineLost = snapshot.status == SnapshotStatus::RefreshFailed &&
                                     LeavesTheTransportToTheFactory(cycleTarget) &&
                                     connection_->LastError().state == CreatureConnection::Failed;
                        // A saved engine that is gone says so, and how to choose another, rather than
                        // what its missing shared memory made the transport say.
                        if (snapshot.status == SnapshotStatus::RefreshFailed) {
                            if (std::optional<std::string> gone =
                                    CreatureConnection::SavedEngineGoneText(cycleTarget))
                                ResetSnapshotWithError(snapshot.creature, *gone);
                        }
                    }
                }
            }
        } catch (const std::exception& error) {
            failed = true;
            failure = std::string(kRefreshFailed) + error.what();
        } catch (...) {
            failed = true;
            failure = kRefreshFailedUnknown;
        }

        if (failed) {
            snapshot.status = SnapshotStatus::RefreshFailed;
            ResetSnapshotWithError(snapshot.creature, failure);
            handover = Handover::Full;
        }
        if (handover == Handover::Full) {
            if (replacedInstance) {
                // The engine's own name once a reading brought it; until then the one it answered to.
                snapshot.notice = CreatureConnection::SavedEngineReplacedText(
                    *replacedInstance, snapshot.gameName.empty() ? replacementName : snapshot.gameName);
            }
            snapshot.controlError = lastMessage;
            snapshot.commandResults = commandResults;
            snapshot.game = cycleKind;
            snapshot.pinned = pinned;
            snapshot.inspection.request = inspection;
        }
        FinishCycle(handover == Handover::Nothing ? std::nullopt : std::optional(std::move(snapshot)),
                    generation);
        if (cycleEnded_) {
            cycleEnded_();
        }
    }

    reader.reset();
    if (connection_) {
        try {
            connection_->Disconnect();
        } catch (...) {
            // Shutting down: nobody is left to tell.
        }
    }
}
