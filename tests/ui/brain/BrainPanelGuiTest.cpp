// The Brain panel in a harness frame: every control by its window name with its default, the setup
// for Creatures 1 builds 5 and 6, Creatures 2 builds 44 and 45 and Creatures 3 / Docking Station, the
// user's choices kept over a placeholder snapshot, the selection rules, rendering while hidden, and the
// commands through a recording sender.
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelImpl.h"

#include "labels/NumberFormat.h"
#include "ui/GuiTest.h"
#include "ui/brain/BrainPanelSnapshots.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/WrappedText.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

using BrainPanelSnapshots::Classic;
using BrainPanelSnapshots::Creatures3;
using BrainView::Selection;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pick;
using QuorlinUiTest::Pump;

// Googletest builds a new fixture object for every test, so each test starts with its own panel,
// no snapshot, no selection and a count of zero.
class BrainPanelGui : public QuorlinUiTest::HarnessTest {
protected:
    // The base class has to run first, since the panel, sizer and frame used below come from it.
    // The callback is set before the panel is laid out, so a view change reported during layout
    // would be counted too.
    void SetUp() override {
        HarnessTest::SetUp();
        tab = new BrainPanel(panel);
        tab->Internals().onViewChanged = [this] { ++viewChanges; };
        sizer->Add(tab, 1, wxEXPAND);
        frame->SetSize(1180, 800);
        panel->Layout();
        Pump();
    }

    // The search starts at the fixture's own panel. A missing name and a control of another type
    // both give null, because the cast fails in either case. The failure is recorded with EXPECT,
    // as ASSERT can only be used in functions that return void, so the test goes on and callers
    // that dereference the result depend on the control being there.
    template <typename T> T* Find(const wxString& name) {
        auto* window = dynamic_cast<T*>(FindByName(tab, name));
        EXPECT_NE(window, nullptr) << name;
        return window;
    }
    wxChoice* Choice(const char* name) { return Find<wxChoice>(name); }
    // The rows of a data table as its list shows them, first cells only.
    std::vector<wxString> FirstCells(const char* table) {
        // The argument is the name of the inner list, such as "Neuron values", and not that of the
        // table around it, "Neuron values table".
        auto* list = Find<wxListCtrl>(table);
        std::vector<wxString> cells;
        // The null check in the condition turns a missing list into an empty result, so a test
        // fails on its comparison instead of crashing here.
        for (long i = 0; list != nullptr && i < list->GetItemCount(); ++i)
            cells.push_back(list->GetItemText(i, 0));
        return cells;
    }
    wxString Cell(const char* table, const wxString& first, int column) {
        auto* list = Find<wxListCtrl>(table);
        for (long i = 0; list != nullptr && i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 0) == first)
                return list->GetItemText(i, column);
        return "<none>";
    }
    // The namespace has to be spelled out: inside this member function a plain Click would find
    // the member itself and not the helper.
    void Click(const char* name) { QuorlinUiTest::Click(Find<wxButton>(name)); }
    wxString Note() { return Find<InspectorUi::WrappedText>("Brain stimulus note")->Text(); }
    wxString Title() { return Find<InspectorUi::WrappedText>("Brain neuron title")->Text(); }
    // A row is judged by its button alone. IsShown reads the window's own flag and ignores hidden
    // parents, so the answer does not depend on which details page is open.
    bool RowShown(const char* buttonName) {
        wxWindow* button = Find<wxWindow>(buttonName);
        return button != nullptr && button->IsShown();
    }

    BrainPanel* tab = nullptr;
    // Counts the panel's reports to its owner since SetUp. Tests compare it with an exact number,
    // so that one report too many fails as well as a missing one.
    int viewChanges = 0;
};

TEST_F(BrainPanelGui, EveryControlWithItsNameAndDefault) {
    struct Expect {
        const char* name;
        const char* value; // the choice's item, the check box's state, the text or the label
        // Until the first snapshot every control is shown and enabled but for what the setup for
        // Creatures 3 / Docking Station changes.
        bool shown;
        bool enabled;
    };
    // Shown and enabled are the windows' own flags. A control on a notebook page that is not open
    // therefore counts as shown, while the page itself does not: "Brain pathways page" is false,
    // yet the summary on it is true.
    const Expect cases[] = {
        {"Brain metric", "State 0", true, true},
        {"Brain connections", "None", true, true},
        {"Brain trace direction", "Both", true, true},
        {"Brain connection drawing", "Each dendrite", true, true},
        {"Brain connection strength filter", "All", true, true},
        {"Brain connection measure", "Weight 0 (short-term)", true, true},
        {"Brain type 0 dendrites", "1", false, true},
        {"Brain type 1 dendrites", "1", false, true},
        {"Brain firing dendrites only", "1", true, true},
        {"Brain zoom out", "-", true, true},
        {"Brain zoom to fit", "Fit", true, true},
        {"Brain zoom in", "+", true, true},
        {"Brain zoom", "100%", true, true},
        {"Brain legend keys", "", true, true},
        {"Brain legend", "", true, true},
        {"Brain splitter", "", true, true},
        {"Brain details", "Neuron", true, true},
        {"Brain neuron title", "Select a neuron on the map", true, true},
        {"Brain fire neuron", "Fire", true, true},
        {"Brain fire strength", "128", true, true},
        {"Brain set neuron state", "Set", true, true},
        {"Brain neuron state variable", "State 0", true, true},
        {"Brain neuron state value", "1", true, true},
        {"Brain stimulus note", "", true, true},
        {"Neuron values table", "", true, true},
        {"Brain connections page", "", false, true}, // not the current page
        {"Brain connection summary", "", true, true},
        {"Brain outgoing connections", "0", false, true},
        {"Brain connection note", "", true, true},
        {"Neuron connections table", "", true, true},
        {"Neuron connections filter", "", true, true},
        {"Brain pathways page", "", false, true},
        {"Brain pathway summary", "", true, true},
        {"Brain pathway note", "", true, true},
        {"Brain pathways table", "", true, true},
        {"Brain lobe summary", "", true, true},
        {"Brain active only", "0", true, true},
        {"Lobe neurons table", "", true, true},
        {"Lobe neurons filter", "", true, true},
        {"Lobe properties table", "", false, true},
        {"All lobes table", "", false, true},
        {"All lobes filter", "", true, true},
    };
    for (const Expect& c : cases) {
        wxWindow* window = FindByName(tab, c.name);
        // ASSERT, because the lines below dereference the window.
        ASSERT_NE(window, nullptr) << c.name;
        // A window that fits none of the casts leaves this empty, which is why the splitter and
        // the tables expect an empty value. A spin control becomes its number as text, for example
        // "128" for the fire strength.
        wxString value;
        if (auto* choice = dynamic_cast<wxChoice*>(window))
            value = choice->GetStringSelection();
        else if (auto* check = dynamic_cast<wxCheckBox*>(window))
            value = check->GetValue() ? "1" : "0";
        else if (auto* spin = dynamic_cast<wxSpinCtrl*>(window))
            value = wxString::Format("%d", spin->GetValue());
        else if (auto* text = dynamic_cast<wxTextCtrl*>(window))
            value = text->GetValue();
        else if (auto* wrapped = dynamic_cast<InspectorUi::WrappedText*>(window))
            value = wrapped->Text();
        else if (auto* book = dynamic_cast<wxNotebook*>(window))
            value = book->GetPageText(static_cast<std::size_t>(book->GetSelection()));
        else if (dynamic_cast<wxButton*>(window) != nullptr || dynamic_cast<wxStaticText*>(window) != nullptr)
            value = window->GetLabel();
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(window->IsShown(), c.shown) << c.name;
        EXPECT_EQ(window->IsThisEnabled(), c.enabled) << c.name;
    }
    EXPECT_EQ(tab->GetName(), "Brain");
    // Nine metrics are the Creatures 3 / Docking Station list. Its second item, "State 0", is the
    // default, as the table above expects.
    EXPECT_EQ(Choice("Brain metric")->GetCount(), 9u);
    EXPECT_EQ(Find<InspectorUi::FactText>("Brain status")->GetLabel(), "Waiting for brain data...");
    EXPECT_EQ(Find<wxWindow>("Brain firing dendrites only")->GetLabel(), "Active sources only");
    auto* book = Find<wxNotebook>("Brain details");
    // The page count is asserted before the loop reads the five titles by index. Other tests use
    // the same indexes: 0 is Neuron, 3 is Lobe and 4 is All lobes.
    ASSERT_EQ(book->GetPageCount(), 5u);
    const char* pages[] = {"Neuron", "Connections", "Pathways", "Lobe", "All lobes"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(book->GetPageText(i), pages[i]);
    EXPECT_EQ(Find<InspectorUi::DataTable>("Neuron connections table")->Columns().size(), 11u);
    // With connections set to "None" and the Neuron page open, the panel asks for no dendrite
    // data.
    EXPECT_EQ(tab->Internals().RequiredCaptureLevel(), 0);
}

TEST_F(BrainPanelGui, EachGameAndBuildConfiguresTheControls) {
    const struct {
        std::shared_ptr<EngineSnapshot> snapshot;
        // Lobe index first, then the neuron's index within that lobe. The row count expected below
        // holds for this neuron, since other neurons of the same lobe can have fewer rows.
        Selection neuron;
        unsigned metrics;
        const char* metric;
        // Whether the connections choice can be used. It is off for Creatures 1 build 5 and
        // Creatures 2 build 44, and on for builds 6 and 45 and for Creatures 3.
        bool connections;
        bool outgoing;
        bool properties;
        // True where the game offers Fire. The check for the set-state row uses its negation, so
        // exactly one of the two rows may be visible.
        bool fire;
        // These counts are the lengths of the label lists in the NeuronPage tests: 8 and 16 for
        // Creatures 1, 2 and 22 for Creatures 2, 9 for Creatures 3.
        std::size_t neuronRows;
        std::size_t connectionColumns;
        std::size_t gridColumns;
    } cases[] = {
        {Classic(GameKind::Creatures1, 5), {2, 1}, 2, "Output", false, false, false, true, 8, 10, 9},
        {Classic(GameKind::Creatures1, 6), {2, 1}, 2, "Output", true, true, true, true, 16, 10, 9},
        {Classic(GameKind::Creatures2, 44), {2, 1}, 2, "Output", false, false, false, true, 2, 10, 4},
        {Classic(GameKind::Creatures2, 45), {2, 1}, 2, "Output", true, true, true, true, 22, 10, 4},
        {Creatures3(), {13, 1}, 9, "State 0", true, false, false, false, 9, 11, 11},
    };
    // All cases run on one panel, one after the other. Each therefore also tests the switch from
    // the setup before it, such as build 5 to build 6 or Creatures 2 to Creatures 3, and anything
    // left over from the earlier setup shows up as a failure.
    for (const auto& c : cases) {
        // The trace number holds both parts: the game's enum value times 100, plus the build. The
        // builds used here stay below 100, so the two do not overlap.
        SCOPED_TRACE(static_cast<int>(c.snapshot->game) * 100 + c.snapshot->engineBuild);
        tab->SetSnapshot(c.snapshot);
        // The neuron is selected after the snapshot is set, because a new brain drops the
        // selection made before it.
        EXPECT_TRUE(tab->SelectNeuron(c.neuron.lobe, c.neuron.neuron));
        Pump(2);
        EXPECT_EQ(Choice("Brain metric")->GetCount(), c.metrics);
        EXPECT_EQ(Choice("Brain metric")->GetStringSelection(), c.metric);
        EXPECT_TRUE(Choice("Brain metric")->IsThisEnabled());
        EXPECT_EQ(Choice("Brain connections")->IsThisEnabled(), c.connections);
        EXPECT_EQ(Find<wxWindow>("Brain outgoing connections")->IsShown(), c.outgoing);
        EXPECT_EQ(Find<wxWindow>("Lobe properties table")->IsShown(), c.properties);
        EXPECT_EQ(Find<wxWindow>("Brain type 0 dendrites")->IsShown(), c.fire);
        EXPECT_EQ(RowShown("Brain fire neuron"), c.fire);
        EXPECT_EQ(RowShown("Brain set neuron state"), !c.fire);
        EXPECT_EQ(FirstCells("Neuron values").size(), c.neuronRows);
        EXPECT_EQ(Find<InspectorUi::DataTable>("Neuron connections table")->Columns().size(),
                  c.connectionColumns);
        // The Lobe page replaces its grid when the game's columns differ.
        auto* book = Find<wxNotebook>("Brain details");
        // Page 3 is Lobe. Index 0 below returns to Neuron before the next case.
        book->SetSelection(3);
        Pump(1);
        EXPECT_EQ(Find<InspectorUi::DataTable>("Lobe neurons table")->Columns().size(), c.gridColumns);
        book->SetSelection(0);
    }
}

TEST_F(BrainPanelGui, APlaceholderKeepsTheUsersChoices) {
    tab->SetSnapshot(Classic(GameKind::Creatures2, 45));
    // Three choices are moved off their defaults: metric 1 is "State", measure 2 is "Long-term
    // weight" and connections 3 is "Whole brain". Had they stayed at the defaults, a reset by the
    // placeholder could not be seen.
    Pick(Choice("Brain metric"), 1);
    Pick(Choice("Brain connection measure"), 2);
    Pick(Choice("Brain connections"), 3);
    // A failed refresh and a change of target publish snapshots that report no build.
    auto failed = std::make_shared<EngineSnapshot>();
    // The game is the one already configured. A snapshot without a build but with another game
    // would reconfigure the panel.
    failed->game = GameKind::Creatures2;
    failed->status = SnapshotStatus::RefreshFailed;
    tab->SetSnapshot(failed);
    auto placeholder = std::make_shared<EngineSnapshot>();
    placeholder->game = GameKind::Creatures2;
    // The second snapshot without a build follows directly on the first, so the kept setup has to
    // survive both and not just one.
    tab->SetSnapshot(placeholder);
    EXPECT_EQ(Choice("Brain metric")->GetStringSelection(), "State");
    EXPECT_EQ(Choice("Brain connection measure")->GetStringSelection(), "Long-term weight");
    EXPECT_EQ(Choice("Brain connections")->GetStringSelection(), "Whole brain");
    // The map holds its own copy of the metric index, which has to stay in step with the choice.
    EXPECT_EQ(tab->Internals().map->metric, 1);
    // "Whole brain" still asks for level 2. If the placeholder had cleared the endpoint flag, the
    // level would have dropped to 0 and the dendrites would no longer be requested.
    EXPECT_EQ(tab->Internals().RequiredCaptureLevel(), 2);
    // A real change of build still reconfigures.
    tab->SetSnapshot(Classic(GameKind::Creatures2, 44));
    EXPECT_EQ(Choice("Brain metric")->GetStringSelection(), "Output");
    EXPECT_EQ(Choice("Brain connections")->GetStringSelection(), "None");
    EXPECT_FALSE(Choice("Brain connections")->IsThisEnabled());
    // Build 44 has no endpoints and the connections are back at "None", so nothing is left to ask
    // for.
    EXPECT_EQ(tab->Internals().RequiredCaptureLevel(), 0);
}

TEST_F(BrainPanelGui, SelectionFollowsTheBrain) {
    const auto first = Creatures3(7);
    // A selection made before the first brain is dropped by it.
    EXPECT_FALSE(tab->SelectNeuron(13, 2));
    // SelectNeuron returned false as there is no brain to check the neuron against, but the
    // selection was still stored and reported once. The second report, checked below, comes from
    // dropping it.
    EXPECT_EQ(viewChanges, 1);
    tab->SetSnapshot(first);
    EXPECT_FALSE(tab->Internals().selection);
    EXPECT_EQ(viewChanges, 2);
    tab->SetSnapshot(first); // the same snapshot again: nothing
    EXPECT_EQ(viewChanges, 2);

    EXPECT_TRUE(tab->SelectNeuron(13, 2));
    // The token belongs to lobe 13 of the Creatures 3 snapshot, the lobe just selected.
    EXPECT_EQ(tab->SelectedLobeToken(), "decn");
    EXPECT_EQ(Title(), "Decision neuron 2: pull");
    // A reading without creature data keeps the selection.
    auto unavailable = std::make_shared<EngineSnapshot>(*first);
    // The copy still holds the whole brain of the first snapshot. The status and the invalid
    // creature are what make the panel treat it as unavailable.
    unavailable->status = SnapshotStatus::NoCreature;
    unavailable->creature.valid = false;
    unavailable->creature.error = "Creature unavailable";
    tab->SetSnapshot(unavailable);
    EXPECT_EQ(tab->Internals().selection, std::optional<Selection>(Selection{13, 2}));
    EXPECT_EQ(Find<InspectorUi::FactText>("Brain status")->GetLabel(), "Creature unavailable");
    EXPECT_FALSE(Choice("Brain metric")->IsThisEnabled());
    // This fails only when the note is both empty and visible. A note with text passes, and so
    // does a hidden one.
    EXPECT_FALSE(Note().empty() && Find<wxWindow>("Brain stimulus note")->IsShown());
    // Still session 7, so the brain counts as the same one although a different snapshot object
    // arrives after the gap.
    tab->SetSnapshot(Creatures3(7, 8));
    EXPECT_EQ(tab->Internals().selection, std::optional<Selection>(Selection{13, 2}));
    // The count is taken here so that the next check sees just the reports caused by the change of
    // session.
    const int before = viewChanges;
    // A new session (target switch) with the same creature: dropped, the owner told once.
    tab->SetSnapshot(Creatures3(8));
    EXPECT_FALSE(tab->Internals().selection);
    EXPECT_EQ(viewChanges, before + 1);
    EXPECT_EQ(Title(), "Select a neuron on the map");

    EXPECT_FALSE(tab->SelectLobe("none"));
    // A lobe is selected through its first neuron: the token "comb" is at index 11, which gives
    // lobe 11, neuron 0.
    EXPECT_TRUE(tab->SelectLobe("comb"));
    EXPECT_EQ(tab->Internals().selection, std::optional<Selection>(Selection{11, 0}));

    // "Open lobe" on the All lobes page selects neuron 0 of the lobe and shows the Lobe page.
    auto* book = Find<wxNotebook>("Brain details");
    book->SetSelection(4);
    Pump(1);
    EXPECT_EQ(FirstCells("All lobes").size(), 15u);
    // List item 3 is first turned into a row of the model, as the activation takes a model row.
    // The result is dereferenced, so item 3 has to exist; the page lists 15 lobes. The test then
    // runs the action itself in place of a double click.
    const InspectorUi::DataActivation open = tab->Internals().allLobesTable->activationForRow(
        *tab->Internals().allLobesTable->Model().RowAtItem(3));
    EXPECT_EQ(open.label, "Open lobe");
    open.action();
    EXPECT_EQ(tab->Internals().selection, std::optional<Selection>(Selection{3, 0}));
    // This 3 is the index of the Lobe page and has nothing to do with lobe 3 selected above.
    EXPECT_EQ(book->GetSelection(), 3);
    EXPECT_EQ(Find<InspectorUi::FactText>("Brain lobe summary")->Facts().front(),
              (InspectorUi::Fact{"Neurons", "40"}));
    EXPECT_EQ(FirstCells("Lobe neurons").size(), 40u);
    // SelectNeuron brings the Neuron page back.
    tab->SelectNeuron(0, 1);
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(Title(), "Drive neuron 1: hunger for protein");
}

TEST_F(BrainPanelGui, AHiddenPanelRendersWhenShown) {
    // The panel as the second page of a notebook, as in the main window.
    auto* book = new wxNotebook(panel, wxID_ANY);
    auto* other = new wxPanel(book);
    auto* paged = new BrainPanel(book);
    // The other page is added as the selected one, so the Brain page starts hidden.
    book->AddPage(other, "Other", true);
    book->AddPage(paged, "Brain", false);
    sizer->Add(book, 1, wxEXPAND);
    // The fixture's own panel is hidden to leave the room to the notebook.
    tab->Hide();
    panel->Layout();
    QuorlinUiTest::LayOutPages(book);
    Pump();
    paged->SetSnapshot(Creatures3());
    paged->SelectNeuron(13, 1);
    // Find is not used here because it searches the fixture's panel, which has a control of the
    // same name.
    auto* title = dynamic_cast<InspectorUi::WrappedText*>(FindByName(paged, "Brain neuron title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), "Select a neuron on the map");
    // The title above still shows the text from before the snapshot: the work is put off, and this
    // flag remembers that it is due. Opening the page does it and clears the flag.
    EXPECT_TRUE(paged->Internals().lifecycle->RenderPending());
    book->SetSelection(1);
    Pump();
    EXPECT_FALSE(paged->Internals().lifecycle->RenderPending());
    EXPECT_EQ(title->Text(), "Decision neuron 1: push");
}

TEST_F(BrainPanelGui, SetStateGoesThroughTheSender) {
    std::vector<EngineCommand> sent;
    // The sender's lambda captures this by reference, so changing it later changes what the sender
    // returns. A number other than zero is the id of an accepted command, and zero is a refusal.
    std::uint64_t nextId = 41;
    tab->SetCommandSender([&](const EngineCommand& command) {
        sent.push_back(command);
        return nextId;
    });
    const auto c3 = Creatures3();
    tab->SetSnapshot(c3);
    tab->SelectNeuron(13, 2);
    EXPECT_TRUE(Find<wxButton>("Brain set neuron state")->IsThisEnabled());
    EXPECT_TRUE(Find<wxWindow>("Brain stimulus note")->IsShown());
    // Choosing a state variable shows the neuron's value.
    Pick(Choice("Brain neuron state variable"), 3);
    EXPECT_EQ(Find<wxTextCtrl>("Brain neuron state value")->GetValue(),
              InspectorUi::FormatDecimal(c3->brain.lobes[13].neurons[2].values[3]));

    // ChangeValue sets the text without sending a text event, so the button's handler has to read
    // the field itself. 1.5 lies outside -1 to 1 and must be stopped before it reaches the sender.
    Find<wxTextCtrl>("Brain neuron state value")->ChangeValue("1.5");
    Click("Brain set neuron state");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Note(), "Enter a number from -1 to 1");
    // The blanks around the number are accepted: " -0.5 " is sent as -0.5, and the note shows it
    // without them.
    Find<wxTextCtrl>("Brain neuron state value")->ChangeValue(" -0.5 ");
    Click("Brain set neuron state");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, CommandKind::SetNeuronState);
    EXPECT_EQ(sent[0].lobe, 13);
    EXPECT_EQ(sent[0].neuron, 2);
    EXPECT_EQ(sent[0].variable, 3);
    EXPECT_EQ(sent[0].value, -0.5);
    // The command carries the captured creature of the snapshot on screen, so it is tied to the
    // creature the user was looking at.
    EXPECT_EQ(sent[0].creature, *c3->captured);
    EXPECT_EQ(Note(), "Requested state 3 = -0.5");

    // The game's failure arrives with a later snapshot.
    auto later = std::make_shared<EngineSnapshot>(*c3);
    // The result is given the id 41 that the sender returned for the request. That is how the
    // panel finds the note it belongs to.
    later->commandResults = {{41, "Creature changed"}};
    tab->SetSnapshot(later);
    EXPECT_EQ(Note(), "Requested state 3 = -0.5. Failed: Creature changed");

    // Busy: the sender refuses.
    nextId = 0;
    Click("Brain set neuron state");
    EXPECT_EQ(Note(), "The game is busy. Try again in a moment.");
    // A new snapshot without results must leave the refusal on display.
    tab->SetSnapshot(std::make_shared<EngineSnapshot>(*c3));
    EXPECT_EQ(Note(), "The game is busy. Try again in a moment.");

    // Without a sender nothing can be sent.
    tab->SetCommandSender({});
    // The note changes as soon as the sender is taken away, without waiting for a snapshot.
    EXPECT_EQ(Note(), "This window cannot send commands");
    EXPECT_FALSE(Find<wxButton>("Brain set neuron state")->IsThisEnabled());
}

TEST_F(BrainPanelGui, FireGoesThroughTheSender) {
    std::vector<EngineCommand> sent;
    tab->SetCommandSender([&](const EngineCommand& command) {
        sent.push_back(command);
        return 3;
    });
    tab->SetSnapshot(Classic(GameKind::Creatures2, 45));
    tab->SelectNeuron(2, 3);
    EXPECT_EQ(Note(), "FIRE sets the neuron's state; the brain's next update decides its output");
    EXPECT_TRUE(Find<wxButton>("Brain fire neuron")->IsThisEnabled());
    // Zero is a valid strength, so the command is still sent and does not count as a missing
    // value.
    Find<wxSpinCtrl>("Brain fire strength")->SetValue(0);
    Click("Brain fire neuron");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, CommandKind::FireNeuron);
    // The command names a position on the map and not a neuron index. The Decision lobe is 2 x 2
    // at 10, 0, so neuron 3 is in its second column and second row: 10 + 1 = 11 and 0 + 1 = 1.
    EXPECT_EQ(sent[0].x, 11);
    EXPECT_EQ(sent[0].y, 1);
    EXPECT_EQ(sent[0].value, 0.0);
    EXPECT_EQ(Note(), "Requested FIRE at (11, 1) with strength 0");
    // The set-state handler does nothing for Creatures 2.
    Click("Brain set neuron state");
    EXPECT_EQ(sent.size(), 1u);
    // Another neuron shows the standard note.
    tab->SelectNeuron(2, 2);
    EXPECT_EQ(Note(), "FIRE sets the neuron's state; the brain's next update decides its output");
}

TEST_F(BrainPanelGui, AGameSwitchRebuildsTheConnectionTableWithItsCallbacks) {
    tab->SetSnapshot(Creatures3());
    // After the next snapshot this pointer is compared but not dereferenced, since the table it
    // points to has been replaced by then.
    InspectorUi::DataTable* before = tab->Internals().connectionTable;
    ASSERT_TRUE(before->onRowSelected);
    tab->SetSnapshot(Classic(GameKind::Creatures2, 45));
    InspectorUi::DataTable* after = tab->Internals().connectionTable;
    EXPECT_NE(after, before);
    EXPECT_EQ(after->Columns().size(), 10u);
    // The callbacks belong to the table object, so a new table has to be given them again. Without
    // them, selecting a row would no longer reach the panel.
    EXPECT_TRUE(after->onRowSelected);
    EXPECT_TRUE(after->onSelectionCleared);
    // The lookup by name has to reach the new table, so the old one may not be left in the panel
    // under the same name.
    EXPECT_EQ(Find<InspectorUi::DataTable>("Neuron connections table"), after);
    // Creatures 1 has as many columns: the table stays.
    tab->SetSnapshot(Classic(GameKind::Creatures1, 6));
    EXPECT_EQ(tab->Internals().connectionTable, after);
}

// Each step multiplies or divides by 1.25, and the fitted view is what the label calls 100%. One
// step in gives 125%, the first step out returns to 100%, and the second gives 100 / 1.25 = 80%.
TEST_F(BrainPanelGui, ZoomButtonsAndLabel) {
    tab->SetSnapshot(Creatures3());
    Pump(2);
    Click("Brain zoom in");
    EXPECT_EQ(Find<wxStaticText>("Brain zoom")->GetLabel(), "125%");
    Click("Brain zoom out");
    Click("Brain zoom out");
    EXPECT_EQ(Find<wxStaticText>("Brain zoom")->GetLabel(), "80%");
    Click("Brain zoom in");
    Click("Brain zoom to fit");
    EXPECT_EQ(Find<wxStaticText>("Brain zoom")->GetLabel(), "100%");
}

} // namespace
