// The Creatures 1 and 2 reply parsers on pathological replies of 10 KB, 100 KB and 1 MB: overview pieces
// that never form a record, capture replies made of end markers, of snapshot markers or of both, a
// Creatures 2 snapshot section followed by its marker again and again, and an INFO body of lines
// without "=". Each parse is compared with a bare scan of the same bytes (memchr for the separator)
// measured in the same benchmark; the counter "ratio" is parse time over scan time, which stays flat
// from size to size when the parser is linear.

#include "ProgramAllocator.h"
#include "engine/classic/C2SnapshotReply.h"
#include "engine/connection/SfcCaos.h"
#include "engine/reader/c1/C1Capture.h"
#include "engine/reader/c1/C1Replies.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

namespace {

std::string RepeatTo(const std::string& head, const std::string& piece, const std::string& tail,
                     std::size_t size) {
    std::string text = head;
    while (text.size() + piece.size() + tail.size() <= size)
        text += piece;
    return text + tail;
}

std::string Numbers(int count, const char* value) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += value;
        text += '|';
    }
    return text;
}

std::string C1Snapshot() {
    return "100|1800|1|2|0|0|0|3|4|-1|77|Bob|" + Numbers(16, "0") + Numbers(256, "0") + "1|4|" +
           Numbers(8, "1") + "|";
}

// A Creatures 1 snapshot section that reads through its body and is then one field too long.
std::string C1SnapshotWithTrailingField() {
    return C1Snapshot() + "7|";
}

std::string C2SnapshotWithTrailingField() {
    return "100|1800|1|2|0|0|0|0|0|3|4|-1|77|Bob|" + Numbers(17, "0") + Numbers(256, "0") + "1|4|" +
           Numbers(8, "1") + "|7|";
}

const C1Capture::Plan& CapturePlan() {
    static const C1Capture::Plan plan = [] {
        C1Capture::Plan made;
        std::string error;
        C1Capture::PlanCapture(7, {4}, InspectionRequest{}, 3, {}, made, error);
        return made;
    }();
    return plan;
}

bool ParseCapture(const std::string& reply) {
    C1Data::Snapshot record;
    record.objectPointer = 7;
    record.engineBuild = 6;
    C1Capture::Reply parsed;
    std::string error;
    return C1Capture::ParseCaptureReply(reply, CapturePlan(), {4}, InspectionRequest{}, record, parsed,
                                        error);
}

const std::string kEnd = "~QL~END|ENDCAPTURE|";
const std::string kSnap = "~QL~SNAP|";
const std::string kCapture = "QLC1BUILD|6|QLC1CAP1|";

struct Case {
    const char* name;
    char separator; // the bare scan looks for it
    std::function<std::string(std::size_t)> make;
    std::function<void(const std::string&)> parse;
};

const Case kCases[] = {
    {"c1_overview_pieces_without_records", '&',
     [](std::size_t size) { return RepeatTo("", "a|b|c&", "", size); },
     [](const std::string& reply) { benchmark::DoNotOptimize(C1Replies::ParseOverviewTable(reply).size()); }},
    {"c1_capture_end_markers", '|', [](std::size_t size) { return RepeatTo(kCapture, kEnd, "", size); },
     [](const std::string& reply) { benchmark::DoNotOptimize(ParseCapture(reply)); }},
    {"c1_capture_snapshot_markers", '|',
     [](std::size_t size) {
         return RepeatTo(kCapture + "~QL~CORE|" + C1SnapshotWithTrailingField(), kSnap, kEnd, size);
     },
     [](const std::string& reply) { benchmark::DoNotOptimize(ParseCapture(reply)); }},
    {"c1_capture_both_markers", '|',
     [](std::size_t size) { return RepeatTo(kCapture + "~QL~CORE|" + C1Snapshot(), kSnap + kEnd, "", size); },
     [](const std::string& reply) { benchmark::DoNotOptimize(ParseCapture(reply)); }},
    {"c1_capture_both_markers_bad_snapshot", '|',
     [](std::size_t size) {
         return RepeatTo(kCapture + "~QL~CORE|" + C1SnapshotWithTrailingField(), kSnap + kEnd, "", size);
     },
     [](const std::string& reply) { benchmark::DoNotOptimize(ParseCapture(reply)); }},
    {"c2_snapshot_section_escaped", '|',
     [](std::size_t size) { return RepeatTo(C2SnapshotWithTrailingField(), kSnap, "", size); },
     [](const std::string& reply) {
         std::string_view cursor = reply;
         C2Monitor::Snapshot record;
         std::string error;
         benchmark::DoNotOptimize(C2Monitor::ParseSnapSection(cursor, record, error, true));
     }},
    {"c2_snapshot_section_raw_names", '|',
     [](std::size_t size) { return RepeatTo(C2SnapshotWithTrailingField(), kSnap, "", size); },
     [](const std::string& reply) {
         std::string_view cursor = reply;
         C2Monitor::Snapshot record;
         std::string error;
         benchmark::DoNotOptimize(C2Monitor::ParseSnapSection(cursor, record, error, false));
     }},
    {"sfc_caos_info_lines_without_equals", '\n',
     [](std::size_t size) { return RepeatTo("", "line\n", "game=2", size); },
     [](const std::string& body) {
         benchmark::DoNotOptimize(CreatureConnection::SplitInfoFields(body).size());
     }},
};

// Seconds per bare scan of the bytes: every occurrence of the separator found with memchr.
double ScanSeconds(const std::string& bytes, char separator) {
    const auto scan = [&] {
        std::size_t found = 0;
        const char* at = bytes.data();
        const char* end = bytes.data() + bytes.size();
        while ((at = static_cast<const char*>(
                    std::memchr(at, separator, static_cast<std::size_t>(end - at)))) != nullptr) {
            ++found;
            ++at;
        }
        benchmark::DoNotOptimize(found);
    };
    int rounds = 1;
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i)
            scan();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > 0.02)
            return seconds / rounds;
        rounds *= 2;
    }
}

void Pathological(benchmark::State& state, const Case& c) {
    const std::string bytes = c.make(static_cast<std::size_t>(state.range(0)));
    const double scan = ScanSeconds(bytes, c.separator);
    double parsing = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        c.parse(bytes);
        parsing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perParse = parsing / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["scan_us"] = scan * 1e6;
    state.counters["ratio"] = perParse / scan;
}

const bool registered = [] {
    for (const Case& c : kCases)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { Pathological(state, c); })
            ->ArgName("bytes")
            ->Arg(10 * 1024)
            ->Arg(100 * 1024)
            ->Arg(1024 * 1024)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

int main(int argc, char** argv) {
    BenchRatios::UseProgramAllocator(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
