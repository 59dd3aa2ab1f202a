/*
 * Places label and value pairs like words in a paragraph and builds the joined texts used as label
 * and tooltip. The layout is one pass with a running pen position: x is where the last fact ended,
 * y the top of its last line. The text measurer supplies widths and line breaks, so the pass needs
 * no window.
 */
#include "ui/widgets/FactLayout.h"

#include <algorithm>

namespace InspectorUi {

int LayoutFacts(const std::vector<Fact>& facts, int width, const FactMetrics& metrics,
                const TextMeasure& measure, std::vector<FactPiece>* pieces) {
    if (facts.empty())
        return metrics.lineHeight;
    int x = 0;
    int y = 0;
    for (const Fact& fact : facts) {
        const int labelWidth = fact.label.empty() ? 0 : measure.Width(fact.label) + metrics.spaceWidth;
        const int valueWidth = measure.Width(fact.value);
        int start = 0;
        // A width below 1 means no limit. With gap 18, x 100, label 30 and value 50, the fact
        // needs 198 pixels: it stays on the line at width 200 and starts a new one at 190.
        if (width < 1 || x < 1 || metrics.gap + x + labelWidth + valueWidth <= width) {
            start = x == 0 ? 0 : x + metrics.gap;
        } else {
            y += metrics.lineHeight;
            start = 0;
        }
        if (pieces != nullptr && !fact.label.empty())
            pieces->push_back({true, start, y, fact.label});
        const int wrapWidth = width >= 1 ? std::max(width - labelWidth - start, metrics.minValueWidth) : -1;
        std::vector<wxString> lines = measure.Wrap(fact.value, wrapWidth);
        // An empty value still gets one piece, and lines.back() below needs at least one line.
        if (lines.empty())
            lines.emplace_back();
        const int valueX = start + labelWidth;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                y += metrics.lineHeight;
            if (pieces != nullptr)
                pieces->push_back({false, valueX, y, lines[i]});
        }
        // The next fact continues after the last wrapped line, not after the widest one.
        x = valueX + measure.Width(lines.back());
    }
    return y + metrics.lineHeight + metrics.bottomMargin;
}

wxString EscapeMnemonics(const wxString& text) {
    wxString out = text;
    out.Replace("&", "&&");
    return out;
}

wxString FactsLabel(const std::vector<Fact>& facts) {
    wxString out;
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += facts[i].label.empty() ? facts[i].value : facts[i].label + " " + facts[i].value;
    }
    return EscapeMnemonics(out);
}

wxString FactsTooltip(const std::vector<Fact>& facts) {
    wxString out;
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += facts[i].label.empty() ? facts[i].value : facts[i].label + ": " + facts[i].value;
    }
    return out;
}

} // namespace InspectorUi
