#include "ui/StatusLine.h"

#include "ui/widgets/PinnedFont.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace {

// The room the toolkit's status bar leaves between a field's edge and its text.
constexpr int kTextMargin = 2;

#ifdef __WXGTK__
// GTK's headers are not part of the build; the functions are looked up in the process, where the
// toolkit has already loaded GTK.
struct GripFunctions {
    using Toplevel = void* (*)(void*);
    using StyleContext = void* (*)(void*);
    using Context = void (*)(void*);
    using AddClass = void (*)(void*, const char*);
    using JunctionSides = void (*)(void*, int);
    using RenderHandle = void (*)(void*, void*, double, double, double, double);
    Toplevel toplevel = nullptr;
    StyleContext styleContext = nullptr;
    Context save = nullptr;
    Context restore = nullptr;
    AddClass addClass = nullptr;
    JunctionSides junctionSides = nullptr;
    RenderHandle renderHandle = nullptr;

    template <typename F> static F Look(const char* name) {
        return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
    GripFunctions()
        : toplevel(Look<Toplevel>("gtk_widget_get_toplevel")),
          styleContext(Look<StyleContext>("gtk_widget_get_style_context")),
          save(Look<Context>("gtk_style_context_save")), restore(Look<Context>("gtk_style_context_restore")),
          addClass(Look<AddClass>("gtk_style_context_add_class")),
          junctionSides(Look<JunctionSides>("gtk_style_context_set_junction_sides")),
          renderHandle(Look<RenderHandle>("gtk_render_handle")) {}
    bool Usable() const {
        return toplevel != nullptr && styleContext != nullptr && save != nullptr && restore != nullptr &&
               addClass != nullptr && junctionSides != nullptr && renderHandle != nullptr;
    }
};

const GripFunctions& Grip() {
    static const GripFunctions functions;
    return functions;
}

// GtkJunctionSides' corners.
constexpr int kJunctionBottomLeft = 1 << 2;
constexpr int kJunctionBottomRight = 1 << 3;
#endif

} // namespace

StatusLine::StatusLine(wxWindow* parent, const wxString& name)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE, name) {
    // Its texts are measured and drawn on every poll.
    InspectorUi::PinDefaultFont(*this);
    // Runs before the status bar's own paint, which draws the fields.
    Bind(wxEVT_PAINT, &StatusLine::OnPaint, this);
}

void StatusLine::DoUpdateStatusText(int field) {
    // The field is marked for drawing, as the toolkit's own status bar does, but not drawn here and now.
    if (wxRect rect; GetFieldRect(field, rect))
        RefreshRect(rect);
}

// The toolkit's status bar paints as this does, but measures its font's line height afresh at every
// paint, ten times a second: the height is kept here for the font.
void StatusLine::OnPaint(wxPaintEvent& event) {
    painting_ = GetUpdateRegion();
#ifdef __WXGTK__
    const GripFunctions& grip = Grip();
    if (!ownPaint_ || !grip.Usable() || GetHandle() == nullptr) {
        wxStatusBar::OnPaint(event);
        return;
    }
    ++ownPaints_;
    wxPaintDC dc(this);
    // The size grip first, in the window's style as GTK draws it.
    if (ShowsSizeGrip()) {
        if (void* cairo = dc.GetImpl()->GetCairoContext(); cairo != nullptr) {
            if (void* toplevel = grip.toplevel(GetHandle()); toplevel != nullptr) {
                const wxRect rect = GetSizeGripRect();
                void* style = grip.styleContext(toplevel);
                grip.save(style);
                grip.addClass(style, "grip");
                grip.junctionSides(style, GetLayoutDirection() == wxLayout_RightToLeft
                                              ? kJunctionBottomLeft
                                              : kJunctionBottomRight);
                grip.renderHandle(style, cairo, rect.x, rect.y, rect.width, rect.height);
                grip.restore(style);
            }
        }
    }
    if (GetFont().IsOk())
        dc.SetFont(GetFont());
    const int textHeight = TextHeight(dc);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (int field = 0; field < GetFieldsCount(); ++field)
        DrawField(dc, field, textHeight);
#else
    wxStatusBar::OnPaint(event);
#endif
}

int StatusLine::TextHeight(wxDC& dc) {
    const wxFont font = GetFont();
    if (textHeight_ < 0 || !font.IsSameAs(heightFont_)) {
        heightFont_ = font;
        textHeight_ = dc.GetCharHeight();
    }
    return textHeight_;
}

void StatusLine::DrawField(wxDC& dc, int field, int textHeight) {
    if (wxRect rect; GetFieldRect(field, rect) && !StatusFieldInPaint(painting_, rect))
        return;
    if (field >= 0) {
        if (drawn_.size() <= static_cast<std::size_t>(field))
            drawn_.resize(static_cast<std::size_t>(field) + 1, 0);
        ++drawn_[static_cast<std::size_t>(field)];
    }
    wxStatusBar::DrawField(dc, field, textHeight);
}

void StatusLine::SetKnownWidth(int field, const wxString& text, int width) {
    if (field < 0)
        return;
    if (known_.size() <= static_cast<std::size_t>(field))
        known_.resize(static_cast<std::size_t>(field) + 1);
    known_[static_cast<std::size_t>(field)] = KnownWidth{text, width};
}

void StatusLine::DrawFieldText(wxDC& dc, const wxRect& rect, int field, int textHeight) {
    // The toolkit's own drawing measures the text twice more at each paint, to shorten it with an
    // ellipsis where it does not fit and to extend the area it reports drawn to; a text whose width
    // is known to fit is drawn as it would draw it, at the same place, without either.
    const wxString text = GetStatusText(field);
    const KnownWidth* known = field >= 0 && static_cast<std::size_t>(field) < known_.size()
                                  ? &known_[static_cast<std::size_t>(field)]
                                  : nullptr;
    int room = rect.width - 2 * kTextMargin;
    if (ShowsSizeGrip() && GetLayoutDirection() != wxLayout_RightToLeft &&
        field == static_cast<int>(GetFieldsCount()) - 1)
        room -= GetSizeGripRect().width;
    if (text.empty() || known == nullptr || known->width < 0 || known->text != text || known->width > room ||
        GetLayoutDirection() == wxLayout_RightToLeft) {
        wxStatusBar::DrawFieldText(dc, rect, field, textHeight);
        return;
    }
    SetEllipsizedFlag(field, false);
    // GTK's status bar sets its text one pixel right and down of the margin.
    const int x = rect.x + kTextMargin + 1;
    const int y = (rect.height - textHeight) / 2 + rect.y + 1;
    ++drawnKnown_;
    if (wxGraphicsContext* gc = dc.GetGraphicsContext(); gc != nullptr && text.find('\n') == wxString::npos)
        gc->DrawText(text, x, y);
    else
        dc.DrawText(text, x, y);
}

wxVisualAttributes StatusLine::GetDefaultAttributes() const {
    return look_.Get([this] { return wxStatusBar::GetDefaultAttributes(); });
}

int StatusLine::DrawnField(int field) const {
    return field >= 0 && static_cast<std::size_t>(field) < drawn_.size()
               ? drawn_[static_cast<std::size_t>(field)]
               : 0;
}

bool StatusFieldInPaint(const wxRegion& painting, const wxRect& field) {
    return painting.IsEmpty() || painting.Contains(field) != wxOutRegion;
}
