// The "Body" page of the main window: the creature's summary, its organs and the values of one organ,
// one read-only biochemical locus (Creatures 3 / Docking Station), its 256 chemicals with a filter and a
// row that sets the selected chemical's level in the game, the selected chemical's recent injections
// (Creatures 1 and 2) and its sources ledger (Creatures 3 / Docking Station engines with the monitor).
//
// The main window hands it snapshots only while it is the visible page; one that arrives while it is
// hidden is rendered when the page is next shown. It reads the chosen locus and chemical back when it
// builds the inspection request.
#pragma once

#include "engine/model/EngineCommand.h"
#include "engine/model/LocusQuery.h"

#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct EngineSnapshot;

class BodyPanel : public wxPanel {
public:
    using LocusHandler = std::function<void(std::optional<LocusQuery>)>;
    using CommandSender = std::function<std::uint64_t(const EngineCommand&)>;

    BodyPanel(wxWindow* parent, LocusHandler onLocusQuery);
    ~BodyPanel() override;

    // User-interface thread only; null clears.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    // The id of a queued command, 0 when the session refused it; may be empty.
    void SetCommandSender(CommandSender sender);
    void SetChemicalSelectionHandler(std::function<void()> handler);
    void SetShowInGameHandler(std::function<void(unsigned)> handler);
    void ApplyTheme();

    std::optional<LocusQuery> CurrentLocusQuery() const;
    std::optional<unsigned> SelectedChemical() const;

    // How much each render wrote, for tests that an unchanged snapshot costs nothing.
    struct Counters {
        int renders = 0;
        int cellWrites = 0;   // list cells set because their text changed
        int rowsInserted = 0; // list items added
        int layoutRebuilds = 0;
        int relayouts = 0; // the scrolled area laid out again
    };
    const Counters& RenderCounters() const;
    // Whether the two columns stand side by side.
    bool WideLayout() const;
    // Where the pointer is on screen, which decides whether a reading keeps the chemical rows in place;
    // the toolkit's pointer when empty. For tests that must not move the display's pointer.
    void SetPointerProbe(std::function<wxPoint()> probe);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
