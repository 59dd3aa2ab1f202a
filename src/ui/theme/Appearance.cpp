#include "ui/theme/Appearance.h"

#include <wx/config.h>
#include <wx/settings.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace Theme {

int ParseAppearance(const wxString& text) {
    if (text == "light")
        return kAppearanceLight;
    if (text == "dark")
        return kAppearanceDark;
    return kAppearanceSystem;
}

wxString AppearanceText(int appearance) {
    switch (appearance) {
    case kAppearanceLight:
        return "light";
    case kAppearanceDark:
        return "dark";
    default:
        return "system";
    }
}

int ReadAppearance() {
    wxConfigBase* config = wxConfigBase::Get();
    if (config == nullptr)
        return kAppearanceSystem;
    return ParseAppearance(config->Read(kAppearanceKey, "system"));
}

void WriteAppearance(int appearance) {
    wxConfigBase* config = wxConfigBase::Get();
    if (config != nullptr)
        config->Write(kAppearanceKey, AppearanceText(appearance));
}

namespace {

#ifdef __WXGTK__
// GTK's headers are not part of the build; the functions are looked up in the process, where the
// toolkit has already loaded GTK.
using SettingsGetDefault = void* (*)();
using ObjectSet = void (*)(void*, const char*, ...);
using ObjectGet = void (*)(void*, const char*, ...);
using ObjectNotify = void (*)(void*, const char*);

constexpr const char* kPreferDark = "gtk-application-prefer-dark-theme";

bool originalKnown = false;
int originalPreferDark = 0;

bool SetGtkPreferDark(int appearance) {
    auto getDefault = reinterpret_cast<SettingsGetDefault>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    auto objectSet = reinterpret_cast<ObjectSet>(dlsym(RTLD_DEFAULT, "g_object_set"));
    auto objectGet = reinterpret_cast<ObjectGet>(dlsym(RTLD_DEFAULT, "g_object_get"));
    if (getDefault == nullptr || objectSet == nullptr || objectGet == nullptr)
        return false;
    void* settings = getDefault();
    if (settings == nullptr)
        return false;
    if (!originalKnown) {
        int current = 0;
        objectGet(settings, kPreferDark, &current, static_cast<const char*>(nullptr));
        originalPreferDark = current;
        originalKnown = true;
    }
    int preferDark = originalPreferDark;
    if (appearance == kAppearanceDark)
        preferDark = 1;
    else if (appearance == kAppearanceLight)
        preferDark = 0;
    objectSet(settings, kPreferDark, preferDark, static_cast<const char*>(nullptr));
    // The toolkit caches the system colours until GTK reports a theme change; announce one so that
    // its appearance report reads the colours of the variant just chosen.
    if (auto notify = reinterpret_cast<ObjectNotify>(dlsym(RTLD_DEFAULT, "g_object_notify")))
        notify(settings, "gtk-theme-name");
    return true;
}
#endif

} // namespace

bool ApplyAppearance(int appearance) {
#ifdef __WXGTK__
    SetGtkPreferDark(appearance);
#endif
    return SystemAppearanceIsDark();
}

bool SystemAppearanceIsDark() {
    return wxSystemSettings::GetAppearance().IsDark();
}

} // namespace Theme
