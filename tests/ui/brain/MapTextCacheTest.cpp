// The map's text measures: each text measured once per font, the same answers as measuring directly,
// and a bound on what is kept.
#include "ui/tabs/brain/MapTextCache.h"
#include "ui/tabs/brain/MapPaintRules.h"

#include "ui/brain/BrainFixtures.h"

#include <gtest/gtest.h>

namespace {

using BrainView::MapTextCache;

// Counts what reaches the real measure.
class CountingMeasure : public BrainFixtures::FixedMeasure {
public:
    using FixedMeasure::FixedMeasure;
    wxSize SmallTextExtent(const wxString& text) const override {
        ++extents;
        return FixedMeasure::SmallTextExtent(text);
    }
    bool SmallPartialExtents(const wxString& text, std::vector<int>& widths) const override {
        ++partials;
        // One chosen text fails on purpose. The counter has already gone up by then, so failed
        // attempts are counted too.
        if (text == "unmeasurable")
            return false;
        return FixedMeasure::SmallPartialExtents(text, widths);
    }
    // The counters are mutable because the measuring overrides that raise them are const.
    mutable int extents = 0;
    mutable int partials = 0;
};

TEST(MapTextCache, MeasuresEachTextOncePerFont) {
    CountingMeasure inner;
    MapTextCache cache;
    cache.Use(inner, "Sans 7");
    // Four characters at 6 pixels each give 24. The second call must return the same size without
    // reaching the inner measure.
    EXPECT_EQ(cache.SmallTextExtent("Drop"), wxSize(24, 12));
    EXPECT_EQ(cache.SmallTextExtent("Drop"), wxSize(24, 12));
    EXPECT_EQ(inner.extents, 1);
    std::vector<int> widths;
    ASSERT_TRUE(cache.SmallPartialExtents("Drop", widths));
    ASSERT_TRUE(cache.SmallPartialExtents("Drop", widths));
    // Entry i is the width of the text up to and including character i, so the last entry equals
    // the full width of 24.
    EXPECT_EQ(widths, (std::vector<int>{6, 12, 18, 24}));
    EXPECT_EQ(inner.partials, 1);
    EXPECT_FALSE(cache.SmallPartialExtents("unmeasurable", widths));
    EXPECT_FALSE(cache.SmallPartialExtents("unmeasurable", widths));
    // One call was for "Drop" and one for the failing text: a failure is remembered like a result
    // and is not tried again.
    EXPECT_EQ(inner.partials, 2);

    // The same font again keeps the widths; another font measures afresh, with its own widths.
    CountingMeasure wider(8);
    // The font key decides whether widths are kept, not the measure object. The new measure would
    // give 4 * 8 = 32, so 24 can only come from the cache.
    cache.Use(wider, "Sans 7");
    EXPECT_EQ(cache.SmallTextExtent("Drop"), wxSize(24, 12));
    cache.Use(wider, "Sans 9");
    EXPECT_EQ(cache.SmallTextExtent("Drop"), wxSize(32, 12));
    EXPECT_EQ(wider.extents, 1);
}

TEST(MapTextCache, CellTextsAreTheSameAsMeasuredDirectly) {
    CountingMeasure inner;
    MapTextCache cache;
    cache.Use(inner, "Sans 7");
    // The widths 23 and 24 lie on either side of "Drop" at 24 pixels, and 10 is too narrow even
    // for an ellipsis of 18. At 40 the longest label has to be shortened, and at 200 it fits whole
    // with its 17 * 6 = 102 pixels.
    for (int available : {0, 10, 23, 24, 40, 200}) {
        for (const wxString label : {"", "Drop", "Approach the ball", "x"}) {
            SCOPED_TRACE(label + wxString::Format(" in %d", available));
            EXPECT_EQ(BrainView::CellLabelText(label, available, cache),
                      BrainView::CellLabelText(label, available, inner));
        }
        for (float value : {0.0f, 0.123456789f, -1.5f, 255.0f, 1e-7f}) {
            for (bool classic : {false, true})
                EXPECT_EQ(BrainView::CellValueText(value, classic, available, cache),
                          BrainView::CellValueText(value, classic, available, inner));
        }
    }
}

TEST(MapTextCache, StartsOverPastItsBound) {
    CountingMeasure inner;
    MapTextCache cache;
    cache.Use(inner, "Sans 7");
    // The number itself is the text, so no text repeats and the loop offers ten more than the
    // bound allows.
    for (std::size_t i = 0; i < MapTextCache::kMostTexts + 10; ++i)
        cache.SmallTextExtent(wxString::Format("%zu", i));
    EXPECT_LE(cache.Size(), MapTextCache::kMostTexts);
    // A size above zero shows that texts are still being kept after the bound was passed.
    EXPECT_GT(cache.Size(), 0u);
}

} // namespace
