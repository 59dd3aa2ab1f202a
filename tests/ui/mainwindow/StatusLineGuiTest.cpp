// The status line draws only the fields whose text changed: the data age moves on ten times a second,
// and the other fields stay as they were drawn.
#include "ui/StatusLine.h"

#include "ui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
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

TEST_F(StatusLineGui, ANewDataAgeRedrawsOnlyItsField) {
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
    ASSERT_GE(line->DrawnFields(), 3);
    EXPECT_EQ(line->GetStatusText(2), "Tick 1200, 0.1 s ago");

    int drawn = line->DrawnFields();
    for (int round = 2; round < 12; ++round) {
        line->SetStatusText(wxString::Format("Tick 1200, 0.%d s ago", round % 10), 2);
        Draw();
    }
    const int ageOnly = line->DrawnFields() - drawn;
    EXPECT_GT(ageOnly, 0);
    EXPECT_LE(ageOnly, 10);

    // A change everywhere draws everything again.
    drawn = line->DrawnFields();
    line->Refresh();
    Draw();
    EXPECT_GE(line->DrawnFields() - drawn, 3);
}

} // namespace
