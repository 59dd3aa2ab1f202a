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
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(parent))
            return book;
        if (parent->IsTopLevel())
            break;
    }
    return nullptr;
}

} // namespace

TabLifecycle::TabLifecycle(wxWindow* tab_, LifecycleOptions options_, std::function<void()> render_)
    : tab(tab_), options(options_), render(std::move(render_)) {
    tab->Bind(wxEVT_SHOW, &TabLifecycle::OnShow, this);
    book = EnclosingBook(tab);
    if (book != nullptr) {
        book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &TabLifecycle::OnPageChanged, this);
        book->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &TabLifecycle::OnPageChanged, this);
    }
    frame = wxGetTopLevelParent(tab);
    if (frame == tab)
        frame = nullptr;
    if (frame != nullptr)
        frame->Bind(wxEVT_SHOW, &TabLifecycle::OnFrameShow, this);
}

TabLifecycle::~TabLifecycle() {
    tab->Unbind(wxEVT_SHOW, &TabLifecycle::OnShow, this);
    if (book != nullptr) {
        book->Unbind(wxEVT_BOOKCTRL_PAGE_CHANGED, &TabLifecycle::OnPageChanged, this);
        book->Unbind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &TabLifecycle::OnPageChanged, this);
    }
    if (frame != nullptr)
        frame->Unbind(wxEVT_SHOW, &TabLifecycle::OnFrameShow, this);
}

void TabLifecycle::SetSnapshot(std::shared_ptr<const EngineSnapshot> next) {
    if (options.skipSameSnapshot && next == snapshot && !pending)
        return;
    snapshot = std::move(next);
    RequestRender();
}

void TabLifecycle::RequestRender() {
    if (MayRender())
        Render();
    else
        pending = true;
}

void TabLifecycle::Render() {
    pending = false;
    if (render)
        render();
}

bool TabLifecycle::MayRender() const {
    return options.rendering == Rendering::EverySnapshot || tab->IsShownOnScreen();
}

void TabLifecycle::RenderIfPending() {
    if (pending && tab->IsShownOnScreen())
        Render();
}

void TabLifecycle::ApplyTheme() {
    if (options.themeWalk == ThemeWalk::WholeTree) {
        ApplyPanelTheme(tab);
    } else {
        const Theme::Palette& palette = Theme::CurrentPalette();
        const wxColour background = palette.Colour(Theme::Role::WindowBackground);
        const wxColour text = palette.Colour(Theme::Role::Text);
        tab->SetBackgroundColour(background);
        tab->SetForegroundColour(text);
        for (wxWindow* child : tab->GetChildren()) {
            child->SetBackgroundColour(background);
            child->SetForegroundColour(text);
        }
    }
    tab->Refresh(true);
}

void TabLifecycle::OnShow(wxShowEvent& event) {
    if (event.IsShown() && pending)
        Render();
    event.Skip();
}

void TabLifecycle::OnFrameShow(wxShowEvent& event) {
    event.Skip();
    if (event.IsShown() && event.GetEventObject() == frame)
        RenderIfPending();
}

void TabLifecycle::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    if (event.GetEventObject() == book)
        RenderIfPending();
}

} // namespace Tabs
