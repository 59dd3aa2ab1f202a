#include "ui/mainwindow/RunningProgram.h"

#include "ui/GuiTest.h"
#include "ui/MainWindowSession.h"

#include <chrono>
#include <thread>

namespace QuorlinUiTest {

namespace fs = std::filesystem;

CreatureConnection::EngineTarget TargetOf(const QuorlinTest::StandinProcess& standin, TargetGame game) {
    CreatureConnection::EngineTarget target;
    target.game = game;
    if (game == TargetGame::Creatures1 || game == TargetGame::Creatures2) {
        target.socket = true;
        target.classicPort = standin.Port();
    } else {
        target.c3Instance = CreatureConnection::C3Instance{standin.Port(), standin.GameName(), ""};
    }
    return target;
}

// `done` is asked only after a poll and a pump, so it sees what they delivered. With a timeout of
// 0 it is never asked and the result is false.
bool PollUntil(QuorlinFrame* frame, const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        frame->Poll();
        Pump(2);
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

RunningProgram::~RunningProgram() {
    Close();
}

void RunningProgram::Close() {
    if (frame_ != nullptr)
        frame_->Destroy();
    frame_ = nullptr;
    book_ = nullptr;
    Pump();
    session_.reset();
    standin_.Stop();
    if (!folder_.empty()) {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        folder_.clear();
    }
}

bool RunningProgram::Start(int classic) {
    if (classic == 0) {
        // Kept in the member before the copy is tried, so that Close also removes a folder whose
        // copy failed.
        folder_ = QuorlinTest::MakeUniqueDirectory("quorlin-sizes-");
        const fs::path installation = folder_ / "Docking Station";
        std::error_code failed;
        fs::copy(fs::path(QUORLIN_SOURCE_DIR) / "tools/standin/installation", installation,
                 fs::copy_options::recursive, failed);
        if (failed) {
            error_ = "could not copy the stand-in's installation: " + failed.message();
            return false;
        }
        QuorlinTest::StandinOptions options = QuorlinTest::StandinWith({"--community-edition", "1"});
        options.workingDirectory = installation.string();
        if (!standin_.Start(options)) {
            error_ = standin_.Error();
            return false;
        }
        target_ = TargetOf(standin_);
        // TargetOf leaves the path out, so the copy's folder is added before Open hands the target
        // to the session. The instance is there to dereference because the default game takes
        // TargetOf's Creatures 3 branch.
        target_.c3Instance->path = installation.string();
    } else {
        if (!standin_.Start(
                QuorlinTest::StandinWith({"--classic", std::to_string(classic), "--classic-port", "0"}))) {
            error_ = standin_.Error();
            return false;
        }
        target_ = TargetOf(standin_, classic == 1 ? TargetGame::Creatures1 : TargetGame::Creatures2);
    }
    return Open(target_);
}

bool RunningProgram::Open(const CreatureConnection::EngineTarget& target, bool discover) {
    return Open(std::make_shared<EngineSession>(target, CatalogueLoader{}, discover));
}

bool RunningProgram::Open(std::shared_ptr<EngineSession> session) {
    session_ = std::move(session);
    // wxWidgets owns the frame, hence the raw pointer and Destroy() instead of delete. When the
    // notebook is missing, frame and session stay until Close.
    frame_ = new QuorlinFrame("Quorlin test", std::make_shared<SessionFor<EngineSession>>(session_));
    frame_->Show();
    Pump();
    book_ = dynamic_cast<wxNotebook*>(FindByName(frame_, "Application views"));
    if (book_ == nullptr) {
        error_ = "the frame has no notebook";
        return false;
    }
    return true;
}

bool RunningProgram::RunUntil(const std::function<bool()>& done, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        // Unlike PollUntil, each pass forces a new reading; the sleep after it leaves the session
        // time before the poll.
        session_->RequestRefresh(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        frame_->Poll();
        Pump(2);
        if (done())
            return true;
    }
    return false;
}

wxWindow* RunningProgram::HiddenPageWithReading(const wxString& name,
                                                const std::function<bool(const EngineSnapshot&)>& ready) {
    wxWindow* page = nullptr;
    const bool waited = PumpUntil([&] {
        page = FindByName(frame_, name);
        const auto latest = session_->Latest();
        return page != nullptr && book_->FindPage(page) != wxNOT_FOUND && !page->IsShownOnScreen() &&
               latest && ready(*latest);
    });
    if (!waited)
        return nullptr;
    // The condition never holds, so this simply polls for the full 300 ms and its false result
    // means nothing.
    PollUntil(
        frame_, [] { return false; }, 300);
    return page;
}

void RunningProgram::BringToFront(wxWindow* page) {
    // The page must be in the notebook: FindPage gives -1 for any other, which the cast would turn
    // into a huge index.
    book_->SetSelection(static_cast<std::size_t>(book_->FindPage(page)));
    Pump(1);
}

void RunningProgram::RunFor(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        frame_->Poll();
        Pump(2);
    }
}

void RunningProgram::Resize(int width, int height) {
    // Sizes are in device-independent pixels: where the toolkit scales them, 760 x 600 at 200%
    // becomes 1520 x 1200.
    frame_->SetSize(frame_->FromDIP(wxSize(width, height)));
    frame_->Layout();
    RunFor(300);
}

bool RunningProgram::ShowPage(const wxString& label) {
    for (std::size_t i = 0; i < book_->GetPageCount(); ++i) {
        if (book_->GetPageText(i) == label) {
            // A page already in front is not selected again, but still gets its 300 ms to run.
            if (book_->GetSelection() != static_cast<int>(i))
                book_->SetSelection(i);
            RunFor(300);
            return true;
        }
    }
    return false;
}

std::vector<wxString> RunningProgram::PageLabels() const {
    std::vector<wxString> labels;
    for (std::size_t i = 0; i < book_->GetPageCount(); ++i)
        labels.push_back(book_->GetPageText(i));
    return labels;
}

} // namespace QuorlinUiTest
