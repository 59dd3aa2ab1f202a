#include "standin/classic/ClassicWorld.h"

#include <algorithm>

namespace Standin::Classic {
namespace {

const char* const names[] = {"Alba", "Bruin", "Cassia", "Dorin", "Elsie", "Fenwick", "Greta", "Hollis"};

std::uint8_t Drift(std::uint8_t value, int step) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value) + step, 0, 255));
}

} // namespace

std::vector<LobeShape> C2NornBrain() {
    // Perception, drive, source, verb, noun, general sense, decision, attention and concept, as the
    // genome's lobe genes order them; decision and attention read from concept, concept from perception.
    return {
        {0, 0, 16, 7, 0, {-1, -1}, {0, 0}, false},   {20, 0, 17, 1, 0, {-1, -1}, {0, 0}, true},
        {20, 2, 40, 1, 0, {-1, -1}, {0, 0}, false},  {20, 4, 16, 1, 1, {-1, -1}, {0, 0}, true},
        {20, 6, 40, 1, 1, {-1, -1}, {0, 0}, true},   {20, 8, 16, 1, 0, {-1, -1}, {0, 0}, true},
        {40, 10, 16, 1, 1, {8, 8}, {64, 64}, false}, {40, 12, 40, 1, 1, {8, 8}, {16, 16}, false},
        {0, 16, 40, 16, 0, {0, 0}, {2, 2}, false},
    };
}

std::vector<LobeShape> C2NornBrainWithLargeLobe(std::int32_t neurons) {
    std::vector<LobeShape> shapes = C2NornBrain();
    const std::int32_t width = std::clamp<std::int32_t>((neurons + 63) / 64, 1, 1024);
    const std::int32_t height = std::clamp<std::int32_t>((neurons + width - 1) / width, 1, 64);
    shapes.push_back({100, 20, width, height, 0, {-1, -1}, {0, 0}, false});
    return shapes;
}

World::World(WorldConfig config) : config_(std::move(config)), random_(config_.seed) {
    if (config_.brain.empty()) {
        config_.brain = C2NornBrain();
    }
    tick = config_.startTick;
    paused = config_.paused;
    worldName = config_.worldName;
    // Some scenery first, so that creatures' unids are not the smallest.
    AddObject(2, 5, 1);
    AddObject(2, 11, 3);
    AddObject(3, 8, 2);
    for (int i = 0; i < config_.creatures; ++i) {
        AddCreature(names[i % 8], i % 3 == 2 ? 2 : 1, i % 2 == 0 ? 2 : 1, 2 + i % 3);
    }
    if (config_.noSelection) {
        selected = 0;
    }
}

std::int32_t World::NewUnid() {
    // Unids grow with gaps, as the games hand them out.
    nextUnid_ += 1 + static_cast<std::int32_t>(random_() % 7);
    return 1000 + nextUnid_;
}

std::uint32_t World::NewMoniker() {
    for (;;) {
        // Every other moniker has its top bit set, so that it reads as a negative number in the game.
        const std::uint32_t value =
            static_cast<std::uint32_t>(random_()) | (creaturesMade_ % 2 == 1 ? 0x80000000u : 0u);
        bool taken = value == 0;
        for (const auto& [unid, object] : objects) {
            taken = taken || (object.creature && object.creature->moniker == value);
        }
        if (!taken) {
            return value;
        }
    }
}

std::int32_t World::AddObject(std::int32_t family, std::int32_t genus, std::int32_t species) {
    Object object;
    object.unid = NewUnid();
    object.family = family;
    object.genus = genus;
    object.species = species;
    object.x = static_cast<std::int32_t>(random_() % 8000);
    object.y = static_cast<std::int32_t>(random_() % 1200);
    const std::int32_t unid = object.unid;
    objects.emplace(unid, std::move(object));
    return unid;
}

std::int32_t World::AddCreature(const std::string& name, std::int32_t genus, std::int32_t sex,
                                std::int32_t stage) {
    const std::int32_t unid = AddObject(4, genus, 1);
    Object& object = objects.at(unid);
    object.species = sex;
    Creature creature;
    creature.moniker = NewMoniker();
    ++creaturesMade_;
    creature.name = name;
    creature.genus = genus;
    creature.sex = sex;
    creature.stage = stage;
    creature.ageTicks = 6000 * (1 + stage) + static_cast<std::int32_t>(random_() % 600);
    creature.drives.assign(config_.game == 1 ? 16 : 17, 0);
    for (std::uint8_t& drive : creature.drives) {
        drive = static_cast<std::uint8_t>(random_() % 200);
    }
    for (std::size_t c = 1; c < creature.chemicals.size(); ++c) {
        creature.chemicals[c] = static_cast<std::uint8_t>(c % 5 == 0 ? random_() % 256 : 0);
    }
    creature.action = static_cast<std::int32_t>(random_() % 16);
    creature.instincts = static_cast<std::int32_t>(random_() % 4);
    BuildBrain(creature);
    object.creature = std::move(creature);
    if (selected == 0) {
        selected = unid;
    }
    return unid;
}

void World::BuildBrain(Creature& creature) {
    const std::vector<LobeShape>& shapes = config_.brain;
    creature.lobes.clear();
    for (const LobeShape& shape : shapes) {
        Lobe lobe;
        lobe.x = shape.x;
        lobe.y = shape.y;
        lobe.width = shape.width;
        lobe.height = shape.height;
        lobe.flags = shape.flags;
        lobe.leakage = static_cast<std::int32_t>(random_() % 8);
        lobe.perceptible = shape.perceptible ? 1 : 0;
        lobe.neurons.resize(static_cast<std::size_t>(shape.width) * static_cast<std::size_t>(shape.height));
        for (int type = 0; type < 2; ++type) {
            lobe.dendriteGeometry[type] = {std::max(shape.sourceLobe[type], 0),
                                           shape.dendritesPerNeuron[type], shape.dendritesPerNeuron[type]};
        }
        for (Neuron& neuron : lobe.neurons) {
            neuron.output = static_cast<std::uint8_t>(random_() % 256);
            neuron.state = static_cast<std::uint8_t>(random_() % 256);
            for (std::int32_t& value : neuron.more) {
                value = static_cast<std::int32_t>(random_() % 65026);
            }
            for (int type = 0; type < 2; ++type) {
                const std::int32_t source = shape.sourceLobe[type];
                if (source < 0 || static_cast<std::size_t>(source) >= shapes.size()) {
                    continue;
                }
                const LobeShape& from = shapes[static_cast<std::size_t>(source)];
                const std::int32_t sourceCount = from.width * from.height;
                for (std::int32_t d = 0; d < shape.dendritesPerNeuron[type]; ++d) {
                    Dendrite dendrite;
                    if (sourceCount > 0 && random_() % 16 != 0) {
                        dendrite.sourceLobe = source;
                        dendrite.sourceNeuron = static_cast<std::int32_t>(random_() % sourceCount);
                        dendrite.column = std::min(dendrite.sourceNeuron % from.width, 255);
                        dendrite.row = std::min(dendrite.sourceNeuron / from.width, 255);
                    }
                    dendrite.life = static_cast<std::int32_t>(random_() % 1000);
                    // Some dendrites have no strength yet, as fresh ones in the games.
                    dendrite.strength =
                        random_() % 10 == 0 ? 0 : static_cast<std::int32_t>(1 + random_() % 255);
                    dendrite.shortTerm = static_cast<std::int32_t>(random_() % 256);
                    dendrite.longTerm = static_cast<std::int32_t>(random_() % 256);
                    dendrite.susceptibility = static_cast<std::int32_t>(random_() % 256);
                    neuron.dendrites[type].push_back(dendrite);
                }
            }
        }
        creature.lobes.push_back(std::move(lobe));
    }
}

void World::Tick() {
    ++tick;
    for (auto& [unid, object] : objects) {
        if (object.creature && !object.creature->dead) {
            TickCreature(*object.creature);
        }
    }
}

void World::TickCreature(Creature& creature) {
    ++creature.ageTicks;
    const int step = static_cast<int>(random_() % 5) - 2;
    const std::size_t drive = random_() % creature.drives.size();
    creature.drives[drive] = Drift(creature.drives[drive], step);
    const std::size_t chemical = 1 + random_() % 255;
    creature.chemicals[chemical] = Drift(creature.chemicals[chemical], step);
    if (creature.dreaming > 0) {
        --creature.dreaming;
    }
    // A few neurons a tick, so that a brain changes over seconds without costing the ticker much.
    for (int i = 0; i < 16 && !creature.lobes.empty(); ++i) {
        Lobe& lobe = creature.lobes[random_() % creature.lobes.size()];
        if (lobe.neurons.empty()) {
            continue;
        }
        Neuron& neuron = lobe.neurons[random_() % lobe.neurons.size()];
        neuron.output = Drift(neuron.output, step * 8);
        neuron.state = Drift(neuron.state, -step * 8);
    }
}

Object* World::Find(std::int32_t unid) {
    const auto found = objects.find(unid);
    return found == objects.end() ? nullptr : &found->second;
}

Creature* World::FindCreature(std::int32_t unid) {
    Object* object = Find(unid);
    return object != nullptr && object->creature ? &*object->creature : nullptr;
}

void World::Remove(std::int32_t unid) {
    objects.erase(unid);
    if (selected == unid) {
        selected = 0;
        for (const auto& [other, object] : objects) {
            if (object.creature) {
                selected = other;
                break;
            }
        }
    }
    if (cameraTarget == unid) {
        cameraTarget = 0;
    }
}

void World::KillSelected() {
    if (Creature* creature = FindCreature(selected)) {
        creature->dead = true;
    }
}

void World::RemoveSelected() {
    if (selected != 0) {
        Remove(selected);
    }
}

void World::SelectNext() {
    auto found = objects.upper_bound(selected);
    for (int pass = 0; pass < 2; ++pass) {
        for (; found != objects.end(); ++found) {
            if (found->second.creature && found->first != selected) {
                selected = found->first;
                return;
            }
        }
        found = objects.begin();
    }
}

void World::ReplaceSelected() {
    Creature* creature = FindCreature(selected);
    if (creature == nullptr) {
        return;
    }
    // The same unid, a creature of another life: another moniker, a younger age.
    creature->moniker = NewMoniker();
    ++creaturesMade_;
    creature->name = names[creaturesMade_ % 8];
    creature->ageTicks = 600;
    creature->stage = 0;
    creature->dead = false;
    BuildBrain(*creature);
}

void World::Reload() {
    tick = std::max(0, tick - 2000);
}

void World::LoadOtherWorld() {
    worldName += " (other)";
    tick = std::max(0, tick - 3000);
}

} // namespace Standin::Classic
