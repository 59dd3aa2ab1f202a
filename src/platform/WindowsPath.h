#pragma once
// Windows paths read from a game's files (machine.cfg values such as "C:\Program Files\...", registry
// values) made into paths of this system. A drive path resolves through the Wine prefix ($WINEPREFIX, else
// ~/.wine) and its dosdevices/ links (named in lower case, "c:"), matching each later component without
// regard to ASCII case, as Windows does. Paths the program joins itself use "/" and need none of this.

#include <string>

namespace Platform {

// $WINEPREFIX when set and not empty, else $HOME/.wine; empty when neither is set. The folder need not exist.
std::string WinePrefix();

// True for "C:\...", "c:/..." and "C:" alone.
bool IsWindowsDrivePath(const std::string& path);

// Resolves a Windows path through the given prefix:
//  - a drive path: prefix/dosdevices/<drive in lower case>: and then the components; empty when the prefix
//    has no such drive (no prefix, no drive: the path does not resolve);
//  - an absolute path without a drive ("\\Games\\x"): matched from "/";
//  - a relative path: its backslashes become slashes, nothing is matched (the caller joins it to the folder
//    it is relative to and may then call MatchPathCaseInsensitive).
// Each component of a drive or absolute path is matched without regard to ASCII case against the folder it
// lies in when the exact name is not there; from the first component that matches nothing the rest is kept as
// written, so a path to a file that does not exist yet still resolves. "." and empty components are dropped.
std::string ResolveWindowsPath(const std::string& windowsPath, const std::string& winePrefix);
// The same with WinePrefix().
std::string ResolveWindowsPath(const std::string& windowsPath);

// Matches each component of a path of this system without regard to ASCII case, as above; relative paths
// are matched from the current folder and stay relative.
std::string MatchPathCaseInsensitive(const std::string& path);

} // namespace Platform
