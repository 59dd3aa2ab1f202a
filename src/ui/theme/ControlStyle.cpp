/*
 * Builds a GTK style sheet from palette colours and installs it for the whole screen. Style
 * composes the text, ControlStyle keeps one finished text for each palette, and ApplyControlStyle
 * loads the one the dark flag picks into a single provider that it reuses. The flag must therefore
 * be set before ApplyControlStyle runs, and a later change of it shows only after another call.
 */
#include "ui/theme/ControlStyle.h"

#include "ui/theme/Palette.h"

#include <cstdlib>
#include <string>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace Theme {

namespace {

// Above the application priority at which the toolkit sets a control's own colours, so that these
// hold on every control the panel theme has painted.
constexpr unsigned kUserPriority = 800;

// std::to_string widens each channel to an integer, so it is written as decimal digits and not as
// a character: {160, 160, 160} gives "rgb(160,160,160)".
std::string Css(Rgb colour) {
    return "rgb(" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
           std::to_string(colour.blue) + ")";
}

std::string Style(const Palette& palette, bool edges) {
    const Rgb text = palette[Role::Text];
    const Rgb background = palette[Role::WindowBackground];
    // The channels are added as int, so a sum above 255 does not wrap before it is halved. The
    // dark palette gives (212 + 30) / 2 = 121, the light one (0 + 255) / 2 = 127.
    const Rgb disabled{static_cast<unsigned char>((text.red + background.red) / 2),
                       static_cast<unsigned char>((text.green + background.green) / 2),
                       static_cast<unsigned char>((text.blue + background.blue) / 2)};
    std::string style =
        "*:disabled, *:disabled label, *:disabled cellview { color: " + Css(disabled) + "; }\n";
    if (edges) {
        const std::string edge = Css(palette[Role::MutedText]);
        style += "entry, spinbutton, button, combobox button { border: 1px solid " + edge + "; }\n";
        style += "spinbutton entry, spinbutton button { border-color: " + edge + "; }\n";
        style +=
            "entry:disabled, spinbutton:disabled, button:disabled { border-color: " + Css(disabled) + "; }\n";
    }
    return style;
}

} // namespace

const char* ControlStyle(bool dark) {
    // Both texts are built on the first call and live until the program ends, so the returned
    // pointers stay valid and callers must not free them.
    static const std::string darkStyle = Style(DarkPalette, true);
    static const std::string lightStyle = Style(LightPalette, false);
    return dark ? darkStyle.c_str() : lightStyle.c_str();
}

void KeepScrollBarsShown() {
    ::setenv("GTK_OVERLAY_SCROLLING", "0", 0);
}

#ifdef __WXGTK__
namespace {

// GTK's headers are not part of the build; the functions are looked up in the process, where the
// toolkit has already loaded GTK.
using ProviderNew = void* (*)();
using LoadFromData = int (*)(void*, const char*, long, void**);
using ScreenDefault = void* (*)();
using AddForScreen = void (*)(void*, void*, unsigned);
using RemoveForScreen = void (*)(void*, void*);

// The cast is unchecked: F must match the C signature of the named function. A name that is not
// found gives null.
template <typename F> F Look(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// Kept between calls so that a theme change replaces the earlier rules instead of stacking a
// second provider on the screen.
void* provider = nullptr;

} // namespace

bool ApplyControlStyle() {
    auto providerNew = Look<ProviderNew>("gtk_css_provider_new");
    auto load = Look<LoadFromData>("gtk_css_provider_load_from_data");
    auto screenDefault = Look<ScreenDefault>("gdk_screen_get_default");
    auto add = Look<AddForScreen>("gtk_style_context_add_provider_for_screen");
    auto remove = Look<RemoveForScreen>("gtk_style_context_remove_provider_for_screen");
    if (providerNew == nullptr || load == nullptr || screenDefault == nullptr || add == nullptr ||
        remove == nullptr)
        return false;
    void* screen = screenDefault();
    if (screen == nullptr)
        return false;
    if (provider == nullptr) {
        provider = providerNew();
        if (provider == nullptr)
            return false;
    } else {
        // Taken off before the new text is loaded and added again below, so the screen holds it
        // once however often the theme changes.
        remove(screen, provider);
    }
    // A length of -1 tells GTK that the text ends at its null character. No error object is
    // requested, so the return value alone reports a failure.
    if (load(provider, ControlStyle(IsDark()), -1, nullptr) == 0)
        return false;
    add(screen, provider, kUserPriority);
    return true;
}
#else
bool ApplyControlStyle() {
    return false;
}
#endif

} // namespace Theme
