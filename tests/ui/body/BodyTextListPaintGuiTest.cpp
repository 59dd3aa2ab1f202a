// The Body tab's lists draw their rows themselves, measuring each text once, and they look on the
// screen as the toolkit's list draws them: a selected row, right-aligned columns and shortened texts,
// in the light and the dark theme, focused or not, scrolled or not.
#include "ui/tabs/body/BodyLists.h"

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

class BodyTextListPaintGui : public QuorlinUiTest::HarnessTest {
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
        InspectorUi::ForgetToolkitLooks();
        ApplyPanelTheme(panel);
        QuorlinUiTest::Pump();
    }

    // The rows' picture on the screen, painted by the list itself or by the toolkit.
    wxImage Shot(Body::TextList* list, bool own, const std::string& file) {
        list->SetOwnPaint(own);
        frame->Raise();
        const int before = list->OwnPaints();
        list->RowsWindow()->Refresh(false);
        QuorlinUiTest::DrawPending();
        EXPECT_EQ(list->OwnPaints() > before, own);
        EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(list->RowsWindow(), file));
        return wxImage(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
    }

    // Other tests' windows share the display and may cover the list for a moment: a picture spoilt so
    // is taken again, a difference the list's paint makes stays (and its pictures are kept).
    void ExpectOwnPaintLooksAsTheToolkits(Body::TextList* list, const std::string& name) {
        const std::string stem = testing::TempDir() + "/body-list-" + std::to_string(getpid()) + "-" + name;
        const std::string toolkitFile = stem + "-toolkit.png", ownFile = stem + "-own.png";
        wxImage toolkit, own;
        bool same = false;
        for (int attempt = 0; attempt < 6 && !same; ++attempt) {
            toolkit = Shot(list, false, toolkitFile);
            own = Shot(list, true, ownFile);
            ASSERT_TRUE(toolkit.IsOk());
            ASSERT_TRUE(own.IsOk());
            same = SamePixels(own, toolkit);
        }
        EXPECT_TRUE(same) << name << ": " << ownFile << " and " << toolkitFile;
        if (same) {
            std::remove(toolkitFile.c_str());
            std::remove(ownFile.c_str());
        }
        // Texts and a selection were drawn at all.
        EXPECT_GT(DistinctColours(own), 8) << name;
    }
};

TEST_F(BodyTextListPaintGui, ItsOwnPaintLooksAsTheToolkitsPaint) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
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
