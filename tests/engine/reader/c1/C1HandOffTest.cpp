// The engine reader hands a Creatures 1 target to the Creatures 1 reader: its read cycle, the event poll
// between reads and every command, against the stand-in game as a separate process; pause and step it
// answers itself, since Creatures 1 has no CAOS command for them.

#include "engine/reader/EngineReader.h"

#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/reader/RecordingConnection.h"
#include "labels/Catalogue.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(C1HandOff, EveryCallForCreatures1GoesToItsReader) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, 0, {"--classic-tick-ms", "0"})) << standin.Error();
    CreatureConnection::C1C2SocketConnection socket;
    CreatureConnection::ConnectionSettings settings;
    settings.port = standin.Port();
    settings.fixedPort = true;
    settings.classicGame = GameKind::Creatures1;
    socket.SetSettings(settings);
    ReaderTest::RecordingConnection connection(socket);

    std::atomic<bool> stop{false};
    {
        // The Creatures 1 reader keeps its own catalogue: the loader is never asked.
        bool loaderAsked = false;
        EngineReader reader(connection,
                            [&](const std::string&, const std::string&) {
                                loaderAsked = true;
                                return std::make_shared<const Catalogue>();
                            },
                            GameKind::Creatures1, {});
        const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, InspectionRequest{});
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        EXPECT_EQ(snapshot.game, GameKind::Creatures1);
        EXPECT_EQ(snapshot.brain.lobes.size(), 9u);
        EXPECT_EQ(snapshot.catalogue->Sections().count("C1 Metadata"), 1u);
        EXPECT_FALSE(loaderAsked);

        EngineCommand command;
        command.kind = CommandKind::SetChemical;
        command.creature = *snapshot.captured;
        command.chemical = 9;
        command.value = 42;
        std::string error;
        EXPECT_TRUE(reader.Execute(command, error)) << error;

        EXPECT_FALSE(reader.PauseOrStep(GameControl::Step, error));
        EXPECT_EQ(error, "Creatures 1 has no CAOS command to pause or step the simulation");

        InspectionRequest request;
        reader.ReadMonitorOnly(request);
        request.classic.recordEvents = false;
        reader.ReadMonitorOnly(request);
        EXPECT_EQ(connection.CountHolding("QLC1EVT1"), 1u);
    }
    // The Creatures 1 reader went with the engine reader and switched the monitor off.
    EXPECT_EQ(connection.CountHolding("QLC1MONITOROFF"), 1u);
}

} // namespace
