// The shipped Creatures 1 label files in the running program against the Creatures 1 stand-in: the
// Body tab names the chemicals and gives their descriptions, the Senses tab names the general-sense
// events the creature remembers, as the game facts have them.
#include "ui/MainWindow.h"
#include "ui/tabs/body/BodyPanel.h"
#include "ui/tabs/senses/SensesPanel.h"

#include "common/StandinProcess.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "labels/GameLabels.h"
#include "labels/LabelStore.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/RunningProgram.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::PumpUntil;

// Finds a window by name below root and casts it to T. A missing window and one of another type
// both give null and a failure that does not stop the test, so callers assert the pointer before
// using it.
template <typename T> T* Find(wxWindow* root, const char* name) {
    auto* window = dynamic_cast<T*>(FindByName(root, name));
    EXPECT_NE(window, nullptr) << name;
    return window;
}

// Finds a row by the text of its first column, so the tests do not depend on the order of the
// rows. Returns -1 when no row has that text.
long RowOf(wxListCtrl* list, const wxString& index) {
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == index)
            return i;
    return -1;
}

// Called again in every round of a wait, so it leaves a page alone that is already selected:
// SetSelection would send the notebook's page change events each time.
void Show(wxNotebook* book, wxWindow* page) {
    const int index = book->FindPage(page);
    if (index != wxNOT_FOUND && book->GetSelection() != index)
        book->SetSelection(static_cast<std::size_t>(index));
}

class ClassicNamesFromTheStandin : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        // The shipped files, as the program finds them beside itself.
        LoadLabelFiles(C1Labels(), std::string(QUORLIN_SOURCE_DIR) + "/data/c1");
    }
    // The program closes before the labels are loaded again, so no open window reads them while
    // they change. GoogleTest also runs this after a failed SetUp, when the program was never
    // opened.
    void TearDown() override {
        program.Close();
        LoadLabelFiles(C1Labels(), "");
    }

    // A failed assertion here leaves only this method, not the calling test; frame and book then
    // stay null, which is why each test checks book for itself.
    void Open() {
        ASSERT_TRUE(range.Valid());
        ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, 0, {"--classic-tick-ms", "0"})) << standin.Error();
        ASSERT_TRUE(program.Open(QuorlinUiTest::TargetOf(standin, TargetGame::Creatures1)))
            << program.Error();
        frame = program.Frame();
        book = program.Book();
    }

    ClassicTest::ScopedScanRange range;
    QuorlinTest::StandinProcess standin;
    QuorlinUiTest::RunningProgram program;
    QuorlinFrame* frame = nullptr;
    wxNotebook* book = nullptr;
};

TEST_F(ClassicNamesFromTheStandin, TheBodyTabNamesAndDescribesTheChemicals) {
    Open();
    auto* tab = Find<BodyPanel>(frame, "Body");
    ASSERT_TRUE(book && tab);
    auto* zero = Find<wxCheckBox>(tab, "Include zero chemical concentrations");
    wxListCtrl* chemicals = Find<wxListCtrl>(tab, "Chemical values");
    ASSERT_TRUE(zero && chemicals);
    // The values come from another process, so they are waited for. The page is selected in each
    // round because the condition also needs the tab to be on the screen.
    ASSERT_TRUE(PumpUntil([&] {
        Show(book, tab);
        return tab->IsShownOnScreen() && chemicals->GetItemCount() > 0;
    })) << "no chemicals: "
        << program.Session()->Latest()->creature.error;
    ASSERT_EQ(chemicals->GetColumnCount(), 4);
    // A chemical at zero has no row until this box is ticked, and RowOf would give -1 for it. The
    // wait for all 256 rows therefore comes before any lookup.
    QuorlinUiTest::Click(zero, true);
    ASSERT_TRUE(PumpUntil([&] { return chemicals->GetItemCount() == 256; })) << chemicals->GetItemCount();

    struct Expected {
        const char* index;
        const char* name;
        const char* description;
    };
    // Covers three cases: a name with a description, a name whose description is empty, and a
    // chemical without a name, which falls back to its number, as 14 does with "Chemical 14".
    const Expected rows[] = {
        {"3", "Hunger", "drive level"},
        {"9", "Crowded", "drive level"},
        {"35", "Hunger Decrease (Saccharin)", "lowers Hunger; a sweetener with no food value"},
        {"49", "Reward", "learning reinforcer"},
        {"56", "Ageing", "falls from birth, moving the creature through its life stages"},
        {"58", "Glucose", ""},
        {"244", "Antibody 4", ""},
        {"14", "Chemical 14", ""}, // no source names it
    };
    for (const Expected& row : rows) {
        // Asserted rather than expected, since a row of -1 cannot be read below.
        const long at = RowOf(chemicals, row.index);
        ASSERT_GE(at, 0) << row.index;
        EXPECT_EQ(chemicals->GetItemText(at, 1), row.name) << row.index;
        EXPECT_EQ(chemicals->GetItemText(at, 3), row.description) << row.index;
    }
}

TEST_F(ClassicNamesFromTheStandin, TheSensesTabNamesTheRememberedEvents) {
    Open();
    auto* tab = Find<SensesPanel>(frame, "Senses");
    ASSERT_TRUE(book && tab);
    wxListCtrl* remembered = Find<wxListCtrl>(tab, "Remembered agents");
    ASSERT_TRUE(remembered);
    // Looks the column up by its heading, so its position may change. Until the heading is there
    // the result is -1, which the wait below uses as "not ready".
    const auto eventColumn = [&] {
        for (int c = 0; c < remembered->GetColumnCount(); ++c) {
            wxListItem column;
            // GetColumn fills in only the fields the mask asks for; without this the heading would
            // read as empty.
            column.SetMask(wxLIST_MASK_TEXT);
            remembered->GetColumn(c, column);
            if (column.GetText() == "Last event")
                return c;
        }
        return -1;
    };
    ASSERT_TRUE(PumpUntil([&] {
        Show(book, tab);
        return tab->IsShownOnScreen() && eventColumn() >= 0 && remembered->GetItemCount() > 0;
    })) << "no object memory: "
        << program.Session()->Latest()->creature.error;
    // Each event is the general sense lobe's neuron of that number: named where the facts name it (the
    // stand-in's memory holds few events, seldom the one named), numbered elsewhere, never numbered where
    // a name ships.
    int named = 0;
    for (long row = 0; row < remembered->GetItemCount(); ++row) {
        const wxString cell = remembered->GetItemText(row, eventColumn());
        // Event 0 has a shipped name, so "Neuron 0 (0)" fails below, while "Neuron 12 (12)" would
        // pass. "None (255)" is accepted as it stands and not counted.
        if (cell == "I've been patted (0)")
            ++named;
        else if (cell != "None (255)")
            EXPECT_TRUE(cell.StartsWith("Neuron ") && cell != "Neuron 0 (0)") << cell;
    }
    // Goes into the test report only: a run that met no named event still passes.
    RecordProperty("NamedEvents", named);
}

} // namespace
