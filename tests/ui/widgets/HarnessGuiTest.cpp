// The widgets together in one frame, as a tab would place them. QUORLIN_UI_HOLD=seconds keeps the
// frame on screen that long, for looking at it (a screenshot under Xvfb).
#include "labels/NumberFormat.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/WrappedText.h"

#include "ui/GuiTest.h"
#include "ui/theme/Palette.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstdlib>

namespace {

using namespace InspectorUi;

// Adds nothing to its base; TEST_F takes the suite name from the fixture class.
class Harness : public QuorlinUiTest::HarnessTest {};

TEST_F(Harness, WidgetsShareOneTabLikePage) {
    const char* dark = std::getenv("QUORLIN_UI_DARK");
    const bool saved = Theme::IsDark();
    // The theme is shared by the whole process, so the old setting is saved first and put back at
    // the end. The checks below use EXPECT, which carries on after a failure; an ASSERT would
    // return before the restore. The mode is set before any colour is read, because the colours
    // are looked up at the time of the call.
    Theme::SetDark(dark != nullptr && *dark == '1');
    panel->SetBackgroundColour(Theme::CurrentColour(Theme::Role::WindowBackground));
    panel->SetForegroundColour(Theme::CurrentColour(Theme::Role::Text));

    // The widgets are created with plain new because the parent panel owns and deletes its
    // children.
    auto* facts = new FactText(panel, {{"Creature", "Alba"},
                                       {"Age", FormatInteger(1234)},
                                       {"Heart rate", FormatDecimal(0.1f)},
                                       {"Drive", "Hunger for protein & starch"}});
    auto* note =
        new WrappedText(panel, "Events are read from the engine's monitor. New entries appear at the bottom "
                               "unless a column sorts them; tick Follow to keep the newest in view.");
    DataTableOptions options;
    options.filter = true;
    options.follow = true;
    options.emptyText = "No events recorded";
    options.filterPrefixes = {"attn", "decn"};
    options.filterHint = "Filter by text or use attn:norn decn:push";
    auto* table = new DataTable(
        panel, "Harness events",
        {{"Tick", true, "World tick of the event"}, {"Kind", false, ""}, {"Text", false, ""}}, options);
    std::vector<DataRow> rows;
    for (int i = 0; i < 60; ++i) {
        DataRow row;
        // Keys equal the row index, so key 55 used below is the sixth row from the end.
        row.key = static_cast<std::uint64_t>(i);
        row.cells = {FormatInteger(1000 + i * 7), i % 3 == 0 ? "Stimulus" : "Decision",
                     wxString::Format("Norn %d looks at the ball", i)};
        if (i % 5 == 0)
            row.colour = Theme::CurrentColour(Theme::Role::Warning);
        rows.push_back(std::move(row));
    }
    table->SetRows(std::move(rows), false);
    sizer->Add(facts, 0, wxEXPAND | wxALL, 6);
    sizer->Add(note, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    // Proportion 1 gives the table the height that the facts and the note leave over.
    sizer->Add(table, 1, wxEXPAND | wxALL, 6);
    panel->Layout();
    QuorlinUiTest::Pump();
    EXPECT_TRUE(table->SelectRowByKey(55, true));
    QuorlinUiTest::Pump();
    // A top item above 0 shows that the list has scrolled down from its first row.
    EXPECT_GT(table->GetList()->GetTopItem(), 0);

    EXPECT_EQ(QuorlinUiTest::FindByName(frame, "Harness events"), table->GetList());
    EXPECT_EQ(table->GetList()->GetItemCount(), 60);
    EXPECT_GT(note->GetSize().GetHeight(), 0);
    EXPECT_GT(facts->GetSize().GetHeight(), 0);

    if (const char* hold = std::getenv("QUORLIN_UI_HOLD")) {
        wxStopWatch watch;
        // The variable holds seconds. Text that is not a number reads as 0, so the loop ends at
        // once. Pumping events keeps the frame painted while it is held, and the short sleep stops
        // the loop from using a full core.
        while (watch.Time() < std::atol(hold) * 1000L) {
            QuorlinUiTest::Pump(1);
            wxMilliSleep(20);
        }
    }
    Theme::SetDark(saved);
}

} // namespace
