// The status line draws only the fields whose text changed: the data age moves on ten times a second,
// and the other fields stay as they were drawn.
#include "ui/StatusLine.h"

#include "ui/GuiTest.h"
#include "ui/Screenshot.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/utils.h>

namespace {

class StatusLineGui : public QuorlinUiTest::HarnessTest {};

TEST(StatusLine, APaintDrawsTheFieldsItsAreaMeets) {
    const wxRect name(2, 2, 300, 20), connection(304, 2, 200, 20), age(506, 2, 240, 20);
    const wxRegion ageOnly(age);
    EXPECT_FALSE(StatusFieldInPaint(ageOnly, name));
    EXPECT_FALSE(StatusFieldInPaint(ageOnly, connection));
    EXPECT_TRUE(StatusFieldInPaint(ageOnly, age));
    EXPECT_TRUE(StatusFieldInPaint(wxRegion(wxRect(300, 0, 10, 24)), name));
    EXPECT_TRUE(StatusFieldInPaint(wxRegion(wxRect(300, 0, 10, 24)), connection));
    for (const wxRect& field : {name, connection, age})
        EXPECT_TRUE(StatusFieldInPaint(wxRegion(), field));
}

// On the display: the age moving on draws its own field more often than the others. Other tests' windows
// share the display and may uncover the whole line now and then, which draws every field.
TEST_F(StatusLineGui, ANewDataAgeRedrawsItsFieldAlone) {
    auto* line = new StatusLine(frame, "Status line");
    frame->SetStatusBar(line);
    line->SetFieldsCount(3);
    const int widths[3] = {-1, 200, 240};
    line->SetStatusWidths(3, widths);
    line->SetStatusText("Alba in Capillata", 0);
    line->SetStatusText("Docking Station connected", 1);
    line->SetStatusText("Tick 1200, 0.1 s ago", 2);
    frame->Layout();
    frame->Refresh();
    QuorlinUiTest::DrawPending();
    const int nameBefore = line->DrawnField(0);
    const int ageBefore = line->DrawnField(2);
    for (int round = 2; round < 12; ++round) {
        line->SetStatusText(wxString::Format("Tick 1200, 0.%d s ago", round % 10), 2);
        QuorlinUiTest::DrawPending();
    }
    EXPECT_EQ(line->GetStatusText(2), "Tick 1200, 0.1 s ago");
    EXPECT_GT(line->DrawnField(2) - ageBefore, line->DrawnField(0) - nameBefore);
}

// A status line whose field drawing a test can call into a bitmap, its own and the toolkit's.
class DrawingLine : public StatusLine {
public:
    using StatusLine::StatusLine;

    wxImage Drawn(const wxRect& rect, int field, bool toolkit) {
        wxBitmap bitmap(rect.GetRight() + 8, rect.GetBottom() + 8, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetFont(GetFont());
            dc.SetTextForeground(*wxBLACK);
            const int textHeight = dc.GetCharHeight();
            if (toolkit)
                wxStatusBar::DrawFieldText(dc, rect, field, textHeight);
            else
                DrawFieldText(dc, rect, field, textHeight);
        }
        return bitmap.ConvertToImage();
    }
};

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// A text whose width the line was told is drawn where and as the toolkit draws it, without measuring it
// again; one that does not fit, or that the width was not told for, is left to the toolkit.
TEST_F(StatusLineGui, AFieldTextOfKnownWidthIsDrawnAsTheToolkitDrawsIt) {
    auto* line = new DrawingLine(panel, "Drawing line");
    line->SetFieldsCount(3);
    const wxString age = "Tick 1200, 0.1 s ago";
    line->SetStatusText(age, 1);
    const int width = line->GetTextExtent(age).x;
    const wxRect roomy(10, 2, width + 16, 20);

    line->SetKnownWidth(1, age, width);
    const wxImage own = line->Drawn(roomy, 1, false);
    EXPECT_EQ(line->DrawnKnown(), 1);
    const wxImage toolkit = line->Drawn(roomy, 1, true);
    EXPECT_TRUE(SamePixels(own, toolkit));
    // Something was drawn at all.
    EXPECT_FALSE(SamePixels(own, line->Drawn(wxRect(10, 2, 1, 20), 1, true)));

    // Too narrow: the toolkit shortens it.
    const wxRect narrow(10, 2, width / 2, 20);
    const wxImage cut = line->Drawn(narrow, 1, false);
    EXPECT_EQ(line->DrawnKnown(), 1);
    EXPECT_TRUE(SamePixels(cut, line->Drawn(narrow, 1, true)));

    // Another text than the one whose width it was told.
    line->SetStatusText("Tick 1201, 0.2 s ago", 1);
    line->Drawn(roomy, 1, false);
    EXPECT_EQ(line->DrawnKnown(), 1);
}

// The line paints itself, size grip and all, keeping its font's line height rather than measuring it at
// each paint: on the screen it looks as the toolkit's own paint of the same line.
TEST_F(StatusLineGui, ItsOwnPaintLooksAsTheToolkitsPaint) {
    auto* line = new StatusLine(frame, "Status line");
    frame->SetStatusBar(line);
    line->SetFieldsCount(3);
    const int widths[3] = {-1, 110, 150};
    line->SetStatusWidths(3, widths);
    line->SetStatusText("Alba", 0);
    line->SetStatusText("DS connected", 1);
    line->SetStatusText("Tick 1200, 0.1 s", 2);
    // Beyond the right and lower edges of the windows other tests open at the screen's corner.
    frame->SetSize(1190, 900, 400, 200);
    frame->Layout();
    QuorlinUiTest::DrawPending();

    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    const std::string folder = testing::TempDir();
    const auto shot = [&](bool own, const std::string& name) {
        line->SetOwnPaint(own);
        frame->Raise();
        const int before = line->OwnPaints();
        line->Refresh();
        QuorlinUiTest::DrawPending();
        EXPECT_EQ(line->OwnPaints() > before, own);
        const std::string file = folder + "/status-line-" + std::to_string(getpid()) + "-" + name + ".png";
        EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(line, file));
        wxImage image(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
        std::remove(file.c_str());
        return image;
    };
    // Other tests' windows share the display and may cover the line for a moment: a picture spoilt so
    // is taken again, a difference the line's paint makes stays.
    wxImage toolkit, own;
    bool same = false;
    for (int attempt = 0; attempt < 6 && !same; ++attempt) {
        toolkit = shot(false, "toolkit");
        own = shot(true, "own");
        ASSERT_TRUE(toolkit.IsOk());
        ASSERT_TRUE(own.IsOk());
        same = SamePixels(own, toolkit);
    }
    EXPECT_TRUE(same);
    // The grip is drawn where the toolkit draws it: the line's corner is not its plain background.
    const wxImage corner = own.GetSubImage(wxRect(own.GetWidth() - 12, own.GetHeight() - 12, 10, 10));
    const wxImage plain = own.GetSubImage(wxRect(own.GetWidth() - 60, own.GetHeight() - 12, 10, 10));
    EXPECT_FALSE(SamePixels(corner, plain));
}

} // namespace
