/*
 * Finds out which Creatures 1 world is running and builds the text key that tells one world from
 * another. A known port is probed first, since that is one question instead of a scan; if it gives
 * no answer or is not known, the socket servers are scanned and the outcome depends on how many
 * worlds are found. The remembered port belongs to the caller and is updated here, so later calls
 * can take the short path.
 */
#include "engine/reader/c1/C1World.h"

#include "engine/connection/SfcCaos.h"
#include "labels/Utf8.h"

#include <charconv>
#include <stdexcept>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

C1WorldIdentity IdentityOf(const CreatureConnection::SocketServerInfo& server) {
    // A process id beyond 31 bits is kept as the same bits: it only has to differ from another world's.
    return C1WorldIdentity{server.world, static_cast<std::int32_t>(server.pid), true};
}

} // namespace

// The name comes last, so a ":" inside it cannot be confused with the separators before it.
// Without an identity, the generation alone tells two keys apart.
std::string C1WorldKey(const C1WorldIdentity& world, std::uint64_t generation) {
    if (world.identified)
        return "C1:" + DecimalText(world.processId) + ":" + DecimalText(generation) + ":" + world.name;
    return "C1 connection " + DecimalText(generation) + " (world identity unavailable)";
}

C1WorldIdentity IdentifyC1World(CreatureConnection::IConnection& connection,
                                std::optional<std::int32_t>& rememberedPort,
                                std::vector<EngineChoice>& choices) {
    using namespace CreatureConnection;
    const ConnectionSettings settings = connection.GetSettings();
    // The transport's own defaults for time-outs it was given as 0 or less.
    const int replyTimeout = settings.replyTimeoutMs > 0 ? settings.replyTimeoutMs : 5000;
    // With connect 0 and reply 800 both become 800; with both 0 they become 5000.
    const int connectTimeout = settings.connectTimeoutMs > 0 ? settings.connectTimeoutMs : replyTimeout;
    const TransportKind transport = connection.LastError().transport;

    const std::optional<std::int32_t> chosenPort =
        settings.fixedPort ? std::optional<std::int32_t>(settings.port) : std::nullopt;
    // The user's port wins over the remembered one.
    const std::optional<std::int32_t> port = chosenPort ? chosenPort : rememberedPort;
    if (port && transport == TransportKind::ClassicSocket) {
        SocketServerInfo info;
        std::string error;
        if (ProbeSocketInfo(*port, info, replyTimeout, error) && info.game == GameKind::Creatures1)
            return IdentityOf(info);
        // A port the user chose is never silently replaced by another. A remembered one that fails
        // is forgotten, and the scan below looks for the game again.
        if (chosenPort)
            throw std::runtime_error("No Creatures 1 game responded on the selected port.");
        rememberedPort.reset();
    }

    const std::vector<SocketServerInfo> servers = ScanSocketServers(connectTimeout);
    const bool ole = connection.LastError().transport == TransportKind::Ole;
    std::vector<SocketServerInfo> worlds;
    for (const SocketServerInfo& server : servers) {
        // A game under Wine is out of reach of the automation server of this system.
        if (server.game == GameKind::Creatures1 && !(ole && server.wine))
            worlds.push_back(server);
    }
    // The caller must look at choices to tell this unidentified result from the one returned over
    // OLE, which adds none.
    if (worlds.size() >= 2) {
        for (const SocketServerInfo& server : worlds) {
            EngineChoice choice;
            choice.port = server.port;
            choice.world = DecodeGameText(server.world);
            choices.push_back(std::move(choice));
        }
        return C1WorldIdentity{};
    }
    if (worlds.size() == 1) {
        // Remembered only for the socket transport, the only one whose probe above uses it.
        if (transport == TransportKind::ClassicSocket)
            rememberedPort = worlds.front().port;
        return IdentityOf(worlds.front());
    }
    if (ole)
        return C1WorldIdentity{};
    throw std::runtime_error("Unable to identify the C1 socket world");
}
