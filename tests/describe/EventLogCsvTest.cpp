/*
 * Checks the CSV event logs of both engine families, byte for byte against golden files and then
 * cell by cell for the rules that matter most. Hand-built snapshots hold an event of each kind the
 * tests cover, with names chosen to need quoting, repair or guarding. They pass through the
 * exporters into a string stream, and the result is compared whole or split into rows. The golden
 * files are shared between the ordinary and the comma-locale tests, so both must produce the same
 * bytes.
 */
#include "describe/EventLogCsv.h"

#include "DescribeFixtures.h"
#include "common/CommaLocale.h"
#include "engine/classic/DetailCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/monitor/MonitorCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace Describe;

namespace {

// Set QUORLIN_WRITE_GOLDEN=1 to write the golden files afresh from what the exports write now.
void ExpectGolden(const std::string& name, const std::string& written) {
    const std::filesystem::path path = std::filesystem::path(QUORLIN_FIXTURES) / "describe" / name;
    // In writing mode nothing is compared and the test passes, so only a later run without the
    // variable checks the output.
    if (const char* write = std::getenv("QUORLIN_WRITE_GOLDEN");
        write != nullptr && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << written;
        return;
    }
    // Binary mode keeps the CR LF row ends as they are; text mode on Windows would turn them into
    // bare line feeds and the comparison would fail.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, golden) << name;
}

// Splits on CR LF only, so a lone line feed inside a quoted cell does not break a row in two. A
// final CR LF adds no empty row at the end.
std::vector<std::string> Lines(const std::string& csv) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < csv.size()) {
        const std::size_t end = csv.find("\r\n", start);
        if (end == std::string::npos) {
            // A last row without its CR LF gets a visible marker, so comparing it with the
            // expected text fails instead of hiding the missing row end.
            lines.push_back(csv.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(csv.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// --- Creatures 3 / Docking Station ---------------------------------------------------------------

std::shared_ptr<const Catalogue> QuotingCatalogue() {
    Catalogue::SectionMap sections;
    sections["Agent Help 2 21 3"] = {"carrot"};
    // The quotes in this name and the line feed in the next one force quoting in any cell that
    // shows them. The stimulus below uses species 4 and the attention event species 5.
    sections["Agent Help 2 21 4"] = {"The \"Big\" Ball"};
    sections["Agent Help 2 21 5"] = {"Two\nlines"};
    sections["Agent Categories"] = {"toy", "food"};
    sections["Creature Actions"] = {"quiescent", "push", "rest"};
    sections["Action Script To Neuron Mappings"] = {"0", "1", "2"};
    sections["Creature Drives"] = {"pain", "hunger"};
    sections["chemical_names"] = {"", "", "", "Glucose"};
    sections["Brain Lobe Quads"] = {"attn", "decn", "driv"};
    sections["Brain Lobe Neuron Names"] = {"Attention Neurons", "Creature Actions", "Creature Drives"};
    return std::make_shared<const Catalogue>(std::move(sections), std::string());
}

std::shared_ptr<const C3Monitor::Event> C3Event(std::uint32_t session, std::uint32_t sequence,
                                                C3Monitor::Payload payload) {
    auto event = std::make_shared<C3Monitor::Event>();
    event->session = session;
    event->sequence = sequence;
    // The two ticks start from different bases so that swapped columns would show: sequence 17
    // gives 1017 and 5017.
    event->worldTick = 1000 + sequence;
    event->engineTick = 5000 + sequence;
    event->payload = std::move(payload);
    return event;
}

EngineSnapshot C3Snapshot() {
    using namespace C3Monitor;
    EngineSnapshot snapshot;
    snapshot.game = GameKind::Creatures3;
    snapshot.catalogue = QuotingCatalogue();
    snapshot.gameName = "Docking Station";
    // The comma makes the creature's name a cell that must be quoted.
    snapshot.creature.name = wxString::FromUTF8("Ann, Bee");
    auto capture = std::make_shared<Capture>(CreatureIdentity{"Albia", "001-aaaa-bbbb", 81});
    // Four different counts, so a value written under the wrong heading is caught.
    capture->lost_events = 1;
    capture->trimmed_events = 2;
    capture->rejected_records = 3;
    capture->restarted_sessions = 4;

    Stimulus stimulus;
    stimulus.stimulus = 26;
    stimulus.sourceAgent = 90;
    stimulus.sourceFamily = 2;
    stimulus.sourceGenus = 21;
    stimulus.sourceSpecies = 4;
    stimulus.strength = 1.0f;
    stimulus.adjustments[0].chemical = 3;
    stimulus.adjustments[0].requested = 0.5f;
    stimulus.adjustments[0].change = 0.25f;
    stimulus.adjustments[0].learning.outcome = LearningOutcome::ToResponseLobe;
    Decision decision;
    decision.fromAction = 0;
    decision.toAction = 2;
    decision.chosenNeuron = 2;
    // One state for each decision neuron; the highest, 1.0, is at index 2, which agrees with the
    // chosen neuron.
    decision.decisionStates = {0.25f, 0.5f, 1.0f};
    Attention attention;
    attention.fromCategory = 0;
    attention.toCategory = 1;
    attention.target = 91;
    attention.targetFamily = 2;
    attention.targetGenus = 21;
    attention.targetSpecies = 5;
    Instinct instinct;
    instinct.entry.inputs = {InstinctInput{"driv", 1, 1}, InstinctInput{"noun", 7, -1},
                             InstinctInput{"verb", 8, -1}};
    instinct.entry.decision = 1;
    instinct.entry.drive = 1;
    instinct.entry.amount = 0.5f;
    instinct.applied = true;
    Reinforcement reward;
    reward.tract = 4;
    reward.chemical = 3;
    reward.level = 0.75f;
    reward.threshold = 0.5f;
    reward.rate = 0.1f;
    reward.dendritesChanged = 1;
    reward.totalChange = 0.05f;
    reward.changes = {DendriteChange{7, 1, 2, 0.5f, 0.25f, 0.3f}};

    auto withScript = C3Event(2, 16, stimulus);
    // The log holds pointers to const events, so the script fields are set on a writable copy.
    // This is the only event here given a running script.
    auto scripted = std::make_shared<Event>(*withScript);
    scripted->scriptFamily = 2;
    scripted->scriptGenus = 21;
    scripted->scriptSpecies = 4;
    scripted->scriptEvent = 9;
    scripted->scriptOwner = 90;
    capture->events = {scripted,
                       C3Event(2, 17, decision),
                       C3Event(2, 18, attention),
                       C3Event(2, 19, Involuntary{2, 0.75f, false}),
                       C3Event(2, 20, LifeState{1, 2, 0}),
                       C3Event(2, 21, Aged{3, 4}),
                       C3Event(2, 22, instinct),
                       C3Event(2, 23, Knowledge{1, 1, 2, 0.5f}),
                       C3Event(2, 24, Chemical{3, -0.5f, -0.5f}),
                       C3Event(3, 1, Drive{1, 3, 1.0f, 0.5f, LearningOutcome{3, -1, -1, -1}}),
                       C3Event(3, 2, reward)};
    snapshot.monitorCapture = capture;
    return snapshot;
}

// Fails the calling test if the export reports failure, but still returns what was written so that
// the later checks can show it.
std::string C3Csv(const EngineSnapshot& snapshot) {
    std::ostringstream out;
    EXPECT_TRUE(ExportC3EventsCsv(out, snapshot));
    return out.str();
}

TEST(C3EventLogCsv, GoldenLogOfEveryKind) {
    ExpectGolden("c3_event_log_every_kind.csv", C3Csv(C3Snapshot()));
}

// The output must match the same golden file as above. A decimal comma would not only change the
// numbers but also split a cell, since the comma parts the columns.
TEST(C3EventLogCsv, NumbersIgnoreACommaDecimalLocale) {
    QUORLIN_UNDER_COMMA_LOCALE();
    ExpectGolden("c3_event_log_every_kind.csv", C3Csv(C3Snapshot()));
}

TEST(C3EventLogCsv, RowsAndCells) {
    const std::vector<std::string> lines = Lines(C3Csv(C3Snapshot()));
    // Three heading rows and one row for each of the eleven events. The line feed in one agent's
    // name must not add to this count.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0],
              "creature,\"Ann, Bee\",moniker,001-aaaa-bbbb,unid,81,world,Albia,game,Docking Station");
    EXPECT_EQ(lines[1], "lost_events,1,trimmed_events,2,rejected_records,3,restarted_sessions,4");
    EXPECT_EQ(lines[2], "world_tick,engine_tick,session,sequence,type,summary,fields");
    // The first event is on row 3, so this is the decision: sequence 17 in session 2.
    EXPECT_EQ(lines[4].rfind("1017,5017,2,17,DECN,", 0), 0u) << lines[4];
    // A name with quotes is quoted with its quotes doubled.
    EXPECT_NE(lines[3].find("\"\"Big\"\""), std::string::npos) << lines[3];
}

// One stream serves both attempts, so it must still be empty after the second. The checks come
// before any output; otherwise a refused export would leave heading rows behind.
TEST(C3EventLogCsv, WithoutCaptureOrCatalogueWritesNothing) {
    EngineSnapshot none;
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(ExportC3EventsCsv(out, none, &error));
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(error, "No events have been recorded for this creature");

    EngineSnapshot noCatalogue = C3Snapshot();
    noCatalogue.catalogue.reset();
    EXPECT_FALSE(ExportC3EventsCsv(out, noCatalogue, &error));
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(error, "No catalogue is loaded to name the events with");
}

TEST(C3EventLogCsv, EmptyLogIsThreeRows) {
    EngineSnapshot snapshot = C3Snapshot();
    snapshot.creature.name.clear();
    snapshot.gameName.clear();
    // The negative id is written as a plain number, without the apostrophe that a text cell
    // starting with a minus sign would get.
    snapshot.monitorCapture = std::make_shared<C3Monitor::Capture>(CreatureIdentity{"w", "m", -5});
    EXPECT_EQ(C3Csv(snapshot), "creature,,moniker,m,unid,-5,world,w,game,\r\n"
                               "lost_events,0,trimmed_events,0,rejected_records,0,restarted_sessions,0\r\n"
                               "world_tick,engine_tick,session,sequence,type,summary,fields\r\n");
}

// Guarding comes before quoting: the apostrophe lands inside the quotes of the name. The moniker
// and world need no quotes but still get their apostrophe, while the numeric id is left alone.
TEST(C3EventLogCsv, TextCellsThatLookLikeFormulasAreGuarded) {
    EngineSnapshot snapshot = C3Snapshot();
    snapshot.creature.name = "=HYPERLINK(\"x\")";
    snapshot.monitorCapture = std::make_shared<C3Monitor::Capture>(CreatureIdentity{"+w", "-m", 1});
    EXPECT_EQ(Lines(C3Csv(snapshot))[0],
              "creature,\"'=HYPERLINK(\"\"x\"\")\",moniker,'-m,unid,1,world,'+w,game,Docking Station");
}

// --- Creatures 1 and 2 ---------------------------------------------------------------------------

C2Details::EventPtr C2Event(char kind, std::uint32_t tick, std::uint32_t sequence, std::string raw) {
    // Fills what every kind has in common; the caller sets the fields of its own kind afterwards.
    auto event = std::make_shared<C2Details::Event>();
    event->kind = kind;
    event->tick = tick;
    event->sequence = sequence;
    event->text = std::move(raw);
    return event;
}

// Takes the game as a number, 1 or 2, and gives both the same records, so differences between the
// two logs come from the exporter and not from the data.
EngineSnapshot ClassicSnapshot(std::int32_t game) {
    EngineSnapshot snapshot;
    snapshot.game = static_cast<GameKind>(game);
    auto creature = std::make_shared<C2Monitor::Snapshot>();
    creature->game = static_cast<GameKind>(game);
    // A single Windows-1252 byte, which is not valid UTF-8 and must come out as two bytes in the
    // file.
    creature->name = "Caf\xE9";
    creature->moniker = "mk-1";
    creature->worldName = "Albia, North";
    creature->agentId = -12;
    // The largest unsigned value; if it were handled as signed it would be written as -1.
    creature->counter = 4294967295u;
    creature->worldTick = 77;
    snapshot.creatureRecord = creature;

    auto capture = std::make_shared<C2Details::Capture>();
    capture->missedEvents = 5;
    capture->discardedEvents = 6;
    capture->diagnostics.rejectedRecords = 7;
    capture->recordingGap = true;
    // Makes id 81 known, so the stimulus and attention events that point to it can be named by
    // classifier instead of by category.
    capture->unidClasses[81] = {2, 21, 3, true};

    auto stimulus = C2Event('S', 7, 12, "S|12|7|\"quoted\", raw");
    // The pointer is to a const event, but the event itself was created non-const, so writing
    // through the cast is well defined. It is done before the events are shared with the capture.
    auto s = std::const_pointer_cast<C2Details::Event>(stimulus);
    s->stimulus = 26;
    s->sourceCategory = 11;
    s->sourceId = 81;
    s->senseInput = 255;
    s->chemicals = {3, 0, 0, 0};
    s->amounts = {-5, 0, 0, 0};
    auto action = C2Event('A', 7, 11, "A|11|7");
    auto a = std::const_pointer_cast<C2Details::Event>(action);
    a->fromDecision = 0;
    a->toDecision = 12;
    auto learning = C2Event('R', 6, 30, "R|30|6|line\nbreak");
    auto r = std::const_pointer_cast<C2Details::Event>(learning);
    r->lobe = 1;
    r->neuron = 2;
    r->oldStw = 10;
    r->newStw = 7;
    // Matches the sequence number of the stimulus event above, which links the learning record to
    // it.
    r->linkedStimulus = 12;
    auto instinct = C2Event('N', 8, 1, "N|1|8");
    auto n = std::const_pointer_cast<C2Details::Event>(instinct);
    n->instinct.sourceLobes = {1, 0, 0};
    n->instinct.sourceNeurons = {2, 0, 0};
    n->instinct.motor = 16;
    n->instinct.reinforcer = 52;
    auto rest = C2Event('P', 9, 2, "P|2|9");
    auto p = std::const_pointer_cast<C2Details::Event>(rest);
    p->cause = 2;
    p->causeDetail = 9;
    p->scriptImportance = 30;
    auto attention = C2Event('T', 9, 3, "T|3|9");
    auto t = std::const_pointer_cast<C2Details::Event>(attention);
    t->fromCategory = -1;
    t->toCategory = 11;
    t->toId = 81;
    // Stored out of order on purpose: ticks run 7, 7, 6, 8 and the stimulus with sequence 12
    // stands before the action with 11. The exporter has to sort them.
    capture->events = {stimulus,
                       action,
                       learning,
                       instinct,
                       C2Event('I', 8, 1, "I|1|8"),
                       rest,
                       attention,
                       C2Event('W', 9, 3, "W|3|9"),
                       C2Event('Q', 10, 4, "\xE9t\xE9")};
    // Multiples of 15 make each column recognisable, and the last, 16 * 15 = 240, still fits in a
    // byte.
    std::array<std::uint8_t, 17> drives{};
    for (std::size_t i = 0; i < drives.size(); ++i)
        drives[i] = static_cast<std::uint8_t>(i * 15);
    // The second sample is all zeros and must still get its own row.
    capture->driveSamples = {C2Details::DriveSample{6, drives}, C2Details::DriveSample{9, {}}};
    snapshot.classicDetails = capture;
    return snapshot;
}

std::string ClassicCsv(const EngineSnapshot& snapshot) {
    std::ostringstream out;
    EXPECT_TRUE(ExportC2EventsCsv(out, snapshot));
    return out.str();
}

TEST(C2EventLogCsv, GoldenLogsOfBothGames) {
    ExpectGolden("c2_event_log_every_kind.csv", ClassicCsv(ClassicSnapshot(2)));
    ExpectGolden("c1_event_log_every_kind.csv", ClassicCsv(ClassicSnapshot(1)));
}

TEST(C2EventLogCsv, NumbersIgnoreACommaDecimalLocale) {
    // Only the Creatures 2 log is repeated here, against the golden file of the test above.
    QUORLIN_UNDER_COMMA_LOCALE();
    ExpectGolden("c2_event_log_every_kind.csv", ClassicCsv(ClassicSnapshot(2)));
}

TEST(C2EventLogCsv, OrderRowsAndCells) {
    const std::string csv = ClassicCsv(ClassicSnapshot(2));
    const std::vector<std::string> lines = Lines(csv);
    EXPECT_EQ(lines[0],
              "creature,Caf\xC3\xA9,moniker,mk-1,unid,-12,world,\"Albia, North\",biotick,4294967295,stik,77");
    EXPECT_EQ(lines[1], "lost_events,5,discarded_events,6,rejected_records,7,recording_gap,1");
    EXPECT_EQ(lines[2], "biotick,sequence,type,summary,fields,raw_record");
    // By tick, then sequence; ties keep the log's order (the reflex was logged after the instinct).
    std::vector<std::string> order;
    // Stops at the blank row that parts the events from the drive table. Each row is cut at its
    // second comma, which leaves the tick and sequence, such as "7,11".
    for (std::size_t i = 3; i < lines.size() && !lines[i].empty(); ++i)
        order.push_back(lines[i].substr(0, lines[i].find(',', lines[i].find(',') + 1)));
    EXPECT_EQ(order,
              (std::vector<std::string>{"6,30", "7,11", "7,12", "8,1", "8,1", "9,2", "9,3", "9,3", "10,4"}));
    // The learning record's line feed stays inside its quoted cell.
    EXPECT_NE(csv.find("\"R|30|6|line\nbreak\"\r\n"), std::string::npos);
    // Chemical 3 with -5 is the only one listed; the three slots with chemical 0 add nothing to
    // the text.
    EXPECT_NE(csv.find("Eat (#26) from Carrot (2 21 3) UNID #81 (Glucose -5)"), std::string::npos);
    // The raw record keeps its own bars and quotes. It is quoted as a whole because of its comma,
    // and its inner quotes are doubled.
    EXPECT_NE(csv.find(",\"S|12|7|\"\"quoted\"\", raw\"\r\n"), std::string::npos);
    // The raw record's own row is not part of the fields cell; the frame comes first.
    EXPECT_NE(csv.find(",Sleep,Woke up,Type=Sleep; Sequence=3; BioTick=9; State=Awake,W|3|9\r\n"),
              std::string::npos);
    // An unknown kind has its letter as the type and its raw text as the summary. Both cells show
    // the text converted to UTF-8.
    EXPECT_NE(csv.find(",Q,\xC3\xA9t\xC3\xA9,Type=Q; Sequence=4; BioTick=10,\xC3\xA9t\xC3\xA9\r\n"),
              std::string::npos);
    // The blank row, then the drive table.
    const auto blank = std::find(lines.begin(), lines.end(), std::string());
    // A fatal check, since the rows after the blank one are indexed below and reading past the end
    // would be undefined.
    ASSERT_NE(blank, lines.end());
    // The blank row itself, the drive heading and the two samples.
    ASSERT_EQ(lines.end() - blank, 4);
    EXPECT_EQ(blank[1].rfind("biotick,Pain,Need for Pleasure,Hunger,Drive 3,", 0), 0u) << blank[1];
    // All 17 drives follow the tick, from 0 to 240.
    EXPECT_EQ(blank[2], "6,0,15,30,45,60,75,90,105,120,135,150,165,180,195,210,225,240");
    EXPECT_EQ(blank[3], "9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
}

// The heading says "pointer" for the id and has no "stik" pair. The table stops after 13 drives,
// so the same sample ends at 12 * 15 = 180 and the last four values are left out.
TEST(C2EventLogCsv, CreaturesOneRows) {
    const std::vector<std::string> lines = Lines(ClassicCsv(ClassicSnapshot(1)));
    EXPECT_EQ(lines[0],
              "creature,Caf\xC3\xA9,moniker,mk-1,pointer,-12,world,\"Albia, North\",biotick,4294967295");
    // Counted from the end: the heading, then the two samples.
    EXPECT_EQ(lines[lines.size() - 3],
              "biotick,Pain,Drive 1,Hunger,Drive 3,Drive 4,Drive 5,Drive 6,Drive 7,Drive 8,Drive 9,Drive 10,"
              "Drive 11,Boredom");
    EXPECT_EQ(lines[lines.size() - 2], "6,0,15,30,45,60,75,90,105,120,135,150,165,180");
}

TEST(C2EventLogCsv, EmptyLogAndMissingRecords) {
    EngineSnapshot snapshot = ClassicSnapshot(2);
    auto empty = std::make_shared<C2Details::Capture>();
    snapshot.classicDetails = empty;
    const std::vector<std::string> lines = Lines(ClassicCsv(snapshot));
    // Even with no events and no samples the log keeps its two heading rows, the column names, the
    // blank row and the drive heading.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "lost_events,0,discarded_events,0,rejected_records,0,recording_gap,0");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4].rfind("biotick,Pain,", 0), 0u);

    // Drops the creature record in the first pass and the details in the second. Either one
    // missing gives the same message and no output.
    for (const bool dropCreature : {true, false}) {
        EngineSnapshot missing = ClassicSnapshot(2);
        (dropCreature ? missing.creatureRecord.reset() : missing.classicDetails.reset());
        std::ostringstream out;
        std::string error;
        EXPECT_FALSE(ExportC2EventsCsv(out, missing, &error));
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(error, "No event log to export");
    }
}

TEST(C2EventLogCsv, AFailedStreamIsReported) {
    std::ostringstream out;
    // The stream is already broken before the export starts, so none of the writes can succeed and
    // the result has to say so.
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(ExportC2EventsCsv(out, ClassicSnapshot(2)));
}

// The choice is made for the whole string, not byte by byte: one stray byte after a valid pair
// makes that pair be read as Windows-1252 too, so C3 A9 E9 becomes three characters. The byte 81,
// which has no character in Windows-1252, becomes the control character with the same number.
TEST(RepairUtf8, KeepsUtf8AndReadsAnythingElseAsWindows1252) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xE9", "\xC3\xA9"},
        {"\x80", "\xE2\x82\xAC"},
        {"\x81", "\xC2\x81"},
        {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // an encoded surrogate is not UTF-8
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RepairUtf8(in), out);
}

} // namespace
