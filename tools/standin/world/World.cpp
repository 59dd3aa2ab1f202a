/*
 * Builds a world from its configuration and moves it on tick by tick, drawing random values from
 * one seeded generator, so adding or reordering draws changes the values that come after. A
 * creature is an agent that owns a Creature. Selection and attention are kept as plain ids and
 * looked up through Find or FindCreature when needed, so they may outlive the agent they name. The
 * last methods change the selected creature or set the tick back between ticks.
 */
#include "standin/world/World.h"

#include "standin/inspection/InspectionWorld.h"
#include "standin/world/InstinctQueue.h"

#include <algorithm>

namespace Standin {
namespace {

const char* const creatureNames[] = {"Alba",  "Bracken", "Corra", "Dunlin",
                                     "Esker", "Fenna",   "Gorse", "Hazel"};

float Clamp(float value, float low, float high) {
    return std::min(high, std::max(low, value));
}

} // namespace

// config_ is declared before random_ in the class and so is filled first; the seed could not be
// read from it in the other order.
World::World(WorldConfig config) : config_(std::move(config)), random_(config_.seed) {
    tick = config_.startTick;
    paused = config_.paused;
    worldName = config_.worldName;
    // Positive 32-bit unique ids that do not start at 1, as in a world that has been played a while.
    nextId_ = 4200 + config_.seed % 1000;
    if (config_.communityEdition > 0) {
        engineVariables["engine_community_edition"] = config_.communityEdition;
    }
    // The objects are added before the creatures so that the first two creatures can refer to
    // them.
    const std::uint32_t toy = AddObject(2, 21, 10, 1200, 900);
    const std::uint32_t food = AddObject(2, 11, 3, 600, 950);
    // Between the two metarooms: on no map.
    const std::uint32_t vendor = AddObject(3, 3, 1, 9000, 500);
    for (int i = 0; i < config_.creatures; ++i) {
        // Every fourth creature has genus 2, the sexes alternate, and the stages run 1, 3, 5, 2, 4
        // and start again.
        const std::int32_t genus = i % 4 == 3 ? 2 : 1;
        const std::uint32_t id = AddCreature(creatureNames[i % 8], genus, 1 + i % 2, 1 + (i * 2) % 5);
        Creature& creature = *agents[id].creature;
        if (i == 0) {
            creature.attentionAgent = toy;
            creature.heldAgent = food;
            creature.canReach = true;
            // The same family, genus and species as the toy above, which this creature also
            // attends to.
            creature.scriptFamily = 2;
            creature.scriptGenus = 21;
            creature.scriptSpecies = 10;
            creature.scriptEvent = 1;
        } else if (i == 1) {
            creature.attentionAgent = vendor;
            creature.asleep = true;
            creature.direction = 2;
        }
    }
    // AddCreature selects the first creature it makes, so the selection can be cleared only after
    // the loop.
    if (config_.noSelection) {
        selected = 0;
    }
}

// Ids only go up; the id of a removed agent is not handed out again.
std::uint32_t World::NewId() {
    return nextId_++;
}

// The first creature, Alba, gets "000-alba" and four random groups of five, 32 characters in all.
// Short names are filled up with "x", and the three digits start again after 1000 creatures.
std::string World::NewMoniker(const std::string& name) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string moniker = std::to_string(creaturesMade_ / 100 % 10) +
                          std::to_string(creaturesMade_ / 10 % 10) + std::to_string(creaturesMade_ % 10) +
                          "-";
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = i < name.size() ? name[i] : 'x';
        moniker += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (int group = 0; group < 4; ++group) {
        moniker += '-';
        for (int i = 0; i < 5; ++i) {
            moniker += alphabet[random_() % 36];
        }
    }
    // ReplaceSelected comes through here too, so a replacement also counts as a creature made.
    ++creaturesMade_;
    return moniker;
}

std::uint32_t World::AddObject(std::int32_t family, std::int32_t genus, std::int32_t species, float x,
                               float y) {
    const std::uint32_t id = NewId();
    Agent& agent = agents[id];
    agent.id = id;
    agent.family = family;
    agent.genus = genus;
    agent.species = species;
    agent.x = x;
    agent.y = y;
    return id;
}

std::uint32_t World::AddCreature(const std::string& name, std::int32_t genus, std::int32_t sex,
                                 std::int32_t stage) {
    // Read before NewMoniker raises the counter, so that position, moniker and age go by the same
    // number.
    const int index = creaturesMade_;
    // The sex doubles as the agent's species. Positions run from x = 500 to 6800 and repeat after
    // ten creatures, all within metaroom 0.
    const std::uint32_t id = AddObject(4, genus, sex, 500.0f + 700.0f * static_cast<float>(index % 10), 800);
    auto creature = std::make_unique<Creature>();
    creature->moniker = NewMoniker(name);
    creature->name = name;
    creature->genus = genus;
    creature->sex = sex;
    creature->lifeStage = stage;
    creature->ageTicks = 20000 + index * 7919;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (float& drive : creature->drives) {
        drive = unit(random_);
    }
    // Chemical 0 stays at 0. About a quarter of the others start at 0 as well, and TickCreature
    // leaves those there.
    for (std::size_t c = 1; c < creature->chemicals.size(); ++c) {
        creature->chemicals[c] = random_() % 4 == 0 ? 0.0f : unit(random_) * 0.6f;
    }
    creature->brain = config_.brain == BrainSize::Large ? MakeLargeBrain(random_) : MakeNornBrain(random_);
    Inspection::MarkMigratingTracts(creature->brain);
    agents[id].creature = std::move(creature);
    if (selected == 0) {
        selected = id;
    }
    return id;
}

// Id 0 means no agent. The pointer stays good while other agents come and go, since a std::map
// does not move its elements, but not after this agent is removed.
Agent* World::Find(std::uint32_t id) {
    if (id == 0) {
        return nullptr;
    }
    const auto found = agents.find(id);
    return found == agents.end() ? nullptr : &found->second;
}

// Null both for an unknown id and for an agent that is no creature.
Creature* World::FindCreature(std::uint32_t id) {
    Agent* agent = Find(id);
    return agent == nullptr ? nullptr : agent->creature.get();
}

// Other creatures may still hold this id as the agent they attend to or carry; Find then returns
// null for it.
void World::Remove(std::uint32_t id) {
    agents.erase(id);
    if (selected == id) {
        selected = 0;
    }
}

// Lower edges belong to a metaroom and upper ones do not: x = 7999 is in 0, x = 8000 in none, x =
// 10000 in 1.
std::int32_t World::MetaroomAt(float x, float y) const {
    if (y < 0 || y >= 2400) {
        return -1;
    }
    if (x >= 0 && x < 8000) {
        return 0;
    }
    if (x >= 10000 && x < 14000) {
        return 1;
    }
    return -1;
}

void World::Tick() {
    // Raised first, so that migration and instincts below work with the new tick.
    ++tick;
    for (auto& [id, agent] : agents) {
        if (agent.creature) {
            TickCreature(*agent.creature);
        }
    }
}

void World::TickCreature(Creature& creature) {
    // A dead creature is frozen: neither its age nor its brain moves on.
    if (creature.dead) {
        return;
    }
    // Dreams fill the first 300 of each 1000 ticks of age: a sleeper aged 27919 starts to dream at
    // 28000 and stops at 28300.
    ++creature.ageTicks;
    // A sleeping creature dreams now and then.
    creature.dreaming = creature.asleep && creature.ageTicks % 1000 < 300;
    std::uniform_real_distribution<float> step(-1.0f, 1.0f);
    for (float& drive : creature.drives) {
        drive = Clamp(drive + 0.01f * step(random_), 0.0f, 1.0f);
    }
    for (std::size_t c = 1; c < creature.chemicals.size(); ++c) {
        // A level that falls to 0 stays there, so a chemical that is absent does not appear by
        // chance.
        if (creature.chemicals[c] > 0.0f) {
            creature.chemicals[c] = Clamp(creature.chemicals[c] + 0.003f * step(random_), 0.0f, 1.0f);
        }
    }
    // Neurons: a budget per tick, lobe by lobe, so that a large brain costs no more than a norn's.
    auto& lobes = creature.brain.lobes;
    // Checked between lobes, so a lobe is always finished. A norn's 992 neurons all fit in one
    // tick; of the large brain's lobes of 1,000, three are done per tick and nextLobe carries on
    // from there.
    std::size_t budget = 2048;
    for (std::size_t visited = 0; visited < lobes.size() && budget > 0; ++visited) {
        StandinDumps::Lobe& lobe = lobes[creature.nextLobe % lobes.size()];
        creature.nextLobe = (creature.nextLobe + 1) % lobes.size();
        // Lies below the lowest state of -1, so the first neuron always takes the lead. A winner
        // of -1 can only come from an empty lobe, and a tie keeps the earlier neuron.
        float best = -2.0f;
        std::int32_t winner = -1;
        for (std::size_t n = 0; n < lobe.neurons.size(); ++n) {
            StandinDumps::Neuron& neuron = lobe.neurons[n];
            neuron.input = Clamp(neuron.input * 0.9f + 0.1f * step(random_), -1.0f, 1.0f);
            for (float& state : neuron.states) {
                state = Clamp(state * 0.95f + 0.05f * step(random_), -1.0f, 1.0f);
            }
            if (neuron.states[0] > best) {
                best = neuron.states[0];
                winner = static_cast<std::int32_t>(n);
            }
        }
        lobe.winner = winner;
        // The sizes are unsigned, so a plain subtraction would wrap round to a huge budget.
        budget = lobe.neurons.size() >= budget ? 0 : budget - lobe.neurons.size();
        // The large brain has no lobes with these two tokens, so its creatures keep their
        // attention and decision.
        if (lobe.token == "attn") {
            creature.attention = winner;
        } else if (lobe.token == "decn") {
            creature.decision = winner;
        }
    }
    auto& tracts = creature.brain.tracts;
    // Moving on to the next tract uses up a pass too, so the loop ends even if every tract is
    // empty.
    for (std::size_t moved = 0; moved < 1024 && !tracts.empty(); ++moved) {
        StandinDumps::Tract& tract = tracts[creature.nextTract % tracts.size()];
        if (creature.nextDendrite >= tract.dendrites.size()) {
            creature.nextDendrite = 0;
            creature.nextTract = (creature.nextTract + 1) % tracts.size();
            continue;
        }
        StandinDumps::Dendrite& dendrite = tract.dendrites[creature.nextDendrite++];
        dendrite.weights[0] = Clamp(dendrite.weights[0] + 0.02f * step(random_), -1.0f, 1.0f);
        dendrite.weights[1] = Clamp(dendrite.weights[1] + 0.02f * step(random_), -1.0f, 1.0f);
    }
    const auto highest = std::max_element(creature.drives.begin(), creature.drives.end());
    // The index of the strongest drive, folded into 0 to 5: drive 13 gives 1.
    creature.expression = static_cast<std::int32_t>((highest - creature.drives.begin()) % 6);
    Inspection::MigrateDendrites(creature, tick);
    QueueInstincts(creature, tick);
}

void World::KillSelected() {
    if (Creature* creature = FindCreature(selected)) {
        creature->dead = true;
        // Cleared here because TickCreature skips the dead and would leave a dream running.
        creature->asleep = false;
        creature->dreaming = false;
    }
}

void World::RemoveSelected() {
    Remove(selected);
}

// Relies on the map walking ids upwards: after the last creature it goes back to the first, a lone
// creature stays selected, and with none left the result is 0.
void World::SelectNext() {
    std::uint32_t first = 0;
    std::uint32_t next = 0;
    for (const auto& [id, agent] : agents) {
        if (!agent.creature) {
            continue;
        }
        if (first == 0) {
            first = id;
        }
        if (id > selected && next == 0) {
            next = id;
        }
    }
    selected = next != 0 ? next : first;
}

void World::ReplaceSelected() {
    Agent* agent = Find(selected);
    if (agent == nullptr || !agent->creature) {
        return;
    }
    const std::uint32_t id = selected;
    const std::string name = agent->creature->name;
    // Starts from a copy, so brain, drives, chemicals and name carry over; only the fields set
    // below differ.
    auto creature = std::make_unique<Creature>(*agent->creature);
    creature->moniker = NewMoniker(name);
    creature->dead = false;
    creature->ageTicks = 0;
    creature->lifeStage = 0;
    agent->creature = std::move(creature);
    agent->objectVariables = {};
    selected = id;
}

// Tick 1000 becomes 500, and the tick drops by at least one unless it is already 0. Agents stay as
// they are. The lower tick is what MonitorRecorder::Session takes as the end of a session.
void World::Reload() {
    tick = std::max<std::int32_t>(0, tick - std::max<std::int32_t>(1, tick / 2));
}

void World::LoadOtherWorld() {
    worldName += " (other)";
    Reload();
}

} // namespace Standin
