/*
 * Keeps the learning signals of the monitor log as compact rows whose words live in one shared
 * text table. SignalLog::Next compares each capture with the log and catalogue it last saw, then
 * either drops the rows of events that left and describes the new ones, or starts over. Describer
 * turns one event into rows and takes repeated texts from the Memo, so that equal cells share an
 * id. Row ids, text table and Memo belong together: whatever renumbers or clears the texts must
 * also clear the Memo and raise textGeneration_. Text 0 is the empty text throughout.
 */
#include "ui/tabs/c3learning/SignalLog.h"

#include "describe/C3EventTexts.h"
#include "describe/C3Vocabulary.h"
#include "engine/model/C3MonitorCapture.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/c3learning/C3LearningTexts.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>
#include <variant>

namespace C3Learning {

using InspectorUi::DataRow;
using InspectorUi::FormatInteger;

namespace {

// What a remembered text was made from: each kind of value has a tag of its own.
enum class Made : std::uint64_t {
    // The tag goes into the top byte of the memo key, so values must stay distinct and fit in 8
    // bits.
    Stimulus = 1,
    Drive,
    Amount,
    Outcome,
    InstinctKind,
    InstinctApplied,
    InstinctRejected,
    Chemical,
    Reinforcement,
    DriveRequest,
};

// Amounts are remembered by their exact bits, not by comparison: 0.0 and -0.0 compare equal but
// are written with different signs, and a NaN would never be found again.
std::uint32_t BitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Staying at 32 bits matters for negative numbers: -1 becomes FFFFFFFF, whereas sign extension to
// 64 bits would overwrite the tag in the memo key.
std::uint32_t BitsOf(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// The first event of the log whose capture index is above `index`; the log is ordered by it.
auto FirstEventAfter(const C3Monitor::Capture& capture, std::uint64_t index) {
    // Used by Next to resume after the last event described. An index at or above the newest id
    // gives the end, hence no work.
    return std::upper_bound(capture.events.begin(), capture.events.end(), index,
                            [](std::uint64_t value, const std::shared_ptr<const C3Monitor::Event>& event) {
                                return value < event->id;
                            });
}

} // namespace

// The texts already made for this log and catalogue, by what they were made from.
struct SignalLog::Memo {
    // Holds texts made from a single 32-bit value, under the tag and the bits. The two maps below
    // serve texts that depend on several numbers at once.
    std::unordered_map<std::uint64_t, std::uint32_t> values;
    std::map<std::array<std::int64_t, 4>, std::uint32_t> sources;
    std::map<std::array<std::int64_t, 6>, std::uint32_t> scripts;

    void Clear() {
        values.clear();
        sources.clear();
        scripts.clear();
    }
};

namespace {

// Describes events into rows and shared texts.
class Describer {
public:
    // Only references are kept, so the catalogue, memo, texts and rows must outlive the describer.
    // The memo must belong to this text table, as its ids index into it.
    Describer(const Catalogue& catalogue, SignalLog::Memo& memo, std::vector<wxString>& texts,
              std::deque<SignalRow>& rows)
        : catalogue_(catalogue), memo_(memo), texts_(texts), rows_(rows) {}

    void Describe(const C3Monitor::Event& event);

private:
    // The id is the index in the table, so texts may only be appended while rows refer to them.
    // The table must already hold the empty text, or the first real text would get id 0.
    std::uint32_t Add(wxString text) {
        texts_.push_back(std::move(text));
        return static_cast<std::uint32_t>(texts_.size() - 1);
    }
    template <typename Make> std::uint32_t Value(Made made, std::uint32_t bits, Make make) {
        // The tag fills bits 56 to 63 and the value bits 0 to 31: drive 5 under the tag 2 gives
        // 0200000000000005 in hexadecimal, which cannot meet stimulus 5 under the tag 1.
        const std::uint64_t key = (static_cast<std::uint64_t>(made) << 56) | bits;
        const auto found = memo_.values.find(key);
        if (found != memo_.values.end())
            return found->second;
        // The text is made only on a miss, which spares the catalogue lookup and the formatting
        // for values already met.
        const std::uint32_t id = Add(make());
        memo_.values.emplace(key, id);
        return id;
    }
    template <typename Key, typename Make>
    std::uint32_t Keyed(std::map<Key, std::uint32_t>& memo, const Key& key, Make make) {
        const auto found = memo.find(key);
        if (found != memo.end())
            return found->second;
        const std::uint32_t id = Add(make());
        memo.emplace(key, id);
        return id;
    }
    std::uint32_t DriveName(std::int32_t drive) {
        return Value(Made::Drive, BitsOf(drive), [&] { return catalogue_.DriveName(drive); });
    }
    std::uint32_t AmountText(float amount) {
        return Value(Made::Amount, BitsOf(amount), [&] { return FormatSignedAmount(amount); });
    }
    std::uint32_t OutcomeText(std::int32_t outcome) {
        return Value(Made::Outcome, BitsOf(outcome), [&] { return Describe::LearningOutcomeText(outcome); });
    }
    std::uint32_t ScriptText(const C3Monitor::Event& event) {
        // All the numbers handed on from the event for its script are in the key, including owner
        // and position, so two scripts of the same classifier do not share a text.
        const std::array<std::int64_t, 6> key{event.scriptFamily, event.scriptGenus, event.scriptSpecies,
                                              event.scriptEvent,  event.scriptOwner, event.scriptPosition};
        return Keyed(memo_.scripts, key,
                     [&] { return Describe::ScriptOwnerText(catalogue_, Describe::RunningScriptOf(event)); });
    }
    void Add(std::uint64_t slot, std::uint32_t kind, std::uint32_t drive, std::uint32_t amount,
             std::uint32_t outcome, std::uint32_t source) {
        // Starts as a copy of the parts common to the event, then gets its slot added to the key:
        // event 10 has the base key 40, and its slot 2 gives 42.
        SignalRow& row = rows_.emplace_back(event_);
        row.key += slot;
        row.texts = {kind, drive, amount, outcome, source};
    }

    const Catalogue& catalogue_;
    SignalLog::Memo& memo_;
    std::vector<wxString>& texts_;
    std::deque<SignalRow>& rows_;
    // The parts every row of the event being described shares.
    SignalRow event_;
};

// Appends the rows of one event, or nothing for a payload that is not a learning signal. The
// payload is a variant, so at most one of the four pointers is set. SignalRowCount must accept the
// same events and slots as this method.
void Describer::Describe(const C3Monitor::Event& event) {
    const auto* stimulus = std::get_if<C3Monitor::Stimulus>(&event.payload);
    const auto* instinct = std::get_if<C3Monitor::Instinct>(&event.payload);
    const auto* drive = std::get_if<C3Monitor::Drive>(&event.payload);
    const auto* reinforcement = std::get_if<C3Monitor::Reinforcement>(&event.payload);
    if (stimulus == nullptr && instinct == nullptr && drive == nullptr && reinforcement == nullptr)
        return;

    // Starting from a blank row removes the agents of the previous event, which a shorter agent
    // list would otherwise leave behind.
    event_ = SignalRow{};
    // Ids are spread four apart to leave room for the slots of a stimulus. Since rows are added in
    // event order, the keys ascend, which the binary searches in SignalLog rely on.
    event_.key = event.id * 4;
    event_.tick = event.engineTick;
    event_.sequence = event.sequence;
    const std::vector<std::uint32_t> agents = Describe::C3EventAgentIds(event);
    // Agents beyond the fixed room of the row are left out; unused places stay 0, which
    // SignalAgents skips.
    for (std::size_t i = 0; i < agents.size() && i < event_.agents.size(); ++i)
        event_.agents[i] = agents[i];

    if (stimulus != nullptr) {
        std::uint32_t kind = 0;
        std::uint32_t source = 0;
        bool first = true;
        for (std::size_t i = 0; i < stimulus->adjustments.size(); ++i) {
            const C3Monitor::ChemicalAdjustment& slot = stimulus->adjustments[i];
            // A slot counts only if it names a chemical and carries a drive; the others give no
            // row.
            if (slot.chemical == 0 || slot.learning.drive < 0)
                continue;
            // Kind and source are the same for all slots of the stimulus, so they are looked up
            // once, and only when a slot counts. A stimulus without such a slot adds no text at
            // all.
            if (first) {
                first = false;
                kind = Value(Made::Stimulus, BitsOf(stimulus->stimulus),
                             [&] { return "Stimulus: " + Describe::C3StimulusName(stimulus->stimulus); });
                const std::array<std::int64_t, 4> key{stimulus->sourceAgent, stimulus->sourceFamily,
                                                      stimulus->sourceGenus, stimulus->sourceSpecies};
                source = Keyed(memo_.sources, key, [&] {
                    return Describe::AgentClassifierText(catalogue_, stimulus->sourceAgent,
                                                         stimulus->sourceFamily, stimulus->sourceGenus,
                                                         stimulus->sourceSpecies);
                });
            }
            // The slot index is passed on, not a running count: if slot 0 is skipped, slot 1 still
            // gets the base key plus 1.
            Add(i, kind, DriveName(slot.learning.drive), AmountText(slot.requested),
                OutcomeText(slot.learning.outcome), source);
        }
        return;
    }
    if (instinct != nullptr) {
        const C3Monitor::InstinctEntry& entry = instinct->entry;
        const std::uint32_t kind = Value(Made::InstinctKind, BitsOf(entry.decision), [&] {
            return "Instinct: " + Describe::NeuronLabelText(catalogue_, "decn", entry.decision);
        });
        // The two outcomes need separate tags because their values are of different kinds: the
        // bits of an amount could equal the number of a neuron. An applied amount of 0.5 reads as
        // a response input of +0.2500, half of it.
        const std::uint32_t outcome =
            instinct->applied
                ? Value(Made::InstinctApplied, BitsOf(entry.amount),
                        [&] {
                            return "Response input " +
                                   FormatSignedAmount(static_cast<double>(entry.amount) / 2.0);
                        })
                : Value(Made::InstinctRejected, BitsOf(instinct->chosenNeuron), [&] {
                      return "Rejected (chose " +
                             Describe::NeuronLabelText(catalogue_, "decn", instinct->chosenNeuron) + ")";
                  });
        Add(0, kind, DriveName(entry.drive), AmountText(entry.amount), outcome, ScriptText(event));
    } else if (drive != nullptr) {
        // The text is fixed, so the value 0 serves as its only memo key.
        const std::uint32_t kind = Value(Made::DriveRequest, 0, [] { return wxString("DRIV"); });
        Add(0, kind, DriveName(drive->drive), AmountText(drive->requested),
            OutcomeText(drive->learning.outcome), ScriptText(event));
    } else {
        // Each reinforcement tells its own level and change: its outcome is made for it alone.
        const std::uint32_t outcome = Add("Level " + FormatWeight(reinforcement->level) + "; " +
                                          FormatInteger(reinforcement->dendritesChanged) +
                                          " dendrites on tract " + FormatInteger(reinforcement->tract) +
                                          " changed by " + FormatSignedAmount(reinforcement->totalChange));
        const bool punishment = reinforcement->punishment;
        const std::uint32_t kind = Value(Made::Reinforcement, punishment ? 1 : 0, [punishment] {
            return wxString(punishment ? "Punishment" : "Reward");
        });
        const std::uint32_t chemical = Value(Made::Chemical, BitsOf(reinforcement->chemical), [&] {
            return catalogue_.ChemicalName(reinforcement->chemical);
        });
        // Drive and amount point at the empty text, so these cells stay blank; the source column
        // names the chemical instead of a script or agent.
        Add(0, kind, 0, 0, outcome, chemical);
    }
}

// The rows an event gives, counted without their texts.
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

} // namespace

// Tick and sequence are formatted from the row itself; the other columns go through the text
// table, with column 1 reading the first text id. An unknown column or an id outside the table
// gives an empty cell.
wxString SignalCell(const SignalRow& row, const std::vector<wxString>& texts, int column) {
    if (column == kSignalTickColumn)
        return FormatInteger(static_cast<std::int64_t>(row.tick));
    if (column == kSignalSequenceColumn)
        return FormatInteger(static_cast<std::int64_t>(row.sequence));
    if (column < 1 || column > static_cast<int>(row.texts.size()))
        return wxString();
    const std::uint32_t id = row.texts[static_cast<std::size_t>(column - 1)];
    return id < texts.size() ? texts[id] : wxString();
}

std::vector<std::uint32_t> SignalAgents(const SignalRow& row) {
    std::vector<std::uint32_t> agents;
    for (const std::uint32_t agent : row.agents)
        if (agent != 0)
            agents.push_back(agent);
    return agents;
}

// Describes a single event on its own, with a memo and text table that last only for this call.
// The rows are appended to those already in the vector, and each is written out in full, so it
// depends on no shared table.
void DescribeLearningSignal(const Catalogue& catalogue, const C3Monitor::Event& event,
                            std::vector<DataRow>& rows) {
    SignalLog::Memo memo;
    std::vector<wxString> texts{wxString()};
    std::deque<SignalRow> described;
    Describer(catalogue, memo, texts, described).Describe(event);
    for (const SignalRow& signal : described) {
        DataRow& row = rows.emplace_back();
        row.key = signal.key;
        row.unids = SignalAgents(signal);
        for (int c = 0; c < kSignalColumns; ++c)
            row.cells.push_back(SignalCell(signal, texts, c));
    }
}

SignalLog::SignalLog() : memo_(std::make_unique<Memo>()) {
    // Puts the empty text into place, so that id 0 is valid before the first event is described.
    ClearTexts();
}

SignalLog::~SignalLog() = default;

void SignalLog::ClearTexts() {
    texts_.clear();
    texts_.emplace_back();
    memo_->Clear();
    // Tells a holder of text ids that they no longer match the table.
    ++textGeneration_;
}

// Finds the row by binary search and returns its number counted from the start of the log as kept
// here, or -1. Dropped rows still count: with 30 rows dropped, the row now at position 5 has the
// number 35.
std::int64_t SignalLog::NumberOfKey(std::uint64_t key) const {
    const auto found =
        std::lower_bound(rows_.begin(), rows_.end(), key,
                         [](const SignalRow& row, std::uint64_t value) { return row.key < value; });
    if (found == rows_.end() || found->key != key)
        return -1;
    return static_cast<std::int64_t>(base_ + static_cast<std::uint64_t>(found - rows_.begin()));
}

// Brings the rows up to the capture and reports what changed: the number dropped at the front, the
// number added at the back, and whether everything was made anew. Dropping comes before adding, so
// the added count is measured against the rows that remained.
SignalLog::Update SignalLog::Next(const C3Monitor::Capture& capture,
                                  const std::shared_ptr<const Catalogue>& catalogue) {
    Update update;
    // Neither pointer ordering before the other means they share one owner. An expired catalogue
    // counts as different, and so does a missing one, since an empty weak pointer is expired as
    // well.
    const bool sameCatalogue =
        !catalogue_.owner_before(catalogue) && !catalogue.owner_before(catalogue_) && !catalogue_.expired();
    auto from = capture.events.begin();
    if (capture.serial == logId_ && sameCatalogue) {
        // An empty capture of the same log has no first event; the largest possible value then
        // makes the search drop every row.
        const std::uint64_t first =
            capture.events.empty() ? std::numeric_limits<std::uint64_t>::max() : capture.events.front()->id;
        const auto kept = std::lower_bound(
            rows_.begin(), rows_.end(), first,
            [](const SignalRow& row, std::uint64_t value) { return SignalEventIndex(row.key) < value; });
        // If the log now begins at event 12, the rows of events up to 11 go, together with all
        // slots of each. Events that gave no rows do not matter here.
        update.drop = static_cast<std::size_t>(kept - rows_.begin());
        rows_.erase(rows_.begin(), kept);
        base_ += update.drop;
        from = FirstEventAfter(capture, lastSequence_);
    } else {
        const std::uint64_t oldLog = logId_;
        logId_ = capture.serial;
        catalogue_ = catalogue;
        // The position has to return to the start as well, or the events already described would
        // be missing from the rebuilt rows.
        lastSequence_ = 0;
        rows_.clear();
        base_ = 0;
        ClearTexts();
        update.rebuild = true;
        // For the same log under another catalogue the keys come out the same, being made from
        // event ids, so a selection by key still fits. In another log they would point at
        // unrelated events.
        update.keepSelection = capture.serial == oldLog;
        // Without a catalogue nothing can be named, so no event is described; this also keeps the
        // dereference below from being reached.
        if (!catalogue)
            from = capture.events.end();
    }
    const std::size_t before = rows_.size();
    if (from != capture.events.end()) {
        std::size_t count = 0;
        for (auto event = from; event != capture.events.end(); ++event)
            count += SignalRowCount(**event);
        // The cheap count lets a batch without learning signals pass without setting up a
        // describer.
        if (count > 0) {
            Describer describer(*catalogue, *memo_, texts_, rows_);
            for (auto event = from; event != capture.events.end(); ++event)
                describer.Describe(**event);
        }
    }
    update.added = rows_.size() - before;
    // Moves past events that gave no rows too, so they are not examined again on the next call.
    if (!capture.events.empty())
        lastSequence_ = std::max(lastSequence_, capture.events.back()->id);
    // After a rebuild the table holds only texts made for the present rows, so there is nothing to
    // reclaim.
    if (!update.rebuild)
        CompactTexts();
    return update;
}

// Frees texts that no row uses any more, such as the individual outcomes of dropped
// reinforcements. Dropping rows alone never shrinks the table.
void SignalLog::CompactTexts() {
    constexpr std::size_t kSlack = 4096;
    // With 1000 rows the table may hold 6096 texts before it is compacted; the slack keeps small
    // logs from being compacted over and over.
    if (texts_.size() <= 2 * rows_.size() + kSlack)
        return;
    // Maps old ids to new ones, with 0 meaning not yet moved. That works because the new table
    // starts with the empty text, so moved texts get ids from 1 up.
    std::vector<std::uint32_t> renumbered(texts_.size(), 0);
    std::vector<wxString> kept{wxString()};
    for (SignalRow& row : rows_) {
        for (std::uint32_t& id : row.texts) {
            if (id == 0)
                continue;
            // Several rows can share a text: the first one met moves it, and the later ones only
            // take its new id, as the old entry is then moved from.
            if (renumbered[id] == 0) {
                renumbered[id] = static_cast<std::uint32_t>(kept.size());
                kept.push_back(std::move(texts_[id]));
            }
            id = renumbered[id];
        }
    }
    texts_ = std::move(kept);
    // The remembered texts are gone with their ids; they are made again when met.
    memo_->Clear();
    ++textGeneration_;
}

// Forgets the log and the catalogue; with no catalogue held, the next call of Next is bound to
// rebuild.
void SignalLog::Reset() {
    logId_ = 0;
    catalogue_.reset();
    lastSequence_ = 0;
    rows_.clear();
    base_ = 0;
    ClearTexts();
}

} // namespace C3Learning
