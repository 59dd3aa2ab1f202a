/*
 * Turns a snapshot and the selected chemical into status facts and table rows, without touching a
 * window or keeping anything between calls. Both functions first work through the cases with
 * nothing to list, each ending in an early return, and only then build rows from the capture. The
 * order of those checks matters, because the later code dereferences the snapshot, the capture and
 * the selection without asking again.
 */
#include "ui/tabs/body/SourceRules.h"

#include "describe/ChemicalChangeTexts.h"
#include "describe/ClassicVocabulary.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C3MonitorCapture.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/body/BodyRules.h"

#include <deque>
#include <string>

namespace Body {

namespace {

using InspectorUi::Fact;
using InspectorUi::FormatInteger;

// Bytes that are not valid UTF-8 come out as an empty string, which is how wxString::FromUTF8
// reports a failed conversion.
wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}

// Makes a status of one fact with an empty label, for a message that stands alone.
std::vector<Fact> Text(const wxString& text) {
    return {{wxString(), text}};
}

const char* const kRecordEvents = "Turn on Record events in the Events view to see chemical sources.";
const char* const kSelectChemical = "Select a chemical";

// Returns null when nothing is recorded under the key. The pointer leads into the capture's own
// map, so it may be used only while the capture lives.
const std::string* Failure(const C3Monitor::Capture& capture, const char* key) {
    const auto found = capture.failures.find(key);
    return found == capture.failures.end() ? nullptr : &found->second;
}

} // namespace

SectionView ChemicalSourcesView(const EngineSnapshot* snapshot, bool layoutHasSourceData,
                                std::optional<unsigned> selected, const wxColour& stale) {
    SectionView view;
    if (snapshot == nullptr) {
        if (layoutHasSourceData)
            view.status = Text(selected ? kRecordEvents : kSelectChemical);
        return view;
    }
    // The status stays unset here, so the line is left alone, while the cases below replace it
    // with a message.
    if (snapshot->game != GameKind::Creatures3 || !snapshot->monitorSupported)
        return view;
    if (!snapshot->creature.valid) {
        view.status = Text(selected ? kRecordEvents : kSelectChemical);
        return view;
    }
    if (!selected) {
        view.status = Text(kSelectChemical);
        return view;
    }
    const C3Monitor::Capture* capture = snapshot->monitorCapture.get();
    // A capture that is not recording counts as none, even if it still holds ledgers.
    if (capture == nullptr || !capture->recording) {
        view.status = Text(kRecordEvents);
        return view;
    }
    const auto ledger = capture->ledgers.find(static_cast<std::int32_t>(*selected));
    if (ledger == capture->ledgers.end()) {
        // A failure under "chemical" is reported before one under "monitor". With neither, the
        // ledger is taken to be still on its way.
        const std::string* failure = Failure(*capture, "chemical");
        if (failure == nullptr)
            failure = Failure(*capture, "monitor");
        view.status = Text(failure != nullptr ? "Unavailable: " + Utf8(*failure)
                                              : wxString("Waiting for chemical source data..."));
        return view;
    }

    const C3Monitor::ChemicalLedger& sample = ledger->second.current;
    const std::optional<C3Monitor::ChemicalLedger>& previous = ledger->second.previous;
    // Once a ledger exists, a failure no longer hides the data: the rows stay, coloured as stale,
    // and the reason joins the facts.
    const std::string* latestFailure = Failure(*capture, "monitor");
    double sinceLastSample = 0.0;
    for (std::size_t p = 0; p < sample.entries.size(); ++p) {
        const C3Monitor::LedgerEntry& source = sample.entries[p];
        wxString change;
        // Without a previous sample the change cell stays blank, since a zero would claim that
        // nothing changed.
        if (previous) {
            // A source that the previous sample lacks counts from 0. A source that went from 12 to
            // 15 gives 3, a new one with a total of 4 gives 4, and sinceLastSample ends at 7.
            double before = 0.0;
            for (const C3Monitor::LedgerEntry& old : previous->entries)
                if (old.SameSource(source))
                    before = old.total;
            const double difference = source.total - before;
            sinceLastSample += difference;
            change = FormatSignedNumber(difference);
        }
        InspectorUi::DataRow row;
        // The last cell is the age of the source's latest change in engine ticks. The cast keeps
        // the difference modulo 2^32, so a 32-bit counter that wrapped still gives a short age:
        // tick 5 less tick 4294967290 is 11.
        row.cells = {Describe::ChemicalChangeCauseText(*snapshot->catalogue, source), change,
                     FormatSignedNumber(source.total), FormatInteger(source.changes),
                     FormatInteger(static_cast<std::uint32_t>(sample.engineTick - source.lastChangeTick))};
        // The key is the position in this sample, not the identity of the source, so the same
        // source can have another key in the next sample.
        row.key = p;
        if (latestFailure != nullptr)
            row.colour = stale;
        view.rows.push_back(std::move(row));
    }

    const auto chemical = static_cast<std::int32_t>(*selected);
    std::vector<Fact> facts{
        {"Chemical", snapshot->catalogue->ChemicalName(chemical) + " (" + FormatInteger(chemical) + ")"},
        {"Sources", FormatInteger(static_cast<std::int64_t>(sample.entries.size()))},
        {"Sampled at engine tick", FormatInteger(sample.engineTick)}};
    if (latestFailure != nullptr) {
        facts.push_back({"Latest read failed", Utf8(*latestFailure)});
        facts.push_back({wxString(), "Showing the last successful sample."});
    }
    // Both facts compare two samples, so the first sample shows neither.
    if (previous) {
        facts.push_back({"Time between samples",
                         FormatInteger(static_cast<std::uint32_t>(sample.engineTick - previous->engineTick)) +
                             " engine ticks"});
        facts.push_back({"Total change since last sample", FormatSignedNumber(sinceLastSample)});
    }
    view.status = std::move(facts);
    return view;
}

SectionView InjectionsView(const EngineSnapshot* snapshot, std::optional<unsigned> selected) {
    SectionView view;
    const C2Details::Capture* capture = snapshot != nullptr ? snapshot->classicDetails.get() : nullptr;
    // The null test must come first, as the other conditions read through the snapshot. All the
    // failing cases share one message.
    if (snapshot == nullptr || !snapshot->creature.valid ||
        !ReportsInjections(snapshot->game, snapshot->engineBuild) || capture == nullptr || !selected) {
        view.status = Text(kSelectChemical);
        return view;
    }
    // Whatever passed the check above and is not Creatures 1 uses the Creatures 2 labels and
    // source texts.
    const GameKind game =
        snapshot->game == GameKind::Creatures1 ? GameKind::Creatures1 : GameKind::Creatures2;
    const auto n = static_cast<std::int32_t>(*selected);
    const std::string label =
        game == GameKind::Creatures1 ? C1ChemicalLabel(n) : C2Label("chemicals.txt", n, "Chemical");
    std::vector<Fact> facts{{"Chemical", Describe::LabelWithNumber(n, label)}};

    // For chemical 35 the key is "chemical:35". The capture's ticks and errors are both looked up
    // under it, while the injections go by the number itself.
    const std::string stream = "chemical:" + InspectorUi::DecimalText(n);
    const auto injections = capture->injections.find(n);
    // The reader keeps a chemical's list only once it held an injection: a chemical read without any
    // has its stream marked captured and nothing else, and has no injections rather than unread ones.
    static const std::deque<C2Details::InjectionRecord> kNone;
    const std::deque<C2Details::InjectionRecord>* records = nullptr;
    if (injections != capture->injections.end())
        records = &injections->second;
    else if (capture->sectionTicks.count(stream) != 0)
        records = &kNone;
    // An error is looked at only when there are no records, so a list that was read once stays
    // visible after a later error.
    if (records == nullptr) {
        const auto reason = capture->sectionErrors.find(stream);
        if (reason != capture->sectionErrors.end())
            facts.push_back({"Unavailable", Utf8(reason->second)});
        else
            facts.push_back({wxString(), "Reading chemical injections..."});
        view.status = std::move(facts);
        return view;
    }
    for (std::size_t p = 0; p < records->size(); ++p) {
        const C2Details::InjectionRecord& record = (*records)[p];
        InspectorUi::DataRow row;
        // The plus sign is added by hand for zero and above, so a change of 0 reads "+0".
        row.cells = {FormatInteger(record.tick),
                     (record.change < 0 ? "" : "+") + FormatInteger(record.change),
                     FormatInteger(record.concentration),
                     Utf8(StimulusSourceKindName(static_cast<std::uint32_t>(record.source))),
                     Describe::StimulusSourceText(game, record)};
        row.key = p;
        view.rows.push_back(std::move(row));
    }
    // This fact appears only when the capture has a gap entry for this chemical.
    if (const auto missed = capture->injectionGaps.find(n); missed != capture->injectionGaps.end())
        facts.push_back({"Polls that may have missed injections", InspectorUi::DecimalText(missed->second)});
    view.status = std::move(facts);
    return view;
}

} // namespace Body
