// Speed of the data table with 100,000 rows: handing it its whole content again (equal, and with
// one changed row), a filter keystroke, sorting, and appending 100 rows to a full log. The table is a
// real window, so the toolkit needs a display (test.sh provides Xvfb).
#include "labels/NumberFormat.h"
#include "ui/widgets/DataTable.h"

#include "GuiBenchmark.h"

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

    explicit Harness(bool follow) {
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
        table->SetRows(MakeRows(0, kRows), false);
        wxTheApp->ProcessPendingEvents();
    }
    ~Harness() {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
};

void BM_SetRowsEqual(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(false);
    const auto rows = MakeRows(0, kRows);
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = rows; // the owner builds its rows anew for every snapshot
        state.ResumeTiming();
        harness.table->SetRows(std::move(copy), true);
    }
}
BENCHMARK(BM_SetRowsEqual)->Unit(benchmark::kMillisecond);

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

void BM_SetRowsOneChanged(benchmark::State& state) {
    REQUIRE_GUI(state);
    Harness harness(false);
    auto rows = MakeRows(0, kRows);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rows[kRows / 2].cells[2] = "changed " + InspectorUi::FormatInteger(++round);
        auto copy = rows;
        state.ResumeTiming();
        harness.table->SetRows(std::move(copy), true);
    }
}
BENCHMARK(BM_SetRowsOneChanged)->Unit(benchmark::kMillisecond);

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
    return GuiBenchmark::Main(argc, argv);
}
