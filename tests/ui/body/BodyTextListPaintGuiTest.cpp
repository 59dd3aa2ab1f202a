// The Body tab's lists draw their rows themselves, measuring each text once, and they look on the
// screen as the toolkit's list draws them: a selected row, right-aligned columns and shortened texts,
// in the light and the dark theme, focused or not, scrolled or not.
#include "ui/tabs/body/BodyLists.h"

#include "ui/GuiTest.h"
#include "ui/OwnPaintGui.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class BodyTextListPaintGui : public QuorlinUiTest::OwnPaintGui {
protected:
    void ExpectOwnPaintLooksAsTheToolkits(Body::TextList* list, const std::string& name) {
        OwnPaintGui::ExpectOwnPaintLooksAsTheToolkits({[list](bool own) { list->SetOwnPaint(own); },
                                                       [list] { return list->OwnPaints(); },
                                                       list->RowsWindow()},
                                                      "body-list-" + name, 8);
    }
};

TEST_F(BodyTextListPaintGui, ItsOwnPaintLooksAsTheToolkitsPaint) {
    auto* list = new Body::TextList(panel, "Paint");
    list->AppendColumn("Index");
    list->AppendColumn("Name");
    list->AppendColumn("Concentration", wxLIST_FORMAT_RIGHT);
    sizer->Add(list, 1, wxEXPAND);
    list->SetRowCount(30);
    for (long row = 0; row < 30; ++row) {
        list->SetCell(row, 0, wxString::Format("%ld", row * 7));
        list->SetCell(row, 1, row % 4 == 0 ? "A chemical name far too long for its column" : "Glycogen");
        list->SetCell(row, 2, wxString::Format("%.6g", 0.0173 * static_cast<double>(row * row)));
    }
    list->SetCell(6, 2, "");
    list->SetCell(7, 1, "two\nlines");
    // Beyond the right and lower edges of the windows other tests open at the screen's corner (up to
    // 1180 x 840), and below the data tables' own picture test.
    frame->SetSize(1190, 780, 400, 340);
    frame->Layout();
    QuorlinUiTest::Pump();
    // Narrow enough that the long names are shortened with an ellipsis, and a concentration too.
    list->SetColumnWidth(1, 110);
    list->SetColumnWidth(2, 52);
    list->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    QuorlinUiTest::DrawPending();

    for (const bool dark : {false, true}) {
        UseTheme(dark);
        const std::string theme = dark ? "dark" : "light";
        ExpectOwnPaintLooksAsTheToolkits(list, theme);
        list->SetFocus();
        QuorlinUiTest::Pump();
        ExpectOwnPaintLooksAsTheToolkits(list, theme + "-focused");
        panel->SetFocus();
        QuorlinUiTest::Pump();
    }

    // Scrolled down and to the right: the lines and texts keep their places.
    UseTheme(false);
    list->EnsureVisible(29);
    list->ScrollList(40, 0);
    QuorlinUiTest::Pump();
    ExpectOwnPaintLooksAsTheToolkits(list, "scrolled");
}

} // namespace
