// What the session needs of a reader, and of engine detection, as function objects and one small
// interface. The worker talks to the game only through these, so a test can put a scripted reader or
// a scripted detection in their place and hold the worker at any step; by default they are the real
// EngineReader and DetectEngine.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/connection/ConnectionFactory.h"
#include "engine/connection/EngineDetection.h"
#include "engine/connection/IConnection.h"
#include "engine/model/CreatureIdentity.h"
#include "engine/model/EngineChoice.h"
#include "engine/model/EngineCommand.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/EngineTarget.h"
#include "engine/model/InspectionRequest.h"
#include "engine/model/Vocabulary.h"
#include "labels/Catalogue.h"

// Gives the reader the catalogue of the running game, from the world name and the game name as the
// engine reported them; null when none is to be had.
using CatalogueLoader = std::function<std::shared_ptr<const Catalogue>(const std::string& worldName,
                                                                       const std::string& gameName)>;
// Lists the running engine instances offered for choice.
using EngineEnumerator = std::function<std::vector<EngineChoice>()>;
using ConnectionFactory = CreatureConnection::ConnectionFactory;

// The reader operations the worker calls, in the order of one cycle: ReadMonitorOnly, then at most one
// of Execute and PauseOrStep, then Read. Called from the worker thread only.
class SessionReader {
public:
    virtual ~SessionReader() = default;

    virtual void ReadMonitorOnly(const InspectionRequest& request) = 0;
    virtual bool Execute(const EngineCommand& command, std::string& error) = 0;
    virtual bool PauseOrStep(GameControl control, std::string& error) = 0;
    virtual EngineSnapshot Read(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                                const InspectionRequest& request) = 0;
};

// Makes the reader of a game over a connection the session keeps alive for the reader's whole life.
using ReaderFactory = std::function<std::unique_ptr<SessionReader>(
    CreatureConnection::IConnection& connection, CatalogueLoader catalogueLoader, GameKind gameKind,
    EngineEnumerator engineEnumerator)>;

// Probes for a running game from the target in force; stops early when the predicate answers true.
using EngineDetector = std::function<std::optional<CreatureConnection::DetectedEngine>(
    const CreatureConnection::EngineTarget& base, const std::function<bool()>& stopRequested,
    const ConnectionFactory& makeConnection)>;

// The real EngineReader behind the interface.
ReaderFactory DefaultReaderFactory();
// CreatureConnection::DetectEngine.
EngineDetector DefaultEngineDetector();
