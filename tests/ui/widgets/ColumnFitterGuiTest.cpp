// The column fitter on a plain report list, as the Body, Senses and Diagnostics tabs use it.
#include "ui/widgets/ColumnFitter.h"

#include "ui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <memory>

namespace {

using InspectorUi::ColumnFitter;

class ColumnFitterGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        list = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
        list->AppendColumn("Name");
        list->AppendColumn("Value", wxLIST_FORMAT_RIGHT);
        sizer->Add(list, 1, wxEXPAND);
        panel->Layout();
        fitter = std::make_unique<ColumnFitter>(list);
    }
    void TearDown() override {
        fitter.reset();
        HarnessTest::TearDown();
    }
    void Fill(const std::vector<std::pair<wxString, wxString>>& items) {
        list->DeleteAllItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const long item = list->InsertItem(static_cast<long>(i), items[i].first);
            list->SetItem(item, 1, items[i].second);
        }
    }
    int TitleWidth(const wxString& title) {
        return list->GetTextExtent(title).GetWidth() + list->FromDIP(30);
    }
    int CellWidth(const wxString& text) { return list->GetTextExtent(text).GetWidth() + list->FromDIP(14); }

    wxListCtrl* list = nullptr;
    std::unique_ptr<ColumnFitter> fitter;
};

TEST_F(ColumnFitterGui, RefitNarrowsOnlyWhenTheFirstColumnOrCountChanged) {
    fitter->Refit();
    EXPECT_EQ(list->GetColumnWidth(0), TitleWidth("Name"));
    EXPECT_EQ(list->GetColumnWidth(1), TitleWidth("Value"));

    Fill({{"Glucose", "0.5"}, {"a long chemical name here", "123456789.123"}});
    fitter->Refit();
    EXPECT_EQ(list->GetColumnWidth(0), CellWidth("a long chemical name here"));
    EXPECT_EQ(list->GetColumnWidth(1), CellWidth("123456789.123"));

    // Only the second column changed: it may not shrink.
    Fill({{"Glucose", "0.5"}, {"a long chemical name here", "1"}});
    fitter->Refit();
    EXPECT_EQ(list->GetColumnWidth(1), CellWidth("123456789.123"));

    // The first column changed: both take their fitted widths.
    Fill({{"Glucose", "1"}});
    fitter->Refit();
    EXPECT_EQ(list->GetColumnWidth(0), std::max(TitleWidth("Name"), CellWidth("Glucose")));
    EXPECT_EQ(list->GetColumnWidth(1), TitleWidth("Value"));
}

TEST_F(ColumnFitterGui, ColumnsTheUserDraggedStayAsTheyAre) {
    wxListEvent drag(wxEVT_LIST_COL_END_DRAG, list->GetId());
    drag.SetEventObject(list);
    drag.m_col = 0;
    list->GetEventHandler()->ProcessEvent(drag);
    EXPECT_TRUE(fitter->IsUserSized(0));
    list->SetColumnWidth(0, 50);
    Fill({{"a long chemical name here", "123456789.123"}});
    fitter->Refit();
    EXPECT_EQ(list->GetColumnWidth(0), 50);
    EXPECT_EQ(list->GetColumnWidth(1), CellWidth("123456789.123"));
    EXPECT_FALSE(fitter->Fit({{"x"}, {"y"}}, true) && list->GetColumnWidth(0) != 50);
    EXPECT_EQ(list->GetColumnWidth(0), 50);
}

TEST_F(ColumnFitterGui, FitWithoutShrinkingNeverNarrows) {
    EXPECT_TRUE(fitter->Fit({{"a long chemical name here"}, {}}, true));
    const int wide = list->GetColumnWidth(0);
    EXPECT_FALSE(fitter->Fit({{"x"}, {}}, false));
    EXPECT_EQ(list->GetColumnWidth(0), wide);
    EXPECT_FALSE(fitter->Fit({{"a long chemical name here"}, {}}, true)); // nothing changes
    EXPECT_TRUE(fitter->Fit({{wxString('m', 300)}, {}}, true));
    EXPECT_EQ(list->GetColumnWidth(0), list->FromDIP(480));
}

// A table refreshed every reading fits the rows that changed and those in sight without leave to
// narrow; in a list short of room, where the columns give up title margin, a column whose widest text
// is out of sight for one reading kept its width all the same (a new width makes the list lay out
// and draw itself twice).
TEST_F(ColumnFitterGui, FitsOfSomeRowsInAListShortOfRoomKeepTheWidths) {
    list->AppendColumn("Unit");
    const wxString wide = "a long chemical name here";
    // A text a little wider than the title: the column asks for it plus the title margin when it has
    // room, and for the text alone when the list is short of room.
    const wxString number = "-0.0200";
    ASSERT_GT(CellWidth(number), CellWidth("Name"));
    ASSERT_LT(CellWidth(number), TitleWidth("Name"));
    list->SetSize(wxSize(CellWidth(wide), list->FromDIP(200)));
    fitter->Fit({{number}, {wide}, {}}, true);
    std::vector<int> widths;
    for (int c = 0; c < 3; ++c)
        widths.push_back(list->GetColumnWidth(c));
    ASSERT_EQ(widths[0], CellWidth(number));
    struct Reading {
        std::vector<std::vector<wxString>> samples;
    };
    for (const Reading& reading : std::vector<Reading>{{{{"0"}, {wide}, {}}},
                                                       {{{number}, {"short"}, {}}},
                                                       {{{}, {}, {}}},
                                                       {{{"0"}, {}, {}}},
                                                       {{{number}, {wide}, {}}}}) {
        EXPECT_FALSE(fitter->Fit(reading.samples, false));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(list->GetColumnWidth(c), widths[static_cast<std::size_t>(c)]) << "column " << c;
    }
    // Other content may narrow it to what that content asks.
    EXPECT_TRUE(fitter->Fit({{"0"}, {wide}, {}}, true));
    EXPECT_EQ(list->GetColumnWidth(0), CellWidth("Name"));
}

TEST_F(ColumnFitterGui, TextsAreMeasuredOncePerFont) {
    fitter->Fit({{"Glucose", "a long chemical name here"}, {"0.5"}}, true);
    const int first = fitter->Measured();
    EXPECT_EQ(first, 5); // two titles and three texts
    // A list refreshed with the same texts fits them without measuring them again.
    fitter->Fit({{"Glucose", "a long chemical name here"}, {"0.5"}}, true);
    EXPECT_EQ(fitter->Measured(), first);
    fitter->Fit({{"Glucose"}, {"0.75"}}, true);
    EXPECT_EQ(fitter->Measured(), first + 1);
    EXPECT_EQ(list->GetColumnWidth(1), std::max(TitleWidth("Value"), CellWidth("0.75")));

    // In another font every text is measured anew and the widths follow it.
    wxFont larger = list->GetFont();
    larger.SetPointSize(larger.GetPointSize() * 2);
    list->SetFont(larger);
    fitter->Fit({{"a long chemical name here"}, {}}, true);
    EXPECT_EQ(fitter->Measured(), first + 1 + 3);
    EXPECT_EQ(list->GetColumnWidth(0), CellWidth("a long chemical name here"));
}

} // namespace
