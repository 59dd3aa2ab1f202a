#include "ui/widgets/ColumnFitter.h"

#include <wx/listctrl.h>

namespace InspectorUi {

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
    hash_ = 0;
    hasHash_ = false;
}

bool ColumnFitter::TakeHash(std::uint64_t hash) {
    const bool allowShrinking = !hasHash_ || hash_ != hash;
    hash_ = hash;
    hasHash_ = true;
    return allowShrinking;
}

bool ColumnFitter::Fit(const std::vector<std::vector<wxString>>& samples, bool allowShrinking) {
    // Marks only ever grow: a column the user sized stays user-sized for the life of the fitter.
    if (userSized_.size() < samples.size())
        userSized_.resize(samples.size(), false);
    FitMetrics metrics;
    metrics.cellMargin = list_->FromDIP(14);
    metrics.titleMargin = list_->FromDIP(30);
    metrics.maxWidth = list_->FromDIP(480);

    const int columns = list_->GetColumnCount();
    bool changed = false;
    for (std::size_t i = 0; i < samples.size() && static_cast<int>(i) < columns; ++i) {
        if (userSized_[i])
            continue;
        const int column = static_cast<int>(i);
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list_->GetColumn(column, header);
        std::vector<int> widths;
        widths.reserve(samples[i].size());
        for (const wxString& sample : samples[i])
            widths.push_back(list_->GetTextExtent(sample).GetWidth());
        const int width = FittedWidth(list_->GetTextExtent(header.GetText()).GetWidth(), widths, metrics);
        const int current = list_->GetColumnWidth(column);
        if (width != current && (width > current || allowShrinking)) {
            list_->SetColumnWidth(column, width);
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
