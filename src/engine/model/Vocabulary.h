// The numbered kinds that travel from the transports to the tabs. Each keeps the number the game, the
// settings file or a reply gives it, so a value read from outside that names none of the enumerators
// still fits the type, and every "any other value" rule stays reachable.
#pragma once

#include <cstdint>

// The snapshot's numbering of the games.
enum class GameKind : std::int32_t {
    None = 0, // names no game: "either" where a Creatures 1 or 2 game is wanted, a record not filled yet
    Creatures1 = 1,
    Creatures2 = 2,
    Creatures3 = 3, // Creatures 3 / Docking Station, the Creatures Evolution Engine
};

// The engine target's numbering of the games, as the settings and the Game menu keep it.
enum class TargetGame : std::int32_t {
    Creatures3 = 0,
    Creatures2 = 1,
    Creatures1 = 2,
};

// The one conversion between the two numberings. A target game that names no game is Creatures 3 /
// Docking Station, and so is a game kind that names none.
constexpr GameKind GameKindFromTargetGame(TargetGame game) {
    switch (game) {
    case TargetGame::Creatures2:
        return GameKind::Creatures2;
    case TargetGame::Creatures1:
        return GameKind::Creatures1;
    default:
        return GameKind::Creatures3;
    }
}

constexpr TargetGame TargetGameFromGameKind(GameKind kind) {
    switch (kind) {
    case GameKind::Creatures1:
        return TargetGame::Creatures1;
    case GameKind::Creatures2:
        return TargetGame::Creatures2;
    default:
        return TargetGame::Creatures3;
    }
}

constexpr bool IsClassicGame(GameKind kind) {
    return kind == GameKind::Creatures1 || kind == GameKind::Creatures2;
}

// What a snapshot holds.
enum class SnapshotStatus : std::int32_t {
    WaitingForEngine = 0,
    CreatureData = 1, // a creature was captured
    NoCreature = 2,
    RefreshFailed = 3,
    ChooseEngine = 4, // several engines run: the user must choose one
};

// The inspection page a request asks the reader to capture; the reader refuses any other value.
enum class InspectionPage : std::int32_t {
    None = 0,
    SensoryDetail = 1,
    BodyDetail = 2,
    Tract = 3,
    Learning = 4,
};

// Which tracts' dendrites a request asks for; the reader reads any other value as all tracts.
enum class ConnectionsScope : std::int32_t {
    None = 0,
    LobeTracts = 1, // the tracts touching one of the requested lobes
    AllTracts = 2,
};

enum class CommandKind : std::int32_t {
    FireNeuron = 0,
    SetNeuronState = 1,
    SetChemical = 2,
    ShowPosition = 3,
    ShowAgent = 4,
};

enum class GameControl : std::int32_t {
    TogglePause = 0,
    Step = 1, // advance the game one tick
};
