/*
 * Places the pieces of one legend part in a single pass and derives the height from where the last
 * row ends. A running x and y mark the next free spot: the keys part flows its items into rows,
 * while the scale part puts its bar and two labels in one row and the hint below. Colours are read
 * from the theme during the call, so a layout kept across a theme change would hold old ones.
 */
#include "ui/tabs/brain/LegendLayout.h"

#include "ui/tabs/brain/MapColours.h"

#include <algorithm>
#include <limits>

namespace BrainView {

LegendLayout LayOutLegend(LegendPart part, const LegendState& state, int width, const LegendMetrics& m,
                          const InspectorUi::TextMeasure& measure) {
    LegendLayout layout;
    if (!state.shown)
        return layout;
    const int pad = m.dip4;
    const int h = m.charHeight;
    // A width that the padding uses up also counts as unlimited: with a padding of 4, that is 8 or
    // less.
    const bool unlimited = width - 2 * pad <= 0;
    const int available = unlimited ? std::numeric_limits<int>::max() : width - 2 * pad;
    const int swatch = h - m.dip4;
    int x = 0;
    int y = 0;

    const wxString low = state.classic ? "0" : "Negative";
    const wxString high = state.classic ? "255" : "Positive";
    const int lowWidth = measure.Width(low);
    const int highWidth = measure.Width(high);
    const int preferred = unlimited ? m.dip180 : available - (lowWidth + 2 * m.dip6 + highWidth);
    // The bar takes what the labels leave, but at most a third of the row and at least dip60. With
    // 300 available and 188 left by the labels it is 100 wide; with 120 available and 8 left it is
    // 60. The minimum wins even when the row is too narrow for it.
    layout.barWidth = std::max(std::min(preferred, available / 3), m.dip60);
    const int bar = layout.barWidth;

    if (part == LegendPart::Scale) {
        layout.texts.push_back({wxPoint(pad, 0), low});
        const int barX = pad + lowWidth + m.dip6;
        const int barHeight = h - 2 * m.dip2;
        const wxColour neutral = NeutralFill();
        if (state.classic) {
            // Zero gets its own solid piece, an eighth of the bar, and the gradient starts at
            // value 1. A bar of 100 splits into 12 and 88.
            const int first = std::max(bar / 8, m.dip4);
            layout.bar.push_back({wxRect(barX, m.dip2, first, barHeight), neutral, neutral, true});
            layout.bar.push_back({wxRect(barX + first, m.dip2, bar - first, barHeight),
                                  NeuronValueColour(1.0f, 255.0f, true),
                                  NeuronValueColour(255.0f, 255.0f, true), false});
        } else {
            const int half = bar / 2;
            layout.bar.push_back({wxRect(barX, m.dip2, half, barHeight),
                                  NeuronValueColour(-1.0f, 1.0f, false), neutral, false});
            // The second half takes the remainder, so an odd width leaves no gap: 101 splits into
            // 50 and 51.
            layout.bar.push_back({wxRect(barX + half, m.dip2, bar - half, barHeight), neutral,
                                  NeuronValueColour(1.0f, 1.0f, false), false});
        }
        layout.texts.push_back({wxPoint(barX + bar + m.dip6, 0), high});
    } else {
        // Call this before reading x and y for an item, as it may start a new row. The x > 0 test
        // keeps an item wider than the row from leaving an empty row above it.
        auto place = [&](int itemWidth) {
            if (x > 0 && x + itemWidth > available) {
                x = 0;
                y += h + m.dip4;
            }
        };
        const std::pair<wxString, Theme::Role> markers[] = {{"Winner", Theme::Role::Warning},
                                                            {"Selected", Theme::Role::Accent}};
        for (const auto& [label, role] : markers) {
            const int itemWidth = measure.Width(label) + swatch + m.dip5;
            place(itemWidth);
            layout.swatches.push_back(
                {wxRect(pad + x, y + m.dip2, swatch, swatch), ReadableColour(Theme::CurrentColour(role))});
            layout.texts.push_back({wxPoint(pad + x + swatch + m.dip5, y), label});
            x += itemWidth + m.dip16;
        }
        const wxColour colours[] = {PositiveColour.Current(), NegativeColour.Current(),
                                    Theme::CurrentColour(Theme::Role::Text)};
        // Colours go by index, so a skipped empty label takes no space and does not shift the
        // colours of the others. The third sample is the dashed one.
        for (std::size_t i = 0; i < state.lineLabels.size(); ++i) {
            const wxString& label = state.lineLabels[i];
            if (label.empty())
                continue;
            const int itemWidth = measure.Width(label) + 2 * swatch + m.dip5;
            place(itemWidth);
            layout.samples.push_back(
                {wxPoint(pad + x, y + h / 2), wxPoint(pad + x + 2 * swatch, y + h / 2), colours[i], i == 2});
            layout.texts.push_back({wxPoint(pad + x + 2 * swatch + m.dip5, y), label});
            x += itemWidth + m.dip16;
        }
    }
    // Until here y is the top of the last row; this moves it to the bottom.
    y += h;
    if (part == LegendPart::Scale && !state.hint.empty()) {
        y += m.dip4;
        for (const wxString& line : measure.Wrap(state.hint, unlimited ? 0 : available)) {
            layout.texts.push_back({wxPoint(pad, y), line});
            y += h;
        }
    }
    // For a scale with a text height of 16 and two hint lines, at default metrics, this is 16 + 4
    // + 32 + 2 = 54.
    layout.height = y + m.dip2;
    return layout;
}

} // namespace BrainView
