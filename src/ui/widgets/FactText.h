// A read-only, custom-drawn line of facts (label and value pairs) that wraps onto further lines when
// the width runs out and makes its needed height its minimum height, so a tab can place it above a
// table and let it grow and shrink with the window. Handing it unchanged facts costs nothing.
#pragma once

#include "ui/widgets/FactLayout.h"

#include <wx/control.h>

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

private:
    void Relayout();
    void UpdateHeight();
    int LayoutFacts(wxDC* dc, int width);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    std::vector<Fact> facts_;
    int relayouts_ = 0;
    // The last layout, kept so that the paint after a height check measures nothing again; forgotten
    // when the facts change.
    struct LaidOut {
        int width = -1;
        int height = 0;
        std::vector<FactPiece> pieces;
    };
    LaidOut laidOut_;
};

} // namespace InspectorUi
