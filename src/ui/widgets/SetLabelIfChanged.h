// Relabels a value control only when its text really changes, so that a refresh that brings the same
// values causes no relabelling, no new layout and no flicker. The tooltip carries the same text, so a
// value cut short by ellipsizing can still be read in full.
#pragma once

#include <wx/string.h>

class wxWindow;

// Mnemonic characters in the text are shown literally. Returns whether the label was written.
bool SetLabelIfChanged(wxWindow* window, const wxString& text);
