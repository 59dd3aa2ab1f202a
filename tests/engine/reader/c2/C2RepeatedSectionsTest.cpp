// The lobe layout and lobe property texts come back the same cycle after cycle and the reader keeps
// what it made of them: a changed or broken text in a later cycle must still show in that cycle's
// reading, and a text put right again must read as it did before.

#include "engine/reader/c2/C2StandinSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using C2Test::StartC2;

// Passes the stand-in's replies to the reader after `alter` has had its way with them.
class AlteringConnection : public ReaderTest::RecordingConnection {
public:
    using RecordingConnection::RecordingConnection;
    std::function<void(std::string&)> alter;
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        const bool sent = RecordingConnection::Execute(script, reply, status);
        if (sent && alter) {
            alter(reply);
        }
        return sent;
    }
};

// The last "|"-ended field of the section that ends at `marker` becomes `value`.
void SetLastField(std::string& reply, const std::string& marker, const std::string& value) {
    const std::size_t end = reply.find(marker);
    ASSERT_NE(end, std::string::npos) << marker;
    ASSERT_GT(end, 0u);
    ASSERT_EQ(reply[end - 1], '|');
    const std::size_t start = reply.rfind('|', end - 2);
    ASSERT_NE(start, std::string::npos);
    reply.replace(start + 1, end - 1 - (start + 1), value);
}

struct Fixture {
    explicit Fixture(int port) : connection(socket) {
        socket.SetSettings(C2Test::FixedSocket(port));
        reader =
            std::make_unique<C2Reader>(connection, C2Reader::CatalogueLoader(), C2Reader::WorldIdentifier());
        request.classic.lobeDetails = true;
    }
    EngineSnapshot Read() {
        std::atomic<bool> stop{false};
        EngineSnapshot snapshot = reader->Read(stop, std::nullopt, request);
        EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        return snapshot;
    }
    CreatureConnection::C1C2SocketConnection socket;
    AlteringConnection connection;
    std::unique_ptr<C2Reader> reader;
    InspectionRequest request;
};

TEST(C2RepeatedSections, ALobesPropertiesChangedBrokenAndPutRightReadAsSent) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 47)) << standin.Error();
    Fixture f(standin.Port());
    f.Read(); // the lobe properties are asked from the second cycle on
    const EngineSnapshot plain = f.Read();
    ASSERT_TRUE(plain.classicDetails);
    ASSERT_EQ(plain.classicDetails->lobeDetails.count(0), 1u);
    const C2Details::LobeMetadata original = plain.classicDetails->lobeDetails.at(0);
    ASSERT_EQ(f.Read().classicDetails->lobeDetails.at(0), original);

    const std::int32_t changedValue = original.type1[5] == 7 ? 8 : 7;
    f.connection.alter = [&](std::string& reply) {
        if (reply.find("~QL~MLOB:0|") != std::string::npos)
            SetLastField(reply, "~QL~MLOB:0|", std::to_string(changedValue));
    };
    const EngineSnapshot changed = f.Read();
    C2Details::LobeMetadata expected = original;
    expected.type1[5] = changedValue;
    EXPECT_EQ(changed.classicDetails->lobeDetails.at(0), expected);
    EXPECT_EQ(changed.classicDetails->lobeDetails.at(1), plain.classicDetails->lobeDetails.at(1));

    f.connection.alter = [&](std::string& reply) {
        if (reply.find("~QL~MLOB:0|") != std::string::npos)
            SetLastField(reply, "~QL~MLOB:0|", "999");
    };
    for (int cycle = 0; cycle < 2; ++cycle) {
        const EngineSnapshot broken = f.Read();
        EXPECT_EQ(broken.classicDetails->lobeDetails.count(0), 0u) << cycle;
        ASSERT_EQ(broken.classicDetails->sectionErrors.count("lobe:0"), 1u) << cycle;
        EXPECT_EQ(broken.classicDetails->sectionErrors.at("lobe:0"), "Invalid lobe metadata value") << cycle;
    }

    f.connection.alter = nullptr;
    const EngineSnapshot mended = f.Read();
    EXPECT_EQ(mended.classicDetails->lobeDetails.at(0), original);
    EXPECT_EQ(mended.classicDetails->sectionErrors.count("lobe:0"), 0u);
}

// A section the reply holds twice reads as its later copy, wherever the two lie, and the sections
// around them as they are.
TEST(C2RepeatedSections, ASectionSentTwiceReadsAsTheLaterOne) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 47)) << standin.Error();
    Fixture f(standin.Port());
    f.Read(); // the lobe properties are asked from the second cycle on
    const EngineSnapshot plain = f.Read();
    ASSERT_TRUE(plain.classicDetails);
    const auto lobes = plain.classicDetails->lobeDetails;
    ASSERT_EQ(lobes.count(3), 1u);
    const struct {
        const char* marker; // a second lobe 3 section goes just after this marker
        bool later;         // which lies after lobe 3's own
        bool secondBroken;  // else the game's own is broken and the second is a true copy
    } cases[] = {{"~QL~MLOB:3|", true, true}, {"~QL~MLOB:3|", true, false}, {"~QL~MLOB:8|", true, true},
                 {"~QL~SLEEP|", false, true}, {"~QL~MLOB:0|", false, true}, {"~QL~MLOB:0|", false, false}};
    for (const auto& c : cases) {
        f.connection.alter = [&](std::string& reply) {
            constexpr std::string_view own = "~QL~MLOB:3|";
            const std::size_t end = reply.find(own);
            if (end == std::string::npos)
                return;
            // The section's text begins after the marker before it.
            const std::size_t textAt = reply.find('|', reply.rfind("~QL~", end - 1)) + 1;
            const std::string text = reply.substr(textAt, end - textAt);
            const std::string second = (c.secondBroken ? std::string("999|") : text) + std::string(own);
            if (!c.secondBroken)
                reply.replace(textAt, text.size(), "999|");
            const std::size_t after = reply.find(c.marker) + std::strlen(c.marker);
            reply.insert(after, second);
        };
        const EngineSnapshot twice = f.Read();
        ASSERT_TRUE(twice.classicDetails) << c.marker;
        // The later copy is broken when the second is broken and lies later, or when the game's own is
        // broken and lies later.
        const bool laterBroken = c.later == c.secondBroken;
        EXPECT_EQ(twice.classicDetails->lobeDetails.count(3), laterBroken ? 0u : 1u) << c.marker;
        EXPECT_EQ(twice.classicDetails->sectionErrors.count("lobe:3"), laterBroken ? 1u : 0u) << c.marker;
        if (!laterBroken && twice.classicDetails->lobeDetails.count(3) == 1) {
            EXPECT_EQ(twice.classicDetails->lobeDetails.at(3), lobes.at(3)) << c.marker;
        }
        for (const std::int32_t other : {0, 2, 4, 8})
            EXPECT_EQ(twice.classicDetails->lobeDetails.at(other), lobes.at(other))
                << c.marker << " " << other;
        EXPECT_TRUE(twice.classicDetails->hasSleepState) << c.marker;
    }
}

TEST(C2RepeatedSections, ALayoutChangedBrokenAndPutRightReadsAsSent) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 47)) << standin.Error();
    Fixture f(standin.Port());
    const EngineSnapshot plain = f.Read();
    ASSERT_TRUE(plain.creatureRecord && plain.creatureRecord->lobeLayout);
    const std::vector<C2Monitor::LobeGeometry> original = *plain.creatureRecord->lobeLayout;
    ASSERT_FALSE(original.empty());
    ASSERT_EQ(*f.Read().creatureRecord->lobeLayout, original);

    const std::int32_t changedValue = original.back().perceptible == 5 ? 6 : 5;
    f.connection.alter = [&](std::string& reply) {
        if (reply.find("~QL~LOBE|") != std::string::npos)
            SetLastField(reply, "~QL~LOBE|", std::to_string(changedValue));
    };
    const EngineSnapshot changed = f.Read();
    std::vector<C2Monitor::LobeGeometry> expected = original;
    expected.back().perceptible = changedValue;
    ASSERT_TRUE(changed.creatureRecord->lobeLayout);
    EXPECT_EQ(*changed.creatureRecord->lobeLayout, expected);

    f.connection.alter = [&](std::string& reply) {
        if (reply.find("~QL~LOBE|") != std::string::npos)
            SetLastField(reply, "~QL~LOBE|", "x");
    };
    for (int cycle = 0; cycle < 2; ++cycle) {
        const EngineSnapshot broken = f.Read();
        EXPECT_FALSE(broken.creatureRecord->lobeLayout.has_value()) << cycle;
        ASSERT_EQ(broken.classicDetails->sectionErrors.count("lobe layout"), 1u) << cycle;
        EXPECT_EQ(broken.classicDetails->sectionErrors.at("lobe layout"), "Invalid lobe perceptible value")
            << cycle;
    }

    f.connection.alter = nullptr;
    const EngineSnapshot mended = f.Read();
    ASSERT_TRUE(mended.creatureRecord->lobeLayout);
    EXPECT_EQ(*mended.creatureRecord->lobeLayout, original);
    EXPECT_EQ(mended.classicDetails->sectionErrors.count("lobe layout"), 0u);
}

// A reading's details are written over for a later one only once no snapshot holds them.
TEST(C2RepeatedSections, DetailsASnapshotHoldsAreNeverWrittenOver) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 47)) << standin.Error();
    Fixture f(standin.Port());
    const auto readWith = [&f](std::int32_t value) {
        f.connection.alter = [value](std::string& reply) {
            if (reply.find("~QL~MLOB:0|") != std::string::npos)
                SetLastField(reply, "~QL~MLOB:0|", std::to_string(value));
        };
        EngineSnapshot snapshot = f.Read();
        EXPECT_TRUE(snapshot.classicDetails);
        if (snapshot.classicDetails) {
            EXPECT_EQ(snapshot.classicDetails->lobeDetails.at(0).type1[5], value);
        }
        return snapshot;
    };
    f.Read(); // the lobe properties are asked from the second cycle on
    std::vector<EngineSnapshot> held;
    std::vector<C2Details::Capture> copies;
    for (const std::int32_t value : {1, 2, 3, 4}) {
        held.push_back(readWith(value));
        copies.push_back(*held.back().classicDetails);
    }
    const C2Details::Capture* released = held[2].classicDetails.get();
    held[2] = EngineSnapshot();
    for (const std::int32_t value : {5, 6, 7}) {
        const EngineSnapshot next = readWith(value);
        for (const std::size_t i : {0u, 1u, 3u}) {
            const C2Details::Capture& kept = *held[i].classicDetails;
            EXPECT_EQ(kept.lobeDetails, copies[i].lobeDetails) << value << " " << i;
            EXPECT_EQ(kept.sectionTicks, copies[i].sectionTicks) << value << " " << i;
            EXPECT_EQ(kept.sectionErrors, copies[i].sectionErrors) << value << " " << i;
        }
        if (value == 5) {
            // The copy no snapshot held is the one written over.
            EXPECT_EQ(next.classicDetails.get(), released);
        }
    }
}

} // namespace
