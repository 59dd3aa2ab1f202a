#pragma once
// The start-up step that hands the stored appearance to the toolkit.

namespace Settings {

// Reads View/Appearance from the current configuration, hands it to the toolkit (light, dark, or the
// system's choice) and sets the theme's dark flag from the toolkit's report that the appearance in force
// is dark. The flag's computed companion is left alone: the main window computes the flag itself. Returns
// the dark flag. A stored appearance takes effect only here, at start-up.
bool ApplyStoredAppearance();

} // namespace Settings
