// The learning signals kept compact: the rows a log gives read back with the cells, keys and agents
// their events describe; the filter and the sort of the view agree with the table's own rules on the
// same texts, for a new log and for a log followed in place; and a log that runs long drops the texts
// of the rows that left it.
#include "C3LearningSnapshots.h"
#include "ui/tabs/c3learning/SignalLog.h"
#include "ui/tabs/c3learning/SignalView.h"
#include "ui/widgets/DataTableModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace C3LearningTest;
using C3Learning::SignalLog;
using C3Learning::SignalView;
using InspectorUi::DataRow;
using InspectorUi::DataTableModel;
using Events = std::vector<std::shared_ptr<const C3Monitor::Event>>;

// A log of every signal kind with ticks, sequences, stimuli, amounts and sources that repeat and
// differ, some amounts not a number, from capture index `first` on.
Events MixedEvents(std::uint64_t first, std::size_t count) {
    Events events;
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % 1000;
    };
    for (std::uint64_t index = first; index < first + count; ++index) {
        auto event = std::make_shared<C3Monitor::Event>();
        event->id = index;
        event->sequence = next() % 50;
        event->engineTick = next() % 200;
        event->scriptOwner = index % 3 == 0 ? 0 : 90 + static_cast<std::uint32_t>(index % 2);
        event->scriptFamily = index % 3 == 0 ? -1 : 3;
        switch (index % 6) {
        case 0:
        case 1:
        case 2: {
            C3Monitor::Stimulus stimulus;
            stimulus.stimulus = static_cast<std::int32_t>(next() % 5) + 24;
            stimulus.sourceAgent = next() % 3 == 0 ? 0 : 70 + next() % 4;
            stimulus.sourceFamily = 2;
            stimulus.sourceGenus = static_cast<std::int32_t>(next() % 3);
            stimulus.sourceSpecies = 1;
            for (std::size_t slot = 0; slot < 4; ++slot) {
                C3Monitor::ChemicalAdjustment& adjustment = stimulus.adjustments[slot];
                adjustment.chemical = next() % 4 == 0 ? 0 : 148;
                const std::uint32_t amount = next() % 12;
                adjustment.requested = amount == 11 ? std::numeric_limits<float>::quiet_NaN()
                                                    : static_cast<float>(amount) / 8.0f - 0.6f;
                adjustment.learning.drive = static_cast<std::int32_t>(next() % 5) - 1;
                adjustment.learning.outcome = static_cast<std::int32_t>(next() % 6);
            }
            event->payload = stimulus;
            break;
        }
        case 3: {
            C3Monitor::Instinct instinct;
            instinct.entry.decision = static_cast<std::int32_t>(next() % 3);
            instinct.entry.drive = static_cast<std::int32_t>(next() % 4);
            instinct.entry.amount = static_cast<float>(next() % 5) / 4.0f;
            instinct.applied = next() % 2 == 0;
            instinct.chosenNeuron = static_cast<std::int32_t>(next() % 3);
            event->payload = instinct;
            break;
        }
        case 4: {
            C3Monitor::Drive drive;
            drive.drive = static_cast<std::int32_t>(next() % 4);
            drive.requested = static_cast<float>(next() % 7) / 8.0f - 0.4f;
            drive.learning.outcome = static_cast<std::int32_t>(next() % 6);
            event->payload = drive;
            break;
        }
        default: {
            C3Monitor::Reinforcement reinforcement;
            reinforcement.punishment = next() % 2 == 0;
            reinforcement.chemical = reinforcement.punishment ? 205 : 204;
            reinforcement.tract = static_cast<std::int32_t>(next() % 10);
            reinforcement.level = static_cast<float>(next() % 9) / 8.0f;
            reinforcement.dendritesChanged = static_cast<std::int32_t>(next() % 30);
            reinforcement.totalChange = static_cast<float>(next() % 50) / 64.0f - 0.3f;
            event->payload = reinforcement;
            break;
        }
        }
        events.push_back(std::move(event));
    }
    return events;
}

std::vector<DataRow> DescribedRows(const Catalogue& catalogue, const Events& events) {
    std::vector<DataRow> rows;
    for (const auto& event : events)
        C3Learning::DescribeLearningSignal(catalogue, *event, rows);
    return rows;
}

std::vector<std::uint64_t> ViewKeys(const SignalLog& log, const SignalView& view) {
    std::vector<std::uint64_t> keys;
    for (std::size_t i = 0; i < view.Size(); ++i)
        keys.push_back(log.Numbered(view.NumberAt(i)).key);
    return keys;
}

std::vector<std::uint64_t> ModelKeys(const DataTableModel& model) {
    std::vector<std::uint64_t> keys;
    for (std::size_t i = 0; i < model.ViewSize(); ++i)
        keys.push_back(model.RowAtItem(static_cast<long>(i))->key);
    return keys;
}

// Every row of the log reads as the described rows, cell by cell, with their keys and agents.
void ExpectRowsRead(const SignalLog& log, const std::vector<DataRow>& described) {
    ASSERT_EQ(log.RowCount(), described.size());
    for (std::size_t i = 0; i < described.size(); ++i) {
        const C3Learning::SignalRow& row = log.Row(i);
        EXPECT_EQ(row.key, described[i].key) << i;
        EXPECT_EQ(C3Learning::SignalAgents(row), described[i].unids) << i;
        for (int c = 0; c < C3Learning::kSignalColumns; ++c)
            EXPECT_EQ(log.Cell(row, c), described[i].cells[static_cast<std::size_t>(c)]) << i << " " << c;
    }
}

const std::vector<const char*> kFilters = {"", "eat", "PAIN", "+0.2", "1", "70", "nan", "(#", " ", "zzz"};

struct Sort {
    int column;
    bool ascending;
};
std::vector<Sort> Sorts() {
    std::vector<Sort> sorts{{-1, true}};
    for (int c = 0; c < C3Learning::kSignalColumns; ++c) {
        sorts.push_back({c, true});
        sorts.push_back({c, false});
    }
    return sorts;
}

void SortView(SignalView& view, const Sort& sort) {
    if (sort.column < 0)
        return;
    view.ClickColumn(sort.column);
    if (!sort.ascending)
        view.ClickColumn(sort.column);
}

void SortBoth(SignalView& view, DataTableModel& model, const Sort& sort) {
    model.SetSort(sort.column, sort.ascending);
    SortView(view, sort);
}

// The view over a log and the table's own model over the same events' described rows, both filtered
// and sorted alike.
void ShowBoth(const SignalLog& log, SignalView& view, DataTableModel& model,
              const std::vector<DataRow>& described, const char* filter, const Sort& sort) {
    model.ReplaceRows(described);
    view.SetFilterText(filter);
    model.Refilter(filter);
    SortBoth(view, model, sort);
    view.Rebuild(log);
    model.RebuildView();
}

TEST(SignalRows, ALogReadsAsItsEventsDescribeThem) {
    const auto catalogue = MakeCatalogue();
    const Events events = MixedEvents(1, 300);
    SignalLog log;
    const SignalLog::Update update = log.Next(*MonitorCapture(4, events), catalogue);
    EXPECT_TRUE(update.rebuild);
    EXPECT_EQ(update.added, log.RowCount());
    ExpectRowsRead(log, DescribedRows(*catalogue, events));
    // The log's texts are shared: far fewer than its cells.
    EXPECT_LT(log.Texts().size(), log.RowCount());

    const std::uint64_t oldest = log.Row(0).key;
    // Followed in place, the log drops the rows of the events that left and describes the new ones.
    const Events later(events.begin() + 40, events.end());
    Events moved = later;
    for (const auto& event : MixedEvents(301, 60))
        moved.push_back(event);
    log.Next(*MonitorCapture(4, moved), catalogue);
    ExpectRowsRead(log, DescribedRows(*catalogue, moved));
    for (const std::uint64_t key : {log.Row(0).key, log.Row(log.RowCount() - 1).key})
        EXPECT_EQ(log.Numbered(static_cast<std::uint64_t>(log.NumberOfKey(key))).key, key);
    EXPECT_EQ(log.NumberOfKey(oldest), -1); // its event left
    // Rows keep their numbers: the first held is numbered after those that left.
    EXPECT_EQ(log.Base(), DescribedRows(*catalogue, Events(events.begin(), events.begin() + 40)).size());
}

TEST(SignalRows, TheViewFiltersAndSortsAsTheTableRulesDo) {
    const auto catalogue = MakeCatalogue();
    const Events events = MixedEvents(1, 400);
    SignalLog log;
    log.Next(*MonitorCapture(4, events), catalogue);
    for (const char* filter : kFilters) {
        for (const Sort& sort : Sorts()) {
            SignalView view;
            DataTableModel model;
            ShowBoth(log, view, model, DescribedRows(*catalogue, events), filter, sort);
            EXPECT_EQ(ViewKeys(log, view), ModelKeys(model))
                << "filter \"" << filter << "\", column " << sort.column
                << (sort.ascending ? " up" : " down");
        }
    }
}

TEST(SignalRows, ALogFollowedInPlaceStaysInTheTablesOrder) {
    const auto catalogue = MakeCatalogue();
    for (const char* filter : {"", "eat", "1"}) {
        for (const Sort& sort : Sorts()) {
            Events events = MixedEvents(1, 200);
            SignalLog log;
            SignalView view;
            DataTableModel model;
            log.Next(*MonitorCapture(4, events), catalogue);
            ShowBoth(log, view, model, DescribedRows(*catalogue, events), filter, sort);
            // Three polls: the oldest events leave, new ones with texts not met before come.
            for (std::uint64_t poll = 0; poll < 3; ++poll) {
                const Events fresh = MixedEvents(201 + poll * 50, 50);
                events.erase(events.begin(), events.begin() + 30);
                events.insert(events.end(), fresh.begin(), fresh.end());
                const SignalLog::Update update = log.Next(*MonitorCapture(4, events), catalogue);
                ASSERT_FALSE(update.rebuild);
                view.Update(log, update.added);
                model.AppendRows(update.drop, DescribedRows(*catalogue, fresh));
                EXPECT_EQ(ViewKeys(log, view), ModelKeys(model))
                    << "filter \"" << filter << "\", column " << sort.column
                    << (sort.ascending ? " up" : " down") << ", poll " << poll;
            }
        }
    }
}

TEST(SignalRows, TheViewFindsRowsByKeyAndPlacesTheKeptOnes) {
    const auto catalogue = MakeCatalogue();
    const Events events = MixedEvents(1, 120);
    SignalLog log;
    log.Next(*MonitorCapture(4, events), catalogue);
    for (const Sort& sort : {Sort{-1, true}, Sort{2, false}, Sort{0, true}}) {
        SignalView view;
        SortView(view, sort);
        view.Rebuild(log);
        ASSERT_GT(view.Size(), 10u);
        const std::uint64_t fifth = log.Numbered(view.NumberAt(5)).key;
        const std::uint64_t ninth = log.Numbered(view.NumberAt(9)).key;
        EXPECT_EQ(view.ItemOfKey(log, fifth), 5);
        EXPECT_EQ(view.ItemOfKey(log, 2), -1); // no such row: slot 2 of event 0
        // The kept key is selected; the first anchor still shown is the top; the newest row is found.
        const SignalView::Placement placement = view.Place(log, ninth, {1u << 30, fifth, ninth});
        EXPECT_EQ(placement.selection, 9);
        EXPECT_EQ(placement.anchor, 5);
        ASSERT_GE(placement.newest, 0);
        EXPECT_EQ(view.NumberAt(static_cast<std::size_t>(placement.newest)), log.Base() + log.RowCount() - 1);
        EXPECT_EQ(view.Place(log, std::nullopt, {}).selection, -1);
    }
}

TEST(SignalRows, ALongLogDropsTheTextsOfTheRowsThatLeft) {
    const auto catalogue = MakeCatalogue();
    // Reinforcements each tell their own outcome: a log of them brings a text per row.
    const auto rewards = [](std::uint64_t first, std::size_t count) {
        Events events;
        for (std::uint64_t index = first; index < first + count; ++index) {
            C3Monitor::Reinforcement reinforcement;
            reinforcement.chemical = 204;
            reinforcement.dendritesChanged = static_cast<std::int32_t>(index);
            auto event = std::make_shared<C3Monitor::Event>();
            event->id = index;
            event->payload = reinforcement;
            events.push_back(std::move(event));
        }
        return events;
    };
    SignalLog log;
    SignalView view;
    view.ClickColumn(4); // Outcome
    view.ClickColumn(4);
    log.Next(*MonitorCapture(4, rewards(1, 2000)), catalogue);
    view.Rebuild(log);
    const std::uint64_t generation = log.TextGeneration();
    std::size_t largest = 0;
    for (std::uint64_t poll = 1; poll <= 6; ++poll) {
        const SignalLog::Update update =
            log.Next(*MonitorCapture(4, rewards(1 + poll * 2000, 2000)), catalogue);
        ASSERT_FALSE(update.rebuild);
        EXPECT_EQ(update.drop, 2000u);
        view.Update(log, update.added);
        largest = std::max(largest, log.Texts().size());
    }
    EXPECT_NE(log.TextGeneration(), generation);
    EXPECT_LE(largest, 2 * log.RowCount() + 4096 + 2);
    ExpectRowsRead(log, DescribedRows(*catalogue, rewards(12001, 2000)));
    // The view still reads the outcomes in descending order of their texts.
    ASSERT_EQ(view.Size(), 2000u);
    for (std::size_t i = 1; i < view.Size(); ++i) {
        const wxString before = log.Cell(log.Numbered(view.NumberAt(i - 1)), 4);
        const wxString after = log.Cell(log.Numbered(view.NumberAt(i)), 4);
        EXPECT_GE(
            InspectorUi::CompareSortKeys(InspectorUi::MakeSortKey(before), InspectorUi::MakeSortKey(after)),
            0)
            << i;
    }
}

} // namespace
