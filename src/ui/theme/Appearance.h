// The user's appearance choice ("system", "light", "dark"), stored as View/Appearance, and how it is
// handed to the toolkit at start-up.
#pragma once

#include <wx/string.h>

namespace Theme {

inline constexpr int kAppearanceSystem = 0;
inline constexpr int kAppearanceLight = 1;
inline constexpr int kAppearanceDark = 2;

// The settings key the choice is stored under.
inline constexpr const char* kAppearanceKey = "View/Appearance";

// "light" gives 1, "dark" gives 2, anything else (other spellings, letter case, blanks, the empty
// text) gives 0: an unknown stored value always falls back to following the system.
int ParseAppearance(const wxString& text);

// The stored text of a value: 1 "light", 2 "dark", any other value "system".
wxString AppearanceText(int appearance);

// Reads and writes View/Appearance in the toolkit's current configuration object. Writing does not
// flush: the configuration is written back when the program ends.
int ReadAppearance();
void WriteAppearance(int appearance);

// Hands the choice to the toolkit. wxWidgets 3.2 has no application appearance call, so on GTK the
// choice goes through GTK's dark-theme preference: dark asks for it, light turns it off, and system
// puts back what GTK had before the first change. Returns whether the appearance in force is dark,
// which is what start-up stores in the dark flag.
bool ApplyAppearance(int appearance);

// The toolkit's report that the appearance in force is dark.
bool SystemAppearanceIsDark();

} // namespace Theme
