/*
 * Computes the map's colours and its number texts. NeuronValueColour mixes the neutral fill with
 * the positive or negative colour through BlendColour, and ReadableColour tries blends until
 * ContrastRatio accepts one. No result is kept between calls, so the theme in force at the call
 * decides the colours.
 */
#include "ui/tabs/brain/MapColours.h"

#include "labels/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace BrainView {

wxColour NeutralFill() {
    if (Theme::IsDark())
        return wxColour(56, 56, 62);
    return Theme::LightPalette.Colour(Theme::Role::PanelBackground);
}

wxColour BlendColour(const wxColour& from, const wxColour& to, double t) {
    // std::clamp would hand a NaN through to lround, whose result is then unspecified, so NaN is
    // replaced first.
    t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
    auto channel = [t](unsigned char a, unsigned char b) {
        return static_cast<unsigned char>(std::lround(a + t * (static_cast<double>(b) - a)));
    };
    return wxColour(channel(from.Red(), to.Red()), channel(from.Green(), to.Green()),
                    channel(from.Blue(), to.Blue()), wxALPHA_OPAQUE);
}

double RelativeLuminance(const wxColour& colour) {
    auto linear = [](unsigned char v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red()) + 0.7152 * linear(colour.Green()) + 0.0722 * linear(colour.Blue());
}

double ContrastRatio(const wxColour& a, const wxColour& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black; white on black gives 1.05 / 0.05 = 21,
    // equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

wxColour ReadableColour(const wxColour& colour) {
    const wxColour background = Theme::CurrentColour(Theme::Role::WindowBackground);
    const wxColour text = Theme::CurrentColour(Theme::Role::Text);
    for (int i = 0; i <= 20; ++i) {
        const wxColour candidate = BlendColour(colour, text, i / 20.0);
        if (ContrastRatio(candidate, background) >= 3.0)
            return candidate;
    }
    return text;
}

wxColour NeuronValueColour(float value, float scale, bool classic) {
    const wxColour base = NeutralFill();
    if (classic) {
        // A value of 255 gives 0.75 + 0.25 = 1, the full colour; NaN fails the comparison and
        // falls to the neutral fill.
        if (value > 0.0f)
            return BlendColour(base, PositiveColour.Current(), value * 0.75 / 255.0 + 0.25);
        return base;
    }
    // Written as a negated comparison so that a NaN scale is caught too.
    if (value == 0.0f || !(scale > 0.0f) || std::isnan(value))
        return base;
    const float share = std::fabs(value) / scale;
    return BlendColour(base, value > 0.0f ? PositiveColour.Current() : NegativeColour.Current(), share);
}

wxString FormatSignificant(double value, int digits) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return wxString::FromAscii(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

wxString FormatNeuronValue(float value, bool integer) {
    // The range check comes before the cast because converting a float that does not fit the
    // integer type is undefined.
    if (integer && std::isfinite(value) && std::fabs(value) < 2147483648.0f)
        return InspectorUi::FormatInteger(static_cast<std::int64_t>(std::trunc(value)));
    return FormatSignificant(value, 6);
}

} // namespace BrainView
