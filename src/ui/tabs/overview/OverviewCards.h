// The Overview's large texts: bold headings and the two fact cards that stand above the fact rows.
#pragma once

#include <wx/string.h>

class wxPanel;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace Overview {

// A bold static text at a point size whose end is ellipsized when the width runs out.
wxStaticText* MakeHeadingText(wxWindow* parent, const wxString& text, int pointSize);

class ValueText;

struct FactCard {
    wxPanel* panel = nullptr;
    wxStaticText* caption = nullptr;
    // The value changes at every reading: a text that only draws itself again.
    ValueText* value = nullptr;
};

// A card (caption over a large value, both "--" at first) on the column, added to the cards row.
FactCard MakeFactCard(wxWindow* column, wxSizer* cardsRow);

} // namespace Overview
