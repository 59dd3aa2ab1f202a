#pragma once
// Helpers of the Creatures 2 reader's tests: the stand-in's Creatures 2 socket as a separate process, a
// socket connection fixed to it, a look at what the stand-in's world did (its WORLD verb), and the
// identity of the creature selected in the game, read through the reader's own macro execution.

#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/reader/RecordingConnection.h"
#include "engine/reader/c2/C2Reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace C2Test {

// Starts the stand-in as Creatures 2 of `build` on a free port, with a slow world clock so that ticks do
// not move under a test unless it asks them to.
inline bool StartC2(QuorlinTest::StandinProcess& process, int build, std::vector<std::string> extra = {},
                    int port = 0) {
    std::vector<std::string> arguments = {"--classic-build", std::to_string(build), "--classic-tick-ms", "0"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return ClassicTest::StartClassic(process, 2, port, arguments);
}

inline CreatureConnection::ConnectionSettings FixedSocket(int port) {
    return ClassicTest::FixedPortSettings(port, GameKind::Creatures2, 3000, 500);
}

// One SFC-CAOS/1 exchange, its body; fails the test when there is no reply.
inline std::string Ask(int port, const std::string& verb, const std::string& body = "") {
    std::string raw;
    std::string error;
    bool reached = false;
    EXPECT_TRUE(CreatureConnection::SendSfcCaosRequest(
        port, CreatureConnection::BuildSfcCaosRequest(verb, body, GameKind::None), 1000, 3000, raw, error,
        reached))
        << error;
    CreatureConnection::SfcCaosReply reply;
    EXPECT_TRUE(CreatureConnection::ParseSfcCaosReply(raw, reply, error)) << error;
    return reply.body;
}

// The stand-in's WORLD lines as key and value.
inline std::map<std::string, std::string> WorldState(int port) {
    std::map<std::string, std::string> fields;
    for (const auto& [key, value] : CreatureConnection::SplitInfoFields(Ask(port, "WORLD"))) {
        fields[key] = value;
    }
    return fields;
}

// A socket connection to a stand-in and a reader over it that keeps every macro it sent.
struct SocketReader {
    explicit SocketReader(int port) : recording(socket) {
        socket.SetSettings(FixedSocket(port));
        reader =
            std::make_unique<C2Reader>(recording, C2Reader::CatalogueLoader(), C2Reader::WorldIdentifier());
    }
    CreatureConnection::C1C2SocketConnection socket;
    ReaderTest::RecordingConnection recording;
    std::unique_ptr<C2Reader> reader;
};

// The selected creature's identity as a command is made for it: the connection key, moniker and unid.
inline CreatureIdentity SelectedCreature(C2Reader& reader) {
    std::atomic<bool> stop{false};
    C2Reader::ExecuteContext context(stop, reader);
    std::string reply;
    std::string error;
    EXPECT_TRUE(context.ExecuteChecked("targ norn\ndde: getb monk\ndde: putv unid\n", reply, error, false))
        << error;
    const std::size_t bar = reply.find('|');
    CreatureIdentity identity;
    identity.moniker = reply.substr(0, bar);
    identity.uniqueId = bar == std::string::npos ? 0 : std::stoi(reply.substr(bar + 1));
    std::vector<EngineChoice> choices;
    identity.worldName = reader.ConnectionKey(reader.IdentifySocketWorld(choices));
    return identity;
}

} // namespace C2Test
