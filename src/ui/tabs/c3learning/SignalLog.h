// The rows of the "Learning signals" view, kept compact: a monitor log holds tens of thousands of
// signals that repeat the same few stimuli, drives, amounts, outcomes and sources, so a row keeps its
// numbers and the ids of texts its log shares, and a cell's text is made when it is asked for.
#pragma once

#include "ui/widgets/DataRow.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class Catalogue;
namespace C3Monitor {
struct Capture;
struct Event;
} // namespace C3Monitor

namespace C3Learning {

// Engine tick, Kind, Drive, Amount, Outcome, Source, Seq.
inline constexpr int kSignalColumns = 7;
inline constexpr int kSignalTickColumn = 0;
inline constexpr int kSignalSequenceColumn = 6;

// One learning signal. Its key is the event's capture index times four plus the stimulus slot.
struct SignalRow {
    std::uint64_t key = 0;
    std::uint32_t tick = 0;
    std::uint32_t sequence = 0;
    // The texts of Kind, Drive, Amount, Outcome and Source, as ids into the log's texts.
    std::array<std::uint32_t, 5> texts{};
    // The agents the row refers to; 0 = none. A signal's event names at most two.
    std::array<std::uint32_t, 2> agents{};
};

// The event a learning-signal row comes from.
inline std::uint64_t SignalEventIndex(std::uint64_t rowKey) {
    return rowKey >> 2;
}

// The text of one cell of a row, given the texts its ids point into.
wxString SignalCell(const SignalRow& row, const std::vector<wxString>& texts, int column);
std::vector<std::uint32_t> SignalAgents(const SignalRow& row);

// Appends the learning-signal rows of one event with all their cells: one per used chemical slot of a
// stimulus that went to a drive, one for an instinct, a drive request or a reinforcement, none for
// the other kinds.
void DescribeLearningSignal(const Catalogue& catalogue, const C3Monitor::Event& event,
                            std::vector<InspectorUi::DataRow>& rows);

// The learning signals of one log and catalogue, and how far the log has been described. Between
// captures of the same log and catalogue only the new events are described and the rows of events that
// left the front of the log are dropped; anything else describes the log afresh. Rows are numbered
// from the first row of the log's description on: the oldest row held is number Base().
class SignalLog {
public:
    struct Update {
        bool rebuild = false;
        bool keepSelection = false; // with rebuild: only the catalogue changed
        std::size_t drop = 0;       // without rebuild: the oldest rows removed
        std::size_t added = 0;      // the rows appended at the end
    };

    SignalLog();
    ~SignalLog();
    SignalLog(const SignalLog&) = delete;
    SignalLog& operator=(const SignalLog&) = delete;

    Update Next(const C3Monitor::Capture& capture, const std::shared_ptr<const Catalogue>& catalogue);
    void Reset();

    std::uint64_t LogId() const { return logId_; }
    std::uint64_t LastSequence() const { return lastSequence_; }
    std::size_t RowCount() const { return rows_.size(); }
    std::uint64_t Base() const { return base_; }
    // By position, 0 the oldest row held.
    const SignalRow& Row(std::size_t position) const { return rows_[position]; }
    // By number; the number must be held.
    const SignalRow& Numbered(std::uint64_t number) const { return rows_[number - base_]; }
    // The number of the row with that key, or -1.
    std::int64_t NumberOfKey(std::uint64_t key) const;
    wxString Cell(const SignalRow& row, int column) const { return SignalCell(row, texts_, column); }

    // The shared texts; id 0 is the empty text. Ids stay valid until the generation changes.
    const std::vector<wxString>& Texts() const { return texts_; }
    std::uint64_t TextGeneration() const { return textGeneration_; }

    struct Memo;

private:
    void ClearTexts();
    // Drops the texts no row uses any more once they outnumber the rows: a log that runs for hours
    // brings texts of its own (reinforcement outcomes) that leave with their rows.
    void CompactTexts();

    std::uint64_t logId_ = 0;
    // Only an identity: a catalogue that has gone can never match a live one.
    std::weak_ptr<const Catalogue> catalogue_;
    std::uint64_t lastSequence_ = 0;
    std::deque<SignalRow> rows_;
    std::uint64_t base_ = 0;
    std::vector<wxString> texts_;
    std::uint64_t textGeneration_ = 0;
    std::unique_ptr<Memo> memo_;
};

} // namespace C3Learning
