#pragma once
// Reads the stand-in's replies to the reader's scripts with the engine's own field cursor and dump
// parsers, so that the tests check the stand-in against the formats end to end.

#include "engine/model/BrainDump.h"

#include <cstdint>
#include <string>
#include <vector>

namespace StandinTest {

struct RosterEntry {
    std::string moniker;
    std::string name;
    std::int32_t unid = 0;
};

struct Discovery {
    std::string world;
    std::string game;
    std::int32_t paused = -1;
    std::int32_t communityEdition = -1;
    std::int32_t tick = -1;
    std::vector<RosterEntry> roster;
    bool none = false;
    std::string moniker;
    std::int32_t unid = 0;
    BrainSpecification specification;
};

// False with a message when the reply breaks the discovery grammar.
bool ParseDiscovery(const std::string& reply, Discovery& out, std::string& error);

struct StateReply {
    std::string tractPart; // "QLLINKS1|" to the second tick, when asked for
    std::string core;      // "QLSTATE1|" to "ENDCORE|"
    std::vector<LobeDump> lobes;
    std::vector<BrainDump::Tract> tracts;
};

// Splits the state reply as a reader does and parses every part; false with a message on any fault.
bool ParseStateReply(const std::string& reply, const BrainSpecification& specification,
                     const std::vector<int>& tracts, StateReply& out, std::string& error);

} // namespace StandinTest
