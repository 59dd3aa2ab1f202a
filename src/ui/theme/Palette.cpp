/*
 * Holds the dark flag and looks colours up through it on every call, so SetDark affects the next
 * lookup but repaints nothing.
 */
#include "ui/theme/Palette.h"

namespace Theme {

namespace {
bool darkFlag = false;
bool darkFlagComputed = false;
} // namespace

wxColour Palette::Colour(std::size_t index) const {
    // Palette's operator[] has no such check: index 9 gives black here but would read past the
    // array there.
    if (index >= kPaletteSize)
        return wxColour(0, 0, 0);
    return colours_[index].ToColour();
}

bool IsDark() {
    return darkFlag;
}
void SetDark(bool dark) {
    darkFlag = dark;
}
bool IsDarkComputed() {
    return darkFlagComputed;
}
void SetDarkComputed(bool computed) {
    darkFlagComputed = computed;
}

const Palette& CurrentPalette() {
    return darkFlag ? DarkPalette : LightPalette;
}
wxColour CurrentColour(Role role) {
    return CurrentPalette().Colour(role);
}
wxColour CurrentColour(std::size_t index) {
    return CurrentPalette().Colour(index);
}

} // namespace Theme
