/*
 * Keeps a list of facts on screen while measuring and painting as little as possible. A change of
 * facts, a resize, a sizer query and a paint all end in the member LayoutFacts, which rebuilds the
 * stored layout only when the requested width differs from the stored one. Resetting that layout
 * sets its width to -1, which is how other methods force a rebuild. Beneath it, a two-generation
 * cache of text measurements carries over what the previous layout used. Height changes go out
 * through the minimum size and the parent's sizer.
 */
#include "ui/widgets/FactText.h"

#include "ui/theme/Palette.h"
#include "ui/widgets/PinnedFont.h"
#include "ui/widgets/WindowTextMeasure.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/sizer.h>

#include <algorithm>

namespace InspectorUi {

namespace {

// Measures through the control's font, answering from the cache what an earlier layout measured.
class CachedMeasure : public TextMeasure {
public:
    using Widths = std::unordered_map<std::wstring, int>;
    using Wraps = std::map<std::pair<std::wstring, int>, std::vector<wxString>>;

    // Holds references only: the four maps belong to the control's MeasureCache and must outlive
    // this object, which lives for a single layout.
    CachedMeasure(wxWindow* window, Widths& widths, Widths& previousWidths, Wraps& wraps,
                  Wraps& previousWraps)
        : measure_(window), widths_(widths), previousWidths_(previousWidths), wraps_(wraps),
          previousWraps_(previousWraps) {}

    int Width(const wxString& text) const override {
        if (text.empty())
            return 0;
        std::wstring key = text.ToStdWstring();
        if (const auto found = widths_.find(key); found != widths_.end())
            return found->second;
        int width = 0;
        if (const auto kept = previousWidths_.find(key); kept != previousWidths_.end())
            width = kept->second;
        else
            width = measure_.Width(text);
        // A width found in the previous generation is copied into the current one too; otherwise
        // the next StartLayout would drop a text that is still in use.
        widths_.emplace(std::move(key), width);
        return width;
    }

    std::vector<wxString> Wrap(const wxString& text, int maxWidth) const override {
        // Every width below 1 wraps alike: at the text's own line breaks only.
        std::pair<std::wstring, int> key{text.ToStdWstring(), std::max(maxWidth, 0)};
        if (const auto found = wraps_.find(key); found != wraps_.end())
            return found->second;
        std::vector<wxString> lines;
        if (const auto kept = previousWraps_.find(key); kept != previousWraps_.end())
            lines = kept->second;
        else
            lines = measure_.Wrap(text, maxWidth);
        wraps_.emplace(std::move(key), lines);
        return lines;
    }

private:
    WindowTextMeasure measure_;
    Widths& widths_;
    Widths& previousWidths_;
    Wraps& wraps_;
    Wraps& previousWraps_;
};

// Text may reach a little past its measured box (antialiasing, overhangs): a piece is drawn and
// cleared with this margin on each side.
constexpr int kPieceMargin = 2; // device-independent pixels

} // namespace

// The current generation becomes the previous one, and the older one is discarded. The clear()
// calls matter because a moved-from map is valid but has unspecified contents.
void FactText::MeasureCache::StartLayout() {
    previousWidths = std::move(widths);
    widths.clear();
    previousWraps = std::move(wraps);
    wraps.clear();
}

FactText::FactText(wxWindow* parent, std::vector<Fact> facts)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), facts_(std::move(facts)) {
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also stops the toolkit from erasing
    // the background before the paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    InspectorUi::PinDefaultFont(*this);
    SetMinSize(wxSize(0, GetCharHeight()));
    Bind(wxEVT_PAINT, &FactText::OnPaint, this);
    Bind(wxEVT_SIZE, &FactText::OnSize, this);
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
        pointerInside_ = true;
        // Delivers the text that SetFacts held back while the pointer was elsewhere.
        if (tooltipPending_)
            ApplyToolTip(true);
        event.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        pointerInside_ = false;
        event.Skip();
    });
    // Pixel metrics and text widths both depend on the DPI, so the layout and the whole measure
    // cache go. The rebuild happens at the next size, paint or height request.
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
        laidOut_ = {};
        measureCache_ = {};
        event.Skip();
    });
    Relayout();
}

FactText::~FactText() = default;

wxString FactText::GetLabel() const {
    return FactsLabel(facts_);
}

// Equal facts return before anything is measured. Otherwise the new layout is compared with the
// old one to choose between a full repaint and a few rectangles.
void FactText::SetFacts(std::vector<Fact> facts) {
    if (facts == facts_)
        return;
    facts_ = std::move(facts);
    // The old layout is kept for the comparison below, and the reset makes UpdateHeight lay out
    // the new facts even at an unchanged width.
    LaidOut before = std::move(laidOut_);
    laidOut_ = {};
    ++relayouts_;
    tooltip_ = FactsTooltip(facts_);
    ApplyToolTip(pointerInside_);
    // Read before UpdateHeight, which may change the minimum size and make the parent lay out its
    // children.
    const int minHeight = GetMinSize().GetHeight();
    UpdateHeight();

    // Laid out again at the width it was drawn at and no taller or shorter: only the pieces that
    // changed text or place are drawn again, each where it was and where it is now.
    const int width = GetClientSize().GetWidth();
    // Old and new pieces are comparable only at the same width and height. A control not yet laid
    // out, or reset since, has width -1 in before and so takes the full repaint.
    if (before.width != width || laidOut_.width != width || laidOut_.height != before.height ||
        GetMinSize().GetHeight() != minHeight) {
        lastRepaint_ = {true, {}};
        Refresh();
        return;
    }
    lastRepaint_ = {false, {}};
    const std::size_t count = std::max(before.pieces.size(), laidOut_.pieces.size());
    const int lineHeight = measureCache_.metrics ? measureCache_.metrics->lineHeight : GetCharHeight();
    const int margin = FromDIP(kPieceMargin);
    // Takes the layout as a parameter because the old pieces need their old widths; PieceRect
    // knows only the current layout.
    const auto area = [&](const LaidOut& layout, std::size_t piece) {
        const FactPiece& p = layout.pieces[piece];
        return wxRect(p.x - margin, p.y, layout.pieceWidths[piece] + 2 * margin, lineHeight);
    };
    // Pieces are paired by index. When a value grows from "9 s" to "10 s", its piece differs in
    // text and those after it on the line differ in x, so each adds its old and new rectangle;
    // unmoved pieces add none.
    for (std::size_t i = 0; i < count; ++i) {
        const bool had = i < before.pieces.size();
        const bool has = i < laidOut_.pieces.size();
        if (had && has && before.pieces[i] == laidOut_.pieces[i])
            continue;
        if (had)
            lastRepaint_.rects.push_back(area(before, i));
        if (has)
            lastRepaint_.rects.push_back(area(laidOut_, i));
    }
    for (const wxRect& rect : lastRepaint_.rects)
        RefreshRect(rect);
}

void FactText::SetText(const wxString& text) {
    std::vector<Fact> facts;
    if (!text.empty())
        facts.push_back({wxString(), text});
    SetFacts(std::move(facts));
}

// With now false the text stays in tooltip_ and the enter handler hands it over later.
void FactText::ApplyToolTip(bool now) {
    // Handing GTK a new tooltip has it ask the X server where the pointer is: a fact that changes at
    // every reading gives its tooltip the new text when the pointer comes, not at each change.
    tooltipPending_ = !now;
    if (now)
        SetToolTip(tooltip_);
}

// The constructor's first pass: unlike SetFacts it compares nothing, sets the tooltip at once and
// repaints the whole control.
void FactText::Relayout() {
    ++relayouts_;
    tooltip_ = FactsTooltip(facts_);
    ApplyToolTip(true);
    UpdateHeight();
    lastRepaint_ = {true, {}};
    Refresh();
}

// Without a device context this only brings the layout up to date and returns its height; with one
// it also draws. Code that changes facts, font or DPI must reset laidOut_ first, since the width
// is the only thing checked here.
int FactText::LayoutFacts(wxDC* dc, int width) {
    if (laidOut_.width != width) {
        MeasureCache& cache = measureCache_;
        cache.StartLayout();
        CachedMeasure measure(this, cache.widths, cache.previousWidths, cache.wraps, cache.previousWraps);
        // Filled once and reused until a font or DPI change resets the cache.
        if (!cache.metrics) {
            FactMetrics metrics;
            metrics.lineHeight = GetCharHeight();
            metrics.gap = FromDIP(18);
            metrics.spaceWidth = GetTextExtent(" ").GetWidth();
            metrics.minValueWidth = FromDIP(40);
            metrics.bottomMargin = FromDIP(2);
            cache.metrics = metrics;
        }
        laidOut_.pieces.clear();
        // The qualification is needed: the member of the same name hides the free function.
        laidOut_.height = InspectorUi::LayoutFacts(facts_, width, *cache.metrics, measure, &laidOut_.pieces);
        laidOut_.pieceWidths.clear();
        // Keeps pieceWidths parallel to pieces, which PieceRect relies on. Most texts were
        // measured during the layout and come from the cache.
        for (const FactPiece& piece : laidOut_.pieces)
            laidOut_.pieceWidths.push_back(measure.Width(piece.text));
        laidOut_.width = width;
    }
    if (dc == nullptr)
        return laidOut_.height;
    dc->SetFont(GetFont());
    const wxColour labelColour = Theme::CurrentColour(Theme::Role::MutedText);
    const wxColour valueColour = GetForegroundColour();
    const wxRegion& update = GetUpdateRegion();
    for (std::size_t i = 0; i < laidOut_.pieces.size(); ++i) {
        // Pieces wholly outside the area to repaint are skipped, which is what makes the small
        // rectangles from SetFacts pay off.
        if (update.Contains(PieceRect(i)) == wxOutRegion)
            continue;
        const FactPiece& piece = laidOut_.pieces[i];
        dc->SetTextForeground(piece.isLabel ? labelColour : valueColour);
        // Drawn as the device context would draw it, less its measuring of the text to extend the
        // area it reports drawn, which nothing here reads: the graphics context has its font and colour.
        if (wxGraphicsContext* gc = dc->GetGraphicsContext();
            gc != nullptr && piece.text.find('\n') == wxString::npos)
            gc->DrawText(piece.text, piece.x, piece.y);
        else
            dc->DrawText(piece.text, piece.x, piece.y);
        ++piecesDrawn_;
    }
    return laidOut_.height;
}

// Lays out first if the width has changed. The reference points into the stored layout, so the
// next layout changes what it shows.
const std::vector<FactPiece>& FactText::Pieces() {
    LayoutFacts(nullptr, GetClientSize().GetWidth());
    return laidOut_.pieces;
}

// The margin widens the rectangle sideways only: a piece at x 50, 30 wide, with margin 2 covers x
// 48 and width 34. An index past the end gives an empty rectangle.
wxRect FactText::PieceRect(std::size_t piece) const {
    if (piece >= laidOut_.pieces.size())
        return {};
    const int margin = FromDIP(kPieceMargin);
    const int lineHeight = measureCache_.metrics ? measureCache_.metrics->lineHeight : GetCharHeight();
    const FactPiece& p = laidOut_.pieces[piece];
    return {p.x - margin, p.y, laidOut_.pieceWidths[piece] + 2 * margin, lineHeight};
}

// Everything measured belongs to the old font, so it is dropped before the base class switches
// fonts.
bool FactText::SetFont(const wxFont& font) {
    laidOut_ = {};
    measureCache_ = {};
    return wxControl::SetFont(font);
}

int FactText::NeededHeight(int width) {
    return LayoutFacts(nullptr, width);
}

// Acting only on a changed height ends the cycle in which the parent's Layout resizes this control
// and OnSize calls back here. The minimum width stays 0 so that a sizer can make the control
// narrower than its text.
void FactText::UpdateHeight() {
    const int height = NeededHeight(GetClientSize().GetWidth());
    if (height != GetMinSize().GetHeight()) {
        SetMinSize(wxSize(0, height));
        if (wxWindow* parent = GetParent(); parent != nullptr && parent->GetSizer() != nullptr)
            parent->Layout();
    }
}

// A vertical box sizer announces the width before it settles heights, so the minimum height can be
// set for that width in the same pass. Returning true tells the sizer that the information was
// used. Other sizers and directions keep the base behaviour.
bool FactText::InformFirstDirection(int direction, int size, int availableOtherDir) {
    const auto* box = dynamic_cast<const wxBoxSizer*>(GetContainingSizer());
    if (direction == wxHORIZONTAL && size > 0 && box != nullptr && box->GetOrientation() == wxVERTICAL) {
        SetMinSize(wxSize(0, NeededHeight(size)));
        return true;
    }
    return wxControl::InformFirstDirection(direction, size, availableOtherDir);
}

void FactText::OnPaint(wxPaintEvent&) {
    ++paints_;
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    LayoutFacts(&dc, GetClientSize().GetWidth());
}

// A new width can move any piece, so the whole control is repainted. Skip lets other size handlers
// run.
void FactText::OnSize(wxSizeEvent& event) {
    UpdateHeight();
    Refresh();
    event.Skip();
}

wxVisualAttributes FactText::GetDefaultAttributes() const {
    return look_.Get([this] { return wxControl::GetDefaultAttributes(); });
}

} // namespace InspectorUi
