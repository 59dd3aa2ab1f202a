#include "ui/widgets/ColumnSampling.h"

#include <algorithm>

namespace InspectorUi {

std::size_t Utf16Length(const wxString& text) {
    std::size_t length = text.length();
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        if (static_cast<std::uint32_t>(*it) >= 0x10000)
            ++length;
    }
    return length;
}

void ColumnSampler::Offer(const wxString& text) {
    if (text.empty())
        return;
    const std::size_t length = Utf16Length(text);
    if (samples_.size() < kMaxSamples) {
        samples_.push_back(text);
        lengths_.push_back(length);
        return;
    }
    const auto shortest = std::min_element(lengths_.begin(), lengths_.end());
    if (length > *shortest) {
        const auto index = static_cast<std::size_t>(shortest - lengths_.begin());
        samples_[index] = text;
        lengths_[index] = length;
    }
}

int FittedWidth(int titleWidth, const std::vector<int>& sampleWidths, const FitMetrics& metrics) {
    int width = titleWidth + metrics.titleMargin;
    for (int sample : sampleWidths)
        width = std::max(width, sample + metrics.cellMargin);
    return std::min(width, metrics.maxWidth);
}

namespace {
inline std::uint64_t FnvByte(std::uint64_t h, unsigned char byte) {
    return (h ^ byte) * kFnvPrime;
}
} // namespace

std::uint64_t FnvOfCount(std::uint64_t count) {
    std::uint64_t h = kFnvOffsetBasis;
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
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const auto cp = static_cast<std::uint32_t>(*it);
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
