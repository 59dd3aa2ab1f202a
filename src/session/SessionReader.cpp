/*
 * Connects the session's two plug points to the real engine code, through an adapter that forwards
 * each reader call unchanged to its own EngineReader and a lambda that forwards to DetectEngine.
 */
#include "session/SessionReader.h"

#include <utility>

#include "engine/reader/EngineReader.h"

namespace {

class EngineReaderAdapter final : public SessionReader {
public:
    EngineReaderAdapter(CreatureConnection::IConnection& connection, CatalogueLoader catalogueLoader,
                        GameKind gameKind, EngineEnumerator engineEnumerator)
        : reader_(connection, std::move(catalogueLoader), gameKind, std::move(engineEnumerator)) {}

    void ReadMonitorOnly(const InspectionRequest& request) override { reader_.ReadMonitorOnly(request); }
    bool Execute(const EngineCommand& command, std::string& error) override {
        return reader_.Execute(command, error);
    }
    bool PauseOrStep(GameControl control, std::string& error) override {
        return reader_.PauseOrStep(control, error);
    }
    // The stop flag goes through by reference, not as a copied value, so a stop set in the middle
    // of a reading is visible to the reader.
    EngineSnapshot Read(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                        const InspectionRequest& request) override {
        return reader_.Read(stop, pinned, request);
    }

private:
    EngineReader reader_;
};

} // namespace

ReaderFactory DefaultReaderFactory() {
    return [](CreatureConnection::IConnection& connection, CatalogueLoader catalogueLoader, GameKind gameKind,
              EngineEnumerator engineEnumerator) -> std::unique_ptr<SessionReader> {
        // Both function objects are by-value parameters, so moving them leaves a caller's own
        // copies usable for the next reader.
        return std::make_unique<EngineReaderAdapter>(connection, std::move(catalogueLoader), gameKind,
                                                     std::move(engineEnumerator));
    };
}

EngineDetector DefaultEngineDetector() {
    // The predicate is passed on uncalled, so how soon a cancelled search ends depends on how
    // often DetectEngine asks it.
    return [](const CreatureConnection::EngineTarget& base, const std::function<bool()>& stopRequested,
              const ConnectionFactory& makeConnection) {
        return CreatureConnection::DetectEngine(base, stopRequested, makeConnection);
    };
}
