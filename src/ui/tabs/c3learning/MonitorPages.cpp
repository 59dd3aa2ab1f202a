/*
 * Builds the status facts and table rows of the monitor-fed pages from one snapshot, without
 * touching any control. Each page first asks MonitorCaptureOrNotice for the capture and shows the
 * notice if there is none; the knowledge and instinct pages then check that their own section was
 * read, and report its failure or a waiting text if not. Both page builders need a snapshot with a
 * catalogue once their section is present. Only KnowledgeTicks carries anything over from one
 * snapshot to the next.
 */
#include "ui/tabs/c3learning/MonitorPages.h"

#include "describe/C3Vocabulary.h"
#include "engine/model/C3MonitorCapture.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/c3learning/C3LearningTexts.h"

#include <algorithm>
#include <variant>

namespace C3Learning {

using InspectorUi::DataRow;
using InspectorUi::Fact;
using InspectorUi::FormatInteger;

namespace {

const char* const kNoMonitor = "This view requires a Community Edition engine with MON: support.";
const char* const kWaitingForKnowledge = "Waiting for dream knowledge...";
const char* const kWaitingForInstincts = "Waiting for the instinct queue";

// A fact with an empty label, for a sentence that stands alone in the status.
std::vector<Fact> OneText(const wxString& text) {
    return {Fact{wxString(), text}};
}

// Widening to 64 bits first keeps values above 2147483647 positive: 3000000000 stays 3000000000.
wxString Unsigned(std::uint32_t value) {
    return FormatInteger(static_cast<std::int64_t>(value));
}

// The first event of the log whose capture index is above `index`; the log is ordered by it.
auto FirstEventAfter(const C3Monitor::Capture& capture, std::uint64_t index) {
    // With ids 4, 7 and 9, an index of 7 gives the event 9, and an index of 9 gives the end.
    return std::upper_bound(capture.events.begin(), capture.events.end(), index,
                            [](std::uint64_t value, const std::shared_ptr<const C3Monitor::Event>& event) {
                                return value < event->id;
                            });
}

// Failures are kept per section name, so one section can fail while the others still have data. No
// entry means no failure was recorded for it.
std::optional<wxString> FailureOf(const C3Monitor::Capture& capture, const char* section) {
    const auto found = capture.failures.find(section);
    if (found == capture.failures.end())
        return std::nullopt;
    return wxString::FromUTF8(found->second);
}

} // namespace

// Lack of support is tested before the capture, so an unsupported engine gets its own notice
// instead of a waiting text that would never end. The returned pointer is borrowed from the
// snapshot, which must outlive its use.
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

// The event count is there every time; the other facts appear only when they have something to
// tell, so an undisturbed recording shows a single line.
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

// Reads only the events added since the last call. Events arrive in ascending id order, so the
// last match in the loop is the newest calculation.
void KnowledgeTicks::Scan(const C3Monitor::Capture& capture) {
    // Another serial means another log, whose ids cannot be compared with the remembered position;
    // the old tick is dropped with it.
    if (capture.serial != logId_) {
        logId_ = capture.serial;
        lastSequence_ = 0;
        lastTick_.reset();
    }
    for (auto event = FirstEventAfter(capture, lastSequence_); event != capture.events.end(); ++event)
        if (std::holds_alternative<C3Monitor::Knowledge>((*event)->payload))
            lastTick_ = (*event)->engineTick;
    // The position moves past events of every kind, not only knowledge events, so none is looked
    // at twice. It holds an event id, and an empty log leaves it as it was.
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
    // A recorded failure takes precedence over the waiting text, since it tells why there is
    // nothing to show.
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
        // The drive number identifies the row from one refresh to the next. Going through the
        // signed 64-bit type sign-extends it, so each drive number still gives a distinct key.
        row.key = static_cast<std::uint64_t>(static_cast<std::int64_t>(entry.drive));
        // A negative decision means none was made; the strength cell is then left blank too, as it
        // would belong to no decision.
        const bool decided = entry.decision >= 0;
        row.cells = {catalogue.DriveName(entry.drive),
                     decided ? Describe::NeuronLabelText(catalogue, "decn", entry.decision)
                             : wxString("No decision yet"),
                     entry.attention < 0 ? wxString() : catalogue.CategoryName(entry.attention),
                     decided ? FormatWeight(entry.strength) : wxString()};
        page.rows.push_back(std::move(row));
    }
    // Reached only when the knowledge section is present, so a capture without it leaves the
    // remembered position alone and its events are picked up by a later scan.
    ticks.Scan(capture);
    // Until a knowledge event has been seen in this log the status stays empty, even though the
    // table has rows.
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
    // An empty queue gives no rows but still reaches the status below, which then shows 0 pending.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const C3Monitor::InstinctEntry& entry = queue[i];
        wxString inputs;
        for (const C3Monitor::InstinctInput& input : entry.inputs) {
            // A negative neuron marks an unused input. Skipping it before the separator is added
            // avoids stray commas: inputs 3, -1 and 5 give two labels with one comma between them.
            if (input.neuron < 0)
                continue;
            if (!inputs.empty())
                inputs += ", ";
            inputs += Describe::NeuronLabelText(catalogue, input.lobeToken, input.neuron);
        }
        DataRow row;
        // The key is the place in the queue, not the identity of an instinct: when the first entry
        // leaves, the entry behind it takes over key 0. The cell shows the place counted from 1.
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
