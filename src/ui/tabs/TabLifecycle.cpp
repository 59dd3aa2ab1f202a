/*
 * Decides when a tab's render callback runs. New snapshots and state changes go through
 * RequestRender, which either draws at once or sets the pending flag. The show, page change and
 * frame show handlers later redeem that flag, and Render clears it, so several changes made while
 * hidden cost one drawing.
 */
#include "ui/tabs/TabLifecycle.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/theme/Palette.h"
#include "ui/theme/PanelTheme.h"

#include <wx/aui/auibook.h>
#include <wx/bookctrl.h>
#include <wx/window.h>

#include <utility>

namespace Tabs {

namespace {

wxBookCtrlBase* EnclosingBook(wxWindow* window) {
    for (wxWindow* parent = window->GetParent(); parent != nullptr; parent = parent->GetParent()) {
        // The nearest book wins, so with nested notebooks the tab follows the one that directly
        // holds it. The search ends at the top-level window, because a dialog's parent belongs to
        // another window.
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(parent))
            return book;
        if (parent->IsTopLevel())
            break;
    }
    return nullptr;
}

} // namespace

TabLifecycle::TabLifecycle(wxWindow* tab, LifecycleOptions options, std::function<void()> render)
    : tab_(tab), options_(options), render_(std::move(render)) {
    tab_->Bind(wxEVT_SHOW, &TabLifecycle::OnShow, this);
    book_ = EnclosingBook(tab_);
    if (book_ != nullptr) {
        book_->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &TabLifecycle::OnPageChanged, this);
        book_->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &TabLifecycle::OnPageChanged, this);
    }
    frame_ = wxGetTopLevelParent(tab_);
    // A tab that is itself top-level already has OnShow bound; null here avoids a second binding
    // to the same event.
    if (frame_ == tab_)
        frame_ = nullptr;
    if (frame_ != nullptr)
        frame_->Bind(wxEVT_SHOW, &TabLifecycle::OnFrameShow, this);
}

// Each Unbind repeats its Bind's event, method and object, which is how wxWidgets finds the
// handler. Left bound, the notebook or frame would call into a destroyed object. Both pointers are
// used here, so these windows must still exist.
TabLifecycle::~TabLifecycle() {
    tab_->Unbind(wxEVT_SHOW, &TabLifecycle::OnShow, this);
    if (book_ != nullptr) {
        book_->Unbind(wxEVT_BOOKCTRL_PAGE_CHANGED, &TabLifecycle::OnPageChanged, this);
        book_->Unbind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &TabLifecycle::OnPageChanged, this);
    }
    if (frame_ != nullptr)
        frame_->Unbind(wxEVT_SHOW, &TabLifecycle::OnFrameShow, this);
}

void TabLifecycle::SetSnapshot(std::shared_ptr<const EngineSnapshot> next) {
    // A pending render must get past this shortcut: the same snapshot handed over again can then
    // be drawn if the tab has come on screen meanwhile.
    if (options_.skipSameSnapshot && next == snapshot_ && !pending_)
        return;
    snapshot_ = std::move(next);
    RequestRender();
}

void TabLifecycle::RequestRender() {
    if (MayRender())
        Render();
    else
        pending_ = true;
}

void TabLifecycle::Render() {
    // Cleared before the callback, so that a RenderWhenShown call made during the drawing stays in
    // force for the next showing.
    pending_ = false;
    if (render_)
        render_();
}

bool TabLifecycle::MayRender() const {
    return options_.rendering == Rendering::EverySnapshot || tab_->IsShownOnScreen();
}

void TabLifecycle::RenderIfPending() {
    if (pending_ && tab_->IsShownOnScreen())
        Render();
}

void TabLifecycle::ApplyTheme() {
    if (options_.themeWalk == ThemeWalk::WholeTree) {
        ApplyPanelTheme(tab_);
    } else {
        const Theme::Palette& palette = Theme::CurrentPalette();
        const wxColour background = palette.Colour(Theme::Role::WindowBackground);
        const wxColour text = palette.Colour(Theme::Role::Text);
        tab_->SetBackgroundColour(background);
        tab_->SetForegroundColour(text);
        for (wxWindow* child : tab_->GetChildren()) {
            child->SetBackgroundColour(background);
            child->SetForegroundColour(text);
        }
    }
    tab_->Refresh(true);
}

void TabLifecycle::OnShow(wxShowEvent& event) {
    if (event.IsShown() && pending_)
        Render();
    event.Skip();
}

void TabLifecycle::OnFrameShow(wxShowEvent& event) {
    // Skip lets the event reach the window's other handlers too; without it this listener would
    // swallow it.
    event.Skip();
    if (event.IsShown() && event.GetEventObject() == frame_)
        RenderIfPending();
}

void TabLifecycle::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    if (event.GetEventObject() == book_)
        RenderIfPending();
}

} // namespace Tabs
