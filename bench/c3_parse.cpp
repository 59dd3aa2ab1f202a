// Parsing a whole Creatures 3 state reply (the creature's core state and every lobe dump) against a
// plain copy of the same bytes, for a usual brain (15 lobes, about 1,000 neurons) and a large one
// (64 lobes, 64,000 neurons), each with and without a catalogue that knows the lobes. Both report
// bytes per second so that the two can be compared. The two parts of the parse are also measured
// alone, to tell the fixed cost of every reply from the brain's.
// Beside them, readings made cycle after cycle as the program makes them, with and without the storage
// of a dropped reading reused.
#include "ProgramAllocator.h"
#include "RatioReporter.h"
#include "engine/c3/BrainDumpParsers.h"
#include "engine/c3/BrainLobeBatch.h"
#include "engine/c3/BrainStorage.h"
#include "engine/c3/C3CreatureSnapshot.h"
#include "engine/model/LobeWinners.h"
#include "labels/Catalogue.h"
#include "standin/dumps/StateReplyWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using StandinDumps::DumpVersion;

struct Capture {
    std::string reply;
    BrainSpecification specification;
};

Capture MakeCapture(int lobes, int neurons, DumpVersion version) {
    const StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(lobes, neurons, 0);
    Capture capture;
    capture.reply = StandinDumps::WriteStateReply(StandinDumps::CreatureState{}, brain, version);
    capture.specification.version = static_cast<std::int32_t>(version);
    capture.specification.lobeDumpSizes =
        StandinDumps::LobeDumpSizes(brain, version, StandinDumps::SizeForm::Full);
    return capture;
}

// Cuts the reply as the reader does (the lobe batch from the end by the lobe dump sizes the engine reported),
// parses both parts and names each lobe's winner, as the reader does before it publishes the reading:
// in fresh storage, or in what `storage` holds of a dropped reading (its lobes, lobe winners and
// creature texts).
void ParseReply(const Capture& capture, const Catalogue& catalogue, CreatureSnapshot& creature,
                BrainModel& model, BrainStoragePool* storage = nullptr) {
    std::string_view text(capture.reply);
    text.remove_suffix(std::strlen("ENDQLSNAP1"));
    const std::uint64_t batchSize =
        std::accumulate(capture.specification.lobeDumpSizes.begin(),
                        capture.specification.lobeDumpSizes.end(), std::uint64_t{0}) +
        9 * capture.specification.lobeDumpSizes.size();
    FieldCursor state(text.data(), text.size() - batchSize);
    FieldCursor batch(text.data() + (text.size() - batchSize), batchSize);
    std::string error;
    if (!ParseC3CreatureSnapshot(state, catalogue, creature, error, storage) ||
        !ParseBrainLobeBatch(model, batch, capture.specification, catalogue, error, storage))
        throw std::runtime_error(error);
    NameNeurons(creature, model, catalogue, storage);
}

// One refresh's parsing: the snapshot parts are made, filled and dropped, as the reader drops the
// previous snapshot. Kept out of line so that an instruction profiler can count one call of it.
[[gnu::noinline]] void ParseAndDrop(const Capture& capture, const Catalogue& catalogue) {
    CreatureSnapshot creature;
    BrainModel model;
    ParseReply(capture, catalogue, creature, model);
    benchmark::DoNotOptimize(model.lobes.data());
    benchmark::ClobberMemory();
}

// A catalogue that knows every lobe of the sample brain by its tag and names its first eight neurons,
// as a game's catalogue names a few neurons of most lobes.
Catalogue NamingCatalogue(int lobes) {
    Catalogue::SectionMap sections;
    std::vector<std::string>& names = sections["Brain Lobes"];
    std::vector<std::string>& tags = sections["Brain Lobe Quads"];
    std::vector<std::string>& neuronSections = sections["Brain Lobe Neuron Names"];
    for (int i = 0; i < lobes; ++i) {
        const std::string tag = {'l', static_cast<char>('0' + i / 100 % 10),
                                 static_cast<char>('0' + i / 10 % 10), static_cast<char>('0' + i % 10)};
        names.push_back("lobe " + tag);
        tags.push_back(tag);
        neuronSections.push_back(tag + " neurons");
        std::vector<std::string>& neurons = sections[tag + " neurons"];
        for (int n = 0; n < 8; ++n)
            neurons.push_back("neuron " + std::to_string(n) + " of " + tag);
    }
    return Catalogue(std::move(sections), "Docking Station");
}

void BM_ParseStateReply(benchmark::State& state) {
    const auto version = static_cast<DumpVersion>(state.range(2));
    const Capture capture =
        MakeCapture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), version);
    const Catalogue catalogue =
        state.range(3) != 0 ? NamingCatalogue(static_cast<int>(state.range(0))) : Catalogue();
    for (auto _ : state)
        ParseAndDrop(capture, catalogue);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(capture.reply.size()));
    state.counters["reply_bytes"] = static_cast<double>(capture.reply.size());
}

// Refreshes as the program's reading does, cycle after cycle: each reading is published while the one
// before is still held, as a view holds it until the new one arrives, and then that one is let go. With
// recycling (1) a reading is made in the storage of the one let go the cycle before; without it (0) in
// fresh storage, as the reading once did.
void BM_ParseAcrossCycles(benchmark::State& state) {
    const auto version = static_cast<DumpVersion>(state.range(2));
    const Capture capture =
        MakeCapture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), version);
    // Shared by every reading and held by each snapshot, as the reader's catalogue is.
    const auto catalogue = std::make_shared<const Catalogue>(
        state.range(3) != 0 ? NamingCatalogue(static_cast<int>(state.range(0))) : Catalogue());
    const bool recycle = state.range(4) != 0;
    const auto pool = std::make_shared<BrainStoragePool>();
    std::shared_ptr<const EngineSnapshot> held;
    for (auto _ : state) {
        EngineSnapshot snapshot;
        snapshot.catalogue = catalogue;
        ParseReply(capture, *catalogue, snapshot.creature, snapshot.brain, recycle ? pool.get() : nullptr);
        held = recycle ? PublishSnapshot(std::move(snapshot), pool)
                       : std::make_shared<const EngineSnapshot>(std::move(snapshot));
        benchmark::DoNotOptimize(held.get());
        benchmark::ClobberMemory();
    }
    if (recycle && pool->Reuses() + 2 < static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("a reading did not reuse the storage of the one before");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(capture.reply.size()));
}

void BM_CopyStateReply(benchmark::State& state) {
    const auto version = static_cast<DumpVersion>(state.range(2));
    const Capture capture =
        MakeCapture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), version);
    for (auto _ : state) {
        // A fresh buffer each time, as the parser builds fresh lists each time.
        std::unique_ptr<char[]> copy(new char[capture.reply.size()]);
        std::memcpy(copy.get(), capture.reply.data(), capture.reply.size());
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(capture.reply.size()));
    state.counters["reply_bytes"] = static_cast<double>(capture.reply.size());
}

// What the parse must build, without reading anything: the lobes with their default neurons, made and
// destroyed. The gap between this and the copy is the cost of the model's shape (a 52-byte neuron
// record), not of parsing. No neuron carries a name: a lobe shares its catalogue's list of them.
void BM_BuildModelOnly(benchmark::State& state) {
    const auto version = static_cast<DumpVersion>(state.range(2));
    const Capture capture =
        MakeCapture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), version);
    const std::size_t fixed = version == DumpVersion::V1_0 ? 160 : 561;
    for (auto _ : state) {
        BrainModel model;
        model.lobes.resize(capture.specification.lobeDumpSizes.size());
        for (std::size_t i = 0; i < model.lobes.size(); ++i) {
            BrainLobe& lobe = model.lobes[i];
            lobe.neurons.resize((capture.specification.lobeDumpSizes[i] - fixed) / 40);
        }
        benchmark::DoNotOptimize(model.lobes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(capture.reply.size()));
}

// The creature part alone: the fixed cost of every reply, whatever the brain.
void BM_ParseCreaturePart(benchmark::State& state) {
    const std::string section = StandinDumps::WriteStateCore(StandinDumps::CreatureState{});
    const Catalogue catalogue;
    for (auto _ : state) {
        FieldCursor cursor(section);
        CreatureSnapshot creature;
        std::string error;
        if (!ParseC3CreatureSnapshot(cursor, catalogue, creature, error))
            throw std::runtime_error(error);
        benchmark::DoNotOptimize(creature.chemicals.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(section.size()));
}
BENCHMARK(BM_ParseCreaturePart)->Unit(benchmark::kMicrosecond);

// The brain part alone: the lobe batch of the reply, without the creature's core state.
void BM_ParseLobeBatch(benchmark::State& state) {
    const auto version = static_cast<DumpVersion>(state.range(2));
    const Capture capture =
        MakeCapture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), version);
    const Catalogue catalogue =
        state.range(3) != 0 ? NamingCatalogue(static_cast<int>(state.range(0))) : Catalogue();
    std::string_view text(capture.reply);
    text.remove_suffix(std::strlen("ENDQLSNAP1"));
    const std::uint64_t batchSize =
        std::accumulate(capture.specification.lobeDumpSizes.begin(),
                        capture.specification.lobeDumpSizes.end(), std::uint64_t{0}) +
        9 * capture.specification.lobeDumpSizes.size();
    for (auto _ : state) {
        BrainModel model;
        FieldCursor batch(text.data() + (text.size() - batchSize), batchSize);
        std::string error;
        if (!ParseBrainLobeBatch(model, batch, capture.specification, catalogue, error, nullptr))
            throw std::runtime_error(error);
        benchmark::DoNotOptimize(model.lobes.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(batchSize));
}

// Arguments: lobes, neurons, dump version (0 for 1.0, 1 for 1.1).
void Brains(benchmark::internal::Benchmark* b) {
    b->ArgNames({"lobes", "neurons", "version"});
    b->Args({15, 1000, 1});
    b->Args({64, 64000, 1});
    b->Args({64, 64000, 0});
    b->Unit(benchmark::kMicrosecond);
}

// As Brains, and whether a catalogue names the lobes and some of their neurons (1) or not (0).
void NamedBrains(benchmark::internal::Benchmark* b) {
    b->ArgNames({"lobes", "neurons", "version", "catalogue"});
    for (int catalogue = 0; catalogue < 2; ++catalogue) {
        b->Args({15, 1000, 1, catalogue});
        b->Args({64, 64000, 1, catalogue});
        b->Args({64, 64000, 0, catalogue});
    }
    b->Unit(benchmark::kMicrosecond);
}

// As NamedBrains, and whether a reading reuses the storage of a dropped one (1) or not (0).
void CycledBrains(benchmark::internal::Benchmark* b) {
    b->ArgNames({"lobes", "neurons", "version", "catalogue", "recycle"});
    for (int recycle = 0; recycle < 2; ++recycle)
        for (int catalogue = 0; catalogue < 2; ++catalogue) {
            b->Args({15, 1000, 1, catalogue, recycle});
            b->Args({64, 64000, 1, catalogue, recycle});
        }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ParseStateReply)->Apply(NamedBrains);
BENCHMARK(BM_ParseAcrossCycles)->Apply(CycledBrains);
BENCHMARK(BM_ParseLobeBatch)->Apply(NamedBrains);
BENCHMARK(BM_BuildModelOnly)->Apply(Brains);
BENCHMARK(BM_CopyStateReply)->Apply(Brains);

} // namespace

int main(int argc, char** argv) {
    BenchRatios::UseProgramAllocator(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The goals are ratios to a plain copy of the same reply, measured in the same run.
    BenchRatios::RatioReporter reporter([](const auto&, const auto& ratio) {
        for (const char* brain :
             {"15/neurons:1000/version:1", "64/neurons:64000/version:1", "64/neurons:64000/version:0"}) {
            const std::string copy = std::string("BM_CopyStateReply/lobes:") + brain;
            for (const char* catalogue : {"0", "1"})
                ratio(std::string("parse / copy, lobes:") + brain + ", catalogue " + catalogue,
                      std::string("BM_ParseStateReply/lobes:") + brain + "/catalogue:" + catalogue, copy);
            if (std::string(brain).ends_with("version:1"))
                for (const char* catalogue : {"0", "1"})
                    for (const char* recycle : {"0", "1"})
                        ratio(std::string("cycles, recycle ") + recycle + " / copy, lobes:" + brain +
                                  ", catalogue " + catalogue,
                              std::string("BM_ParseAcrossCycles/lobes:") + brain + "/catalogue:" + catalogue +
                                  "/recycle:" + recycle,
                              copy);
            ratio(std::string("lobe batch alone / copy, lobes:") + brain,
                  std::string("BM_ParseLobeBatch/lobes:") + brain + "/catalogue:0", copy);
            ratio(std::string("empty model / copy, lobes:") + brain,
                  std::string("BM_BuildModelOnly/lobes:") + brain, copy);
        }
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
