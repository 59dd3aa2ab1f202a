// The program's own controls ask the toolkit for their default look once, not at each paint: the
// status line repaints ten times a second, and each ask builds a GTK widget to read its style. What they
// remember is what the toolkit would have answered, and a changed look is asked for again.
#include "ui/StatusLine.h"
#include "ui/tabs/body/BodyLists.h"
#include "ui/tabs/brain/Legend.h"
#include "ui/tabs/overview/DriveRow.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/ToolkitLook.h"
#include "ui/widgets/WrappedText.h"

#include "ui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Adds nothing to the harness, whose frame, panel and sizer the test uses; it gives the tests
// their suite name.
class ToolkitLookGui : public QuorlinUiTest::HarnessTest {};

// One kind of control: how to make it, how to give it new content (round by round), and what its
// toolkit base class answers for its look.
struct Kind {
    std::string name;
    // Gets both possible parents, since a status bar belongs to the frame and the other controls
    // to the panel.
    std::function<wxWindow*(wxFrame* frame, wxWindow* parent)> make;
    std::function<void(wxWindow* window, int round)> change;
    // Names the base class in the call, which switches off virtual dispatch, so the answer comes
    // from wx and not from an override in the control.
    std::function<wxVisualAttributes(wxWindow* window)> toolkit;
};

// The status line must stay first: the test casts windows[0] to StatusLine.
std::vector<Kind> Kinds() {
    return {
        {"status line",
         [](wxFrame* frame, wxWindow*) -> wxWindow* {
             auto* line = new StatusLine(frame, "Status line");
             // Two fields are needed because the change function writes to field 1, the second
             // one.
             line->SetFieldsCount(2);
             frame->SetStatusBar(line);
             return line;
         },
         [](wxWindow* w, int round) {
             // Round 4 gives "Tick 1204, 0.4 s ago", the text the test looks for at the end. The
             // tenths take one digit, so rounds should stay below 10.
             static_cast<StatusLine*>(w)->SetStatusText(
                 wxString::Format("Tick 12%02d, 0.%d s ago", round, round), 1);
         },
         [](wxWindow* w) { return static_cast<StatusLine*>(w)->wxStatusBar::GetDefaultAttributes(); }},
        {"fact text",
         [](wxFrame*, wxWindow* parent) -> wxWindow* {
             return new InspectorUi::FactText(parent, {{"Age", "0 s"}, {"Tick", "1200"}});
         },
         [](wxWindow* w, int round) {
             // Round 0 gives the same facts the control was made with, so its first paint rests on
             // the frame's Refresh and not on a change of content.
             static_cast<InspectorUi::FactText*>(w)->SetFacts(
                 {{"Age", wxString::Format("%d s", round)}, {"Tick", "1200"}});
         },
         [](wxWindow* w) {
             return static_cast<InspectorUi::FactText*>(w)->wxControl::GetDefaultAttributes();
         }},
        {"wrapped text",
         [](wxFrame*, wxWindow* parent) -> wxWindow* {
             return new InspectorUi::WrappedText(parent, "A note that wraps");
         },
         [](wxWindow* w, int round) {
             static_cast<InspectorUi::WrappedText*>(w)->SetText(wxString::Format("A note, round %d", round));
         },
         [](wxWindow* w) {
             return static_cast<InspectorUi::WrappedText*>(w)->wxControl::GetDefaultAttributes();
         }},
        {"drive row", [](wxFrame*, wxWindow* parent) -> wxWindow* { return new Overview::DriveRow(parent); },
         [](wxWindow* w, int round) {
             // Round 0 gives 0.3 and "30.0%", round 4 gives 0.5 and "50.0%".
             const float level = 0.3f + 0.05f * static_cast<float>(round);
             static_cast<Overview::DriveRow*>(w)->SetContent(
                 "Pain", level, wxString::Format("%.1f%%", level * 100), {0.3f, level});
         },
         [](wxWindow* w) { return static_cast<Overview::DriveRow*>(w)->wxControl::GetDefaultAttributes(); }},
        {"legend",
         [](wxFrame*, wxWindow* parent) -> wxWindow* {
             return new BrainView::Legend(parent, BrainView::LegendPart::Scale);
         },
         [](wxWindow* w, int round) {
             // Only the hint differs between rounds; both flags stay as they are.
             static_cast<BrainView::Legend*>(w)->SetState(true, false, wxString::Format("Hint %d", round));
         },
         [](wxWindow* w) { return static_cast<BrainView::Legend*>(w)->wxControl::GetDefaultAttributes(); }},
        {"body list",
         [](wxFrame*, wxWindow* parent) -> wxWindow* {
             auto* list = new Body::TextList(parent, "Body list");
             list->AppendColumn("Chemical");
             list->AppendColumn("Level");
             // The columns and rows are set up before any cell is filled; the change function
             // later writes to row 0, column 1.
             list->SetRowCount(3);
             list->SetCell(0, 0, "Glycogen");
             return list;
         },
         [](wxWindow* w, int round) {
             static_cast<Body::TextList*>(w)->SetCell(0, 1, wxString::Format("0.%03d", round));
         },
         [](wxWindow* w) { return static_cast<Body::TextList*>(w)->wxListCtrl::GetDefaultAttributes(); }},
    };
}

// Compares the three parts of wxVisualAttributes, so a remembered font that has gone stale fails
// just as a colour does.
void ExpectSameLook(const wxVisualAttributes& remembered, const wxVisualAttributes& toolkit) {
    EXPECT_EQ(remembered.colFg, toolkit.colFg);
    EXPECT_EQ(remembered.colBg, toolkit.colBg);
    EXPECT_EQ(remembered.font, toolkit.font);
}

TEST_F(ToolkitLookGui, RepaintsOfTheProgramsControlsAskTheToolkitForTheirLookOnce) {
    const std::vector<Kind> kinds = Kinds();
    std::vector<wxWindow*> windows;
    for (const Kind& kind : kinds) {
        wxWindow* window = kind.make(frame, panel);
        // The status line is a child of the frame, which places it itself, so it must not enter
        // the panel's sizer.
        if (window->GetParent() == panel)
            sizer->Add(window, 0, wxEXPAND);
        // Added in the order of kinds, so one index k serves both lists below.
        windows.push_back(window);
    }
    frame->SetSize(700, 500);
    // The frame is laid out first because it sets the panel's size, which the panel's own layout
    // then shares out.
    frame->Layout();
    panel->Layout();
    // Round 0 is the warm-up: questions asked while the controls are made and first drawn are
    // counted before the baseline is taken.
    for (std::size_t k = 0; k < kinds.size(); ++k)
        kinds[k].change(windows[k], 0);
    frame->Refresh();
    QuorlinUiTest::DrawPending();
    const int asked = InspectorUi::ToolkitLookQuestions();
    // Without this a counter stuck at 0 would let the comparison after the rounds pass.
    EXPECT_GT(asked, 0);

    for (int round = 1; round <= 4; ++round) {
        for (std::size_t k = 0; k < kinds.size(); ++k)
            kinds[k].change(windows[k], round);
        // Refresh marks the whole frame, so controls whose content change alone would not repaint
        // them are drawn too.
        frame->Refresh();
        QuorlinUiTest::DrawPending();
    }
    // Four rounds over six controls, 24 changes with their repaints, must not add a single
    // question.
    EXPECT_EQ(InspectorUi::ToolkitLookQuestions(), asked);
    // Shows that the changes did reach the control, so the unchanged count does not come from idle
    // rounds.
    EXPECT_EQ(static_cast<StatusLine*>(windows[0])->GetStatusText(1), "Tick 1204, 0.4 s ago");

    // A new theme or new system colours: each asks again, once, and has what the toolkit says.
    InspectorUi::ForgetToolkitLooks();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        SCOPED_TRACE(kinds[k].name);
        // Read anew for each control, so questions counted for an earlier one do not matter. The
        // first call must add 1 and the second 0.
        const int before = InspectorUi::ToolkitLookQuestions();
        const wxVisualAttributes remembered = windows[k]->GetDefaultAttributes();
        EXPECT_EQ(InspectorUi::ToolkitLookQuestions(), before + 1);
        windows[k]->GetDefaultAttributes();
        EXPECT_EQ(InspectorUi::ToolkitLookQuestions(), before + 1);
        ExpectSameLook(remembered, kinds[k].toolkit(windows[k]));
        // A wx window with no colour of its own takes its foreground from its default attributes,
        // so this checks the remembered look through ordinary use.
        EXPECT_EQ(windows[k]->GetForegroundColour(), kinds[k].toolkit(windows[k]).colFg);
    }
}

} // namespace
