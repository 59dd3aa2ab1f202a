/*
 * Drives an OverviewPanel on its own, without the main window, by handing it hand-built snapshots
 * and reading back what its child windows show. The fixture puts the panel in the harness frame
 * and finds controls by window name, so the tests depend on those names and on the order of some
 * children. Many tests give a second snapshot a higher sequence number, to make it a new reading,
 * and then compare counters taken before and after. Others check layout at exact widths, painted
 * pixels in both themes, and which updates must not cause a new layout.
 */
#include "labels/Catalogue.h"
#include "ui/GuiTest.h"
#include "ui/PageLayoutWatch.h"
#include "ui/overview/OverviewSnapshots.h"
#include "ui/tabs/overview/DriveRow.h"
#include "ui/tabs/overview/OverviewPanel.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/SetLabelIfChanged.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>

#include <set>

namespace {

using namespace QuorlinUiTest;
using OverviewTest::Shared;

// The panel is a child of the harness's window and is laid out by its sizer. Helpers that read
// rows look them up by name on each call, so they hold no pointers that could go stale.
class OverviewPanelGuiTest : public HarnessTest {
protected:
    void SetUp() override {
        // Must come first: the frame, panel and sizer used below come from the harness.
        HarnessTest::SetUp();
        // The theme is shared state outside the panel, so it is set before the panel is built and
        // takes its colours.
        Theme::SetDark(false);
        overview = new OverviewPanel(panel);
        sizer->Add(overview, 1, wxEXPAND);
        frame->SetSize(wxSize(1200, 900));
        panel->Layout();
        Pump();
    }
    void TearDown() override {
        // Undoes the dark theme that a test may have switched on, so later tests in the same
        // process start light.
        Theme::SetDark(false);
        HarnessTest::TearDown();
    }

    wxWindow* Find(const wxString& name) const { return FindByName(frame, name); }
    // Reads the label whether or not the row is visible, which lets tests check text kept in
    // hidden rows. A missing row gives a placeholder that fails the comparison readably and avoids
    // a null dereference.
    wxString Value(const wxString& row) const {
        wxWindow* value = Find(row + " value");
        return value != nullptr ? value->GetLabel() : "(no such row)";
    }
    bool RowShown(const wxString& row) const {
        wxWindow* field = Find(row + " field");
        // IsShown reports the field's own flag, not whether its parents are visible, so rows can
        // be counted even while the whole tab is hidden.
        return field != nullptr && field->IsShown();
    }
    std::set<wxString> ShownRows() const {
        std::set<wxString> shown;
        for (std::size_t i = 0; i < Overview::kFactRowCount; ++i) {
            // Row ids are taken as the numbers from 0 to kFactRowCount - 1, so a new row is
            // covered as soon as the count includes it.
            const wxString label = Overview::FactRowLabel(static_cast<Overview::FactRowId>(i));
            if (RowShown(label))
                shown.insert(label);
        }
        return shown;
    }
    int ShownDriveRows() const {
        int shown = 0;
        // The panel is expected to have 20 drive rows whatever the snapshot holds; unused ones are
        // hidden, not removed.
        for (std::size_t i = 0; i < 20; ++i)
            shown += overview->DriveRowAt(i)->IsShown() ? 1 : 0;
        return shown;
    }
    // Sizes the tab so that its client area has this width (scroll bars come and go with the size).
    void SetClientWidth(int width) {
        // One resize may not be enough, because a scroll bar that appears or goes changes the
        // client width again. If the client is 1180 wide and 940 is wanted, the tab shrinks by
        // 240; the next pass corrects whatever a scroll bar added or took away. Four passes bound
        // the loop, and the assert after it reports a width that never settled.
        for (int attempt = 0; attempt < 4 && overview->GetClientSize().GetWidth() != width; ++attempt) {
            const int difference = width - overview->GetClientSize().GetWidth();
            // Taken out of the sizer so that a later layout of the parent can't stretch the tab
            // back to the frame's width. Detaching it again on a later pass does nothing.
            sizer->Detach(overview);
            overview->SetSize(overview->GetSize() + wxSize(difference, 0));
            Pump();
        }
        ASSERT_EQ(overview->GetClientSize().GetWidth(), width);
    }

    OverviewPanel* overview = nullptr;
};

// Before the first SetSnapshot the tab must already look empty: its controls exist, but the fact
// rows, drive rows, queue table and button are hidden.
TEST_F(OverviewPanelGuiTest, StartsWithoutCreature) {
    EXPECT_EQ(overview->GetName(), "Overview");
    auto* identity = dynamic_cast<InspectorUi::FactText*>(Find("Creature identity"));
    ASSERT_NE(identity, nullptr);
    EXPECT_EQ(identity->GetLabel(), "Changing creature...");
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_EQ(ShownDriveRows(), 0);
    ASSERT_NE(Find("Overview instinct queue"), nullptr);
    EXPECT_FALSE(Find("Overview instinct queue table")->IsShown());
    EXPECT_FALSE(Find("Show target in game")->IsShown());
}

TEST_F(OverviewPanelGuiTest, ShowsACreatures3Creature) {
    overview->SetSnapshot(Shared(OverviewTest::Creatures3Snapshot()));
    Pump();
    EXPECT_EQ(ShownRows(), (std::set<wxString>{"Brain attention", "Motor attention", "Target",
                                               "Can reach target", "Running script", "Carrying", "Expression",
                                               "Facing", "Involuntary action", "Instincts"}));
    EXPECT_EQ(Value("Target"), "Ball, #77");
    EXPECT_EQ(Find("Target value")->GetToolTipText(), "Ball, #77");
    EXPECT_EQ(Value("Brain attention"), "ball (4)");
    EXPECT_TRUE(Find("Show target in game")->IsShown());
    // The snapshot sets four drives above zero (0, 1, 2 and 19); the other sixteen rows stay
    // hidden.
    EXPECT_EQ(ShownDriveRows(), 4);
    // Rows are ordered by strength, not by drive index: drive 1 at 0.7 comes before drives 0 and 2
    // at 0.3. With no names in the snapshot the row falls back to its number.
    EXPECT_EQ(overview->DriveRowAt(0)->name, "Drive 1");
    EXPECT_EQ(overview->DriveRowAt(0)->valueText, "70.0%");
    EXPECT_EQ(overview->DriveRowAt(0)->GetToolTipText(), "Drive 1: 70.0%");
}

// Runs all the cases through one panel, so each also checks that rows, cards and the queue table
// left by the previous game are hidden again.
TEST_F(OverviewPanelGuiTest, ShowsEachGameAndBuild) {
    struct Case {
        const char* name;
        EngineSnapshot snapshot;
        std::set<wxString> rows;
        const char* card1; // caption, or nullptr when card 1 is hidden
        bool card2;
        bool instinctQueue;
        int driveRows;
    };
    // The order matters: the check after the loop expects the World time text from Creatures 2
    // build 45, the last case before Creatures 3 that shows that row.
    Case cases[] = {
        {"Creatures 1 build 5",
         OverviewTest::Creatures1Snapshot(5),
         {"Target", "Carried by", "Position", "World time"},
         nullptr,
         false,
         false,
         1},
        {"Creatures 1 build 6",
         OverviewTest::Creatures1Snapshot(6),
         {"Target", "Carried by", "Involuntary action", "Instincts", "Learning signals", "Position",
          "World time"},
         "Action",
         false,
         false,
         1},
        {"Creatures 2 build 44",
         OverviewTest::Creatures2Snapshot(44),
         {"Involuntary action", "World time", "Instincts"},
         "Motor action",
         false,
         false,
         2},
        {"Creatures 2 build 45",
         OverviewTest::Creatures2Snapshot(45),
         {"Target", "Can reach target", "Carried by", "Expression", "Facing", "Involuntary action",
          "Instincts", "Learning signals", "World time"},
         "Action",
         false,
         true,
         2},
        {"Creatures 3",
         OverviewTest::Creatures3Snapshot(),
         {"Brain attention", "Motor attention", "Target", "Can reach target", "Running script", "Carrying",
          "Expression", "Facing", "Involuntary action", "Instincts"},
         "Brain decision",
         true,
         false,
         4},
    };
    std::uint64_t sequence = 1;
    for (Case& c : cases) {
        // The builders give every snapshot sequence 1, so each case gets its own number to count
        // as a new reading.
        c.snapshot.sequence = sequence++;
        overview->SetSnapshot(Shared(c.snapshot));
        Pump();
        EXPECT_EQ(ShownRows(), c.rows) << c.name;
        wxWindow* facts = Find("Target field")->GetParent();
        // The cards have no names to search by, so they are taken by position: they must stay the
        // first two children of the facts column, with the caption as the first child of card 1.
        wxWindow* card1 = facts->GetChildren()[0];
        wxWindow* card2 = facts->GetChildren()[1];
        EXPECT_EQ(card1->IsShown(), c.card1 != nullptr) << c.name;
        if (c.card1 != nullptr) {
            EXPECT_EQ(card1->GetChildren().front()->GetLabel(), c.card1) << c.name;
        }
        EXPECT_EQ(card2->IsShown(), c.card2) << c.name;
        EXPECT_EQ(Find("Overview instinct queue table")->IsShown(), c.instinctQueue) << c.name;
        EXPECT_EQ(ShownDriveRows(), c.driveRows) << c.name;
        // Every shown row and card is inside the tab's width: nothing is laid out off to the side.
        for (const wxString& row : c.rows) {
            // Screen coordinates, because the field and the tab have different parents and their
            // own positions can't be compared.
            const wxRect rect = Find(row + " field")->GetScreenRect();
            EXPECT_LE(rect.GetRight(), overview->GetScreenRect().GetRight()) << c.name << ": " << row;
            EXPECT_GT(rect.GetHeight(), 0) << c.name << ": " << row;
        }
    }
    // 5000 and 12345 are the counter and worldTick of the monitor record in Creatures2Snapshot.
    EXPECT_EQ(Value("World time"), "BioTick 5000, world tick 12345"); // kept, hidden, from Creatures 2
}

TEST_F(OverviewPanelGuiTest, ShowTargetCallsTheShowInGameActionWithTheTarget) {
    std::vector<std::int32_t> shown;
    // Stands in for the main window: the panel only reports the agent number, and whoever sets the
    // callback decides what to do with it.
    overview->onShowInGame = [&shown](std::int32_t agent) { shown.push_back(agent); };
    overview->SetSnapshot(Shared(OverviewTest::Creatures3Snapshot()));
    auto* button = dynamic_cast<wxButton*>(Find("Show target in game"));
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(shown, (std::vector<std::int32_t>{77}));

    EngineSnapshot none = OverviewTest::Creatures3Snapshot();
    none.sequence = 2;
    // Agent 0 means there is no target to show, even though the target text is still set.
    none.creature.targetAgent = 0;
    overview->SetSnapshot(Shared(none));
    EXPECT_FALSE(button->IsShown());
    // ProcessEvent reaches the handler even though the button is hidden, so this checks that the
    // handler itself ignores a missing target. The list must keep its single entry.
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(OverviewPanelGuiTest, RefreshWaitsWhileHiddenAndCatchesUpOnce) {
    overview->Hide();
    Pump();
    // Read after hiding and pumping, so a refresh caused by those steps isn't counted.
    const std::uint64_t before = overview->RefreshCount();
    EngineSnapshot snapshot = OverviewTest::Creatures3Snapshot();
    overview->SetSnapshot(Shared(snapshot));
    snapshot.sequence = 2;
    snapshot.creature.name = "Bern";
    overview->SetSnapshot(Shared(snapshot));
    EXPECT_TRUE(overview->RefreshPending());
    EXPECT_EQ(overview->RefreshCount(), before);
    EXPECT_EQ(overview->History().Samples().size(), 2u); // recorded while hidden

    overview->Show();
    Pump();
    EXPECT_FALSE(overview->RefreshPending());
    // Two snapshots arrived while hidden, but only the newest is rendered, in one refresh. The
    // history still gets both points, as the drive row's size of 2 shows.
    EXPECT_EQ(overview->RefreshCount(), before + 1);
    EXPECT_EQ(overview->DriveRowAt(0)->name, "Drive 1");
    EXPECT_EQ(overview->DriveRowAt(0)->history.size(), 2u);
}

TEST_F(OverviewPanelGuiTest, AnUnchangedSnapshotWritesNothing) {
    overview->SetSnapshot(Shared(OverviewTest::Creatures3Snapshot()));
    Pump();
    auto* identity = dynamic_cast<InspectorUi::FactText*>(Find("Creature identity"));
    // Counters are taken after Pump, once the first snapshot's layouts are done, so any later rise
    // comes from the second one.
    const int relayouts = identity->RelayoutCount();
    const std::uint64_t layouts = overview->LayoutCount();
    wxWindow* target = Find("Target value");
    EXPECT_FALSE(SetLabelIfChanged(target, "Ball, #77"));

    EngineSnapshot again = OverviewTest::Creatures3Snapshot();
    // A new sequence number with equal contents: the panel must take it as a new reading, yet find
    // nothing to write or lay out.
    again.sequence = 2;
    overview->SetSnapshot(Shared(again));
    EXPECT_EQ(identity->RelayoutCount(), relayouts);
    EXPECT_EQ(overview->LayoutCount(), layouts);

    // A new reading adds a point to every drive's history line; the same reading rendered again (a page
    // shown again, a theme change) leaves the drive rows as they were drawn.
    ASSERT_GT(ShownDriveRows(), 0);
    // Taken after the second snapshot, since that one added a history point to the rows. Only the
    // repeated rendering below must leave the counts alone.
    std::vector<int> changes;
    for (std::size_t i = 0; i < 20; ++i)
        changes.push_back(overview->DriveRowAt(i)->ContentChanges());
    overview->Refresh();
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(overview->DriveRowAt(i)->ContentChanges(), changes[i]) << "drive row " << i;
}

TEST_F(OverviewPanelGuiTest, ANullSnapshotClearsTheTabAndKeepsTheHistory) {
    overview->SetSnapshot(Shared(OverviewTest::Creatures3Snapshot()));
    overview->SetSnapshot(nullptr);
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_EQ(ShownDriveRows(), 0);
    EXPECT_EQ(dynamic_cast<InspectorUi::FactText*>(Find("Creature identity"))->GetLabel(),
              "Changing creature...");
    // The null snapshot adds no sample and removes none, so the one recorded before it remains.
    EXPECT_EQ(overview->History().Samples().size(), 1u);
    // A row hidden by a refresh keeps its text.
    EXPECT_EQ(Value("Target"), "Ball, #77");
}

TEST_F(OverviewPanelGuiTest, ShowZeroDrivesActsAtOnce) {
    EngineSnapshot snapshot = OverviewTest::Creatures3Snapshot();
    // With every drive at zero no row is shown, so the checkbox alone decides between 0 and 20
    // rows.
    snapshot.creature.drives.fill(0.0f);
    overview->SetSnapshot(Shared(snapshot));
    EXPECT_EQ(ShownDriveRows(), 0);
    // The checkbox is found by the name wxWidgets gives a checkbox by default, so the label is
    // compared as well to make sure it is the right one.
    auto* check = dynamic_cast<wxCheckBox*>(Find("check"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->GetLabel(), "Show zero drives");
    // SetValue doesn't send an event, so the click is built by hand. Box and event carry the same
    // state, whichever of them the handler reads.
    check->SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, check->GetId());
    click.SetEventObject(check);
    click.SetInt(1);
    check->GetEventHandler()->ProcessEvent(click);
    // Checked with no new snapshot and no Pump: the handler must update the rows before it
    // returns.
    EXPECT_EQ(ShownDriveRows(), 20);
    check->SetValue(false);
    click.SetInt(0);
    check->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(ShownDriveRows(), 0);
}

// Tests both sides of the limit: 939 pixels of client width still stacks the columns, 940 puts
// them side by side. Going from narrow to wide also shows that the change works on a live panel.
TEST_F(OverviewPanelGuiTest, ColumnsStackBelow940Pixels) {
    overview->SetSnapshot(Shared(OverviewTest::Creatures3Snapshot()));
    SetClientWidth(939);
    EXPECT_EQ(overview->ColumnsOrientation(), wxVERTICAL);
    // In a vertical sizer a proportion would stretch the columns in height, so both must be 0 when
    // stacked. Side by side they share the width 3 to 2.
    EXPECT_EQ(overview->ColumnProportion(0), 0);
    EXPECT_EQ(overview->ColumnProportion(1), 0);
    // The drives column stands below the facts column.
    wxWindow* drives = overview->DriveRowAt(0)->GetParent();
    wxWindow* facts = Find("Target field")->GetParent();
    EXPECT_GE(drives->GetPosition().y, facts->GetPosition().y + facts->GetSize().GetHeight());

    SetClientWidth(940);
    EXPECT_EQ(overview->ColumnsOrientation(), wxHORIZONTAL);
    EXPECT_EQ(overview->ColumnProportion(0), 3);
    EXPECT_EQ(overview->ColumnProportion(1), 2);
    EXPECT_EQ(drives->GetPosition().y, facts->GetPosition().y);
    EXPECT_GT(drives->GetPosition().x, facts->GetPosition().x);
}

TEST_F(OverviewPanelGuiTest, AttentionWarningFollowsTheBrain) {
    // Finds the warning by its text, as it has no name here. If no child has that text the test
    // fails outright, so a reworded warning can't pass for a hidden one.
    auto warningShown = [this] {
        for (wxWindow* child : Find("Target field")->GetParent()->GetChildren())
            if (child->GetLabel() == "The brain's attention and the motor system's focus differ.")
                return child->IsShown();
        ADD_FAILURE() << "no attention warning";
        return false;
    };
    // This snapshot has attention 2 and brainAttention 4, so the warning shows. Setting attention
    // to 4 below makes them agree.
    overview->SetSnapshot(Shared(OverviewTest::Creatures3Snapshot()));
    EXPECT_TRUE(warningShown());
    EngineSnapshot agreeing = OverviewTest::Creatures3Snapshot();
    agreeing.sequence = 2;
    agreeing.creature.attention = 4;
    overview->SetSnapshot(Shared(agreeing));
    EXPECT_FALSE(warningShown());
}

// The drive bar's pixels at a point after painting it into a bitmap the size of the row.
wxColour PaintedPixel(Overview::DriveRow* row, const wxPoint& at) {
    const wxSize size = row->GetClientSize();
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    {
        wxMemoryDC dc(bitmap);
        row->Draw(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
}

TEST_F(OverviewPanelGuiTest, ThemeSwitchRecoloursWithoutANewSnapshot) {
    overview->SetSnapshot(Shared(OverviewTest::Creatures3Snapshot()));
    Pump();
    Overview::DriveRow* row = overview->DriveRowAt(0);
    const wxRect track = row->Layout().track;
    // The row's top right pixel lies outside the track, so it shows the plain window background.
    const wxPoint corner(row->GetClientSize().GetWidth() - 1, 0);
    EXPECT_EQ(PaintedPixel(row, corner), Theme::LightPalette.Colour(Theme::Role::WindowBackground));
    // The right end of the track is past the fill: the surface colour.
    const wxPoint trackInside(track.GetRight() - 1, track.y + track.height / 2);
    EXPECT_EQ(PaintedPixel(row, trackInside), Theme::LightPalette.Colour(Theme::Role::PanelBackground));
    const wxPoint fill(track.x + 2, track.y + track.height / 2);
    // The same fill colour is expected again after the switch to dark: it depends on the drive's
    // level, not on the theme.
    EXPECT_EQ(PaintedPixel(row, fill), wxColour(214, 48, 39));

    Theme::SetDark(true);
    // SetDark only changes the shared theme; the panel takes the new colours in ApplyTheme, from
    // the reading it already holds.
    overview->ApplyTheme();
    EXPECT_EQ(PaintedPixel(row, corner), Theme::DarkPalette.Colour(Theme::Role::WindowBackground));
    EXPECT_EQ(PaintedPixel(row, trackInside), Theme::DarkPalette.Colour(Theme::Role::PanelBackground));
    EXPECT_EQ(PaintedPixel(row, fill), wxColour(214, 48, 39));
    EXPECT_EQ(overview->GetBackgroundColour(), Theme::DarkPalette.Colour(Theme::Role::WindowBackground));
    wxWindow* card = Find("Target field")->GetParent()->GetChildren().front();
    EXPECT_EQ(card->GetBackgroundColour(), Theme::DarkPalette.Colour(Theme::Role::PanelBackground));
    for (wxWindow* child : card->GetChildren())
        EXPECT_EQ(child->GetBackgroundColour(), Theme::DarkPalette.Colour(Theme::Role::PanelBackground));
    EXPECT_EQ(Find("Target value")->GetForegroundColour(), Theme::DarkPalette.Colour(Theme::Role::Text));
}

// Readings that change only values (the instincts pending, the running script, the drives) show them
// at once and lay nothing out, which would draw the whole page again.
TEST_F(OverviewPanelGuiTest, AReadingThatChangesOnlyValuesLaysNothingOut) {
    overview->SetSnapshot(Shared(OverviewTest::Creatures3Snapshot()));
    QuorlinUiTest::PageLayoutWatch watch(overview);
    // Proves that the watch can notice a layout at all; otherwise the zero counts below would mean
    // nothing.
    ASSERT_TRUE(watch.SeesLayouts());
    // Layouts still pending from the first snapshot must finish first, or they would be blamed on
    // the first reading.
    ASSERT_TRUE(watch.Settle()) << watch.LayoutsText();
    for (int reading = 1; reading <= 4; ++reading) {
        EngineSnapshot next = OverviewTest::Creatures3Snapshot();
        next.sequence = static_cast<std::uint64_t>(reading) + 1;
        // Gives 10, 17, 24 and 31 pending: the text changes on each reading, but the row stays
        // shown.
        next.creature.instincts = 3 + reading * 7;
        next.creature.scriptText = wxString::Format("Ball: push, step %d", reading * 100);
        // Drive 1 falls through about 0.6, 0.5, 0.4 and 0.3 and never reaches zero, so the same
        // four drive rows stay shown and no row comes or goes.
        next.creature.drives[1] = 0.7f - 0.1f * static_cast<float>(reading);
        const int paints = watch.PaintsOf(Find("Instincts value"));
        overview->SetSnapshot(Shared(next));
        QuorlinUiTest::DrawPending();
        EXPECT_EQ(Value("Instincts"), wxString::Format("%d pending", 3 + reading * 7));
        EXPECT_EQ(Value("Running script"), wxString::Format("Ball: push, step %d", reading * 100));
        // Without a repaint the new label would be set but not seen, so having no layout must not
        // mean having no drawing.
        EXPECT_GT(watch.PaintsOf(Find("Instincts value")), paints) << "reading " << reading;
        EXPECT_EQ(watch.Layouts(), 0) << "reading " << reading << ":\n" << watch.LayoutsText();
        watch.Clear();
    }
}

TEST_F(OverviewPanelGuiTest, SetLabelIfChangedShowsMnemonicsLiterally) {
    auto* label = new wxStaticText(panel, wxID_ANY, "--");
    EXPECT_TRUE(SetLabelIfChanged(label, "Salt & pepper"));
    // wxWidgets reads a single & in a label as a mnemonic marker, and GetLabelText strips such
    // markers. The & survives only if SetLabelIfChanged escaped it; the tooltip needs no escaping
    // and holds the plain text.
    EXPECT_EQ(label->GetLabelText(), "Salt & pepper");
    EXPECT_EQ(label->GetToolTipText(), "Salt & pepper");
    // The comparison must use the plain text too: checked against the escaped label, the same text
    // would look new each time.
    EXPECT_FALSE(SetLabelIfChanged(label, "Salt & pepper"));
    EXPECT_TRUE(SetLabelIfChanged(label, "Pepper"));
    EXPECT_EQ(label->GetToolTipText(), "Pepper");
}

} // namespace

namespace {

// A drive name wider than the usual name column widens every row's column, so that no name is cut
// and the bars still line up.
TEST_F(OverviewPanelGuiTest, TheLongestDriveNameIsNotCut) {
    EngineSnapshot snapshot = OverviewTest::Creatures3Snapshot();
    Catalogue::SectionMap sections;
    // Names go with drives by position, so drive 1 gets the long one. The panel shows it with a
    // capital letter, which is why the search below looks for "Hunger".
    sections["Creature Drives"] = {"pain", "hunger for carbohydrate", "fear"};
    snapshot.catalogue = std::make_shared<const Catalogue>(std::move(sections), "");
    // Every drive is above zero, so all 20 rows are shown and take part in the alignment check.
    snapshot.creature.drives.fill(0.5f);
    overview->SetSnapshot(Shared(snapshot));
    Pump();
    Overview::DriveRow* longest = nullptr;
    for (std::size_t i = 0; i < 20; ++i)
        if (overview->DriveRowAt(i)->name == "Hunger for carbohydrate")
            longest = overview->DriveRowAt(i);
    ASSERT_NE(longest, nullptr);
    const int needed = longest->GetTextExtent(longest->name).GetWidth();
    // A guard on the test itself: at 100% scaling the usual column leaves 140 - 8 = 132 pixels for
    // the name. If the font made the name fit, the checks below would pass without any widening.
    ASSERT_GT(needed, longest->FromDIP(140) - longest->FromDIP(8)) << "the name fits the usual column anyway";
    EXPECT_GE(longest->Layout().nameClip.width, needed);
    for (std::size_t i = 0; i < 20; ++i)
        if (overview->DriveRowAt(i)->IsShown())
            EXPECT_EQ(overview->DriveRowAt(i)->Layout().track.x, longest->Layout().track.x) << "row " << i;
}

} // namespace
