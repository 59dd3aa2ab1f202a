// What the benchmarks of the user interface share: the toolkit starts only where there is a display, and a
// benchmark that needs it is skipped elsewhere instead of failing.
#pragma once

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace GuiBenchmark {

inline bool guiReady = false;

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Runs the benchmarks, reporting through `reporter` when one is given; `beforeToolkitEnds` lets a program
// destroy its windows while the toolkit still stands.
inline int Main(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr,
                const std::function<void()>& beforeToolkitEnds = {}) {
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<wxInitializer> initializer;
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
        initializer = std::make_unique<wxInitializer>(argc, argv);
        guiReady = initializer->IsOk();
    }
    if (reporter != nullptr) {
        benchmark::RunSpecifiedBenchmarks(reporter);
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    if (beforeToolkitEnds) {
        beforeToolkitEnds();
    }
    return 0;
}

} // namespace GuiBenchmark

#define REQUIRE_GUI(state)                                                                                   \
    if (!GuiBenchmark::guiReady) {                                                                           \
        (state).SkipWithError("no display");                                                                 \
        return;                                                                                              \
    }
