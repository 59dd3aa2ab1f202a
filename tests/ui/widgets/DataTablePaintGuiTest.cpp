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
    // A table of a chemical's name, its amount (right-aligned) and notes, without a status line.
    DataTable* AddTable(const wxString& title) {
        DataTableOptions options;
        options.showStatus = false;
        auto* table = new DataTable(
            panel, title, {{"Chemical", false, ""}, {"Amount", true, ""}, {"Notes", false, ""}}, options);
        sizer->Add(table, 1, wxEXPAND);
        return table;
    }
    void ExpectOwnPaintLooksAsTheToolkits(DataTable* table, const std::string& name) {
        // Texts, a selection and a coloured row were drawn at all.
        OwnPaintGui::ExpectOwnPaintLooksAsTheToolkits({[table](bool own) { table->SetOwnPaint(own); },
                                                       [table] { return table->OwnPaints(); },
                                                       table->ListBody()},
                                                      "data-table-" + name, 12);
    }
};

TEST_F(DataTablePaintGui, ItsOwnPaintLooksAsTheToolkitsPaint) {
    DataTable* table = AddTable("Paint");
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

// A reading that changes a few cells draws those cells again, not their lines, and the lines look as if
// drawn whole: a number, two texts of one line with one between them, a line that takes a colour, the
// selected line, and all of it again scrolled to the right.
TEST_F(DataTablePaintGui, AReadingDrawsOnlyTheCellsItChanged) {
    DataTable* table = AddTable("Cells");
    std::vector<DataRow> current;
    for (std::uint64_t i = 0; i < 40; ++i)
        current.push_back(Row(i, {wxString::Format("Chemical %llu", static_cast<unsigned long long>(i)),
                                  wxString::Format("%.3f", 0.017 * static_cast<double>(i * i)),
                                  i % 3 == 0 ? "a longer note" : "short"}));
    table->SetRows(current, false);
    // Above the other paint test's window: ctest runs the two at once.
    frame->SetSize(1190, 60, 400, 340);
    frame->Layout();
    QuorlinUiTest::Pump();
    ASSERT_TRUE(table->SelectRowByKey(6, false));
    QuorlinUiTest::DrawPending();

    // Each change is new at every attempt: `n` counts them all.
    struct Case {
        const char* what;
        std::function<void(std::vector<DataRow>&, int n)> change;
        long cells;
    };
    const std::vector<Case> cases = {
        {"a number",
         [](std::vector<DataRow>& rows, int n) { rows[2].cells[1] = wxString::Format("%d.5", n); }, 1},
        {"two texts of a line",
         [](std::vector<DataRow>& rows, int n) {
             rows[4].cells[0] = wxString::Format("Renamed %d", n);
             rows[4].cells[2] = wxString::Format("note %d", n);
         },
         3},
        {"a colour",
         [](std::vector<DataRow>& rows, int n) {
             rows[5].colour = wxColour(200, 40, static_cast<unsigned char>(n));
         },
         3},
        // The current line whole, with its focus mark.
        {"the selected line",
         [](std::vector<DataRow>& rows, int n) { rows[6].cells[1] = wxString::Format("%d.25", n); }, 3},
        {"a line beside it",
         [](std::vector<DataRow>& rows, int n) { rows[7].cells[2] = wxString::Format("beside %d", n); }, 1},
    };
    int reading = 0;
    for (const bool scrolled : {false, true}) {
        if (scrolled) {
            table->GetList()->SetColumnWidth(0, 300);
            QuorlinUiTest::Pump();
            table->GetList()->Scroll(4, -1);
            ASSERT_GT(table->GetList()->GetScrollPos(wxHORIZONTAL), 0);
            QuorlinUiTest::DrawPending();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ExpectChangeLooksAsAWholePaint(
                {[table](bool own) { table->SetOwnPaint(own); }, [table] { return table->OwnPaints(); },
                 table->ListBody()},
                [&](int) {
                    c.change(current, ++reading);
                    table->SetRows(current, true);
                },
                [table] { return table->CellsDrawn(); }, c.cells,
                std::string("cells-") + (scrolled ? "scrolled-" : "") + std::to_string(&c - cases.data()));
        }
    }
}

} // namespace
