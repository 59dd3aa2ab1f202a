#include "ui/tabs/c3learning/MonitorPages.h"

#include "describe/C3EventTexts.h"
#include "describe/C3Vocabulary.h"
#include "engine/model/C3MonitorCapture.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/c3learning/C3LearningTexts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <variant>

namespace C3Learning {

using InspectorUi::DataRow;
using InspectorUi::Fact;
using InspectorUi::FormatInteger;

namespace {

const char* const kNoMonitor = "This view requires a Community Edition engine with MON: support.";
const char* const kWaitingForKnowledge = "Waiting for dream knowledge...";
const char* const kWaitingForInstincts = "Waiting for the instinct queue";

std::vector<Fact> OneText(const wxString& text) {
    return {Fact{wxString(), text}};
}

wxString Unsigned(std::uint32_t value) {
    return FormatInteger(static_cast<std::int64_t>(value));
}

// The first event of the log whose capture index is above `index`; the log is ordered by it.
auto FirstEventAfter(const C3Monitor::Capture& capture, std::uint64_t index) {
    return std::upper_bound(capture.events.begin(), capture.events.end(), index,
                            [](std::uint64_t value, const std::shared_ptr<const C3Monitor::Event>& event) {
                                return value < event->id;
                            });
}

std::optional<wxString> FailureOf(const C3Monitor::Capture& capture, const char* section) {
    const auto found = capture.failures.find(section);
    if (found == capture.failures.end())
        return std::nullopt;
    return wxString::FromUTF8(found->second);
}

// Describes the events of one refresh. A log repeats the same few stimuli, drives, outcomes and
// sources thousands of times, so each of their texts is made once and copied.
class SignalDescriber {
public:
    explicit SignalDescriber(const Catalogue& catalogue) : catalogue_(catalogue) {}

    void Describe(const C3Monitor::Event& event, std::vector<DataRow>& rows);

private:
    using SourceKey = std::array<std::int64_t, 6>;

    template <typename Make>
    static const wxString& Memo(std::map<std::int64_t, wxString>& memo, std::int64_t key, Make make) {
        auto found = memo.find(key);
        if (found == memo.end())
            found = memo.emplace(key, make()).first;
        return found->second;
    }
    static const wxString& Source(std::map<SourceKey, wxString>& memo, const SourceKey& key,
                                  const std::function<wxString()>& make) {
        auto found = memo.find(key);
        if (found == memo.end())
            found = memo.emplace(key, make()).first;
        return found->second;
    }
    const wxString& DriveName(std::int32_t drive) {
        return Memo(drives_, drive, [&] { return catalogue_.DriveName(drive); });
    }
    // The same few amounts recur: a stimulus gene asks for the same change every time.
    const wxString& AmountText(float amount) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &amount, sizeof bits);
        return Memo(amounts_, bits, [&] { return FormatSignedAmount(amount); });
    }
    const wxString& OutcomeText(std::int32_t outcome) {
        return Memo(outcomes_, outcome, [&] { return Describe::LearningOutcomeText(outcome); });
    }
    const wxString& ScriptText(const C3Monitor::Event& event) {
        const SourceKey key{event.scriptFamily, event.scriptGenus, event.scriptSpecies,
                            event.scriptEvent,  event.scriptOwner, event.scriptPosition};
        return Source(scripts_, key, [&] {
            return Describe::ScriptOwnerText(catalogue_, Describe::RunningScriptOf(event));
        });
    }
    // `last`: the event's final row, which takes its agents, tick and sequence texts rather than copying
    // them; a log's rows are allocation-bound.
    void Add(const C3Monitor::Event& event, std::vector<DataRow>& rows, std::uint64_t slot, bool last,
             wxString kind, const wxString& drive, wxString amount, wxString outcome, const wxString& source);

    const Catalogue& catalogue_;
    std::map<std::int64_t, wxString> stimuli_;
    std::map<std::int64_t, wxString> drives_;
    std::map<std::int64_t, wxString> outcomes_;
    std::map<std::int64_t, wxString> amounts_;
    std::map<SourceKey, wxString> sources_;
    std::map<SourceKey, wxString> scripts_;
    // Of the event being described.
    std::vector<std::uint32_t> agents_;
    wxString tick_;
    wxString sequence_;
};

void SignalDescriber::Add(const C3Monitor::Event& event, std::vector<DataRow>& rows, std::uint64_t slot,
                          bool last, wxString kind, const wxString& drive, wxString amount, wxString outcome,
                          const wxString& source) {
    DataRow& row = rows.emplace_back();
    row.key = event.id * 4 + slot;
    row.cells.reserve(7);
    if (last) {
        row.unids = std::move(agents_);
        row.cells.push_back(std::move(tick_));
    } else {
        row.unids = agents_;
        row.cells.push_back(tick_);
    }
    row.cells.push_back(std::move(kind));
    row.cells.push_back(drive);
    row.cells.push_back(std::move(amount));
    row.cells.push_back(std::move(outcome));
    row.cells.push_back(source);
    row.cells.push_back(last ? std::move(sequence_) : sequence_);
}

void SignalDescriber::Describe(const C3Monitor::Event& event, std::vector<DataRow>& rows) {
    const auto* stimulus = std::get_if<C3Monitor::Stimulus>(&event.payload);
    const auto* instinct = std::get_if<C3Monitor::Instinct>(&event.payload);
    const auto* drive = std::get_if<C3Monitor::Drive>(&event.payload);
    const auto* reinforcement = std::get_if<C3Monitor::Reinforcement>(&event.payload);
    if (stimulus == nullptr && instinct == nullptr && drive == nullptr && reinforcement == nullptr)
        return;

    agents_ = Describe::C3EventAgentIds(event);
    tick_ = Unsigned(event.engineTick);
    sequence_ = Unsigned(event.sequence);
    if (stimulus != nullptr) {
        const auto used = [&](std::size_t i) {
            const C3Monitor::ChemicalAdjustment& slot = stimulus->adjustments[i];
            return slot.chemical != 0 && slot.learning.drive >= 0;
        };
        std::size_t lastUsed = 0;
        for (std::size_t i = 0; i < stimulus->adjustments.size(); ++i)
            if (used(i))
                lastUsed = i;
        const wxString* kind = nullptr;
        const wxString* source = nullptr;
        for (std::size_t i = 0; i < stimulus->adjustments.size(); ++i) {
            const C3Monitor::ChemicalAdjustment& slot = stimulus->adjustments[i];
            if (!used(i))
                continue;
            if (kind == nullptr) {
                kind = &Memo(stimuli_, stimulus->stimulus,
                             [&] { return "Stimulus: " + Describe::C3StimulusName(stimulus->stimulus); });
                const SourceKey key{stimulus->sourceAgent,
                                    stimulus->sourceFamily,
                                    stimulus->sourceGenus,
                                    stimulus->sourceSpecies,
                                    0,
                                    0};
                source = &Source(sources_, key, [&] {
                    return Describe::AgentClassifierText(catalogue_, stimulus->sourceAgent,
                                                         stimulus->sourceFamily, stimulus->sourceGenus,
                                                         stimulus->sourceSpecies);
                });
            }
            Add(event, rows, i, i == lastUsed, *kind, DriveName(slot.learning.drive),
                AmountText(slot.requested), OutcomeText(slot.learning.outcome), *source);
        }
        return;
    }
    if (instinct != nullptr) {
        const C3Monitor::InstinctEntry& entry = instinct->entry;
        const wxString outcome =
            instinct->applied
                ? "Response input " + FormatSignedAmount(static_cast<double>(entry.amount) / 2.0)
                : "Rejected (chose " + Describe::NeuronLabelText(catalogue_, "decn", instinct->chosenNeuron) +
                      ")";
        Add(event, rows, 0, true,
            "Instinct: " + Describe::NeuronLabelText(catalogue_, "decn", entry.decision),
            DriveName(entry.drive), AmountText(entry.amount), outcome, ScriptText(event));
    } else if (drive != nullptr) {
        Add(event, rows, 0, true, "DRIV", DriveName(drive->drive), AmountText(drive->requested),
            OutcomeText(drive->learning.outcome), ScriptText(event));
    } else {
        const wxString outcome = "Level " + FormatWeight(reinforcement->level) + "; " +
                                 FormatInteger(reinforcement->dendritesChanged) + " dendrites on tract " +
                                 FormatInteger(reinforcement->tract) + " changed by " +
                                 FormatSignedAmount(reinforcement->totalChange);
        Add(event, rows, 0, true, reinforcement->punishment ? "Punishment" : "Reward", wxString(), wxString(),
            outcome, catalogue_.ChemicalName(reinforcement->chemical));
    }
}

// The rows an event gives, counted without their texts, so that a list of rows is made at its size:
// a row is not cheap to move.
std::size_t SignalRowCount(const C3Monitor::Event& event) {
    if (const auto* stimulus = std::get_if<C3Monitor::Stimulus>(&event.payload)) {
        std::size_t rows = 0;
        for (const C3Monitor::ChemicalAdjustment& slot : stimulus->adjustments)
            rows += slot.chemical != 0 && slot.learning.drive >= 0 ? 1 : 0;
        return rows;
    }
    const bool signal = std::holds_alternative<C3Monitor::Instinct>(event.payload) ||
                        std::holds_alternative<C3Monitor::Drive>(event.payload) ||
                        std::holds_alternative<C3Monitor::Reinforcement>(event.payload);
    return signal ? 1 : 0;
}

template <typename Iterator>
void DescribeEvents(const Catalogue& catalogue, Iterator first, Iterator last, std::vector<DataRow>& rows) {
    std::size_t count = 0;
    for (Iterator event = first; event != last; ++event)
        count += SignalRowCount(**event);
    rows.reserve(rows.size() + count);
    SignalDescriber describer(catalogue);
    for (Iterator event = first; event != last; ++event)
        describer.Describe(**event, rows);
}

} // namespace

MonitorOrNotice MonitorCaptureOrNotice(const EngineSnapshot& snapshot, const wxString& waitingText) {
    MonitorOrNotice result;
    if (!snapshot.monitorSupported)
        result.notice = OneText(kNoMonitor);
    else if (snapshot.monitorCapture)
        result.capture = snapshot.monitorCapture.get();
    else
        result.notice = OneText(waitingText);
    return result;
}

void DescribeLearningSignal(const Catalogue& catalogue, const C3Monitor::Event& event,
                            std::vector<DataRow>& rows) {
    SignalDescriber(catalogue).Describe(event, rows);
}

SignalLog::Update SignalLog::Next(const C3Monitor::Capture& capture,
                                  const std::shared_ptr<const Catalogue>& catalogue) {
    Update update;
    const bool sameCatalogue =
        !catalogue_.owner_before(catalogue) && !catalogue.owner_before(catalogue_) && !catalogue_.expired();
    if (capture.serial == logId_ && sameCatalogue) {
        const std::uint64_t first =
            capture.events.empty() ? std::numeric_limits<std::uint64_t>::max() : capture.events.front()->id;
        const auto kept = std::lower_bound(rowEvents_.begin(), rowEvents_.end(), first);
        update.drop = static_cast<std::size_t>(kept - rowEvents_.begin());
        rowEvents_.erase(rowEvents_.begin(), kept);
        DescribeEvents(*catalogue, FirstEventAfter(capture, lastSequence_), capture.events.end(),
                       update.rows);
    } else {
        const std::uint64_t oldLog = logId_;
        logId_ = capture.serial;
        catalogue_ = catalogue;
        lastSequence_ = 0;
        rowEvents_.clear();
        update.rebuild = true;
        update.keepSelection = capture.serial == oldLog;
        if (catalogue)
            DescribeEvents(*catalogue, capture.events.begin(), capture.events.end(), update.rows);
    }
    for (const DataRow& row : update.rows)
        rowEvents_.push_back(SignalEventIndex(row.key));
    if (!capture.events.empty())
        lastSequence_ = std::max(lastSequence_, capture.events.back()->id);
    return update;
}

void SignalLog::Reset() {
    logId_ = 0;
    catalogue_.reset();
    lastSequence_ = 0;
    rowEvents_.clear();
}

std::vector<Fact> SignalFacts(const C3Monitor::Capture& capture) {
    std::vector<Fact> facts;
    facts.push_back(Fact{"Events in the log", FormatCount(capture.events.size())});
    if (!capture.recording)
        facts.push_back(Fact{wxString(), "Recording is off. Earlier records are still shown."});
    if (capture.restarted_sessions != 0)
        facts.push_back(Fact{"Monitor restarts", FormatCount(capture.restarted_sessions)});
    if (capture.lost_events != 0)
        facts.push_back(Fact{"Events overwritten by the game", FormatCount(capture.lost_events)});
    if (const std::optional<wxString> failure = FailureOf(capture, "monitor"))
        facts.push_back(Fact{"Latest read failed", *failure});
    return facts;
}

void KnowledgeTicks::Scan(const C3Monitor::Capture& capture) {
    if (capture.serial != logId_) {
        logId_ = capture.serial;
        lastSequence_ = 0;
        lastTick_.reset();
    }
    for (auto event = FirstEventAfter(capture, lastSequence_); event != capture.events.end(); ++event)
        if (std::holds_alternative<C3Monitor::Knowledge>((*event)->payload))
            lastTick_ = (*event)->engineTick;
    if (!capture.events.empty())
        lastSequence_ = std::max(lastSequence_, capture.events.back()->id);
}

PageContent BuildKnowledgePage(const EngineSnapshot& snapshot, KnowledgeTicks& ticks) {
    PageContent page;
    const MonitorOrNotice monitor = MonitorCaptureOrNotice(snapshot, kWaitingForKnowledge);
    if (monitor.capture == nullptr) {
        page.status = monitor.notice;
        return page;
    }
    const C3Monitor::Capture& capture = *monitor.capture;
    if (!capture.dreamKnowledge) {
        if (const std::optional<wxString> failure = FailureOf(capture, "knowledge"))
            page.status = {Fact{"Unavailable", *failure}};
        else
            page.status = OneText(kWaitingForKnowledge);
        return page;
    }
    const Catalogue& catalogue = *snapshot.catalogue;
    for (const C3Monitor::DreamKnowledge& entry : *capture.dreamKnowledge) {
        DataRow row;
        row.key = static_cast<std::uint64_t>(static_cast<std::int64_t>(entry.drive));
        const bool decided = entry.decision >= 0;
        row.cells = {catalogue.DriveName(entry.drive),
                     decided ? Describe::NeuronLabelText(catalogue, "decn", entry.decision)
                             : wxString("No decision yet"),
                     entry.attention < 0 ? wxString() : catalogue.CategoryName(entry.attention),
                     decided ? FormatWeight(entry.strength) : wxString()};
        page.rows.push_back(std::move(row));
    }
    ticks.Scan(capture);
    if (const std::optional<std::uint32_t> tick = ticks.LastTick())
        page.status = {Fact{"Last recorded calculation (engine tick)", Unsigned(*tick)}};
    return page;
}

PageContent BuildInstinctPage(const EngineSnapshot& snapshot) {
    PageContent page;
    const MonitorOrNotice monitor = MonitorCaptureOrNotice(snapshot, kWaitingForInstincts);
    if (monitor.capture == nullptr) {
        page.status = monitor.notice;
        return page;
    }
    const C3Monitor::Capture& capture = *monitor.capture;
    if (!capture.instinctQueue) {
        if (const std::optional<wxString> failure = FailureOf(capture, "instincts"))
            page.status = {Fact{"Unavailable", *failure}};
        else
            page.status = OneText(kWaitingForInstincts);
        return page;
    }
    const Catalogue& catalogue = *snapshot.catalogue;
    const std::vector<C3Monitor::InstinctEntry>& queue = capture.instinctQueue->entries;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const C3Monitor::InstinctEntry& entry = queue[i];
        wxString inputs;
        for (const C3Monitor::InstinctInput& input : entry.inputs) {
            if (input.neuron < 0)
                continue;
            if (!inputs.empty())
                inputs += ", ";
            inputs += Describe::NeuronLabelText(catalogue, input.lobeToken, input.neuron);
        }
        DataRow row;
        row.key = i;
        row.cells = {FormatCount(i + 1), inputs, Describe::NeuronLabelText(catalogue, "decn", entry.decision),
                     catalogue.DriveName(entry.drive), FormatSignedAmount(entry.amount)};
        page.rows.push_back(std::move(row));
    }
    page.status = {
        Fact{"Pending", FormatCount(queue.size())},
        Fact{wxString(), capture.instinctQueue->processing
                             ? "Instinct processing is enabled. The brain attempts up to one queued "
                               "instinct per update."
                             : "The creature normally processes instincts one at a time while "
                               "dreaming."}};
    return page;
}

} // namespace C3Learning
