// What the tabs and the Brain Scan window send commands through: the command's id, or 0 when the
// session refused it (busy, looking for a game, stopping) and the caller shows "The game is busy. Try
// again in a moment.".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/model/EngineCommand.h"

class EngineSession;

using CommandSender = std::function<std::uint64_t(const EngineCommand& command)>;

// A sender that queues on the session while it exists; once the session is gone every command is
// refused. It does not keep the session alive.
CommandSender MakeCommandSender(const std::shared_ptr<EngineSession>& session);
