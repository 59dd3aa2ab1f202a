// A data table paints its list's lines itself, measuring each text once, and they look on the screen as
// the toolkit's list draws them: selected and coloured rows, right-aligned columns and shortened texts,
// in the light and the dark theme.
#include "ui/widgets/DataTable.h"

#include "ui/GuiTest.h"
#include "ui/Screenshot.h"
#include "ui/theme/Appearance.h"
#include "ui/theme/ControlStyle.h"
#include "ui/theme/Palette.h"
#include "ui/theme/PanelTheme.h"
#include "ui/widgets/ToolkitLook.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>
#include <wx/image.h>
#include <wx/imagpng.h>

namespace {

using namespace InspectorUi;

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

int DistinctColours(const wxImage& image) {
    std::set<unsigned> colours;
    const unsigned char* data = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
        colours.insert(data[3 * i] << 16 | data[3 * i + 1] << 8 | data[3 * i + 2]);
    return static_cast<int>(colours.size());
}

DataRow Row(std::uint64_t key, std::vector<wxString> cells) {
    DataRow row;
    row.key = key;
    row.cells = std::move(cells);
    return row;
}

class DataTablePaintGui : public QuorlinUiTest::HarnessTest {
protected:
    void TearDown() override {
        Theme::ApplyAppearance(Theme::kAppearanceSystem);
        Theme::SetDark(false);
        Theme::ApplyControlStyle();
        HarnessTest::TearDown();
    }

    void UseTheme(bool dark) {
        Theme::ApplyAppearance(dark ? Theme::kAppearanceDark : Theme::kAppearanceLight);
        Theme::SetDark(dark);
        Theme::ApplyControlStyle();
        ForgetToolkitLooks();
        ApplyPanelTheme(panel);
        QuorlinUiTest::Pump();
    }

    // The list's picture on the screen, painted by the table or by the toolkit.
    wxImage Shot(DataTable* table, bool own, const std::string& file) {
        table->SetOwnPaint(own);
        frame->Raise();
        const int before = table->OwnPaints();
        table->ListBody()->Refresh(false);
        QuorlinUiTest::DrawPending();
        EXPECT_EQ(table->OwnPaints() > before, own);
        EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(table->ListBody(), file));
        return wxImage(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
    }

    // Other tests' windows share the display and may cover the list for a moment: a picture spoilt so
    // is taken again, a difference the table's paint makes stays (and its pictures are kept).
    void ExpectOwnPaintLooksAsTheToolkits(DataTable* table, const std::string& name) {
        const std::string stem = testing::TempDir() + "/data-table-" + std::to_string(getpid()) + "-" + name;
        const std::string toolkitFile = stem + "-toolkit.png", ownFile = stem + "-own.png";
        wxImage toolkit, own;
        bool same = false;
        for (int attempt = 0; attempt < 6 && !same; ++attempt) {
            toolkit = Shot(table, false, toolkitFile);
            own = Shot(table, true, ownFile);
            ASSERT_TRUE(toolkit.IsOk());
            ASSERT_TRUE(own.IsOk());
            same = SamePixels(own, toolkit);
        }
        EXPECT_TRUE(same) << name << ": " << ownFile << " and " << toolkitFile;
        if (same) {
            std::remove(toolkitFile.c_str());
            std::remove(ownFile.c_str());
        }
        // Texts, a selection and a coloured row were drawn at all.
        EXPECT_GT(DistinctColours(own), 12) << name;
    }
};

TEST_F(DataTablePaintGui, ItsOwnPaintLooksAsTheToolkitsPaint) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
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
