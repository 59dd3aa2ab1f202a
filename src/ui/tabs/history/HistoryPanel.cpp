/*
 * Records each snapshot as a history sample and keeps the controls around the graph in step with
 * it. A snapshot passes from SetSnapshot to the lifecycle object and reaches Render through the
 * callback given in the constructor; Render records it, follows a change of game or catalogue,
 * sets the status and tells the plot what to recompute. Edits to the series change the shared
 * list, save it, then update the chips and the plot. The plot reads the recorder, series, game and
 * graph type back through this panel. Game and drive count must be set before the settings are
 * loaded, and the settings before the chips are filled.
 */
#include "ui/tabs/history/HistoryPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/ClassicMetadata.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/history/HistoryPlot.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/FactText.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>

#include <chrono>

namespace {

constexpr const char* kAddSeriesPrompt = "Add series...";
constexpr const char* kWaiting = "Waiting for creature data...";
constexpr const char* kScaleNote = "On C1 and C2, the graph divides readings by 255.";

// May be null, so callers check it and fall back to defaults or skip the write.
wxConfigBase* Config() {
    return wxConfigBase::Get();
}

wxString SampleCount(std::size_t count, std::size_t capacity) {
    return InspectorUi::FormatInteger(static_cast<std::int64_t>(count)) + " / " +
           InspectorUi::FormatInteger(static_cast<std::int64_t>(capacity)) + " samples";
}

// Words the status from the newest snapshot and from how much is already recorded, so a failed
// reading does not read as lost history. With 12 of 500 samples at tick 340 it gives "12 / 500
// samples, tick 340"; for Creatures1 the tick is left out. Creature data marked invalid falls
// through to the waiting text.
wxString StatusFor(const EngineSnapshot& snapshot, std::size_t count, std::size_t capacity) {
    switch (snapshot.status) {
    case SnapshotStatus::RefreshFailed:
        return count > 0 ? "Could not read a new sample. Showing earlier samples."
                         : "No creature data available.";
    case SnapshotStatus::NoCreature:
        return count > 0 ? "No creature available. Earlier samples are still shown."
                         : "No creature available.";
    case SnapshotStatus::CreatureData:
        if (!snapshot.creature.valid)
            break;
        if (snapshot.game == GameKind::Creatures1)
            return SampleCount(count, capacity);
        return SampleCount(count, capacity) + ", tick " +
               InspectorUi::FormatInteger(snapshot.creature.worldTick);
    default:
        break;
    }
    return kWaiting;
}

wxBitmap Swatch(const wxColour& colour, int side) {
    wxBitmap bitmap(side, side);
    {
        // The inner scope destroys the DC before the bitmap is returned; a bitmap still selected
        // into a memory DC must not be used elsewhere.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
    }
    return bitmap;
}

} // namespace

// One second is 10,000,000 units; the cast drops any finer part of the system clock's reading.
std::int64_t SystemClockUtc() {
    using HundredNanoseconds = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<HundredNanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The lifecycle is declared last in the class, so the other members already exist when it takes
// this callback, and it is destroyed before them.
HistoryPanel::HistoryPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "History"),
      lifecycle_(
          this,
          Tabs::LifecycleOptions{Tabs::Rendering::EverySnapshot, false, Tabs::ThemeWalk::DirectChildren},
          [this] { Render(); }) {
    // The calls that follow use the control pointers without a check, so the controls have to be
    // built first.
    BuildControls();
    LoadSettings();
    FillSeriesChoice();
    UpdateScaleNote();
    ApplyTheme();
}

HistoryPanel::~HistoryPanel() = default;

void HistoryPanel::BuildControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* controls = new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES);
    addSeries_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                              wxDefaultValidator, "History add series");
    addSeries_->SetMinSize(wxSize(FromDIP(210), -1));
    const wxString graphTypes[] = {"Line", "Step", "Area"};
    graphTypeChoice_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, graphTypes, 0,
                                    wxDefaultValidator, "History graph type");
    graphTypeChoice_->SetToolTip(
        "Display samples as a line, steps, or a filled area. A step holds each value until "
        "the next sample in the same segment.");
    resetZoom_ = new wxButton(this, wxID_ANY, "Reset zoom", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "History reset zoom");
    resetZoom_->SetToolTip(
        "Show the full history, including new samples as they arrive. Double-click the graph or "
        "press Home while it has focus to reset the view.");
    // A new view is not zoomed. UpdateResetZoom enables the button once the plot reports a zoom.
    resetZoom_->Disable();
    exportCsv_ = new wxButton(this, wxID_ANY, "Export CSV...", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "History export CSV");
    exportCsv_->SetToolTip("Export all saved drive and chemical readings, along with details such as the "
                           "creature's age, action, and target.");
    // Render enables this as soon as the recorder holds a sample.
    exportCsv_->Disable();
    controls->Add(addSeries_, 0, wxRIGHT | wxBOTTOM, FromDIP(8));
    controls->Add(graphTypeChoice_, 0, wxRIGHT | wxBOTTOM, FromDIP(8));
    controls->Add(resetZoom_, 0, wxRIGHT | wxBOTTOM, FromDIP(8));
    controls->Add(exportCsv_, 0, wxBOTTOM, FromDIP(8));
    column->Add(controls, 0, wxEXPAND);

    auto* chipRow = new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES);
    // One button per possible series is made up front and hidden. UpdateSeriesButtons then shows
    // as many as there are series, so adding or removing one creates no window.
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        chips_[i] = new wxButton(this, wxID_ANY, "x", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                                 wxDefaultValidator, "History series " + InspectorUi::FormatInteger(i + 1));
        chips_[i]->Hide();
        // Mirrors the label just given to the button, so the first comparison in
        // UpdateSeriesButtons is against what it really shows.
        chipLabels_[i] = "x";
        chipRow->Add(chips_[i], 0, wxRIGHT | wxBOTTOM, FromDIP(6));
        chips_[i]->Bind(wxEVT_BUTTON, &HistoryPanel::OnChip, this);
    }
    column->Add(chipRow, 0, wxEXPAND | wxBOTTOM, FromDIP(4));

    plot_ = new HistoryPlot(*this, this);
    // The plot calls this when its zoomed state flips, whichever of wheel, pinch, key, menu or
    // button caused it.
    plot_->onZoomChanged = [this] { UpdateResetZoom(); };
    column->Add(plot_, 1, wxEXPAND | wxBOTTOM, FromDIP(8));

    // Drawn by the program rather than a native label: the status changes at every reading, and on GTK
    // a native label that changes its text has the whole window sized and the page around it drawn
    // again.
    status_ = new InspectorUi::FactText(this, {{wxString(), kWaiting}});
    status_->SetName("History status");
    column->Add(status_, 0, wxEXPAND | wxBOTTOM, FromDIP(2));
    note_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                             "History scale note");
    note_->Hide();
    column->Add(note_, 0, wxEXPAND);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, FromDIP(20));
    SetSizer(outer);

    addSeries_->Bind(wxEVT_CHOICE, &HistoryPanel::OnAddSeriesChoice, this);
    graphTypeChoice_->Bind(wxEVT_CHOICE, &HistoryPanel::OnGraphTypeChoice, this);
    resetZoom_->Bind(wxEVT_BUTTON, &HistoryPanel::OnResetZoomButton, this);
    exportCsv_->Bind(wxEVT_BUTTON, &HistoryPanel::OnExportButton, this);
    // The handler touches the chips, the series choice and the note, all of which exist by this
    // point.
    Bind(wxEVT_SIZE, &HistoryPanel::OnSize, this);
}

wxColour HistoryPanel::SeriesColour(std::size_t slot) const {
    return HistorySeries::SeriesColour(slot, Theme::IsDark());
}

// Reads the graph type, shared by all games, and the series list stored for the current game. The
// caller must have set game_ and driveCount_: the first selects the key, the second is handed to
// the parser. Without a config object the defaults are used.
void HistoryPanel::LoadSettings() {
    wxConfigBase* config = Config();
    const wxString graphType = config ? config->Read(HistorySeries::kGraphTypeKey, "line") : wxString("line");
    graphType_ = HistorySeries::ParseGraphType(graphType);
    // The enum value serves as the item position, so its order must match Line, Step, Area in
    // BuildControls. Setting the selection from code sends no choice event, so nothing is written
    // back.
    graphTypeChoice_->SetSelection(static_cast<int>(graphType_));
    const wxString stored =
        config ? config->Read(HistorySeries::SeriesConfigKey(game_), HistorySeries::kDefaultSeries)
               : wxString(HistorySeries::kDefaultSeries);
    series_ = HistorySeries::ParseSeriesList(stored, driveCount_);
    // The value range is computed from the chosen series, so a new list makes the old range wrong.
    plot_->MarkValueRangeStale();
}

void HistoryPanel::SaveSeries() {
    if (wxConfigBase* config = Config())
        config->Write(HistorySeries::SeriesConfigKey(game_), HistorySeries::FormatSeriesList(series_));
}

// If the list refuses the entry, nothing is saved or redrawn. Otherwise the value range is marked
// stale before the repaint, so the next paint computes it with the new series.
void HistoryPanel::AddSeries(bool isChemical, std::int32_t index) {
    if (!series_.Add(isChemical, index))
        return;
    SaveSeries();
    plot_->MarkValueRangeStale();
    UpdateSeriesButtons();
    plot_->Refresh(false);
}

// Position is the index in the series list, which is also the index of the chip. A refused
// position changes nothing.
void HistoryPanel::RemoveSeries(std::size_t position) {
    if (!series_.Remove(position))
        return;
    SaveSeries();
    plot_->MarkValueRangeStale();
    UpdateSeriesButtons();
    plot_->Refresh(false);
}

wxString HistoryPanel::SeriesName(bool isChemical, std::int32_t index) const {
    return HistorySeries::SeriesName(catalogue_.get(), isChemical, index);
}

// Item 0 is the prompt, then come the drives, then 256 chemicals. With 20 drives, drive 0 is item
// 1, chemical 0 is item 21, and there are 277 items. OnAddSeriesChoice relies on this order when
// it turns an item back into a series.
void HistoryPanel::FillSeriesChoice() {
    wxArrayString items;
    items.reserve(1 + static_cast<std::size_t>(driveCount_) + 256);
    items.push_back(kAddSeriesPrompt);
    for (std::int32_t drive = 0; drive < driveCount_; ++drive)
        items.push_back(SeriesName(false, drive));
    for (std::int32_t chemical = 0; chemical < 256; ++chemical)
        items.push_back(SeriesName(true, chemical));
    // Freezing keeps the control from repainting while its items are replaced.
    addSeries_->Freeze();
    addSeries_->Clear();
    addSeries_->Append(items);
    addSeries_->SetSelection(0);
    addSeries_->Thaw();
    UpdateSeriesButtons();
}

// Brings the chips in line with the series list: chip i stands for series i, and chips past the
// end are hidden. Labels and swatches are set only where they differ from the remembered ones,
// since this also runs on every resize.
void HistoryPanel::UpdateSeriesButtons() {
    // At 100% scaling a panel 500 wide allows names of 350 pixels; one 200 wide would leave 50, so
    // the minimum of 90 applies.
    const int maxWidth = std::max(GetClientSize().GetWidth() - FromDIP(150), FromDIP(90));
    wxClientDC dc(this);
    // Ellipsize measures with the font of this DC, so it has to be the panel's font.
    dc.SetFont(GetFont());
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        wxButton* chip = chips_[i];
        if (i >= series_.Size()) {
            chip->Hide();
            continue;
        }
        const HistorySeries::SeriesEntry& entry = series_[i];
        const wxString name = SeriesName(entry.isChemical, entry.index);
        const wxString label = wxControl::Ellipsize(name, dc, wxELLIPSIZE_END, maxWidth) + "  x";
        if (label != chipLabels_[i]) {
            chip->SetLabel(label);
            chipLabels_[i] = label;
        }
        const wxColour colour = SeriesColour(entry.colourSlot);
        // An empty remembered colour differs from every real one, so a chip's first use builds its
        // swatch.
        if (chipColours_[i] != colour) {
            chip->SetBitmap(Swatch(colour, FromDIP(12)), wxLEFT);
            chipColours_[i] = colour;
        }
        chip->SetToolTip("Remove " + name);
        chip->Show();
    }
    if (series_.Full()) {
        addSeries_->Disable();
        addSeries_->SetToolTip("Remove a series before adding another.");
    } else {
        addSeries_->Enable();
        addSeries_->SetToolTip("Add a drive or chemical to the graph");
    }
    // Chips that appear, vanish or change width can wrap onto another number of rows, which moves
    // the plot below them.
    Layout();
}

void HistoryPanel::UpdateScaleNote() {
    if (game_ == GameKind::Creatures3) {
        note_->Hide();
        return;
    }
    const int wrapWidth = std::max(GetClientSize().GetWidth() - FromDIP(60), FromDIP(190));
    note_->SetForegroundColour(Theme::CurrentColour(Theme::Role::MutedText));
    // Wrap puts line breaks into the label itself, so a new width has to start from the unbroken
    // text. The unbroken text and width are remembered, as the label can no longer be compared
    // with the constant.
    if (noteText_ != kScaleNote || noteWrapWidth_ != wrapWidth) {
        note_->SetLabel(kScaleNote);
        note_->Wrap(wrapWidth);
        noteText_ = kScaleNote;
        noteWrapWidth_ = wrapWidth;
    }
    note_->Show();
}

void HistoryPanel::ApplyTheme() {
    lifecycle_.ApplyTheme();
    // The chips' swatches follow the theme's series colours.
    chipColours_.fill(std::nullopt);
    UpdateSeriesButtons();
    UpdateScaleNote();
    // A refresh alone could draw the cached bitmap again, as its key holds the dark flag but no
    // colours.
    plot_->InvalidateLayer();
    plot_->Refresh(false);
}

// Count alone cannot show a change once the oldest sample makes way for a new one: going from
// sequences 5 to 7 to sequences 6 to 8 leaves the count at 3. An empty recorder has no first or
// last sample, so it gives zeros.
HistoryPanel::RingSummary HistoryPanel::Summary() const {
    if (recorder_.Empty())
        return RingSummary{};
    return RingSummary{recorder_.Count(), recorder_.First().snapshot_sequence,
                       recorder_.Last().snapshot_sequence};
}

void HistoryPanel::SetStatus(const wxString& text) {
    // The history records while the tab is hidden, but its status waits until it is shown.
    if (!IsShownOnScreen()) {
        // The text passed in is not kept; Render works it out again from the snapshot and the
        // recorder.
        lifecycle_.RenderWhenShown();
        return;
    }
    status_->SetText(text);
}

void HistoryPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    lifecycle_.SetSnapshot(std::move(snapshot));
}

// Without a snapshot the panel returns to its starting state. With one, the sample is recorded
// first, so that the status, the export button and the summary below count it.
void HistoryPanel::Render() {
    const std::shared_ptr<const EngineSnapshot>& snapshot = lifecycle_.Snapshot();
    bool relaidOut = false;
    if (snapshot) {
        recorder_.RecordHistorySample(*snapshot, clock_ ? clock_() : SystemClockUtc());
        const auto game = snapshot->game;
        const bool gameChanged = game != game_;
        // The new game and its drive count must be in place before LoadSettings reads that game's
        // series.
        if (gameChanged) {
            game_ = game;
            driveCount_ = HistorySeries::DriveCountFor(game);
            catalogue_ = game == GameKind::Creatures2 ? MakeC2Catalogue() : nullptr;
            LoadSettings();
        }
        bool filled = false;
        // Only valid creature data replaces the catalogue, so a failed reading keeps the names in
        // use. The test compares pointers, not contents. When game and catalogue change together,
        // the list is still filled once.
        if (snapshot->status == SnapshotStatus::CreatureData && snapshot->creature.valid &&
            snapshot->catalogue != catalogue_) {
            catalogue_ = snapshot->catalogue;
            FillSeriesChoice();
            filled = true;
        } else if (gameChanged) {
            FillSeriesChoice();
            filled = true;
        }
        SetStatus(StatusFor(*snapshot, recorder_.Count(), recorder_.Capacity()));
        if (filled) {
            UpdateScaleNote();
            relaidOut = true;
        }
    } else {
        recorder_.Reset();
        catalogue_.reset();
        driveCount_ = 20;
        game_ = GameKind::Creatures3;
        LoadSettings();
        FillSeriesChoice();
        SetStatus(kWaiting);
        UpdateScaleNote();
        relaidOut = true;
    }

    exportCsv_->Enable(!recorder_.Empty());
    const RingSummary summary = Summary();
    // A null snapshot forces a repaint even if the recorder was already empty, because the game
    // and series may have been reset.
    const bool ringChanged = !snapshot || summary != lastSummary_;
    lastSummary_ = summary;
    // With no samples left, a zoomed range has nothing to refer to. The reset also disables the
    // zoom button through the plot's callback.
    if (recorder_.Empty() && plot_->ViewState().zoomed)
        plot_->ResetView();
    if (ringChanged) {
        plot_->MarkValueRangeStale();
        plot_->Refresh(false);
    }
    if (relaidOut)
        Layout();
}

void HistoryPanel::ZoomAt(double factor, double anchor) {
    plot_->ZoomAt(factor, anchor);
}

void HistoryPanel::Pan(double fraction) {
    plot_->Pan(fraction);
}

void HistoryPanel::ResetView() {
    plot_->ResetView();
}

void HistoryPanel::UpdateResetZoom() {
    resetZoom_->Enable(plot_->ViewState().zoomed);
}

void HistoryPanel::OnAddSeriesChoice(wxCommandEvent& event) {
    const int item = event.GetSelection();
    // Back to the prompt at once, so the control works like a menu. The chosen item was read from
    // the event beforehand.
    addSeries_->SetSelection(0);
    if (const std::optional<HistorySeries::SeriesPick> pick =
            HistorySeries::PickFromChoiceItem(item, driveCount_))
        AddSeries(pick->isChemical, pick->index);
}

// The value range stays valid, since it depends on samples and series only. The graph type is part
// of the plot's layer key, so a refresh is enough to redraw the lines.
void HistoryPanel::OnGraphTypeChoice(wxCommandEvent& event) {
    graphType_ = HistorySeries::GraphTypeFromSelection(event.GetSelection());
    if (wxConfigBase* config = Config())
        config->Write(HistorySeries::kGraphTypeKey, HistorySeries::GraphTypeText(graphType_));
    plot_->Refresh(false);
}

void HistoryPanel::OnResetZoomButton(wxCommandEvent&) {
    ResetView();
}

void HistoryPanel::OnExportButton(wxCommandEvent&) {
    ExportCsv();
}

// Chip and series share an index. The loop may run on after a match because RemoveSeries relabels
// and hides buttons but destroys none.
void HistoryPanel::OnChip(wxCommandEvent& event) {
    for (std::size_t i = 0; i < chips_.size(); ++i)
        if (event.GetEventObject() == chips_[i])
            RemoveSeries(i);
}

void HistoryPanel::OnSize(wxSizeEvent& event) {
    UpdateSeriesButtons();
    UpdateScaleNote();
    // Skipping lets the default size handling run as well.
    event.Skip();
}
