// A read-only, custom-drawn line of facts (label and value pairs) that wraps onto further lines when
// the width runs out and makes its needed height its minimum height, so a tab can place it above a
// table and let it grow and shrink with the window. Handing it unchanged facts costs nothing; a fact
// that changes in place (an age counting up) is measured and drawn again alone.
#pragma once

#include "ui/widgets/FactLayout.h"
#include "ui/widgets/ToolkitLook.h"

#include <wx/control.h>
#include <wx/gdicmn.h>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class wxDC;
class wxPaintEvent;
class wxSizeEvent;

namespace InspectorUi {

class FactText : public wxControl {
public:
    FactText(wxWindow* parent, std::vector<Fact> facts);
    ~FactText() override;

    wxString GetLabel() const override;
    bool InformFirstDirection(int direction, int size, int availableOtherDir) override;
    bool SetFont(const wxFont& font) override;

    void SetFacts(std::vector<Fact> facts);
    // One fact without a label; the empty text means no facts at all.
    void SetText(const wxString& text);

    const std::vector<Fact>& Facts() const { return facts_; }
    // The height the facts need at a width, in pixels.
    int NeededHeight(int width);
    // Counts relayouts (tooltip, height and repaint), so tests can tell unchanged facts cost nothing.
    int RelayoutCount() const { return relayouts_; }
    // The facts one per line, as the tooltip shows them; the toolkit is handed a changed text when the
    // pointer enters the control (at once while it is inside).
    const wxString& ToolTipText() const { return tooltip_; }

    // What the last change of the facts asked to be drawn again: the whole control, or only these
    // rectangles (none when the change moved nothing on screen).
    struct Repaint {
        bool whole = true;
        std::vector<wxRect> rects;
    };
    const Repaint& LastRepaint() const { return lastRepaint_; }
    // The pieces laid out for the current width and the rectangle each covers.
    const std::vector<FactPiece>& Pieces();
    wxRect PieceRect(std::size_t piece) const;
    // Paint events, and the pieces they drew: a paint draws only the pieces in its update region.
    int PaintCount() const { return paints_; }
    int PiecesDrawn() const { return piecesDrawn_; }

    // The toolkit's default look, asked once until the look changes rather than at each paint.
    wxVisualAttributes GetDefaultAttributes() const override;

private:
    InspectorUi::RememberedLook look_;
    void Relayout();
    void ApplyToolTip(bool now);
    void UpdateHeight();
    int LayoutFacts(wxDC* dc, int width);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    std::vector<Fact> facts_;
    int relayouts_ = 0;
    int paints_ = 0;
    int piecesDrawn_ = 0;
    wxString tooltip_;
    bool tooltipPending_ = false;
    bool pointerInside_ = false;
    // The last layout, kept so that the paint after a height check measures nothing again; forgotten
    // when the facts change.
    struct LaidOut {
        int width = -1;
        int height = 0;
        std::vector<FactPiece> pieces;
        std::vector<int> pieceWidths;
    };
    LaidOut laidOut_;
    Repaint lastRepaint_;

    // Text widths and wrapped lines in the control's font, kept from one layout to the next so that a
    // layout measures only the texts that changed; forgotten with the font.
    struct MeasureCache {
        std::optional<FactMetrics> metrics;
        std::unordered_map<std::wstring, int> widths;
        std::unordered_map<std::wstring, int> previousWidths;
        std::map<std::pair<std::wstring, int>, std::vector<wxString>> wraps;
        std::map<std::pair<std::wstring, int>, std::vector<wxString>> previousWraps;
        // What a layout did not use is dropped at the next one, so the cache holds about one layout.
        void StartLayout();
    };
    MeasureCache measureCache_;
};

} // namespace InspectorUi
