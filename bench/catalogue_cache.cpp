// The catalogue cache runs on every Creatures 3 refresh (every 100 ms at the fastest). An unchanged
// installation must cost far less than that; a changed file costs one full rebuild.
//
// The installation is of realistic size: a Docking Station catalogue folder of 36 files (a few with
// translations beside them), a docked Creatures 3 folder of 20 files and a world catalogue folder of
// 2 files, every file holding a few hundred strings.

#include "engine/connection/MachineCfg.h"
#include "labels/CatalogueCache.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Section s holds 40 + 15 * s strings, so four sections give 40 + 55 + 70 + 85 = 250 strings and
// two give 95. The topic is part of each section name, so files written with different topics
// never share a section.
std::string CatalogueText(const std::string& topic, int sections) {
    std::ostringstream out;
    out << "# " << topic << "\n";
    for (int s = 0; s < sections; ++s) {
        const int count = 40 + 15 * s;
        out << "ARRAY \"" << topic << " section " << s << "\" " << count << "\n";
        for (int v = 0; v < count; ++v)
            out << "\"" << topic << " name " << v << "\"\n";
    }
    return out.str();
}

// Builds the folders on disk in the constructor and removes them in the destructor, so each run of
// a benchmark function starts from fresh files. The services it hands out point back into it.
class Installation {
public:
    Installation() {
        // mkdtemp overwrites the X's in place, so it needs this writable string, which afterwards
        // holds the path of a new, unique folder.
        std::string pattern = (fs::temp_directory_path() / "quorlin-bench-catalogue-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root = pattern;
        engine = root / "Docking Station";
        fs::create_directories(engine / "Catalogue");
        fs::create_directories(root / "Creatures 3" / "Catalogue");
        fs::create_directories(engine / "My Worlds" / "Albia" / "Catalogue");
        // The auxiliary paths climb out with "..", so they fit only while "Creatures 3" stays a
        // sibling of "Docking Station" under root.
        std::ofstream(engine / "machine.cfg")
            << "\"Main Directory\" \"" << engine.string() << "\\\"\n"
            << "\"Catalogue Directory\" \"Catalogue\\\"\n"
            << "\"Game Name\" \"Docking Station\"\n"
            << "\"Main Auxiliary\" \"0\"\n"
            << "\"Win32 Auxiliary Game Name 1\" \"Creatures 3\"\n"
            << "\"Auxiliary 1 Catalogue Directory\" \"..\\Creatures 3\\Catalogue\\\"\n"
            << "\"Auxiliary 1 Worlds Directory\" \"..\\Creatures 3\\My Worlds\\\"\n";
        for (int i = 0; i < 30; ++i)
            Write(engine / "Catalogue" / ("Topic" + std::to_string(i) + ".catalogue"),
                  "ds" + std::to_string(i), 4);
        // Each translation uses its language code as topic, so its sections differ from those of
        // Topic0, whose topic is "ds0". These six files and the thirty above make the 36.
        for (const char* language : {"de", "fr", "es", "it", "nl", "en"})
            Write(engine / "Catalogue" / (std::string("Topic0-") + language + ".catalogue"), language, 4);
        for (int i = 0; i < 20; ++i)
            Write(root / "Creatures 3" / "Catalogue" / ("C3Topic" + std::to_string(i) + ".catalogue"),
                  "c3" + std::to_string(i), 4);
        for (int i = 0; i < 2; ++i)
            Write(engine / "My Worlds" / "Albia" / "Catalogue" / ("World" + std::to_string(i) + ".catalogue"),
                  "world" + std::to_string(i), 2);
        changing = engine / "Catalogue" / "Topic7.catalogue";
    }
    ~Installation() {
        std::error_code error;
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the program.
        fs::remove_all(root, error);
    }

    // The documents lambda captures this, so the installation must outlive whatever holds the
    // services; both benchmarks declare it before the cache, which is therefore destroyed first.
    InstallationServices Services() const {
        InstallationServices services;
        // The engine's own machine.cfg reader, as the session installs it: every lookup reads and
        // parses the file again.
        services.machineCfgPath = CreatureConnection::MachineCfgPath;
        services.machineCfgValue = CreatureConnection::MachineCfgValue;
        services.dockedCatalogueDirectory = [](const std::string&) { return std::optional<std::string>(); };
        services.documentsFolder = [this] {
            return std::optional<std::string>((root / "Documents").string());
        };
        // A constant generation, so that only the files can differ from one load to the next.
        services.labelGeneration = [] { return std::uint64_t{1}; };
        return services;
    }

    void Write(const fs::path& path, const std::string& topic, int sections) {
        // The temporary stream is flushed and closed at the end of this statement, so file_size
        // below sees the whole file.
        std::ofstream(path, std::ios::binary) << CatalogueText(topic, sections);
        bytes += fs::file_size(path);
        ++files;
    }

    fs::path root;
    fs::path engine;
    fs::path changing;
    // Totals of what passes through Write, 58 files in all; machine.cfg is written directly and is
    // not counted.
    std::uintmax_t bytes = 0;
    int files = 0;
};

void BM_LoadCatalogueUnchanged(benchmark::State& state) {
    Installation install;
    CatalogueCache cache(install.Services());
    // This load fills the cache before timing starts, leaving only repeat loads in the loop.
    cache.LoadCatalogue(std::string("Albia"), install.engine.string(), "Docking Station");
    const auto first = cache.CurrentCatalogue();
    // The Docking Station and world folders together hold at most 36 * 4 + 2 * 2 = 148 sections,
    // so reaching 200 proves that the docked folder's 80 were found too.
    if (first->Sections().size() < 200)
        state.SkipWithError("the installation was not found");
    for (auto _ : state) {
        cache.LoadCatalogue(std::string("Albia"), install.engine.string(), "Docking Station");
        benchmark::DoNotOptimize(cache.CurrentCatalogue());
    }
    // Checked once after the loop, which keeps the comparison out of the measured time.
    if (cache.CurrentCatalogue() != first)
        state.SkipWithError("an unchanged installation published a new catalogue");
    state.counters["files"] = install.files;
    state.counters["bytes"] = static_cast<double>(install.bytes);
    state.counters["sections"] = static_cast<double>(first->Sections().size());
}
BENCHMARK(BM_LoadCatalogueUnchanged)->Unit(benchmark::kMicrosecond);

void BM_LoadCatalogueAfterOneFileChanged(benchmark::State& state) {
    Installation install;
    CatalogueCache cache(install.Services());
    cache.LoadCatalogue(std::string("Albia"), install.engine.string(), "Docking Station");
    auto previous = cache.CurrentCatalogue();
    fs::file_time_type time = fs::last_write_time(install.changing);
    for (auto _ : state) {
        state.PauseTiming();
        // The stamp is advanced from its own last value, not read from the clock: the third
        // iteration sets the original time plus 3 s. Quick iterations thus still get distinct
        // stamps, even where the file system stores them coarsely. The file's content stays the
        // same.
        time += std::chrono::seconds(1);
        fs::last_write_time(install.changing, time);
        state.ResumeTiming();
        cache.LoadCatalogue(std::string("Albia"), install.engine.string(), "Docking Station");
        auto current = cache.CurrentCatalogue();
        if (current == previous) {
            state.SkipWithError("a changed file did not publish a new catalogue");
            break;
        }
        // Each load is compared with the one just before it, so a single missed change is noticed.
        previous = std::move(current);
    }
    state.counters["files"] = install.files;
}
BENCHMARK(BM_LoadCatalogueAfterOneFileChanged)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
