#pragma once
// The stand-in's Creatures 1 or 2 world: objects with unids and classifiers, creatures among them with
// monikers, names, life stage, drives, chemicals and brains of lobes, neurons and dendrites in the games'
// own sizes, a world tick that runs on unless the game is paused, the selected creature (norn) and the
// camera. It changes only through Tick, the macros and the fault knobs, all under the lock of its owner.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Standin::Classic {

struct C1State; // standin/classic/c1/C1World.h

// One dendrite as the games keep it: where it reads from, the source's grid position it remembers, its
// age and its four weights.
struct Dendrite {
    std::int32_t sourceLobe = -1; // -1: a loose dendrite, connected to nothing
    std::int32_t sourceNeuron = -1;
    std::int32_t column = 0; // the source's remembered position in its lobe's grid, 0 to 255
    std::int32_t row = 0;
    std::int32_t life = 0; // 0 or more
    std::int32_t strength = 0;
    std::int32_t shortTerm = 0;
    std::int32_t longTerm = 0;
    std::int32_t susceptibility = 0;
};

struct Neuron {
    std::uint8_t output = 0;
    std::uint8_t state = 0;
    std::array<std::int32_t, 5> more{}; // threshold, rest state and the rest, 0 to 65025 each
    std::array<std::vector<Dendrite>, 2> dendrites;
};

// What the game's lobe command reports of a lobe, and its neurons.
struct Lobe {
    std::int32_t x = 0; // grid position, 0 to 255
    std::int32_t y = 0;
    std::int32_t width = 1;                                        // neurons per row, 0 to 1024
    std::int32_t height = 1;                                       // rows, 0 to 64
    std::int32_t flags = 0;                                        // bit 0: winner takes all
    std::int32_t leakage = 0;                                      // the sixth layout value, 0 or more
    std::array<std::array<std::int32_t, 3>, 2> dendriteGeometry{}; // per type: source lobe, min, max
    std::int32_t perceptible = 0;
    std::vector<Neuron> neurons;
};

// How a brain is laid out: per lobe its grid and where its two dendrite types read from.
struct LobeShape {
    std::int32_t x, y, width, height;
    std::int32_t flags;
    std::array<std::int32_t, 2> sourceLobe; // -1: no dendrites of that type
    std::array<std::int32_t, 2> dendritesPerNeuron;
    bool perceptible;
};

// Creatures 2's norn brain: nine lobes, 937 neurons, 5,888 dendrites.
std::vector<LobeShape> C2NornBrain();
// The norn's brain and more lobes behind it, so that the brain has about `neurons` neurons in all (a
// brain too large for a reply).
std::vector<LobeShape> C2NornBrainOfSize(std::int32_t neurons);
// The norn's brain and one more lobe of about `neurons` neurons behind it.
std::vector<LobeShape> C2NornBrainWithLargeLobe(std::int32_t neurons);

// What a creature remembers of one object category.
struct KnownObject {
    std::int32_t agent = 0; // unid, 0 for none
    std::int32_t lastEvent = 255;
    std::int32_t magnitude = 0;
    std::int32_t x = -1;
    std::int32_t y = -1;
    bool visible = false;
    bool seen = false;
};

struct Organ {
    std::int32_t organClass = -1; // -1: an empty slot
    bool functioning = true;
    std::int32_t lifeForce = 255;
    bool energy = true;
};

struct QueuedInstinct {
    std::array<std::int32_t, 3> lobes{};
    std::array<std::int32_t, 3> neurons{};
    std::int32_t motor = 0;
    std::int32_t reinforcer = 0;
    std::int32_t amount = 0;
    std::int32_t phase = 0;
};

// One change of a chemical, as the monitor's chemical trace lists it.
struct Injection {
    std::uint32_t tick = 0;      // the creature's age in ticks
    std::uint32_t worldTick = 0; // the world's tick, which Creatures 1 counts its records in
    std::int32_t change = 0;
    std::int32_t concentration = 0;
    std::int32_t source = 0; // 0 to 7
    std::int32_t detail1 = 0;
    std::int32_t detail2 = 0;
};

struct Creature {
    std::uint32_t moniker = 0; // never 0
    std::string name;
    std::int32_t genus = 1; // 1 norn, 2 grendel, 3 ettin, 4 shee
    std::int32_t sex = 1;   // 1 male, 2 female
    std::int32_t stage = 2; // age stage, 0 to 7
    std::int32_t ageTicks = 0;
    bool dead = false;
    bool asleep = false;
    bool zombie = false;
    std::int32_t unconscious = 0;
    std::int32_t dreaming = 0;  // ticks of dreaming left
    std::int32_t instincts = 0; // queued
    std::int32_t action = 0;    // voac, 0 to 15
    std::int32_t reflex = -1;   // ivac: -1 none, else 0 to 7
    std::int32_t expression = 0;
    std::int32_t direction = 0;
    bool canReach = false;
    std::int32_t attentionCategory = -1;
    std::uint32_t attentionTarget = 0; // unid, 0 for none
    std::uint32_t carriedBy = 0;
    std::vector<std::uint8_t> drives; // 16 (Creatures 1) or 17 (Creatures 2)
    std::array<std::uint8_t, 256> chemicals{};
    std::vector<Lobe> lobes;
    // What the monitor commands report.
    std::array<KnownObject, 40> known{};
    std::array<std::array<std::uint32_t, 17>, 40> goals{};
    std::vector<Organ> organs;
    std::vector<QueuedInstinct> queue;
    std::int32_t restScript = 0; // 41 or 69 while asleep
    std::string lastDebugMessage;
    std::map<std::int32_t, std::vector<Injection>> injections; // by chemical, newest last
    std::vector<std::string> pendingEvents;                    // event records not yet drained by dde: mevt
    std::deque<std::string> lifeEvents; // events of its life (standin/classic/C2Life.h) not yet recorded
    std::uint32_t nextEventSequence = 1;
    // The sequence of the latest stimulus, action change and attention shift recorded, 0 before the
    // first: a learning record links the latest of each kind, whatever was recorded in between.
    std::uint32_t lastStimulusSequence = 0;
    std::uint32_t lastActionSequence = 0;
    std::uint32_t lastAttentionSequence = 0;
};

// Files a record just made ready for the monitor's ring: kept as the latest of its kind when a learning
// record links that kind.
void NoteRecorded(Creature& creature, char kind, std::uint32_t sequence);

// The neuron at a cell of the brain's grid, as the games' FIRE finds it: the first lobe whose cells
// (at most 256 by 256 of them) hold the column and row; null when none does.
Neuron* NeuronAtGridCell(Creature& creature, std::int32_t column, std::int32_t row);

struct Object {
    std::int32_t unid = 0; // positive
    std::int32_t family = 0;
    std::int32_t genus = 0;
    std::int32_t species = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::array<std::int32_t, 100> objectVariables{};
    std::optional<Creature> creature;
};

struct WorldConfig {
    int game = 2;   // 1 or 2
    int build = 45; // vrsn
    std::string worldName = "World 1";
    int creatures = 3;
    std::vector<LobeShape> brain; // empty: the game's norn brain
    std::uint32_t seed = 1;
    std::int32_t startTick = 5000;
    bool paused = false;
    bool noSelection = false;
    std::string firstName;           // the first creature's name; empty: the usual one
    std::int32_t extraDendrites = 0; // dendrites per neuron of the last lobe, from lobe 8 (a fault knob)
    int objects = 3;                 // scenery objects besides the creatures
    bool pauseIgnored = false;       // the game never pauses (a fault knob)
    std::int32_t chemicalSkew = 0;   // added to every level a chem command leaves (a fault knob)
};

class World {
public:
    explicit World(WorldConfig config);

    const WorldConfig& Config() const { return config_; }
    int Game() const { return config_.game; }
    int Build() const { return config_.build; }

    // One world tick: the tick, ages, drives, chemicals and neurons move on.
    void Tick();
    // A chemical's change as its trace lists it, with the two numbers that describe its source.
    void NoteInjection(Creature& creature, std::int32_t chemical, std::int32_t change, std::int32_t source,
                       std::int32_t detail1 = 0, std::int32_t detail2 = 0);
    // Pauses or resumes the game, unless the pause-ignored knob is set.
    void SetPaused(bool value) { paused = value && !config_.pauseIgnored; }

    Object* Find(std::int32_t unid);
    Creature* FindCreature(std::int32_t unid);
    std::int32_t AddCreature(const std::string& name, std::int32_t genus, std::int32_t sex,
                             std::int32_t stage);
    std::int32_t AddObject(std::int32_t family, std::int32_t genus, std::int32_t species);
    void Remove(std::int32_t unid);

    // Fault knobs: what can happen to the world between two macros.
    void KillSelected();    // dies and stays in the world with its dead flag set
    void RemoveSelected();  // its body is removed; another creature is selected
    void SelectNext();      // another creature becomes the selected one
    void ReplaceSelected(); // removed, and a new creature takes its unid with another moniker
    void Reload();          // the world is loaded again from an older save: a lower tick
    void LoadOtherWorld();  // another world: another name, a lower tick

    std::map<std::int32_t, Object> objects; // by unid: the order enum walks them in
    std::int32_t selected = 0;              // the selected creature (norn), 0 for none
    std::int32_t tick = 0;
    bool paused = false;
    std::string worldName;
    std::int32_t cameraX = 0;
    std::int32_t cameraY = 0;
    std::int32_t cameraTarget = 0; // the object the camera was last moved to (sys: camt), 0 for none
    bool monitorOn = false;        // dde: mmon: creatures record events
    std::string tickAt;            // a fault knob: the world ticks when a macro prints this text ...
    int tickAtNth = 0;             // ... the n-th time only (0: every time)
    int tickAtSeen = 0;
    std::shared_ptr<C1State> c1; // what a Creatures 1 world has beyond this; null for Creatures 2

private:
    std::int32_t NewUnid();
    std::uint32_t NewMoniker();
    void BuildBrain(Creature& creature);
    void FillMemory(Creature& creature);
    void TickCreature(Creature& creature);
    void RecordEvent(Creature& creature);

    WorldConfig config_;
    std::mt19937 random_;
    std::int32_t nextUnid_ = 0;
    int creaturesMade_ = 0;
};

} // namespace Standin::Classic
