// What the program costs while it sits beside a game: the real main window and engine session attached to
// the stand-in game over shared memory, at the refresh intervals 500 ms and 100 ms and with updates
// paused, and then at 500 ms with each page of each game on screen in turn (Creatures 3 / Docking
// Station over shared memory, Creatures 1 and 2 over their socket). Each case reports, per second of wall
// time, this process's CPU time (in percent of one core), its wake-ups (voluntary context switches of all its
// threads) and its write calls (nearly all of them requests to the X server, so the drawing it does), beside
// the same figures of the stand-in game. The first case is the bare baseline: a frame whose only work is a
// 100 ms timer, the floor a window with paused updates can reach.
//
// The toolkit needs a display (test.sh provides Xvfb). Each case lasts QUORLIN_IDLE_SECONDS seconds
// (default 5; a page case lasts half of it); the figures are rough on a loaded machine, so read them as
// orders of magnitude.
#include "session/EngineSession.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowSession.h"

// Benchmark programs link no test library; the stand-in launcher has no test dependency of its own.
#include "common/StandinProcess.cpp"

#include "GuiBenchmark.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

double Seconds() {
    const char* text = std::getenv("QUORLIN_IDLE_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 0.0;
    return seconds > 0.0 ? seconds : 5.0;
}

// Cumulative figures of one process.
struct Usage {
    double cpuSeconds = 0;
    double wakeUps = 0;
    double writes = 0;
};

double ReadIoField(const std::string& path, const std::string& field) {
    std::ifstream in(path);
    std::string name;
    double value = 0;
    while (in >> name >> value)
        if (name == field + ":")
            return value;
    return 0;
}

// This process, every thread it ever had included.
Usage OwnUsage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Usage u;
    u.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    u.wakeUps = static_cast<double>(usage.ru_nvcsw);
    u.writes = ReadIoField("/proc/self/io", "syscw");
    return u;
}

// Another process, from /proc: its threads live as long as it does (the stand-in's do).
Usage ProcessUsage(pid_t pid) {
    Usage u;
    const std::string base = "/proc/" + std::to_string(pid);
    {
        std::ifstream in(base + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The fields after the parenthesised command name; utime and stime are the 14th and 15th.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14)
                ticks += std::atof(field.c_str());
        u.cpuSeconds = ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    const std::string tasks = base + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream status(tasks + "/" + entry->d_name + "/status");
            std::string line;
            while (std::getline(status, line))
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                    u.wakeUps += std::atof(line.c_str() + line.find(':') + 1);
        }
        closedir(dir);
    }
    u.writes = ReadIoField(base + "/io", "syscw");
    return u;
}

// Runs the toolkit's event loop for a while, as the program's main loop would.
void RunEventLoop(double seconds) {
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(static_cast<int>(seconds * 1000));
    loop.Run();
}

// The program's main window on a real session attached to a stand-in of one game (0 Creatures 3 /
// Docking Station, 1 Creatures 1, 2 Creatures 2), made once for all cases of that game.
struct Program {
    int game = 0;
    QuorlinTest::StandinProcess standin;
    std::shared_ptr<EngineSession> session;
    QuorlinFrame* frame = nullptr;
    bool attached = false;

    explicit Program(int whichGame) : game(whichGame) {
        const bool started = game == 0 ? standin.Start(QuorlinTest::StandinWith({"--no-tcp"}))
                                       : standin.Start(QuorlinTest::StandinWith(
                                             {"--classic", std::to_string(game), "--classic-port", "0"}));
        if (!started) {
            std::fprintf(stderr, "%s\n", standin.Error().c_str());
            return;
        }
        CreatureConnection::EngineTarget target;
        if (game == 0) {
            // With its folder named, the catalogue is looked for there, as for an engine chosen in the
            // Engine choice; without, every reading would look through all processes for an engine of
            // that name.
            target.c3Instance = CreatureConnection::C3Instance{0, standin.GameName(), standin.Home()};
        } else {
            target.game = game == 1 ? TargetGame::Creatures1 : TargetGame::Creatures2;
            target.socket = true;
            target.classicPort = standin.Port();
        }
        session = std::make_shared<EngineSession>(target, CatalogueLoader{}, false);
        frame = new QuorlinFrame("Quorlin", std::make_shared<SessionFor<EngineSession>>(session));
        frame->SetPosition(wxPoint(0, 0));
        frame->Show();
        // Keep the pointer off the window, so that no tooltip or hover effect is measured.
        frame->WarpPointer(frame->GetSize().x + 50, frame->GetSize().y + 50);
        for (int i = 0; i < 100 && !attached; ++i) {
            RunEventLoop(0.1);
            attached = session->Latest()->status == SnapshotStatus::CreatureData;
        }
        // The page set follows the game's build, which the first readings bring.
        RunEventLoop(0.5);
    }
    ~Program() {
        if (frame != nullptr) {
            frame->Destroy();
            RunEventLoop(0.1);
        }
        if (session)
            session->Stop();
        standin.Stop();
    }

    template <typename Control> Control* Find(const wxString& name) const {
        return dynamic_cast<Control*>(wxWindow::FindWindowByName(name, frame));
    }
    void SetInterval(int index) const {
        auto* choice = Find<wxChoice>("Refresh interval");
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(index);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    void SetPaused(bool paused) const {
        auto* toggle = Find<wxToggleButton>("Pause updates");
        if (toggle->GetValue() == paused)
            return;
        toggle->SetValue(paused);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
        event.SetEventObject(toggle);
        event.SetInt(paused ? 1 : 0);
        toggle->GetEventHandler()->ProcessEvent(event);
    }
    wxNotebook* Pages() const { return Find<wxNotebook>("Application views"); }
    // Shows a page as a click on its tab would; false when the game has no such page.
    bool ShowPage(int page) const {
        wxNotebook* book = Pages();
        if (book == nullptr || page < 0 || static_cast<std::size_t>(page) >= book->GetPageCount())
            return false;
        book->SetSelection(static_cast<std::size_t>(page));
        return true;
    }
};

std::unique_ptr<Program> program;

Program& TheProgram(int game) {
    if (!program || program->game != game) {
        program.reset();
        program = std::make_unique<Program>(game);
    }
    return *program;
}

// Measures this process and the stand-in over one run of the event loop.
void Measure(benchmark::State& state, pid_t standin, double seconds) {
    const bool withStandin = standin > 0;
    for (auto _ : state) {
        const Usage ownBefore = OwnUsage();
        const Usage standinBefore = withStandin ? ProcessUsage(standin) : Usage{};
        const auto start = std::chrono::steady_clock::now();
        RunEventLoop(seconds);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const Usage own = OwnUsage();
        state.counters["cpu_pct"] = 100.0 * (own.cpuSeconds - ownBefore.cpuSeconds) / wall;
        state.counters["wakeups_per_s"] = (own.wakeUps - ownBefore.wakeUps) / wall;
        state.counters["writes_per_s"] = (own.writes - ownBefore.writes) / wall;
        if (withStandin) {
            const Usage s = ProcessUsage(standin);
            state.counters["standin_cpu_pct"] = 100.0 * (s.cpuSeconds - standinBefore.cpuSeconds) / wall;
            state.counters["standin_wakeups_per_s"] = (s.wakeUps - standinBefore.wakeUps) / wall;
        }
    }
}

void BareFrameWithPollTimer(benchmark::State& state) {
    if (!GuiBenchmark::guiReady) {
        state.SkipWithError("no display");
        return;
    }
    // No window of the program meanwhile, but a stand-in game beside it, as in the other cases.
    program.reset();
    QuorlinTest::StandinProcess standin;
    if (!standin.Start(QuorlinTest::StandinWith({"--no-tcp"})))
        std::fprintf(stderr, "%s\n", standin.Error().c_str());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Bare", wxPoint(0, 0), wxSize(1180, 840));
    frame->Show();
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [](wxTimerEvent&) {});
    poll.Start(100);
    RunEventLoop(0.5);
    Measure(state, standin.Pid(), Seconds());
    poll.Stop();
    frame->Destroy();
    RunEventLoop(0.2);
}

// Range 0: the Refresh interval choice's item (2: 500 ms, 0: 100 ms); -1: updates paused at 500 ms.
void AttachedToStandin(benchmark::State& state) {
    if (!GuiBenchmark::guiReady) {
        state.SkipWithError("no display");
        return;
    }
    Program& program = TheProgram(0);
    if (!program.attached) {
        state.SkipWithError(GuiBenchmark::guiReady ? "the program did not attach to the stand-in"
                                                   : "no display");
        return;
    }
    const auto mode = state.range(0);
    program.SetInterval(mode < 0 ? 2 : static_cast<int>(mode));
    program.SetPaused(mode < 0);
    // Let the final reading of a pause, or the first ones of a new interval, arrive first.
    RunEventLoop(1.0);
    Measure(state, program.standin.Pid(), Seconds());
    program.SetPaused(false);
}

// Range 0: the game (0 Creatures 3 / Docking Station, 1 Creatures 1, 2 Creatures 2); range 1: the page
// shown, by its place in the notebook; at the refresh interval 500 ms.
void IdleOnPage(benchmark::State& state) {
    if (!GuiBenchmark::guiReady) {
        state.SkipWithError("no display");
        return;
    }
    Program& program = TheProgram(static_cast<int>(state.range(0)));
    if (!program.attached) {
        state.SkipWithError("the program did not attach to the stand-in");
        return;
    }
    program.SetInterval(2);
    program.SetPaused(false);
    if (!program.ShowPage(static_cast<int>(state.range(1)))) {
        state.SkipWithError("the game has no such page");
        return;
    }
    // The page renders the snapshot it missed while hidden, and its first readings arrive.
    RunEventLoop(1.5);
    state.SetLabel(program.Pages()->GetPageText(static_cast<std::size_t>(state.range(1))).utf8_string());
    Measure(state, program.standin.Pid(), Seconds() / 2);
    program.ShowPage(0);
}

BENCHMARK(BareFrameWithPollTimer)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(AttachedToStandin)
    ->ArgName("interval_item")
    ->Arg(2)
    ->Arg(0)
    ->Arg(-1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(IdleOnPage)
    ->ArgNames({"game", "page"})
    // Every page of one game before the next game's stand-in starts.
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int game = 0; game < 3; ++game)
            for (int page = 0; page < 9; ++page)
                b->Args({game, page});
    })
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiBenchmark::BenchApp);

// Prints the results as usual, then each attached case's processor time beside the stand-in game's
// over the same seconds (the game's own order is the goal) and beside the bare frame's.
class IdleReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const auto own = run.counters.find("cpu_pct");
            const auto standin = run.counters.find("standin_cpu_pct");
            if (own != run.counters.end())
                cases_.push_back(
                    {run.run_name.str() + (run.report_label.empty() ? "" : " " + run.report_label),
                     own->second.value, standin != run.counters.end() ? standin->second.value : 0.0});
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double bare = 0;
        for (const Case& c : cases_)
            if (c.name.rfind("BareFrameWithPollTimer", 0) == 0)
                bare = c.cpu;
        std::printf("\nProcessor time, same run:\n");
        for (const Case& c : cases_) {
            if (c.name.rfind("BareFrameWithPollTimer", 0) == 0)
                continue;
            std::printf("  %-60s %6.2f %% of a core: %5.2f x the stand-in (%.2f %%)", c.name.c_str(), c.cpu,
                        c.standin > 0 ? c.cpu / c.standin : 0.0, c.standin);
            if (bare > 0)
                std::printf(", %6.1f x the bare frame", c.cpu / bare);
            std::printf("\n");
        }
    }

private:
    struct Case {
        std::string name;
        double cpu = 0;
        double standin = 0;
    };
    std::vector<Case> cases_;
};

int main(int argc, char** argv) {
    IdleReporter reporter;
    // The window and the session go before the toolkit does.
    return GuiBenchmark::Main(argc, argv, &reporter, [] { program.reset(); });
}
