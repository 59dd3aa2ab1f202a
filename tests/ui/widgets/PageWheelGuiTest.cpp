// The mouse wheel over a list on a scrolling page: the list scrolls while it can, then the page does.
#include "ui/widgets/PageWheel.h"

#include "ui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>

namespace {

using QuorlinUiTest::Pump;

TEST(PageWheelRule, ScrollsFurtherOnlyTowardsWhatIsHidden) {
    struct Case {
        int position, thumb, range, rotation;
        bool further;
    };
    const Case cases[] = {
        {0, 10, 10, -120, false},                           // all of it shows
        {0, 10, 10, 120, false},   {0, 10, 30, 120, false}, // at the top, turned up
        {0, 10, 30, -120, true},                            // at the top, turned down
        {20, 10, 30, -120, false},                          // at the bottom, turned down
        {20, 10, 30, 120, true},   {5, 10, 30, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InspectorUi::CanScrollFurther(c.position, c.thumb, c.range, c.rotation), c.further)
            << c.position << " " << c.thumb << " " << c.range << " " << c.rotation;
}

class PageWheelGui : public QuorlinUiTest::HarnessTest {
protected:
    // A page taller than the harness with a short list at its top.
    void Build(int rows) {
        page = new wxScrolledWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
        page->SetScrollRate(0, 12);
        auto* content = new wxBoxSizer(wxVERTICAL);
        list = new wxListCtrl(page, wxID_ANY, wxDefaultPosition, wxSize(300, 150), wxLC_REPORT);
        list->InsertColumn(0, "Name");
        for (int i = 0; i < rows; ++i)
            list->InsertItem(i, wxString::Format("Row %d", i));
        content->Add(list, 0, wxEXPAND);
        content->AddSpacer(3000);
        page->SetSizer(content);
        sizer->Add(page, 1, wxEXPAND);
        panel->Layout();
        page->FitInside();
        Pump();
    }

    // One turn of the wheel down, over the list's items.
    void TurnDown() {
        wxWindow* items = list->GetChildren().empty() ? list : list->GetChildren().back();
        for (wxWindow* child : list->GetChildren())
            if (child->GetSize().y > items->GetSize().y)
                items = child;
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.SetEventObject(items);
        wheel.m_wheelRotation = -120;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        items->GetEventHandler()->ProcessEvent(wheel);
        Pump();
    }

    wxScrolledWindow* page = nullptr;
    wxListCtrl* list = nullptr;
};

TEST_F(PageWheelGui, AListThatShowsAllItsRowsPassesTheWheelToThePage) {
    Build(3);
    InspectorUi::PassWheelToPageAtEnds(list);
    ASSERT_EQ(page->GetViewStart().y, 0);
    TurnDown();
    EXPECT_GT(page->GetViewStart().y, 0) << "the wheel stayed with the list";
}

TEST_F(PageWheelGui, AListWithMoreBelowKeepsTheWheel) {
    Build(200);
    InspectorUi::PassWheelToPageAtEnds(list);
    TurnDown();
    EXPECT_EQ(page->GetViewStart().y, 0) << "the list has rows below to scroll to";
}

} // namespace
