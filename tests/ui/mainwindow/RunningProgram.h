// The real main window against the stand-in game, for tests of what a user meets at a given window
// size: the stand-in runs in a copy of its installation (so names come from its catalogue), the
// session and the frame are the program's own, and the test resizes the frame and turns its pages.
#pragma once

#include "ui/MainWindow.h"

#include "common/StandinProcess.h"
#include "session/EngineSession.h"

#include <wx/notebook.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QuorlinUiTest {

// The target that reaches this stand-in: its socket for Creatures 1 or 2, else the Creatures 3 / Docking
// Station instance of its port and game name (with no folder).
CreatureConnection::EngineTarget TargetOf(const QuorlinTest::StandinProcess& standin,
                                          TargetGame game = TargetGame::Creatures3);

// Lets a frame the test opened itself poll its session and deliver the events until `done` holds, for at
// most `timeoutMs`; it asks for no reading of its own, so a paused frame stays paused.
bool PollUntil(QuorlinFrame* frame, const std::function<bool()>& done, int timeoutMs = 20000);

class RunningProgram {
public:
    RunningProgram() = default;
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Starts the stand-in (Creatures 3 / Docking Station with the monitor commands, or Creatures 1 or 2
    // over their socket for classic 1 or 2) and builds the frame; false with Error() when it failed.
    bool Start(int classic = 0);
    // Builds the frame on a real session of this target, for a test that started its engine itself (or
    // none: the target may be empty); false with Error() when the frame has no notebook.
    bool Open(const CreatureConnection::EngineTarget& target, bool discover = false);
    // The same on a session the test made.
    bool Open(std::shared_ptr<EngineSession> session);
    // Closes the frame and ends the session (and the stand-in it started), as the destructor does; for
    // a test that stops its own engine after the program.
    void Close();

    // Lets the program run (its timers and the session) until `done` holds, for at most `seconds`.
    bool RunUntil(const std::function<bool()>& done, int seconds = 20);
    // Lets the program run for about this many milliseconds.
    void RunFor(int milliseconds);
    // The frame's outer size, then lets it lay out and read again.
    void Resize(int width, int height);
    // Selects the page with this label; false when the game shows no such page.
    bool ShowPage(const wxString& label);
    // Waits until the page with this window name is in the notebook, hidden, while the session's newest
    // reading holds what `ready` asks of it, then lets the window take readings for a while longer
    // without showing the page; the page, or null when that never came.
    wxWindow* HiddenPageWithReading(const wxString& name,
                                    const std::function<bool(const EngineSnapshot&)>& ready);
    // Brings this page to the front as a click on its tab does.
    void BringToFront(wxWindow* page);
    // The labels of the pages shown now.
    std::vector<wxString> PageLabels() const;

    QuorlinFrame* Frame() const { return frame_; }
    const std::shared_ptr<EngineSession>& Session() const { return session_; }
    wxNotebook* Book() const { return book_; }
    const std::string& Error() const { return error_; }

private:
    QuorlinTest::StandinProcess standin_;
    std::filesystem::path folder_;
    std::shared_ptr<EngineSession> session_;
    QuorlinFrame* frame_ = nullptr;
    wxNotebook* book_ = nullptr;
    CreatureConnection::EngineTarget target_;
    std::string error_;
};

} // namespace QuorlinUiTest
