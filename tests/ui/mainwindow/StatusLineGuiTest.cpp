// The status line draws only the fields whose text changed: the data age moves on ten times a second,
// and the other fields stay as they were drawn.
#include "ui/StatusLine.h"

#include "ui/GuiTest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/utils.h>

namespace {

using QuorlinUiTest::Pump;

class StatusLineGui : public QuorlinUiTest::HarnessTest {};

// Lets the display draw what is waiting: GTK draws on its frame clock, not at once.
void Draw() {
    for (int i = 0; i < 10; ++i) {
        Pump(2);
        wxMilliSleep(10);
    }
}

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
    Draw();
    const int nameBefore = line->DrawnField(0);
    const int ageBefore = line->DrawnField(2);
    for (int round = 2; round < 12; ++round) {
        line->SetStatusText(wxString::Format("Tick 1200, 0.%d s ago", round % 10), 2);
        Draw();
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

} // namespace
