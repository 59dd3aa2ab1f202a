// The part of start-up that the application object guards: data folders, label stores, the engine
// session and the main window, and what start-up has to tell the user in that window's status line.
#pragma once

#include "engine/model/EngineTarget.h"

#include <wx/string.h>

#include <memory>

class EngineSession;
class QuorlinFrame;

namespace AppStartup {

// Makes the user's label folders, loads the three label stores, creates the engine session for the
// target and the main window, shows it, and puts StartupNotice() in its status line. Throws what these
// steps throw; no window is left open then. The session is handed back through `session`.
QuorlinFrame* ShowMainWindow(const CreatureConnection::EngineTarget& target, bool autoDiscovery,
                             std::shared_ptr<EngineSession>& session);

// What the user should know as the window opens: the settings that could not be read or were copied
// aside, and the label file lines that were refused. Empty when all was read.
wxString StartupNotice();

} // namespace AppStartup
