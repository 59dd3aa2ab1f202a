// Controls painted in the palette's colours, read back from the screen's pixels: in the dark palette a
// text entry and a button keep a visible edge, and in both palettes a disabled button's text is drawn
// in a dimmer colour than an enabled one's, as it is without the palette's colours. Each palette has a
// test of its own (CTest runs each in its own process): read back from the screen, a harness painted in
// one palette and then in the other still showed the first one's colours.
#include "ui/theme/ControlStyle.h"

#include "ui/GuiTest.h"
#include "ui/theme/Palette.h"
#include "ui/theme/PanelTheme.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

namespace {

using QuorlinUiTest::Pump;

// What the screen shows of a window, as an image of its size.
wxImage Shot(wxWindow* window) {
    window->Refresh();
    window->Update();
    // GTK paints on its frame clock: a few rounds with a pause let it reach the screen.
    for (int i = 0; i < 4; ++i) {
        Pump(5);
        wxMilliSleep(30);
    }
    const wxRect rect = window->GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height, 24);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

int Brightness(const wxImage& image, int x, int y) {
    return (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
}

// The largest difference from `background` along the window's middle row within `depth` pixels of its
// left and right ends: an edge shows there.
int EdgeContrast(const wxImage& image, int background, int depth) {
    const int y = image.GetHeight() / 2;
    int best = 0;
    for (int d = 0; d < depth && d < image.GetWidth(); ++d) {
        best = std::max(best, std::abs(Brightness(image, d, y) - background));
        best = std::max(best, std::abs(Brightness(image, image.GetWidth() - 1 - d, y) - background));
    }
    return best;
}

// How many pixels of the window's inside (a margin of 4 pixels left out) are drawn within `tolerance`
// levels of the brightness `text`: the strokes of a label in that colour.
int PixelsNear(const wxImage& image, int text, int tolerance) {
    int count = 0;
    for (int y = 4; y < image.GetHeight() - 4; ++y)
        for (int x = 4; x < image.GetWidth() - 4; ++x)
            count += std::abs(Brightness(image, x, y) - text) <= tolerance ? 1 : 0;
    return count;
}

class ControlStyleGui : public QuorlinUiTest::HarnessTest {
protected:
    void TearDown() override {
        Theme::SetDark(false);
        Theme::ApplyControlStyle();
        HarnessTest::TearDown();
    }

    void Build() {
        entry = new wxTextCtrl(panel, wxID_ANY, "1", wxDefaultPosition, wxSize(120, -1));
        enabled = new wxButton(panel, wxID_ANY, "Set neuron");
        disabled = new wxButton(panel, wxID_ANY, "Set neuron");
        disabled->Disable();
        sizer->Add(entry, 0, wxALL, 10);
        sizer->Add(enabled, 0, wxALL, 10);
        sizer->Add(disabled, 0, wxALL, 10);
        panel->Layout();
    }

    // The palette in force, then the controls made and painted in it.
    void BuildIn(bool dark) {
        Theme::SetDark(dark);
        ASSERT_TRUE(Theme::ApplyControlStyle()) << "GTK's style functions were not found";
        Build();
        ApplyPanelTheme(panel);
        // The harness frame of the test before may still be on the screen where this one opens.
        frame->Raise();
        Shot(frame);
    }

    wxTextCtrl* entry = nullptr;
    wxButton* enabled = nullptr;
    wxButton* disabled = nullptr;
};

// The palette's text colour (black, or 212 on 30): the enabled label is drawn in it, the disabled one
// halfway to the background, so next to none of its pixels come near it.
void ExpectDisabledLook(wxButton* enabled, wxButton* disabled) {
    const wxImage on = Shot(enabled);
    const wxImage off = Shot(disabled);
    const Theme::Rgb text = Theme::CurrentPalette()[Theme::Role::Text];
    const int level = (text.red + text.green + text.blue) / 3;
    // Thin dark strokes on a light face are smoothed well away from black; light ones on a dark face
    // keep close to their colour, and the button's own light face must not count.
    const int tolerance = level < 128 ? 60 : 24;
    const int onText = PixelsNear(on, level, tolerance);
    const int offText = PixelsNear(off, level, tolerance);
    EXPECT_GT(onText, 20);
    EXPECT_LT(offText, onText / 4) << "enabled " << onText << ", disabled " << offText;
}

TEST_F(ControlStyleGui, ADisabledButtonLooksDisabledInTheDarkPalette) {
    BuildIn(true);
    ExpectDisabledLook(enabled, disabled);
}

TEST_F(ControlStyleGui, InTheDarkPaletteEntriesAndButtonsKeepAnEdge) {
    BuildIn(true);
    const int background = Brightness(Shot(panel), 2, 2);
    ASSERT_LT(background, 60) << "the panel is painted dark";
    // The edge is the muted text colour (160), far from the background (30); a label shows none.
    EXPECT_GT(EdgeContrast(Shot(entry), background, 3), 60) << "the entry reads as a label";
    EXPECT_GT(EdgeContrast(Shot(enabled), background, 3), 60) << "the button reads as a label";
    EXPECT_GT(EdgeContrast(Shot(disabled), background, 3), 30) << "a disabled button keeps a dimmer edge";
}

TEST_F(ControlStyleGui, ADisabledButtonLooksDisabledInTheLightPalette) {
    BuildIn(false);
    ExpectDisabledLook(enabled, disabled);
}

} // namespace
