// The dendrites of a norn's brain read from the stand-in: a reply of this size is read in slices on the
// reader's helper threads, and it must read exactly as it does lobe by lobe, faults named alike.

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/DetailSections.h"
#include "engine/reader/c2/C2StandinSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using C2Test::StartC2;

// Hands every exchange to the stand-in, keeping the connection reply, first changed by `edit` if set.
class EditedLinks : public ReaderTest::RecordingConnection {
public:
    using RecordingConnection::RecordingConnection;
    std::function<void(std::string&)> edit;
    std::function<void(std::string&)> editCapture;
    std::string reply;
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        const bool ok = RecordingConnection::Execute(script, reply, status);
        if (ok && script.find("QLC2LINKS1") != std::string::npos) {
            if (edit)
                edit(reply);
            this->reply = reply;
        }
        if (ok && editCapture && script.find("QLC2CAP2") != std::string::npos)
            editCapture(reply);
        return ok;
    }
};

struct Reading {
    explicit Reading(int port) : connection(socket) {
        socket.SetSettings(C2Test::FixedSocket(port));
        reader =
            std::make_unique<C2Reader>(connection, C2Reader::CatalogueLoader(), C2Reader::WorldIdentifier());
    }
    EngineSnapshot Read() {
        InspectionRequest request;
        request.classic.lobeDetails = true;
        request.connections = ConnectionsScope::AllTracts;
        std::atomic<bool> stop{false};
        return reader->Read(stop, std::nullopt, request);
    }
    CreatureConnection::C1C2SocketConnection socket;
    EditedLinks connection;
    std::unique_ptr<C2Reader> reader;
};

// The connections of a connection reply read lobe by lobe with the exact readers: each lobe's section
// split into its neurons' parts and each part's records read on their own.
std::vector<BrainConnection> ExactConnections(std::string_view reply, const BrainModel& brain) {
    std::vector<BrainConnection> connections;
    for (std::size_t lobe = 0; lobe < brain.lobes.size(); ++lobe) {
        const std::string marker = "~QL~LINKS:" + std::to_string(lobe) + "|";
        const std::size_t at = reply.find(marker);
        EXPECT_NE(at, std::string_view::npos) << marker;
        std::string_view section = reply.substr(0, at);
        if (lobe == 0) {
            // The header and the tick.
            section.remove_prefix(section.find("QLC2LINKS1|") + 11);
            section.remove_prefix(section.find('|') + 1);
        }
        reply.remove_prefix(at + marker.size());
        std::vector<C2Monitor::DendriteReplyPart> parts;
        std::string error;
        EXPECT_TRUE(
            C2Monitor::ParseDendriteReply(section, 2 * brain.lobes[lobe].neurons.size(), parts, error))
            << error;
        for (std::size_t part = 0; part < parts.size(); ++part) {
            std::vector<C2Details::DendriteRecord> records;
            EXPECT_TRUE(C2Details::ParseDendriteRecords(parts[part], records, error)) << error;
            for (const C2Details::DendriteRecord& record : records) {
                if (record.sourceLobe >= 0 && record.sourceNeuron >= 0 && record.strength != 0)
                    connections.push_back(C2Details::ConnectionOfDendrite(
                        record, static_cast<std::int32_t>(lobe), static_cast<std::int32_t>(part / 2),
                        static_cast<std::int32_t>(part % 2)));
            }
        }
    }
    return connections;
}

// Where a dendrite line of nine fields begins: the last one before `before`, or the first after `after`.
std::size_t LastLineBefore(const std::string& reply, std::size_t before) {
    std::size_t end = reply.rfind('\n', before);
    for (;;) {
        const std::size_t start = reply.rfind('\n', end - 1) + 1;
        if (std::count(reply.begin() + static_cast<std::ptrdiff_t>(start),
                       reply.begin() + static_cast<std::ptrdiff_t>(end), '|') == 8)
            return start;
        end = start - 1;
    }
}
std::size_t FirstLineAfter(const std::string& reply, std::size_t after) {
    for (std::size_t start = reply.find('\n', after) + 1;; start = reply.find('\n', start) + 1) {
        const std::size_t end = reply.find('\n', start);
        if (std::count(reply.begin() + static_cast<std::ptrdiff_t>(start),
                       reply.begin() + static_cast<std::ptrdiff_t>(end), '|') == 8)
            return start;
    }
}

// The source lobe of the line at `line` made 9, one past the brain's last lobe.
void SourceOutside(std::string& reply, std::size_t line) {
    reply.replace(line, reply.find('|', line) - line, "9");
}
// The first bar of the line at `line` made a comma.
void BrokenLine(std::string& reply, std::size_t line) {
    reply[reply.find('|', line)] = ',';
}

TEST(C2Connections, ABigBrainReadsAsItDoesLobeByLobe) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46)) << standin.Error();
    Reading c(standin.Port());
    c.Read();
    for (int cycle = 0; cycle < 2; ++cycle) {
        const EngineSnapshot snapshot = c.Read();
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        ASSERT_TRUE(snapshot.connections != nullptr);
        ASSERT_EQ(snapshot.connections->note, "");
        // Large enough to be shared out among the helpers.
        ASSERT_GT(c.connection.reply.size(), 100000u);
        const std::vector<BrainConnection> exact = ExactConnections(c.connection.reply, snapshot.brain);
        ASSERT_GT(exact.size(), 1000u);
        EXPECT_TRUE(snapshot.connections->connections == exact);
    }
}

TEST(C2Connections, AFaultAnywhereInABigReplyIsNamedAsLobeByLobe) {
    const auto lateLine = [](const std::string& reply) {
        return LastLineBefore(reply, reply.find("~QL~LINKS:8|"));
    };
    const auto earlyLine = [](const std::string& reply) {
        return FirstLineAfter(reply, reply.find("~QL~LINKS:5|"));
    };
    const struct {
        const char* what;
        std::function<void(std::string&)> edit;
        const char* note;
    } cases[] = {
        {"a late source outside the brain", [&](std::string& r) { SourceOutside(r, lateLine(r)); },
         "C2 dendrite source is outside the captured brain"},
        {"a late broken line", [&](std::string& r) { BrokenLine(r, lateLine(r)); },
         "Invalid C2 dendrite record"},
        {"an early source outside and a late broken line",
         [&](std::string& r) {
             BrokenLine(r, lateLine(r));
             SourceOutside(r, earlyLine(r));
         },
         "C2 dendrite source is outside the captured brain"},
        {"an early broken line and a late source outside",
         [&](std::string& r) {
             SourceOutside(r, lateLine(r));
             BrokenLine(r, earlyLine(r));
         },
         "Invalid C2 dendrite record"},
        {"a lobe's marker missing", [](std::string& r) { r.replace(r.find("~QL~LINKS:7|"), 12, ""); },
         "Incomplete C2 connection reply"},
        {"a late part one line short",
         [&](std::string& r) {
             const std::size_t line = lateLine(r);
             r.erase(line, r.find('\n', line) + 1 - line);
         },
         "Truncated dendrite reply"},
    };
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46)) << standin.Error();
    for (const auto& c : cases) {
        Reading reading(standin.Port());
        reading.Read();
        reading.connection.edit = c.edit;
        const EngineSnapshot snapshot = reading.Read();
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << c.what << ": " << snapshot.creature.error;
        ASSERT_TRUE(snapshot.connections != nullptr) << c.what;
        EXPECT_EQ(snapshot.connections->note, c.note) << c.what;
        EXPECT_TRUE(snapshot.connections->connections.empty()) << c.what;
    }
}

// The connection macro goes out while the capture is read, as the last reading's brain would have it:
// a capture that then fails, or whose reading leads to no connection macro, leaves the reading as it
// would be without it, the macro sent ahead dropped unread.
TEST(C2Connections, AMacroSentAheadOfTheCapturesReadingChangesNoReading) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46)) << standin.Error();
    const struct {
        const char* what;
        std::function<void(std::string&)> editCapture;
        SnapshotStatus status;
        const char* error; // the creature's, for a failed reading
        const char* note;  // the connections', for a reading
    } cases[] = {
        {"a capture that reads", nullptr, SnapshotStatus::CreatureData, "", ""},
        {"a capture that fails", [](std::string& r) { r.replace(r.find("~QL~END|"), 8, ""); },
         SnapshotStatus::RefreshFailed, "Incomplete C2 capture", nullptr},
        {"a capture without a lobe's properties",
         [](std::string& r) {
             const std::size_t at = r.find("~QL~MLOB:3|");
             const std::size_t from = r.rfind("~QL~", at - 1);
             r.erase(r.find('|', from) + 1, at + 11 - r.find('|', from) - 1);
         },
         SnapshotStatus::CreatureData, "",
         "Connections load once this creature's lobe properties have been captured"},
    };
    for (const auto& c : cases) {
        Reading reading(standin.Port());
        reading.Read();
        ASSERT_EQ(reading.Read().connections->note, "") << c.what;
        reading.connection.editCapture = c.editCapture;
        const std::size_t before = reading.connection.CountHolding("QLC2LINKS1");
        const EngineSnapshot snapshot = reading.Read();
        EXPECT_EQ(snapshot.status, c.status) << c.what;
        EXPECT_EQ(snapshot.creature.error, c.error) << c.what;
        // One connection macro, sent ahead, whether used or not.
        EXPECT_EQ(reading.connection.CountHolding("QLC2LINKS1") - before, 1u) << c.what;
        if (c.note == nullptr) {
            EXPECT_TRUE(snapshot.connections == nullptr) << c.what;
        } else {
            ASSERT_TRUE(snapshot.connections != nullptr) << c.what;
            EXPECT_EQ(snapshot.connections->note, c.note) << c.what;
        }
        // The next reading reads as ever.
        reading.connection.editCapture = nullptr;
        const EngineSnapshot next = reading.Read();
        ASSERT_EQ(next.status, SnapshotStatus::CreatureData) << c.what << ": " << next.creature.error;
        if (c.note != nullptr && std::string(c.note).empty()) {
            EXPECT_TRUE(next.connections->connections == snapshot.connections->connections) << c.what;
        }
    }
}

} // namespace
