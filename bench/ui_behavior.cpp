// Speed of the Behavior tab's refresh as a session grows long: the capture of a Creatures 2 creature
// after an hour, a day and a week of simulated readings (an event each BioTick, a reading every five, a
// rest every few hundred ticks, some of them interrupted), filled by the reader's own capture functions.
// The capture keeps its event lists, runs and interruptions bounded, so the refresh must not grow with
// the session: compare the figures across the three lengths. The baseline is the bare walk over the
// same lists (every event, run and interruption touched once, no text). A display is needed for the
// tab itself (test.sh provides Xvfb); the row building runs without one.
#include "engine/classic/CaptureHistory.h"
#include "engine/classic/DetailCapture.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/behavior/BehaviorPanel.h"
#include "ui/tabs/behavior/BehaviorRows.h"

#include "GuiBenchmark.h"

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr std::int64_t kHour = 36000; // BioTicks: ten a second
constexpr std::int64_t kDay = 24 * kHour;
constexpr std::int64_t kWeek = 7 * kDay;

C2Details::Event MakeEvent(std::uint32_t sequence, std::uint32_t tick, std::mt19937& random, bool asleep) {
    C2Details::Event event;
    event.sequence = sequence;
    event.tick = tick;
    switch (sequence % 6) {
    case 0:
        event.kind = 'A';
        event.toDecision = static_cast<std::int32_t>(random() % 16);
        break;
    case 1:
        event.kind = 'T';
        event.toCategory = static_cast<std::int32_t>(random() % 40);
        event.toId = 1000 + random() % 20;
        break;
    case 2:
        event.kind = 'S';
        event.stimulus = random() % 3 == 0 ? 26 : static_cast<std::int32_t>(random() % 90);
        event.chemicals = {37, 3, 0, 0};
        event.amounts = {static_cast<std::int32_t>(random() % 40), 0, 0, 0};
        event.sourceId = 1000 + random() % 20;
        break;
    case 3:
        event.kind = 'R';
        event.lobe = 6;
        event.neuron = 12;
        event.oldStw = 10;
        event.newStw = 12;
        break;
    case 4:
        event.kind = asleep && random() % 8 == 0 ? 'P' : 'I';
        event.replacedScript = {4, 1, 0, 41};
        event.triggerId = 1001;
        break;
    default:
        event.kind = 'W';
        event.asleep = asleep ? 1 : 0;
        break;
    }
    return event;
}

// The capture and the creature after `ticks` BioTicks of readings.
std::shared_ptr<const EngineSnapshot> Session(std::int64_t ticks) {
    std::mt19937 random(7);
    auto capture = std::make_shared<C2Details::Capture>();
    auto creature = std::make_shared<C2Monitor::Snapshot>();
    creature->game = GameKind::Creatures2;
    creature->lobes.resize(9);
    creature->lobes[6].outputs.assign(16, 0);
    std::uint32_t sequence = 1;
    std::vector<C2Details::Event> batch;
    for (std::int64_t tick = 1; tick <= ticks; ++tick) {
        const bool asleep = tick % 400 < 80;
        batch.push_back(MakeEvent(sequence++, static_cast<std::uint32_t>(tick), random, asleep));
        if (tick % 5 != 0)
            continue;
        C2Details::BuildEventRecords(*capture, batch, true);
        batch.clear();
        creature->counter = static_cast<std::uint32_t>(tick);
        creature->asleep = asleep ? 1 : 0;
        creature->drives[2] = static_cast<std::uint8_t>(random() % 256);
        C2Details::RecordDriveSample(*capture, *creature);
        C2Details::SleepState sleep;
        sleep.asleep = asleep;
        sleep.restScript = asleep ? (tick % 1200 < 400 ? 69 : 41) : 0;
        C2Details::RecordSleepState(*capture, sleep, *creature, static_cast<std::int32_t>(tick));
    }
    capture->hasKnownObjects = true;
    capture->hasInstinctQueue = true;
    capture->instinctQueue.entries.resize(8);
    C2Details::NeuronDetail eat;
    eat.dendrites[0].resize(64);
    eat.dendrites[1].resize(64);
    capture->neuronDetails[{6, 12}] = eat;
    auto snapshot = std::make_shared<EngineSnapshot>();
    snapshot->status = SnapshotStatus::CreatureData;
    snapshot->game = GameKind::Creatures2;
    snapshot->engineBuild = 45;
    snapshot->creatureRecord = creature;
    snapshot->classicDetails = capture;
    return snapshot;
}

const std::shared_ptr<const EngineSnapshot>& SessionOf(std::int64_t ticks) {
    static std::map<std::int64_t, std::shared_ptr<const EngineSnapshot>> sessions;
    auto& session = sessions[ticks];
    if (!session)
        session = Session(ticks);
    return session;
}

// A copy of the snapshot, as each reading brings a new one.
std::shared_ptr<const EngineSnapshot> Reading(const EngineSnapshot& session) {
    return std::make_shared<const EngineSnapshot>(session);
}

void BM_Baseline_WalkTheLists(benchmark::State& state) {
    const auto& snapshot = SessionOf(state.range(0));
    const C2Details::Capture& capture = *snapshot->classicDetails;
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const auto* list :
             {&capture.eatActions, &capture.eatAttention, &capture.stimuli, &capture.sleepInterrupts})
            for (const C2Details::EventPtr& event : *list)
                sum += event->tick;
        for (const C2Details::RestRun& run : capture.restRuns)
            sum += run.startCounter;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["events"] = static_cast<double>(capture.eatActions.size() + capture.eatAttention.size() +
                                                   capture.stimuli.size() + capture.sleepInterrupts.size());
    state.counters["runs"] = static_cast<double>(capture.restRuns.size());
}
BENCHMARK(BM_Baseline_WalkTheLists)->Arg(kHour)->Arg(kDay)->Arg(kWeek)->Unit(benchmark::kMicrosecond);

// Both pages' rows, as the tab builds them on each refresh.
void BM_Rows(benchmark::State& state) {
    const auto& snapshot = SessionOf(state.range(0));
    for (auto _ : state) {
        Behavior::SleepPage sleep = Behavior::SleepRows(snapshot.get(), std::nullopt);
        Behavior::EatingPage eating = Behavior::EatingRows(snapshot.get());
        benchmark::DoNotOptimize(sleep.runs.data());
        benchmark::DoNotOptimize(eating.hungerStimuli.data());
    }
}
BENCHMARK(BM_Rows)->Arg(kHour)->Arg(kDay)->Arg(kWeek)->Unit(benchmark::kMicrosecond);

// The shown tab given a new reading of the same session.
void BM_TabRefresh(benchmark::State& state) {
    REQUIRE_GUI(state);
    const auto& session = SessionOf(state.range(0));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Benchmark", wxPoint(0, 0), wxSize(1100, 800));
    auto* tab = new BehaviorPanel(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tab, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    frame->Layout();
    wxTheApp->ProcessPendingEvents();
    tab->SetSnapshot(Reading(*session));
    for (auto _ : state) {
        state.PauseTiming();
        auto reading = Reading(*session);
        state.ResumeTiming();
        tab->SetSnapshot(std::move(reading));
    }
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}
BENCHMARK(BM_TabRefresh)->Arg(kHour)->Arg(kDay)->Arg(kWeek)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiBenchmark::BenchApp);

int main(int argc, char** argv) {
    return GuiBenchmark::Main(argc, argv);
}
