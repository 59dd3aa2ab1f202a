// The "History" page of the main window: records the current creature's drives and chemicals from
// every snapshot the main window applies, also while the page is hidden, graphs the chosen ones, and
// exports the whole record as CSV. The series chosen are kept per game in the settings, the graph type
// for all games.
#pragma once

#include "engine/model/Vocabulary.h"
#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/history/HistoryRecorder.h"
#include "ui/tabs/history/HistorySeries.h"

#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Catalogue;
class HistoryPlot;
struct EngineSnapshot;
class wxButton;
class wxChoice;
class wxSizeEvent;
class wxStaticText;

namespace InspectorUi {
class FactText;
} // namespace InspectorUi

// Now, in 100-nanosecond units since 1970-01-01 UTC.
std::int64_t SystemClockUtc();

class HistoryPanel : public wxPanel {
public:
    using Clock = std::function<std::int64_t()>;
    // How the export asks for the file and reports a failure; the defaults are the save-file dialog
    // and an error message box. Tests replace them.
    struct ExportPrompts {
        std::function<std::optional<wxString>(wxWindow* parent)> choosePath;
        std::function<void(wxWindow* parent, const wxString& message, const wxString& title)> showError;
    };

    explicit HistoryPanel(wxWindow* parent);
    ~HistoryPanel() override;

    // Records a sample from the snapshot and shows where the history stands; a null snapshot (another
    // creature was chosen) empties the history. User-interface thread only.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void ApplyTheme();
    // Asks for a file and writes every recorded sample to it; does nothing while nothing is recorded.
    void ExportCsv();

    void AddSeries(bool isChemical, std::int32_t index);
    void RemoveSeries(std::size_t position);
    void SaveSeries();
    void LoadSettings();
    wxString SeriesName(bool isChemical, std::int32_t index) const;
    void FillSeriesChoice();
    void UpdateSeriesButtons();
    void UpdateScaleNote();

    // The graph's view, as its controls and keys change it.
    void ZoomAt(double factor, double anchor);
    void Pan(double fraction);
    void ResetView();

    // What the graph reads.
    const HistoryRecorder& Recorder() const { return recorder_; }
    const HistorySeries::SeriesList& Series() const { return series_; }
    HistorySeries::GraphType GraphType() const { return graphType_; }
    GameKind Game() const { return game_; }
    std::int32_t DriveCount() const { return driveCount_; }
    wxColour SeriesColour(std::size_t slot) const;

    void SetClock(Clock clock) { clock_ = std::move(clock); }
    void SetExportPrompts(ExportPrompts prompts) { prompts_ = std::move(prompts); }

    HistoryPlot* Plot() const { return plot_; }

private:
    struct RingSummary {
        std::size_t count = 0;
        std::uint64_t firstSequence = 0;
        std::uint64_t lastSequence = 0;
        friend bool operator==(const RingSummary&, const RingSummary&) = default;
    };

    // Records the lifecycle's snapshot and shows where the history stands.
    void Render();
    void BuildControls();
    void SetStatus(const wxString& text);
    RingSummary Summary() const;
    void UpdateResetZoom();

    void OnAddSeriesChoice(wxCommandEvent& event);
    void OnGraphTypeChoice(wxCommandEvent& event);
    void OnResetZoomButton(wxCommandEvent& event);
    void OnExportButton(wxCommandEvent& event);
    void OnChip(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    HistoryRecorder recorder_;
    std::shared_ptr<const Catalogue> catalogue_;
    HistorySeries::SeriesList series_;
    HistorySeries::GraphType graphType_ = HistorySeries::GraphType::Line;
    std::int32_t driveCount_ = 20;
    GameKind game_ = GameKind::Creatures3;
    RingSummary lastSummary_;
    wxString noteText_;
    int noteWrapWidth_ = -1;
    Clock clock_ = SystemClockUtc;
    ExportPrompts prompts_;

    wxChoice* addSeries_ = nullptr;
    wxChoice* graphTypeChoice_ = nullptr;
    wxButton* resetZoom_ = nullptr;
    wxButton* exportCsv_ = nullptr;
    std::array<wxButton*, HistorySeries::SeriesList::kMaxSeries> chips_{};
    // What each chip shows, so that a resize only touches chips whose label or colour changed.
    std::array<wxString, HistorySeries::SeriesList::kMaxSeries> chipLabels_;
    std::array<std::optional<wxColour>, HistorySeries::SeriesList::kMaxSeries> chipColours_;
    HistoryPlot* plot_ = nullptr;
    InspectorUi::FactText* status_ = nullptr;
    wxStaticText* note_ = nullptr;
    // Every snapshot is recorded at once, shown or not; the theme reaches the direct children only,
    // as the series chips carry their own colours.
    Tabs::TabLifecycle lifecycle_;
};
