/*
 * Builds the bold texts of the tab: headings that keep their given size, and cards whose caption
 * and value later refreshes fill through the returned pointers. The parent windows own the
 * controls, so a FactCard only refers to them.
 */
#include "ui/tabs/overview/OverviewCards.h"

#include "ui/tabs/overview/ValueText.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace Overview {
namespace {

constexpr int kCardValuePoints = 14;
constexpr int kCardPadding = 10;
constexpr int kCardGap = 8;

wxFont HeadingFont(const wxWindow& window, int pointSize) {
    // A copy of the window's own font, so the face stays and only size and weight change.
    wxFont font = window.GetFont();
    font.SetPointSize(pointSize);
    font.SetNumericWeight(wxFONTWEIGHT_BOLD);
    return font;
}

} // namespace

wxStaticText* MakeHeadingText(wxWindow* parent, const wxString& text, int pointSize) {
    auto* heading = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    // Set after creation, because the font is derived from the control's own.
    heading->SetFont(HeadingFont(*heading, pointSize));
    return heading;
}

FactCard MakeFactCard(wxWindow* column, wxSizer* cardsRow) {
    FactCard card;
    card.panel = new wxPanel(column);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    card.caption = new wxStaticText(card.panel, wxID_ANY, "--");
    sizer->Add(card.caption, 0, wxALL, column->FromDIP(kCardPadding));
    card.value = new ValueText(card.panel, "--", "staticText");
    card.value->SetFont(HeadingFont(*card.value, kCardValuePoints));
    sizer->Add(card.value, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, column->FromDIP(kCardPadding));
    card.panel->SetSizer(sizer);
    // Proportion 1 gives the cards equal widths; the sizer skips a hidden card, so the other takes
    // its share.
    cardsRow->Add(card.panel, 1, wxEXPAND | wxRIGHT, column->FromDIP(kCardGap));
    return card;
}

} // namespace Overview
