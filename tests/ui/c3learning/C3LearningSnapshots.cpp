/*
 * Builds the fixed catalogues, snapshots, tracts and monitor events that the tests read. The
 * numbers agree across builders: neuron, lobe, drive and chemical numbers used in one place are
 * positions in the lists that MakeCatalogue and CreatureReading fill. CreatureReading is the base
 * on which TractSnapshot and MonitorSnapshot lay their own part. Event builders fill a payload and
 * pass it through EventOf, and MonitorCapture gathers such events for MonitorSnapshot. Nothing is
 * shared between calls, so a test may change what it gets.
 */
#include "C3LearningSnapshots.h"

#include <utility>

namespace C3LearningTest {

// An entry's position is its number, so inserting a name shifts those after it: drive 3 is
// "coldness" because it stands fourth. Add new names at the end.
std::shared_ptr<const Catalogue> MakeCatalogue(bool migrationParameters) {
    Catalogue::SectionMap sections;
    sections["Creature Drives"] = {"pain", "hunger for protein", "hunger for starch", "coldness"};
    sections["Agent Categories"] = {"self", "hand", "door", "seed", "plant", "weed", "leaf", "flower"};
    // Sized up front so that 148, 204 and 205 can be assigned by index; the other entries stay
    // empty strings.
    std::vector<std::string> chemicals(256);
    chemicals[148] = "Pain";
    chemicals[204] = "Reward";
    chemicals[205] = "Punishment";
    sections["chemical_names"] = chemicals;
    sections["Brain Lobe Quads"] = {"visn", "comb", "attn", "decn"};
    // Runs parallel to the lobe quads above: the third entry belongs to "attn" and names the
    // section "Agent Categories", the fourth to "decn".
    sections["Brain Lobe Neuron Names"] = {"", "", "Agent Categories", "Creature Actions"};
    sections["Creature Actions"] = {"quiescent", "push", "pull", "stop", "approach"};
    sections["Action Script To Neuron Mappings"] = {"0", "1", "2", "3", "4"};
    // Without the flag the section is absent altogether, not present and empty.
    if (migrationParameters)
        sections["Migration Parameters"] = {"1", "2"};
    return std::make_shared<const Catalogue>(std::move(sections), "");
}

EngineSnapshot CreatureReading() {
    EngineSnapshot s;
    s.status = SnapshotStatus::CreatureData;
    s.game = GameKind::Creatures3;
    s.creature.valid = true;
    s.catalogue = MakeCatalogue();
    s.brain.valid = true;
    // Lobes are pushed in this order, which must agree with kAttn and kDecn, used below as indexes
    // into the list.
    const char* tokens[] = {"visn", "comb", "attn", "decn"};
    for (const char* token : tokens) {
        BrainLobe lobe;
        lobe.token = token;
        // Neurons 0 to 4 exist in each lobe; the dendrites of ContextTracts reach up to 4.
        lobe.neurons.resize(5);
        for (std::size_t n = 0; n < lobe.neurons.size(); ++n) {
            lobe.neurons[n].index = static_cast<std::int32_t>(n);
            SetNeuronName(lobe, static_cast<std::int32_t>(n), "Neuron " + std::to_string(n));
        }
        s.brain.lobes.push_back(std::move(lobe));
    }
    // Comes after the loop, which gives every neuron a plain "Neuron n" name and would overwrite
    // these two.
    SetNeuronName(s.brain.lobes[kAttn], 3, "Norn");
    SetNeuronName(s.brain.lobes[kDecn], 2, "Push");
    return s;
}

BrainDump::Dendrite Dendrite(std::int32_t id, std::int32_t source, std::int32_t destination, float shortTerm,
                             float longTerm) {
    BrainDump::Dendrite d;
    d.id = id;
    d.sourceNeuron = source;
    d.destinationNeuron = destination;
    d.weights = {shortTerm, longTerm, 0.75f, 0, 0, 0, 0, 0};
    return d;
}

BrainDump::Tract Tract(std::int32_t id, std::int32_t from, std::int32_t to,
                       std::vector<BrainDump::Dendrite> dendrites) {
    BrainDump::Tract t;
    t.tractId = id;
    t.source.lobe = from;
    t.destination.lobe = to;
    t.connectionFlags = {1, 0};
    t.dendrites = std::move(dendrites);
    return t;
}

// The tracts join up at neuron 1 of comb: tract 7 leads to it from visn neuron 4, and tracts 5 and
// 6 lead from it to attn neuron 3 ("Norn") and decn neuron 2 ("Push").
SharedTractList ContextTracts() {
    auto list = std::make_shared<std::vector<BrainDump::Tract>>();
    list->push_back(Tract(5, kComb, kAttn, {Dendrite(0, 1, 3, 0.1f), Dendrite(1, 0, 4, 0.1f)}));
    list->push_back(Tract(6, kComb, kDecn, {Dendrite(0, 1, 2, 0.1f)}));
    list->push_back(Tract(7, kVisn, kComb, {Dendrite(0, 4, 1, 0.1f)}));
    return list;
}

EngineSnapshot TractSnapshot() {
    EngineSnapshot s = CreatureReading();
    s.inspection.request.page = InspectionPage::Learning;
    s.inspection.tick = 620;
    LearningCapture capture;
    capture.migratingTracts.push_back(
        Tract(kMigratingTract, kVisn, kComb, {Dendrite(0, 1, 1, 0.25f, 0.5f), Dendrite(1, 2, 0, 0.5f)}));
    capture.contextTracts = ContextTracts();
    s.inspection.learning = std::move(capture);
    return s;
}

namespace {

// Sequence and tick follow from the index, so events with rising indexes also rise in both: index
// 3 gives sequence 103 and tick 30.
std::shared_ptr<const C3Monitor::Event> EventOf(std::uint64_t index, C3Monitor::Payload payload) {
    auto event = std::make_shared<C3Monitor::Event>();
    event->id = index;
    event->sequence = static_cast<std::uint32_t>(index + 100);
    event->engineTick = static_cast<std::uint32_t>(index * 10);
    event->payload = std::move(payload);
    return event;
}

} // namespace

// Each entry fills the slot at its own position and -2 leaves that slot at its defaults: {1, -2,
// 3} fills slots 0 and 2. Entries past the fourth are ignored, and -1 is stored as the drive like
// any other value.
std::shared_ptr<const C3Monitor::Event> StimulusEvent(std::uint64_t index,
                                                      std::vector<std::int32_t> drivesBySlot) {
    C3Monitor::Stimulus stimulus;
    stimulus.stimulus = 26; // Eat
    stimulus.sourceAgent = 77;
    stimulus.sourceFamily = 2;
    stimulus.sourceGenus = 8;
    stimulus.sourceSpecies = 1;
    for (std::size_t i = 0; i < drivesBySlot.size() && i < 4; ++i) {
        if (drivesBySlot[i] == -2)
            continue; // an unused slot
        stimulus.adjustments[i].chemical = 148;
        stimulus.adjustments[i].requested = -0.25f;
        stimulus.adjustments[i].learning.drive = drivesBySlot[i];
        stimulus.adjustments[i].learning.outcome = 5;
    }
    return EventOf(index, stimulus);
}

// Only the applied flag varies; chosenNeuron is 2 even when it is false.
std::shared_ptr<const C3Monitor::Event> InstinctEvent(std::uint64_t index, bool applied) {
    C3Monitor::Instinct instinct;
    instinct.entry.decision = 1;
    instinct.entry.drive = 1;
    instinct.entry.amount = 0.5f;
    instinct.applied = applied;
    instinct.chosenNeuron = 2;
    return EventOf(index, instinct);
}

std::shared_ptr<const C3Monitor::Event> DriveEvent(std::uint64_t index) {
    C3Monitor::Drive drive;
    drive.drive = 3;
    // MakeCatalogue leaves the name of chemical 151 empty.
    drive.chemical = 151;
    drive.requested = 0.125f;
    drive.learning.outcome = 0;
    return EventOf(index, drive);
}

std::shared_ptr<const C3Monitor::Event> RewardEvent(std::uint64_t index, bool punishment) {
    C3Monitor::Reinforcement reinforcement;
    reinforcement.tract = 9;
    reinforcement.punishment = punishment;
    // Kept in step with the flag, so the catalogue names it "Punishment" or "Reward" to match.
    reinforcement.chemical = punishment ? 205 : 204;
    reinforcement.level = 0.5f;
    reinforcement.dendritesChanged = 2;
    reinforcement.totalChange = -0.0625f;
    return EventOf(index, reinforcement);
}

std::shared_ptr<const C3Monitor::Event> KnowledgeEvent(std::uint64_t index, std::uint32_t engineTick) {
    C3Monitor::Knowledge knowledge;
    // EventOf returns a pointer to const, so the event is copied to replace its tick; the sequence
    // still follows the index.
    auto event = std::make_shared<C3Monitor::Event>(*EventOf(index, knowledge));
    event->engineTick = engineTick;
    return event;
}

std::shared_ptr<const C3Monitor::Event> DecisionEvent(std::uint64_t index) {
    return EventOf(index, C3Monitor::Decision{});
}

// Keeps the events in the order given, sharing the event objects rather than copying them.
std::shared_ptr<C3Monitor::Capture>
MonitorCapture(std::uint64_t serial, std::vector<std::shared_ptr<const C3Monitor::Event>> events) {
    auto capture = std::make_shared<C3Monitor::Capture>();
    capture->serial = serial;
    capture->events.assign(events.begin(), events.end());
    return capture;
}

EngineSnapshot MonitorSnapshot(std::shared_ptr<const C3Monitor::Capture> capture) {
    EngineSnapshot s = CreatureReading();
    s.monitorSupported = true;
    s.monitorCapture = std::move(capture);
    return s;
}

} // namespace C3LearningTest
