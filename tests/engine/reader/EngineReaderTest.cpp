// The read cycle against a scripted connection: every outcome of discovery, the probes and the state
// script, with the exchanges the reader made.
#include "engine/reader/EngineReader.h"

#include <gtest/gtest.h>

#include <atomic>

#include "common/CommaLocale.h"
#include "engine/reader/C3Scripts.h"
#include "engine/reader/FakeEngine.h"

namespace {

using ReaderTest::FakeConnection;
using ReaderTest::World;

// Stands in for the catalogue loader where the catalogue's content does not matter. It ignores the
// world and game names and must return a non-null pointer, because a null one ends the cycle with
// "Unable to load engine catalogue".
EngineReader::CatalogueLoader AnyCatalogue() {
    return [](const std::string&, const std::string&) { return std::make_shared<const Catalogue>(); };
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs one reader over one scripted connection. Replies are queued before the read that consumes
// them, in the order the reader asks. The reader lives as long as the test, so whatever it
// remembers from one cycle, such as probe answers, affects the next Read() in the same test.
class ReadCycle : public ::testing::Test {
protected:
    EngineSnapshot Read(const std::optional<CreatureIdentity>& pinned = std::nullopt) {
        return reader.Read(stop, pinned, request);
    }
    // Queues the replies for a full cycle in which the probes run: discovery, then the two probe
    // answers if the edition is above zero, then the state. When the reader still holds its probe
    // answers it skips those two exchanges, so such a cycle must queue only discovery and state,
    // or the state script would be answered with a probe reply.
    void AnswerWorld(const World& w) {
        connection.Answer(w.DiscoveryReply());
        if (w.communityVersion > 0) {
            // Both of these answers count as support: after them the state script is built with
            // both flags true and monitorSupported is set. The monitor answer 0 is a valid value
            // here, not a refusal.
            connection.Answer("QLCAP1|3|END");
            connection.Answer("QLMONCAP1|0|END");
        }
        connection.Answer(w.StateReply());
    }
    // Checks what a failed cycle must not carry: a roster, a world name, a capture time or brain
    // lobes, even if they had been read before the failure. It leaves out the game name, the pause
    // state and the engine list, which may survive a failure and are checked by the tests
    // concerned.
    void ExpectFailure(const EngineSnapshot& snapshot, const std::string& message) {
        EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
        EXPECT_EQ(snapshot.creature.error, message);
        EXPECT_FALSE(snapshot.creature.valid);
        EXPECT_TRUE(snapshot.roster.empty());
        EXPECT_TRUE(snapshot.worldName.empty());
        EXPECT_EQ(snapshot.capturedAt, 0);
        EXPECT_TRUE(snapshot.brain.lobes.empty());
    }

    std::atomic<bool> stop{false};
    InspectionRequest request;
    FakeConnection connection;
    World world;
    // Members are initialised in declaration order, so the connection has to be declared before
    // the reader that is built on it. The empty last argument means there is no engine list to ask
    // for, which keeps engine choice out of the fixture's tests.
    EngineReader reader{connection, AnyCatalogue(), GameKind::Creatures3, {}};
};

TEST_F(ReadCycle, ReadsTheSelectedCreatureWithItsBrain) {
    world.roster[0].name = "Alba \xe9t\xe9"; // Windows-1252, not UTF-8
    world.paused = 1;
    AnswerWorld(world);
    request.page = InspectionPage::None;
    request.connections = ConnectionsScope::None;
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    // The default world has edition zero, so a full cycle is two exchanges, discovery and state,
    // with no probes between them.
    ASSERT_EQ(connection.scripts.size(), 2u);
    EXPECT_EQ(connection.scripts[0], DiscoveryScript(std::nullopt));
    const CreatureIdentity alba{"Test World", world.roster[0].moniker, 1001};
    // The state script is bound to the creature and the world tick that discovery reported, and
    // the 3 agrees with the three lobes read below. Both flags are false because no probe has
    // confirmed support.
    EXPECT_EQ(connection.scripts[1], StateScript({alba, 123456}, 3, false, false, {}));
    EXPECT_EQ(snapshot.captured, alba);
    EXPECT_EQ(snapshot.worldName, "Test World");
    EXPECT_EQ(snapshot.gameName, "Docking Station");
    ASSERT_EQ(snapshot.roster.size(), 2u);
    EXPECT_EQ(snapshot.roster[0].identity, alba);
    // The same letter is the single byte E9 in Windows-1252 and the pair C3 A9 in UTF-8, so the
    // names are equal only if the reader converts the engine's bytes instead of taking them as
    // UTF-8.
    EXPECT_EQ(snapshot.roster[0].name, wxString::FromUTF8("Alba \xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(snapshot.roster[1].identity.uniqueId, 1002);
    EXPECT_TRUE(snapshot.creature.valid);
    EXPECT_EQ(snapshot.creature.uniqueId, 1001);
    EXPECT_EQ(snapshot.creature.worldTick, 123456);
    EXPECT_EQ(snapshot.paused, std::optional<bool>(true));
    ASSERT_EQ(snapshot.brain.lobes.size(), 3u);
    EXPECT_EQ(snapshot.brain.lobes[1].token, "l001");
    EXPECT_EQ(snapshot.creature.lobeWinners.size(), 3u);
    ASSERT_TRUE(snapshot.brainSpecification);
    EXPECT_EQ(snapshot.brainSpecification->lobeDumpSizes.size(), 3u);
    EXPECT_GT(snapshot.capturedAt, 0);
    EXPECT_FALSE(snapshot.monitorSupported);
    EXPECT_FALSE(snapshot.pinned);
}

// Under a locale with a decimal comma, number parsing that follows the locale stops at the point,
// so a text such as 0.25 would come back as 0. The neuron input must equal the value in the world
// whatever the process locale is.
TEST_F(ReadCycle, ReadsUnderACommaDecimalLocale) {
    QUORLIN_UNDER_COMMA_LOCALE();
    AnswerWorld(world);
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_FLOAT_EQ(snapshot.brain.lobes[0].neurons[1].input, world.brain.lobes[0].neurons[1].input);
}

// The stop flag is looked at before the first exchange, so a reader that is being shut down does
// not start talking to the engine.
TEST_F(ReadCycle, StopSetOnEntrySendsNothing) {
    stop = true;
    ExpectFailure(Read(), "Stopping engine connection");
    EXPECT_TRUE(connection.scripts.empty());
}

// A zero id or an empty moniker is enough on its own to refuse a pin, as each call spoils just one
// of them. The refusal comes before discovery, so no script is built from an unusable identity.
TEST_F(ReadCycle, AnInvalidPinnedIdentitySendsNothing) {
    ExpectFailure(Read(CreatureIdentity{"Test World", "001-alba", 0}), "Invalid pinned creature identity");
    ExpectFailure(Read(CreatureIdentity{"Test World", "", 1001}), "Invalid pinned creature identity");
    EXPECT_TRUE(connection.scripts.empty());
}

// With two engines the reader cannot pick, so it returns the list with status ChooseEngine and
// sends nothing. That outcome is not remembered: the list is fetched afresh on each call, so the
// count of requests equals the number of the call.
TEST(ReadCycleEngines, TwoRunningEnginesMustBeChosenOnEveryCall) {
    FakeConnection connection;
    int asked = 0;
    EngineReader reader(connection, AnyCatalogue(), GameKind::Creatures3, [&] {
        ++asked;
        return std::vector<EngineChoice>{{0, {}, "Docking Station", "/a"}, {0, {}, "Creatures 3", "/b"}};
    });
    std::atomic<bool> stop{false};
    for (int call = 1; call <= 2; ++call) {
        const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, {});
        EXPECT_EQ(snapshot.status, SnapshotStatus::ChooseEngine);
        EXPECT_EQ(snapshot.creature.error, "Select a C2E engine");
        ASSERT_EQ(snapshot.engines.size(), 2u);
        EXPECT_EQ(snapshot.engines[1].gameName, "Creatures 3");
        EXPECT_EQ(asked, call);
    }
    EXPECT_TRUE(connection.scripts.empty());
}

// A single engine needs no choice. The list is fetched in the first cycle, the second relies on
// that result, and neither snapshot offers engines to choose from.
TEST(ReadCycleEngines, OneRunningEngineIsAskedForOnce) {
    FakeConnection connection;
    int asked = 0;
    EngineReader reader(connection, AnyCatalogue(), GameKind::Creatures3, [&] {
        ++asked;
        return std::vector<EngineChoice>{{0, {}, "Docking Station", "/a"}};
    });
    std::atomic<bool> stop{false};
    World world;
    for (int call = 0; call < 2; ++call) {
        connection.Answer(world.DiscoveryReply());
        connection.Answer(world.StateReply());
        const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, {});
        EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        EXPECT_TRUE(snapshot.engines.empty());
    }
    EXPECT_EQ(asked, 1);
}

// Either setting alone must skip the list. The first round has a fixed port with detection left
// on, the second has no fixed port and detection off.
TEST(ReadCycleEngines, AFixedPortOrNoAutomaticDetectionSkipsTheEngineList) {
    for (const bool fixedPort : {true, false}) {
        FakeConnection connection;
        connection.settings.fixedPort = fixedPort;
        // This comes to the same value as fixedPort, so just one of the two reasons for skipping
        // holds in each round.
        connection.settings.autoDetectGame = !fixedPort ? false : true;
        int asked = 0;
        EngineReader reader(connection, AnyCatalogue(), GameKind::Creatures3, [&] {
            ++asked;
            // Two entries would lead to ChooseEngine if the list were consulted, so getting the
            // transport error "down" instead shows that the reader went straight to discovery.
            return std::vector<EngineChoice>(2);
        });
        std::atomic<bool> stop{false};
        connection.FailTransport("down");
        EXPECT_EQ(reader.Read(stop, std::nullopt, {}).creature.error, "down");
        EXPECT_EQ(asked, 0);
    }
}

TEST(ReadCycleEngines, AStopDuringTheEngineListIsAskedAgain) {
    FakeConnection connection;
    std::atomic<bool> stop{false};
    int asked = 0;
    EngineReader reader(connection, AnyCatalogue(), GameKind::Creatures3, [&] {
        ++asked;
        // Raises the stop flag from inside the callback on the first request only. On the second
        // request the same assignment sets it to false, so that cycle can go on to discovery.
        stop = asked == 1;
        return std::vector<EngineChoice>(1);
    });
    const EngineSnapshot stopped = reader.Read(stop, std::nullopt, {});
    EXPECT_EQ(stopped.creature.error, "Stopping engine connection");
    EXPECT_EQ(stopped.engines.size(), 1u); // what the cycle had stays in a failed snapshot
    // The flag belongs to the caller and is not cleared by a cycle, so it has to be reset before
    // the next read.
    stop = false;
    connection.FailTransport("down");
    reader.Read(stop, std::nullopt, {});
    // A list that was interrupted by a stop does not count as settled, even though it held a
    // single engine. Otherwise the second read would have gone to discovery without asking.
    EXPECT_EQ(asked, 2);
}

// A transport failure in discovery may mean that the engine is gone, so the reader drops its
// earlier result and fetches the list again in the next cycle: two failed reads, two requests. The
// second failure has no text of its own and gets the general message.
TEST(ReadCycleEngines, ADiscoveryTransportFailureAsksForTheEnginesAgain) {
    FakeConnection connection;
    int asked = 0;
    EngineReader reader(connection, AnyCatalogue(), GameKind::Creatures3, [&] {
        ++asked;
        return std::vector<EngineChoice>(1);
    });
    std::atomic<bool> stop{false};
    connection.FailTransport("Engine process has exited");
    EXPECT_EQ(reader.Read(stop, std::nullopt, {}).creature.error, "Engine process has exited");
    connection.FailTransport("");
    EXPECT_EQ(reader.Read(stop, std::nullopt, {}).creature.error, "Engine communication failed");
    EXPECT_EQ(asked, 2);
}

// A non-zero result code marks a rejection, and the reply text then holds the engine's own
// message, which is appended to a fixed prefix.
TEST_F(ReadCycle, TheEngineRejectingDiscoveryGivesItsMessage) {
    connection.Answer("Unknown command: enum", 1);
    ExpectFailure(Read(), "Engine rejected the discovery query: Unknown command: enum");
}

// The reply is complete and well formed, but as long as the buffer. The length alone decides,
// since a reply that reaches the limit cannot be told from one that was cut there.
TEST_F(ReadCycle, ARosterReplyThatFillsSharedMemoryIsRefused) {
    const std::string reply = world.DiscoveryReply();
    connection.capacity = static_cast<std::uint32_t>(reply.size());
    connection.Answer(reply);
    ExpectFailure(Read(), "Creature roster exceeds the engine's shared-memory reply capacity");
}

// The engine's output stream holds one byte less than the buffer and cuts an overflowing reply there,
// without its NUL and with a success result: a reply one byte short of the capacity filled the buffer
// and is refused as too large, not parsed as a malformed one; two bytes short, it is whole.
TEST_F(ReadCycle, AReplyOneByteShortOfTheBufferFilledIt) {
    const std::string reply = world.DiscoveryReply();
    connection.capacity = static_cast<std::uint32_t>(reply.size() + 1);
    connection.Answer(reply);
    ExpectFailure(Read(), "Creature roster exceeds the engine's shared-memory reply capacity");

    const std::string state = world.StateReply();
    // Makes the longer of the two replies one byte short of the capacity, so that one is the reply
    // refused. For lengths of 300 and 500 the capacity is 501, and the 500-byte reply counts as
    // having filled the buffer.
    connection.capacity = static_cast<std::uint32_t>(std::max(reply.size(), state.size()) + 1);
    connection.Answer(world.DiscoveryReply());
    connection.Answer(state);
    const EngineSnapshot cut = Read();
    EXPECT_EQ(cut.creature.error, state.size() > reply.size()
                                      ? "Creature snapshot exceeds the engine's shared-memory reply capacity"
                                      : "Creature roster exceeds the engine's shared-memory reply capacity");

    // One byte more is enough. With the longer reply at 500 bytes the capacity is 502, both
    // replies count as whole and the cycle completes.
    connection.capacity = static_cast<std::uint32_t>(std::max(reply.size(), state.size()) + 2);
    connection.Answer(world.DiscoveryReply());
    connection.Answer(state);
    EXPECT_EQ(Read().status, SnapshotStatus::CreatureData);
}

// The capacity limit belongs to the shared-memory transport. Over a socket both replies are far
// longer than the 10 set here and must still be accepted.
TEST(ReadCycleTcp, TcpHasNoReplyCapacity) {
    FakeConnection connection(CreatureConnection::TransportKind::EngineSocket);
    connection.capacity = 10;
    EngineReader reader(connection, AnyCatalogue(), GameKind::Creatures3, {});
    World world;
    connection.Answer(world.DiscoveryReply());
    connection.Answer(world.StateReply());
    std::atomic<bool> stop{false};
    EXPECT_EQ(reader.Read(stop, std::nullopt, {}).status, SnapshotStatus::CreatureData);
}

TEST_F(ReadCycle, MalformedDiscoveryReplies) {
    using StandinDumps::CountedString;
    // A valid roster entry with moniker 001-a and id 5. The cases below add a second entry or a
    // selection that conflicts with it.
    const std::string entry = "ENTRY|" + CountedString("001-a") + CountedString("A") + "5|";
    const std::string header = world.Header();
    const std::string withCreature = "CREATURE|" + CountedString("001-a") + "5|" + world.Specification();
    struct Case {
        std::string reply;
        std::string message;
    };
    // The first four cases spoil the header: cut after the tag, a flag of 2, a negative number,
    // and one number too few. The next four spoil the roster: moniker 001-a twice, id 5 twice, an
    // empty moniker, an id of zero. Two more end before the roster's end marker is whole. The last
    // five have no selection, one with an empty moniker or zero id, or a creature that the roster
    // does not list.
    const std::vector<Case> cases = {
        {"QLDISC3", "Invalid engine discovery reply"},
        {"QLDISC3|" + CountedString("W") + CountedString("G") + "2|0|1|", "Invalid engine discovery reply"},
        {"QLDISC3|" + CountedString("W") + CountedString("G") + "0|-1|1|", "Invalid engine discovery reply"},
        {"QLDISC3|" + CountedString("W") + CountedString("G") + "0|0|", "Invalid engine discovery reply"},
        {header + entry + "ENTRY|" + CountedString("001-a") + CountedString("B") + "6|ENDROSTER|NONE",
         "Invalid creature roster in discovery reply"},
        {header + entry + "ENTRY|" + CountedString("002-b") + CountedString("B") + "5|ENDROSTER|NONE",
         "Invalid creature roster in discovery reply"},
        {header + "ENTRY|" + CountedString("") + CountedString("B") + "6|ENDROSTER|NONE",
         "Invalid creature roster in discovery reply"},
        {header + "ENTRY|" + CountedString("002-b") + CountedString("B") + "0|ENDROSTER|NONE",
         "Invalid creature roster in discovery reply"},
        {header + entry, "Incomplete creature roster in discovery reply"},
        {header + entry + "ENDROST", "Incomplete creature roster in discovery reply"},
        {header + entry + "ENDROSTER|", "Invalid creature identity in discovery reply"},
        {header + entry + "ENDROSTER|CREATURE|" + CountedString("") + "5|",
         "Invalid creature identity in discovery reply"},
        {header + entry + "ENDROSTER|CREATURE|" + CountedString("001-a") + "0|",
         "Invalid creature identity in discovery reply"},
        {header + entry + "ENDROSTER|CREATURE|" + CountedString("002-b") + "6|" + world.Specification(),
         "Selected creature is missing from discovery roster"},
        {header + "ENDROSTER|" + withCreature, "Selected creature is missing from discovery roster"},
    };
    // Each case must fail while the discovery reply is being read, so one queued answer per round
    // is enough and nothing is left over for the next.
    for (const Case& c : cases) {
        connection.Answer(c.reply);
        const EngineSnapshot snapshot = Read();
        ExpectFailure(snapshot, c.message);
        // Repeats the message check so that a mismatch prints the reply that caused it, which
        // ExpectFailure cannot show.
        EXPECT_EQ(snapshot.creature.error, c.message) << c.reply;
    }
}

// The header is read field by field and the game name is stored as soon as it is known. The 7 that
// follows is not a valid pause flag, so the cycle fails there with the name kept and the pause
// state unset.
TEST_F(ReadCycle, AFailedHeaderKeepsTheGameNameOnceRead) {
    using StandinDumps::CountedString;
    connection.Answer("QLDISC3|" + CountedString("W") + CountedString("Creatures 3") + "7|");
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.creature.error, "Invalid engine discovery reply");
    EXPECT_EQ(snapshot.gameName, "Creatures 3");
    EXPECT_FALSE(snapshot.paused);
}

// Having no selection is a regular outcome, not a failure. The snapshot keeps its roster, world
// name and capture time, and the cycle ends after discovery because there is no creature to read.
TEST_F(ReadCycle, NoCreatureSelected) {
    world.selected.reset();
    connection.Answer(world.DiscoveryReply());
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(snapshot.creature.error, "No creature selected");
    EXPECT_EQ(snapshot.roster.size(), 2u);
    EXPECT_EQ(snapshot.worldName, "Test World");
    EXPECT_GT(snapshot.capturedAt, 0);
    EXPECT_EQ(connection.scripts.size(), 1u);
}

// A roster without entries is valid as long as no creature is selected. The same empty roster
// followed by a creature is refused as a selection missing from the roster.
TEST_F(ReadCycle, AnEmptyWorldHasAnEmptyRoster) {
    world.roster.clear();
    world.selected.reset();
    connection.Answer(world.DiscoveryReply());
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::NoCreature);
    EXPECT_TRUE(snapshot.roster.empty());
}

// Shares the NoCreature status with an empty selection but has its own message, and returns the
// pin so that the caller can tell which creature was sought. The pin is part of the discovery
// script, so it is the engine that looks for the creature.
TEST_F(ReadCycle, APinnedCreatureThatIsGoneIsUnavailable) {
    world.selected.reset();
    connection.Answer(world.DiscoveryReply());
    const CreatureIdentity pinned{"Test World", world.roster[1].moniker, 1002};
    const EngineSnapshot snapshot = Read(pinned);
    EXPECT_EQ(snapshot.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(snapshot.creature.error, "Pinned creature unavailable");
    EXPECT_EQ(snapshot.pinned, pinned);
    EXPECT_EQ(connection.scripts[0], DiscoveryScript(pinned));
}

TEST_F(ReadCycle, APinnedCreatureIsReadAndMustBeTheOneDiscovered) {
    // The selection is a zero-based index into the roster, so 1 is the second creature, whose id
    // is 1002.
    world.selected = 1;
    AnswerWorld(world);
    const CreatureIdentity bert{"Test World", world.roster[1].moniker, 1002};
    const EngineSnapshot snapshot = Read(bert);
    EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(snapshot.captured, bert);
    EXPECT_EQ(snapshot.pinned, bert);

    connection.Answer(world.DiscoveryReply());
    // Moniker and id agree with what discovery found and only the world name differs, which is
    // enough to refuse the pin. The cycle ends before the state script, so only a discovery reply
    // is queued.
    ExpectFailure(Read(CreatureIdentity{"Other World", world.roster[1].moniker, 1002}),
                  "Pinned creature identity does not match discovery");
}

TEST_F(ReadCycle, NoneFollowedByACreatureReadsThatCreature) {
    std::string reply = world.DiscoveryReply();
    // The reply now has NONE directly before CREATURE|. NONE means no selection only when no
    // creature record follows it.
    reply.insert(reply.find("CREATURE|"), "NONE");
    connection.Answer(reply);
    connection.Answer(world.StateReply());
    EXPECT_EQ(Read().status, SnapshotStatus::CreatureData);
}

// Cuts three bytes off the end of the brain specification. The wording comes from the parser, so
// the test asks only for some message and for the state script not to be sent.
TEST_F(ReadCycle, ABadSpecificationGivesTheParsersMessage) {
    std::string reply = world.DiscoveryReply();
    reply.resize(reply.size() - 3);
    connection.Answer(reply);
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_FALSE(snapshot.creature.error.empty());
    EXPECT_EQ(connection.scripts.size(), 1u);
}

TEST_F(ReadCycle, ABrainBeyondTheSharedMemoryCapacityIsRefusedBeforeTheStateScript) {
    world.brain = StandinDumps::MakeSampleBrain(2, 200, 0);
    // The size of the lobe dumps follows from the specification in the discovery reply, so the
    // reader can work out the reply's length before asking for it. The capacity is set one byte
    // below this sum and still has room for the discovery reply.
    const std::uint64_t lobes = StandinDumps::FullLobeDumpSize(world.version, 100) * 2 + 18;
    connection.Answer(world.DiscoveryReply());
    connection.capacity = static_cast<std::uint32_t>(lobes - 1);
    ExpectFailure(Read(), "Brain snapshot exceeds the engine's shared-memory reply capacity");
    EXPECT_EQ(connection.scripts.size(), 1u);
}

// The loader is called after discovery, with the world and game names taken from the reply. If it
// returns null the cycle fails, yet the snapshot still carries a non-null catalogue pointer.
TEST_F(ReadCycle, AMissingCatalogueEndsTheCycle) {
    std::string worldAsked;
    std::string gameAsked;
    EngineReader noCatalogue(connection,
                             [&](const std::string& w, const std::string& g) {
                                 worldAsked = w;
                                 gameAsked = g;
                                 return std::shared_ptr<const Catalogue>();
                             },
                             GameKind::Creatures3, {});
    connection.Answer(world.DiscoveryReply());
    const EngineSnapshot snapshot = noCatalogue.Read(stop, std::nullopt, request);
    ExpectFailure(snapshot, "Unable to load engine catalogue");
    EXPECT_TRUE(snapshot.catalogue);
    EXPECT_EQ(worldAsked, "Test World");
    EXPECT_EQ(gameAsked, "Docking Station");
}

// Edition zero is taken as having neither capability, so the reader goes from discovery to the
// state script, and that script must not contain the command the probe would have tested.
TEST_F(ReadCycle, CommunityEditionZeroRunsNoProbes) {
    AnswerWorld(world);
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData);
    EXPECT_EQ(connection.scripts.size(), 2u);
    EXPECT_FALSE(snapshot.monitorSupported);
    EXPECT_FALSE(Contains(connection.scripts[1], "outv invo"));
}

// The probe answers are kept between cycles for as long as edition, world and engine appear
// unchanged. A world tick lower than the last one cannot come from the same running world, so it
// discards them.
TEST_F(ReadCycle, ProbesRunOncePerWorldAndAgainWhenTheTickGoesDown) {
    request.monitor.recordEvents = false; // no monitor read: these count the other exchanges
    world.communityVersion = 6;
    const GuardIdentity guard{{"Test World", world.roster[0].moniker, 1001}, 123456};
    AnswerWorld(world);
    EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    // Four exchanges in a fixed order: discovery, the invo probe, the monitor probe, the state.
    // All but the first carry the guard with the creature and tick from discovery.
    ASSERT_EQ(connection.scripts.size(), 4u);
    EXPECT_EQ(connection.scripts[1], InvoProbeScript(guard));
    EXPECT_EQ(connection.scripts[2], MonitorProbeScript(guard));
    EXPECT_EQ(connection.scripts[3], StateScript(guard, 3, true, true, {}));
    EXPECT_TRUE(snapshot.monitorSupported);

    // The same world later: the answers hold.
    world.worldTick += 10;
    // Only discovery and state are queued. A tick that has risen by 10 keeps the answers, and a
    // repeated probe would consume the state reply.
    connection.Answer(world.DiscoveryReply());
    connection.Answer(world.StateReply());
    snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData);
    EXPECT_EQ(connection.scripts.size(), 6u);
    EXPECT_TRUE(snapshot.monitorSupported);

    // A reloaded world: its tick went down.
    world.worldTick = 100;
    AnswerWorld(world);
    EXPECT_EQ(Read().status, SnapshotStatus::CreatureData);
    ASSERT_EQ(connection.scripts.size(), 10u);
    // After four and two exchanges the third cycle starts at index 6 with discovery, so index 7 is
    // its first probe. Its guard holds the new tick of 100, not the one from the earlier cycles.
    EXPECT_EQ(connection.scripts[7], InvoProbeScript({guard.creature, 100}));
}

// First only the edition changes, then only the world name, and each must bring the probes back.
// Three cycles of four exchanges make 12, and an empty queue shows that every reply was consumed.
TEST_F(ReadCycle, ProbesRunAgainForAnotherWorldOrEngine) {
    request.monitor.recordEvents = false; // no monitor read: these count the other exchanges
    world.communityVersion = 1;
    AnswerWorld(world);
    EXPECT_EQ(Read().status, SnapshotStatus::CreatureData);
    world.communityVersion = 2;
    AnswerWorld(world);
    EXPECT_EQ(Read().status, SnapshotStatus::CreatureData);
    world.worldName = "Other";
    AnswerWorld(world);
    EXPECT_EQ(Read().status, SnapshotStatus::CreatureData);
    EXPECT_EQ(connection.scripts.size(), 12u);
    EXPECT_EQ(connection.Pending(), 0u);
}

TEST_F(ReadCycle, UnexpectedProbeAnswersOnlyTurnTheCapabilityOff) {
    world.communityVersion = 3;
    // Pairs of answers to the invo and monitor probes. They fail through values that are not
    // accepted, extra text after the end marker, a wrong tag or an error text. None of them may
    // end the cycle.
    const std::vector<std::pair<std::string, std::string>> answers = {
        {"QLCAP1|8|END", "QLMONCAP1|1|END!"},
        {"QLCAP1|-2|END", "QLMONCAP1|-1|END"},
        {"Unknown command: invo", "QLMONCAP|1|END"},
    };
    for (const auto& [invo, monitor] : answers) {
        world.worldName += "x"; // probes again each time
        connection.Answer(world.DiscoveryReply());
        connection.Answer(invo);
        connection.Answer(monitor);
        connection.Answer(world.StateReply());
        const EngineSnapshot snapshot = Read();
        EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        EXPECT_FALSE(snapshot.monitorSupported);
        // Without the capability the state script writes the constant 0|-1| in place of a value
        // asked of the engine.
        EXPECT_TRUE(Contains(connection.scripts.back(), "outs \"0|-1|\"")) << invo;
    }
    // A CAOS error in the probe is a non-zero result code.
    world.worldName += "x";
    connection.Answer(world.DiscoveryReply());
    // Both texts are well formed, and it is the result code of 1 alone that makes them count as no
    // support.
    connection.Answer("QLCAP1|3|END", 1);
    connection.Answer("QLMONCAP1|3|END", 1);
    connection.Answer(world.StateReply());
    EXPECT_FALSE(Read().monitorSupported);
    EXPECT_TRUE(Contains(connection.scripts.back(), "outs \"0|-1|\""));
}

// Unlike an unexpected answer, a changed creature or a transport failure ends the cycle, at either
// of the two probes.
TEST_F(ReadCycle, ProbeFailuresEndTheCycleAndAreProbedAgain) {
    world.communityVersion = 1;
    connection.Answer(world.DiscoveryReply());
    connection.Answer("QLCHANGED1");
    ExpectFailure(Read(), "Creature or world changed while probing engine support");

    connection.Answer(world.DiscoveryReply());
    connection.Answer("QLCAP1|1|END");
    connection.Answer("QLCHANGED1");
    ExpectFailure(Read(), "Creature or world changed while probing engine support");

    connection.Answer(world.DiscoveryReply());
    connection.FailTransport("Timeout waiting for response");
    ExpectFailure(Read(), "Timeout waiting for response");

    connection.Answer(world.DiscoveryReply());
    connection.Answer("QLCAP1|1|END");
    connection.FailTransport("");
    ExpectFailure(Read(), "Engine communication failed");

    // The last failed cycle had an accepted answer to its first probe. This one queues both probe
    // replies again and must use them all, so a half-finished round of probes is not kept.
    AnswerWorld(world);
    EXPECT_EQ(Read().status, SnapshotStatus::CreatureData);
    EXPECT_EQ(connection.Pending(), 0u);
}

TEST_F(ReadCycle, AStopBetweenTheProbesEndsTheCycle) {
    world.communityVersion = 1;
    connection.Answer(world.DiscoveryReply());
    connection.Answer("QLCAP1|1|END");
    // Sets the flag right after the second exchange, the invo probe. The monitor probe must then
    // not be sent, which leaves the number of scripts at two.
    connection.afterExecute = [&](std::size_t sent) { stop = sent == 2; };
    ExpectFailure(Read(), "Stopping engine connection");
    EXPECT_EQ(connection.scripts.size(), 2u);
}

// The discovery reply has already arrived when the flag goes up. The cycle still fails, but the
// game name and pause state from that reply stay in the snapshot.
TEST_F(ReadCycle, AStopAfterDiscoveryEndsTheCycle) {
    connection.Answer(world.DiscoveryReply());
    connection.afterExecute = [&](std::size_t) { stop = true; };
    const EngineSnapshot snapshot = Read();
    ExpectFailure(snapshot, "Stopping engine connection");
    EXPECT_EQ(snapshot.gameName, "Docking Station");
    EXPECT_EQ(snapshot.paused, std::optional<bool>(false));
}

TEST_F(ReadCycle, StateScriptFailures) {
    const std::string good = world.StateReply();
    const std::size_t lobeBytes = StandinDumps::WriteLobeBatch(world.brain, world.version).size();
    // Each of these three states differs from the discovered one in a single field: moniker, id or
    // world tick. A tick just one lower is enough for a mismatch.
    StandinDumps::CreatureState otherMoniker = world.State();
    otherMoniker.moniker = "003-carl";
    StandinDumps::CreatureState otherId = world.State();
    otherId.agent = 1003;
    StandinDumps::CreatureState earlier = world.State();
    earlier.worldTick = world.worldTick - 1;
    // Counting from the end, the reply holds a 10-byte tail, the lobe batch and, directly before
    // that, the 8 bytes of the core's end marker. This offset is where that marker starts.
    std::string cutCore = good;
    cutCore.erase(good.size() - 10 - lobeBytes - 8, 8); // "ENDCORE|" gone
    struct Case {
        std::string reply;
        int status;
        std::string message;
    };
    // A complete reply with result code 2 is refused, as is one that lacks its last byte. The
    // reply that starts five bytes into the lobe batch has an intact end but too few bytes: for a
    // batch of 100, only 95 remain before the 10-byte tail.
    const std::vector<Case> cases = {
        {"QLCHANGED1", 0, "Creature or world changed while refreshing"},
        {"Script error in brn: dmpl", 1, "Incomplete or rejected creature snapshot"},
        {good, 2, "Incomplete or rejected creature snapshot"},
        {good.substr(0, good.size() - 1), 0, "Incomplete or rejected creature snapshot"},
        {"ENDQLSNAP", 0, "Incomplete or rejected creature snapshot"},
        {good.substr(good.size() - 10 - lobeBytes + 5), 0, "Incomplete brain lobe batch"},
        {world.StateReply(otherMoniker), 0, "Creature snapshot identity does not match discovery"},
        {world.StateReply(otherId), 0, "Creature snapshot identity does not match discovery"},
        {world.StateReply(earlier), 0, "Creature snapshot identity does not match discovery"},
    };
    for (const Case& c : cases) {
        connection.Answer(world.DiscoveryReply());
        connection.Answer(c.reply, c.status);
        const EngineSnapshot snapshot = Read();
        ExpectFailure(snapshot, c.message);
        EXPECT_EQ(snapshot.creature.error, c.message) << c.reply.substr(0, 40);
        EXPECT_EQ(snapshot.gameName, "Docking Station");
    }
    connection.Answer(world.DiscoveryReply());
    connection.Answer(cutCore);
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_FALSE(snapshot.creature.error.empty());
}

// The capacity applies to both replies of the cycle. Discovery is short enough to pass, so the
// failure names the creature snapshot and not the roster.
TEST_F(ReadCycle, AStateReplyThatFillsSharedMemoryIsRefused) {
    const std::string state = world.StateReply();
    connection.capacity = static_cast<std::uint32_t>(state.size());
    connection.Answer(world.DiscoveryReply());
    connection.Answer(state);
    ExpectFailure(Read(), "Creature snapshot exceeds the engine's shared-memory reply capacity");
}

// The damage is in the last lobe, after the ones before it could already have been parsed. The
// snapshot must still have no lobes, so a partly read brain is never passed on.
TEST_F(ReadCycle, ABrokenLobeDumpGivesTheParsersMessage) {
    std::string state = world.StateReply();
    state[state.size() - 10 - 3] = 'X'; // inside the last lobe's trailer
    connection.Answer(world.DiscoveryReply());
    connection.Answer(state);
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_FALSE(snapshot.creature.error.empty());
    EXPECT_TRUE(snapshot.brain.lobes.empty());
}

// A reply cut short or a lost connection may mean that another engine now answers, so the probe
// answers are dropped. The script reporting a changed creature is a sound reply from the same
// engine, so they are kept.
TEST_F(ReadCycle, StateFailuresThatMayHideAnEngineChangeProbeAgain) {
    request.monitor.recordEvents = false; // no monitor read: these count the other exchanges
    world.communityVersion = 1;
    AnswerWorld(world);
    ASSERT_EQ(Read().status, SnapshotStatus::CreatureData);

    connection.Answer(world.DiscoveryReply());
    connection.Answer("cut", 0);
    ExpectFailure(Read(), "Incomplete or rejected creature snapshot");
    connection.Answer(world.DiscoveryReply());
    connection.FailTransport("Engine process has exited");
    ExpectFailure(Read(), "Engine process has exited");
    // Each of those leaves the next cycle to probe again.
    AnswerWorld(world);
    EXPECT_EQ(Read().status, SnapshotStatus::CreatureData);
    EXPECT_EQ(connection.Pending(), 0u);
    // Four exchanges for the first cycle, two for each of the failed ones, and four again because
    // the probes were repeated.
    EXPECT_EQ(connection.scripts.size(), 4u + 2u + 2u + 4u);

    // A changed creature does not.
    connection.Answer(world.DiscoveryReply());
    connection.Answer("QLCHANGED1");
    ExpectFailure(Read(), "Creature or world changed while refreshing");
    // No probe replies are queued here. If the changed creature had discarded the answers, the
    // first probe would have consumed the state reply.
    connection.Answer(world.DiscoveryReply());
    connection.Answer(world.StateReply());
    EXPECT_EQ(Read().status, SnapshotStatus::CreatureData);
    EXPECT_EQ(connection.Pending(), 0u);
}

// A brain without lobes is valid. The state script then leaves out the dump command, and the
// reader accepts a reply that has no lobe data.
TEST_F(ReadCycle, ANormOfZeroLobesReadsAnEmptyBrain) {
    world.brain = StandinDumps::Brain{};
    AnswerWorld(world);
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_TRUE(snapshot.brain.lobes.empty());
    EXPECT_FALSE(Contains(connection.scripts[1], "brn: dmpl"));
}

// Whatever the engine sends, the cycle ends in a snapshot: every cut of the discovery and state replies
// fails with a message, within the reply's bytes (the sanitizer build checks the latter).
TEST_F(ReadCycle, EveryCutOfTheRepliesFailsCleanly) {
    const std::string discovery = world.DiscoveryReply();
    // Tries every proper prefix, from the empty reply up to one byte short of the whole.
    for (std::size_t length = 0; length < discovery.size(); ++length) {
        connection.Answer(discovery.substr(0, length));
        // Queued although a cut discovery should not get this far: if one were taken as complete,
        // the cycle would reach CreatureData and the check below would catch it.
        connection.Answer(world.StateReply());
        const EngineSnapshot snapshot = Read();
        ASSERT_NE(snapshot.status, SnapshotStatus::CreatureData) << length;
        ASSERT_FALSE(snapshot.creature.error.empty()) << length;
        // A cycle that fails in discovery leaves the state reply unread. It has to be removed, or
        // the next round would receive it as its discovery reply.
        while (connection.Pending() > 0) {
            std::string reply;
            int status = 0;
            connection.Execute("drain", reply, status);
        }
    }
    const std::string state = world.StateReply();
    for (std::size_t length = 0; length < state.size(); ++length) {
        connection.Answer(discovery);
        connection.Answer(state.substr(0, length));
        const EngineSnapshot snapshot = Read();
        ASSERT_EQ(snapshot.status, SnapshotStatus::RefreshFailed) << length;
        ASSERT_FALSE(snapshot.creature.error.empty()) << length;
    }
}

// The stop makes the cycle fail at its earliest point, and even then the snapshot must say which
// request it belongs to.
TEST_F(ReadCycle, TheRequestTravelsInTheSnapshot) {
    request.monitor.recordEvents = false;
    request.lobes = {1, 2};
    stop = true;
    EXPECT_EQ(Read().inspection.request, request);
}

// No read has run, so monitor support has not been established. Switching recording on, off and on
// again, and then closing the session, must all pass without an exchange.
TEST(ReadCycleMonitor, WithoutMonitorSupportReadMonitorOnlySendsNothing) {
    FakeConnection connection;
    EngineReader reader(connection, AnyCatalogue(), GameKind::Creatures3, {});
    InspectionRequest request;
    for (const bool wanted : {true, false, true}) {
        request.monitor.recordEvents = wanted;
        reader.ReadMonitorOnly(request);
    }
    reader.CloseMonitorSession();
    EXPECT_TRUE(connection.scripts.empty());
}

// Before any exchange the connection has no error text, so the general message is used. After a
// failed one, the connection's own text is returned unchanged.
TEST(ReaderTransportErrorText, TheConnectionsMessageOrAPlainOne) {
    FakeConnection connection;
    EXPECT_EQ(EngineReader::TransportErrorText(connection), "Engine communication failed");
    std::string reply;
    int status = 0;
    connection.FailTransport("Failed to acquire mutex");
    connection.Execute("x", reply, status);
    EXPECT_EQ(EngineReader::TransportErrorText(connection), "Failed to acquire mutex");
}

} // namespace
