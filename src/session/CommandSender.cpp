#include "session/CommandSender.h"

#include "session/EngineSession.h"

CommandSender MakeCommandSender(const std::shared_ptr<EngineSession>& session) {
    return [weak = std::weak_ptr<EngineSession>(session)](const EngineCommand& command) -> std::uint64_t {
        const std::shared_ptr<EngineSession> current = weak.lock();
        return current ? current->EnqueueCommand(command) : 0;
    };
}
