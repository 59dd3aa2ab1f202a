// One creature's identity, state, drives and chemicals in a form common to all three games: the
// creature part of a snapshot. Members a game's reader does not fill keep their defaults.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/model/Vocabulary.h"

// The winning neuron of one lobe, in words.
struct LobeWinner {
    std::string tag; // the lobe's four-letter tag
    wxString lobeName;
    std::int32_t winner = -1;
    wxString winnerName;

    friend bool operator==(const LobeWinner&, const LobeWinner&) = default;
};

struct CreatureSnapshot {
    static constexpr std::size_t kDriveCount = 20;
    static constexpr std::size_t kChemicalCount = 256;

    bool valid = false; // creature data was captured; when false only `error` matters
    GameKind game = GameKind::Creatures3;
    wxString name;
    wxString moniker;
    std::string worldName;
    std::int32_t uniqueId = 0;        // `unid`; Creatures 1: the object pointer
    std::int32_t sex = -1;            // 1 male, 2 female, -1 unknown
    std::int32_t genus = 0;           // Creatures 3: biological genus (`hist gnus`)
    std::int32_t classifierGenus = 0; // Creatures 1 and 2
    std::int32_t targetAgent = 0;     // unique id of the attended agent, 0 none
    std::int32_t carriedAgent = 0;    // unique id of the held agent, 0 none
    std::int32_t worldTick = 0;
    bool paused = false;
    bool invoCapable = false;  // involuntary actions can be read
    std::int32_t ageStage = 0; // 0 to 7
    std::int32_t ageTicks = 0;
    bool dead = false;
    bool asleep = false;
    bool dreaming = false;
    bool unconscious = false;
    bool zombie = false;
    bool mindEnabled = true;
    bool motorEnabled = true;
    std::int32_t attention = 0;    // motor attention (a category); the classic readers start at -1
    std::int32_t decision = 0;     // motor decision (an action); the Creatures 1 reader starts at -1
    std::int32_t involuntary = -1; // 0 to 7, -1 none
    std::int32_t highestDrive = 0;
    std::int32_t direction = 0;
    std::int32_t expression = 0;
    bool canReach = false;
    std::int32_t instincts = 0; // waiting to be processed
    bool hasTarget = false;
    wxString targetText;
    std::int32_t scriptFamily = -1; // `codf`, `codg`, `cods`, `code`
    std::int32_t scriptGenus = -1;
    std::int32_t scriptSpecies = -1;
    std::int32_t scriptEvent = -1;
    wxString scriptText;
    bool carrying = false;
    wxString carriedText;
    wxString carrierText; // Creatures 1 and 2: who carries this creature
    std::optional<std::int32_t> ageMinutes;
    std::int32_t brainAttention = -1;              // winner of the lobe tagged "attn", -1 none
    std::int32_t brainDecision = -1;               // winner of the lobe tagged "decn", -1 none
    bool communityEdition = false;                 // the engine reports `engine_community_edition`
    std::array<float, kDriveCount> drives{};       // 0 to 1; Creatures 1 fills 16, Creatures 2 17
    std::array<float, kChemicalCount> chemicals{}; // 0 to 1, by chemical number
    std::vector<LobeWinner> lobeWinners;           // one per lobe, in lobe order
    wxString attentionName;
    wxString decisionName;
    wxString brainAttentionName;
    wxString brainDecisionName;
    std::string error; // UTF-8: why there is no creature data
};

// Replaces the creature part with a default one (not valid, game 3) that carries `message` as its
// error. Every cycle that ends without creature data goes through here.
void ResetSnapshotWithError(CreatureSnapshot& creature, const std::string& message);
