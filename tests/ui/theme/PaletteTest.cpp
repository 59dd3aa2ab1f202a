/*
 * Pins the colours of both palettes, the dark flag that picks between them, and the appearance
 * choice on its way from stored text to number, configuration and toolkit. The dark flag, the
 * current configuration object and the toolkit's appearance are shared by the whole process. Tests
 * that change the first two put back what they found, and the toolkit test ends on the system
 * choice.
 */
#include "ui/theme/Palette.h"
#include "ui/theme/Appearance.h"

#include "ui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

namespace {

using Theme::Role;

// Reads the flag when constructed, so it must be declared before the first SetDark of a test. The
// destructor restores it even when a fatal assertion leaves the test early.
struct DarkFlagGuard {
    bool saved = Theme::IsDark();
    ~DarkFlagGuard() { Theme::SetDark(saved); }
};

TEST(Palette, RolesHoldTheirColoursInBothPalettes) {
    struct Case {
        Role role;
        Theme::Rgb light;
        Theme::Rgb dark;
    };
    const Case cases[] = {
        {Role::WindowBackground, {255, 255, 255}, {30, 30, 30}},
        {Role::Text, {0, 0, 0}, {212, 212, 212}},
        {Role::PanelBackground, {240, 240, 240}, {37, 37, 38}},
        {Role::Lines, {192, 192, 192}, {60, 60, 60}},
        {Role::Accent, {0, 120, 212}, {0, 120, 212}},
        {Role::Green, {76, 175, 80}, {76, 175, 80}},
        {Role::LightGrey, {224, 224, 224}, {60, 60, 60}},
        {Role::Warning, {255, 152, 0}, {255, 183, 77}},
        {Role::MutedText, {96, 96, 96}, {160, 160, 160}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Theme::LightPalette[c.role], c.light) << static_cast<int>(c.role);
        EXPECT_EQ(Theme::DarkPalette[c.role], c.dark) << static_cast<int>(c.role);
        EXPECT_EQ(Theme::LightPalette.Colour(c.role).Alpha(), wxALPHA_OPAQUE);
    }
    // Matches the number of rows above, so a role added to the palette fails here until its
    // colours are listed.
    EXPECT_EQ(Theme::LightPalette.size(), 9u);
}

TEST(Palette, ColourInForceFollowsTheDarkFlagAtEachRead) {
    DarkFlagGuard guard;
    Theme::SetDark(true);
    EXPECT_EQ(Theme::CurrentColour(Role::MutedText), wxColour(160, 160, 160));
    EXPECT_EQ(Theme::CurrentColour(std::size_t{0}), wxColour(30, 30, 30));
    Theme::SetDark(false);
    EXPECT_EQ(Theme::CurrentColour(Role::MutedText), wxColour(96, 96, 96));
    // Compares addresses: the palette in force is the light palette object itself, not an equal
    // copy.
    EXPECT_EQ(&Theme::CurrentPalette(), &Theme::LightPalette);
    // An index past the nine roles gives black instead of reading outside the palette.
    EXPECT_EQ(Theme::CurrentColour(std::size_t{42}), wxColour(0, 0, 0));
}

TEST(Appearance, StoredTextsParseExactly) {
    struct Case {
        const char* text;
        int value;
    };
    // Matching is case-sensitive and trims nothing, and a digit is not accepted for its value:
    // "dark " and "2" both fall back to 0, the same as "system".
    const Case cases[] = {{"system", 0}, {"light", 1},  {"dark", 2}, {"Light", 0}, {"DARK", 0},
                          {"dark ", 0},  {" light", 0}, {"", 0},     {"2", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Theme::ParseAppearance(c.text), c.value) << '"' << c.text << '"';
}

TEST(Appearance, ValuesWriteTheirTextAndUnknownOnesWriteSystem) {
    EXPECT_EQ(Theme::AppearanceText(0), "system");
    EXPECT_EQ(Theme::AppearanceText(1), "light");
    EXPECT_EQ(Theme::AppearanceText(2), "dark");
    EXPECT_EQ(Theme::AppearanceText(7), "system");
    EXPECT_EQ(Theme::AppearanceText(-1), "system");
}

// Reads and writes through the toolkit's current configuration object, here a file of our own.
TEST(Appearance, ReadAndWriteGoThroughTheCurrentConfiguration) {
    const wxString path = wxFileName::CreateTempFileName("quorlin-appearance");
    auto* config =
        new wxFileConfig(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    wxConfigBase* previous = wxConfigBase::Set(config);
    // The new file has no entry yet, and a missing entry reads as 0.
    EXPECT_EQ(Theme::ReadAppearance(), 0);
    Theme::WriteAppearance(2);
    EXPECT_EQ(config->Read("View/Appearance", ""), "dark");
    EXPECT_EQ(Theme::ReadAppearance(), 2);
    Theme::WriteAppearance(7);
    EXPECT_EQ(config->Read("View/Appearance", ""), "system");
    // Written directly, since WriteAppearance only produces the exact lower-case texts.
    config->Write("View/Appearance", "Dark");
    EXPECT_EQ(Theme::ReadAppearance(), 0);
    // Set swaps the pointer and deletes neither object. The previous one goes back before the
    // delete, or the current configuration would point at freed memory.
    wxConfigBase::Set(previous);
    delete config;
}

// On GTK the choice goes through GTK's dark-theme preference, which the toolkit's report follows.
TEST(AppearanceGui, DarkAndLightChoicesReachTheToolkit) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady());
    EXPECT_TRUE(Theme::ApplyAppearance(Theme::kAppearanceDark));
    EXPECT_TRUE(Theme::SystemAppearanceIsDark());
    // The result tells whether dark is now in force, so false is the expected answer for light and
    // not a failure.
    EXPECT_FALSE(Theme::ApplyAppearance(Theme::kAppearanceLight));
    // What the system prefers depends on the machine, so the result is only compared with the
    // toolkit's own report.
    const bool system = Theme::ApplyAppearance(Theme::kAppearanceSystem);
    EXPECT_EQ(system, Theme::SystemAppearanceIsDark());
}

} // namespace
