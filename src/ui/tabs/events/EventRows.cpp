/*
 * Turns a capture of the event log into what the timeline, the fields table and the counters line
 * display, without touching any control. UpdateTimeline is the main path: it checks that the
 * cached texts still hold, then leaves the timeline alone, extends it through AppendToTimeline, or
 * walks the whole log again and describes just the events without a cached row. The sequence ties
 * the parts together as the key of the cache, of the timeline row and of FindEvent. RowCache
 * carries the state from one update to the next.
 */
#include "ui/tabs/events/EventRows.h"

#include "describe/C2EventTexts.h"
#include "describe/ClassicVocabulary.h"
#include "labels/NumberFormat.h"

#include <cstring>
#include <utility>

namespace Events {

// An entry's position is its bit in FilterMask, so reordering the entries changes what a mask
// means. One box may decide several kinds: "WP" puts 'W' and 'P' under Sleep, bit 4. Each entry
// needs its letters, because FilterShows hands them to strchr, which cannot take null.
const std::array<EventFilter, kFilterCount> kEventFilters = {{
    {"Stimuli", "S", "Show stimuli and the chemicals they carry."},
    {"Actions", "A", "Voluntary action changes with all sixteen action outputs"},
    {"Attention", "T", "Attention shifts between objects"},
    {"Reflexes", "I", "Involuntary reflexes"},
    {"Sleep", "WP",
     "Show when the creature falls asleep or wakes up, and when a rest script is interrupted."},
    {"Learning", "R", "Show how reinforcement changed dendrite weights."},
    {"Instincts", "N", "Instincts processed while dreaming"},
}};

namespace {

wxString Unsigned(std::uint64_t value) {
    return wxString(InspectorUi::DecimalText(value));
}

wxString Unsigned32(std::uint32_t value) {
    // Widening to 64 bits keeps large values positive: 4294967295 stays itself instead of becoming
    // -1.
    return InspectorUi::FormatInteger(std::int64_t{value});
}

bool SameSources(const std::optional<PerceptionSources>& a, const std::optional<PerceptionSources>& b) {
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->size() != b->size())
        return false;
    for (std::size_t i = 0; i < a->size(); ++i) {
        const auto& x = (*a)[i];
        const auto& y = (*b)[i];
        if (x.has_value() != y.has_value() || (x && (x->lobe != y->lobe || x->neuron != y->neuron)))
            return false;
    }
    return true;
}

bool IsObjectField(const wxString& name) {
    return name == "Source" || name == "From" || name == "To" || name == "Target at reinforcement" ||
           name == "Triggered by";
}

// The name decides whether a field refers to an object; the event's kind then picks the id.
// Attention shifts hold two objects, so there the name counts again: "From" yields fromId, "To"
// yields toId. The names must match the texts C2EventFieldRows returns, or the field loses its
// agents.
std::vector<std::uint32_t> DetailAgentIds(GameKind game, const C2Details::Event& event,
                                          const wxString& name) {
    if (game == GameKind::Creatures1 || !IsObjectField(name))
        return {};
    switch (event.kind) {
    case 'P':
        return {event.triggerId};
    case 'R':
        return {event.targetId};
    case 'S':
        return {event.sourceId};
    case 'T':
        if (name == "From")
            return {event.fromId};
        if (name == "To")
            return {event.toId};
        return {event.fromId, event.toId};
    default:
        return {};
    }
}

DetailAction LinkedEvent(char kind, std::uint32_t sequence) {
    DetailAction action;
    // Sequence 0 stands for no link: the action keeps Kind::None and the row offers nothing.
    if (sequence != 0) {
        action.kind = DetailAction::Kind::OpenEvent;
        action.eventKind = kind;
        action.sequence = sequence;
    }
    return action;
}

DetailAction ActionOf(const C2Details::Event& event, const wxString& name) {
    if (name == "Linked stimulus")
        return LinkedEvent('S', event.linkedStimulus);
    if (name == "Linked action change")
        return LinkedEvent('A', event.linkedActionChange);
    if (name == "Linked attention shift")
        return LinkedEvent('T', event.linkedAttentionShift);
    DetailAction action;
    if (name == "Neuron" && event.kind == 'R') {
        action.kind = DetailAction::Kind::InspectNeuron;
        action.lobe = event.lobe;
        action.neuron = event.neuron;
    }
    return action;
}

} // namespace

bool FilterShows(FilterMask mask, char kind) {
    // The test for 0 is needed because strchr also finds the terminating null, so kind 0 would
    // match the first filter. 'R' is found at index 5: a mask of 32 gives (32 >> 5) & 1 = 1 and
    // shows it, a mask of 31 gives 0 and hides it.
    for (std::size_t i = 0; i < kEventFilters.size(); ++i)
        if (kind != 0 && std::strchr(kEventFilters[i].letters, kind) != nullptr)
            return ((mask >> i) & 1u) != 0;
    return true;
}

std::vector<std::uint32_t> TimelineAgentIds(GameKind game, const C2Details::Event& event) {
    if (game == GameKind::Creatures1)
        return {};
    switch (event.kind) {
    case 'P':
        return {event.triggerId};
    case 'R':
        return {event.targetId};
    case 'S':
        return {event.sourceId};
    case 'T':
        return {event.fromId, event.toId};
    default:
        return {};
    }
}

InspectorUi::DataRow TimelineRow(GameKind game, const C2Details::Capture& capture,
                                 const C2Details::Event& event, const Describe::ClassicSetting& setting) {
    InspectorUi::DataRow row;
    row.cells = {Unsigned32(event.tick), Unsigned32(event.sequence), Describe::C2EventKindName(event.kind),
                 Describe::C2EventSummary(game, &capture, event, &setting)};
    // The panel uses this key to get from a selected row back to its event.
    row.key = event.sequence;
    row.unids = TimelineAgentIds(game, event);
    return row;
}

// The restart count belongs in the identity because a sequence identifies an event only within one
// log session.
wxString LogIdentity(const C2Details::Capture& capture) {
    return wxString::FromUTF8(capture.identity.worldName) + "|" +
           wxString::FromUTF8(capture.identity.moniker) + "|" + Unsigned(capture.restarts);
}

bool SameBasis(const TextBasis& basis, const wxString& identity,
               const std::map<std::int32_t, C2Details::UnidClass>& classifications,
               const Describe::ClassicSetting& setting) {
    return basis.identity == identity && basis.classifications == classifications &&
           basis.setting.engineBuild == setting.engineBuild &&
           basis.setting.perceptionWidth == setting.perceptionWidth &&
           SameSources(basis.setting.perceptionSources, setting.perceptionSources);
}

// Revision 0 makes the next UpdateTimeline take a new basis whatever it is. rowsBuilt is left
// alone and goes on counting across clears.
void RowCache::Clear() {
    rows.clear();
    basis = {};
    basisRevision = 0;
    lastBuild = {};
}

namespace {

// The update of a log that lost `trimmed` events at its front and gained the events from `firstNew` on
// since the last build; false, touching nothing, when the log changed otherwise.
bool AppendToTimeline(RowCache& cache, GameKind game, const C2Details::Capture& capture, FilterMask mask,
                      TimelineUpdate& update) {
    const auto& events = capture.events;
    const BuildState& last = cache.lastBuild;
    // Appending needs a previous build with the same filters and basis. The size test also turns
    // away a log that had null entries or repeated sequences, since those leave fewer rows than
    // events.
    if (last.eventCount == 0 || last.filterMask != mask || last.basisRevision != cache.basisRevision ||
        cache.rows.size() != last.eventCount || events.empty() || !events.front() || !events.back())
        return false;
    // Within one log the sequences only grow: the new events are those after the last one shown.
    std::size_t firstNew = events.size();
    while (firstNew > 0 && events[firstNew - 1] && events[firstNew - 1]->sequence > last.lastSequence)
        --firstNew;
    const std::uint32_t front = events.front()->sequence;
    std::size_t trimmed = 0;
    for (auto it = cache.rows.begin(); it != cache.rows.end() && it->first < front; ++it)
        ++trimmed;
    // The count must come out exactly, or more than the ends changed. With 10 to 14 cached and 12
    // to 16 now in the log, trimmed is 2 and firstNew is 3: 5 - 2 + (5 - 3) = 5 matches, and the
    // event before firstNew is 14, the last one shown. If firstNew is 0, no old event is left to
    // compare.
    if (last.eventCount - trimmed + (events.size() - firstNew) != events.size() ||
        (firstNew > 0 && events[firstNew - 1]->sequence != last.lastSequence))
        return false;
    update.kind = TimelineUpdate::Kind::Append;
    while (!cache.rows.empty() && cache.rows.begin()->first < front) {
        // The timeline holds only rows the filters let through, so hidden ones leave the cache
        // without being counted.
        if (FilterShows(mask, cache.rows.begin()->second.kind))
            ++update.dropCount;
        cache.rows.erase(cache.rows.begin());
    }
    for (std::size_t i = firstNew; i < events.size(); ++i) {
        const C2Details::Event& event = *events[i];
        auto at = cache.rows.emplace_hint(
            cache.rows.end(), event.sequence,
            CachedRow{TimelineRow(game, capture, event, cache.basis.setting), event.kind});
        ++cache.rowsBuilt;
        if (FilterShows(mask, event.kind))
            update.rows.push_back(at->second.row);
    }
    return true;
}

} // namespace

TimelineUpdate UpdateTimeline(RowCache& cache, GameKind game, const C2Details::Capture& capture,
                              const Describe::ClassicSetting& setting, FilterMask mask) {
    const wxString identity = LogIdentity(capture);
    // Must come before the build states are compared: a new basis raises the revision, so the
    // state differs even when the filters and the ends of the log are as before.
    if (cache.basisRevision == 0 || !SameBasis(cache.basis, identity, capture.unidClasses, setting)) {
        // The texts name objects and cells by what is known of them: another log, a newly classified
        // object or another Perception layout makes every cached text stale.
        cache.rows.clear();
        cache.basis = TextBasis{identity, capture.unidClasses, setting};
        ++cache.basisRevision;
    }

    const auto& events = capture.events;
    BuildState state;
    state.filterMask = mask;
    state.eventCount = events.size();
    state.lastSequence = events.empty() || !events.back() ? 0 : events.back()->sequence;
    state.firstSequence = events.empty() || !events.front() ? 0 : events.front()->sequence;
    state.basisRevision = cache.basisRevision;
    TimelineUpdate update;
    // The middle of the log is not examined. Equal counts, end sequences, filters and basis are
    // taken to mean the same rows.
    if (state == cache.lastBuild)
        return update;
    // AppendToTimeline compares with the previous lastBuild, so the new state is stored after the
    // call. When it returns false the update is still untouched and can be filled as a Replace.
    if (AppendToTimeline(cache, game, capture, mask, update)) {
        cache.lastBuild = state;
        return update;
    }
    cache.lastBuild = state;

    update.kind = TimelineUpdate::Kind::Replace;
    // Reserved: a row's colour makes growing the list copy every row instead of moving it.
    update.rows.reserve(events.size());
    std::map<std::uint32_t, CachedRow> kept;
    for (const C2Details::EventPtr& event : events) {
        if (!event)
            continue;
        auto at = kept.find(event->sequence);
        if (at == kept.end()) {
            // A cached row moves over with its node: nothing is described or copied again.
            if (auto node = cache.rows.extract(event->sequence)) {
                at = kept.insert(kept.end(), std::move(node));
            } else {
                at = kept.emplace_hint(
                    kept.end(), event->sequence,
                    CachedRow{TimelineRow(game, capture, *event, cache.basis.setting), event->kind});
                ++cache.rowsBuilt;
            }
        }
        if (FilterShows(mask, event->kind))
            update.rows.push_back(at->second.row);
    }
    // Rows still in cache.rows belong to events that left the log and are dropped here. Hidden
    // events went into kept as well, so ticking their box again needs no new description.
    cache.rows = std::move(kept);
    return update;
}

// Searching from the back makes the newest event win if a sequence repeats. The pointer is
// borrowed and must not outlive the capture's hold on the event.
const C2Details::Event* FindEvent(const C2Details::Capture& capture, std::uint32_t sequence) {
    for (auto it = capture.events.rbegin(); it != capture.events.rend(); ++it)
        if (*it && (*it)->sequence == sequence)
            return it->get();
    return nullptr;
}

std::vector<DetailRow> DetailRows(GameKind game, const C2Details::Capture& capture,
                                  const C2Details::Event& event, const Describe::ClassicSetting& setting) {
    std::vector<DetailRow> rows;
    // Keys count from 0 in field order. EventsPanel uses them as indexes into its activations, so
    // a key must stay equal to the row's position.
    std::uint64_t key = 0;
    for (const Describe::FieldRow& field : Describe::C2EventFieldRows(game, &capture, event, &setting)) {
        DetailRow detail;
        detail.row.cells = {field.name, field.value};
        detail.row.key = key++;
        detail.row.unids = DetailAgentIds(game, event, field.name);
        detail.action = ActionOf(event, field.name);
        rows.push_back(std::move(detail));
    }
    return rows;
}

// The number of events is listed even when it is 0; the other facts appear only when there is
// something to report.
std::vector<InspectorUi::Fact> CounterFacts(const C2Details::Capture& capture) {
    std::vector<InspectorUi::Fact> facts;
    facts.push_back({"Events in log", Unsigned(capture.events.size())});
    if (capture.missedEvents != 0)
        facts.push_back({"Events missed between reads", Unsigned(capture.missedEvents)});
    if (capture.discardedEvents != 0)
        facts.push_back({"Discarded while not recording", Unsigned(capture.discardedEvents)});
    if (capture.trimmedEvents != 0)
        facts.push_back({"Events removed at the log limit", Unsigned(capture.trimmedEvents)});
    if (capture.diagnostics.rejectedRecords != 0)
        facts.push_back({"Invalid event records", Unsigned(capture.diagnostics.rejectedRecords)});
    if (capture.recordingGap)
        facts.push_back({wxString(), "Gaps in recording"});
    if (const auto note = capture.sectionErrors.find("events"); note != capture.sectionErrors.end())
        facts.push_back({"Latest read failed", wxString::FromUTF8(note->second)});
    return facts;
}

} // namespace Events
