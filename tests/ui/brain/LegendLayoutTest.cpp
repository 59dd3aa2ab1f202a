// The legends' single layout routine: heights, the scale bar's width and pieces, and how keys wrap.
#include "ui/tabs/brain/LegendLayout.h"

#include "ui/tabs/brain/MapColours.h"

#include <gtest/gtest.h>
#include <wx/tokenzr.h>

namespace {

using namespace BrainView;

// Every character 10 pixels wide; greedy wrapping at blanks.
class TenPixels : public InspectorUi::TextMeasure {
public:
    int Width(const wxString& text) const override { return static_cast<int>(text.length()) * 10; }
    // A limit below 1 means no limit, so only newlines break the text. A word wider than the limit
    // still gets a line of its own, because an empty line accepts whatever comes. With a limit of
    // 50, "aa bb cc" gives "aa bb" (exactly 50, which fits) and then "cc".
    std::vector<wxString> Wrap(const wxString& text, int maxWidth) const override {
        std::vector<wxString> lines;
        // The '\0' switches off the escape character of wxSplit, so a backslash in the text stays
        // an ordinary character.
        for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
            wxString line;
            for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
                const wxString candidate = line.empty() ? word : line + " " + word;
                if (maxWidth >= 1 && !line.empty() && Width(candidate) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
            }
            lines.push_back(line);
        }
        return lines;
    }
};

const LegendMetrics metrics; // characters 16 high, one DIP one pixel
const TenPixels measure;

// Line labels stay at their defaults here, so tests of the keys set them on the returned state.
LegendState Shown(bool classic, wxString hint = wxString()) {
    LegendState state;
    state.shown = true;
    state.classic = classic;
    state.hint = std::move(hint);
    return state;
}

TEST(LegendLayout, HiddenLegendsTakeNoHeight) {
    EXPECT_EQ(LayOutLegend(LegendPart::Keys, LegendState(), 500, metrics, measure).height, 0);
    EXPECT_EQ(LayOutLegend(LegendPart::Scale, LegendState(), 500, metrics, measure).height, 0);
}

TEST(LegendLayout, ScaleLabelsAndPiecesByGame) {
    // A width of 0 stands for a width not known yet, and the bar then takes its preferred 180
    // pixels.
    const LegendLayout classic = LayOutLegend(LegendPart::Scale, Shown(true), 0, metrics, measure);
    ASSERT_EQ(classic.texts.size(), 2u);
    EXPECT_EQ(classic.texts[0].text, "0");
    EXPECT_EQ(classic.texts[1].text, "255");
    EXPECT_EQ(classic.barWidth, 180); // no known width
    ASSERT_EQ(classic.bar.size(), 2u);
    EXPECT_TRUE(classic.bar[0].solid);
    // The x position is the margin of 4, the label "0" at 10 pixels and a gap of 6, so 20. The
    // integer division 180 / 8 makes the piece 22 wide, and a top of 2 centres the 12-pixel bar in
    // the 16-pixel row.
    EXPECT_EQ(classic.bar[0].rect, wxRect(4 + 10 + 6, 2, 180 / 8, 12)); // a neutral first eighth
    EXPECT_EQ(classic.bar[0].from, NeutralFill());
    EXPECT_EQ(classic.bar[1].to, NeuronValueColour(255.0f, 255.0f, true));
    // With an empty hint neither a hint line nor the gap of 4 before it is counted.
    EXPECT_EQ(classic.height, 16 + 2);

    const LegendLayout c3 = LayOutLegend(LegendPart::Scale, Shown(false), 0, metrics, measure);
    EXPECT_EQ(c3.texts[0].text, "Negative");
    EXPECT_EQ(c3.texts[1].text, "Positive");
    ASSERT_EQ(c3.bar.size(), 2u);
    EXPECT_EQ(c3.bar[0].to, NeutralFill()); // neutral in the middle
    EXPECT_EQ(c3.bar[1].from, NeutralFill());
    // The two halves must fill the bar exactly, so no rounding may lose a pixel between them.
    EXPECT_EQ(c3.bar[0].rect.width + c3.bar[1].rect.width, 180);
    // "Negative" is 80 wide, so the right label starts at 4 + 80 + 6 + 180 + 6 = 276.
    EXPECT_EQ(c3.texts[1].at.x, 4 + 80 + 6 + 180 + 6);
}

TEST(LegendLayout, BarIsAThirdOfTheWidthAtMostAndSixtyAtLeast) {
    // Margins of 4 on both sides leave 900, and a third of that is 300. The space left beside the
    // two 80-pixel labels is far larger, so the third is what limits the bar.
    EXPECT_EQ(LayOutLegend(LegendPart::Scale, Shown(false), 908, metrics, measure).barWidth, 300);
    // Narrow: the preferred width (A minus the labels) is smaller than a third, but at least 60.
    EXPECT_EQ(LayOutLegend(LegendPart::Scale, Shown(false), 208, metrics, measure).barWidth, 60);
}

TEST(LegendLayout, KeysWrapButNeverTheFirstItemOfARow) {
    LegendState state = Shown(false);
    state.lineLabels = {"Positive weight", "Negative weight", "Perception copy"};
    // 2000 pixels hold all five items, three line samples and two swatches, in a single row.
    const LegendLayout wide = LayOutLegend(LegendPart::Keys, state, 2000, metrics, measure);
    EXPECT_EQ(wide.height, 16 + 2);
    ASSERT_EQ(wide.samples.size(), 3u);
    EXPECT_TRUE(wide.samples[2].dashed);
    EXPECT_EQ(wide.samples[0].to.x - wide.samples[0].from.x, 2 * 12);
    ASSERT_EQ(wide.swatches.size(), 2u);
    EXPECT_EQ(wide.swatches[0].square, wxRect(4, 2, 12, 12));
    EXPECT_EQ(wide.swatches[1].outline, ReadableColour(Theme::CurrentColour(Theme::Role::Accent)));
    // "Winner" needs 60 + 12 + 5: a width of 60 fits no item, yet each stands on its own row.
    const LegendLayout narrow = LayOutLegend(LegendPart::Keys, state, 68, metrics, measure);
    // Five items on five rows: four rows of 16 with a gap of 4 make 80, and the last row adds 16 +
    // 2, so 98. An empty row before an item too wide to fit would make this larger.
    EXPECT_EQ(narrow.height, 4 * (16 + 4) + 16 + 2);
    EXPECT_EQ(narrow.texts[1].at.y, 20);
    // A wrapped item starts again at the left margin.
    EXPECT_EQ(narrow.swatches[1].square.x, 4);
    // Empty labels are skipped.
    state.lineLabels = {"Type 0 dendrite", "Type 1 dendrite", ""};
    EXPECT_EQ(LayOutLegend(LegendPart::Keys, state, 2000, metrics, measure).samples.size(), 2u);
}

TEST(LegendLayout, TheHintWrapsAndTheHeightFollows) {
    const LegendState state = Shown(false, kLegendHint);
    const LegendLayout wide = LayOutLegend(LegendPart::Scale, state, 2000, metrics, measure);
    // One row for the scale, a gap of 4, one hint line and the bottom 2 make 38.
    EXPECT_EQ(wide.height, 16 + 4 + 16 + 2);
    const LegendLayout narrow = LayOutLegend(LegendPart::Scale, state, 408, metrics, measure);
    // The first two texts are the labels of the scale, so the hint lines start at index 2. A width
    // of 408 leaves 400 for them, which is 40 characters.
    const int lines = static_cast<int>(narrow.texts.size()) - 2;
    EXPECT_GT(lines, 2);
    EXPECT_EQ(narrow.height, 16 + 4 + lines * 16 + 2);
    for (std::size_t i = 2; i < narrow.texts.size(); ++i)
        EXPECT_LE(measure.Width(narrow.texts[i].text), 400);
    // Explicit line breaks are kept even without a width.
    const LegendLayout broken =
        LayOutLegend(LegendPart::Scale, Shown(false, "one\ntwo"), 0, metrics, measure);
    EXPECT_EQ(broken.height, 16 + 4 + 2 * 16 + 2);
}

} // namespace
