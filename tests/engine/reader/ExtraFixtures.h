#pragma once
// Small brains, tract dumps and replies for the tests of the tract, inspection, locus and learning
// reads. Dumps come from the stand-in's dump writer, never from the parsers under test.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/BrainDump.h"
#include "engine/model/BrainModel.h"
#include "engine/reader/C3Scripts.h"
#include "standin/dumps/BrainDumpWriter.h"
#include "standin/dumps/StateReplyWriter.h"

namespace ReaderExtraTest {

using StandinDumps::DumpVersion;

inline const GuardIdentity kGuard{{"Test World", "001-alba-4kq2v", 1001}, 500};

// The guard's four lines for kGuard, as the scripts must begin.
inline const std::string kGuardLines = "seta va99 agnt 1001\n"
                                       "targ va99\n"
                                       "doif targ <> null\n"
                                       "doif gtos 0 = \"001-alba-4kq2v\" and wnam = \"Test World\" and "
                                       "unid = 1001 and wtik >= 500\n";
inline const std::string kChangedTailLines =
    "else\nouts \"QLCHANGED1\"\nendi\nelse\nouts \"QLCHANGED1\"\nendi\n";

// Lobes with the given neuron counts.
inline std::vector<BrainLobe> Lobes(const std::vector<int>& counts) {
    std::vector<BrainLobe> lobes;
    for (const int count : counts) {
        BrainLobe lobe;
        lobe.neurons.resize(static_cast<std::size_t>(count));
        lobes.push_back(lobe);
    }
    return lobes;
}

// A tract of `dendrites` dendrites from lobe `source` to lobe `destination`; dendrite d joins source
// neuron d % 4 to destination neuron (d + shift) % 4, so that a shift moves every destination.
inline StandinDumps::Tract MakeTract(int id, int source, int destination, int dendrites, bool migrating,
                                     int shift = 0) {
    StandinDumps::Tract tract;
    tract.id = id;
    tract.updateOrder = id;
    tract.source = {source, 0, 3, 4};
    tract.destination = {destination, 0, 3, 4};
    tract.connectionFlags = {static_cast<std::uint8_t>(migrating ? 1 : 0), 0};
    for (int d = 0; d < dendrites; ++d) {
        StandinDumps::Dendrite dendrite;
        dendrite.sourceNeuron = d % 4;
        dendrite.destinationNeuron = (d + shift) % 4;
        dendrite.weights = {0.5f, -0.25f, 0, 0, 0, 0, 0, 1};
        tract.dendrites.push_back(dendrite);
    }
    return tract;
}

inline std::string Dump(const StandinDumps::Tract& tract, DumpVersion version = DumpVersion::V1_1) {
    return StandinDumps::WriteTractDump(tract, version);
}

// A specification whose tract sizes fit the tracts given.
inline BrainSpecification Specification(const std::vector<StandinDumps::Tract>& tracts, int lobeCount = 3,
                                        DumpVersion version = DumpVersion::V1_1) {
    BrainSpecification specification;
    specification.version = static_cast<std::int32_t>(version);
    for (int i = 0; i < lobeCount; ++i)
        specification.lobeDumpSizes.push_back(StandinDumps::FullLobeDumpSize(version, 4));
    for (const auto& tract : tracts)
        specification.tractDumpSizes.push_back(
            StandinDumps::FullTractDumpSize(version, tract.dendrites.size()));
    return specification;
}

// "QLTRACTS1|" tick, the dumps, "ENDTRACTS|" tick.
inline std::string TractReply(std::int32_t tick, const std::vector<std::string>& dumps,
                              std::int32_t endTick) {
    std::string reply = "QLTRACTS1|" + std::to_string(tick) + "|";
    for (const std::string& dump : dumps)
        reply += dump;
    return reply + "ENDTRACTS|" + std::to_string(endTick) + "|";
}

inline std::string TractReply(std::int32_t tick, const std::vector<StandinDumps::Tract>& tracts) {
    std::vector<std::string> dumps;
    for (const auto& tract : tracts)
        dumps.push_back(Dump(tract));
    return TractReply(tick, dumps, tick);
}

} // namespace ReaderExtraTest
