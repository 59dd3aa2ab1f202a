// The Diagnostics tab's field list: every raw field of one snapshot as a (field, value) row, in the
// order the tab shows them. Pure functions of the snapshot; the field texts name the engine-side
// source of each number (the CAOS variables, the monitor record, the event stream).
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct EngineSnapshot;
namespace C2Details {
struct Capture;
}

using DiagnosticRow = std::pair<wxString, wxString>; // field, value
using DiagnosticRows = std::vector<DiagnosticRow>;

// A null snapshot gives the single "Refresh status" row that says no data has arrived yet.
DiagnosticRows BuildDiagnosticRows(const EngineSnapshot* snapshot);

// "%d".
wxString FormatInt(std::int32_t value);
// Text a game sent: UTF-8, and when that gives nothing for non-empty bytes, Windows-1252.
wxString FromEngineText(const char* text, std::size_t length);

// The per-game blocks that follow the common head, chosen by the creature part's game.
void AddC1DiagnosticRows(DiagnosticRows& rows, const EngineSnapshot& snapshot);
void AddC2DiagnosticRows(DiagnosticRows& rows, const EngineSnapshot& snapshot);
void AddC3DiagnosticRows(DiagnosticRows& rows, const EngineSnapshot& snapshot);
// The state of a Creatures 1 or 2 event-stream capture; tickName names the tick in the values
// ("BioTick", "world tick").
void AddEventStreamRows(DiagnosticRows& rows, const C2Details::Capture& capture, const char* tickName);
