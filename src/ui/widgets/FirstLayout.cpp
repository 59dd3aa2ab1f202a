#include "ui/widgets/FirstLayout.h"

#include <wx/bookctrl.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include <algorithm>

namespace InspectorUi {

namespace {

// The area of a notebook's page: the notebook less its tabs.
wxSize PageArea(wxBookCtrlBase* book) {
    const wxSize probe(200, 200);
    return book->GetClientSize() - (book->CalcSizeFromPage(probe) - probe);
}

// The pages below root that their notebooks have not given a size, each laid out at its notebook's.
void LayOutPagesBelow(wxWindow* root) {
    for (wxWindow* child : root->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) {
            const wxSize area = PageArea(book);
            for (std::size_t i = 0; i < book->GetPageCount(); ++i)
                LayOutPageAt(book->GetPage(i), area);
        } else {
            LayOutPagesBelow(child);
        }
    }
}

} // namespace

void LayOutPageAt(wxWindow* page, wxSize area) {
    if (page == nullptr)
        return;
    const wxSize size = page->GetSize();
    if (wxSizer* sizer = page->GetSizer(); sizer != nullptr && (size.x < area.x || size.y < area.y)) {
        const wxSize least = sizer->GetMinSize();
        sizer->SetDimension(wxPoint(0, 0),
                            wxSize(std::max({size.x, area.x, least.x}), std::max({size.y, area.y, least.y})));
    }
    LayOutPagesBelow(page);
}

void LayOutAgain(wxWindow* window) {
    if (window == nullptr)
        return;
    wxSizer* sizer = window->GetSizer();
    auto* book = dynamic_cast<wxBookCtrlBase*>(window->GetParent());
    if (sizer == nullptr) {
        window->Layout();
        return;
    }
    // A window with its least size, or a page with its notebook's page area (a page that scrolls can
    // be smaller than its content), has been given a size and lays itself out as usual.
    const wxSize size = window->GetSize();
    const wxSize least = sizer->GetMinSize();
    const wxSize area = book != nullptr ? PageArea(book) : size;
    if ((size.x >= least.x && size.y >= least.y) ||
        (book != nullptr && size.x >= area.x && size.y >= area.y)) {
        window->Layout();
        return;
    }
    sizer->SetDimension(wxPoint(0, 0),
                        wxSize(std::max({size.x, area.x, least.x}), std::max({size.y, area.y, least.y})));
    LayOutPagesBelow(window);
}

} // namespace InspectorUi
