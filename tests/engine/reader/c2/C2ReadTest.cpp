// The Creatures 2 read cycle against the stand-in's Creatures 2 socket, run as a separate process, for
// every engine build the reader knows: discovery and roster, the monitor capture and the stock read, the
// sections a request asks for, dendrites, camera focus, the event poll and the monitor switch-off.

#include "engine/classic/DetailCapture.h"
#include "engine/model/C2CaptureFields.h"
#include "engine/reader/c2/C2StandinSupport.h"

#include <gtest/gtest.h>

namespace {

using C2Test::SocketReader;
using C2Test::StartC2;
using C2Test::WorldState;

// Runs one read cycle to its end: the stop flag is local and stays false, so nothing cancels the
// read. With the defaults the reader follows the game's own selection and gets a request with no
// optional sections. State that outlives a cycle, such as the lobe properties, the last focus
// serial and the event log, belongs to the reader, so tests that need it call this several times
// on the same reader.
EngineSnapshot ReadOnce(C2Reader& reader, const InspectionRequest& request = {},
                        const std::optional<CreatureIdentity>& pinned = std::nullopt) {
    std::atomic<bool> stop{false};
    return reader.Read(stop, pinned, request);
}

// Each build gets its own simulated game and reader, so no state passes from one build to the
// next. An ASSERT leaves the whole test, which means a failure on build 41 also keeps the later
// builds from being tried.
TEST(C2Read, EveryBuildReadsTheSelectedCreature) {
    for (const int build : {41, 44, 45, 46, 47}) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(StartC2(standin, build, {"--classic-world", "Albia"})) << standin.Error();
        SocketReader c(standin.Port());
        const EngineSnapshot snapshot = ReadOnce(*c.reader);
        // This has to be an ASSERT, because the lines after it dereference the capture and the
        // creature record, which are only expected to be there after a successful read.
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData)
            << "build " << build << ": " << snapshot.creature.error;
        EXPECT_EQ(snapshot.game, GameKind::Creatures2);
        EXPECT_EQ(snapshot.engineBuild, build);
        EXPECT_EQ(snapshot.worldName, "Albia");
        EXPECT_EQ(snapshot.roster.size(), 3u);
        EXPECT_TRUE(snapshot.creature.valid);
        EXPECT_EQ(snapshot.creature.name, "Alba");
        ASSERT_TRUE(snapshot.brain.valid);
        EXPECT_EQ(snapshot.brain.lobes.size(), 9u);
        ASSERT_TRUE(snapshot.captured.has_value());
        // The world name in an identity is a connection key: the process id, a counter that is 1
        // on the first connection, then the world's own name. Two games that both run a world
        // called Albia therefore give different identities, and a pin from one cannot match the
        // other.
        EXPECT_EQ(snapshot.captured->worldName, "C2:" + std::to_string(standin.Pid()) + ":1:Albia");
        ASSERT_TRUE(snapshot.creatureRecord != nullptr);
        // The stock read takes at most four macros a cycle for the core and a chunk per 192 neurons of a
        // lobe; the monitor capture two.
        const std::size_t macros = c.recording.scripts.size();
        // From build 45 on the two macros are discovery and capture. Older builds send discovery,
        // one creature macro and the cell macros: nine lobes need at least one each, and the lobe
        // of 640 neurons needs four chunks of at most 192, three more than its first. That gives 2
        // + 9 + 3 = 14.
        EXPECT_EQ(macros, build >= 45 ? 2u : 2u + 9u + 3u) << build;
    }
}

// A steady monitor cycle asks the socket who it is once, before discovery, with or without dendrites.
TEST(C2Read, ACycleIdentifiesTheWorldOnce) {
    // The counter is kept by the game, so the test compares its value before and after a cycle
    // instead of expecting an absolute number. A tick interval of 0 keeps the world still while
    // this is done.
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46, {"--classic-tick-ms", "0"})) << standin.Error();
    SocketReader c(standin.Port());
    InspectionRequest dendrites;
    dendrites.connections = ConnectionsScope::AllTracts;
    for (const InspectionRequest& request : {InspectionRequest{}, dendrites}) {
        // A warm-up cycle with the same request comes first, so that whatever a reader does only
        // on connecting, or on first seeing this request, stays outside the measured difference.
        ASSERT_EQ(ReadOnce(*c.reader, request).status, SnapshotStatus::CreatureData);
        const long long before = std::stoll(WorldState(standin.Port()).at("infos"));
        const EngineSnapshot snapshot = ReadOnce(*c.reader, request);
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        EXPECT_EQ(std::stoll(WorldState(standin.Port()).at("infos")) - before, 1);
    }
}

} // namespace

namespace {

// Written out in the form the game receives, with commas and no final separator, and not built
// with Joined, so it also checks that form. The mmon command stands inside the version test: a
// build below 45 would answer with the unsupported marker and not meet the command at all.
const char* const monitorOffMacro =
    "inst,dde: puts [QLC2BUILD],dde: putv vrsn,doif vrsn ge 45,dde: mmon 0,dde: puts "
    "[QLC2MONITOROFF],else,dde: puts [QLC2UNSUPPORTED],endi";

// The switch-off is sent when the reader is destroyed. The recording belongs to the surrounding
// SocketReader and outlives the reader, which is why the scripts can still be examined after the
// reset.
TEST(C2ReaderEnd, SwitchesTheMonitorOffOnlyWhenItSwitchedItOn) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    {
        SocketReader c(standin.Port());
        ASSERT_EQ(ReadOnce(*c.reader).status, SnapshotStatus::CreatureData);
        EXPECT_EQ(WorldState(standin.Port())["monitor"], "1");
        const std::size_t before = c.recording.scripts.size();
        c.reader.reset();
        // Exactly one more script has to be there before the last one is looked at. Otherwise the
        // final capture macro would be compared with the switch-off text and the message would
        // mislead.
        ASSERT_EQ(c.recording.scripts.size(), before + 1);
        EXPECT_EQ(c.recording.scripts.back(), monitorOffMacro);
        EXPECT_EQ(WorldState(standin.Port())["monitor"], "0");
    }
    {
        // A reader that only ran a command never switched the monitor on.
        SocketReader c(standin.Port());
        // This second reader talks to the same game, whose monitor is off by now. It runs one
        // command and no read cycle, so the single script recorded at the end is the camera
        // command, with no switch-off after it.
        EngineCommand camera;
        camera.kind = CommandKind::ShowPosition;
        std::string error;
        ASSERT_TRUE(c.reader->RunCommand(camera, error)) << error;
        c.reader.reset();
        EXPECT_EQ(c.recording.scripts.size(), 1u);
    }
}

// Build 44 lies below the monitor's first build, 45, so its cycles go through the stock macros and
// contain no mmon. With nothing switched on there is nothing to undo, and destroying the reader
// leaves the script count as it was.
TEST(C2ReaderEnd, StockReadsNeverSwitchTheMonitor) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 44)) << standin.Error();
    SocketReader c(standin.Port());
    ASSERT_EQ(ReadOnce(*c.reader).status, SnapshotStatus::CreatureData);
    const std::size_t before = c.recording.scripts.size();
    c.reader.reset();
    EXPECT_EQ(c.recording.scripts.size(), before);
}

TEST(C2ReaderEnd, NothingIsSentAfterTheGameRefusedAMacro) {
    // The game shows its error dialog for the refused macro; a switch-off would only add another.
    QuorlinTest::StandinProcess standin;
    // The game refuses the macro that holds this marker, which is the one sent for a pause. The
    // read before it succeeds, so the monitor is already on when the refusal comes.
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-refuse", "QLC2CONTROL1"})) << standin.Error();
    SocketReader c(standin.Port());
    ASSERT_EQ(ReadOnce(*c.reader).status, SnapshotStatus::CreatureData);
    std::string error;
    EXPECT_FALSE(c.reader->ControlSimulation(GameControl::TogglePause, error));
    // The refusal outlasts the call that met it: the next read reports the same trouble and tells
    // the user how to go on, by resolving the dialog and reconnecting.
    const EngineSnapshot after = ReadOnce(*c.reader);
    EXPECT_EQ(after.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(after.creature.error,
              "C2 rejected the control macro. Resolve its error dialog, then choose Game > Reconnect.");
    const std::size_t before = c.recording.scripts.size();
    c.reader.reset();
    EXPECT_EQ(c.recording.scripts.size(), before);
    // The monitor stays on as the price of sending nothing further. In the undisturbed case the
    // same destruction would have brought this value to 0.
    EXPECT_EQ(WorldState(standin.Port())["monitor"], "1");
}

// Builds a request whose only content is a camera move. The serial tells one request from the
// next, since a request is passed again with each cycle: the reader acts when the serial changes,
// not when the agent does. Agent 0 stands for no agent.
InspectionRequest ShowInGame(std::int32_t agent, std::uint64_t serial) {
    InspectionRequest request;
    request.classic.focusAgent = agent;
    request.classic.focusSerial = serial;
    return request;
}

// One reader goes through the serials 3, 4, 4, 5 and 6. Serial 3 falls in the first cycle and
// sends nothing, 4 moves the camera, its repetition does nothing, 5 sends a macro that finds no
// agent, and 6 has no agent to look for. That makes two focus macros in all. Builds 44 and 45
// cover the stock read and the monitor capture.
TEST(C2ShowInGame, CameraMovesToTheAgentOnceAndTellsWhetherItWasThere) {
    for (const int build : {44, 45}) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(StartC2(standin, build)) << standin.Error();
        SocketReader c(standin.Port());
        // The first cycle of a reader never moves the camera, even with a request pending.
        const EngineSnapshot first = ReadOnce(*c.reader, ShowInGame(1001, 3));
        ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;
        EXPECT_EQ(WorldState(standin.Port())["camera-target"], "0");
        EXPECT_EQ(c.recording.CountHolding("QLC2FOCUS1"), 0u);

        // The target is the second roster entry and not the selected creature, so the camera move
        // cannot be mistaken for the game following its own selection.
        const std::int32_t target = first.roster.at(1).identity.uniqueId;
        const EngineSnapshot shown = ReadOnce(*c.reader, ShowInGame(target, 4));
        ASSERT_EQ(shown.status, SnapshotStatus::CreatureData) << shown.creature.error;
        EXPECT_EQ(WorldState(standin.Port())["camera-target"], std::to_string(target));
        ASSERT_TRUE(shown.classicDetails != nullptr);
        C2Details::FocusRecord focus = C2Details::FocusOf(*shown.classicDetails);
        EXPECT_EQ(focus.serial, 4u);
        EXPECT_EQ(focus.agent, target);
        EXPECT_EQ(focus.found, std::optional<bool>(true));

        // The same serial again moves nothing; a new one for a gone agent says so.
        ReadOnce(*c.reader, ShowInGame(target, 4));
        EXPECT_EQ(c.recording.CountHolding("QLC2FOCUS1"), 1u);
        const EngineSnapshot gone = ReadOnce(*c.reader, ShowInGame(99999, 5));
        ASSERT_TRUE(gone.classicDetails != nullptr);
        focus = C2Details::FocusOf(*gone.classicDetails);
        EXPECT_EQ(focus.serial, 5u);
        EXPECT_EQ(focus.found, std::optional<bool>(false));
        // The macro for the missing agent was sent, but its camera commands stand inside the test
        // for existence, so the camera still points at the agent of serial 4.
        EXPECT_EQ(WorldState(standin.Port())["camera-target"], std::to_string(target));
        // A request without an agent is handled without a macro.
        ReadOnce(*c.reader, ShowInGame(0, 6));
        EXPECT_EQ(c.recording.CountHolding("QLC2FOCUS1"), 2u);
    }
}

// The plain read first is needed, because a first cycle sends no focus macro. It leaves two
// scripts, discovery and capture, and the focus macro opens the second cycle, which puts it at
// index 2.
TEST(C2ShowInGame, FocusMacroByteForByte) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    SocketReader c(standin.Port());
    ReadOnce(*c.reader);
    ReadOnce(*c.reader, ShowInGame(1234, 1));
    ASSERT_GE(c.recording.scripts.size(), 3u);
    // The result of xist is printed before it is tested, so the reply tells whether the agent was
    // there in either case. Only then is the agent targeted, the window raised and the camera
    // moved. The closing marker stands outside the condition and is printed for a missing agent
    // too.
    EXPECT_EQ(c.recording.scripts[2],
              "inst,dde: puts [QLC2BUILD],dde: putv vrsn,setv va00 xist 1234,dde: putv "
              "va00,doif va00 eq 1,targ 1234,sys: wtop,sys: camt,endi,dde: puts [QLC2FOCUS1]");
}

} // namespace

namespace {

// Runs a macro that holds the world fault's marker, so that the fault happens between two cycles.
void TriggerWorldFault(C2Reader& reader) {
    // The macro goes through the reader's own connection, between two cycles. An ASSERT in a
    // helper leaves only the helper: if this macro fails, the test is marked as failed but its
    // caller carries on with the next read.
    std::atomic<bool> stop{false};
    C2Reader::ExecuteContext context(stop, reader);
    std::string reply;
    std::string error;
    ASSERT_TRUE(context.ExecuteChecked("dde: puts [QLFAULT]\n", reply, error, false)) << error;
}

// Arms the simulated game: the named action happens when a macro holding QLFAULT arrives, and not
// at the start. A test can therefore read the intact world first and choose the moment of the
// change.
std::vector<std::string> Faulting(const char* action) {
    return {"--classic-world-fault", action, "--classic-fault-marker", "QLFAULT"};
}

// Counts overlapping matches, because the search goes on one character after the last hit: "aa"
// occurs twice in "aaa". An empty word is found at each position and once more at the end, so a
// text of three characters gives 4, and the loop still ends.
std::size_t Count(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++n;
    }
    return n;
}

// The names contain what the replies are made of: bars, a section marker, the marker for a changed
// creature and a backslash. A parser that split the reply at the wrong place would lose roster
// entries or cut the name, hence the check of the roster size besides both names. Builds below 46
// send the name through getb cnam, later ones through mnam.
TEST(C2Roster, NamesWithBarsOnBuild45AndEscapedNamesFrom46) {
    for (const int build : {44, 45, 46, 47}) {
        for (const char* name : {"Al|ba", "x~QL~SNAP|y", "QLC2CHANGED", "back\\slash"}) {
            QuorlinTest::StandinProcess standin;
            ASSERT_TRUE(StartC2(standin, build, {"--classic-name", name})) << standin.Error();
            SocketReader c(standin.Port());
            const EngineSnapshot snapshot = ReadOnce(*c.reader);
            ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData)
                << build << " " << name << ": " << snapshot.creature.error;
            EXPECT_EQ(snapshot.roster.at(0).name, wxString::FromUTF8(name)) << build;
            EXPECT_EQ(snapshot.creature.name, wxString::FromUTF8(name)) << build;
            EXPECT_EQ(snapshot.roster.size(), 3u);
        }
    }
}

TEST(C2Roster, PinnedCreatureIsReadAndNoSelectionIsUnavailable) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46)) << standin.Error();
    SocketReader c(standin.Port());
    const EngineSnapshot first = ReadOnce(*c.reader);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData);
    const CreatureIdentity bruin = first.roster.at(1).identity;
    // The pin outranks the game's selection, which is still the first creature. The snapshot
    // reports both the pin it was given and the identity it really captured, and here the two must
    // agree.
    const EngineSnapshot pinned = ReadOnce(*c.reader, {}, bruin);
    ASSERT_EQ(pinned.status, SnapshotStatus::CreatureData) << pinned.creature.error;
    EXPECT_EQ(pinned.captured, std::optional<CreatureIdentity>(bruin));
    EXPECT_EQ(pinned.pinned, std::optional<CreatureIdentity>(bruin));
    EXPECT_EQ(pinned.creature.name, "Bruin");
    // An identity that cannot be a pin fails before anything is sent.
    const std::size_t sent = c.recording.scripts.size();
    EXPECT_EQ(ReadOnce(*c.reader, {}, CreatureIdentity{bruin.worldName, "", 5}).creature.error,
              "Invalid pinned C2 identity");
    EXPECT_EQ(c.recording.scripts.size(), sent);

    // A game without a selection still answers discovery, so the roster is filled although there
    // is no creature to capture. The status is NoCreature and not a failed refresh.
    QuorlinTest::StandinProcess empty;
    ASSERT_TRUE(StartC2(empty, 46, {"--classic-no-selection"})) << empty.Error();
    SocketReader d(empty.Port());
    const EngineSnapshot none = ReadOnce(*d.reader);
    EXPECT_EQ(none.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(none.creature.error, "No C2 creature selected");
    EXPECT_EQ(none.roster.size(), 3u);
}

TEST(C2Roster, PinnedCreatureThatWentAwayOrWasReplacedOrBelongsToAnEarlierWorld) {
    struct Case {
        const char* fault;
        const char* message;
    };
    // The pinned discovery looks a creature up by unique id alone, so a removed creature yields no
    // selection, while another one under that id is told apart by the identity printed with it.
    // The last two faults change the world itself, and there the world name held in the pin no
    // longer matches, whatever creatures the new world has.
    const Case cases[] = {
        {"remove", "Pinned C2 creature unavailable"},
        {"replace", "Pinned C2 creature identity is unavailable"},
        {"reload", "The pinned creature is from an earlier world or connection. Choose a creature again."},
        {"other-world",
         "The pinned creature is from an earlier world or connection. Choose a creature again."},
    };
    for (const Case& k : cases) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(StartC2(standin, 45, Faulting(k.fault))) << standin.Error();
        SocketReader c(standin.Port());
        const EngineSnapshot first = ReadOnce(*c.reader);
        ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;
        ASSERT_TRUE(first.captured.has_value());
        // The pin was taken before this point and is used after it. Both reads share one reader,
        // because a fresh reader would have no earlier connection to compare with.
        TriggerWorldFault(*c.reader);
        const EngineSnapshot after = ReadOnce(*c.reader, {}, first.captured);
        EXPECT_EQ(after.status, SnapshotStatus::NoCreature) << k.fault;
        EXPECT_EQ(after.creature.error, k.message) << k.fault;
        if (std::string(k.fault) == "reload" || std::string(k.fault) == "other-world") {
            // A new connection key: the same creature pinned again is read.
            EXPECT_EQ(c.reader->ConnectionCounter(), 2u);
            // An unpinned read is the way to a usable identity here, since the old one carries the
            // key of the first connection. The new key differs even after a reload of the same
            // world, because the counter in it has gone from 1 to 2.
            const EngineSnapshot again = ReadOnce(*c.reader);
            ASSERT_EQ(again.status, SnapshotStatus::CreatureData);
            EXPECT_NE(again.captured->worldName, first.captured->worldName);
            EXPECT_EQ(ReadOnce(*c.reader, {}, again.captured).status, SnapshotStatus::CreatureData);
        }
    }
}

// With 15000 neurons, four bytes for each would already fill a reply of 60000. Build 45 therefore
// reports a failed refresh that names the limit, while build 46 reads the same brain. A single
// creature keeps the rest of the world small.
TEST(C2Capture, BrainTooLargeForBuild45sSnapshotReply) {
    for (const int build : {45, 46}) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(StartC2(standin, build, {"--classic-brain-neurons", "15000", "--classic-creatures", "1"}))
            << standin.Error();
        SocketReader c(standin.Port());
        const EngineSnapshot snapshot = ReadOnce(*c.reader);
        if (build == 45) {
            EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
            EXPECT_EQ(snapshot.creature.error, "This brain's 15000 neurons do not fit build 45's 60000-byte "
                                               "MSNP reply; build 46 reads any brain");
        } else {
            ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
            // The enlarged brain has 13 lobes where the usual one has nine, so code that works on
            // a capture must take the number of lobes from the snapshot and not assume it.
            EXPECT_EQ(snapshot.brain.lobes.size(), 13u);
        }
    }
}

// The properties are asked for lobe by lobe, and the number of lobes is known only once a capture
// has arrived. The first cycle therefore explains the delay as a section error and sends no mlob,
// and the second sends one for each of the nine lobes.
TEST(C2Capture, LobePropertiesFollowTheFirstCapture) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 47)) << standin.Error();
    SocketReader c(standin.Port());
    InspectionRequest request;
    request.classic.lobeDetails = true;
    const EngineSnapshot first = ReadOnce(*c.reader, request);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;
    EXPECT_EQ(first.classicDetails->sectionErrors.at("lobes"),
              "Lobe properties follow the first capture of this creature");
    EXPECT_EQ(Count(c.recording.scripts.back(), "dde: mlob"), 0u);
    const EngineSnapshot second = ReadOnce(*c.reader, request);
    ASSERT_EQ(second.status, SnapshotStatus::CreatureData) << second.creature.error;
    EXPECT_EQ(Count(c.recording.scripts.back(), "dde: mlob"), 9u);
    EXPECT_EQ(second.classicDetails->lobeDetails.size(), 9u);
    EXPECT_EQ(second.classicDetails->lobeDetails.at(8).neuronCount, 640);
    // Success is recorded per lobe, under keys such as "lobe:8", while the delay was recorded
    // under "lobes" for the section as a whole. A reader of the record has to look at both.
    EXPECT_EQ(second.classicDetails->sectionTicks.count("lobe:8"), 1u);
    EXPECT_EQ(second.classicDetails->sectionErrors.count("lobes"), 0u);
}

TEST(C2Capture, RequestedSectionsArriveInTheCaptureRecord) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    SocketReader c(standin.Port());
    InspectionRequest request;
    request.classic.memory = true;
    request.classic.goals = true;
    request.classic.organs = true;
    request.classic.instincts = true;
    // The list holds a repeated neuron and one in lobe 20, while the brain has nine lobes. The
    // chemicals repeat 7 and include 300, outside the range 0 to 255 that the stock read walks
    // through.
    request.classic.neurons = {{8, 17}, {6, 3}, {8, 17}, {20, 0}};
    request.classic.chemicals = {7, 300, 7, 52};
    const EngineSnapshot snapshot = ReadOnce(*c.reader, request);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    const std::string& macro = c.recording.scripts.back();
    // The same neuron twice is read once; chemical 300 and the repeated 7 are not asked for.
    EXPECT_EQ(Count(macro, "dde: mnrn 8 17"), 1u);
    // Each neuron has two kinds of dendrites, 0 and 1, and each kind is a command of its own,
    // which makes two for one neuron. The space at the end of the search word keeps a neuron such
    // as 170 from being counted as 17.
    EXPECT_EQ(Count(macro, "dde: mden 8 17 "), 2u);
    EXPECT_EQ(Count(macro, "dde: mctx"), 2u);
    const C2Details::Capture& details = *snapshot.classicDetails;
    // The list also names sections the request did not mention: events, sleep and the lobe layout
    // come with each monitor capture. A tick entry shows that the section was read, and if it is
    // missing the message prints the section's own error.
    for (const char* section : {"memory", "goals", "organs", "instincts", "events", "sleep", "lobe layout",
                                "neuron:8:17", "neuron:6:3", "chemical:7", "chemical:52"}) {
        EXPECT_EQ(details.sectionTicks.count(section), 1u)
            << section << ": "
            << (details.sectionErrors.count(section) ? details.sectionErrors.at(section)
                                                     : std::string("no error"));
    }
    // A neuron outside the brain spoils only its own section. The capture as a whole succeeds, and
    // the error stands under the key of that neuron.
    EXPECT_EQ(details.sectionErrors.at("neuron:20:0"), "Neuron is outside the captured brain");
    EXPECT_TRUE(details.hasKnownObjects);
    EXPECT_TRUE(details.hasGoals);
    EXPECT_EQ(details.organs.size(), 7u);
    EXPECT_EQ(details.instinctQueue.entries.size(), 3u);
    const C2Details::NeuronDetail& decision = details.neuronDetails.at({6, 3});
    EXPECT_EQ(decision.dendrites[0].size(), 64u);
    EXPECT_EQ(snapshot.creatureRecord->knownObjects.has_value(), true);
    EXPECT_EQ(snapshot.creatureRecord->organs.has_value(), true);
    EXPECT_TRUE(snapshot.creatureRecord->lobeLayout.has_value());
    EXPECT_TRUE(snapshot.creatureRecord->context.has_value());
}

// The lookups are chosen from what the previous capture published. The first cycle knows no
// objects and asks for none, the second asks for 16 of the 20, the third for the remaining 4, and
// the fourth finds all classes known.
TEST(C2Capture, ClassLookupsAreSixteenACycle) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46, {"--classic-objects", "20"})) << standin.Error();
    SocketReader c(standin.Port());
    InspectionRequest request;
    request.classic.memory = true;
    std::vector<std::size_t> lookups;
    for (int cycle = 0; cycle < 4; ++cycle) {
        const EngineSnapshot snapshot = ReadOnce(*c.reader, request);
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        lookups.push_back(Count(c.recording.scripts.back(), "[~QL~CLASS:"));
    }
    EXPECT_EQ(lookups, (std::vector<std::size_t>{0, 16, 4, 0}));
}

TEST(C2Capture, SimulationAdvancingInsideTheMacroFailsItAndMarksTheEventGap) {
    QuorlinTest::StandinProcess standin;
    // The tick is triggered by the second END marker the game meets. Each capture macro holds one,
    // so the first cycle passes undisturbed and the second sees the tick change between the two
    // readings of stik that enclose its sections.
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-tick-at", "~QL~END", "--classic-tick-at-nth", "2"}))
        << standin.Error();
    SocketReader c(standin.Port());
    const EngineSnapshot first = ReadOnce(*c.reader);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;
    EXPECT_FALSE(first.classicDetails->recordingGap);
    std::string error;
    ASSERT_TRUE(c.reader->ControlSimulation(GameControl::Step, error)) << error; // an event is recorded
    const EngineSnapshot failed = ReadOnce(*c.reader);
    EXPECT_EQ(failed.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(failed.creature.error,
              "Incomplete C2 capture or simulation advanced during its instant script");
    const EngineSnapshot after = ReadOnce(*c.reader);
    ASSERT_EQ(after.status, SnapshotStatus::CreatureData) << after.creature.error;
    // The failed macro had already asked the game for its events, and the reply was thrown away
    // with the event of the step in it. The next successful capture cannot bring that event back,
    // so it marks the gap in the recording.
    EXPECT_TRUE(after.classicDetails->recordingGap);
}

TEST(C2Capture, EventsOfTheGameReachTheLog) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46)) << standin.Error();
    SocketReader c(standin.Port());
    ASSERT_EQ(ReadOnce(*c.reader).status, SnapshotStatus::CreatureData);
    std::string error;
    // Each step records one event. All five arrive with the single capture that follows, so none
    // is lost and no gap is marked.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(c.reader->ControlSimulation(GameControl::Step, error)) << error;
    }
    const EngineSnapshot snapshot = ReadOnce(*c.reader);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData);
    EXPECT_EQ(snapshot.classicDetails->events.size(), 5u);
    EXPECT_FALSE(snapshot.classicDetails->recordingGap);
    EXPECT_EQ(snapshot.classicDetails->diagnostics.rejectedRecords, 0u)
        << snapshot.classicDetails->diagnostics.lastRejectError;
}

// The connection macro loops over the neurons of each lobe and needs the lobe properties for that,
// so in the first cycle a note takes the place of the connections. The request carries a focus as
// well, to show that the two do not push each other out of the cycle.
TEST(C2Connections, DendritesOnceTheLobePropertiesAreKnown) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    SocketReader c(standin.Port());
    InspectionRequest request;
    request.classic.lobeDetails = true;
    request.connections = ConnectionsScope::AllTracts;
    request.classic.focusSerial = 1;
    const EngineSnapshot first = ReadOnce(*c.reader, request);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;
    ASSERT_TRUE(first.connections != nullptr);
    EXPECT_EQ(first.connections->note,
              "Connections load once this creature's lobe properties have been captured");
    request.classic.focusAgent = first.roster.at(2).identity.uniqueId;
    request.classic.focusSerial = 2;
    const std::size_t before = c.recording.scripts.size();
    const EngineSnapshot second = ReadOnce(*c.reader, request);
    ASSERT_EQ(second.status, SnapshotStatus::CreatureData) << second.creature.error;
    // Focus, discovery, capture and connections: four macros, no more.
    EXPECT_EQ(c.recording.scripts.size() - before, 4u);
    ASSERT_TRUE(second.connections != nullptr);
    EXPECT_EQ(second.connections->note, "");
    // The connections come in a macro of their own after the capture. They may be shown with it
    // only if both belong to the same tick, which is what the equality asserts.
    EXPECT_EQ(second.connections->worldTick, std::optional<std::int32_t>(second.creatureRecord->worldTick));
    ASSERT_FALSE(second.connections->connections.empty());
    // The list was checked for being empty just before, so this loop cannot pass by doing nothing.
    // In this brain only the lobes 6, 7 and 8 receive connections, and a source neuron must be a
    // valid index into its source lobe, since it is used to look the neuron up.
    for (const BrainConnection& connection : second.connections->connections) {
        EXPECT_TRUE(connection.destinationLobe == 6 || connection.destinationLobe == 7 ||
                    connection.destinationLobe == 8);
        EXPECT_NE(connection.weights[0], 0.0f);
        EXPECT_LT(connection.sourceNeuron,
                  static_cast<std::int32_t>(second.brain.lobes.at(connection.sourceLobe).neurons.size()));
    }
}

// The usual nine lobes hold 937 neurons, so 1937 adds a thousand, and the extra dendrites enlarge
// the reply for each neuron. The size is estimated before sending: the note appears, no connection
// macro is recorded, and the creature itself is still read.
TEST(C2Connections, RefusedBeforeSendingWhenTheReplyCouldBeTooLarge) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(
        standin, 46,
        {"--classic-brain-neurons", "1937", "--classic-extra-dendrites", "30", "--classic-creatures", "1"}))
        << standin.Error();
    SocketReader c(standin.Port());
    InspectionRequest request;
    request.classic.lobeDetails = true;
    request.connections = ConnectionsScope::AllTracts;
    ReadOnce(*c.reader, request);
    const EngineSnapshot second = ReadOnce(*c.reader, request);
    ASSERT_EQ(second.status, SnapshotStatus::CreatureData) << second.creature.error;
    EXPECT_EQ(second.connections->note,
              "This brain's dendrites could exceed the engine's 1000000-byte macro reply");
    EXPECT_EQ(c.recording.CountHolding("QLC2LINKS1"), 0u);
}

TEST(C2Connections, SimulationAdvancingInsideTheMacroIsNamed) {
    QuorlinTest::StandinProcess standin;
    // The marker of lobe 8 is the last one in the connection macro and comes before its closing
    // stik. The tick therefore changes inside that macro and after the capture, so only the
    // connections are refused and the creature data stays usable.
    ASSERT_TRUE(StartC2(standin, 46, {"--classic-tick-at", "~QL~LINKS:8"})) << standin.Error();
    SocketReader c(standin.Port());
    InspectionRequest request;
    request.classic.lobeDetails = true;
    request.connections = ConnectionsScope::AllTracts;
    ReadOnce(*c.reader, request);
    const EngineSnapshot second = ReadOnce(*c.reader, request);
    ASSERT_EQ(second.status, SnapshotStatus::CreatureData) << second.creature.error;
    EXPECT_EQ(second.connections->note,
              "Incomplete C2 connection reply or simulation advanced during its instant script");
}

// The lobe of 640 neurons is read from the offsets 0, 192, 384 and 576, the first three times 192
// neurons and then the remaining 64. Below build 45 a request for connections yields a null
// pointer, not an object with a note, so callers must test the pointer.
TEST(C2Stock, LobesAreReadInChunksOf192AndTheConnectionsNever) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 44)) << standin.Error();
    SocketReader c(standin.Port());
    InspectionRequest request;
    request.connections = ConnectionsScope::AllTracts;
    request.classic.lobeDetails = true;
    const EngineSnapshot snapshot = ReadOnce(*c.reader, request);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_TRUE(snapshot.connections == nullptr);
    EXPECT_EQ(c.recording.CountHolding("dde: mmon"), 0u);
    EXPECT_EQ(c.recording.CountHolding(",setv va01 576,reps 64,dde: cell 8 va01 0,"), 1u);
    EXPECT_EQ(c.recording.CountHolding(",setv va01 192,reps 192,dde: cell 8 va01 0,"), 1u);
    EXPECT_EQ(c.recording.CountHolding("dde: cell 8 va01 0"), 4u);
    EXPECT_EQ(snapshot.brain.lobes.at(8).neurons.size(), 640u);
    ASSERT_TRUE(snapshot.creatureRecord != nullptr);
    EXPECT_TRUE(snapshot.creatureRecord->hasAgeMinutes);
    // The build 44 creature macro asks for the action and reflex; build 41 would not.
    EXPECT_EQ(c.recording.CountHolding("dde: putv voac"), 1u);
}

// Here the commands are left out of the text altogether, not merely skipped by a version test
// inside the macro. The two fields then hold -1, which must be read as "not known" and not as an
// action number.
TEST(C2Stock, Build41HasNoActionOrReflex) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 41)) << standin.Error();
    SocketReader c(standin.Port());
    const EngineSnapshot snapshot = ReadOnce(*c.reader);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(c.recording.CountHolding("voac"), 0u);
    EXPECT_EQ(snapshot.creatureRecord->decision, -1);
    EXPECT_EQ(snapshot.creatureRecord->involuntary, -1);
}

// The argument tells whether recording is on from now. A change of it drains the game's event
// queue once, and what happens to the drained events depends on the earlier state: the three steps
// made while recording was on are kept, the two made while it was off are only counted.
TEST(C2EventPoll, DrainsOnceWhenTheSwitchChanges) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    SocketReader c(standin.Port());
    ASSERT_EQ(ReadOnce(*c.reader).status, SnapshotStatus::CreatureData);
    c.reader->PollEvents(true); // the first call only remembers the switch
    c.reader->PollEvents(true);
    EXPECT_EQ(c.recording.CountHolding("QLC2EVT1"), 0u);
    std::string error;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(c.reader->ControlSimulation(GameControl::Step, error)) << error;
    }
    c.reader->PollEvents(false); // recording was on until now: the events are kept
    EXPECT_EQ(c.recording.CountHolding("QLC2EVT1"), 1u);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(c.reader->ControlSimulation(GameControl::Step, error)) << error;
    }
    c.reader->PollEvents(true); // recording was off: they are discarded and the gap marked
    EXPECT_EQ(c.recording.CountHolding("QLC2EVT1"), 2u);
    InspectionRequest request;
    const EngineSnapshot snapshot = ReadOnce(*c.reader, request);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData);
    EXPECT_EQ(snapshot.classicDetails->events.size(), 3u);
    EXPECT_EQ(snapshot.classicDetails->discardedEvents, 2u);
    // The gap is marked because of the two discarded events, although the three kept ones arrived
    // complete. The log must not look continuous over the time in which recording was off.
    EXPECT_TRUE(snapshot.classicDetails->recordingGap);
}

} // namespace

namespace {

// The macro texts as the Creatures 2 game receives them: lines joined by commas, nothing after the last.
std::string Joined(std::string text) {
    // The expected text passes through the reader's own conversion, so these comparisons cover the
    // commands and their order but not the conversion itself. The macros written out with commas
    // elsewhere in the tests cover that.
    return C2Read::DdeForm(std::move(text));
}

// Closes the four nested conditions of a guard. Each level has its own else with the same marker,
// so the reply says that the creature has changed whichever check failed. A guard with more or
// fewer conditions would need a tail of matching length.
const std::string changedTail =
    "else\ndde: puts [QLC2CHANGED]\nendi\nelse\ndde: puts [QLC2CHANGED]\nendi\nelse\ndde: "
    "puts [QLC2CHANGED]\nendi\nelse\ndde: puts [QLC2CHANGED]\nendi\n";
const std::string header = "inst\ndde: puts [QLC2BUILD]\ndde: putv vrsn\n";
// Opens a condition that stays open: a macro that begins with this must end with the unsupported
// part, after the tail that closes the guard. The build number is printed before the condition, so
// it is known in either case.
const std::string gate = header + "doif vrsn ge 45\n";
const std::string unsupported = "else\ndde: puts [QLC2UNSUPPORTED]\nendi\n";
// Lists the creatures of family 4, each behind its own entry marker. Only the name depends on the
// build, and the test for it stands inside the loop, where mnam would be unknown to a build below
// 46.
const std::string rosterPart =
    "dde: puts [QLC2DISC1]\ndde: putv stik\ndde: putv paus\nenum 4 0 0\ndde: puts "
    "[ENTRY]\ndde: getb monk\ndde: putv unid\ndde: putv gnus\ndoif vrsn ge 46\ndde: "
    "mnam\nelse\ndde: getb cnam\nendi\nnext\ndde: puts [ENDROSTER]\n";
// Expects va00 to be set by the lines before it: to norn for the game's selection, or to the
// pinned id if that agent exists and otherwise to 0. Zero and an agent outside family 4 both end
// in the NONE marker.
const std::string selectionPart =
    "doif va00 ne 0\ntarg va00\ndoif fmly eq 4\ndde: puts [SELECTED]\ndde: getb "
    "monk\ndde: putv unid\nelse\ndde: puts [NONE]\nendi\nelse\ndde: puts "
    "[NONE]\nendi\ndde: puts [ENDDISC]\n";

// An identity keeps the moniker as hexadecimal text, while the macros compare it as a signed
// decimal number. "FFFFFFFF" becomes -1, for example. Text that is not hexadecimal makes stoul
// throw.
std::string Moniker(const CreatureIdentity& identity) {
    return std::to_string(static_cast<std::int32_t>(std::stoul(identity.moniker, nullptr, 16)));
}

TEST(C2Macros, DiscoveryCaptureConnectionsAndPollByteForByte) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46, {"--classic-start-tick", "6000"})) << standin.Error();
    SocketReader c(standin.Port());
    InspectionRequest request;
    request.classic.memory = true;
    request.classic.neurons = {{6, 3}};
    request.classic.chemicals = {7};
    const EngineSnapshot first = ReadOnce(*c.reader, request);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;
    const CreatureIdentity& me = *first.captured;
    const std::string u = std::to_string(me.uniqueId);
    // The target is set before unid and monk are compared, because both are read from the target.
    // The tick is compared with ge and not eq: the simulation may have moved on since discovery,
    // but a world that has gone back to an earlier tick must not pass.
    const std::string guard = "setv va00 agnt " + u + "\ndoif va00 ne 0\ntarg va00\ndoif unid eq " + u +
                              "\ndoif monk eq " + Moniker(me) + "\ndoif stik ge 6000\n";
    ASSERT_EQ(c.recording.scripts.size(), 2u);
    EXPECT_EQ(c.recording.scripts[0], Joined(header + rosterPart + "setv va00 norn\n" + selectionPart));
    EXPECT_EQ(
        c.recording.scripts[1],
        Joined(
            gate + "dde: mmon 1\n" + guard +
            "dde: puts [QLC2CAP2]\ndde: putv stik\ndde: putv paus\ndde: getb monk\ndde: putv unid\n"
            "dde: msnp\ndde: puts [~QL~SNAP]\ndoif vrsn ge 47\ndde: mlay\nelse\ndde: lobe\nendi\ndde: puts "
            "[~QL~LOBE]\ndde: mcrs\ndde: puts [~QL~CONTEXT]\ndde: mevt\ndde: puts [~QL~EVENTS]\ndde: "
            "mslp\ndde: puts [~QL~SLEEP]\ndde: mknw\ndde: puts [~QL~MEMORY]\ndde: mnrn 6 3\ndde: puts "
            "[~QL~MNRN:6:3]\ndde: mden 6 3 0\ndde: puts [~QL~MDEN0:6:3]\ndde: mden 6 3 1\ndde: puts "
            "[~QL~MDEN1:6:3]\ndde: mctx 7\ndde: puts [~QL~MCTX:7]\ndde: puts [~QL~END]\ndde: putv "
            "stik\ndde: puts [ENDCAPTURE]\n" +
            changedTail + unsupported));

    // Pinned, with the connections of the brain.
    request = InspectionRequest();
    request.classic.lobeDetails = true;
    request.connections = ConnectionsScope::AllTracts;
    // This cycle only serves to make the lobe properties known. The next one can then send the
    // connection macro as the third of its scripts, after discovery and capture.
    ReadOnce(*c.reader, request, me);
    const std::size_t before = c.recording.scripts.size();
    const EngineSnapshot pinned = ReadOnce(*c.reader, request, me);
    ASSERT_EQ(pinned.status, SnapshotStatus::CreatureData) << pinned.creature.error;
    ASSERT_EQ(c.recording.scripts.size(), before + 3);
    EXPECT_EQ(c.recording.scripts[before], Joined(header + rosterPart + "setv va00 0\ndoif xist " + u +
                                                  " eq 1\nsetv va00 " + u + "\nendi\n" + selectionPart));
    std::string links = gate + guard + "dde: puts [QLC2LINKS1]\ndde: putv stik\n";
    // The neuron count of each of the nine lobes, which are the repetitions of the loops in the
    // connection macro. They add up to 937.
    const int neurons[] = {112, 17, 40, 16, 40, 16, 16, 40, 640};
    for (int lobe = 0; lobe < 9; ++lobe) {
        const std::string l = std::to_string(lobe);
        // Both kinds of dendrites are read for a neuron before the index goes up, and a marker
        // closes each lobe. va01 serves as the index because va00 still holds the creature's
        // agent.
        links += "setv va01 0\nreps " + std::to_string(neurons[lobe]) + "\ndde: mden " + l +
                 " va01 0\ndde: mden " + l + " va01 1\naddv va01 1\nrepe\ndde: puts [~QL~LINKS:" + l + "]\n";
    }
    links += "dde: putv stik\ndde: puts [ENDLINKS]\n" + changedTail + unsupported;
    EXPECT_EQ(c.recording.scripts[before + 2], Joined(links));

    // The first call only remembers the switch; it is the change in the second that sends the
    // poll. The poll carries the same guard as a capture, so events are not taken from another
    // creature.
    c.reader->PollEvents(true);
    c.reader->PollEvents(false);
    EXPECT_EQ(c.recording.scripts.back(),
              Joined(gate + guard + "dde: puts [QLC2EVT1]\ndde: mevt\ndde: puts [END]\n" + changedTail +
                     unsupported));
}

// The class lookups a capture asks after the reading that published `details`: the agents of its
// latest events, then of its known objects, whose class is not known yet, each once, at most sixteen.
std::string ClassLookupLines(const std::shared_ptr<const C2Details::Capture>& details) {
    std::vector<std::uint32_t> unids;
    // The conditions are those of the rule above: no agent 0, at most sixteen, none whose class is
    // known, none twice. The class map is keyed by the signed value, so the unsigned id is
    // converted before the lookup.
    const auto add = [&](std::uint32_t unid) {
        if (unid != 0 && unids.size() < 16 &&
            details->unidClasses.count(static_cast<std::int32_t>(unid)) == 0 &&
            std::find(unids.begin(), unids.end(), unid) == unids.end())
            unids.push_back(unid);
    };
    // In the first cycle there is no earlier capture and the result is empty. Events are walked
    // from the newest back, so when more than sixteen agents wait, those of the latest events come
    // first and known objects take what room is left.
    if (details) {
        for (auto it = details->events.rbegin(); it != details->events.rend(); ++it) {
            for (const std::uint32_t unid :
                 {(*it)->sourceId, (*it)->targetId, (*it)->fromId, (*it)->toId, (*it)->triggerId})
                add(unid);
        }
        if (details->hasKnownObjects) {
            for (const C2Monitor::KnownObject& slot : details->knownObjects)
                add(slot.agentId);
        }
    }
    std::string lines;
    for (const std::uint32_t unid : unids) {
        const std::string u = std::to_string(static_cast<std::int32_t>(unid));
        // The marker stands outside the condition, so an agent that has gone still gets its
        // section, only an empty one. Targeting va00 again afterwards matters, because the
        // commands that follow expect the creature as the target.
        lines +=
            "setv va01 agnt " + u +
            "\ndoif va01 ne 0\ntarg va01\ndde: putv fmly\ndde: putv gnus\ndde: putv spcs\ntarg va00\nendi\n"
            "dde: puts [~QL~CLASS:" +
            u + "]\n";
    }
    return lines;
}

// Each capture asks for its own cycle's tick and for what its own request and the events before it ask,
// whatever the cycle before it asked: the tick crossing to more digits, agents seen for the first time,
// a request that changes and changes back.
TEST(C2Macros, EachCaptureIsMadeForItsOwnTickAndRequest) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46, {"--classic-start-tick", "9996", "--classic-tick-ms", "0"}))
        << standin.Error();
    SocketReader c(standin.Port());
    // Each row gives the ticks to advance before the read and the chemicals to ask for. Starting
    // at 9996 the reads fall on 9996, 9997, 9997, 10000, 10002, 10003, 10004 and 10009, so the
    // fourth one crosses to five digits.
    const struct {
        int tocks;
        std::vector<std::int32_t> chemicals;
    } cycles[] = {{0, {7}}, {1, {7}}, {0, {7}}, {3, {7}}, {2, {7, 9}}, {1, {7, 9}}, {1, {}}, {5, {7}}};
    std::int32_t ticks = 9996;
    std::shared_ptr<const C2Details::Capture> before;
    std::size_t lookupsAsked = 0;
    std::int32_t selected = 0;
    for (const auto& cycle : cycles) {
        std::atomic<bool> stop{false};
        C2Reader::ExecuteContext context(stop, *c.reader);
        for (int i = 0; i < cycle.tocks; ++i) {
            std::string reply;
            std::string error;
            // One tock moves the world by one tick. It goes through the reader's connection and is
            // recorded as well, which is why the scripts below are addressed from the end of the
            // recording.
            ASSERT_TRUE(context.ExecuteChecked("dbg: tock\ndde: puts [TOCK]\n", reply, error, true)) << error;
        }
        InspectionRequest request;
        request.classic.chemicals = cycle.chemicals;
        const EngineSnapshot snapshot = ReadOnce(*c.reader, request);
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        const CreatureIdentity& me = *snapshot.captured;
        selected = me.uniqueId;
        const std::size_t count = c.recording.scripts.size();
        ASSERT_GE(count, 2u);
        // The world moves only when told to.
        ticks += cycle.tocks;
        ASSERT_EQ(snapshot.creature.worldTick, ticks);
        const std::string tick = std::to_string(ticks);
        const std::string u = std::to_string(me.uniqueId);
        std::string asked;
        for (const std::int32_t chemical : cycle.chemicals) {
            const std::string n = std::to_string(chemical);
            asked += "dde: mctx " + n + "\ndde: puts [~QL~MCTX:" + n + "]\n";
        }
        EXPECT_EQ(c.recording.scripts[count - 1],
                  Joined(gate + "dde: mmon 1\nsetv va00 agnt " + u +
                         "\ndoif va00 ne 0\ntarg va00\ndoif unid eq " + u + "\ndoif monk eq " + Moniker(me) +
                         "\ndoif stik ge " + tick +
                         "\ndde: puts [QLC2CAP2]\ndde: putv stik\ndde: putv paus\ndde: getb monk\ndde: putv "
                         "unid\ndde: msnp\ndde: puts [~QL~SNAP]\ndoif vrsn ge 47\ndde: mlay\nelse\ndde: "
                         "lobe\nendi\ndde: puts [~QL~LOBE]\ndde: mcrs\ndde: puts [~QL~CONTEXT]\ndde: "
                         "mevt\ndde: puts [~QL~EVENTS]\ndde: mslp\ndde: puts [~QL~SLEEP]\n" +
                         asked + ClassLookupLines(before) +
                         "dde: puts [~QL~END]\ndde: putv stik\ndde: puts [ENDCAPTURE]\n" + changedTail +
                         unsupported))
            << "tick " << tick;
        // The expected lookups come from the capture of the cycle before, so this count and the
        // comparison above must be done before the variable takes the new details.
        lookupsAsked += ClassLookupLines(before).empty() ? 0 : 1;
        before = snapshot.classicDetails;
        EXPECT_EQ(c.recording.scripts[count - 2],
                  Joined(header + rosterPart + "setv va00 norn\n" + selectionPart));
    }
    // Agents were seen during the run, so that some captures asked for classes and others not.
    EXPECT_GT(lookupsAsked, 0u);

    // Each creature pinned in turn, and again, and the game's selection between: each discovery asks for
    // its own.
    const std::vector<CreatureEntry> roster = ReadOnce(*c.reader).roster;
    ASSERT_GE(roster.size(), 2u);
    // An index equal to the roster size means no pin. The order covers a repeated pin, a change of
    // pin, the return to the game's selection and a pin after that, so a discovery text kept from
    // an earlier cycle would show up here.
    for (const std::size_t pick :
         {std::size_t{1}, std::size_t{1}, std::size_t{0}, roster.size(), std::size_t{1}}) {
        const std::optional<CreatureIdentity> pinned =
            pick < roster.size() ? std::optional<CreatureIdentity>(roster[pick].identity) : std::nullopt;
        const EngineSnapshot snapshot = ReadOnce(*c.reader, {}, pinned);
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        const std::size_t count = c.recording.scripts.size();
        const std::string u = pinned ? std::to_string(pinned->uniqueId) : std::string();
        EXPECT_EQ(c.recording.scripts[count - 2],
                  Joined(header + rosterPart +
                         (pinned ? "setv va00 0\ndoif xist " + u + " eq 1\nsetv va00 " + u + "\nendi\n"
                                 : std::string("setv va00 norn\n")) +
                         selectionPart))
            << pick;
        EXPECT_EQ(snapshot.captured->uniqueId, pinned ? pinned->uniqueId : selected);
    }
}

// Build 42 is the lowest one whose creature macro prints the action and reflex. Its macros have no
// version gate, because they use no monitor command, and so they end with the guard's tail and no
// unsupported part.
TEST(C2Macros, StockCreatureAndCellsByteForByte) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 42, {"--classic-start-tick", "6000"})) << standin.Error();
    SocketReader c(standin.Port());
    const EngineSnapshot snapshot = ReadOnce(*c.reader);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    const CreatureIdentity& me = *snapshot.captured;
    const std::string u = std::to_string(me.uniqueId);
    const std::string guard = "doif xist " + u + " eq 1\ntarg " + u + "\ndoif fmly eq 4\ndoif monk eq " +
                              Moniker(me) + "\ndoif stik ge 6000\n";
    // The gender is read only when the target is the game's selected creature. For any other
    // creature va01 keeps the -1 set before, so the reply has a value in this place either way.
    std::string creature =
        header + guard + "dde: puts [QLC2STOCK1]\nsetv va01 -1\ndoif targ eq norn\nsetv va01 gend\nendi\n";
    // The values are printed without names, so their order is part of the format: a change here
    // has to go together with the code that reads the reply. The 17 drives and 256 chemicals below
    // follow the same rule.
    for (const char* variable : {"stik", "paus", "va01", "cage", "camn", "dead", "aslp", "uncs", "ins#"}) {
        creature += std::string("dde: putv ") + variable + "\n";
    }
    creature += "doif vrsn ge 42\ndde: putv voac\ndde: putv ivac\nendi\n";
    for (int i = 0; i < 17; ++i) {
        creature += "dde: putv driv " + std::to_string(i) + "\n";
    }
    for (int i = 0; i < 256; ++i) {
        creature += "dde: putv chem " + std::to_string(i) + "\n";
    }
    creature += "dde: lobe\ndde: puts [~QL~LAYOUT]\ndde: puts [END]\n" + changedTail;
    ASSERT_GE(c.recording.scripts.size(), 3u);
    EXPECT_EQ(c.recording.scripts[1], Joined(creature));
    // The first cell macro covers lobe 0 from neuron 0, and its 112 neurons fit into one chunk. It
    // repeats the guard and prints the tick again, since the world may have moved on since the
    // creature macro.
    EXPECT_EQ(c.recording.scripts[2],
              Joined(header + guard +
                     "dde: puts [QLC2CELLS1]\ndde: putv stik\nsetv va01 0\nreps 112\ndde: cell 0 va01 "
                     "0\naddv va01 1\nrepe\ndde: puts [END]\n" +
                     changedTail));
}

} // namespace
