// Speed of the data table: handing it its whole content again (equal, and with one changed row) at
// 10,000 and 100,000 rows, beside the bare cost of handing rows over (freeing what the owner built,
// which any table pays); and at 100,000 rows a filter keystroke, sorting, and appending 100 rows to a
// full log. The ratios are printed at the end. The table is a real window, so the toolkit needs a
// display (test.sh provides Xvfb).
#include "labels/NumberFormat.h"
#include "ui/widgets/DataTable.h"

#include "GuiBenchmark.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr std::size_t kRows = 100000;

InspectorUi::DataRow MakeRow(std::uint64_t key) {
    InspectorUi::DataRow row;
    row.key = key;
    row.cells = {InspectorUi::FormatInteger(static_cast<std::int64_t>(key * 7 % 100003)),
                 key % 3 == 0 ? "Stimulus" : "Decision",
                 "Norn " + InspectorUi::FormatInteger(static_cast<std::int64_t>(key % 977)) +
                     " looks at the ball",
                 InspectorUi::FormatDecimal(static_cast<float>(key % 1000) / 7.0f)};
    row.unids = {static_cast<std::uint32_t>(key % 50 + 1)};
    row.filterValues = {{"Norn " + InspectorUi::FormatInteger(static_cast<std::int64_t>(key % 977))}};
    return row;
}

std::vector<InspectorUi::DataRow> MakeRows(std::uint64_t first, std::size_t count) {
    std::vector<InspectorUi::DataRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(MakeRow(first + i));
    return rows;
}

// A frame holding one table, the way a tab holds it.
struct Harness {
    wxFrame* frame = nullptr;
    InspectorUi::DataTable* table = nullptr;

    explicit Harness(bool follow, std::size_t rows = kRows) {
        frame = new wxFrame(nullptr, wxID_ANY, "Benchmark", wxPoint(0, 0), wxSize(900, 700));
        InspectorUi::DataTableOptions options;
        options.filter = true;
        options.follow = follow;
        options.emptyText = "No events recorded";
        options.filterPrefixes = {"attn"};
        table = new InspectorUi::DataTable(
            frame, "Benchmark events",
            {{"Tick", true, "World tick"}, {"Kind", false, ""}, {"Text", false, ""}, {"Value", true, ""}},
            options);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(table, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        table->SetRows(MakeRows(0, rows), false);
        wxTheApp->ProcessPendingEvents();
    }
    ~Harness() {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
};

// The bare baseline of a whole-content update: the rows an owner built for a snapshot are freed once
// they have been handed over, whatever the table does with them.
void BM_HandOverBaseline(benchmark::State& state) {
    const auto rows = MakeRows(0, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = rows;
        state.ResumeTiming();
        copy = {};
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_HandOverBaseline)->Arg(10000)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_SetRowsEqual(benchmark::State& state) {
    REQUIRE_GUI(state);
    const auto count = static_cast<std::size_t>(state.range(0));
    Harness harness(false, count);
    const auto rows = MakeRows(0, count);
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = rows; // the owner builds its rows anew for every snapshot
        state.ResumeTiming();
        harness.table->SetRows(std::move(copy), true);
    }
}
BENCHMARK(BM_SetRowsEqual)->Arg(10000)->Arg(kRows)->Unit(benchmark::kMillisecond);

// The table's own share of the above: the row-by-row comparison, without freeing the rows it was
// handed (which the owner's copy costs whoever frees it).
void BM_SetRowsEqualCompareOnly(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(false);
    const auto rows = MakeRows(0, kRows);
    for (auto _ : state)
        benchmark::DoNotOptimize(harness.table->Model().SameRows(rows));
}
BENCHMARK(BM_SetRowsEqualCompareOnly)->Unit(benchmark::kMillisecond);

// One row's text changes between two snapshots; sorted by another column, or by the changed one.
void BM_SetRowsOneChanged(benchmark::State& state) {
    REQUIRE_GUI(state);
    const auto count = static_cast<std::size_t>(state.range(0));
    Harness harness(false, count);
    if (state.range(1) >= 0)
        harness.table->ClickColumn(static_cast<int>(state.range(1)));
    auto rows = MakeRows(0, count);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rows[count / 2].cells[2] = "changed " + InspectorUi::FormatInteger(++round);
        auto copy = rows;
        state.ResumeTiming();
        harness.table->SetRows(std::move(copy), true);
    }
}
BENCHMARK(BM_SetRowsOneChanged)
    ->ArgsProduct({{10000, kRows}, {-1, 0, 2}})
    ->ArgNames({"rows", "sorted"})
    ->Unit(benchmark::kMillisecond);

// One keystroke: the filter text grows or shrinks by one character, and the view is rebuilt.
void BM_FilterKeystroke(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(false);
    if (state.range(0) != 0)
        harness.table->ClickColumn(2);
    bool longer = false;
    for (auto _ : state) {
        harness.table->SetFilterText(longer ? "norn 12" : "norn 1");
        longer = !longer;
    }
}
BENCHMARK(BM_FilterKeystroke)->Arg(0)->Arg(1)->ArgName("sorted")->Unit(benchmark::kMillisecond);

// A header click on another column (sort keys computed afresh) ...
void BM_SortNewColumn(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(false);
    int column = 0;
    for (auto _ : state) {
        harness.table->ClickColumn(column);
        column = column == 0 ? 2 : 0;
    }
}
BENCHMARK(BM_SortNewColumn)->Unit(benchmark::kMillisecond);

// ... and on the sort column again (the direction reverses).
void BM_SortReverse(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(false);
    harness.table->ClickColumn(3);
    for (auto _ : state)
        harness.table->ClickColumn(3);
}
BENCHMARK(BM_SortReverse)->Unit(benchmark::kMillisecond);

// Log mode on a full table: the 100 oldest rows leave, 100 new ones arrive, Follow ticked.
void BM_AppendRowsToFullTable(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(true);
    if (state.range(0) != 0)
        harness.table->ClickColumn(0);
    std::uint64_t next = kRows;
    for (auto _ : state) {
        state.PauseTiming();
        auto rows = MakeRows(next, 100);
        next += 100;
        state.ResumeTiming();
        harness.table->AppendRows(100, std::move(rows));
    }
}
BENCHMARK(BM_AppendRowsToFullTable)->Arg(0)->Arg(1)->ArgName("sorted")->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiBenchmark::BenchApp);

int main(int argc, char** argv) {
    BenchRatios::RatioReporter reporter([](const auto& time, const auto& ratio) {
        for (const char* rows : {"10000", "100000"}) {
            const std::string baseline = std::string("BM_HandOverBaseline/") + rows;
            ratio(std::string("equal content / hand-over, ") + rows + " rows",
                  std::string("BM_SetRowsEqual/") + rows, baseline);
            for (const char* sorted : {"-1", "0", "2"})
                ratio(std::string("one row changed / hand-over, ") + rows + " rows, sort column " + sorted,
                      std::string("BM_SetRowsOneChanged/rows:") + rows + "/sorted:" + sorted, baseline);
        }
        const double large = time("BM_SetRowsOneChanged/rows:100000/sorted:-1");
        const double small = time("BM_SetRowsOneChanged/rows:10000/sorted:-1");
        if (large > 0 && small > 0)
            std::printf("  one row changed, 100,000 rows against 10,000: %.1f x for 10 x the rows\n",
                        large / small);
    });
    return GuiBenchmark::Main(argc, argv, &reporter);
}
