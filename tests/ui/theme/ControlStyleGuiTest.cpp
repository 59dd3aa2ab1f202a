// Controls painted in the palette's colours, read back from the pixels GTK draws: in the dark palette a
// text entry and a button keep a visible edge.
#include "ui/theme/ControlStyle.h"

#include "ui/GuiTest.h"
#include "ui/theme/Appearance.h"
#include "ui/theme/Palette.h"
#include "ui/theme/PanelTheme.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>

namespace {

using QuorlinUiTest::Pump;

// What GTK draws of a window, drawn into an image of its own (not read from the screen, which the
// windows of other tests running on the same display may cover). GTK's and cairo's headers are not
// part of the build: their functions are looked up in the process.
wxImage Shot(wxWindow* window) {
    window->Refresh();
    window->Update();
    Pump(5);
    using SurfaceCreate = void* (*)(int, int, int);
    using Create = void* (*)(void*);
    using Draw = void (*)(void*, void*);
    using Free = void (*)(void*);
    using Data = unsigned char* (*)(void*);
    using Stride = int (*)(void*);
    auto surfaceCreate = reinterpret_cast<SurfaceCreate>(dlsym(RTLD_DEFAULT, "cairo_image_surface_create"));
    auto create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "cairo_create"));
    auto draw = reinterpret_cast<Draw>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    auto flush = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "cairo_surface_flush"));
    auto data = reinterpret_cast<Data>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_data"));
    auto stride = reinterpret_cast<Stride>(dlsym(RTLD_DEFAULT, "cairo_image_surface_get_stride"));
    auto destroy = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "cairo_destroy"));
    auto surfaceDestroy = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "cairo_surface_destroy"));
    const wxSize size = window->GetSize();
    wxImage image(std::max(size.x, 1), std::max(size.y, 1));
    if (!surfaceCreate || !create || !draw || !flush || !data || !stride || !destroy || !surfaceDestroy)
        return image;
    constexpr int kRgb24 = 1; // cairo's CAIRO_FORMAT_RGB24: 32 bits a pixel, blue first in memory
    void* surface = surfaceCreate(kRgb24, image.GetWidth(), image.GetHeight());
    void* cairo = create(surface);
    draw(window->GetHandle(), cairo);
    flush(surface);
    const unsigned char* bytes = data(surface);
    const int rowBytes = stride(surface);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const unsigned char* pixel = bytes + y * rowBytes + x * 4;
            image.SetRGB(x, y, pixel[2], pixel[1], pixel[0]);
        }
    destroy(cairo);
    surfaceDestroy(surface);
    return image;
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

class ControlStyleGui : public QuorlinUiTest::HarnessTest {
protected:
    void TearDown() override {
        QuorlinUiTest::UseSystemTheme();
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

    // The palette in force, with GTK's own light or dark variant as the program chooses it, then the
    // controls made and painted in it.
    void BuildIn(bool dark) {
        Theme::ApplyAppearance(dark ? Theme::kAppearanceDark : Theme::kAppearanceLight);
        Theme::SetDark(dark);
        ASSERT_TRUE(Theme::ApplyControlStyle()) << "GTK's style functions were not found";
        Build();
        ApplyPanelTheme(panel);
    }

    wxTextCtrl* entry = nullptr;
    wxButton* enabled = nullptr;
    wxButton* disabled = nullptr;
};

TEST_F(ControlStyleGui, InTheDarkPaletteEntriesAndButtonsKeepAnEdge) {
    BuildIn(true);
    const int background = Brightness(Shot(panel), 2, 2);
    ASSERT_LT(background, 60) << "the panel is painted dark";
    // The edge is the muted text colour (160), far from the background (30); a label shows none.
    EXPECT_GT(EdgeContrast(Shot(entry), background, 3), 60) << "the entry reads as a label";
    EXPECT_GT(EdgeContrast(Shot(enabled), background, 3), 60) << "the button reads as a label";
    EXPECT_GT(EdgeContrast(Shot(disabled), background, 3), 30) << "a disabled button keeps a dimmer edge";
}

} // namespace
