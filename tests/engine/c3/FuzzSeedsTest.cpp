// The seed corpora of the Creatures 3 fuzz targets are written by the dump writer (the read cycle's
// through the reader tests' fake world, which uses it). This test checks
// that the committed seeds are still what the writer writes; run it with QUORLIN_WRITE_FUZZ_SEEDS=1
// to write them again after the writer changed.
#include "standin/dumps/StateReplyWriter.h"

#include "engine/reader/FakeEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using StandinDumps::DumpVersion;
using StandinDumps::SizeForm;
using Seeds = std::map<std::string, std::map<std::string, std::string>>; // target -> file -> bytes

// Puts the flags in one byte and the specification's size in two, low byte first, so that the two
// parts can be separated again: a size of 300 becomes 2C 01. The specification must stay below
// 65536 bytes to fit. MakeSeeds passes flag 0 with the full form and 1 with the compact one.
std::string Framed(std::uint8_t flags, const std::string& specification, const std::string& batch) {
    std::string out;
    out.push_back(static_cast<char>(flags));
    out.push_back(static_cast<char>(specification.size() & 0xFF));
    out.push_back(static_cast<char>(specification.size() >> 8));
    return out + specification + batch;
}

// A tract dump is preceded here by the version, the number of lobes and each lobe's neuron count
// in two bytes, low byte first. With three lobes that makes 2 + 3 * 2 = 8 bytes before the dump.
// `tract` must be a valid index into the brain's tracts.
std::string TractSeed(DumpVersion version, const StandinDumps::Brain& brain, std::size_t tract) {
    std::string out;
    out.push_back(static_cast<char>(version == DumpVersion::V1_1 ? 1 : 0));
    out.push_back(static_cast<char>(brain.lobes.size()));
    for (const auto& lobe : brain.lobes) {
        const int n = lobe.width * lobe.height;
        out.push_back(static_cast<char>(n & 0xFF));
        out.push_back(static_cast<char>(n >> 8));
    }
    return out + StandinDumps::WriteTractDump(brain.tracts[tract], version);
}

// The discovery reply behind its length, then the state reply.
std::string CycleSeed(const ReaderTest::World& world) {
    const std::string discovery = world.DiscoveryReply();
    std::string out;
    // Four bytes, lowest first, so a reply of 300 bytes is preceded by 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((discovery.size() >> shift) & 0xFF));
    // Without a selected creature the seed ends after the discovery reply.
    return out + discovery + (world.selected ? world.StateReply() : std::string());
}

Seeds MakeSeeds() {
    Seeds seeds;
    StandinDumps::CreatureState plain;
    StandinDumps::CreatureState busy;
    busy.target = 1;
    busy.targetFamily = 2;
    busy.targetGenus = 8;
    busy.targetSpecies = 3;
    busy.targetAgent = 55;
    busy.scriptFamily = 2;
    busy.scriptGenus = 8;
    busy.scriptSpecies = 3;
    busy.scriptEvent = 12;
    busy.drives[3] = 0.125f;
    busy.chemicals[40] = 1e-5f;
    const std::string plainCore = StandinDumps::WriteStateCore(plain);
    // Holds the lowest signed and the highest unsigned 32-bit integer, then decimals with an
    // exponent, without a leading digit and without digits after the point.
    seeds["field_cursor"]["numbers"] = "12|-2147483648|4294967295|0.5|-2.5e-3|.5|1.|";
    // Counted texts follow each other without a separator: "ab|cd" with a bar inside its five
    // bytes, an empty one, then "xyz".
    seeds["field_cursor"]["counted"] = "5:ab|cd0:3:xyz";
    seeds["field_cursor"]["state_core"] = plainCore;
    seeds["c3_creature_snapshot"]["plain"] = plainCore;
    seeds["c3_creature_snapshot"]["target_and_script"] = StandinDumps::WriteStateCore(busy);

    // A small brain: three lobes of 1 to 6 neurons and two tracts.
    StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(3, 12, 2);
    // The lobe shrinks to a single neuron, so its winner has to be 0, the only index left.
    brain.lobes[0].width = 1;
    brain.lobes[0].height = 1;
    brain.lobes[0].winner = 0;
    // Both ends of each dendrite point to neuron 0, which exists even in the lobe just cut to one
    // neuron.
    for (auto& tract : brain.tracts) {
        tract.dendrites.resize(2);
        for (auto& dendrite : tract.dendrites)
            dendrite.sourceNeuron = dendrite.destinationNeuron = 0;
    }
    for (DumpVersion version : {DumpVersion::V1_0, DumpVersion::V1_1}) {
        const std::string v = version == DumpVersion::V1_0 ? "v10" : "v11";
        const std::string full = StandinDumps::WriteBrainSpecification(brain, version, SizeForm::Full);
        const std::string compact = StandinDumps::WriteBrainSpecification(brain, version, SizeForm::Compact);
        seeds["c3_brain_specification"][v + "_full"] = full;
        seeds["c3_brain_specification"][v + "_compact"] = compact;
        // A specification with neither lobes nor tracts.
        seeds["c3_brain_specification"][v + "_empty"] =
            StandinDumps::WriteBrainSpecification(version, {}, {});
        // One batch serves both frames, since only the specification comes in two size forms.
        const std::string batch = StandinDumps::WriteLobeBatch(brain, version);
        seeds["c3_lobe_batch"][v + "_full"] = Framed(0, full, batch);
        seeds["c3_lobe_batch"][v + "_compact"] = Framed(1, compact, batch);
        seeds["c3_tract_dump"][v + "_tract0"] = TractSeed(version, brain, 0);
        seeds["c3_tract_dump"][v + "_tract1"] = TractSeed(version, brain, 1);
    }

    ReaderTest::World world;
    seeds["c3_read_cycle"]["creature_v11"] = CycleSeed(world);
    // The same world is altered step by step, so the order matters: the last seed has no creature
    // and keeps version 1.0 from here.
    world.version = DumpVersion::V1_0;
    seeds["c3_read_cycle"]["creature_v10"] = CycleSeed(world);
    world.selected.reset();
    seeds["c3_read_cycle"]["no_creature"] = CycleSeed(world);
    return seeds;
}

// Binary mode keeps the bytes as they are on each platform. A file that cannot be opened reads as
// empty, so a missing seed is reported by the comparison.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(FuzzSeeds, AreWhatTheDumpWriterWrites) {
    const std::filesystem::path corpus = std::filesystem::path(QUORLIN_SOURCE_DIR) / "fuzz" / "corpus";
    const char* write = std::getenv("QUORLIN_WRITE_FUZZ_SEEDS");
    // The null check must come first, because a std::string cannot be made from a null pointer.
    // Values other than "1" leave the files untouched.
    const bool writing = write != nullptr && std::string(write) == "1";
    // Goes from the seeds to the files, so a corpus file that has no seed here is not looked at.
    for (const auto& [target, files] : MakeSeeds()) {
        for (const auto& [name, bytes] : files) {
            const std::filesystem::path path = corpus / target / name;
            if (writing) {
                std::filesystem::create_directories(path.parent_path());
                // The stream is a temporary, closed at the end of this statement, so the
                // comparison below already reads the finished file and checks the writing too.
                std::ofstream(path, std::ios::binary) << bytes;
            }
            EXPECT_EQ(ReadFile(path), bytes) << path << " is stale; rerun with QUORLIN_WRITE_FUZZ_SEEDS=1";
        }
    }
}

} // namespace
