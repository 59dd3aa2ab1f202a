/*
 * Checks the arithmetic that places label and value pieces on lines, the label and tooltip texts
 * made from the same facts, and the conversion of sizes by display scale. No window is needed: a
 * fake text measure and fixed metrics go into LayoutFacts, which returns the height and fills a
 * vector of pieces. With ten pixels a character, the expected positions can be worked out by hand
 * from the literals.
 */
#include "ui/widgets/FactLayout.h"
#include "ui/widgets/DipScale.h"

#include <gtest/gtest.h>
#include <wx/tokenzr.h>

namespace {

using namespace InspectorUi;

// Every character 10 pixels wide; wrapping greedy at blanks, as the toolkit's wrapper does.
class FixedMeasure : public TextMeasure {
public:
    int Width(const wxString& text) const override { return static_cast<int>(text.length()) * 10; }
    // Splits at line breaks first, then fills lines word by word. The '\0' passed to wxSplit turns
    // off its escape character, so backslashes in a text stay ordinary characters.
    std::vector<wxString> Wrap(const wxString& text, int maxWidth) const override {
        std::vector<wxString> lines;
        for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
            // A width below 1 means no wrapping, but the text's own line breaks still separate
            // lines.
            if (maxWidth < 1) {
                lines.push_back(paragraph);
                continue;
            }
            wxString line;
            for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
                const wxString candidate = line.empty() ? word : line + " " + word;
                // The check for an empty line lets a word wider than maxWidth stand alone instead
                // of leaving a blank line before it. At 40, "aa bb" needs 50, so "aa" is closed
                // and "bb" starts the next line.
                if (!line.empty() && Width(candidate) > maxWidth) {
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

FactMetrics Metrics() {
    FactMetrics metrics;
    metrics.lineHeight = 16;
    metrics.gap = 18;
    metrics.spaceWidth = 10;
    metrics.minValueWidth = 40;
    metrics.bottomMargin = 2;
    return metrics;
}

TEST(FactLayout, NoFactsNeedOneLine) {
    std::vector<FactPiece> pieces;
    // An empty list still takes one line height, without the bottom margin of 2.
    EXPECT_EQ(LayoutFacts({}, 300, Metrics(), FixedMeasure(), &pieces), 16);
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(FactsLabel({}), "");
    EXPECT_EQ(FactsTooltip({}), "");
}

TEST(FactLayout, ShortFactsShareALineWithTheGapBetween) {
    std::vector<FactPiece> pieces;
    const int height = LayoutFacts({{"Age", "12"}, {"", "alone"}}, 300, Metrics(), FixedMeasure(), &pieces);
    EXPECT_EQ(height, 16 + 2);
    // "Age" is 30 wide, so its value starts at 30 + 10 = 40 and ends at 60; the gap of 18 puts the
    // next fact at 78. An empty label yields no piece and no space.
    EXPECT_EQ(pieces,
              (std::vector<FactPiece>{{true, 0, 0, "Age"}, {false, 40, 0, "12"}, {false, 78, 0, "alone"}}));
}

TEST(FactLayout, FactThatDoesNotFitMovesWholeToANewLine) {
    std::vector<FactPiece> pieces;
    // "Age 12" takes 60; the next needs 18 + 60 + 10 + 90 > 150.
    const int height =
        LayoutFacts({{"Age", "12"}, {"Name", "Alexandra"}}, 150, Metrics(), FixedMeasure(), &pieces);
    EXPECT_EQ(height, 2 * 16 + 2);
    EXPECT_EQ(pieces[2], (FactPiece{true, 0, 16, "Name"}));
    EXPECT_EQ(pieces[3], (FactPiece{false, 50, 16, "Alexandra"}));
}

TEST(FactLayout, FirstFactOnALineWrapsInsideItselfNeverNarrowerThanTheMinimum) {
    std::vector<FactPiece> pieces;
    const int height = LayoutFacts({{"Label", "aa bb cc"}}, 70, Metrics(), FixedMeasure(), &pieces);
    // The value's width is max(70 - 60, 40) = 40: one word per line.
    EXPECT_EQ(
        pieces,
        (std::vector<FactPiece>{
            {true, 0, 0, "Label"}, {false, 60, 0, "aa"}, {false, 60, 16, "bb"}, {false, 60, 32, "cc"}}));
    EXPECT_EQ(height, 3 * 16 + 2);
}

TEST(FactLayout, WidthZeroKeepsEverythingOnOneLineAndValueBreaksStay) {
    std::vector<FactPiece> pieces;
    const int height = LayoutFacts({{"A", "one two three"}, {"B", "x\ny"}, {"C", "z"}}, 0, Metrics(),
                                   FixedMeasure(), &pieces);
    EXPECT_EQ(pieces[1], (FactPiece{false, 20, 0, "one two three"}));
    // The first value ends at 20 + 130 = 150, so label "B" starts at 168 and its value at 188.
    EXPECT_EQ(pieces[3], (FactPiece{false, 20 + 130 + 18 + 20, 0, "x"}));
    EXPECT_EQ(pieces[4], (FactPiece{false, 20 + 130 + 18 + 20, 16, "y"}));
    // The next fact continues after the value's last line.
    EXPECT_EQ(pieces[5], (FactPiece{true, 188 + 10 + 18, 16, "C"}));
    EXPECT_EQ(height, 2 * 16 + 2);
}

TEST(FactLayout, LabelAndTooltipTexts) {
    const std::vector<Fact> facts{{"Drive", "Pain & fear"}, {"", "asleep"}};
    // The label doubles the ampersand because wxWidgets reads a single one as a mnemonic mark; the
    // tooltip keeps it as written.
    EXPECT_EQ(FactsLabel(facts), "Drive Pain && fear, asleep");
    EXPECT_EQ(FactsTooltip(facts), "Drive: Pain & fear\nasleep");
    EXPECT_EQ(EscapeMnemonics("a&&b&"), "a&&&&b&&");
}

TEST(DipScale, WithoutAWindowTheDisplayScaleApplies) {
    EXPECT_DOUBLE_EQ(DisplayDipScale(1.5, 96), 1.5);
    // Without a scale factor the DPI decides: 144 / 96 = 1.5. With neither, the scale is 1.
    EXPECT_DOUBLE_EQ(DisplayDipScale(0.0, 144), 1.5);
    EXPECT_DOUBLE_EQ(DisplayDipScale(0.0, 0), 1.0);
    EXPECT_EQ(ScaleDipSize(wxSize(1100, 660), 1.5), wxSize(1650, 990));
    // Rounds to the nearest pixel: 3.75 becomes 4 and 6.25 becomes 6.
    EXPECT_EQ(ScaleDipSize(wxSize(3, 5), 1.25), wxSize(4, 6));
}

} // namespace
