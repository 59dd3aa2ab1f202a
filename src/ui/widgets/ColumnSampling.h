// The pure half of column fitting: which texts of a column are worth measuring, the width rule, and
// the content hash that decides whether a fit may narrow columns.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace InspectorUi {

// Length in UTF-16 code units, the unit the sampling rule counts in.
std::size_t Utf16Length(const wxString& text);

// Keeps at most six texts of a column, the longest met: measuring text is the expensive step, so a
// fit measures a handful of texts however many rows a list holds.
class ColumnSampler {
public:
    static constexpr std::size_t kMaxSamples = 6;

    void Offer(const wxString& text);
    const std::vector<wxString>& Samples() const { return samples_; }
    std::vector<wxString> Take() { return std::move(samples_); }

private:
    std::vector<wxString> samples_;
    std::vector<std::size_t> lengths_;
    std::size_t shortest_ = 0; // index of the first shortest kept text
};

// Widths in pixels; the margins and the cap are already converted from device-independent pixels.
struct FitMetrics {
    int cellMargin = 14;
    int titleMargin = 30;
    int maxWidth = 480;
};

// The fitted width of a column: its title plus the title margin, widened to every sample plus the cell
// margin, capped at the maximum width.
int FittedWidth(int titleWidth, const std::vector<int>& sampleWidths, const FitMetrics& metrics);

// Widths for columns that together are wider than the list's room: the title margin beyond the cell
// margin is what a column can give up without cutting a text, so the columns give up that much of
// it, each in proportion to its own, as the overflow asks, and never more. comfortable: the fitted
// widths; tight: the same with the cell margin in place of the title margin (never wider); fixed: the
// summed widths of the list's other columns; room: the list's client width, none when not above 0.
std::vector<int> ReclaimTitleMargins(const std::vector<int>& comfortable, const std::vector<int>& tight,
                                     int fixed, int room);

// FNV-1a, 64-bit, with the standard offset basis and prime.
inline constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
inline constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a of the eight little-endian bytes of a count.
std::uint64_t FnvOfCount(std::uint64_t count);
// FNV-1a of a text's UTF-16 code units as little-endian bytes; the empty text gives the offset basis.
std::uint64_t FnvOfText(const wxString& text);

} // namespace InspectorUi
