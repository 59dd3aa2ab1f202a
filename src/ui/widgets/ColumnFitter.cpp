#include "ui/widgets/ColumnFitter.h"

#include <wx/listctrl.h>

#include <algorithm>

namespace InspectorUi {

namespace {
// Enough for the titles and sampled texts of a wide table; beyond it, the measures start afresh.
constexpr std::size_t kMaxKnownWidths = 2048;
} // namespace

ColumnFitter::ColumnFitter(wxListCtrl* list) : list_(list) {
    list_->Bind(wxEVT_LIST_COL_END_DRAG, &ColumnFitter::OnColumnEndDrag, this);
}

void ColumnFitter::OnColumnEndDrag(wxListEvent& event) {
    const int column = event.GetColumn();
    if (column >= 0) {
        if (userSized_.size() <= static_cast<std::size_t>(column))
            userSized_.resize(static_cast<std::size_t>(column) + 1, false);
        userSized_[static_cast<std::size_t>(column)] = true;
    }
    event.Skip();
}

bool ColumnFitter::IsUserSized(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < userSized_.size() &&
           userSized_[static_cast<std::size_t>(column)];
}

void ColumnFitter::Reset() {
    userSized_.clear();
    contentWidths_.clear();
    hash_ = 0;
    hasHash_ = false;
}

bool ColumnFitter::TakeHash(std::uint64_t hash) {
    const bool allowShrinking = !hasHash_ || hash_ != hash;
    hash_ = hash;
    hasHash_ = true;
    return allowShrinking;
}

// The list scrolls sideways in whole units and rounds its width down to them, so the end of columns
// wider than the list would stay out of reach: the last fitted column takes up the rest of its unit.
void ColumnFitter::RoundUpToScrollUnits(std::vector<int>& widths, int fixed) const {
    if (widths.empty())
        return;
    int unitX = 0, unitY = 0;
    list_->GetScrollPixelsPerUnit(&unitX, &unitY);
    int total = fixed;
    for (const int width : widths)
        total += width;
    if (unitX > 1 && total > list_->GetClientSize().x && total % unitX != 0)
        widths.back() += unitX - total % unitX;
}

void ColumnFitter::ForgetWidthsOfOtherFonts() {
    const wxFont font = list_->GetFont();
    const double scale = list_->GetContentScaleFactor();
    if (widthsScale_ != scale || !(widthsFont_ == font)) {
        // Widths of another font say nothing of this one's.
        contentWidths_.clear();
    }
    if (widthsScale_ != scale || !(widthsFont_ == font) || widths_.size() >= kMaxKnownWidths) {
        widths_.clear();
        widthsFont_ = font;
        widthsScale_ = scale;
    }
}

int ColumnFitter::TextWidth(const wxString& text) {
    const auto [found, added] = widths_.try_emplace(text, 0);
    if (added) {
        ++measured_;
        found->second = list_->GetTextExtent(text).GetWidth();
    }
    return found->second;
}

int ColumnFitter::ContentWidth(std::size_t column, const std::vector<int>& sampleWidths,
                               bool allowShrinking) {
    if (contentWidths_.size() <= column)
        contentWidths_.resize(column + 1, -1);
    int widest = -1;
    for (const int width : sampleWidths)
        widest = std::max(widest, width);
    int& kept = contentWidths_[column];
    kept = allowShrinking ? widest : std::max(kept, widest);
    return kept;
}

bool ColumnFitter::Fit(const std::vector<std::vector<wxString>>& samples, bool allowShrinking) {
    // Marks only ever grow: a column the user sized stays user-sized for the life of the fitter.
    if (userSized_.size() < samples.size())
        userSized_.resize(samples.size(), false);
    ForgetWidthsOfOtherFonts();
    FitMetrics metrics;
    metrics.cellMargin = list_->FromDIP(14);
    metrics.titleMargin = list_->FromDIP(30);
    metrics.maxWidth = list_->FromDIP(480);

    FitMetrics tightMetrics = metrics;
    tightMetrics.titleMargin = metrics.cellMargin;

    const int columns = list_->GetColumnCount();
    // The fitted columns, with the widths they ask for; every other column keeps its width.
    std::vector<int> fitted;
    std::vector<int> comfortable;
    std::vector<int> tight;
    int fixed = 0;
    for (int column = 0; column < columns; ++column) {
        const auto i = static_cast<std::size_t>(column);
        const int current = list_->GetColumnWidth(column);
        if (i >= samples.size() || userSized_[i]) {
            fixed += current;
            continue;
        }
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list_->GetColumn(column, header);
        std::vector<int> widths;
        widths.reserve(samples[i].size());
        for (const wxString& sample : samples[i])
            widths.push_back(TextWidth(sample));
        const int content = ContentWidth(i, widths, allowShrinking);
        widths.assign(content >= 0 ? 1 : 0, content);
        const int title = TextWidth(header.GetText());
        const int wanted = FittedWidth(title, widths, metrics);
        // Without leave to narrow, a column wider than its content asks keeps its width.
        if (!allowShrinking && current > wanted) {
            fixed += current;
            continue;
        }
        fitted.push_back(column);
        comfortable.push_back(wanted);
        tight.push_back(std::min(wanted, FittedWidth(title, widths, tightMetrics)));
    }
    std::vector<int> widths = ReclaimTitleMargins(comfortable, tight, fixed, list_->GetClientSize().x);
    RoundUpToScrollUnits(widths, fixed);
    bool changed = false;
    for (std::size_t k = 0; k < fitted.size(); ++k) {
        // A narrower width here only gives up title margin the room asks for, never a text.
        if (widths[k] != list_->GetColumnWidth(fitted[k])) {
            list_->SetColumnWidth(fitted[k], widths[k]);
            changed = true;
        }
    }
    return changed;
}

void ColumnFitter::Refit() {
    const long count = std::max(0L, static_cast<long>(list_->GetItemCount()));
    std::uint64_t h = FnvOfCount(static_cast<std::uint64_t>(count));
    for (long i = 0; i < count; ++i)
        h = (h * kFnvPrime) ^ FnvOfText(list_->GetItemText(i, 0));
    const bool allowShrinking = TakeHash(h);

    const int columns = list_->GetColumnCount();
    std::vector<std::vector<wxString>> samples(static_cast<std::size_t>(std::max(0, columns)));
    for (int c = 0; c < columns; ++c) {
        if (IsUserSized(c))
            continue;
        ColumnSampler sampler;
        for (long i = 0; i < count; ++i)
            sampler.Offer(list_->GetItemText(i, c));
        samples[static_cast<std::size_t>(c)] = sampler.Take();
    }
    Fit(samples, allowShrinking);
}

} // namespace InspectorUi
