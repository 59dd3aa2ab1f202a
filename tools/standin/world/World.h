#pragma once
// The stand-in's simulated world: agents with unique ids, creatures among them with monikers, names,
// genus, life stage, drives, chemicals and full brains, a world tick that runs on, and the selected
// creature. It changes only through Tick, the scripts and the fault knobs, all under one lock that the
// caller holds.

#include "standin/caos/CaosValue.h"
#include "standin/dumps/BrainDumpWriter.h"
#include "standin/monitor/MonitorConfig.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace Standin {

class MonitorRecorder;

struct Creature {
    std::string moniker;
    std::string name;
    std::int32_t genus = 1; // 1 norn, 2 grendel, 3 ettin, 4 geat
    std::int32_t sex = 1;   // 1 male, 2 female
    std::int32_t lifeStage = 3;
    std::int32_t ageTicks = 0;
    std::array<float, 20> drives{};
    std::array<float, 256> chemicals{};
    bool dead = false;
    bool asleep = false;
    bool dreaming = false;
    bool unconscious = false;
    bool zombie = false;
    bool mind = true;
    bool motor = true;
    bool canReach = false;
    std::int32_t attention = 0;
    std::int32_t decision = 0;
    std::int32_t direction = 0;
    std::int32_t expression = 0;
    std::int32_t instincts = 0;
    std::int32_t involuntary = -1;
    std::uint32_t attentionAgent = 0; // iitt
    std::uint32_t heldAgent = 0;      // held
    std::int32_t scriptFamily = -1;
    std::int32_t scriptGenus = -1;
    std::int32_t scriptSpecies = -1;
    std::int32_t scriptEvent = -1;
    StandinDumps::Brain brain;
    std::size_t nextLobe = 0;  // where the next tick goes on updating neurons
    std::size_t nextTract = 0; // and dendrites
    std::size_t nextDendrite = 0;
};

struct Agent {
    std::uint32_t id = 0;
    std::int32_t family = 0;
    std::int32_t genus = 0;
    std::int32_t species = 0;
    float x = 0;
    float y = 0;
    std::array<Caos::Value, 100> objectVariables{}; // ov00 to ov99
    std::unique_ptr<Creature> creature;
};

enum class BrainSize {
    Norn,  // 15 lobes, about 1,000 neurons, 30 tracts with thousands of dendrites
    Large, // 64 lobes, 64,000 neurons, tracts of tens of thousands of dendrites
};

struct WorldConfig {
    std::string worldName = "Standin World";
    std::string gameName = "Docking Station";
    int creatures = 3;
    BrainSize brain = BrainSize::Norn;
    StandinDumps::DumpVersion dumpVersion = StandinDumps::DumpVersion::V1_1;
    StandinDumps::SizeForm sizeForm = StandinDumps::SizeForm::Full;
    std::int32_t communityEdition = 0; // eame "engine_community_edition"; 0: not set
    bool invo = true;                  // with a community edition: the engine answers invo
    std::uint32_t seed = 1;
    std::int32_t startTick = 1000;
    bool paused = false;
    bool noSelection = false; // no creature is selected at start
    MonitorConfig monitor;    // with a community edition: the monitor commands
};

// Builds the brains (in NornBrain.cpp).
StandinDumps::Brain MakeNornBrain(std::mt19937& random);
StandinDumps::Brain MakeLargeBrain(std::mt19937& random);

class World {
public:
    explicit World(WorldConfig config);

    const WorldConfig& Config() const { return config_; }

    // One world tick: drives, chemicals, neurons and dendrites move on; ages grow.
    void Tick();

    Agent* Find(std::uint32_t id);
    Creature* FindCreature(std::uint32_t id);
    // The agent that becomes the selected creature when none is selected yet.
    std::uint32_t AddCreature(const std::string& name, std::int32_t genus, std::int32_t sex,
                              std::int32_t stage);
    std::uint32_t AddObject(std::int32_t family, std::int32_t genus, std::int32_t species, float x, float y);
    // Removes an agent; a creature's body leaves the world with it. References to it read as null.
    void Remove(std::uint32_t id);
    // The metaroom holding a point, or -1.
    std::int32_t MetaroomAt(float x, float y) const;

    // Fault knobs: what can happen to the world between two scripts.
    void KillSelected();    // dies, and stays in the world with its dead flag set
    void RemoveSelected();  // its body is removed
    void SelectNext();      // another creature becomes the selected one
    void ReplaceSelected(); // removed, and a new creature takes its unique id with another moniker
    void Reload();          // the world is loaded again from an older save: a lower tick
    void LoadOtherWorld();  // another world: another name, a lower tick

    std::map<std::uint32_t, Agent> agents; // by unique id: the order enum walks them in
    std::uint32_t selected = 0;            // the selected creature (norn), 0 for none
    std::int32_t tick = 0;
    bool paused = false;
    std::string worldName;
    std::int32_t cameraX = 0;
    std::int32_t cameraY = 0;
    std::map<std::string, Caos::Value> gameVariables;
    std::map<std::string, Caos::Value> engineVariables;
    std::shared_ptr<MonitorRecorder> monitor; // made by the first monitor command

private:
    std::uint32_t NewId();
    std::string NewMoniker(const std::string& name);
    void TickCreature(Creature& creature);

    WorldConfig config_;
    std::mt19937 random_;
    std::uint32_t nextId_ = 0;
    int creaturesMade_ = 0;
};

} // namespace Standin
