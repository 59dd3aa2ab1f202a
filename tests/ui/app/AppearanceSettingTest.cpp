/*
 * Stores an appearance, applies it and compares the theme's dark flag and a palette colour with
 * it. Store writes the preferences file and installs it as the global configuration, so it comes
 * before ApplyStoredAppearance.
 */
#include "ui/app/AppearanceSetting.h"
#include "ui/app/Settings.h"
#include "ui/theme/Appearance.h"
#include "ui/theme/Palette.h"

#include "ui/GuiTest.h"
#include "ui/app/SettingsTestSupport.h"

namespace {

class AppearanceSettingTest : public SettingsTest::TemporaryHome {
protected:
    // The theme's state outlives a test, so it is put back for the next one.
    void TearDown() override {
        if (QuorlinUiTest::GuiReady())
            Theme::ApplyAppearance(Theme::kAppearanceSystem);
        Theme::SetDark(false);
        Theme::SetDarkComputed(false);
        SettingsTest::TemporaryHome::TearDown();
    }

    void Store(const char* appearance) {
        SettingsTest::WriteBytes(PreferencesFile(), std::string("[View]\nAppearance=") + appearance + "\n");
        // Set returns the configuration it replaces, which is then the caller's to delete.
        delete wxConfigBase::Set(Settings::OpenPreferencesFile(PreferencesFile().string()).release());
    }
};

TEST_F(AppearanceSettingTest, StoredChoiceSetsTheDarkFlagFromTheToolkitsReport) {
    if (!QuorlinUiTest::GuiReady())
        GTEST_SKIP() << "needs a display";
    Theme::SetDarkComputed(true);
    Store("dark");
    EXPECT_TRUE(Settings::ApplyStoredAppearance());
    EXPECT_TRUE(Theme::IsDark());
    EXPECT_EQ(Theme::CurrentColour(Theme::Role::MutedText), wxColour(160, 160, 160));
    EXPECT_TRUE(Theme::IsDarkComputed());

    Store("light");
    EXPECT_FALSE(Settings::ApplyStoredAppearance());
    EXPECT_FALSE(Theme::IsDark());
    EXPECT_EQ(Theme::CurrentColour(Theme::Role::MutedText), wxColour(96, 96, 96));
}

TEST_F(AppearanceSettingTest, UnknownSpellingFollowsTheSystem) {
    if (!QuorlinUiTest::GuiReady())
        GTEST_SKIP() << "needs a display";
    // Starting from light, a flag merely left unchanged would show where the system is dark.
    Store("light");
    Settings::ApplyStoredAppearance();
    Store("Dark ");
    EXPECT_EQ(Settings::ApplyStoredAppearance(), Theme::SystemAppearanceIsDark());
    EXPECT_EQ(Theme::IsDark(), Theme::SystemAppearanceIsDark());
}

} // namespace
