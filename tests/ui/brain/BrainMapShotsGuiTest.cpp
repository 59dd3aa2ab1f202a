// Screenshots of the brain map and its legends in a test frame, for people to look at: runs only when
// QUORLIN_BRAIN_SHOTS names a folder, and writes brainmap-*.png there (import from ImageMagick takes
// the screen).
#include "ui/tabs/brain/BrainMap.h"

#include "ui/GuiTest.h"
#include "ui/Screenshot.h"
#include "ui/brain/BrainFixtures.h"
#include "ui/tabs/brain/Legend.h"
#include "ui/theme/Palette.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace BrainView;
using QuorlinUiTest::Pump;

// Stacks a legend of keys, the map and a legend of the scale in one window, then takes it through
// a fixed series of states and saves a picture of the frame after each. Show sets the brain and
// the legends, Lines the connections and their labels, Theme the colours, and Take writes the
// file. One test makes all the pictures, so zoom, theme, drawing mode and selection carry over
// from one to the next until a step changes them. The only thing checked is that each picture
// could be saved.
class BrainMapShots : public testing::Test {
protected:
    void SetUp() override {
        const char* folder = std::getenv("QUORLIN_BRAIN_SHOTS");
        // An empty value counts as unset. The skip leaves SetUp before the frame is made; TearDown
        // still runs, which is why it tests frame for null.
        if (folder == nullptr || *folder == '\0')
            GTEST_SKIP() << "set QUORLIN_BRAIN_SHOTS to a folder to take the screenshots";
        ASSERT_TRUE(QuorlinUiTest::GuiReady());
        folder_ = folder;
        frame = new wxFrame(nullptr, wxID_ANY, "Brain map", wxPoint(0, 0), wxDefaultSize);
        panel = new wxPanel(frame);
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        keys = new Legend(panel, LegendPart::Keys);
        row->Add(keys, 1, wxEXPAND);
        column->Add(row, 0, wxEXPAND | wxALL, panel->FromDIP(4));
        map = new BrainMap(panel);
        // The map has the only growing share of the column, so it takes the height the two legends
        // leave.
        column->Add(map, 1, wxEXPAND);
        scale = new Legend(panel, LegendPart::Scale);
        column->Add(scale, 0, wxEXPAND | wxALL, panel->FromDIP(4));
        panel->SetSizer(column);
        frame->SetClientSize(wxSize(1280, 800));
        frame->Show();
        Pump();
    }
    void TearDown() override {
        // The theme is shared by the whole program, so the light one is restored for the tests
        // that follow.
        Theme::SetDark(false);
        if (frame != nullptr)
            frame->Destroy();
        Pump();
    }

    void Show(std::shared_ptr<const EngineSnapshot> brain, bool classic) {
        map->SetBrain(std::move(brain));
        keys->SetState(true, classic, "");
        scale->SetState(true, classic, kLegendHint);
        // New legend texts can change the height they need, so the column is laid out again.
        panel->Layout();
    }
    void Lines(std::vector<BrainMapLine> lines, bool classic, bool copies = false) {
        map->SetConnections(std::move(lines), false);
        keys->SetLineLabels(classic ? "Type 0 dendrite" : "Positive weight",
                            classic ? "Type 1 dendrite" : "Negative weight", copies ? "Perception copy" : "");
    }
    // This method hides the name Theme inside the class, but a name before :: is looked up only
    // among namespaces, types and templates, so Theme::SetDark still reaches the shared theme.
    void Theme(bool dark) {
        Theme::SetDark(dark);
        panel->SetBackgroundColour(Theme::CurrentColour(Theme::Role::WindowBackground));
        panel->Refresh();
    }
    // Sends the map a motion event and leaves the real pointer alone. A lobe without a placement
    // is passed over silently.
    void Hover(Selection s) {
        for (const LobePlacement& p : map->Placements()) {
            if (p.lobe != s.lobe)
                continue;
            wxMouseEvent motion(wxEVT_MOTION);
            motion.SetPosition(map->CalcScrolledPosition(p.CellCentre(s.neuron)));
            map->GetEventHandler()->ProcessEvent(motion);
        }
    }
    void Leave() {
        wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
        map->GetEventHandler()->ProcessEvent(leave);
    }
    void Take(const std::string& name) {
        EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(frame, folder_ + "/brainmap-" + name + ".png"));
    }

    // The dendrites of the selected neuron's neighbourhood: lines from and to a few neurons.
    static std::vector<BrainMapLine> Neighbourhood(const EngineSnapshot& brain, std::size_t every) {
        std::vector<BrainMapLine> all = BrainFixtures::NornLines(brain, 5600);
        std::vector<BrainMapLine> some;
        for (std::size_t i = 0; i < all.size(); i += every)
            some.push_back(all[i]);
        for (std::size_t i = 0; i < some.size(); i += 37)
            some[i].highlighted = true;
        return some;
    }

    std::string folder_;
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    BrainMap* map = nullptr;
    Legend* keys = nullptr;
    Legend* scale = nullptr;
};

TEST_F(BrainMapShots, Take) {
    auto norn = BrainFixtures::NornBrain();
    Show(norn, false);
    Lines(Neighbourhood(*norn, 20), false);
    map->SetSelection(Selection{11, 333}, false);
    map->SetFocus();
    Hover({13, 2});
    Take("c3-native-zoom1");

    map->ZoomAt(3.0, map->CalcScrolledPosition(wxPoint(700, 300)));
    Hover({11, 335});
    Take("c3-native-zoom3");
    // The client position of map point (700, 300) is worked out again, because the zoom to 3 may
    // have scrolled the view.
    map->ZoomAt(5.0, map->CalcScrolledPosition(wxPoint(700, 300)));
    Take("c3-native-zoom5-texts");
    map->ZoomAt(1.0, wxPoint(0, 0));
    Leave();

    Theme(true);
    Take("c3-dark");
    Theme(false);

    Lines(BrainFixtures::NornLines(*norn, 5600), false);
    map->SetDrawing(LineDrawing::Canvas);
    Take("c3-5600-lines-canvas");
    map->SetDrawing(LineDrawing::PerLine);
    Take("c3-5600-lines-smoothed");
    map->SetDrawing(LineDrawing::Canvas);
    Theme(true);
    Take("c3-5600-lines-dark");
    Theme(false);

    // Lobe-level lines with arrows, fanned out, and labels.
    std::vector<BrainMapLine> lobeLines;
    // Each row is source lobe, target lobe and order key. The rows include a pair joined in both
    // directions, 12 and 13, and a line from lobe 11 to itself.
    const int pairs[][3] = {{0, 11, 0},  {2, 11, 1},  {3, 11, 2},  {11, 12, 3}, {11, 13, 4},
                            {12, 13, 5}, {13, 12, 6}, {13, 14, 7}, {12, 14, 8}, {11, 11, 9}};
    for (const auto& p : pairs) {
        BrainMapLine line;
        line.sourceLobe = p[0];
        line.targetLobe = p[1];
        line.lobeLevel = true;
        line.orderKey = p[2];
        // Thickness runs from 1 to 6 and starts over at key 6. Strength rises from 0.3 to 0.93,
        // keys 0, 3, 6 and 9 are negative, and key 4 alone is highlighted.
        line.thickness = 1 + p[2] % 6;
        line.strength = 0.3f + 0.07f * static_cast<float>(p[2]);
        line.negative = p[2] % 3 == 0;
        line.highlighted = p[2] == 4;
        line.label = "Tract " + std::to_string(p[2]);
        lobeLines.push_back(line);
    }
    Lines(lobeLines, false);
    Take("c3-lobe-lines");

    auto c2 = BrainFixtures::Creatures2Brain();
    Show(c2, true);
    std::vector<BrainMapLine> classicLines;
    for (int n = 0; n < 40; ++n) {
        BrainMapLine line;
        line.sourceLobe = n % 2 == 0 ? 2 : 4;
        line.sourceNeuron = n;
        line.targetLobe = 8;
        // Steps of 37 spread the targets over 640 neurons: n = 17 gives 629 and n = 18 wraps round
        // to 26. As 37 and 640 share no factor, the 40 targets are all different.
        line.targetNeuron = (n * 37) % 640;
        line.strength = static_cast<float>(n % 10) / 10.0f;
        line.negative = n % 3 == 0; // type 1 dendrites
        classicLines.push_back(line);
    }
    for (int n = 0; n < 12; ++n) {
        BrainMapLine copy;
        copy.sourceLobe = 7;
        copy.sourceNeuron = n;
        copy.targetLobe = 0;
        copy.targetNeuron = n;
        copy.perceptionCopy = true;
        copy.strength = 1.0f;
        classicLines.push_back(copy);
    }
    Lines(classicLines, true, true);
    // Neuron 37 is the target of the line with n = 1, so the selected neuron has a line ending in
    // it.
    map->SetSelection(Selection{8, 37}, false);
    Take("c2-flow");
    Theme(true);
    Take("c2-flow-dark");
    Theme(false);
    map->SetMessage("Dendrites of the Concept lobe are being read. Waiting for the next capture.");
    Take("c2-message");
}

} // namespace
