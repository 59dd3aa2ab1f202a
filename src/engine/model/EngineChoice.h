// One game instance offered to the user when the reader cannot choose by itself: a running Creatures
// Evolution Engine instance (game name and folder) or a Creatures 1 or 2 CAOS socket server (port
// and world).
#pragma once

#include <cstdint>

#include <wx/string.h>

struct EngineChoice {
    std::int32_t port = 0; // socket server's port; 0 for an engine instance
    wxString world;        // socket server's world; empty for an engine instance
    wxString gameName;     // engine instance's game name; empty for a socket server
    wxString path;         // engine instance's folder; empty for a socket server

    friend bool operator==(const EngineChoice&, const EngineChoice&) = default;
};
