// Keeps the column widths of a report list fitted to its texts, leaving alone every column the user
// has resized by dragging its header divider. A fit widens freely but narrows only when told the
// content changed, so columns do not jump while the same data is shown again and again.
#pragma once

#include "ui/widgets/ColumnSampling.h"

#include <wx/font.h>
#include <wx/string.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class wxListCtrl;
class wxListEvent;

namespace InspectorUi {

class ColumnFitter {
public:
    // The list must outlive the fitter.
    explicit ColumnFitter(wxListCtrl* list);
    ColumnFitter(const ColumnFitter&) = delete;
    ColumnFitter& operator=(const ColumnFitter&) = delete;

    // samples: one list of texts per column, in column order. Returns whether any width changed.
    bool Fit(const std::vector<std::vector<wxString>>& samples, bool allowShrinking);

    // Samples the list's own items and fits, narrowing only when the item count or the first
    // column's texts changed since the last hash-guarded fit.
    void Refit();

    bool IsUserSized(int column) const;
    // Forgets the columns the user sized and the stored hash, for a list whose columns were replaced:
    // the next refit fits every column afresh.
    void Reset();

    // The hash-guarded fits of a data table keep their own hash here.
    bool HasHash() const { return hasHash_; }
    std::uint64_t Hash() const { return hash_; }
    // Stores the hash and tells whether a fit may narrow columns (no hash yet, or a different one).
    bool TakeHash(std::uint64_t hash);

    // How many texts the fits have measured, for tests: a text measured before in the same font is
    // not measured again.
    int Measured() const { return measured_; }

private:
    // The width of a text in the list's font. Each fit of a list refreshed every second measures its
    // titles and its longest texts, which are mostly the texts it measured the time before.
    int TextWidth(const wxString& text);
    // Drops the known widths when the list's font or scale changed, or when there are too many.
    void ForgetWidthsOfOtherFonts();
    // The widest text a column has been fitted to since a fit last had leave to narrow it (its
    // content changed), joined with this fit's widest; a fit without that leave sees only some of the
    // rows (those that changed, those in sight), and its title margin must not come and go with them.
    int ContentWidth(std::size_t column, const std::vector<int>& sampleWidths, bool allowShrinking);
    void OnColumnEndDrag(wxListEvent& event);
    void RoundUpToScrollUnits(std::vector<int>& widths, int fixed) const;

    wxListCtrl* list_;
    std::vector<bool> userSized_;
    std::vector<int> contentWidths_; // per column, -1 for none yet
    std::uint64_t hash_ = 0;
    bool hasHash_ = false;
    std::unordered_map<wxString, int> widths_;
    wxFont widthsFont_;
    double widthsScale_ = 0;
    int measured_ = 0;
};

} // namespace InspectorUi
