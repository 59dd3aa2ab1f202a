#include "ui/tabs/brain/LineCanvas.h"

#include <wx/bitmap.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace BrainView {

void LineCanvas::Reset(const wxRect& area, const wxColour& background) {
    area_ = area;
    area_.width = std::max(0, area_.width);
    area_.height = std::max(0, area_.height);
    pixels_.resize(static_cast<std::size_t>(area_.width) * static_cast<std::size_t>(area_.height));
    FillRect(area_, background);
}

namespace {

// Red, green and blue in the bytes of a word in memory order, so that one store writes a pixel.
std::uint32_t Pack(const wxColour& colour) {
    const unsigned char bytes[4] = {colour.Red(), colour.Green(), colour.Blue(), 0};
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, 4);
    return word;
}

} // namespace

void LineCanvas::FillRect(const wxRect& rect, const wxColour& colour) {
    const wxRect r = rect.Intersect(area_);
    if (r.width <= 0 || r.height <= 0)
        return;
    const std::uint32_t word = Pack(colour);
    const std::size_t stride = static_cast<std::size_t>(area_.width);
    std::uint32_t* first =
        &pixels_[static_cast<std::size_t>(r.y - area_.y) * stride + static_cast<std::size_t>(r.x - area_.x)];
    for (int y = 0; y < r.height; ++y)
        std::fill_n(first + static_cast<std::size_t>(y) * stride, r.width, word);
}

void LineCanvas::DrawLine(double x0, double y0, double x1, double y1, int width, const wxColour& colour,
                          bool dashed) {
    if (area_.width <= 0 || area_.height <= 0 || !std::isfinite(x0) || !std::isfinite(y0) ||
        !std::isfinite(x1) || !std::isfinite(y1))
        return;
    width = std::max(1, width);
    const std::uint32_t word = Pack(colour);
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    // The longer axis is stepped pixel by pixel; the other coordinate of each step follows from the
    // end points alone, never from the step before, so any part of the line comes out the same.
    const double major0 = alongX ? x0 : y0;
    const double major1 = alongX ? x1 : y1;
    const double minor0 = alongX ? y0 : x0;
    const double dMajor = major1 - major0;
    const double slope = dMajor == 0.0 ? 0.0 : (alongX ? dy : dx) / dMajor;
    const double stretch = dMajor == 0.0 ? 1.0 : std::hypot(dx, dy) / std::fabs(dMajor);
    // Across the longer axis a line of this width covers more pixels the steeper it runs.
    const int run = std::max(1, static_cast<int>(std::lround(width * stretch)));
    const int below = (run - 1) / 2;
    const int majorOrigin = alongX ? area_.x : area_.y;
    const int majorSize = alongX ? area_.width : area_.height;
    const int minorOrigin = alongX ? area_.y : area_.x;
    const int minorSize = alongX ? area_.height : area_.width;
    // The steps of the line that land on the canvas.
    const double low = std::min(major0, major1);
    const double high = std::max(major0, major1);
    if (high < majorOrigin - 1.0 || low > majorOrigin + majorSize + 1.0)
        return;
    const long first = std::max(std::lround(low), static_cast<long>(majorOrigin));
    const long last = std::min(std::lround(high), static_cast<long>(majorOrigin + majorSize - 1));
    if (first > last)
        return;
    // The minor coordinate in 32.32 fixed point: its value at an integer reference step, plus the slope
    // once per step. Integer steps add up exactly, so the pixels of any part of the line are those of
    // the whole, wherever a repaint starts.
    constexpr double kOne = 4294967296.0;
    const long reference = std::lround(major0);
    const std::int64_t slopeFixed = static_cast<std::int64_t>(std::llround(slope * kOne));
    const std::int64_t atReference = static_cast<std::int64_t>(
        std::llround((minor0 + (reference - major0) * slope - minorOrigin - below) * kOne));
    // Pixels from (centre - below) on; shifted so that index 0 is the canvas's first row or column.
    std::int64_t minorFixed =
        atReference + (first - reference) * slopeFixed + static_cast<std::int64_t>(kOne / 2);
    const auto stride = static_cast<std::ptrdiff_t>(area_.width);
    const std::ptrdiff_t majorStep = alongX ? 1 : stride;
    const std::ptrdiff_t minorStep = alongX ? stride : 1;
    const double dashOn = 9.0 * width;
    const double dashPeriod = 15.0 * width;
    std::uint32_t* const pixels = pixels_.data();
    for (long m = first; m <= last; ++m, minorFixed += slopeFixed) {
        // Floor division by 2^32, also for negative values.
        const std::int64_t start =
            minorFixed >= 0 ? (minorFixed >> 32) : -((-minorFixed + 0xFFFFFFFFLL) >> 32);
        if (start + run <= 0 || start >= minorSize)
            continue;
        if (dashed && std::fmod(std::fabs(static_cast<double>(m) - major0) * stretch, dashPeriod) >= dashOn)
            continue;
        const int from = static_cast<int>(std::max<std::int64_t>(start, 0));
        const int to = static_cast<int>(std::min<std::int64_t>(start + run, minorSize));
        std::uint32_t* p =
            pixels + (m - majorOrigin) * majorStep + static_cast<std::ptrdiff_t>(from) * minorStep;
        for (int k = from; k < to; ++k, p += minorStep)
            *p = word;
    }
}

wxColour LineCanvas::Pixel(int x, int y) const {
    const int cx = x - area_.x;
    const int cy = y - area_.y;
    if (cx < 0 || cy < 0 || cx >= area_.width || cy >= area_.height)
        return wxColour();
    unsigned char bytes[4];
    std::memcpy(bytes,
                &pixels_[static_cast<std::size_t>(cy) * static_cast<std::size_t>(area_.width) +
                         static_cast<std::size_t>(cx)],
                4);
    return wxColour(bytes[0], bytes[1], bytes[2]);
}

void LineCanvas::CopyTo(wxBitmap& bitmap) const {
    if (area_.width <= 0 || area_.height <= 0)
        return;
    if (!bitmap.IsOk() || bitmap.GetWidth() != area_.width || bitmap.GetHeight() != area_.height ||
        bitmap.GetDepth() != 24)
        bitmap = wxBitmap(area_.width, area_.height, 24);
    wxNativePixelData data(bitmap);
    if (!data)
        return;
    using Format = wxNativePixelFormat;
    constexpr bool packedRgb =
        Format::SizePixel == 3 && Format::RED == 0 && Format::GREEN == 1 && Format::BLUE == 2;
    wxNativePixelData::Iterator row(data);
    const std::size_t stride = static_cast<std::size_t>(area_.width);
    for (int y = 0; y < area_.height; ++y) {
        const std::uint32_t* source = &pixels_[static_cast<std::size_t>(y) * stride];
        auto* target = reinterpret_cast<unsigned char*>(row.m_ptr);
        int x = 0;
        if constexpr (packedRgb && std::endian::native == std::endian::little) {
            // Four pixels of red, green, blue and a spare byte become three words of packed bytes.
            for (; x + 4 <= area_.width; x += 4) {
                const std::uint32_t a = source[x] & 0xFFFFFFu;
                const std::uint32_t b = source[x + 1] & 0xFFFFFFu;
                const std::uint32_t c = source[x + 2] & 0xFFFFFFu;
                const std::uint32_t d = source[x + 3] & 0xFFFFFFu;
                const std::uint32_t words[3] = {a | (b << 24), (b >> 8) | (c << 16), (c >> 16) | (d << 8)};
                std::memcpy(target + static_cast<std::size_t>(x) * 3, words, sizeof words);
            }
        }
        for (; x < area_.width; ++x) {
            unsigned char bytes[4];
            std::memcpy(bytes, source + x, 4);
            unsigned char* p = target + static_cast<std::size_t>(x) * Format::SizePixel;
            p[Format::RED] = bytes[0];
            p[Format::GREEN] = bytes[1];
            p[Format::BLUE] = bytes[2];
        }
        row.OffsetY(data, 1);
    }
}

} // namespace BrainView
