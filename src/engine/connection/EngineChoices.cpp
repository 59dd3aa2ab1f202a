/*
 * Builds the list of engines to choose from out of two sources: the enumerated engines whose
 * shared memory can be reached, and at most one more that answers on the port file's TCP port. The
 * second source does live work, looking up the listening process and running a script, so a call
 * can wait on the network. Nothing is cached between calls.
 */
#include "engine/connection/EngineChoices.h"

#include "engine/connection/MachineCfg.h"
#include "engine/connection/SocketConnection.h"
#include "labels/Utf8.h"
#include "platform/Process.h"

#include <algorithm>

namespace CreatureConnection {

wxString NarrowToText(const std::string& bytes) {
    return DecodeGameText(bytes);
}

EngineChoice EngineChoiceFor(const RunningEngine& engine) {
    EngineChoice choice;
    choice.port = engine.port;
    choice.gameName = NarrowToText(engine.gameName);
    choice.path = NarrowToText(engine.directory);
    return choice;
}

std::vector<EngineChoice> ReachableEngineChoices(const std::vector<RunningEngine>& engines) {
    std::vector<EngineChoice> choices;
    for (const RunningEngine& engine : engines) {
        if (engine.reachable) {
            choices.push_back(EngineChoiceFor(engine));
        }
    }
    return choices;
}

std::optional<EngineChoice> EngineOnThePortFile(const std::vector<RunningEngine>& engines) {
    const int port = ReadEnginePortFile();
    // Engines are matched by process id, not by name, so one already offered is not listed twice.
    // When no listener can be determined, the check is skipped and the port is simply asked.
    if (const std::optional<Platform::ProcessId> listener = Platform::TcpPortListener(port)) {
        const bool offered = std::any_of(engines.begin(), engines.end(), [&](const RunningEngine& engine) {
            return engine.reachable && engine.processId == *listener;
        });
        if (offered) {
            return std::nullopt;
        }
    }
    SocketConnection connection;
    ConnectionSettings settings = connection.GetSettings();
    settings.port = port;
    settings.fixedPort = true;
    settings.prefixExecute = false;
    settings.replyTimeoutMs = 1000;
    settings.connectTimeoutMs = 1000;
    connection.SetSettings(settings);
    std::string reply;
    int status = -1;
    // Starting status at -1 keeps a call that never sets it from passing as success.
    if (!connection.Execute("outs gnam", reply, status) || status != 0) {
        return std::nullopt;
    }
    EngineChoice choice;
    choice.port = port;
    // An empty reply with status 0 still counts as an engine, under a generic name.
    choice.gameName = NarrowToText(reply.empty() ? std::string("Creatures Evolution Engine") : reply);
    choice.path = NarrowToText(EngineFolderServingPort(port));
    return choice;
}

std::vector<EngineChoice> EngineChoicesOverEveryTransport(const std::vector<RunningEngine>& engines) {
    std::vector<EngineChoice> choices = ReachableEngineChoices(engines);
    if (std::optional<EngineChoice> overTcp = EngineOnThePortFile(engines)) {
        choices.push_back(std::move(*overTcp));
    }
    return choices;
}

} // namespace CreatureConnection
