/*
 * Translates a snapshot into the texts and table rows of the learning tab, keeping no state
 * between calls. CaptureOf and RecordOf pick the two parts of the snapshot that matter here,
 * either of which may be null, and GameOf decides which game's labels and chemicals apply. Row
 * keys carry meaning for the panel: a record's key is its sequence number, which DetailOf takes
 * back to find the record, while a detail row's key is its index into the links that are built
 * beside the rows.
 */
#include "ui/tabs/learning/LearningRows.h"

#include "describe/C2EventTexts.h"
#include "describe/ClassicNames.h"
#include "describe/ClassicSetting.h"
#include "describe/ClassicVocabulary.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/learning/LearningCapture.h"
#include "ui/theme/Palette.h"

#include <string>

namespace Learning {

namespace {

using Describe::ClassicNames::IsC1;
using Describe::ClassicNames::Signed;
using Describe::ClassicNames::Unsigned;
using Describe::ClassicNames::Utf8;
using InspectorUi::DataRow;
using InspectorUi::FormatInteger;

constexpr std::int32_t kDecisionLobe = 6;
// Applies to each chemical separately, so a detail shows at most ten injections.
constexpr std::size_t kInjectionsShown = 5;

// The result is borrowed: it is valid only while the caller keeps the snapshot alive.
const C2Details::Capture* CaptureOf(const EngineSnapshot* snapshot) {
    return snapshot != nullptr ? snapshot->classicDetails.get() : nullptr;
}

const C2Monitor::Snapshot* RecordOf(const EngineSnapshot* snapshot) {
    return snapshot != nullptr ? snapshot->creatureRecord.get() : nullptr;
}

// The agents an event refers to, by its kind.
std::vector<std::uint32_t> AgentsOf(const C2Details::Event& event) {
    // The ids are used as the row's agents. A kind not listed here, such as the action change 'A',
    // refers to none.
    switch (event.kind) {
    case 'R':
        return {event.targetId};
    case 'S':
        return {event.sourceId};
    case 'P':
        return {event.triggerId};
    case 'T':
        return {event.fromId, event.toId};
    default:
        return {};
    }
}

wxString ChemicalName(GameKind game, std::int32_t chemical) {
    return Describe::LabelWithNumber(chemical, Describe::ClassicNames::ChemicalLabel(game, chemical));
}

// Searches from the newest end, so the latest entry wins if a sequence number occurs twice. Null
// means that the capture does not hold the record, which happens when a selection outlives it.
const C2Details::Event* FindRecord(const C2Details::Capture& capture, std::uint32_t sequence) {
    const C2Details::EventList& records = capture.reinforcements;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if ((*it)->sequence == sequence)
            return it->get();
    }
    return nullptr;
}

// The one place where detail rows are added, which keeps rows and links at the same length and in
// the same order. A row without a link still adds an empty one, or each later row would open its
// neighbour's target.
void AddDetailRow(DetailRows& detail, const wxString& field, const wxString& value, DetailLink link,
                  std::vector<std::uint32_t> agents) {
    DataRow row;
    row.cells = {field, value};
    // Taken before the row is added, so the first row gets key 0 and the key equals its index in
    // both lists.
    row.key = detail.rows.size();
    row.unids = std::move(agents);
    // The accent colour marks the rows that can be activated.
    if (link.kind != DetailLink::Kind::None)
        row.colour = Theme::CurrentColour(Theme::Role::Accent);
    detail.links.push_back(link);
    detail.rows.push_back(std::move(row));
}

DetailLink LinkedEvent(char kind, std::uint32_t sequence) {
    DetailLink link;
    // Sequence 0 stands for no linked event, so such a row stays plain text.
    if (sequence != 0) {
        link.kind = DetailLink::Kind::OpenEvent;
        link.eventKind = kind;
        link.sequence = sequence;
    }
    return link;
}

// Lists the latest injections of one chemical up to the event's tick, newest first, so that the
// reader can see what may have led to the reinforcement. A chemical without an entry in the
// capture gets its recorded error, or a note that it is not captured yet; one with an entry but no
// fitting injection gets a different text.
void AddInjectionRows(DetailRows& detail, GameKind game, const C2Details::Capture& capture,
                      const C2Details::Event& event, std::int32_t chemical) {
    const wxString name = ChemicalName(game, chemical);
    const auto found = capture.injections.find(chemical);
    if (found == capture.injections.end()) {
        // Errors are filed per chemical under keys such as "chemical:49".
        const auto note = capture.sectionErrors.find("chemical:" + std::to_string(chemical));
        AddDetailRow(detail, name + " injections",
                     note != capture.sectionErrors.end() ? Utf8(note->second) : wxString("Not yet captured"),
                     {}, {});
        return;
    }
    std::size_t taken = 0;
    for (auto it = found->second.rbegin(); it != found->second.rend() && taken < kInjectionsShown; ++it) {
        const C2Details::InjectionRecord& injection = *it;
        // Skipping later injections also protects the subtraction below: the ticks are unsigned,
        // so an injection at 1010 for an event at 1000 would wrap to a huge number instead of -10.
        // Skipped entries do not count towards the limit.
        if (injection.tick > event.tick || injection.change == 0)
            continue;
        ++taken;
        // An injection at tick 940 for an event at tick 1000 reads as 60 ticks before; one in the
        // same tick gives 0.
        const std::uint32_t before = event.tick - injection.tick;
        AddDetailRow(detail, name + " " + Signed(injection.change),
                     Unsigned(before) + " ticks before this event, resulting concentration " +
                         FormatInteger(injection.concentration) + ", from " +
                         Describe::StimulusSourceText(game, injection),
                     {}, {});
    }
    if (taken == 0)
        AddDetailRow(detail, name + " injections", "No injections recorded before this event.", {}, {});
}

} // namespace

// Answers Creatures 1 only when there is also a capture. A null snapshot, or one without a
// capture, is treated as Creatures 2, so callers need no check of their own.
GameKind GameOf(const EngineSnapshot* snapshot) {
    if (CaptureOf(snapshot) != nullptr && snapshot->game == GameKind::Creatures1)
        return GameKind::Creatures1;
    return GameKind::Creatures2;
}

std::int32_t RewardChemical(GameKind game) {
    return IsC1(game) ? kC1RewardChemical : kC2RewardChemical;
}

std::int32_t PunishmentChemical(GameKind game) {
    return IsC1(game) ? kC1PunishmentChemical : kC2PunishmentChemical;
}

// Creatures 1 labels come from their own function and Creatures 2 labels from a named label file;
// the last argument there is the word for the kind of thing being labelled.
wxString CategoryText(GameKind game, std::int32_t category) {
    return Utf8(IsC1(game) ? C1CategoryLabel(category)
                           : C2Label("object_categories.txt", category, "Category"));
}

wxString DriveText(GameKind game, std::int32_t drive) {
    return Utf8(IsC1(game) ? C1DriveLabel(drive) : C2Label("drives.txt", drive, "Drive"));
}

// Fills either the text or the facts, never both, and the panel shows the text when there is one.
// Without a creature record the text is the creature's state, or the waiting text if there is no
// snapshot at all.
Summary SummaryOf(const EngineSnapshot* snapshot) {
    Summary summary;
    const C2Monitor::Snapshot* record = RecordOf(snapshot);
    if (record == nullptr) {
        summary.text = snapshot != nullptr ? CreatureStateSummary(snapshot->creature)
                                           : wxString("Waiting for learning records");
        return summary;
    }
    const GameKind game = GameOf(snapshot);
    const std::int32_t reward = RewardChemical(game);
    const std::int32_t punishment = PunishmentChemical(game);
    // The chemical's number is also its index in the record's concentrations, so one number gives
    // both the caption and the value.
    summary.facts.push_back({"Reward (chemical " + FormatInteger(reward) + ")",
                             FormatInteger(record->chemicals[static_cast<std::size_t>(reward)])});
    summary.facts.push_back({"Punishment (chemical " + FormatInteger(punishment) + ")",
                             FormatInteger(record->chemicals[static_cast<std::size_t>(punishment)])});
    // A record can be present without a capture; the two concentrations are then the whole
    // summary.
    if (const C2Details::Capture* capture = CaptureOf(snapshot)) {
        summary.facts.push_back(
            {"Records retained", FormatInteger(static_cast<std::int64_t>(capture->reinforcements.size()))});
        const std::uint64_t unreadable = capture->diagnostics.rejectedReinforcements;
        // The line appears only once a record has been rejected, and it quotes the latest reason
        // alone.
        if (unreadable != 0) {
            summary.facts.push_back(
                {"Unreadable", wxString::FromUTF8(InspectorUi::DecimalText(unreadable)) +
                                   " (latest: " + Utf8(capture->diagnostics.lastReinforcementError) + ")"});
        }
    }
    return summary;
}

// Gives one row per retained reinforcement in the capture's order. The cells must stay in the
// order of the columns that the panel declares for this table.
std::vector<DataRow> RecordRows(const EngineSnapshot* snapshot) {
    std::vector<DataRow> rows;
    const C2Details::Capture* capture = CaptureOf(snapshot);
    if (capture == nullptr)
        return rows;
    const GameKind game = GameOf(snapshot);
    // The snapshot can be dereferenced here because CaptureOf returns null for a null one, and
    // that case has already returned.
    const Describe::ClassicSetting setting = Describe::ClassicSettingOf(*snapshot);
    rows.reserve(capture->reinforcements.size());
    for (const C2Details::EventPtr& pointer : capture->reinforcements) {
        const C2Details::Event& event = *pointer;
        DataRow row;
        // The change is widened to 64 bits before subtracting, so it cannot overflow: 40 -> 25
        // gives -15. A negative action means that there was none, and it is tested before being
        // used to look up a label.
        row.cells = {Unsigned(event.tick),
                     Describe::LobeNeuronReference(game, event.lobe, event.neuron, &setting),
                     "Type " + FormatInteger(event.dendriteType) + " #" + FormatInteger(event.dendriteIndex),
                     FormatInteger(event.oldStw) + " -> " + FormatInteger(event.newStw),
                     Signed(static_cast<std::int64_t>(event.newStw) - event.oldStw),
                     FormatInteger(event.susceptibility),
                     FormatInteger(event.chem0Input),
                     FormatInteger(event.chem1Input),
                     event.actionAtReinforcement < 0
                         ? wxString("None")
                         : Utf8(ActionNeuronLabel(game, event.actionAtReinforcement)),
                     Unsigned(event.sequence)};
        // The selection handler stores this key, and DetailOf later searches for it.
        row.key = event.sequence;
        // Creatures 1 rows carry no agent ids, here as in the detail.
        if (!IsC1(game))
            row.unids = AgentsOf(event);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Builds the detail in three parts: the event's own fields, a remark if the reinforced action was
// not the current one, and the injections of both chemicals. Returns no rows if there is no
// selection or the record is not in the capture.
DetailRows DetailOf(const EngineSnapshot* snapshot, std::optional<std::uint32_t> selectedRecord) {
    DetailRows detail;
    const C2Details::Capture* capture = CaptureOf(snapshot);
    if (capture == nullptr || !selectedRecord || capture->reinforcements.empty())
        return detail;
    const C2Details::Event* found = FindRecord(*capture, *selectedRecord);
    if (found == nullptr)
        return detail;
    const C2Details::Event& event = *found;
    const GameKind game = GameOf(snapshot);
    const Describe::ClassicSetting setting = Describe::ClassicSettingOf(*snapshot);

    for (const Describe::FieldRow& field : Describe::C2EventFieldRows(game, capture, event, &setting)) {
        DetailLink link;
        // Links are chosen by the field's displayed name, so these strings have to equal the names
        // from C2EventFieldRows. A field renamed there would still be shown, but without its link.
        if (field.name == "Neuron") {
            link.kind = DetailLink::Kind::InspectNeuron;
            link.lobe = event.lobe;
            link.neuron = event.neuron;
        } else if (field.name == "Linked stimulus") {
            link = LinkedEvent('S', event.linkedStimulus);
        } else if (field.name == "Linked action change") {
            link = LinkedEvent('A', event.linkedActionChange);
        } else if (field.name == "Linked attention shift") {
            link = LinkedEvent('T', event.linkedAttentionShift);
        }
        std::vector<std::uint32_t> agents;
        // Only the target's row gets the agent ids, which keeps the agent actions off the other
        // rows of the detail.
        if (field.name == "Target at reinforcement" && !IsC1(game))
            agents = AgentsOf(event);
        AddDetailRow(detail, field.name, field.value, link, std::move(agents));
    }

    // Only in this lobe does a neuron's index name an action, which makes the two numbers
    // comparable: action 3 with neuron 5 adds the remark, 5 with 5 does not. A negative action
    // means none was recorded and is left out.
    if (event.lobe == kDecisionLobe && event.actionAtReinforcement >= 0 &&
        event.actionAtReinforcement != event.neuron) {
        AddDetailRow(detail, "Reinforced action and current action differ",
                     "The creature was performing " +
                         Utf8(ActionNeuronLabel(game, event.actionAtReinforcement)) + " when " +
                         Utf8(ActionNeuronLabel(game, event.neuron)) + " was reinforced.",
                     {}, {});
    }
    // Reward comes before punishment. Both are listed whichever way the event changed the weight.
    AddInjectionRows(detail, game, *capture, event, RewardChemical(game));
    AddInjectionRows(detail, game, *capture, event, PunishmentChemical(game));
    return detail;
}

namespace {

// Shared by the change rows and the filter text, so that both write a category in the same form;
// quoting only one side would stop them from matching.
wxString Quoted(const wxString& text) {
    return "\"" + text + "\"";
}

} // namespace

// Makes one row per recorded goal change, in the capture's order and with labels for the
// snapshot's game.
std::vector<DataRow> GoalChangeRows(const EngineSnapshot* snapshot) {
    std::vector<DataRow> rows;
    const C2Details::Capture* capture = CaptureOf(snapshot);
    if (capture == nullptr)
        return rows;
    const GameKind game = GameOf(snapshot);
    std::uint64_t position = 0;
    for (const C2Details::GoalChange& change : capture->goalChanges) {
        // Scores are unsigned numbers kept in signed members.
        const auto oldScore = static_cast<std::uint32_t>(change.oldValue);
        const auto newScore = static_cast<std::uint32_t>(change.newValue);
        DataRow row;
        // Scores use the full unsigned range, so a stored -1 is shown as 4294967295. The
        // difference is taken in 64 bits, as a fall from that score to 0 does not fit in 32.
        row.cells = {Unsigned(static_cast<std::uint32_t>(change.tick)),
                     CategoryText(game, change.category),
                     DriveText(game, change.drive),
                     Unsigned(oldScore),
                     Unsigned(newScore),
                     Signed(static_cast<std::int64_t>(newScore) - static_cast<std::int64_t>(oldScore))};
        // Reuses the category cell, index 1 above; if the columns are reordered, this index has to
        // follow.
        row.filterValues = {{Quoted(row.cells[1])}};
        // The rows are keyed by position, unlike the reinforcement records, so a key does not
        // follow a change from one snapshot to the next.
        row.key = position++;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Builds prefix, colon and quoted label. The prefix is the one the panel registers for the change
// table, and the label is the one GoalChangeRows stores for filtering.
wxString CategoryFilterText(GameKind game, std::int32_t category) {
    return wxString(kCategoryFilterPrefix) + ":" + Quoted(CategoryText(game, category));
}

// Fills the facts' text alone when there is no queue to show, and the rows with a list of facts
// when there is one. An empty queue counts as present: it gives no rows but still reports its
// counters.
InstinctView InstinctsOf(const EngineSnapshot* snapshot) {
    InstinctView view;
    const C2Details::Capture* capture = CaptureOf(snapshot);
    if (capture == nullptr) {
        view.facts.text = "Waiting for the instinct queue";
        return view;
    }
    if (!capture->hasInstinctQueue) {
        // A recorded error explains why the queue is absent; without one it has just not arrived
        // yet, so the waiting text stays.
        const auto note = capture->sectionErrors.find("instincts");
        view.facts.text = note != capture->sectionErrors.end()
                              ? "Instinct queue unavailable: " + Utf8(note->second)
                              : wxString("Waiting for the instinct queue");
        return view;
    }
    const GameKind game = GameOf(snapshot);
    std::uint64_t position = 0;
    for (const C2Details::InstinctFields& entry : capture->instinctQueue.entries) {
        DataRow row;
        // The number shown starts at 1 while the key starts at 0: the first entry reads 1 and has
        // key 0. The phase is optional, and its cell stays blank when there is none.
        row.cells = {
            FormatInteger(static_cast<std::int64_t>(position) + 1),
            Describe::SourcesText(game, entry),
            Describe::LabelWithNumber(entry.motor, Describe::ClassicNames::MotorName(game, entry.motor)),
            ChemicalName(game, entry.reinforcer),
            FormatInteger(entry.amount),
            entry.phase ? FormatInteger(*entry.phase) : wxString()};
        row.key = position++;
        view.rows.push_back(std::move(row));
    }
    view.facts.facts.push_back({"Pending", FormatInteger(capture->instinctQueue.pending)});
    view.facts.facts.push_back({"Dream countdown", FormatInteger(capture->instinctQueue.dreamCountdown)});
    // The creature record is separate from the capture and may be null even when the queue was
    // read, in which case the sleep state is left out.
    const C2Monitor::Snapshot* record = RecordOf(snapshot);
    if (record != nullptr && record->asleep != 0)
        view.facts.facts.push_back({"", "Asleep"});
    view.facts.facts.push_back({"", "Instincts are processed while the creature dreams."});
    return view;
}

} // namespace Learning
