#pragma once
// Which Creatures 1 world the reader talks to. The game's CAOS socket describes itself (INFO: process id
// and world name); the reader folds that, a generation it advances whenever it decides it talks to
// another world, into the world key that begins every Creatures 1 creature identity, so that a creature
// pinned in one world is never read or commanded in another.

#include "engine/connection/IConnection.h"
#include "engine/model/C1DataSnapshot.h"
#include "engine/model/EngineChoice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using C1WorldIdentity = C1Data::WorldIdentity;

// "C1:" + process id + ":" + generation + ":" + world name for an identified world, else
// "C1 connection " + generation + " (world identity unavailable)".
std::string C1WorldKey(const C1WorldIdentity& world, std::uint64_t generation);

// Asks the CAOS socket servers which Creatures 1 world answers: the port the user chose, else
// `rememberedPort`, else a scan of the games' ports. With several worlds and none chosen, each is appended
// to `choices` and the result is unidentified. Over OLE automation a world no socket names is simply
// unidentified. Throws std::runtime_error when the chosen port does not answer as Creatures 1, or when no
// socket world answers over the socket transport.
C1WorldIdentity IdentifyC1World(CreatureConnection::IConnection& connection,
                                std::optional<std::int32_t>& rememberedPort,
                                std::vector<EngineChoice>& choices);
