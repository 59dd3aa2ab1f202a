// The colours the brain map and its legend share: a neuron cell's colour for a value, the blend of two
// colours, contrast after the web's accessibility rule, a colour darkened or lightened until it reads
// against the theme background, and the two line and value colours. Functions that depend on the theme
// read the dark flag when they are called.
#pragma once

#include "ui/theme/Palette.h"

#include <wx/colour.h>
#include <wx/string.h>

namespace BrainView {

struct ColourPair {
    Theme::Rgb light;
    Theme::Rgb dark;
    wxColour Current() const { return (Theme::IsDark() ? dark : light).ToColour(); }
};

// Positive values and lines (type 0 dendrites in Creatures 1 and 2), and negative ones (type 1).
inline constexpr ColourPair PositiveColour{{196, 74, 45}, {221, 128, 106}};
inline constexpr ColourPair NegativeColour{{47, 116, 184}, {86, 155, 221}};

// A cell whose value is zero: the panel fill in the light theme, a fixed grey in the dark one.
wxColour NeutralFill();

// Channel by channel from + t * (to - from), t clamped to 0..1 (NaN counts as 0), rounded halves away
// from zero; opaque.
wxColour BlendColour(const wxColour& from, const wxColour& to, double t);
double RelativeLuminance(const wxColour& colour);
double ContrastRatio(const wxColour& a, const wxColour& b);
// The first blend of the colour towards the text colour, in twentieths, that has a contrast of at least
// 3 against the background; the text colour when none has.
wxColour ReadableColour(const wxColour& colour);

// classic: a value on the 0..255 scale of Creatures 1 and 2, whose smallest positive value already
// shows a quarter of the positive colour; otherwise the value's share of the scale, saturating. Zero,
// NaN and a scale that is not above zero give the neutral fill.
wxColour NeuronValueColour(float value, float scale, bool classic);

// integer: truncated toward zero as a whole number; otherwise six significant digits. A value that is
// no whole number (NaN, infinite, beyond 32 bits) is written with six significant digits even then.
wxString FormatNeuronValue(float value, bool integer);
// The value with `digits` significant digits ("%.*g"), independent of the locale.
wxString FormatSignificant(double value, int digits);

} // namespace BrainView
