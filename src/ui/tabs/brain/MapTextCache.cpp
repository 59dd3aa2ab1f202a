/*
 * Answers text measurements from two maps keyed by the text and asks the inner measurer on a miss;
 * Use must run before the first measurement, and the inner measurer must outlive the calls that
 * follow.
 */
#include "ui/tabs/brain/MapTextCache.h"

namespace BrainView {

void MapTextCache::Use(const MapMeasure& inner, const wxString& fontKey) {
    inner_ = &inner;
    if (fontKey != fontKey_) {
        fontKey_ = fontKey;
        extents_.clear();
        partials_.clear();
    }
}

void MapTextCache::Bound() const {
    // Clearing invalidates iterators into both maps, so this runs on a miss, before the new entry
    // goes in.
    if (extents_.size() + partials_.size() >= kMostTexts) {
        extents_.clear();
        partials_.clear();
    }
}

wxSize MapTextCache::SmallTextExtent(const wxString& text) const {
    const auto found = extents_.find(text);
    if (found != extents_.end())
        return found->second;
    Bound();
    const wxSize extent = inner_->SmallTextExtent(text);
    extents_.emplace(text, extent);
    return extent;
}

bool MapTextCache::SmallPartialExtents(const wxString& text, std::vector<int>& widths) const {
    auto found = partials_.find(text);
    if (found == partials_.end()) {
        Bound();
        std::vector<int> measured;
        // A failure is stored as an empty list too, so the text is not measured again until the
        // maps are cleared.
        if (!inner_->SmallPartialExtents(text, measured))
            measured.clear();
        found = partials_.emplace(text, std::move(measured)).first;
    }
    if (found->second.empty() && !text.empty())
        return false;
    widths = found->second;
    return true;
}

} // namespace BrainView
