// How a fact display places its facts: label and value pairs flowing left to right like the words of
// a paragraph, a long value wrapping inside itself. Measuring goes through an interface, so the
// placement rules run in tests with a fixed-width measure and in the control with its font.
#pragma once

#include <wx/string.h>

#include <vector>

namespace InspectorUi {

struct Fact {
    wxString label; // empty: the value is shown alone
    wxString value;
    friend bool operator==(const Fact&, const Fact&) = default;
};

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int Width(const wxString& text) const = 0;
    // Lines of text: split at its own line breaks and, when maxWidth is 1 or more, at word boundaries
    // so that no line is wider than maxWidth (a word wider than that stays whole).
    virtual std::vector<wxString> Wrap(const wxString& text, int maxWidth) const = 0;
};

// Pixel sizes, already converted from device-independent pixels.
struct FactMetrics {
    int lineHeight = 16;
    int gap = 18;           // between two facts on a line
    int spaceWidth = 4;     // between a label and its value
    int minValueWidth = 40; // a value never wraps narrower
    int bottomMargin = 2;
};

struct FactPiece {
    bool isLabel = false;
    int x = 0;
    int y = 0;
    wxString text;
    friend bool operator==(const FactPiece&, const FactPiece&) = default;
};

// Lays the facts out for a width and returns the height they need; with pieces, also what to draw
// where.
int LayoutFacts(const std::vector<Fact>& facts, int width, const FactMetrics& metrics,
                const TextMeasure& measure, std::vector<FactPiece>* pieces);

// The facts as one line ("label value, label value"), every "&" doubled so it reads literally where
// the toolkit takes "&" for a mnemonic.
wxString FactsLabel(const std::vector<Fact>& facts);
// The facts one per line, as "label: value".
wxString FactsTooltip(const std::vector<Fact>& facts);

// Doubles every "&".
wxString EscapeMnemonics(const wxString& text);

} // namespace InspectorUi
