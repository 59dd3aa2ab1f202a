// Every prefix of a valid dump is refused, and each is parsed from a buffer of exactly its length,
// so that a read past the end shows under the address sanitizer.
#include "engine/c3/BrainDumpParsers.h"
#include "engine/c3/BrainLobeBatch.h"
#include "labels/Catalogue.h"

#include "standin/dumps/BrainDumpWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using StandinDumps::DumpVersion;
using StandinDumps::SizeForm;

// A heap copy of exactly `length` bytes.
std::unique_ptr<char[]> Exact(const std::string& bytes, std::size_t length) {
    std::unique_ptr<char[]> copy(new char[length == 0 ? 1 : length]);
    // The length must not exceed the size of bytes, which holds for the callers here, since their
    // loops stop below it.
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length), copy.get());
    return copy;
}

TEST(TruncatedDumps, EveryPrefixOfALobeBatchFails) {
    const StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(3, 6, 2);
    const Catalogue catalogue;
    for (DumpVersion version : {DumpVersion::V1_0, DumpVersion::V1_1}) {
        BrainSpecification specification;
        specification.version = static_cast<std::int32_t>(version);
        // The sizes are taken from the same brain and version as the batch and stay whole, so only
        // the batch itself is cut short.
        specification.lobeDumpSizes = StandinDumps::LobeDumpSizes(brain, version, SizeForm::Full);
        const std::string batch = StandinDumps::WriteLobeBatch(brain, version);
        // Starts with the empty batch and stops one byte short of the full one, so the complete
        // batch is not parsed here.
        for (std::size_t length = 0; length < batch.size(); ++length) {
            const auto copy = Exact(batch, length);
            FieldCursor cursor(copy.get(), length);
            // A fresh model and error for each prefix keep a message from an earlier length from
            // satisfying the check below.
            BrainModel model;
            std::string error;
            EXPECT_FALSE(ParseBrainLobeBatch(model, cursor, specification, catalogue, error)) << length;
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(TruncatedDumps, EveryPrefixOfATractDumpFails) {
    const StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(3, 6, 2);
    const std::vector<std::uint32_t> counts = {2, 2, 2};
    for (DumpVersion version : {DumpVersion::V1_0, DumpVersion::V1_1}) {
        const std::string dump = StandinDumps::WriteTractDump(brain.tracts[1], version);
        for (std::size_t length = 0; length < dump.size(); ++length) {
            const auto copy = Exact(dump, length);
            FieldCursor cursor(copy.get(), length);
            BrainDump::Tract tract;
            std::string error;
            EXPECT_FALSE(ParseTractDump(cursor, static_cast<std::int32_t>(version), counts, tract, error))
                << length;
        }
        // The whole dump must parse with the same version and counts. This shows that the refusals
        // above come from the missing bytes and not from arguments that fit no dump at all.
        FieldCursor whole(dump);
        BrainDump::Tract tract;
        std::string error;
        EXPECT_TRUE(ParseTractDump(whole, static_cast<std::int32_t>(version), counts, tract, error)) << error;
    }
}

TEST(TruncatedDumps, EveryPrefixOfASpecificationFails) {
    const std::string bytes = StandinDumps::WriteBrainSpecification(DumpVersion::V1_1, {601, 641}, {597});
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const auto copy = Exact(bytes, length);
        FieldCursor cursor(copy.get(), length);
        BrainSpecification specification;
        std::string error;
        // "END DUMP" is itself a valid trailer, of version 1.0, so that one prefix is accepted.
        const bool ok = ParseBrainSpecification(cursor, specification, error);
        // The accepted prefix lacks just the last five bytes, so its text stops right after "END
        // DUMP". A prefix one byte shorter or longer must fail again, as must the empty one.
        EXPECT_EQ(ok, length == bytes.size() - 5) << length;
    }
}

} // namespace
