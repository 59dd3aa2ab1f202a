// The rows of the Creatures 1 and 2 Events tab, apart from its controls: the seven kind filters, the
// timeline row of an event, the row cache that describes each event once and rebuilds the timeline
// only when what it shows changed, the Field/Value rows of one event with what each row offers, and
// the log's counters.
#pragma once

#include "describe/ClassicSetting.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/Vocabulary.h"
#include "ui/widgets/DataRow.h"
#include "ui/widgets/FactLayout.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Events {

struct EventFilter {
    const char* label;
    const char* letters; // the event kinds the box decides
    const char* tooltip;
};
inline constexpr std::size_t kFilterCount = 7;
extern const std::array<EventFilter, kFilterCount> kEventFilters;

// Bit i set: filter box i is ticked.
using FilterMask = std::uint32_t;
inline constexpr FilterMask kAllFilters = (FilterMask{1} << kFilterCount) - 1;
// The first filter whose letters hold the kind decides; a kind no filter lists is always shown.
bool FilterShows(FilterMask mask, char kind);

// The agents a timeline row offers to show: none for Creatures 1; else by kind the trigger ('P'), the
// target at reinforcement ('R'), the source ('S'), the previous and the new object ('T').
std::vector<std::uint32_t> TimelineAgentIds(GameKind game, const C2Details::Event& event);

// BioTick, sequence, type and summary, keyed by the sequence.
InspectorUi::DataRow TimelineRow(GameKind game, const C2Details::Capture& capture,
                                 const C2Details::Event& event, const Describe::ClassicSetting& setting);

// The identity of a log: world, moniker and the number of the log session.
wxString LogIdentity(const C2Details::Capture& capture);

// What the cached texts depend on beyond each event: the log, what is known of each object (names and
// categories of the objects an event refers to), and the engine build and Perception layout.
struct TextBasis {
    wxString identity;
    std::map<std::int32_t, C2Details::UnidClass> classifications;
    Describe::ClassicSetting setting;
};
bool SameBasis(const TextBasis& basis, const wxString& identity,
               const std::map<std::int32_t, C2Details::UnidClass>& classifications,
               const Describe::ClassicSetting& setting);

struct BuildState {
    FilterMask filterMask = 0;
    std::uint64_t eventCount = 0;
    std::uint32_t lastSequence = 0;
    std::uint32_t firstSequence = 0;
    std::uint64_t basisRevision = 0;
    friend bool operator==(const BuildState&, const BuildState&) = default;
};

// The prepared timeline row of one event, with its kind for the filters.
struct CachedRow {
    InspectorUi::DataRow row;
    char kind = 0;
};

// The prepared timeline rows of every event in the log, by sequence, and the state of the last build.
struct RowCache {
    std::map<std::uint32_t, CachedRow> rows;
    TextBasis basis;
    std::uint64_t basisRevision = 0; // grows each time the basis changes; 0 none yet
    BuildState lastBuild;
    std::uint64_t rowsBuilt = 0; // rows described so far (read by tests and the benchmark)

    void Clear();
};

// What the timeline is to do after an update.
struct TimelineUpdate {
    enum class Kind {
        Unchanged, // it keeps its rows
        Replace,   // `rows` are all the shown events, oldest first
        Append,    // the log only lost events at its front and gained some at its back: `dropCount`
                   // shown rows leave the front and `rows` (the shown new events) are appended
    } kind = Kind::Unchanged;
    std::vector<InspectorUi::DataRow> rows;
    std::size_t dropCount = 0;
};

// Brings the cache up to the capture and says how the timeline follows. Cached rows are reused unless
// the basis changed; rows of events that left the log are dropped and rows of hidden events kept.
// When only the ends of the log moved (the filters and the basis as before), the timeline appends and
// drops rows instead of taking all of them again.
TimelineUpdate UpdateTimeline(RowCache& cache, GameKind game, const C2Details::Capture& capture,
                              const Describe::ClassicSetting& setting, FilterMask mask);

// The newest event of the log with this sequence, or null.
const C2Details::Event* FindEvent(const C2Details::Capture& capture, std::uint32_t sequence);

// What a detail row offers on double-click and in its menu.
struct DetailAction {
    enum class Kind { None, OpenEvent, InspectNeuron } kind = Kind::None;
    char eventKind = 0;         // OpenEvent
    std::uint32_t sequence = 0; // OpenEvent
    std::int32_t lobe = 0;      // InspectNeuron
    std::int32_t neuron = 0;    // InspectNeuron
    friend bool operator==(const DetailAction&, const DetailAction&) = default;
};
struct DetailRow {
    InspectorUi::DataRow row; // cells, key (the position) and agents; no colour
    DetailAction action;
};
std::vector<DetailRow> DetailRows(GameKind game, const C2Details::Capture& capture,
                                  const C2Details::Event& event, const Describe::ClassicSetting& setting);

// "Events in log" and the counters that are not 0.
std::vector<InspectorUi::Fact> CounterFacts(const C2Details::Capture& capture);

} // namespace Events
