// The map's colour functions and value texts, with the worked values of both themes.
#include "ui/tabs/brain/MapColours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace BrainView;

// The theme is global state. The destructor puts back the earlier setting even when a failed
// ASSERT leaves the test early, so later tests do not inherit it.
struct ThemeScope {
    explicit ThemeScope(bool dark) : before(Theme::IsDark()) { Theme::SetDark(dark); }
    ~ThemeScope() { Theme::SetDark(before); }
    bool before;
};

// The casts keep only the low eight bits, so the arguments must lie between 0 and 255.
wxColour Rgb(int r, int g, int b) {
    return wxColour(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                    static_cast<unsigned char>(b));
}

struct ColourCase {
    bool dark;
    float value;
    float scale;
    bool classic;
    wxColour expected;
};

TEST(MapColours, NeuronValueColourWorkedValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Colours blend from the neutral grey 240 towards the full colour. Classic values use the
    // share 0.25 + 0.75 x value / scale: 128 of 255 gives about 0.626, so red is 240 - 0.626 x 44
    // = 212. Other values use |value| / scale, and the sign picks the red or the blue end. An
    // infinite value saturates, but an infinite or NaN scale gives the neutral colour.
    const ColourCase cases[] = {
        {false, 1.0f, 255.0f, true, Rgb(229, 198, 191)}, // the smallest value already a quarter
        {false, 128.0f, 255.0f, true, Rgb(212, 136, 118)},
        {false, 255.0f, 255.0f, true, Rgb(196, 74, 45)},
        {false, 0.0f, 255.0f, true, Rgb(240, 240, 240)},
        {false, -3.0f, 255.0f, true, Rgb(240, 240, 240)}, // negative classic values: neutral
        {true, 1.0f, 255.0f, true, Rgb(98, 74, 73)},
        {false, 0.5f, 1.0f, false, Rgb(218, 157, 143)},
        {false, -0.5f, 1.0f, false, Rgb(144, 178, 212)},
        {false, 2.0f, 2.0f, false, Rgb(196, 74, 45)}, // the lobe's maximum: the full colour
        {false, -2.0f, 2.0f, false, Rgb(47, 116, 184)},
        {false, 9.0f, 2.0f, false, Rgb(196, 74, 45)},   // beyond the scale saturates
        {false, 0.7f, 0.0f, false, Rgb(240, 240, 240)}, // a lobe whose maximum is 0
        {true, 0.0f, 1.0f, false, Rgb(56, 56, 62)},     // not the dark palette's panel fill
        {false, nan, 1.0f, false, Rgb(240, 240, 240)},
        {false, 0.5f, nan, false, Rgb(240, 240, 240)},
        {false, inf, 1.0f, false, Rgb(196, 74, 45)},
        {false, 0.5f, inf, false, Rgb(240, 240, 240)},
        {false, nan, 255.0f, true, Rgb(240, 240, 240)},
    };
    for (const ColourCase& c : cases) {
        // Lives for one row, so each row sets its own theme and the next starts from the original
        // one.
        ThemeScope theme(c.dark);
        EXPECT_EQ(NeuronValueColour(c.value, c.scale, c.classic), c.expected)
            << "value " << c.value << " scale " << c.scale << " classic " << c.classic << " dark " << c.dark;
    }
}

TEST(MapColours, BlendClampsAndRoundsHalvesAway) {
    EXPECT_EQ(BlendColour(Rgb(0, 0, 0), Rgb(255, 255, 255), 2.0), Rgb(255, 255, 255));
    EXPECT_EQ(BlendColour(Rgb(0, 0, 0), Rgb(255, 255, 255), -1.0), Rgb(0, 0, 0));
    // A NaN share counts as 0 and gives the first colour.
    EXPECT_EQ(BlendColour(Rgb(0, 0, 0), Rgb(255, 255, 255), std::nan("")), Rgb(0, 0, 0));
    // The green channel lands on 10.5 and must become 11. Rounding halves to even would give 10,
    // and 0 for red.
    EXPECT_EQ(BlendColour(Rgb(0, 10, 0), Rgb(1, 11, 3), 0.5), Rgb(1, 11, 2)); // 0.5 and 1.5 round up
}

TEST(MapColours, ContrastIsSymmetricFromOneToTwentyOne) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: 1.05 / 0.05 = 21 for
    // white and black.
    EXPECT_DOUBLE_EQ(ContrastRatio(Rgb(0, 0, 0), Rgb(255, 255, 255)), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Rgb(255, 255, 255), Rgb(0, 0, 0)), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Rgb(90, 40, 10), Rgb(90, 40, 10)), 1.0);
}

TEST(MapColours, ReadableColourKeepsThreeToOneAgainstTheBackground) {
    {
        ThemeScope light(false);
        // The orange moves a fifth of the way to black: 255 x 0.8 = 204 and 152 x 0.8 = 121.6,
        // rounded to 122.
        EXPECT_EQ(ReadableColour(Rgb(255, 152, 0)), Rgb(204, 122, 0));
        EXPECT_EQ(ReadableColour(Rgb(0, 120, 212)), Rgb(0, 120, 212));     // enough already
        EXPECT_EQ(ReadableColour(Rgb(255, 255, 255)), Rgb(140, 140, 140)); // nine twentieths towards black
    }
    {
        ThemeScope dark(true);
        EXPECT_EQ(ReadableColour(Rgb(255, 183, 77)), Rgb(255, 183, 77));
        EXPECT_EQ(ReadableColour(Rgb(0, 120, 212)), Rgb(0, 120, 212));
        // The colour is measured against itself and starts at a ratio of 1, so it has to be
        // lightened. Only the bound is checked, not the exact shade.
        EXPECT_GE(ContrastRatio(ReadableColour(Rgb(30, 30, 30)), Rgb(30, 30, 30)), 3.0);
    }
}

TEST(MapColours, NeuronValueTexts) {
    // Integer display cuts towards zero, so -7.9 becomes -7. NaN and 3e10, which does not fit a
    // 32-bit int, fall back to the text with six significant digits.
    const struct {
        float value;
        bool integer;
        const char* text;
    } cases[] = {
        {0.123456789f, false, "0.123457"},
        {-7.9f, true, "-7"},
        {200.0f, true, "200"},
        {0.0f, false, "0"},
        {1e-7f, false, "1e-07"},
        {std::nanf(""), true, "nan"},
        {3e10f, true, "3e+10"},
        {123456789.0f, false, "1.23457e+08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNeuronValue(c.value, c.integer), c.text) << c.value;
    EXPECT_EQ(FormatSignificant(0.123456789, 3), "0.123");
}

} // namespace
