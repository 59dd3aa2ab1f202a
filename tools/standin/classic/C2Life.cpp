#include "standin/classic/C2Life.h"

#include "standin/classic/ClassicWorld.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace Standin::Classic {

namespace {

constexpr std::size_t kHungerDrive = 2;
constexpr std::size_t kTirednessDrive = 5;
constexpr std::size_t kSleepinessDrive = 6;
constexpr std::size_t kHungerChemical = 3;
constexpr std::int32_t kHungerIncrease = 20;
constexpr std::int32_t kHungerDecrease = 37;
constexpr std::int32_t kReward = 52;
constexpr std::int32_t kPunishment = 53;
constexpr std::int32_t kEat = 12;
constexpr std::int32_t kRestScript = 41;
constexpr std::int32_t kNapScript = 69;
constexpr std::int32_t kDecisionLobe = 6;
constexpr std::int32_t kEatingStimulus = 26;
constexpr std::int32_t kStimulusSource = 1; // an injection's source kinds: a stimulus
constexpr std::uint32_t kMaxGoal = 1000;
// The food categories a creature remembers objects of.
constexpr std::array<std::size_t, 2> kFoodCategories = {6, 7};
constexpr std::size_t kEatenCategory = kFoodCategories[0]; // the food it eats

std::uint8_t Raise(std::uint8_t value, int by) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value) + by, 0, 255));
}

// The events of the creature's life wait to be recorded one a tick, in the order they happened, so that
// the monitor's ring still records one event a tick. A learning record links the latest stimulus, action
// change and attention shift recorded before it, which are known only when it is recorded: it holds
// these marks in their places.
constexpr const char* kLinkedStimulus = "{stimulus}";
constexpr const char* kLinkedAction = "{action}";
constexpr const char* kLinkedAttention = "{attention}";
constexpr std::size_t kMaxWaiting = 64;

void Push(Creature& creature, char kind, std::string body) {
    if (creature.lifeEvents.size() < kMaxWaiting) {
        creature.lifeEvents.push_back(std::string(1, kind) + "|" + std::move(body));
    }
}

void ReplaceMark(std::string& record, const char* mark, std::uint32_t sequence) {
    const std::size_t at = record.find(mark);
    if (at != std::string::npos) {
        record.replace(at, std::string(mark).size(), std::to_string(sequence));
    }
}

// A change of a chemical and where it came from: for a stimulus, its number and the category of the object
// that gave it.
void ChangeChemical(World& world, Creature& creature, std::int32_t chemical, int by, std::int32_t source,
                    std::int32_t stimulus = 0, std::int32_t category = 0) {
    std::uint8_t& level = creature.chemicals[static_cast<std::size_t>(chemical)];
    const std::uint8_t before = level;
    level = Raise(level, by);
    world.NoteInjection(creature, chemical, level - before, source, stimulus, category);
}

// The engine traces the concept an Action lobe dendrite reads from back to where its cells' input comes
// from: a Perception cell is fed by the neuron of a perceptible lobe that lies at its place, in lobe order,
// and is named by itself ("0:cell") when none does. Each "lobe:neuron", joined with commas; the concept
// cell itself when nothing feeds it.
std::string PerceptionOrigin(const Creature& creature, std::int32_t cell) {
    std::int32_t first = 0;
    for (std::size_t lobe = 1; lobe < creature.lobes.size(); ++lobe) {
        if (creature.lobes[lobe].perceptible == 0) {
            continue;
        }
        const auto count = static_cast<std::int32_t>(creature.lobes[lobe].neurons.size());
        if (cell < first + count) {
            return std::to_string(lobe) + ":" + std::to_string(cell - first);
        }
        first += count;
    }
    return "0:" + std::to_string(cell);
}

std::string ConceptTrace(const Creature& creature, const Dendrite& dendrite) {
    if (dendrite.sourceLobe < 0 || static_cast<std::size_t>(dendrite.sourceLobe) >= creature.lobes.size()) {
        return {};
    }
    const Lobe& concepts = creature.lobes[static_cast<std::size_t>(dendrite.sourceLobe)];
    std::string trace;
    if (dendrite.sourceNeuron >= 0 &&
        static_cast<std::size_t>(dendrite.sourceNeuron) < concepts.neurons.size()) {
        for (const auto& dendrites :
             concepts.neurons[static_cast<std::size_t>(dendrite.sourceNeuron)].dendrites) {
            for (const Dendrite& input : dendrites) {
                if (input.sourceLobe < 0) {
                    continue;
                }
                const std::string item =
                    input.sourceLobe == 0
                        ? PerceptionOrigin(creature, input.sourceNeuron)
                        : std::to_string(input.sourceLobe) + ":" + std::to_string(input.sourceNeuron);
                if (("," + trace + ",").find("," + item + ",") == std::string::npos) {
                    trace += (trace.empty() ? "" : ",") + item;
                }
            }
        }
    }
    return trace.empty() ? std::to_string(dendrite.sourceLobe) + ":" + std::to_string(dendrite.sourceNeuron)
                         : trace;
}

std::string DecisionOutputs(std::mt19937& random, std::int32_t winner) {
    std::string text;
    for (std::int32_t i = 0; i < 16; ++i) {
        text += "|" + std::to_string(i == winner ? 200 + random() % 56 : random() % 120);
    }
    return text;
}

void Choose(Creature& creature, std::mt19937& random, std::int32_t action, bool record) {
    if (record) {
        Push(creature, 'A',
             std::to_string(creature.action) + "|" + std::to_string(action) +
                 DecisionOutputs(random, action));
    }
    creature.action = action;
}

void Learn(Creature& creature, std::mt19937& random, bool record) {
    const std::int32_t before = static_cast<std::int32_t>(random() % 200);
    const std::int32_t after = before + 1 + static_cast<std::int32_t>(random() % 12);
    const std::int32_t type = static_cast<std::int32_t>(random() % 2);
    std::int32_t index = static_cast<std::int32_t>(random() % 8);
    // The eat neuron's dendrite that learnt, as the brain wires it: a loose one reads no concept and learns
    // nothing, so the next one that is connected learnt.
    std::string trace;
    if (static_cast<std::size_t>(kDecisionLobe) < creature.lobes.size()) {
        const Lobe& decisions = creature.lobes[kDecisionLobe];
        if (static_cast<std::size_t>(kEat) < decisions.neurons.size()) {
            const auto& dendrites = decisions.neurons[kEat].dendrites[static_cast<std::size_t>(type)];
            for (std::size_t step = 0; step < dendrites.size() && trace.empty(); ++step) {
                const std::size_t at = (static_cast<std::size_t>(index) + step) % dendrites.size();
                trace = ConceptTrace(creature, dendrites[at]);
                if (!trace.empty()) {
                    index = static_cast<std::int32_t>(at);
                }
            }
        }
    }
    if (record) {
        Push(creature, 'R',
             std::to_string(kDecisionLobe) + "|" + std::to_string(kEat) + "|" + std::to_string(type) + "|" +
                 std::to_string(index) + "|" + kLinkedStimulus + "|" + kLinkedAction + "|" +
                 kLinkedAttention + "|" + std::to_string(creature.action) + "|" +
                 std::to_string(creature.attentionCategory) + "|" + std::to_string(creature.attentionTarget) +
                 "|" + trace + "|" + std::to_string(kReward) + " reward|" + std::to_string(kPunishment) +
                 " punishment|12|30|" + std::to_string(before - 60) + "|" + std::to_string(after - before) +
                 "|" + std::to_string(before) + "|" + std::to_string(after) + "|60|" +
                 std::to_string(creature.chemicals[kReward]) + "|0");
    }
}

void Eat(World& world, Creature& creature, std::mt19937& random, bool record) {
    if (record) {
        Push(creature, 'S',
             std::to_string(kEatenCategory) + "|" + std::to_string(creature.known[kEatenCategory].agent) +
                 "|" + std::to_string(kEatingStimulus) + "|10|20|30|40|37|40|3|20|0|0|0|0");
    }
    creature.drives[kHungerDrive] = Raise(creature.drives[kHungerDrive], -60);
    creature.chemicals[kHungerChemical] = Raise(creature.chemicals[kHungerChemical], -40);
    // The chemicals of the eating stimulus, from the food it ate.
    const auto food = static_cast<std::int32_t>(kEatenCategory);
    ChangeChemical(world, creature, kHungerDecrease, 40, kStimulusSource, kEatingStimulus, food);
    ChangeChemical(world, creature, kReward, 20 + static_cast<int>(random() % 20), kStimulusSource,
                   kEatingStimulus, food);
    Learn(creature, random, record);
    // Food is worth more for hunger the more often it fed the creature.
    for (const std::size_t category : kFoodCategories) {
        std::uint32_t& score = creature.goals[category][kHungerDrive];
        score = std::min<std::uint32_t>(score + 6, kMaxGoal);
    }
}

void Interrupt(Creature& creature, std::mt19937& random, std::int32_t cause, bool record) {
    if (record) {
        const std::uint32_t trigger = creature.known[0].agent;
        std::string line =
            "4|1|0|" + std::to_string(creature.restScript) + "|2|10|3|1|" + std::to_string(trigger) + "|0|" +
            std::to_string(12 + random() % 40) + "|" + std::to_string(1 + random() % 6) + "|1|" +
            std::to_string(creature.dreaming > 0 ? 1 : 0) + "|" + std::to_string(creature.instincts) + "|" +
            std::to_string(50 + random() % 150) + "|" + std::to_string(creature.drives[kTirednessDrive]) +
            "|" + std::to_string(creature.drives[kSleepinessDrive]) + "|" + std::to_string(cause) +
            DecisionOutputs(random, creature.action) + "|resting|wait 20";
        Push(creature, 'P', std::move(line));
    }
}

void FallAsleep(Creature& creature, std::mt19937& random, bool record) {
    creature.asleep = true;
    creature.restScript = random() % 4 == 0 ? kNapScript : kRestScript;
    creature.lastDebugMessage = creature.restScript == kNapScript ? "napping" : "resting";
    creature.dreaming = 20;
    if (record) {
        Push(creature, 'W', "1");
    }
}

void WakeUp(Creature& creature, bool record) {
    creature.asleep = false;
    creature.restScript = 0;
    creature.dreaming = 0;
    if (record) {
        Push(creature, 'W', "0");
    }
}

} // namespace

bool RecordLifeEvent(Creature& creature) {
    if (creature.lifeEvents.empty()) {
        return false;
    }
    std::string record = std::move(creature.lifeEvents.front());
    creature.lifeEvents.pop_front();
    const std::uint32_t sequence = creature.nextEventSequence++;
    ReplaceMark(record, kLinkedStimulus, creature.lastStimulusSequence);
    ReplaceMark(record, kLinkedAction, creature.lastActionSequence);
    ReplaceMark(record, kLinkedAttention, creature.lastAttentionSequence);
    NoteRecorded(creature, record[0], sequence);
    record.insert(1, "|" + std::to_string(sequence) + "|" +
                         std::to_string(static_cast<std::uint32_t>(creature.ageTicks)));
    creature.pendingEvents.push_back(std::move(record));
    if (creature.pendingEvents.size() > 4096) {
        creature.pendingEvents.erase(creature.pendingEvents.begin());
    }
    return true;
}

void LiveC2Tick(World& world, Creature& creature, std::mt19937& random, bool recordEvents) {
    if (creature.drives.size() <= kSleepinessDrive) {
        return;
    }
    // Food the creature remembers: the objects it already knows.
    for (const std::size_t category : kFoodCategories) {
        KnownObject& food = creature.known[category];
        if (food.agent == 0 && creature.known[category - 6].agent != 0) {
            food = creature.known[category - 6];
            food.lastEvent = 255;
        }
    }
    const std::int32_t age = creature.ageTicks;
    if (age % 25 == 0) {
        // Reward, punishment and the hunger chemicals fade, as their half-lives make them.
        for (const std::int32_t chemical : {kReward, kPunishment, kHungerIncrease, kHungerDecrease}) {
            if (creature.chemicals[static_cast<std::size_t>(chemical)] > 0) {
                ChangeChemical(world, creature, chemical,
                               -1 - creature.chemicals[static_cast<std::size_t>(chemical)] / 4, 3);
            }
        }
    }
    if (creature.asleep) {
        creature.drives[kSleepinessDrive] = Raise(creature.drives[kSleepinessDrive], -3);
        creature.drives[kTirednessDrive] = Raise(creature.drives[kTirednessDrive], -2);
        if (creature.dreaming == 0 && !creature.queue.empty() && age % 4 == 0) {
            creature.queue.erase(creature.queue.begin());
            creature.instincts = static_cast<std::int32_t>(creature.queue.size());
        }
        if (creature.drives[kSleepinessDrive] < 30) {
            WakeUp(creature, recordEvents);
        } else if (random() % 40 == 0) {
            // Something woke it before it had rested: its rest script was replaced.
            Interrupt(creature, random, static_cast<std::int32_t>(1 + random() % 3), recordEvents);
            WakeUp(creature, recordEvents);
        }
        return;
    }
    if (age % 3 == 0) {
        creature.drives[kHungerDrive] = Raise(creature.drives[kHungerDrive], 2);
        creature.chemicals[kHungerChemical] = Raise(creature.chemicals[kHungerChemical], 1);
    }
    if (age % 4 == 0) {
        creature.drives[kSleepinessDrive] = Raise(creature.drives[kSleepinessDrive], 3);
        creature.drives[kTirednessDrive] = Raise(creature.drives[kTirednessDrive], 2);
    }
    if (age % 97 == 0) {
        ChangeChemical(world, creature, kHungerIncrease, 10, 3);
    }
    if (creature.drives[kHungerDrive] > 150) {
        if (creature.action != kEat) {
            Choose(creature, random, kEat, recordEvents);
        } else if (random() % 3 == 0) {
            Eat(world, creature, random, recordEvents);
        }
    } else if (creature.action == kEat && random() % 4 == 0) {
        Choose(creature, random, static_cast<std::int32_t>(random() % 12), recordEvents);
    }
    if (random() % 20 == 0) {
        // Its attention moves between the objects it knows, food among them.
        const std::size_t category = random() % 8;
        const KnownObject& target = creature.known[category];
        if (target.agent != 0 && static_cast<std::uint32_t>(target.agent) != creature.attentionTarget) {
            if (recordEvents) {
                Push(creature, 'T',
                     std::to_string(creature.attentionCategory) + "|" + std::to_string(category) + "|" +
                         std::to_string(creature.attentionTarget) + "|" + std::to_string(target.agent));
            }
            creature.attentionCategory = static_cast<std::int32_t>(category);
            creature.attentionTarget = static_cast<std::uint32_t>(target.agent);
            creature.canReach = target.visible;
        }
    }
    if (random() % 60 == 0) {
        // A slap now and then, and what it takes away from the goal of its target.
        ChangeChemical(world, creature, kPunishment, 15 + static_cast<int>(random() % 20), 1);
        std::uint32_t& score = creature.goals[random() % 40][random() % 17];
        score = score > 5 ? score - 5 : 0;
    }
    if (random() % 25 == 0) {
        std::uint32_t& score = creature.goals[random() % 40][random() % 17];
        score = std::min<std::uint32_t>(score + 1 + random() % 20, kMaxGoal);
    }
    if (age % 150 == 0 && creature.queue.size() < 8) {
        // What it did while awake waits as instincts for its dreams; eating is among them.
        QueuedInstinct instinct;
        instinct.lobes = {2, 5, 0};
        instinct.neurons = {static_cast<std::int32_t>(random() % 8), static_cast<std::int32_t>(random() % 6),
                            0};
        instinct.motor = random() % 2 == 0 ? kEat : static_cast<std::int32_t>(random() % 16);
        instinct.reinforcer = random() % 3 == 0 ? kPunishment : kReward;
        instinct.amount = 10 + static_cast<std::int32_t>(random() % 40);
        instinct.phase = static_cast<std::int32_t>(random() % 3);
        creature.queue.push_back(instinct);
        creature.instincts = static_cast<std::int32_t>(creature.queue.size());
    }
    if (creature.drives[kSleepinessDrive] > 200) {
        FallAsleep(creature, random, recordEvents);
    }
}

} // namespace Standin::Classic
