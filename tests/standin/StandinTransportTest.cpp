// The stand-in as a program: its world served over shared memory and TCP, read with the engine's
// transports, with the world fault knobs and a small shared-memory capacity.

#include "common/StandinProcess.h"
#include "standin/ReaderScripts.h"
#include "standin/ReplyChecks.h"

#include "engine/connection/SharedMemoryConnection.h"
#include "engine/connection/SocketConnection.h"
#include "platform/NamedObjects.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using namespace StandinTest;
using CreatureConnection::ConnectionSettings;
using QuorlinTest::StandinProcess;

// What one script gave back. The status starts at -1, so one that was never written can't pass for
// the 0 of a success.
struct Exchange {
    bool ok = false;
    std::string reply;
    int status = -1;
    std::string message;
};

// Works through the common interface, so the same script can go over either transport. The message
// is fetched on success too, and callers print it only when an assertion fails.
Exchange Send(CreatureConnection::IConnection& connection, const std::string& script) {
    Exchange result;
    result.ok = connection.Execute(script, result.reply, result.status);
    result.message = connection.LastError().message;
    return result;
}

// Starts from default settings and replaces whatever the connection had, so a second call points
// the same connection at another game. Detection is off because the test names the game it
// started.
void UseGame(CreatureConnection::SharedMemoryConnection& connection, const std::string& game) {
    ConnectionSettings settings;
    settings.serverName = game;
    settings.autoDetectGame = false;
    settings.prefixExecute = true;
    connection.SetSettings(settings);
}

// Changes the port alone and keeps the connection's other settings.
void UsePort(CreatureConnection::SocketConnection& connection, int port) {
    ConnectionSettings settings = connection.GetSettings();
    settings.port = port;
    connection.SetSettings(settings);
}

// One read cycle's discovery and state script; the state reply parses end to end.
void ReadOnce(CreatureConnection::IConnection& connection) {
    // A failed ASSERT leaves this helper but not the test that called it, so a caller goes on to
    // its next step.
    const Exchange discovery = Send(connection, DiscoveryScript());
    ASSERT_TRUE(discovery.ok) << discovery.message;
    ASSERT_EQ(discovery.status, 0) << discovery.reply;
    Discovery parsed;
    std::string error;
    ASSERT_TRUE(ParseDiscovery(discovery.reply, parsed, error))
        << error << discovery.message << discovery.reply;
    ASSERT_EQ(parsed.roster.size(), 3u);
    const Identity creature{parsed.world, parsed.moniker, parsed.unid, parsed.tick};
    // The script and the parser must get the same list in the same order, since the parser finds
    // each tract's length by its index.
    const std::vector<int> tracts = {1, 2};
    const Exchange state = Send(connection, StateScript(creature, 15, false, false, tracts));
    ASSERT_TRUE(state.ok) << state.message;
    ASSERT_EQ(state.status, 0) << state.reply;
    StateReply parts;
    ASSERT_TRUE(ParseStateReply(state.reply, parsed.specification, tracts, parts, error)) << error;
    // The parser adds one lobe for each size in the specification, so this also checks the
    // specification that discovery returned.
    EXPECT_EQ(parts.lobes.size(), 15u);
}

// Both transports read the same running process, one after the other.
TEST(StandinTransport, ServesTheWorldOverSharedMemoryAndTcp) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start()) << standin.Error();
    CreatureConnection::SharedMemoryConnection shared;
    UseGame(shared, standin.GameName());
    ReadOnce(shared);
    CreatureConnection::SocketConnection socket;
    UsePort(socket, standin.Port());
    ReadOnce(socket);
}

TEST(StandinTransport, TheWorldRunsOnBetweenScripts) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--tick-ms", "5", "--no-tcp"}))) << standin.Error();
    CreatureConnection::SharedMemoryConnection connection;
    UseGame(connection, standin.GameName());
    const Exchange first = Send(connection, "outv wtik");
    ASSERT_TRUE(first.ok) << first.message;
    Exchange later;
    // Polls until the tick differs, with up to 500 waits of 10 ms, so a slow machine gets about
    // five seconds and a fast one leaves early.
    for (int i = 0; i < 500; ++i) {
        later = Send(connection, "outv wtik");
        if (later.reply != first.reply) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The loop stops on any difference, so the order is checked here. If the world stood still,
    // both values are equal and this fails.
    EXPECT_GT(std::stoi(later.reply), std::stoi(first.reply));
}

TEST(StandinTransport, ErrorsHaveANonZeroResultOverSharedMemory) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--paused"}))) << standin.Error();
    CreatureConnection::SharedMemoryConnection shared;
    UseGame(shared, standin.GameName());
    const Exchange error = Send(shared, "outs \"partial\" dde: putv 1");
    // The exchange itself succeeds even though the script fails; the failure shows in the status.
    ASSERT_TRUE(error.ok);
    EXPECT_NE(error.status, 0);
    // A find at position 0 is a prefix test: the reply must begin with the error, so the text
    // written before it must not come first.
    EXPECT_EQ(error.reply.rfind("Unknown command: dde: putv", 0), 0u) << error.reply;
    // TCP has no result code: the reply is the error text.
    CreatureConnection::SocketConnection socket;
    UsePort(socket, standin.Port());
    EXPECT_EQ(Send(socket, "outs \"partial\" dde: putv 1").reply.rfind("Unknown command: dde: putv", 0), 0u);
}

TEST(StandinTransport, SelectedCreatureRemovedBetweenDiscoveryAndState) {
    StandinProcess standin;
    // The fault is tied to the discovery marker: the first discovery still lists the creature, and
    // it is gone by the time the state script runs.
    ASSERT_TRUE(standin.Start(
        QuorlinTest::StandinWith({"--paused", "--world-fault", "remove", "--fault-marker", "QLDISC3|"})))
        << standin.Error();
    CreatureConnection::SharedMemoryConnection connection;
    UseGame(connection, standin.GameName());
    Discovery parsed;
    std::string error;
    ASSERT_TRUE(ParseDiscovery(Send(connection, DiscoveryScript()).reply, parsed, error)) << error;
    const Identity creature{parsed.world, parsed.moniker, parsed.unid, parsed.tick};
    // The state script names a creature that no longer exists, and the whole reply is this one
    // word instead of a snapshot.
    EXPECT_EQ(Send(connection, StateScript(creature, 15, false, false)).reply, "QLCHANGED1");
    Discovery again;
    // Passes the earlier creature along, yet nothing is selected in its place: the result is NONE
    // although two others remain in the roster.
    ASSERT_TRUE(ParseDiscovery(Send(connection, DiscoveryScript(&creature)).reply, again, error)) << error;
    EXPECT_TRUE(again.none);
    EXPECT_EQ(again.roster.size(), 2u);
}

// As the engine's output stream, which holds one byte less than the shared buffer: a reply that
// overflows it is cut at capacity - 1 bytes, without its NUL, and reported as a success; one that fits
// is whole.
TEST(StandinTransport, AnOverflowingReplyIsCutOneByteShortOfTheBuffer) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--capacity", "16384", "--no-tcp"})))
        << standin.Error();
    CreatureConnection::SharedMemoryConnection connection;
    UseGame(connection, standin.GameName());
    // The buffer itself, to read the length the engine wrote: a whole reply counts its NUL.
    Platform::SharedMemory buffer;
    // A second, read-only view of the memory the connection uses, opened once the process has
    // created it.
    ASSERT_TRUE(buffer.Open(standin.GameName() + "_mem", Platform::SharedMemory::Access::ReadOnly));
    struct Case {
        std::size_t length; // of the text the script writes
        std::size_t delivered;
        std::uint32_t lengthField;
    };
    // With 16384 bytes, at most 16383 of text are delivered. 16383 characters and their NUL fill
    // the buffer, so the length is 16384; one character more is cut to 16383 with no NUL counted.
    // The length 16383 therefore occurs both for a whole reply of 16382 and for a cut one.
    const Case cases[] = {
        {16382, 16382, 16383}, {16383, 16383, 16384}, {16384, 16383, 16383}, {20000, 16383, 16383}};
    for (const Case& c : cases) {
        const Exchange reply = Send(connection, "reps " + std::to_string(c.length) + " outs \"x\" repe");
        ASSERT_TRUE(reply.ok) << reply.message;
        EXPECT_EQ(reply.reply, std::string(c.delivered, 'x')) << c.length;
        EXPECT_EQ(reply.status, 0) << c.length;
        std::uint32_t written = 0;
        // The length is a 4-byte field at offset 12. It must be read before the next script, whose
        // reply overwrites it.
        std::memcpy(&written, buffer.Data() + 12, 4);
        EXPECT_EQ(written, c.lengthField) << c.length;
    }
}

TEST(StandinTransport, GarbageAndNoSelection) {
    StandinProcess garbage;
    ASSERT_TRUE(garbage.Start(QuorlinTest::StandinWith({"--fault", "garbage"}))) << garbage.Error();
    CreatureConnection::SharedMemoryConnection shared;
    UseGame(shared, garbage.GameName());
    Discovery parsed;
    std::string error;
    const Exchange overShared = Send(shared, DiscoveryScript());
    // Garbage is a fault of the content, not of the transport, so the call still succeeds and only
    // the parser refuses the reply.
    ASSERT_TRUE(overShared.ok) << overShared.message;
    EXPECT_FALSE(ParseDiscovery(overShared.reply, parsed, error));
    // The reply holds a NUL byte, so it also shows that the transport doesn't end the text at the
    // first one.
    EXPECT_NE(overShared.reply.find('\0'), std::string::npos);
    CreatureConnection::SocketConnection socket;
    UsePort(socket, garbage.Port());
    // Both transports must deliver the same bytes, NUL included.
    EXPECT_EQ(Send(socket, DiscoveryScript()).reply, overShared.reply);

    StandinProcess unselected;
    ASSERT_TRUE(unselected.Start(QuorlinTest::StandinWith({"--no-selection", "--no-tcp"})))
        << unselected.Error();
    // Moves the existing connection from the first process, which is still running, to the second.
    UseGame(shared, unselected.GameName());
    Discovery none;
    ASSERT_TRUE(ParseDiscovery(Send(shared, DiscoveryScript()).reply, none, error)) << error;
    EXPECT_TRUE(none.none);
    // No selection doesn't mean an empty world: all three creatures are still listed.
    EXPECT_EQ(none.roster.size(), 3u);
}

TEST(StandinTransport, RejectsBadWorldOptions) {
    // Each case holds one option, so a refusal can be traced to it. "--dump-sizes" comes without a
    // value, and "--creatures" is tried with a non-number and with 101.
    const std::vector<std::vector<std::string>> bad = {
        {"--brain", "huge"},  {"--dump-version", "2.0"}, {"--world-fault", "explode"}, {"--fault-after", "0"},
        {"--creatures", "x"}, {"--dump-sizes"},          {"--creatures", "101"},
    };
    for (const auto& arguments : bad) {
        StandinProcess standin;
        QuorlinTest::StandinOptions options = QuorlinTest::StandinWith(arguments);
        options.readyTimeoutMs = 3000;
        // The output names the option but not its value, so the two "--creatures" cases look alike
        // when they fail.
        EXPECT_FALSE(standin.Start(options)) << arguments[0];
    }
}

} // namespace
