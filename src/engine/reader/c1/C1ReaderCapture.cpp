// The capture of a Creatures 1 creature on engines of build 6 and later, and its merge into the
// monitor capture the reader keeps between cycles.

#include "engine/reader/c1/C1Reader.h"

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/CaptureHistory.h"
#include "engine/classic/ClassicFields.h"
#include "engine/classic/DetailSections.h"
#include "engine/classic/EventStream.h"
#include "engine/model/Vocabulary.h"
#include "engine/reader/c1/C1Macros.h"

#include <algorithm>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

using C1Capture::FindSection;
using C1Capture::SectionName;

// Upper bound for the object classifications kept between cycles; UpdateCapture makes room when it
// is reached.
constexpr std::size_t kMaxClassifications = 4096;
// A queue of 20 pending instincts is accepted; one of 21 is reported as invalid even if it parsed.
constexpr std::int32_t kMaxQueuedInstincts = 20;

// Removing the tick keeps a section from having both an error and a capture time. Data from
// earlier cycles is not touched here; the caller decides whether it stays.
void MarkStreamUnavailable(C2Details::Capture& capture, const std::string& name, const std::string& reason) {
    capture.sectionErrors[name] = reason;
    capture.sectionTicks.erase(name);
}

void MarkStreamCaptured(C2Details::Capture& capture, const std::string& name, std::uint32_t tick) {
    capture.sectionTicks[name] = static_cast<std::int32_t>(tick);
}

// The section's text; every section looked up here was in the plan, so the cut made sure it is there.
std::string_view SectionText(const C1Capture::SectionTable& sections, const std::string& name) {
    // Should a section be missing after all, the parser gets an empty text instead of an
    // exception.
    return FindSection(sections, name).value_or(std::string_view());
}

// The dendrites' sources lie inside the captured brain, and the list is as long as the neuron says.
bool CheckDendrites(const std::vector<C2Details::DendriteRecord>& dendrites, std::int32_t expected,
                    const std::vector<std::int32_t>& lobeSizes, std::string& error) {
    for (const C2Details::DendriteRecord& dendrite : dendrites) {
        // A negative source lobe is not checked against the brain, but the dendrite still counts
        // towards the total below. With lobe sizes 7 and 40, lobe 1 neuron 39 passes, while neuron
        // 40 or lobe 2 is an error.
        if (dendrite.sourceLobe < 0)
            continue;
        if (static_cast<std::size_t>(dendrite.sourceLobe) >= lobeSizes.size() || dendrite.sourceNeuron < 0 ||
            dendrite.sourceNeuron >= lobeSizes[static_cast<std::size_t>(dendrite.sourceLobe)]) {
            error = "C1 dendrite source is outside the captured brain";
            return false;
        }
    }
    // std::max keeps a negative count from turning into a huge size_t. An expected count of -1
    // with an empty list compares as 0 == 0, so the second test is what rejects it.
    if (dendrites.size() != static_cast<std::size_t>(std::max<std::int32_t>(expected, 0)) || expected < 0) {
        error = "C1 dendrite count differs from the neuron state";
        return false;
    }
    return true;
}

} // namespace

bool C1Reader::ReadLayout(const C1Data::Snapshot& record, std::string& error) {
    const auto handle = static_cast<std::int32_t>(record.objectPointer);
    // The lobe sizes are asked once per creature. Handle and moniker must both match, because a
    // handle can pass to another creature.
    if (layoutKey_ && layoutKey_->first == handle && layoutKey_->second == record.moniker)
        return true;
    std::string reply;
    if (!ExecuteChecked(C1Capture::LayoutMacro(handle), reply, error))
        return false;
    std::vector<std::int32_t> sizes;
    if (!C1Capture::ParseLayoutReply(reply, sizes, error))
        return false;
    // Sizes and key change together and only after a successful parse, so a malformed reply leaves
    // the earlier pair consistent.
    lobeSizes_ = std::move(sizes);
    layoutKey_ = std::make_pair(handle, record.moniker);
    error.clear();
    return true;
}

bool C1Reader::CaptureC1(const InspectionRequest& request, std::uint64_t rosterNameLength,
                         C1Data::Snapshot& record, EngineSnapshot& snapshot, std::string& error) {
    const auto handle = static_cast<std::int32_t>(record.objectPointer);
    const C2Details::CaptureIdentity& kept = capture_.identity;
    // Event, drive and chemical histories belong to one creature in one world. If key, moniker or
    // handle differs, the capture starts empty so that two creatures' histories are not joined.
    if (kept.worldName != record.worldKey || kept.moniker != record.moniker ||
        static_cast<std::uint32_t>(kept.agent) != record.objectPointer)
        capture_ = C2Details::Capture();

    if (!ReadLayout(record, error))
        return false;

    C1Capture::Plan plan;
    // The plan needs the lobe sizes, so ReadLayout comes first. The class list is drawn from the
    // capture of earlier cycles, so an object first seen in this reply can be classified in the
    // next cycle at the earliest.
    if (!C1Capture::PlanCapture(handle, lobeSizes_, request, rosterNameLength, C1Capture::ClassList(capture_),
                                plan, error))
        return false;
    record.hasDendriteSums = plan.cellsCaptured;
    record.cellsOverCommandLimit = plan.cellsOverCommandLimit;

    // Set before the macro is sent: the game may have run it even if the reply is lost, and the
    // destructor must then still switch the monitor off.
    monitorOn_ = true;
    std::string text;
    if (!ExecuteChecked(plan.macro, text, error))
        return false;
    C1Capture::Reply reply;
    if (!C1Capture::ParseCaptureReply(text, plan, lobeSizes_, request, record, reply, error)) {
        // The failed reply may have taken events with it, so the gap is marked on the kept
        // capture, which this cycle does not otherwise change. A changed layout drops the key, and
        // the next cycle reads the lobe sizes afresh.
        if (reply.eventsLost)
            capture_.recordingGap = true;
        if (reply.layoutChanged)
            layoutKey_.reset();
        return false;
    }
    record.brainReads = 1;

    // The tick is the creature's own clock: lower than the last one, the world went back.
    if (reply.monitor->counter < static_cast<std::uint32_t>(capture_.identity.captureCounter))
        capture_ = C2Details::Capture();
    UpdateCapture(request, plan, reply, record.engineBuild, snapshot);
    error.clear();
    return true;
}

void C1Reader::UpdateCapture(const InspectionRequest& request, const C1Capture::Plan& plan,
                             C1Capture::Reply& reply, std::int32_t build, EngineSnapshot& snapshot) {
    C2Monitor::Snapshot& monitor = *reply.monitor;
    const std::uint32_t tick = monitor.counter;
    const C1Capture::SectionTable& sections = reply.sections;

    // All changes go into a copy that replaces capture_ only at the end. If something throws
    // midway, the kept capture is still the one of the last complete cycle.
    C2Details::Capture working = capture_;
    // The identity block: world key, moniker, handle, the build, and the tick of this capture.
    working.readerValue = 1; // the game
    working.identity.worldName = monitor.readerText;
    working.identity.moniker = monitor.moniker;
    working.identity.agent = static_cast<std::uint32_t>(monitor.agentId);
    working.identity.readerNumber = build;
    working.identity.readerWide = tick; // the first tick of this capture's run of cycles
    working.identity.captureCounter = static_cast<std::int32_t>(tick);
    // Errors are cleared each cycle but ticks are not: a section that is not requested now keeps
    // the tick at which it was last read.
    working.sectionErrors.clear();

    if (monitor.lobeLayout)
        MarkStreamCaptured(working, "lobe layout", tick);
    else
        MarkStreamUnavailable(working, "lobe layout", reply.layoutProblem);

    std::string events(reply.events);
    // `events` owns the text that `stream` views, so it must outlive the parsing.
    events += '|';
    std::string_view stream = events;
    std::vector<C2Details::Event> parsed;
    std::string error;
    // The diagnostics add up over cycles, so only a change of the sum counts. If it goes from 4 to
    // 5, one record was lost in this reply and the gap is marked although the parse succeeded.
    const std::uint64_t rejectedBefore =
        working.diagnostics.rejectedRecords + working.diagnostics.truncatedReplies;
    if (C2Details::ParseEventStream(stream, parsed, error, &working.diagnostics)) {
        if (working.diagnostics.rejectedRecords + working.diagnostics.truncatedReplies != rejectedBefore)
            working.recordingGap = true;
        C2Details::BuildEventRecords(working, parsed, request.classic.recordEvents);
        MarkStreamCaptured(working, "events", tick);
    } else {
        working.recordingGap = true;
        MarkStreamUnavailable(working, "events", error.empty() ? "Invalid C1 event section" : error);
    }
    C2Details::RecordDriveSample(working, monitor);

    if (request.classic.memory) {
        C2Monitor::KnownObjects table{};
        if (C2Monitor::ParseC2KnownObjects(SectionText(sections, "MEMORY"), table, error)) {
            working.knownObjects = table;
            working.hasKnownObjects = true;
            MarkStreamCaptured(working, "memory", tick);
        } else {
            working.hasKnownObjects = false;
            MarkStreamUnavailable(working, "memory", error);
        }
    }
    // Also runs when memory was not requested this time: the table of an earlier cycle then fills
    // the monitor snapshot. After a failed parse the flag is false and no old table is shown.
    if (working.hasKnownObjects)
        monitor.knownObjects = working.knownObjects;

    if (request.classic.goals) {
        C2Details::GoalTable table{};
        if (C2Details::ParseGoalTable(SectionText(sections, "GOALS"), table, error, 16)) {
            C2Details::RecordGoalTable(working, table);
            MarkStreamCaptured(working, "goals", tick);
        } else {
            // The goal tables recorded in earlier cycles stay; only the section is marked
            // unavailable.
            MarkStreamUnavailable(working, "goals", error);
        }
    }

    if (request.classic.instincts) {
        C2Details::InstinctQueue queue;
        // Cleared so that a queue that parses but is too long gets the general message below and
        // not the text of an earlier failure.
        error.clear();
        if (C2Details::ParseC2InstinctQueue(SectionText(sections, "INSTINCTS"), queue, error) &&
            queue.pending <= kMaxQueuedInstincts) {
            working.instinctQueue = std::move(queue);
            working.hasInstinctQueue = true;
            MarkStreamCaptured(working, "instincts", tick);
        } else {
            working.instinctQueue = C2Details::InstinctQueue{};
            working.hasInstinctQueue = false;
            MarkStreamUnavailable(working, "instincts", error.empty() ? "Invalid C1 instinct queue" : error);
        }
    }

    const auto lobeCount = static_cast<std::int32_t>(lobeSizes_.size());
    if (request.classic.lobeDetails) {
        for (std::int32_t lobe = 0; lobe < lobeCount; ++lobe) {
            const std::string stream = SectionName("lobe", lobe);
            C2Details::LobeMetadata metadata;
            error.clear();
            // The neuron count must equal the one in the layout, or the properties would describe
            // a different lobe from the one captured. A mismatch leaves `error` empty and gets its
            // own message.
            if (C2Details::ParseLobeMetadata(SectionText(sections, SectionName("MLOB", lobe)), metadata,
                                             error, GameKind::Creatures1) &&
                metadata.neuronCount == lobeSizes_[static_cast<std::size_t>(lobe)]) {
                working.lobeDetails[lobe] = metadata;
                MarkStreamCaptured(working, stream, tick);
            } else {
                working.lobeDetails.erase(lobe);
                MarkStreamUnavailable(working, stream,
                                      error.empty() ? "C1 lobe properties differ from the snapshot" : error);
            }
        }
        // Drops lobes the current layout does not have: with 9 lobes, entries 0 to 8 stay.
        for (auto it = working.lobeDetails.begin(); it != working.lobeDetails.end();)
            it = it->first >= lobeCount || it->first < 0 ? working.lobeDetails.erase(it) : std::next(it);
    }

    // Built from nothing each cycle, unlike the lobe details: a neuron that is no longer in the
    // plan, or that failed to parse, disappears when this map replaces the old one.
    std::map<std::pair<std::int32_t, std::int32_t>, C2Details::NeuronDetail> neurons;
    for (const auto& [lobe, neuron] : plan.neurons) {
        const std::string stream = SectionName("neuron", lobe, neuron);
        // The lobe is tested before it is used as an index into lobeSizes_; the order of the
        // conditions matters.
        if (lobe < 0 || lobe >= lobeCount || neuron < 0 ||
            neuron >= lobeSizes_[static_cast<std::size_t>(lobe)]) {
            MarkStreamUnavailable(working, stream, "Neuron is outside the captured brain");
            continue;
        }
        C2Details::NeuronDetail detail;
        bool ok = C2Details::ParseNeuronFields(SectionText(sections, SectionName("MNRN", lobe, neuron)),
                                               detail.fields, error, GameKind::Creatures1);
        // `ok` ends the loop at the first failure, so `error` keeps the reason of the step that
        // failed. Each list is checked against the count for its own type in the neuron's fields.
        for (int type = 0; ok && type < 2; ++type) {
            const std::string name = SectionName(type == 0 ? "MDEN0" : "MDEN1", lobe, neuron);
            ok =
                C2Details::ParseDendriteRecords(SectionText(sections, name), detail.dendrites[type], error) &&
                CheckDendrites(detail.dendrites[type],
                               type == 0 ? detail.fields.type0Dendrites : detail.fields.type1Dendrites,
                               lobeSizes_, error);
        }
        if (ok) {
            neurons[{lobe, neuron}] = std::move(detail);
            MarkStreamCaptured(working, stream, tick);
        } else {
            MarkStreamUnavailable(working, stream, error);
        }
    }
    working.neuronDetails = std::move(neurons);

    for (const std::int32_t chemical : plan.chemicals) {
        const std::string stream = SectionName("chemical", chemical);
        C2Details::ChemicalTrace trace;
        if (C2Details::ParseChemicalTrace(SectionText(sections, SectionName("MCTX", chemical)), chemical,
                                          tick, trace.records, error, &trace.complete)) {
            // The tick of the reading goes into the trace before it is merged into the injection
            // history. A failed parse leaves that history as it was.
            trace.readTick = tick;
            C2Details::RecordChemicalInjections(working, chemical, trace);
            MarkStreamCaptured(working, stream, tick);
        } else {
            MarkStreamUnavailable(working, stream, error);
        }
    }

    for (const std::int32_t object : plan.classHandles) {
        C2Details::UnidClass classification;
        // A failed classification is skipped without a section error, and an earlier result for
        // the object stays. The section name uses the unsigned handle: -1 is looked up as
        // "CLASS:4294967295".
        if (!C2Details::ClassifyUnid(
                SectionText(sections, "CLASS:" + DecimalText(static_cast<std::uint32_t>(object))),
                classification, error))
            continue;
        // At 4096 entries a new object pushes out the first one in the container, so the size
        // stays at 4096. An object already present is overwritten and pushes nothing out.
        if (working.unidClasses.size() >= kMaxClassifications && working.unidClasses.count(object) == 0)
            working.unidClasses.erase(working.unidClasses.begin());
        working.unidClasses[object] = classification;
    }

    snapshot.inspection.tick = static_cast<std::int32_t>(tick);
    const auto memoryProblem = working.sectionErrors.find("memory");
    // A memory problem becomes the inspection error only on the page named here; for other pages
    // it stays in the section errors.
    if (request.page == InspectionPage::SensoryDetail && memoryProblem != working.sectionErrors.end())
        snapshot.inspection.error = memoryProblem->second;

    capture_ = std::move(working);
    // The snapshot gets its own constant copy, so later cycles can change capture_ without
    // altering a snapshot already handed out.
    snapshot.classicDetails = std::make_shared<const C2Details::Capture>(capture_);
    snapshot.creatureRecord = reply.monitor;
}
