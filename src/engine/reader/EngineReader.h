// The reader of a running Creatures Evolution Engine (Creatures 3 / Docking Station): per call one
// complete EngineSnapshot, built from a short, fixed sequence of CAOS exchanges (discovery, at most
// once per world the capability probes, then the core state script), and the commands, pause and
// step that act on the game. The session makes one reader per connection and calls it from its
// worker thread only; the reader takes no lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/connection/IConnection.h"
#include "engine/model/CreatureIdentity.h"
#include "engine/model/EngineChoice.h"
#include "engine/model/EngineCommand.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/InspectionRequest.h"
#include "engine/reader/LearningCapture.h"
#include "engine/reader/MonitorRead.h"
#include "engine/reader/TractRead.h"
#include "labels/Catalogue.h"

struct GuardIdentity;
class C2Reader;
class C1Reader;

class EngineReader {
public:
    // Finds and loads the game's catalogue from the world name and the game name; none when there is
    // no catalogue to be had.
    using CatalogueLoader = std::function<std::shared_ptr<const Catalogue>(const std::string& worldName,
                                                                           const std::string& gameName)>;
    // Lists the running Creatures Evolution Engine instances.
    using EngineEnumerator = std::function<std::vector<EngineChoice>()>;

    // A game kind that names neither Creatures 1 nor Creatures 2 is the Creatures Evolution Engine. The
    // connection is used, not owned: its owner keeps it alive longer than the reader.
    EngineReader(CreatureConnection::IConnection& connection, CatalogueLoader catalogueLoader, GameKind game,
                 EngineEnumerator engineEnumerator);
    ~EngineReader();
    EngineReader(const EngineReader&) = delete;
    EngineReader& operator=(const EngineReader&) = delete;

    // One read cycle. `pinned` is the creature the user chose; without one the reader follows the
    // creature selected in the game. Failures of the game, the transport or a reply come back as a
    // snapshot with status RefreshFailed and the reason as the creature part's error.
    EngineSnapshot Read(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                        const InspectionRequest& request);

    // Keeps the monitor in step with the request's switch between full reads. Never throws.
    void ReadMonitorOnly(const InspectionRequest& request);

    // True when the game acknowledged (`error` emptied), else false with the reason.
    bool PauseOrStep(GameControl control, std::string& error);

    // Carries out one command. True when the game applied it (`error` emptied), else false with the
    // reason. Never throws for game-side problems.
    bool Execute(const EngineCommand& command, std::string& error);

    // Ends the engine monitor session the monitor read opened, if any. Best effort; never throws.
    void CloseMonitorSession() noexcept;

    // The connection's last error message, or "Engine communication failed" when it has none.
    static std::string TransportErrorText(CreatureConnection::IConnection& connection);

private:
    EngineSnapshot ReadEngine(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                              const InspectionRequest& request);
    // Sets invoSupported_ and monitorSupported_ from the two probes; false with the message that ends
    // the cycle.
    bool RunCapabilityProbes(const GuardIdentity& guard, const std::atomic<bool>& stop, std::string& error);
    // One probe script sent under the guard: false, with `error` set, when it could not be sent or the
    // creature or world changed.
    bool SendProbe(const std::string& script, std::string& reply, int& status, std::string& error);
    // The reply has reached the shared-memory buffer's capacity and may have been cut.
    bool FillsSharedMemory(std::size_t replySize);

    CreatureConnection::IConnection& connection_;
    CatalogueLoader catalogueLoader_;
    EngineEnumerator engineEnumerator_;
    bool engineListChecked_ = false;
    // A Creatures 1 or 2 target; Creatures3 for the Creatures Evolution Engine.
    GameKind game_ = GameKind::Creatures3;
    // The reader every call of a Creatures 2 target is handed on to; none for the other games.
    std::unique_ptr<C2Reader> c2Reader_;
    // Reads a Creatures 1 target: every call for that game goes to it.
    std::unique_ptr<C1Reader> c1Reader_;
    // The capability cache: the probes' answers hold until the world name or the community-edition
    // value changes or the world tick goes down.
    bool capabilitiesProbed_ = false;
    bool invoSupported_ = false;
    bool monitorSupported_ = false;
    std::unique_ptr<LearningState> learningState_; // kept by the learning capture between cycles
    std::optional<TractCache> tractCache_;         // which lobes each tract joins
    MonitorRead monitor_{connection_};             // the monitor capture and the engine monitor session
    std::int32_t lastCommunityVersion_ = -1;
    std::optional<std::int32_t> lastWorldTick_;
    std::string lastWorldName_;
    // The transport kind is fixed when the connection is made.
    bool sharedMemory_ = false;
};
