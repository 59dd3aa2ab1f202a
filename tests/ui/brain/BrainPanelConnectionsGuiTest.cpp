// The Brain panel's connection side in a harness frame: the lines of each mode on the map, the
// Connections page and its row activation, the Pathways page with its keys and activation, the queued
// rebuilds, the connection menu (recorded, not popped up) and the menu that waits for its data.
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelImpl.h"

#include "ui/GuiTest.h"
#include "ui/brain/DendriteFixtures.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/WrappedText.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

namespace {

using BrainView::Selection;
using namespace DendriteFixtures;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

class BrainConnectionsGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        tab = new BrainPanel(panel);
        tab->Internals().onViewChanged = [this] { ++viewChanges; };
        tab->Internals().showMenu = [this](const BrainView::ConnectionMenuModel& menu, wxPoint point) {
            menus.push_back(menu);
            menuPoints.push_back(point);
        };
        sizer->Add(tab, 1, wxEXPAND);
        frame->SetSize(1180, 800);
        panel->Layout();
        Pump();
        brain = Brain(GameKind::Creatures3, {{"stim", 3}, {"verb", 3}, {"comb", 4}, {"decn", 2}});
        SetNeuronName(brain->brain.lobes[0], 1, "hand");
        SetNeuronName(brain->brain.lobes[1], 2, "push");
        // Every source carries a signal, so "Active sources only" (on by default) keeps every dendrite.
        for (auto& lobe : brain->brain.lobes)
            for (auto& neuron : lobe.neurons)
                neuron.values[0] = 0.5f;
        Attach(*brain, {Dendrite(0, 1, 2, 0, 0.5f, 1), Dendrite(1, 2, 2, 0, -0.75f, 2),
                        Dendrite(2, 0, 3, 1, 0.25f, 3), Dendrite(0, 1, 2, 0, 0.1f, 1),
                        Dendrite(2, 1, 3, 0, 0.9f, 3)});
        tab->SetSnapshot(brain);
        tab->SelectNeuron(2, 0);
        Pump();
    }

    BrainPanel::Impl& M() { return tab->Internals(); }
    void Pick(wxChoice* choice, int item) {
        choice->SetSelection(item);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(item);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    void ShowPage(wxWindow* page) {
        M().details->SetSelection(static_cast<std::size_t>(M().details->FindPage(page)));
        Pump();
    }
    std::vector<wxString> Column(InspectorUi::DataTable* table, int column) {
        std::vector<wxString> cells;
        wxListCtrl* list = table->GetList();
        for (long i = 0; i < list->GetItemCount(); ++i)
            cells.push_back(list->GetItemText(i, column));
        return cells;
    }
    void SelectItem(InspectorUi::DataTable* table, long item) {
        table->GetList()->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        Pump();
    }

    BrainPanel* tab = nullptr;
    std::shared_ptr<EngineSnapshot> brain;
    int viewChanges = 0;
    std::vector<BrainView::ConnectionMenuModel> menus;
    std::vector<wxPoint> menuPoints;
};

TEST_F(BrainConnectionsGui, ModesDrawTheirLines) {
    BrainView::BrainMap* map = M().map;
    EXPECT_TRUE(map->Lines().empty());
    Pick(M().connectionsChoice, 1); // Selected neuron: 3 in, 1 out
    EXPECT_EQ(map->Lines().size(), 4u);
    Pick(M().connectionsChoice, 3); // Whole brain
    EXPECT_EQ(map->Lines().size(), 5u);
    Pick(M().strengthChoice, 2); // Strongest quarter of 5: k = 2
    EXPECT_EQ(map->Lines().size(), 2u);
    Pick(M().strengthChoice, 0);
    Pick(M().drawingChoice, 1); // grouped: lobe pairs and tracts
    EXPECT_EQ(map->Lines().size(), 3u);
    EXPECT_TRUE(map->Lines()[0].lobeLevel);
    Pick(M().connectionsChoice, 4); // Trace both ways from (2,0): three in, one out
    EXPECT_EQ(map->Lines().size(), 4u);
    Pick(M().directionChoice, 0);
    EXPECT_EQ(map->Lines().size(), 3u);
    EXPECT_FALSE(M().drawingChoice->IsEnabled());
    EXPECT_TRUE(M().directionChoice->IsEnabled());
    tab->SelectNeuron(3, 0);
    Pump();
    Pick(M().directionChoice, 1); // downstream from a Decision neuron: nothing
    EXPECT_EQ(map->Message(), "No dendrites lead to or from this neuron with these settings");

    // Ten queued rebuilds before the event loop runs give one rebuild.
    const int before = M().lineRebuilds;
    for (int i = 0; i < 10; ++i)
        M().QueueLines();
    EXPECT_EQ(M().lineRebuilds, before);
    Pump();
    EXPECT_EQ(M().lineRebuilds, before + 1);
}

TEST_F(BrainConnectionsGui, ConnectionsPageRowsSelectTheOtherEnd) {
    ShowPage(M().connectionsPage);
    auto* table = dynamic_cast<InspectorUi::DataTable*>(FindByName(tab, "Neuron connections table"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetList()->GetItemCount(), 4);
    EXPECT_EQ(M().connectionSummary->Facts().front().value, "comb: Neuron 0 (2:0)");
    const InspectorUi::DataRow* row = table->Model().RowAtItem(0);
    ASSERT_NE(row, nullptr);
    const InspectorUi::DataActivation activation = table->activationForRow(*row);
    EXPECT_EQ(activation.label, "Select connected neuron");
    // Selecting the row highlights its dendrite on the map, with the lines off.
    SelectItem(table, 0);
    ASSERT_EQ(M().map->Lines().size(), 1u);
    EXPECT_TRUE(M().map->Lines()[0].highlighted);
    activation.action();
    Pump();
    ASSERT_TRUE(M().selection);
    EXPECT_NE(*M().selection, (Selection{2, 0}));
}

TEST_F(BrainConnectionsGui, PathwaysPageExpandsWithKeysAndActivation) {
    ShowPage(M().pathwaysPage);
    auto* table = M().pathwaysTable;
    EXPECT_EQ(Column(table, 1).front(), "Upstream: 3 dendrites");
    EXPECT_EQ(Column(table, 1).size(), 6u); // root, 3 children, downstream root, 1 child
    EXPECT_EQ(table->Model().RowAtItem(0) != nullptr, true);
    // Expand the downstream child (2,0) → (3,1): a Decision neuron has no further link.
    const InspectorUi::DataRow* child = table->Model().RowAtItem(5);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Cell(1), "    decn: Neuron 1 (3:1)");
    EXPECT_FALSE(table->activationForRow(*child).action);
    const InspectorUi::DataRow* root = table->Model().RowAtItem(0);
    const InspectorUi::DataActivation collapse = table->activationForRow(*root);
    EXPECT_EQ(collapse.label, "Collapse pathway");
    collapse.action();
    Pump();
    EXPECT_EQ(Column(table, 0), (std::vector<wxString>{"+", "-", ""}));
    // Right Arrow on the selected root expands it again.
    SelectItem(table, 0);
    wxKeyEvent right(wxEVT_KEY_DOWN);
    right.m_keyCode = WXK_RIGHT;
    M().OnPathwayKey(right);
    Pump();
    EXPECT_EQ(Column(table, 1).size(), 6u);
    EXPECT_EQ(table->Model().RowAtItem(table->SelectedItem())->key, root->key);
}

TEST_F(BrainConnectionsGui, ConnectionMenuAndTheMenuThatWaits) {
    M().ShowConnectionMenu(wxPoint(20, 30));
    ASSERT_EQ(menus.size(), 1u);
    const auto& items = menus[0].items;
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].text, "Inspect neuron");
    EXPECT_EQ(items[2].text, "Upstream: 2 neurons through 3 dendrites");
    M().RunMenuItem(items.back());
    EXPECT_EQ(M().CurrentPage(), BrainView::DetailsPage::Connections);

    // The capture holds only the stimulus lobe: the menu waits and asks for a capture.
    auto partial = std::make_shared<EngineSnapshot>(*brain);
    Attach(*partial, {Dendrite(0, 1, 2, 0, 0.5f, 1)}, std::vector<std::int32_t>{0});
    tab->SetSnapshot(partial);
    Pump();
    const int changes = viewChanges;
    M().ShowConnectionMenu(wxPoint(40, 50));
    EXPECT_EQ(menus.size(), 1u);
    EXPECT_TRUE(M().menuPending);
    EXPECT_EQ(viewChanges, changes + 1);
    EXPECT_EQ(M().Needs().pendingMenuNeuron, std::make_pair(2, 0));
    EXPECT_GE(M().RequiredCaptureLevel(), 1);

    auto covered = std::make_shared<EngineSnapshot>(*brain);
    Attach(*covered, brain->connections->connections, std::vector<std::int32_t>{0, 2});
    tab->SetSnapshot(covered);
    Pump();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menuPoints.back(), wxPoint(40, 50));
    EXPECT_FALSE(M().menuPending);

    // Another neuron selected meanwhile: no menu opens.
    tab->SetSnapshot(partial);
    Pump();
    M().ShowConnectionMenu(wxPoint(1, 1));
    ASSERT_TRUE(M().menuPending);
    tab->SelectNeuron(0, 1);
    auto again = std::make_shared<EngineSnapshot>(*covered);
    tab->SetSnapshot(again);
    Pump();
    EXPECT_EQ(menus.size(), 2u);
    EXPECT_FALSE(M().menuPending);
}

TEST_F(BrainConnectionsGui, TooltipTitleOfACombinationNeuron) {
    EXPECT_EQ(M().TooltipTitle({2, 0}), "hand + verb: push");
    EXPECT_EQ(M().TooltipTitle({2, 1}), "");
    EXPECT_EQ(M().TooltipTitle({3, 1}), "");
}

} // namespace
