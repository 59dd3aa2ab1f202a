// The monitor capture of Creatures 2 builds 45 and later: one guarded, gated macro that switches the
// monitor on and reads the creature's snapshot, lobe layout, context, events and rest state, then the
// sections the request asks for, all in one instant; its reply is split at the section markers and
// applied to the snapshot and to a new capture record built on the cached one.

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/C2SnapshotReply.h"
#include "engine/classic/CaptureHistory.h"
#include "engine/classic/ClassicBrain.h"
#include "engine/classic/ClassicCreature.h"
#include "engine/classic/DetailSections.h"
#include "engine/classic/EventStream.h"
#include "engine/model/C2CaptureFields.h"
#include "engine/model/LobeWinners.h"
#include "engine/model/Vocabulary.h"
#include "engine/reader/c2/C2Reader.h"
#include "labels/NumberFormat.h"

using C2Details::RecordSectionFailure;
using InspectorUi::DecimalText;

using C2Read::MarkerLine;
using C2Read::NeuronSectionKey;
using C2Read::SectionKey;

namespace {

// Caps how many classes one macro looks up, as each lookup adds a block of script and a marker. An
// agent that finds no room keeps its unknown class, so ClassLookups can pick it up in a later
// capture.
constexpr std::size_t kMaxClassLookups = 16;

// Adds one agent to the lookups unless its id is 0, its class is already in the capture, it is
// already listed or the list is full. Events hold ids unsigned while the class map is keyed by
// signed numbers, so the cast has to come before both searches.
void AddClassLookup(std::vector<std::int32_t>& lookups, const C2Details::Capture& capture,
                    std::uint32_t unid) {
    const std::int32_t agent = static_cast<std::int32_t>(unid);
    if (unid != 0 && lookups.size() < kMaxClassLookups && capture.unidClasses.count(agent) == 0 &&
        std::find(lookups.begin(), lookups.end(), agent) == lookups.end()) {
        lookups.push_back(agent);
    }
}

// The agents of remembered events and of the known-object memory whose class is not known yet.
std::vector<std::int32_t> ClassLookups(const C2Details::Capture& capture) {
    std::vector<std::int32_t> lookups;
    // The list is walked from its back, so the events added last get the lookups first. The loop
    // looks at the limit once per event and AddClassLookup once per id: with 14 agents listed, an
    // event naming five new ones adds only two.
    for (auto it = capture.events.rbegin(); it != capture.events.rend() && lookups.size() < kMaxClassLookups;
         ++it) {
        const C2Details::Event& event = **it;
        for (const std::uint32_t unid :
             {event.sourceId, event.targetId, event.fromId, event.toId, event.triggerId}) {
            AddClassLookup(lookups, capture, unid);
        }
    }
    // Known objects come second and get only the room the events have left.
    if (capture.hasKnownObjects) {
        for (const C2Monitor::KnownObject& slot : capture.knownObjects) {
            AddClassLookup(lookups, capture, slot.agentId);
        }
    }
    return lookups;
}

using SectionIndex = std::vector<std::pair<std::string_view, std::string_view>>;

// The sections as listed in the reply, sorted by key, of a key listed twice its later section only: the
// game's later output of a section stands.
void SortSections(SectionIndex& sections) {
    // Later sections lie later in the reply, so their texts' addresses order repeats of a key.
    std::sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first
                                  : std::less<const char*>()(a.second.data(), b.second.data());
    });
    // Squeezes the list in place. Sorted entries A, A, B go like this: the first A is skipped
    // because the next key equals it, the second A moves to slot 0, B moves to slot 1, and the
    // list is cut to two. The write position never passes the read position, so no entry is lost
    // before it is looked at.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (i + 1 < sections.size() && sections[i + 1].first == sections[i].first) {
            continue;
        }
        sections[kept++] = sections[i];
    }
    sections.resize(kept);
}

// Finds a section by binary search, so it is right only on a list that SortSections has put in
// order. On a miss `text` keeps its old value, which is why callers use it only after a true
// result. The text found is a view into the reply, not a copy.
bool Holds(const SectionIndex& sections, std::string_view key, std::string_view& text) {
    const auto found =
        std::lower_bound(sections.begin(), sections.end(), key,
                         [](const auto& section, std::string_view wanted) { return section.first < wanted; });
    if (found == sections.end() || found->first != key) {
        return false;
    }
    text = found->second;
    return true;
}

// The capture macro's body for what the reading asks.
std::string CaptureBody(const CreatureIdentity& identity, std::int32_t discoveryTick,
                        const ClassicSections& wish, std::size_t lobesAsked,
                        const std::vector<std::pair<std::int32_t, std::int32_t>>& neurons,
                        const std::vector<std::int32_t>& chemicals,
                        const std::vector<std::int32_t>& lookups) {
    // Room for the whole macro at once (about a line and a marker for each thing asked), rather than a
    // copy of it at each doubling.
    std::string macro;
    macro.reserve(1536 + 64 * lobesAsked + 192 * neurons.size() + 64 * chemicals.size() +
                  192 * lookups.size());
    macro += "dde: mmon 1\n";
    macro += C2Read::IdentityCheckScript(identity, discoveryTick);
    // ApplyCapture reads these fields in exactly this order after the header word: tick, pause
    // flag, moniker and unid. A field added or moved here has to be added or moved there too.
    macro += "dde: puts [QLC2CAP2]\ndde: putv stik\ndde: putv paus\ndde: getb monk\ndde: putv unid\n";
    // Each marker follows the output it names. ApplyCapture therefore takes the text in front of a
    // marker as that marker's section, and a marker written before its command would shift every
    // section by one.
    macro += "dde: msnp\n" + MarkerLine("SNAP");
    // The game picks the layout command by its own version while the macro runs. ApplyCapture
    // makes the same split at build 47 when it tells the layout parser which form to expect, so
    // the two limits must stay equal.
    macro += "doif vrsn ge 47\ndde: mlay\nelse\ndde: lobe\nendi\n" + MarkerLine("LOBE");
    macro += "dde: mcrs\n" + MarkerLine("CONTEXT");
    macro += "dde: mevt\n" + MarkerLine("EVENTS");
    macro += "dde: mslp\n" + MarkerLine("SLEEP");
    if (wish.memory) {
        macro += "dde: mknw\n" + MarkerLine("MEMORY");
    }
    if (wish.goals) {
        macro += "dde: mgtb\n" + MarkerLine("GOALS");
    }
    if (wish.organs) {
        macro += "dde: morg\n" + MarkerLine("ORGANS");
    }
    if (wish.instincts) {
        macro += "dde: minq\n" + MarkerLine("INSTINCTS");
    }
    for (std::size_t i = 0; i < lobesAsked; ++i) {
        const std::int32_t lobe = static_cast<std::int32_t>(i);
        macro += "dde: mlob " + DecimalText(lobe) + "\n" + MarkerLine(SectionKey("MLOB", lobe));
    }
    // A neuron takes three sections: its state, then its dendrites of type 0 and of type 1.
    // ApplyCapture stores the neuron only if all three are there and agree.
    for (const auto& [lobe, neuron] : neurons) {
        const std::string at = DecimalText(lobe) + " " + DecimalText(neuron);
        macro += "dde: mnrn " + at + "\n" + MarkerLine(NeuronSectionKey("MNRN", lobe, neuron));
        macro += "dde: mden " + at + " 0\n" + MarkerLine(NeuronSectionKey("MDEN0", lobe, neuron));
        macro += "dde: mden " + at + " 1\n" + MarkerLine(NeuronSectionKey("MDEN1", lobe, neuron));
    }
    for (const std::int32_t chemical : chemicals) {
        macro += "dde: mctx " + DecimalText(chemical) + "\n" + MarkerLine(SectionKey("MCTX", chemical));
    }
    // The lookup moves the script's target to the agent, and `targ va00` ends that, so nothing
    // after the block runs with the looked-up agent as its target. If `agnt` gives 0, nothing is
    // printed, but the marker still follows and the section is simply empty.
    for (const std::int32_t unid : lookups) {
        const std::string u = DecimalText(unid);
        macro +=
            "setv va01 agnt " + u +
            "\ndoif va01 ne 0\ntarg va01\ndde: putv fmly\ndde: putv gnus\ndde: putv spcs\ntarg va00\nendi\n" +
            MarkerLine("CLASS:" + u);
    }
    // The tick is printed a second time after the END marker. ApplyCapture's marker loop stops at
    // END, which leaves this tick and the closing word to be checked on their own against the
    // header's tick.
    macro += MarkerLine("END") + "dde: putv stik\ndde: puts [ENDCAPTURE]\n" + C2Read::ChangedTail();

    return macro;
}

} // namespace

// Settles what this cycle asks for, gets the macro from the memo or builds it, and sends it. The
// plan records what was really asked, and ApplyCapture must be given that same plan, because it
// looks for sections by it rather than by the request. On false the failure has already been
// passed to FailReading.
bool C2Reader::SendCapture(ExecuteContext& context, const Selection& selected, std::int32_t discoveryTick,
                           const InspectionRequest& request, CapturePlan& plan, std::string& reply,
                           EngineSnapshot& working, EngineSnapshot& output) {
    const ClassicSections& wish = request.classic;
    std::vector<std::pair<std::int32_t, std::int32_t>>& neurons = plan.neurons;
    neurons = wish.neurons;
    // Sorting and removing repeats makes the same neurons, asked in another order, compare equal
    // in the memo below, and reads each neuron once.
    std::sort(neurons.begin(), neurons.end());
    neurons.erase(std::unique(neurons.begin(), neurons.end()), neurons.end());
    std::vector<std::int32_t>& chemicals = plan.chemicals;
    chemicals.clear();
    // Numbers outside 0 to 255 are dropped without an error and repeats are skipped, while the
    // request's order is kept: 5, 300, 5, 7 becomes 5, 7.
    for (const std::int32_t chemical : wish.chemicals) {
        if (chemical >= 0 && chemical <= 255 &&
            std::find(chemicals.begin(), chemicals.end(), chemical) == chemicals.end()) {
            chemicals.push_back(chemical);
        }
    }
    // The lookups come from the record as earlier captures left it. An agent first met in the
    // events of this capture can therefore have its class asked for in the next one at the
    // earliest.
    plan.lookups = ClassLookups(capture_);
    const std::vector<std::int32_t>& lookups = plan.lookups;
    // The number of lobes is known only once ApplyCapture has read a snapshot. Until then no lobe
    // section is sent, and ApplyCapture reports the lobe details as still to come.
    plan.lobesSent = wish.lobeDetails && lobeCountKnown_;
    plan.lobesAsked = plan.lobesSent ? lobeCount_ : 0;
    const std::size_t lobesAsked = plan.lobesAsked;

    CaptureMacroMemo& memo = captureMacro_;
    // The ask is the memo's key and leaves out the tick, which RetickMacro replaces in the stored
    // text. Whatever else comes to shape the macro in CaptureBody must be added here, or a stored
    // macro would be sent for a different question.
    CaptureAsk ask{selected.identity.uniqueId,
                   selected.identity.moniker,
                   wish.memory,
                   wish.goals,
                   wish.organs,
                   wish.instincts,
                   lobesAsked,
                   neurons,
                   chemicals,
                   lookups};
    // The order of the tests matters: the stored macro gets the new tick only if it answers the
    // same ask. If the tick cannot be replaced, the macro is built anew.
    if (!memo.held || !(memo.ask == ask) || !C2Read::RetickMacro(memo.macro, memo.tick, discoveryTick)) {
        // The memo is marked empty before the rebuild and held again only at the end, so an
        // exception in between cannot leave an old ask paired with a new macro.
        memo.held = false;
        memo.macro = ExecuteContext::MacroForm(
            CaptureBody(selected.identity, discoveryTick, wish, lobesAsked, neurons, chemicals, lookups),
            true);
        memo.ask = std::move(ask);
        memo.held = true;
    }
    memo.tick = discoveryTick;

    // Set before sending, because the macro switches the monitor on in its first command: a send
    // that fails or gives an unusable reply may still have done so.
    monitoringOn_ = true;
    std::string error;
    ExecuteContext::Sent sent = context.SendForm(memo.macro, true);
    if (!context.Classify(sent, reply, error)) {
        C2Read::FailReading(working, output, error);
        return false;
    }
    return true;
}

// Reads the reply in two stages. Up to the building of creature and brain, a fault rejects the
// whole capture through failCapture, and `result` stays untouched. After that the cached record is
// changed in place, and a bad section only records its own error while the method still returns
// true.
bool C2Reader::ApplyCapture(ExecuteContext& context, const Selection& selected,
                            const C2Read::WorldIdentity& world, std::int32_t discoveryTick,
                            std::int32_t discoveryBuild, const InspectionRequest& request,
                            const CapturePlan& plan, const std::string& reply, EngineSnapshot& working,
                            EngineSnapshot& output, std::shared_ptr<C2Monitor::Snapshot>& result) {
    const ClassicSections& wish = request.classic;
    const std::vector<std::pair<std::int32_t, std::int32_t>>& neurons = plan.neurons;
    const std::vector<std::int32_t>& chemicals = plan.chemicals;
    const std::vector<std::int32_t>& lookups = plan.lookups;
    const bool lobesSent = plan.lobesSent;
    const std::size_t lobesAsked = plan.lobesAsked;
    std::string error;
    // Events the game handed over are gone from it: a capture that fails after them leaves a gap.
    auto failCapture = [&](const std::string& message) {
        // Only a reply with nothing but a bar between the CONTEXT and EVENTS markers shows that no
        // event was handed over. In any other reply, one cut off before the events included,
        // events may be lost, so the gap is noted.
        if (reply.find("~QL~CONTEXT||~QL~EVENTS|") == std::string::npos) {
            capture_.recordingGap = true;
        }
        // A reading missed while a rest script runs: that run is pieced together across it.
        C2Details::MarkRestRunGap(capture_);
        C2Read::FailReading(working, output, message);
        return false;
    };
    if (reply == C2Read::kChangedReply) {
        return failCapture("C2 creature or world tick changed during capture");
    }
    const std::int32_t build = context.Build();
    if (build != discoveryBuild) {
        return failCapture("C2 engine build changed during capture");
    }
    std::string_view cursor(reply);
    constexpr std::string_view header = "QLC2CAP2|";
    std::int32_t captureTick = 0;
    std::int32_t paused = 0;
    std::string moniker;
    std::int32_t unid = 0;
    if (cursor.substr(0, header.size()) != header) {
        return failCapture("C2 capture identity does not match discovery");
    }
    cursor.remove_prefix(header.size());
    // The chain parses as it tests, each call taking the next field off the front, so its order is
    // the order of the fields. The tick may have moved on since discovery but not back: after
    // discovery at 5000, a capture at 5003 passes and one at 4999 fails.
    if (!C2Read::ParseIntField(cursor, captureTick) || captureTick < discoveryTick ||
        !C2Read::ParseIntField(cursor, paused) || (paused != 0 && paused != 1) ||
        !C2Read::NextReplyField(cursor, moniker) || moniker != selected.identity.moniker ||
        !C2Read::ParseIntField(cursor, unid) || unid != selected.identity.uniqueId) {
        return failCapture("C2 capture identity does not match discovery");
    }

    std::shared_ptr<C2Monitor::Snapshot> record = C2Read::MakeC2MonitorSnapshot();
    // When the snapshot cannot be read on build 45 or earlier, the layout behind it is read just
    // to find a better message. At four bytes a neuron, 15000 neurons come to 60000 bytes and get
    // the message about size, while 14999 come to 59996 and get the parser's own error.
    if (!C2Monitor::ParseSnapSection(cursor, *record, error, build >= 46)) {
        std::string_view layoutText;
        std::vector<C2Monitor::LobeGeometry> layout;
        std::string layoutError;
        if (build <= 45 && C2Read::SkipToMarker(cursor, "LOBE", layoutText) &&
            C2Monitor::ParseLobeLayout(layoutText, false, layout, layoutError, C2Monitor::MaxLayoutLobes)) {
            std::int64_t neuronsInAll = 0;
            for (const C2Monitor::LobeGeometry& lobe : layout) {
                // Widened before multiplying, so that a large width and height cannot overflow 32
                // bits.
                neuronsInAll += static_cast<std::int64_t>(lobe.width) * lobe.height;
            }
            if (neuronsInAll * 4 >= 60000) {
                return failCapture("This brain's " + DecimalText(neuronsInAll) +
                                   " neurons do not fit build " + DecimalText(build) +
                                   "'s 60000-byte MSNP reply; build 46 reads any brain");
            }
        }
        return failCapture(error.empty() ? "Incomplete C2 creature capture" : error);
    }
    std::string_view layoutText;
    if (!C2Read::SkipToMarker(cursor, "LOBE", layoutText)) {
        return failCapture("Incomplete C2 lobe layout");
    }
    const bool withPerceptible = build >= 47;
    // The layout is parsed again only if its text or its form differs from the last one read. The
    // form belongs to the key because the parser treats the same text differently with and without
    // the perceptible part. A failed parse is remembered too, together with its error.
    if (!layoutMemo_.read || layoutMemo_.perceptible != withPerceptible || layoutMemo_.text != layoutText) {
        layoutMemo_.error.clear();
        layoutMemo_.held = C2Monitor::ParseLobeLayout(layoutText, withPerceptible, layoutMemo_.layout,
                                                      layoutMemo_.error, C2Monitor::MaxLayoutLobes);
        layoutMemo_.text.assign(layoutText);
        layoutMemo_.perceptible = withPerceptible;
        layoutMemo_.read = true;
    }
    // A copy, since LayoutFitsLobes may write its own message and the memo must keep the parser's.
    // The fit is tested in every capture, even for a remembered layout, because it also depends on
    // the lobes of the new snapshot.
    std::string layoutError = layoutMemo_.error;
    const std::vector<C2Monitor::LobeGeometry>& layout = layoutMemo_.layout;
    const bool layoutAccepted =
        layoutMemo_.held && C2Monitor::LayoutFitsLobes(layout, record->lobes, layoutError);
    // A refused layout does not end the capture. The record goes on without one, which later
    // leaves dendrites of builds before 46 without a proximity.
    if (layoutAccepted) {
        record->lobeLayout = layout;
    }

    std::string_view contextText;
    C2Monitor::C2CreatureContext creatureContext;
    std::string contextError;
    if (!C2Read::SkipToMarker(cursor, "CONTEXT", contextText) ||
        !C2Monitor::ParseC2CreatureContext(contextText, creatureContext, contextError,
                                           GameKind::Creatures2)) {
        return failCapture(contextError.empty() ? "Incomplete C2 creature context" : contextError);
    }
    // Both values were read in the same instant, so a difference means that the two sections do
    // not describe one state of the creature.
    if (creatureContext.targetId != record->attentionTargetId) {
        return failCapture("C2 context IT identity differs from its snapshot");
    }
    record->context = creatureContext;

    // Keyed by the markers' own bytes in the reply, which outlives this reading of it; the list keeps its
    // room from cycle to cycle.
    SectionIndex& sections = captureSections_;
    sections.clear();
    // Cuts the rest of the reply at its markers. From `5|~QL~SLEEP|` the key is SLEEP and its text
    // is `5|`, and the next section starts behind the marker's bar. The sections up to CONTEXT are
    // already off the cursor, so the first one found here should be EVENTS.
    for (;;) {
        const std::size_t at = cursor.find("~QL~");
        // A missing marker makes `bar` npos as well, so the single test below catches both a reply
        // without a further marker and one cut off inside a marker.
        const std::size_t bar = at == std::string_view::npos ? at : cursor.find('|', at + 4);
        if (bar == std::string_view::npos) {
            return failCapture("Incomplete C2 capture");
        }
        const std::string_view key = cursor.substr(at + 4, bar - at - 4);
        sections.emplace_back(key, cursor.substr(0, at));
        cursor.remove_prefix(bar + 1);
        if (key == "END") {
            break;
        }
    }
    SortSections(sections);
    std::int32_t trailerTick = 0;
    // Equal ticks at both ends show that the simulation stood still while the script ran. The
    // remainder must be the closing word exactly, so a cut-off reply and one with text behind it
    // both fail.
    if (!C2Read::ParseIntField(cursor, trailerTick) || trailerTick != captureTick || cursor != "ENDCAPTURE") {
        return failCapture("Incomplete C2 capture or simulation advanced during its instant script");
    }

    // The world was identified once this cycle, before discovery; asking the socket again here would
    // cost a second connection every cycle. The capture's own guard already proved, in the game and in
    // one instant, that the creature, its moniker and a tick no earlier than discovery's are still
    // there; a world that changes under it is seen by the next cycle's identification.

    const std::string& key = selected.identity.worldName;
    record->readerText = world.world;
    record->readerNumbers = {static_cast<std::int32_t>(world.processId), world.valid ? 1 : 0};
    record->worldName = key;
    record->moniker = selected.identity.moniker;
    record->agentId = selected.identity.uniqueId;
    record->classifierGenus = selected.genus;
    record->worldTick = captureTick;
    record->engineBuild = build;
    record->paused = static_cast<std::uint8_t>(paused);
    record->name = selected.name;
    std::string builderError;
    // These are the last steps that can reject the capture. They come before the cached record is
    // touched, so a creature or brain that cannot be built leaves its history as it was, apart
    // from the gap marks.
    if (!ApplyC2Creature(working.creature, *record, *catalogue_, builderError) ||
        !BuildC2Brain(working.brain, *record, catalogue_, neuronNames_, builderError)) {
        return failCapture(builderError);
    }
    NameNeurons(working.creature, working.brain, *catalogue_);
    // Kept for the next SendCapture, which can ask for lobe sections only with this count.
    lobeCount_ = record->lobes.size();
    lobeCountKnown_ = true;

    // The capture record, built on the cached one.
    if (record->counter < C2Details::CaptureAge(capture_)) {
        capture_ = C2Details::Capture(); // a creature of another life under the same identity
    }
    // Nothing from here on fails the capture, so the cached record itself becomes the new one, in
    // place: a record that keeps a creature's history from cycle to cycle costs more to copy the longer
    // the creature is watched, and even moving it out and back makes its event list anew.
    C2Details::Capture& next = capture_;
    C2Details::SetCaptureIdentity(next, key, selected.identity.moniker, selected.identity.uniqueId,
                                  captureTick, record->counter, build);
    C2Details::SetDetailWishes(next, wish);
    // Errors belong to one capture: what is listed after this call went wrong in this reading.
    next.sectionErrors.clear();

    if (layoutAccepted) {
        C2Details::MarkCaptured(next, "lobe layout", captureTick);
        C2Details::SetFirstLobeWidth(next, layout.empty() ? std::nullopt
                                                          : std::optional<std::int32_t>(layout[0].width));
    } else {
        RecordSectionFailure(next, "lobe layout", layoutError);
        C2Details::SetFirstLobeWidth(next, std::nullopt);
    }

    std::string_view text;
    // Events this capture could not see are a gap of the log and of the rest-script run in progress.
    if (Holds(sections, "EVENTS", text)) {
        // The diagnostics add up over all captures, so only a change in their sum tells whether
        // this parse lost something. With 3 rejected and 1 truncated before, the sum is 4; a 5
        // afterwards marks a gap, even though the parse as a whole succeeded.
        const std::uint64_t lostBefore = next.diagnostics.rejectedRecords + next.diagnostics.truncatedReplies;
        const std::uint64_t missedBefore = next.missedEvents;
        std::vector<C2Details::Event> events;
        std::string eventError;
        if (C2Details::ParseEventStream(text, events, eventError, &next.diagnostics)) {
            C2Details::BuildEventRecords(next, events, wish.recordEvents);
            C2Details::MarkCaptured(next, "events", captureTick);
            if (next.missedEvents != missedBefore)
                C2Details::MarkRestRunGap(next);
            if (next.diagnostics.rejectedRecords + next.diagnostics.truncatedReplies != lostBefore) {
                C2Details::MarkRecordingGap(next);
            }
        } else {
            C2Details::MarkRecordingGap(next);
            RecordSectionFailure(next, "events", eventError);
        }
    } else {
        C2Details::MarkRecordingGap(next);
        RecordSectionFailure(next, "events", "Missing C2 event section");
    }
    C2Details::RecordDriveSample(next, *record);

    C2Details::SleepState sleep;
    std::string sectionError;
    if (Holds(sections, "SLEEP", text) && C2Details::ParseSleepState(text, sleep, sectionError)) {
        // RecordSleepState runs while `next` still holds the previous sleep state, which the
        // following line overwrites.
        C2Details::RecordSleepState(next, sleep, *record, captureTick);
        next.sleepState = sleep;
        next.hasSleepState = true;
        C2Details::MarkCaptured(next, "sleep", captureTick);
    } else {
        // The run in progress goes on unseen: when it ends, its end is where the next reading found it.
        C2Details::MarkRestRunGap(next);
        // The old state is cleared rather than kept, so a rest state from an earlier reading is
        // not shown as the present one.
        next.hasSleepState = false;
        next.sleepState = C2Details::SleepState();
        RecordSectionFailure(next, "sleep",
                             sectionError.empty() ? "Missing C2 rest-script section" : sectionError);
    }

    if (wish.memory) {
        next.knownObjects = C2Monitor::KnownObjects{};
        // Parsed into a local first, so a section that breaks off halfway leaves no half-filled
        // slots in the record. An empty error after a failure means the section itself was
        // missing.
        C2Monitor::KnownObjects known{};
        sectionError.clear();
        if (Holds(sections, "MEMORY", text) && C2Monitor::ParseC2KnownObjects(text, known, sectionError)) {
            next.knownObjects = known;
            next.hasKnownObjects = true;
            C2Details::MarkCaptured(next, "memory", captureTick);
        } else {
            next.hasKnownObjects = false;
            RecordSectionFailure(next, "memory",
                                 sectionError.empty() ? "Missing C2 memory section" : sectionError);
        }
    }
    // The flag decides here, not the wish: memory still held from an earlier capture also goes
    // into the record of a cycle that did not ask for it. The organs below work the same way.
    if (next.hasKnownObjects) {
        record->knownObjects = next.knownObjects;
    }
    if (wish.goals) {
        C2Details::GoalTable table{};
        sectionError.clear();
        if (Holds(sections, "GOALS", text) && C2Details::ParseGoalTable(text, table, sectionError, 17)) {
            C2Details::RecordGoalTable(next, table);
            C2Details::MarkCaptured(next, "goals", captureTick);
        } else {
            // Unlike memory and organs, a failed goal section leaves the held goals alone and only
            // records the error. The instincts below do the same.
            RecordSectionFailure(next, "goals",
                                 sectionError.empty() ? "Missing C2 goal section" : sectionError);
        }
    }
    if (wish.organs) {
        std::vector<C2Monitor::C2Organ> organs;
        sectionError.clear();
        if (Holds(sections, "ORGANS", text) && C2Monitor::ParseC2Organs(text, organs, sectionError)) {
            next.organs = std::move(organs);
            next.hasOrgans = true;
            C2Details::MarkCaptured(next, "organs", captureTick);
        } else {
            next.organs.clear();
            next.hasOrgans = false;
            RecordSectionFailure(next, "organs",
                                 sectionError.empty() ? "Missing C2 organ section" : sectionError);
        }
    }
    if (next.hasOrgans) {
        record->organs = next.organs;
    }
    if (wish.instincts) {
        C2Details::InstinctQueue queue;
        sectionError.clear();
        if (Holds(sections, "INSTINCTS", text) &&
            C2Details::ParseC2InstinctQueue(text, queue, sectionError)) {
            next.instinctQueue = std::move(queue);
            next.hasInstinctQueue = true;
            C2Details::MarkCaptured(next, "instincts", captureTick);
        } else {
            RecordSectionFailure(next, "instincts",
                                 sectionError.empty() ? "Missing C2 instinct section" : sectionError);
        }
    }
    if (wish.lobeDetails) {
        if (!lobesSent) {
            RecordSectionFailure(next, "lobes", "Lobe properties follow the first capture of this creature");
        } else {
            for (std::size_t i = 0; i < lobesAsked; ++i) {
                const std::int32_t lobe = static_cast<std::int32_t>(i);
                const std::string status = SectionKey("lobe", lobe);
                sectionError.clear();
                // The memos are kept by lobe index and grow as more lobes are asked for.
                if (lobeMetadataMemo_.size() <= i) {
                    lobeMetadataMemo_.resize(i + 1);
                }
                LobeMetadataMemo& memo = lobeMetadataMemo_[i];
                const bool present = Holds(sections, SectionKey("MLOB", lobe), text);
                // A lobe's properties are parsed only when their text has changed. A section that
                // is missing leaves the memo as it was, so the text remembered can still match in
                // a later capture.
                if (present && (!memo.read || memo.text != text)) {
                    memo.metadata = C2Details::LobeMetadata();
                    memo.error.clear();
                    memo.held =
                        C2Details::ParseLobeMetadata(text, memo.metadata, memo.error, GameKind::Creatures2);
                    memo.text.assign(text);
                    memo.read = true;
                }
                if (present) {
                    sectionError = memo.error;
                }
                // The lobes were asked for by the count of an earlier capture, so this snapshot
                // may hold fewer. With 10 asked and 9 present, lobe 9 fails the index test and its
                // old details are removed. Properties that give another neuron count than the
                // snapshot are refused as well.
                if (present && memo.held && i < record->lobes.size() &&
                    static_cast<std::size_t>(memo.metadata.neuronCount) == record->lobes[i].outputs.size()) {
                    next.lobeDetails[lobe] = memo.metadata;
                    C2Details::MarkCaptured(next, status, captureTick);
                } else {
                    next.lobeDetails.erase(lobe);
                    RecordSectionFailure(next, status,
                                         sectionError.empty() ? "C2 lobe properties differ from the snapshot"
                                                              : sectionError);
                }
            }
            // Also drops details of lobes past the end of this brain that the loop above did not
            // reach, because fewer lobes were asked for than the record held.
            for (auto it = next.lobeDetails.begin(); it != next.lobeDetails.end();) {
                it = static_cast<std::size_t>(it->first) >= record->lobes.size() ? next.lobeDetails.erase(it)
                                                                                 : std::next(it);
            }
        }
    }

    const std::set<std::pair<std::int32_t, std::int32_t>> wanted(neurons.begin(), neurons.end());
    // Details of neurons no longer asked for are dropped first. A neuron still asked for keeps its
    // earlier detail if this reading of it fails, with the failure listed under its status.
    for (auto it = next.neuronDetails.begin(); it != next.neuronDetails.end();) {
        it = wanted.count(it->first) == 0 ? next.neuronDetails.erase(it) : std::next(it);
    }
    for (const auto& [lobe, neuron] : neurons) {
        const std::string status = NeuronSectionKey("neuron", lobe, neuron);
        // SendCapture passes on the neuron numbers unchecked, so negative or too large ones arrive
        // here and must be stopped before they index the lobes.
        if (lobe < 0 || static_cast<std::size_t>(lobe) >= record->lobes.size() || neuron < 0 ||
            static_cast<std::size_t>(neuron) >=
                record->lobes[static_cast<std::size_t>(lobe)].outputs.size()) {
            RecordSectionFailure(next, status, "Neuron is outside the captured brain");
            continue;
        }
        C2Details::NeuronDetail detail;
        sectionError.clear();
        std::string_view dendrites[2];
        // The chain stops at the first section that is missing or unreadable, and `sectionError`
        // then holds that parser's message or stays empty for a missing section.
        if (!Holds(sections, NeuronSectionKey("MNRN", lobe, neuron), text) ||
            !C2Details::ParseNeuronFields(text, detail.fields, sectionError, GameKind::Creatures2) ||
            !Holds(sections, NeuronSectionKey("MDEN0", lobe, neuron), dendrites[0]) ||
            !C2Details::ParseDendriteRecords(dendrites[0], detail.dendrites[0], sectionError) ||
            !Holds(sections, NeuronSectionKey("MDEN1", lobe, neuron), dendrites[1]) ||
            !C2Details::ParseDendriteRecords(dendrites[1], detail.dendrites[1], sectionError)) {
            RecordSectionFailure(next, status,
                                 sectionError.empty() ? "Missing C2 neuron section" : sectionError);
            continue;
        }
        std::string problem;
        for (int type = 0; type < 2 && problem.empty(); ++type) {
            for (C2Details::DendriteRecord& dendrite : detail.dendrites[type]) {
                // A source beyond the snapshot's lobes or neurons rejects the whole neuron, not
                // just this dendrite. A negative source lobe means no source, so it passes and
                // loses its proximity below.
                if (dendrite.sourceLobe >= 0 &&
                    (static_cast<std::size_t>(dendrite.sourceLobe) >= record->lobes.size() ||
                     dendrite.sourceNeuron >=
                         static_cast<std::int32_t>(
                             record->lobes[static_cast<std::size_t>(dendrite.sourceLobe)].outputs.size()))) {
                    problem = "C2 dendrite source is outside the captured brain";
                    break;
                }
                if (dendrite.sourceLobe < 0) {
                    dendrite.proximity.reset();
                } else if (build < 46) {
                    if (record->lobeLayout) {
                        const C2Monitor::LobeGeometry& source =
                            (*record->lobeLayout)[static_cast<std::size_t>(dendrite.sourceLobe)];
                        dendrite.proximity =
                            C2Details::EstimateDendriteProximity(dendrite, source.width, source.height);
                    } else {
                        dendrite.proximity.reset();
                    }
                }
            }
        }
        // The neuron's state gives its own dendrite counts. A state of 3 with only 2 records read
        // means an incomplete list, which must not be stored as the full one.
        if (problem.empty() &&
            (static_cast<std::int32_t>(detail.dendrites[0].size()) != detail.fields.type0Dendrites ||
             static_cast<std::int32_t>(detail.dendrites[1].size()) != detail.fields.type1Dendrites)) {
            problem = "C2 dendrite count differs from the neuron state";
        }
        if (!problem.empty()) {
            RecordSectionFailure(next, status, problem);
            continue;
        }
        next.neuronDetails[{lobe, neuron}] = std::move(detail);
        C2Details::MarkCaptured(next, status, captureTick);
    }

    for (const std::int32_t chemical : chemicals) {
        const std::string status = SectionKey("chemical", chemical);
        C2Details::ChemicalTrace trace;
        sectionError.clear();
        if (Holds(sections, SectionKey("MCTX", chemical), text) &&
            C2Details::ParseChemicalTrace(text, chemical, record->counter, trace.records, sectionError,
                                          &trace.complete)) {
            // Traces are dated by the snapshot's counter, the same value the parser was given, and
            // not by the world tick that MarkCaptured takes.
            trace.readTick = record->counter;
            C2Details::RecordChemicalInjections(next, chemical, trace);
            C2Details::MarkCaptured(next, status, captureTick);
        } else {
            RecordSectionFailure(next, status,
                                 sectionError.empty() ? "Missing C2 chemical section" : sectionError);
        }
    }
    // A failed lookup is not recorded as an error. The class stays unknown, and ClassLookups may
    // ask for it again.
    for (const std::int32_t agent : lookups) {
        C2Details::UnidClass unidClass;
        sectionError.clear();
        if (Holds(sections, "CLASS:" + DecimalText(agent), text) &&
            C2Details::ClassifyUnid(text, unidClass, sectionError)) {
            next.unidClasses[agent] = unidClass;
        }
    }
    StoreFocus(next);
    // Gives the error this capture recorded for a section, or an empty string if there was none,
    // so the page's message stays blank after a good reading.
    const auto detailFailure = [&](const char* section) -> std::string {
        const auto found = next.sectionErrors.find(section);
        return found == next.sectionErrors.end() ? std::string() : found->second;
    };
    if (request.page == InspectionPage::SensoryDetail) {
        working.inspection.error = detailFailure("memory");
    } else if (request.page == InspectionPage::BodyDetail) {
        working.inspection.error = detailFailure("organs");
    }
    result = std::move(record);
    return true;
}
