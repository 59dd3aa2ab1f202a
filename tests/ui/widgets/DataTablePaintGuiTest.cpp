// A data table paints its list's lines itself, measuring each text once, and they look on the screen as
// the toolkit's list draws them: selected and coloured rows, right-aligned columns and shortened texts,
// in the light and the dark theme.
#include "ui/widgets/DataTable.h"

#include "ui/GuiTest.h"
#include "ui/OwnPaintGui.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace InspectorUi;

DataRow Row(std::uint64_t key, std::vector<wxString> cells) {
    DataRow row;
    row.key = key;
    row.cells = std::move(cells);
    return row;
}

class DataTablePaintGui : public QuorlinUiTest::OwnPaintGui {
protected:
    void ExpectOwnPaintLooksAsTheToolkits(DataTable* table, const std::string& name) {
        // Texts, a selection and a coloured row were drawn at all.
        OwnPaintGui::ExpectOwnPaintLooksAsTheToolkits({[table](bool own) { table->SetOwnPaint(own); },
                                                       [table] { return table->OwnPaints(); },
                                                       table->ListBody()},
                                                      "data-table-" + name, 12);
    }
};

TEST_F(DataTablePaintGui, ItsOwnPaintLooksAsTheToolkitsPaint) {
    DataTableOptions options;
    options.showStatus = false;
    auto* table = new DataTable(
        panel, "Paint", {{"Chemical", false, ""}, {"Amount", true, ""}, {"Notes", false, ""}}, options);
    sizer->Add(table, 1, wxEXPAND);
    std::vector<DataRow> rows;
    for (std::uint64_t i = 0; i < 30; ++i) {
        rows.push_back(
            Row(i, {wxString::Format("Chemical %llu", static_cast<unsigned long long>(i)),
                    wxString::Format("%.3f", 0.017 * static_cast<double>(i * i)),
                    i % 4 == 0 ? "a note far too long for the narrow column it stands in" : "short"}));
    }
    rows[2].colour = wxColour(200, 40, 40);
    rows[5].colour = wxColour(40, 160, 40);
    rows[6].cells[1] = "";
    rows[7].cells[0] = "two\nlines";
    table->SetRows(rows, false);
    // Beyond the right and lower edges of the windows other tests open at the screen's corner (up to
    // 1180 x 840) and above the status line's test window.
    frame->SetSize(1190, 420, 400, 340);
    frame->Layout();
    QuorlinUiTest::Pump();
    // Narrow enough that the long notes are shortened with an ellipsis, and an amount too.
    table->GetList()->SetColumnWidth(2, 90);
    table->GetList()->SetColumnWidth(1, 44);
    ASSERT_TRUE(table->SelectRowByKey(3, false));
    QuorlinUiTest::DrawPending();

    for (const bool dark : {false, true}) {
        UseTheme(dark);
        const std::string theme = dark ? "dark" : "light";
        ExpectOwnPaintLooksAsTheToolkits(table, theme);
        // The selected row with the focus in the list: the toolkit draws it in its focused colours.
        table->GetList()->SetFocus();
        QuorlinUiTest::Pump();
        ExpectOwnPaintLooksAsTheToolkits(table, theme + "-focused");
        // The current line without the selection: only the toolkit's focus mark shows it.
        table->GetList()->SetItemState(3, wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        ExpectOwnPaintLooksAsTheToolkits(table, theme + "-current");
        ASSERT_TRUE(table->SelectRowByKey(3, false));
        panel->SetFocus();
        QuorlinUiTest::Pump();
    }

    // Wider than the list and scrolled down and to the right: the lines and texts keep their places.
    UseTheme(false);
    table->GetList()->SetColumnWidth(0, 340);
    QuorlinUiTest::Pump();
    table->GetList()->EnsureVisible(29);
    table->GetList()->Scroll(3, -1);
    EXPECT_GT(table->GetList()->GetScrollPos(wxHORIZONTAL), 0);
    QuorlinUiTest::Pump();
    ExpectOwnPaintLooksAsTheToolkits(table, "scrolled");
}

} // namespace
