/*
 * Builds engine snapshots in memory, so that views can be tested without a running game. Creature
 * fills the part the games share, and the other builders start from its result and add what their
 * game reports. Records held by shared pointer are filled first and attached last, so a test that
 * needs a variation copies the record, changes the copy and attaches that. Each call makes new
 * objects, so no state passes from one test to the next.
 */
#include "BodySnapshots.h"

#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2MonitorSnapshot.h"

namespace BodyTest {

std::shared_ptr<EngineSnapshot> Creature(GameKind game, std::int32_t build) {
    auto s = std::make_shared<EngineSnapshot>();
    s->status = SnapshotStatus::CreatureData;
    s->game = game;
    s->engineBuild = build;
    s->generation = 3;
    s->worldName = "Albia";
    s->creature.valid = true;
    s->creature.game = game;
    s->creature.name = "Alba";
    s->creature.moniker = "001-alba";
    s->creature.uniqueId = 42;
    s->creature.worldTick = 100;
    // Repeats the world name, moniker and unique id set above; a change to one of those belongs
    // here too.
    s->captured = CreatureIdentity{"Albia", "001-alba", 42};
    s->creature.chemicals[1] = 0.25f;
    s->creature.chemicals[12] = 0.000123f;
    s->creature.chemicals[35] = 0.5f;
    s->creature.chemicals[112] = 1.0f;
    Catalogue::SectionMap sections;
    // Forty entries cover chemicals 0 to 39. Chemical 112 therefore has a concentration but no
    // entry here, and chemical 1 has an entry that stays empty.
    std::vector<std::string> names(40);
    names[12] = "glycogen";
    names[35] = "ATP";
    sections["chemical_names"] = names;
    s->catalogue = std::make_shared<const Catalogue>(sections, "");
    if (game == GameKind::Creatures1) {
        auto record = std::make_shared<C1Data::Snapshot>();
        record->worldTimeMinutes = 125;
        s->c1Record = record;
    }
    return s;
}

std::shared_ptr<EngineSnapshot> C3WithOrgans(std::optional<LocusQuery> locus,
                                             std::optional<float> locusValue) {
    auto s = Creature(GameKind::Creatures3);
    s->inspection.request.page = InspectionPage::BodyDetail;
    s->inspection.request.locus = locus;
    s->inspection.tick = 99;
    BodyInspection body;
    for (std::int32_t i = 0; i < 3; ++i) {
        OrganState organ;
        organ.index = i;
        // Organs 0, 1 and 2 get 2, 3 and 4 receptors and 0, 3 and 6 reactions, so the first one
        // also covers an organ without reactions.
        organ.receptorCount = 2 + i;
        organ.emitterCount = 1;
        organ.reactionCount = 3 * i;
        // Each of these is an exact binary fraction, so no rounding enters when a test compares or
        // prints them.
        organ.values = {0.5f, 0.25f, 0.125f, 0.0f, 2.0f, 1.0f, 1.5f, 0.75f, 0.0625f, 0.03125f};
        body.organs.push_back(organ);
    }
    body.locusValue = locusValue;
    s->inspection.body = body;
    return s;
}

std::shared_ptr<EngineSnapshot> C2WithSlots(std::int32_t build) {
    auto s = Creature(GameKind::Creatures2, build);
    s->inspection.request.page = InspectionPage::BodyDetail;
    auto record = std::make_shared<C2Monitor::Snapshot>();
    record->game = GameKind::Creatures2;
    record->organs = std::vector<C2Monitor::C2Organ>{{3, 1, 200, 0}, {-1, 0, 0, 0}, {5, 0, 17, 1}};
    s->creatureRecord = record;
    return s;
}

std::shared_ptr<EngineSnapshot> WithInjections(GameKind game) {
    // Any game but Creatures 1 gets build 46; the injection tests lower it to 44 to see the list
    // withheld.
    auto s = Creature(game, game == GameKind::Creatures1 ? 6 : 46);
    auto capture = std::make_shared<C2Details::Capture>();
    C2Details::InjectionRecord first;
    first.tick = 500;
    first.chemical = 35;
    first.change = 10;
    first.concentration = 138;
    first.source = 7; // bacteria
    // Copied so that the chemical stays 35. The numbers agree with each other: 138 with a change
    // of -3 leaves 135.
    C2Details::InjectionRecord second = first;
    second.tick = 510;
    second.change = -3;
    second.concentration = 135;
    second.source = 9;
    capture->injections[35] = {first, second};
    capture->injectionGaps[35] = 2;
    capture->sectionErrors["chemical:12"] = "Invalid C2 chemical trace";
    s->classicDetails = capture;
    return s;
}

std::shared_ptr<EngineSnapshot> WithLedger() {
    auto s = Creature(GameKind::Creatures3);
    s->monitorSupported = true;
    auto capture = std::make_shared<C3Monitor::Capture>();
    capture->recording = true;
    C3Monitor::LedgerPair pair;
    pair.current.engineTick = 1000;
    C3Monitor::LedgerEntry reaction;
    reaction.chemical = 35;
    reaction.cause = C3Monitor::LedgerEntry::OrganReaction;
    reaction.args = {2, 7, 0, 0};
    reaction.total = 2.25;
    reaction.changes = 9;
    reaction.lastChangeTick = 940;
    C3Monitor::LedgerEntry decay = reaction;
    decay.cause = C3Monitor::LedgerEntry::HalfLife;
    decay.args = {0, 0, 0, 0};
    decay.total = -0.5;
    decay.changes = 4;
    decay.lastChangeTick = 1000;
    pair.current.entries = {reaction, decay};
    C3Monitor::ChemicalLedger previous;
    previous.engineTick = 900;
    // Same chemical, cause and arguments as the current reaction, so the two can be paired: 2.25
    // now less 1.5 before is a change of 0.75.
    C3Monitor::LedgerEntry oldReaction = reaction;
    oldReaction.total = 1.5;
    // Stands only in the previous sample, for a source that has dropped out of the ledger.
    C3Monitor::LedgerEntry gone = reaction;
    gone.cause = C3Monitor::LedgerEntry::Stimulus;
    gone.total = 4.0;
    previous.entries = {oldReaction, gone};
    pair.previous = previous;
    capture->ledgers[35] = pair;
    s->monitorCapture = capture;
    return s;
}

} // namespace BodyTest
