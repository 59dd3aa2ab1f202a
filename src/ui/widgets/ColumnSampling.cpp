/*
 * Supplies the calculations behind column fitting without touching a list control. ColumnSampler
 * picks the texts to measure, FittedWidth turns their pixel widths into a column width, and
 * ReclaimTitleMargins narrows a set of such widths towards the available room. The FNV functions
 * condense content into a number that can be compared with an earlier one.
 */
#include "ui/widgets/ColumnSampling.h"

#include <algorithm>

namespace InspectorUi {

std::size_t Utf16Length(const wxString& text) {
    const std::size_t n = text.length();
    const wchar_t* p = text.wc_str();
    std::size_t length = n;
    for (std::size_t i = 0; i < n; ++i) {
        // A character from 0x10000 up takes two UTF-16 units, so U+1F600 alone counts as 2. Where
        // wchar_t has 16 bits this never matches, and the length already counts units.
        if (static_cast<std::uint32_t>(p[i]) >= 0x10000)
            ++length;
    }
    return length;
}

void ColumnSampler::Offer(const wxString& text) {
    if (text.empty())
        return;
    // A text can be no longer in UTF-16 than twice its characters: most candidates of a long column
    // are turned away without counting.
    if (samples_.size() == kMaxSamples && text.length() * 2 <= lengths_[shortest_])
        return;
    const std::size_t length = Utf16Length(text);
    if (samples_.size() < kMaxSamples) {
        samples_.push_back(text);
        lengths_.push_back(length);
    } else if (length > lengths_[shortest_]) {
        // Only a strictly longer text gets in, so among equals the earlier one stays. Text and
        // length share an index and must be replaced together.
        samples_[shortest_] = text;
        lengths_[shortest_] = length;
    } else {
        return;
    }
    // The first of the equally short kept texts is the one a longer candidate replaces.
    shortest_ =
        static_cast<std::size_t>(std::min_element(lengths_.begin(), lengths_.end()) - lengths_.begin());
}

int FittedWidth(int titleWidth, const std::vector<int>& sampleWidths, const FitMetrics& metrics) {
    // With margins 30 and 14, a title of 50 asks for 80 and a sample of 70 raises that to 84.
    // Without samples the title alone decides.
    int width = titleWidth + metrics.titleMargin;
    for (int sample : sampleWidths)
        width = std::max(width, sample + metrics.cellMargin);
    return std::min(width, metrics.maxWidth);
}

// Example: comfortable {100, 80}, tight {84, 72}, fixed 0 and room 170 overflow by 10 with a slack
// of 24. The columns give up 7 and 4, leaving {93, 76}, which fits.
std::vector<int> ReclaimTitleMargins(const std::vector<int>& comfortable, const std::vector<int>& tight,
                                     int fixed, int room) {
    std::vector<int> widths = comfortable;
    if (room <= 0)
        return widths;
    long long total = fixed;
    long long slack = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        total += widths[i];
        if (i < tight.size() && tight[i] < widths[i])
            slack += widths[i] - tight[i];
    }
    // Not positive when the columns already fit or no column has slack, so the return below also
    // keeps the later division from dividing by zero.
    const long long reclaim = std::min(total - room, slack);
    if (reclaim <= 0)
        return widths;
    // Rounded up, each share is at most the column's own slack, and together they cover the reclaim.
    for (std::size_t i = 0; i < widths.size() && i < tight.size(); ++i) {
        const long long own = widths[i] - tight[i];
        if (own > 0)
            widths[i] -= static_cast<int>((own * reclaim + slack - 1) / slack);
    }
    return widths;
}

namespace {
inline std::uint64_t FnvByte(std::uint64_t h, unsigned char byte) {
    return (h ^ byte) * kFnvPrime;
}
} // namespace

std::uint64_t FnvOfCount(std::uint64_t count) {
    std::uint64_t h = kFnvOffsetBasis;
    // Shifting takes the low byte first whatever the machine's byte order, so equal counts hash
    // alike everywhere.
    for (int i = 0; i < 8; ++i)
        h = FnvByte(h, static_cast<unsigned char>((count >> (8 * i)) & 0xFF));
    return h;
}

std::uint64_t FnvOfText(const wxString& text) {
    std::uint64_t h = kFnvOffsetBasis;
    auto unit = [&h](std::uint32_t u) {
        h = FnvByte(h, static_cast<unsigned char>(u & 0xFF));
        h = FnvByte(h, static_cast<unsigned char>((u >> 8) & 0xFF));
    };
    const std::size_t n = text.length();
    const wchar_t* p = text.wc_str();
    for (std::size_t i = 0; i < n; ++i) {
        const auto cp = static_cast<std::uint32_t>(p[i]);
        // Split into a surrogate pair so that the hash does not depend on the size of wchar_t:
        // U+1F600 feeds in 0xD83D, then 0xDE00.
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            const std::uint32_t v = cp - 0x10000;
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return h;
}

} // namespace InspectorUi
