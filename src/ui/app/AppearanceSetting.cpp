/*
 * Applies the stored appearance first, because the dark flag comes from the toolkit's answer.
 */
#include "ui/app/AppearanceSetting.h"

#include "ui/theme/Appearance.h"
#include "ui/theme/Palette.h"

namespace Settings {

bool ApplyStoredAppearance() {
    const bool dark = Theme::ApplyAppearance(Theme::ReadAppearance());
    Theme::SetDark(dark);
    return dark;
}

} // namespace Settings
