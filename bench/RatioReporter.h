// Prints the run's results as usual and then, from the same run's figures, the ratios a program asks
// for: a figure means something only beside a bare baseline measured on the same machine at the same
// time, under the same load.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace BenchRatios {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Looks a benchmark's time up by its name without the "/real_time" suffix; -1 when it did not run.
    using Time = std::function<double(const std::string&)>;
    // Prints one ratio, "what: a / b", when both ran.
    using Ratio = std::function<void(const std::string& what, const std::string& a, const std::string& b)>;

    explicit RatioReporter(std::function<void(const Time&, const Ratio&)> printRatios)
        : printRatios_(std::move(printRatios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the benchmark; otherwise its one run.
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = StripRealTime(run.run_name.str());
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                times_[name] = run.GetAdjustedRealTime();
        }
        for (const auto& [name, time] : medians_)
            times_[name] = time;
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios (same run):\n");
        const Time time = [this](const std::string& name) {
            const auto it = times_.find(name);
            return it == times_.end() ? -1.0 : it->second;
        };
        const Ratio ratio = [&time](const std::string& what, const std::string& a, const std::string& b) {
            const double x = time(a);
            const double y = time(b);
            if (x > 0 && y > 0)
                std::printf("  %-64s %8.3f  (%.3f / %.3f)\n", what.c_str(), x / y, x, y);
        };
        printRatios_(time, ratio);
    }

    static std::string StripRealTime(std::string name) {
        const std::string suffix = "/real_time";
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            name.erase(name.size() - suffix.size());
        return name;
    }

private:
    std::function<void(const Time&, const Ratio&)> printRatios_;
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
};

} // namespace BenchRatios
