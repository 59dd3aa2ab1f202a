// The brain map as a window in a test frame: brains applied and laid out, pointer, wheel and key events
// injected as the toolkit delivers them, callbacks counted, and what it paints read back pixel by pixel.
#include "ui/tabs/brain/BrainMap.h"

#include "ui/GuiTest.h"
#include "ui/brain/BrainFixtures.h"
#include "ui/tabs/brain/MapColours.h"
#include "ui/tabs/brain/MapInteraction.h"
#include "ui/theme/Palette.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/tooltip.h>

#include <cmath>

namespace {

using namespace BrainView;
using QuorlinUiTest::Pump;

// Sends hand-built mouse, wheel and key events to a BrainMap and checks the callbacks it makes,
// the state it reports and the pixels it paints. Callbacks become strings in one ordered list, so
// a test sees both which ones ran and in what order. CellPoint turns a neuron into a client point
// at the current scroll position, so a point taken before a scroll or zoom may no longer lie on
// its neuron. Render paints into a bitmap whose pixels match client points. ThemeScope switches
// the shared theme for one block and puts the earlier setting back when the block ends.
struct ThemeScope {
    explicit ThemeScope(bool dark) : before(Theme::IsDark()) { Theme::SetDark(dark); }
    ~ThemeScope() { Theme::SetDark(before); }
    bool before;
};

class BrainMapGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        // The inherited set-up runs first because panel, sizer and frame, used below, come from
        // the base class.
        HarnessTest::SetUp();
        map = new BrainMap(panel);
        sizer->Add(map, 1, wxEXPAND);
        panel->Layout();
        frame->Layout();
        Pump();
        map->onSelect = [this](Selection s) { events.push_back("select " + Text(s)); };
        map->onClearSelection = [this] { events.push_back("clear"); };
        map->onActivate = [this](Selection s) { events.push_back("activate " + Text(s)); };
        map->onZoomChanged = [this] { events.push_back("zoom"); };
        map->onHoverLobeChanged = [this] { events.push_back("hover lobe"); };
        map->onContextMenu = [this](Selection s, wxPoint p) {
            events.push_back("menu " + Text(s));
            menuPoint = p;
        };
    }

    static std::string Text(Selection s) { return std::to_string(s.lobe) + ":" + std::to_string(s.neuron); }

    // The client point at the centre of a neuron's cell.
    wxPoint CellPoint(std::int32_t lobe, std::int32_t neuron) {
        // Placements are in map coordinates, which do not change when the view scrolls;
        // CalcScrolledPosition turns the cell's centre into a client point. For a lobe without a
        // placement the test is marked failed but goes on with the point (0, 0).
        for (const LobePlacement& placement : map->Placements()) {
            if (placement.lobe == lobe)
                return map->CalcScrolledPosition(placement.CellCentre(neuron));
        }
        ADD_FAILURE() << "no placement for lobe " << lobe;
        return wxPoint();
    }

    // Returns whether a handler skipped the event. A hand-built event has no button state of its
    // own, so leftDown must be true for a press and for motion during a drag, and false for the
    // release.
    bool Send(wxEventType type, wxPoint at, bool leftDown = false) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_leftDown = leftDown;
        event.SetEventObject(map);
        map->GetEventHandler()->ProcessEvent(event);
        return event.GetSkipped();
    }
    // With a delta of 120, a rotation of 120 is one notch and -240 is two notches the other way in
    // a single event.
    void Wheel(wxPoint at, int rotation, wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetPosition(at);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = axis;
        event.SetEventObject(map);
        map->GetEventHandler()->ProcessEvent(event);
    }
    // True when the map passed the key on.
    bool Key(int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(map);
        map->GetEventHandler()->ProcessEvent(event);
        // The skipped flag stays false until a handler calls Skip, so false stands for a key that
        // was consumed.
        return event.GetSkipped();
    }
    // Motion is sent only when the two points differ; with equal points the map sees just a press
    // and a release.
    void Click(wxPoint at, wxPoint release) {
        Send(wxEVT_LEFT_DOWN, at, true);
        if (release != at)
            Send(wxEVT_MOTION, release, true);
        Send(wxEVT_LEFT_UP, release);
    }

    // What the map paints over its whole client area.
    wxImage Render() {
        const wxSize client = map->GetClientSize();
        wxBitmap bitmap(client, 24);
        {
            // The inner block ends the DC's life before the bitmap is converted, since a bitmap
            // should not be read while it is still selected into a memory DC.
            wxMemoryDC dc(bitmap);
            // PaintArea draws in map coordinates. With the view scrolled to (200, 200) the origin
            // becomes (-200, -200), so map point (200, 200) lands on pixel (0, 0).
            dc.SetDeviceOrigin(-map->CalcUnscrolledPosition(wxPoint(0, 0)).x,
                               -map->CalcUnscrolledPosition(wxPoint(0, 0)).y);
            map->PaintArea(dc, wxRect(map->CalcUnscrolledPosition(wxPoint(0, 0)), client));
        }
        return bitmap.ConvertToImage();
    }
    static wxColour At(const wxImage& image, wxPoint p) {
        return wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y));
    }
    // Counts exact matches only; a pixel blended by smoothing does not count.
    static int Count(const wxImage& image, const wxColour& colour) {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += At(image, {x, y}) == colour ? 1 : 0;
        return count;
    }

    BrainMap* map = nullptr;
    std::vector<std::string> events;
    wxPoint menuPoint;
};

TEST_F(BrainMapGui, AppliesBrainsAndKeepsTheLayoutForNewValues) {
    EXPECT_EQ(map->GetName(), "Brain map");
    EXPECT_EQ(QuorlinUiTest::FindByName(frame, "Brain map"), map);
    map->SetBrain(BrainFixtures::NornBrain(1));
    EXPECT_TRUE(map->NativePlacement());
    EXPECT_EQ(map->Placements().size(), 15u);
    EXPECT_EQ(map->LobeTitle(11), "Combination (640)");
    const int layouts = map->LayoutCount();
    // A copy, so that it still holds the old layout after the map takes the next brain.
    const auto placements = map->Placements();
    const std::vector<float> maxima = map->LobeMaxima();
    map->metric = 3;
    map->SetBrain(map->Brain()); // the owner re-applies after changing the metric
    map->SetBrain(BrainFixtures::NornBrain(2));
    EXPECT_EQ(map->LayoutCount(), layouts);
    EXPECT_EQ(map->Placements(), placements);
    // The metric and the brain have both changed, so the maxima must differ although the layout
    // was kept.
    EXPECT_NE(map->LobeMaxima(), maxima);
    EXPECT_TRUE(events.empty());
    // A flowed brain lays out anew.
    map->SetBrain(BrainFixtures::Creatures2Brain());
    EXPECT_GT(map->LayoutCount(), layouts);
    EXPECT_FALSE(map->NativePlacement());
    EXPECT_EQ(map->CellSize(), map->FromDIP(12));
}

TEST_F(BrainMapGui, ClickSelectsAndDragPans) {
    map->SetBrain(BrainFixtures::NornBrain());
    map->ZoomAt(4.0, wxPoint(0, 0)); // cells large enough to move inside them, and room to pan
    map->Scroll(200, 200);
    const wxPoint start = map->GetViewStart();
    // Scrolling is clamped to the map's size. This makes sure that the view really reached (200,
    // 200), or the pan distances below would be measured from another place.
    ASSERT_EQ(start, wxPoint(200, 200));
    // The mouse events below also move the hover, which would add entries to the exact lists
    // compared here.
    map->onHoverLobeChanged = nullptr;
    events.clear();
    const wxPoint cell = CellPoint(11, 40);
    // Moving 3 DIP on both axes is a straight-line distance of about 4.2, and it must still count
    // as a click, so the drag threshold is not a plain distance of 4.
    Click(cell, cell + wxPoint(map->FromDIP(3), -map->FromDIP(3))); // 3 DIP: still a click
    EXPECT_EQ(events, (std::vector<std::string>{"select 11:40"}));
    ASSERT_TRUE(map->CurrentSelection());
    EXPECT_EQ(*map->CurrentSelection(), (Selection{11, 40}));
    EXPECT_EQ(map->GetViewStart(), start);
    events.clear();
    Send(wxEVT_LEFT_DOWN, cell, true);
    Send(wxEVT_MOTION, cell - wxPoint(map->FromDIP(4), map->FromDIP(2)), true); // 4 DIP: a drag
    EXPECT_TRUE(map->Dragging());
    EXPECT_FALSE(map->Hover()); // a drag clears the hover
    // The view moves against the pointer by the whole distance from the press, 30 and 20 DIP, so
    // the 4 and 2 DIP of the motion that began the drag are included and not added twice.
    Send(wxEVT_MOTION, cell - wxPoint(map->FromDIP(30), map->FromDIP(20)), true);
    EXPECT_EQ(map->GetViewStart(), start + wxPoint(map->FromDIP(30), map->FromDIP(20)));
    Send(wxEVT_LEFT_UP, cell - wxPoint(map->FromDIP(30), map->FromDIP(20)));
    EXPECT_TRUE(events.empty()); // a drag selects nothing
    EXPECT_FALSE(map->Dragging());
    // A click on empty space clears the selection; a second one does nothing.
    Click(wxPoint(1, 1), wxPoint(1, 1));
    Click(wxPoint(1, 1), wxPoint(1, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"clear"}));
    EXPECT_FALSE(map->CurrentSelection());
}

TEST_F(BrainMapGui, RightPressSelectsThenAsksForTheMenuDoubleClickActivates) {
    map->SetBrain(BrainFixtures::NornBrain());
    const wxPoint cell = CellPoint(13, 2);
    // The selection has to come first, so that whoever builds the menu already finds the neuron
    // selected. The menu point is the event's own client point.
    Send(wxEVT_RIGHT_DOWN, cell);
    EXPECT_EQ(events, (std::vector<std::string>{"select 13:2", "menu 13:2"}));
    EXPECT_EQ(menuPoint, cell);
    events.clear();
    Send(wxEVT_RIGHT_DOWN, wxPoint(1, 1)); // empty space: nothing, the selection stays
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(map->CurrentSelection());
    const wxPoint other = CellPoint(13, 5);
    // A double click arrives as press, release, double click, release. One select and one activate
    // are expected, so the last release must not select again.
    Send(wxEVT_LEFT_DOWN, other, true);
    Send(wxEVT_LEFT_UP, other);
    Send(wxEVT_LEFT_DCLICK, other, true);
    Send(wxEVT_LEFT_UP, other);
    EXPECT_EQ(events, (std::vector<std::string>{"select 13:5", "activate 13:5"}));
}

TEST_F(BrainMapGui, KeysMoveBetweenNeuronsAndEscapeReachesTheParentWithoutASelection) {
    map->SetBrain(BrainFixtures::NornBrain());
    // With nothing selected, Down gives 0:1, as if it had started from 0:0. Page Down then goes to
    // the first neuron of the next lobe, End to neuron 13 of that lobe, and Return activates it.
    EXPECT_FALSE(Key(WXK_DOWN));
    EXPECT_FALSE(Key(WXK_PAGEDOWN));
    EXPECT_FALSE(Key(WXK_END));
    EXPECT_FALSE(Key(WXK_RETURN));
    // The first Escape clears the selection and is consumed. The second finds nothing to clear and
    // is passed on, as is a key the map has no use for.
    EXPECT_FALSE(Key(WXK_ESCAPE));
    EXPECT_TRUE(Key(WXK_ESCAPE));
    EXPECT_TRUE(Key('Q'));
    EXPECT_EQ(events, (std::vector<std::string>{"select 0:1", "select 1:0", "select 1:13", "activate 1:13",
                                                "clear"}));
    events.clear();
    EXPECT_FALSE(Key('+'));
    EXPECT_DOUBLE_EQ(map->Zoom(), 1.25);
    EXPECT_FALSE(Key('0'));
    EXPECT_DOUBLE_EQ(map->Zoom(), 1.0);
    EXPECT_FALSE(Key('0')); // already at 1: consumed, no zoom change
    EXPECT_EQ(events, (std::vector<std::string>{"zoom", "zoom"}));
}

TEST_F(BrainMapGui, KeyboardSelectionScrollsIntoView) {
    map->SetBrain(BrainFixtures::NornBrain());
    map->ZoomAt(8.0, wxPoint(0, 0));
    map->Scroll(0, 0);
    events.clear();
    map->SetSelection(Selection{14, 7}, true); // the motion lobe, far to the right
    // Taken after SetSelection because that call may scroll. The rectangle is in map coordinates,
    // so a placement's cell can be compared with it directly.
    const wxRect visible(map->CalcUnscrolledPosition(wxPoint(0, 0)), map->GetClientSize());
    const LobePlacement* placement = nullptr;
    for (const auto& p : map->Placements())
        if (p.lobe == 14)
            placement = &p;
    ASSERT_NE(placement, nullptr);
    // Only the top-left corner of the cell is required to be in view, not the whole cell.
    EXPECT_TRUE(visible.Contains(placement->CellRect(7).GetTopLeft()));
    EXPECT_TRUE(events.empty()); // the owner's setter calls nothing
}

TEST_F(BrainMapGui, WheelZoomsAboutThePointer) {
    map->SetBrain(BrainFixtures::NornBrain());
    // Zoomed in far enough that, zoomed out again below, the combination lobe still reaches past the
    // window on every side, whether scroll bars take room from it or lie over it.
    map->ZoomAt(8.0, wxPoint(0, 0));
    // The combination lobe in the middle of the window, with room to scroll every way.
    const LobePlacement* comb = nullptr;
    for (const auto& p : map->Placements())
        if (p.lobe == 11)
            comb = &p;
    ASSERT_NE(comb, nullptr);
    const wxSize client = map->GetClientSize();
    // The lobe's centre minus half the window gives the view start that puts that centre in the
    // middle of the window.
    map->Scroll(comb->grid.x + comb->grid.width / 2 - client.x / 2,
                comb->grid.y + comb->grid.height / 2 - client.y / 2);
    events.clear();
    // Taken after the scroll above and then held still, while the map zooms underneath it.
    const wxPoint pointer = CellPoint(11, 10 * 32 + 16);
    // Converts the fixed client point anew on each call, with the scroll and zoom of that moment.
    // Finding the same neuron after a zoom shows that the map kept it under the pointer.
    auto under = [&] {
        return HitTest(map->Placements(), map->Brain().get(), map->CalcUnscrolledPosition(pointer));
    };
    ASSERT_EQ(under(), (Selection{11, 336}));
    // One notch is a factor of 1.25, which takes the zoom from 8 to 10.
    Wheel(pointer, 120);
    EXPECT_DOUBLE_EQ(map->Zoom(), 10.0);
    EXPECT_EQ(under(), (Selection{11, 336}));
    // Two notches in one event divide by 1.25 twice: 10 / 1.5625 = 6.4. They make one zoom
    // callback, not two, and the comparison allows for floating-point rounding.
    Wheel(pointer, -240);
    EXPECT_NEAR(map->Zoom(), 10.0 / 1.5625, 1e-9);
    EXPECT_EQ(under(), (Selection{11, 336}));
    EXPECT_EQ(events, (std::vector<std::string>{"zoom", "zoom"}));
    // The horizontal wheel scrolls and never zooms.
    const wxPoint start = map->GetViewStart();
    // One notch of positive rotation moves the view 40 DIP to the right.
    Wheel(pointer, 120, wxMOUSE_WHEEL_HORIZONTAL);
    EXPECT_EQ(map->GetViewStart().x, start.x + map->FromDIP(40));
    EXPECT_EQ(events.size(), 2u);
    // Zooming in stops once cells reach 160 DIP; out once they are below 3 pixels.
    for (int i = 0; i < 40; ++i)
        map->ZoomAt(map->Zoom() * 1.25, wxPoint(0, 0));
    EXPECT_GE(map->CellSize(), map->FromDIP(160));
    EXPECT_LE(map->Zoom(), 32.0);
    for (int i = 0; i < 80; ++i)
        map->ZoomAt(map->Zoom() / 1.25, wxPoint(0, 0));
    EXPECT_GE(map->Zoom(), 0.125);
    EXPECT_LE(map->CellSize(), 3);
}

TEST_F(BrainMapGui, HoverNotifiesOnlyWhenTheLobeChangesAndShowsATooltip) {
    map->SetBrain(BrainFixtures::NornBrain());
    map->tooltipTitleProvider = [](Selection s) { return s.neuron == 1 ? wxString("push it") : wxString(); };
    Send(wxEVT_MOTION, CellPoint(13, 0));
    // The hovered neuron changes from 0 to 1 but the lobe does not, so the list still holds one
    // entry.
    Send(wxEVT_MOTION, CellPoint(13, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"hover lobe"}));
    ASSERT_TRUE(map->Hover());
    EXPECT_EQ(*map->Hover(), (Selection{13, 1}));
    ASSERT_NE(map->GetToolTip(), nullptr);
    // Only the beginning is compared, since what follows "Input: " depends on the fixture's
    // values.
    EXPECT_TRUE(map->GetToolTipText().StartsWith("Decision, neuron 1 (push it)\nLobe ID: 13\nInput: "));
    Send(wxEVT_MOTION, CellPoint(13, 0)); // no title from the provider: the neuron's own label
    EXPECT_TRUE(map->GetToolTipText().StartsWith("Decision, neuron 0 (quiescent)\n"));
    Send(wxEVT_MOTION, CellPoint(12, 0));
    EXPECT_EQ(events.size(), 2u);
    // The map acts on the leave event and still passes it on. By now the list holds one entry each
    // for entering lobe 13, entering lobe 12 and leaving.
    EXPECT_TRUE(Send(wxEVT_LEAVE_WINDOW, wxPoint(-5, -5)));
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FALSE(map->Hover());
    EXPECT_EQ(map->GetToolTip(), nullptr);
    // A new lobe layout drops the hover and says so.
    Send(wxEVT_MOTION, CellPoint(2, 4));
    events.clear();
    map->SetBrain(BrainFixtures::Creatures2Brain());
    EXPECT_FALSE(map->Hover());
    EXPECT_EQ(events, (std::vector<std::string>{"hover lobe"}));
}

TEST_F(BrainMapGui, SelectionThatDoesNotFitIsNeverDrawn) {
    map->SetBrain(BrainFixtures::NornBrain());
    const wxColour accent = ReadableColour(Theme::CurrentColour(Theme::Role::Accent));
    map->SetSelection(Selection{99, 0}, true);
    EXPECT_EQ(Count(Render(), accent), 0);
    // Here the lobe exists, but neuron 700 lies past its end.
    map->SetSelection(Selection{11, 700}, true);
    EXPECT_EQ(Count(Render(), accent), 0);
    // A selection that fits must show the accent colour; without this check, the zero counts above
    // would also pass if the selection were painted in some other colour.
    map->SetSelection(Selection{11, 7}, false);
    EXPECT_GT(Count(Render(), accent), 0);
    // A new brain in which it no longer fits drops it silently.
    auto smaller = BrainFixtures::NornBrain();
    // Lobes 0 to 4 remain, so the selected neuron in lobe 11 has nowhere to go.
    smaller->brain.lobes.resize(5);
    map->SetBrain(smaller);
    EXPECT_FALSE(map->CurrentSelection());
    EXPECT_TRUE(events.empty());
}

TEST_F(BrainMapGui, CellsTakeTheirLobesColourScaleInBothThemes) {
    auto brain = BrainFixtures::NornBrain();
    BrainLobe& drive = brain->brain.lobes[0];
    // Clearing the whole lobe first makes 0.4 its largest magnitude. Neuron 6 then scales to -0.2
    // / 0.4 = -0.5, and neuron 7 stays at zero.
    for (BrainNeuron& n : drive.neurons)
        n.input = 0.0f;
    drive.neurons[5].input = 0.4f;  // the lobe's maximum: the full colour
    drive.neurons[6].input = -0.2f; // half of it, negative
    // Puts the winner well away from cells 5 to 7, whose pixels are read below.
    drive.winner = 19;
    for (const bool dark : {false, true}) {
        // Made anew on each pass, so the earlier theme is back before the next pass and after the
        // loop.
        ThemeScope theme(dark);
        map->SetBrain(brain);
        const wxImage image = Render();
        EXPECT_EQ(At(image, CellPoint(0, 5)), PositiveColour.Current()) << dark;
        EXPECT_EQ(At(image, CellPoint(0, 6)), NeuronValueColour(-0.5f, 1.0f, false)) << dark;
        EXPECT_EQ(At(image, CellPoint(0, 7)), dark ? wxColour(56, 56, 62) : wxColour(240, 240, 240)) << dark;
        EXPECT_EQ(At(image, wxPoint(2, 2)), Theme::CurrentColour(Theme::Role::WindowBackground)) << dark;
    }
}

TEST_F(BrainMapGui, LinesPaintAlikeOnTheCanvasAndLineByLine) {
    auto brain = BrainFixtures::NornBrain();
    map->SetBrain(brain);
    BrainMapLine line;
    line.sourceLobe = 0;
    line.sourceNeuron = 0;
    line.targetLobe = 11;
    line.targetNeuron = 0;
    line.strength = 1.0f;
    map->SetConnections({line}, false);
    // Geometry is in map coordinates and means something only for a valid line, so this stops the
    // test before the points are used.
    ASSERT_TRUE(map->Geometry()[0].valid);
    const wxPoint start = map->Geometry()[0].start;
    const wxPoint end = map->Geometry()[0].end;
    const wxPoint middle((start.x + end.x) / 2, (start.y + end.y) / 2);
    const wxPoint onLine = map->CalcScrolledPosition(middle);
    for (const LineDrawing drawing : {LineDrawing::Canvas, LineDrawing::Batched, LineDrawing::PerLine}) {
        map->SetDrawing(drawing);
        const wxImage image = Render();
        // Smoothed lines may spread the colour over two pixels; one of them carries most of it.
        const wxColour a = At(image, onLine);
        const wxColour b = At(image, onLine + wxPoint(0, 1));
        const wxColour c = At(image, onLine - wxPoint(0, 1));
        auto distance = [](const wxColour& x, const wxColour& y) {
            return std::abs(x.Red() - y.Red()) + std::abs(x.Green() - y.Green()) +
                   std::abs(x.Blue() - y.Blue());
        };
        // The distance adds up three channel differences and so runs from 0 to 765. Taking the
        // best of three neighbouring pixels, under a limit of 90, leaves room for the blending of
        // smoothed lines.
        const int best =
            std::min({distance(a, PositiveColour.Current()), distance(b, PositiveColour.Current()),
                      distance(c, PositiveColour.Current())});
        EXPECT_LT(best, 90) << static_cast<int>(drawing);
    }
    // The same picture from a repaint of a small part as from the whole.
    map->SetDrawing(LineDrawing::Canvas);
    const wxImage whole = Render();
    // The square reaches 13 pixels to each side of the line's middle. The bitmap has the size of
    // the whole picture, so the same point addresses the same pixel in both images; only pixels
    // inside the square are compared.
    const wxRect part(map->CalcUnscrolledPosition(onLine) - wxPoint(13, 13), wxSize(27, 27));
    wxBitmap bitmap(whole.GetWidth(), whole.GetHeight(), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetDeviceOrigin(-map->CalcUnscrolledPosition(wxPoint(0, 0)).x,
                           -map->CalcUnscrolledPosition(wxPoint(0, 0)).y);
        map->PaintArea(dc, part);
    }
    const wxImage partial = bitmap.ConvertToImage();
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 27; ++x) {
            const wxPoint p = onLine - wxPoint(13, 13) + wxPoint(x, y);
            // ASSERT stops at the first pixel that differs, where EXPECT could report up to 729 of
            // them.
            ASSERT_EQ(At(partial, p), At(whole, p)) << p.x << "," << p.y;
        }
}

TEST_F(BrainMapGui, FiringNeuronsLieOverLinesExceptTheLinesEndingInThem) {
    auto brain = BrainFixtures::Creatures2Brain();
    BrainLobe& conceptLobe = brain->brain.lobes[8];
    for (int n = 0; n < 3; ++n) {
        // Only neuron 1 fires; its neighbours 0 and 2 rest, so the line between them passes over
        // one firing cell and ends in a resting one.
        conceptLobe.neurons[static_cast<std::size_t>(n)].output = n == 1 ? 255 : 0;
        conceptLobe.neurons[static_cast<std::size_t>(n)].state = 0;
    }
    // Keeps the winner away from the three cells under test.
    conceptLobe.winner = 30;
    map->SetBrain(brain);
    map->ZoomAt(4.0, wxPoint(0, 0));
    // Along one row: neuron 0 to the firing neuron 1, and neuron 0 past it to neuron 2.
    std::vector<BrainMapLine> lines(2);
    for (int i = 0; i < 2; ++i) {
        BrainMapLine& line = lines[static_cast<std::size_t>(i)];
        line.sourceLobe = line.targetLobe = 8;
        line.sourceNeuron = 0;
        line.targetNeuron = i + 1;
        line.strength = 1.0f;
        line.negative = true;
    }
    map->SetConnections(lines, false);
    const wxPoint centre = map->Geometry()[0].end; // neuron 1's centre
    map->Scroll(std::max(0, centre.x - 200), std::max(0, centre.y - 200));
    // A quarter of a cell to either side of the centre is still inside neuron 1, but off the point
    // where the first line ends.
    const int quarter = map->CellSize() / 4;
    const wxColour lineColour = NegativeColour.Current();
    const wxColour firing = NeuronValueColour(255.0f, 255.0f, true);
    auto distance = [](const wxColour& x, const wxColour& y) {
        return std::abs(x.Red() - y.Red()) + std::abs(x.Green() - y.Green()) + std::abs(x.Blue() - y.Blue());
    };
    for (const LineDrawing drawing : {LineDrawing::Canvas, LineDrawing::PerLine}) {
        map->SetDrawing(drawing);
        const wxImage image = Render();
        // Left of the centre, the line ending in neuron 1 lies on top of the cell. Right of it
        // there is only the line going on to neuron 2, which the firing cell must cover. One cell
        // further, neuron 2 rests and the line shows over it.
        const wxColour ending = At(image, map->CalcScrolledPosition(centre - wxPoint(quarter, 0)));
        const wxColour passing = At(image, map->CalcScrolledPosition(centre + wxPoint(quarter, 0)));
        const wxColour resting = At(image, map->CalcScrolledPosition(centre + wxPoint(map->CellSize(), 0)));
        EXPECT_LT(distance(ending, lineColour), distance(ending, firing)) << static_cast<int>(drawing);
        EXPECT_EQ(passing, firing) << static_cast<int>(drawing);
        EXPECT_LT(distance(resting, lineColour), distance(resting, NeutralFill()))
            << static_cast<int>(drawing);
        // Only the canvas drawing has to give the pure line colour; drawn line by line, the pixel
        // need only be nearer to it than to the firing colour.
        if (drawing == LineDrawing::Canvas) {
            EXPECT_EQ(ending, lineColour);
        }
    }
}

TEST_F(BrainMapGui, MessageBoxStaysAtTheBottomLeft) {
    map->SetBrain(BrainFixtures::NornBrain());
    map->SetMessage("Waiting for the next capture");
    EXPECT_EQ(map->Message(), "Waiting for the next capture");
    const wxImage image = Render();
    const wxSize client = map->GetClientSize();
    // The frame of the box, in the border colour, just above the bottom margin.
    EXPECT_EQ(At(image, wxPoint(map->FromDIP(6) + 5, client.y - map->FromDIP(6) - 1)),
              Theme::CurrentColour(Theme::Role::Lines));
    map->SetMessage("");
    EXPECT_NE(At(Render(), wxPoint(map->FromDIP(6) + 5, client.y - map->FromDIP(6) - 1)),
              Theme::CurrentColour(Theme::Role::Lines));
}

TEST_F(BrainMapGui, EmptyMapSaysSo) {
    map->SetBrain(nullptr);
    EXPECT_TRUE(map->Placements().empty());
    // With no brain the scrollable area is just the window, so there is nothing to scroll to.
    EXPECT_EQ(map->GetVirtualSize(), map->GetClientSize());
    const wxImage image = Render();
    EXPECT_GT(Count(image, Theme::CurrentColour(Theme::Role::Text)), 0); // "No brain data"
    // The key is consumed even though there is no neuron to select, and no callback runs.
    EXPECT_FALSE(Key(WXK_DOWN));
    EXPECT_TRUE(events.empty());
}

} // namespace
