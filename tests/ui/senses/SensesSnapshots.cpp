/*
 * Assembles engine snapshots in memory, each ready to hand to a consumer as if read from a game.
 * The Creatures 1 and 2 builders go through one helper, which puts the senses into a creature
 * record and a details capture held by shared pointers. The Creatures 3 builder fills the
 * inspection's senses instead. Each call makes new objects, so a test can alter what it gets
 * before passing it to Shared, which makes it read-only.
 */
#include "ui/senses/SensesSnapshots.h"

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"

namespace SensesTest {

namespace {

std::shared_ptr<const Catalogue> TestCatalogue() {
    Catalogue::SectionMap sections;
    sections["Agent Categories"] = {"self", "Toy", "creature", "Door"};
    sections["Cellular Automata Names"] = {"sound", "light", "heat"};
    return std::make_shared<const Catalogue>(std::move(sections), "Docking Station");
}

SeenAgent Agent(std::int32_t id, std::int32_t family, std::int32_t genus, std::int32_t species, float x,
                float y) {
    SeenAgent agent;
    agent.uniqueId = id;
    agent.family = family;
    agent.genus = genus;
    agent.species = species;
    agent.x = x;
    agent.y = y;
    return agent;
}

EngineSnapshot Classic(GameKind game, int build) {
    EngineSnapshot s;
    s.status = SnapshotStatus::CreatureData;
    s.game = game;
    s.engineBuild = build;
    s.catalogue = TestCatalogue();
    s.creature.valid = true;
    s.creature.game = game;
    s.creature.name = "Kit";
    s.creature.worldTick = 900;
    s.inspection.request.page = InspectionPage::SensoryDetail;

    auto record = std::make_shared<C2Monitor::Snapshot>();
    record->game = game;
    record->counter = 4321;
    record->drives[1] = 255;
    C2Monitor::KnownObjects known{};
    // The index is the category. A row starts with UNID, last event, magnitude, x and y, so the x
    // of -1 in row 2 is what leaves UNID 502 without a position.
    known[1] = {501, 255, 5, 100, 200, 1, 1};
    known[2] = {502, 7, 5, -1, 30, 0, 1};
    known[3] = {503, 255, 2, 300, 40, 1, 0};
    record->knownObjects = known;
    C2Monitor::C2CreatureContext context;
    context.targetId = 501;
    context.targetFamily = 2;
    context.targetGenus = 3;
    context.targetSpecies = 4;
    context.attentionCategory = 1;
    context.canReach = 1;
    record->context = context;
    s.creatureRecord = record;

    auto details = std::make_shared<C2Details::Capture>();
    for (auto& row : details->goals)
        row[1] = 512;
    details->hasGoals = true;
    // Repeats the target class given in the context above, so change both together. UNID 502 gets
    // no entry: it is remembered but has no class.
    details->unidClasses[501] = {2, 3, 4, true};
    details->unidClasses[503] = {2, 5, 6, false};
    // Both ticks lie before the world tick of 900, which makes the memory 20 ticks old and the
    // goals 30.
    details->sectionTicks["memory"] = 880;
    details->sectionTicks["goals"] = 870;
    s.classicDetails = details;
    return s;
}

} // namespace

EngineSnapshot Creatures3Snapshot() {
    EngineSnapshot s;
    s.status = SnapshotStatus::CreatureData;
    s.game = GameKind::Creatures3;
    s.gameName = "Docking Station";
    s.catalogue = TestCatalogue();
    s.creature.valid = true;
    s.creature.name = "Alba";
    s.creature.worldTick = 1200;
    s.inspection.request.page = InspectionPage::SensoryDetail;
    s.inspection.tick = 1190;

    SensesInspection senses;
    senses.x = 1234.5f;
    senses.y = 400.25f;
    senses.room = 12;
    senses.roomType = 4;
    senses.metaroom = 1;
    // The last value equals 0.0f in a comparison but keeps its sign bit, so formatting it directly
    // can give "-0".
    senses.roomProperties = std::vector<float>{0.0f, 0.5f, -0.0f};
    senses.seen.resize(4);
    for (std::int32_t c = 0; c < 4; ++c)
        senses.seen[static_cast<std::size_t>(c)].category = c;
    SeenAgent ball = Agent(15, 2, 15, 3, 10.5f, -3.5f);
    ball.visible = true;
    ball.room = 12;
    senses.seen[1].agent = ball;
    SeenAgent norn = Agent(150, 4, 1, 0, 2000.0f, 300.0f);
    norn.name = wxString("Ettie");
    senses.seen[2].agent = norn;
    s.inspection.senses = senses;
    return s;
}

EngineSnapshot Creatures2Snapshot(int build) {
    return Classic(GameKind::Creatures2, build);
}

EngineSnapshot Creatures1Snapshot(int build) {
    return Classic(GameKind::Creatures1, build);
}

// Taken by value: a caller's named snapshot is copied and stays editable, though the records its
// shared pointers hold remain common to both.
std::shared_ptr<const EngineSnapshot> Shared(EngineSnapshot snapshot) {
    return std::make_shared<const EngineSnapshot>(std::move(snapshot));
}

} // namespace SensesTest
