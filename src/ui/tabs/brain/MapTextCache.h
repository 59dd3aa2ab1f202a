// The brain map's memory of what its small font's texts measure. A repaint at a zoom that shows cell
// texts measures a value and a label for every cell in sight, through the toolkit's text layout, and
// the same few thousand texts come back paint after paint; so each is measured once per font.
#pragma once

#include "ui/tabs/brain/BrainMapTypes.h"

#include <wx/hashmap.h>

#include <unordered_map>
#include <vector>

namespace BrainView {

class MapTextCache : public MapMeasure {
public:
    // Measures through `inner` what it has not met since the font key last changed; the key names the
    // font the texts are drawn in (a change of font, size or resolution forgets every width).
    void Use(const MapMeasure& inner, const wxString& fontKey);

    int FromDIP(int value) const override { return inner_->FromDIP(value); }
    wxSize SmallTextExtent(const wxString& text) const override;
    int SmallCharHeight() const override { return inner_->SmallCharHeight(); }
    bool SmallPartialExtents(const wxString& text, std::vector<int>& widths) const override;

    std::size_t Size() const { return extents_.size() + partials_.size(); }

    // Past this many texts the cache starts over, so that values that change with every reading
    // do not pile up.
    static constexpr std::size_t kMostTexts = 65536;

private:
    void Bound() const;

    const MapMeasure* inner_ = nullptr;
    wxString fontKey_;
    mutable std::unordered_map<wxString, wxSize, wxStringHash, wxStringEqual> extents_;
    // An empty list stands for texts whose partial extents could not be measured.
    mutable std::unordered_map<wxString, std::vector<int>, wxStringHash, wxStringEqual> partials_;
};

} // namespace BrainView
