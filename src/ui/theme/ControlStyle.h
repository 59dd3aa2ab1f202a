// How the controls a user types into or presses show their edges and their disabled state over the
// colours the tabs give them.
#pragma once

namespace Theme {

// The tabs paint every control in the text and window background colours of the palette in force
// (the panel theme), and a colour set on a control holds in all its states: a disabled button or
// choice then reads as an enabled one, and in the dark palette a text entry or a button reads as a
// label, since GTK's own edge of such controls is nearly the dark background's colour. For the whole
// display, a disabled control's text is drawn halfway between the palette's text and background
// colours; while the dark flag is set, entries, spin boxes, buttons and drop-down buttons also get a
// one-pixel edge in the palette's muted text colour (in the light palette GTK's own edges show).
// Reads the dark flag at the moment of the call; the main window and the Brain Scan window call it
// from their theme steps. User-interface thread only. False when GTK could not be reached.
bool ApplyControlStyle();

// Scroll bars that stay shown beside the content they scroll, rather than GTK's overlay bars that
// appear only while the pointer moves over a list: a list wider or longer than its window then shows
// that it is, and can be scrolled with the mouse. It sets GTK's environment, so it must run before the
// toolkit starts and while the process has a single thread (the application calls it first thing);
// a user's own GTK_OVERLAY_SCROLLING is left as it is.
void KeepScrollBarsShown();

// The style text ApplyControlStyle gives GTK for the dark or the light palette.
const char* ControlStyle(bool dark);

} // namespace Theme
