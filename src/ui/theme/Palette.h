// The program's two fixed colour palettes and the process-wide flag that says which one is in force.
// Windows read a colour through the flag at the moment they use it, so a theme change never leaves a
// stale colour behind in a cache.
#pragma once

#include <wx/colour.h>

#include <array>
#include <cstddef>

namespace Theme {

// Roles of the palette entries; the numeric values are the indices other code uses.
enum class Role : std::size_t {
    WindowBackground = 0,
    Text = 1,
    PanelBackground = 2,
    Lines = 3,
    Accent = 4,
    Green = 5,
    LightGrey = 6,
    Warning = 7,
    MutedText = 8,
};

inline constexpr std::size_t kPaletteSize = 9;

struct Rgb {
    unsigned char red;
    unsigned char green;
    unsigned char blue;

    // Opaque, as every palette colour is.
    wxColour ToColour() const { return wxColour(red, green, blue, wxALPHA_OPAQUE); }
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

class Palette {
public:
    constexpr explicit Palette(std::array<Rgb, kPaletteSize> colours) : colours_(colours) {}

    constexpr const Rgb& operator[](std::size_t index) const { return colours_[index]; }
    constexpr const Rgb& operator[](Role role) const { return colours_[static_cast<std::size_t>(role)]; }
    constexpr std::size_t size() const { return kPaletteSize; }

    // The colour of a role, or black for an index outside the palette.
    wxColour Colour(std::size_t index) const;
    wxColour Colour(Role role) const { return Colour(static_cast<std::size_t>(role)); }

private:
    std::array<Rgb, kPaletteSize> colours_;
};

inline constexpr Palette LightPalette{{{
    {255, 255, 255}, // window background
    {0, 0, 0},       // text
    {240, 240, 240}, // panel background
    {192, 192, 192}, // lines
    {0, 120, 212},   // accent
    {76, 175, 80},   // green
    {224, 224, 224}, // light grey
    {255, 152, 0},   // warning
    {96, 96, 96},    // muted text
}}};

inline constexpr Palette DarkPalette{{{
    {30, 30, 30},    // window background
    {212, 212, 212}, // text
    {37, 37, 38},    // panel background
    {60, 60, 60},    // lines
    {0, 120, 212},   // accent
    {76, 175, 80},   // green
    {60, 60, 60},    // light grey
    {255, 183, 77},  // warning
    {160, 160, 160}, // muted text
}}};

// The process-wide dark flag (user-interface thread only). Start-up sets it from the toolkit's report
// of the appearance in force; the main window sets it again on construction (once, marking it
// computed) and on every system colour change.
bool IsDark();
void SetDark(bool dark);
bool IsDarkComputed();
void SetDarkComputed(bool computed);

// The palette the dark flag picks, read at the moment of the call.
const Palette& CurrentPalette();
wxColour CurrentColour(Role role);
wxColour CurrentColour(std::size_t index);

} // namespace Theme
