// The lifecycle every tab holds, on a notebook page of a frame as the main window holds its tabs: no
// snapshot is dropped, a tab that renders while shown renders hidden snapshots once when it is shown
// (by the notebook's page change, not another notebook's, and by the frame's show), and the theme walk.
#include "ui/tabs/TabLifecycle.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/GuiTest.h"
#include "ui/theme/Palette.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using QuorlinUiTest::Pump;

std::shared_ptr<const EngineSnapshot> Numbered(std::uint64_t sequence) {
    auto snapshot = std::make_shared<EngineSnapshot>();
    snapshot->sequence = sequence;
    return snapshot;
}

// A tab that records what it rendered.
class RecordingTab : public wxPanel {
public:
    RecordingTab(wxWindow* parent, Tabs::LifecycleOptions options)
        : wxPanel(parent, wxID_ANY), lifecycle(this, options, [this] { Rendered(); }) {
        auto* inner = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "inner");
        new wxButton(inner, wxID_ANY, "deep", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                     "deep");
    }
    void Rendered() {
        const auto& s = lifecycle.Snapshot();
        rendered.push_back(s ? std::optional<std::uint64_t>(s->sequence) : std::nullopt);
    }

    std::vector<std::optional<std::uint64_t>> rendered;
    Tabs::TabLifecycle lifecycle;
};

class TabLifecycleGui : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display"; }
    void TearDown() override {
        if (frame != nullptr)
            frame->Destroy();
        Pump();
    }
    // A frame holding a notebook whose first page is the tab and whose second a panel with a notebook
    // of its own; shown or not.
    RecordingTab* Make(Tabs::LifecycleOptions options, bool show = true) {
        frame = new wxFrame(nullptr, wxID_ANY, "lifecycle", wxDefaultPosition, wxSize(400, 300));
        book = new wxNotebook(frame, wxID_ANY);
        auto* tab = new RecordingTab(book, options);
        other = new wxPanel(book);
        inner = new wxNotebook(other, wxID_ANY);
        inner->AddPage(new wxPanel(inner), "a", true);
        inner->AddPage(new wxPanel(inner), "b");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(inner, 1, wxEXPAND);
        other->SetSizer(sizer);
        book->AddPage(tab, "tab", true);
        book->AddPage(other, "other");
        frame->SendSizeEvent(); // the frame gives its notebook its size now
        QuorlinUiTest::LayOutPages(book);
        if (show)
            frame->Show();
        Pump();
        return tab;
    }

    wxFrame* frame = nullptr;
    wxNotebook* book = nullptr;
    wxPanel* other = nullptr;
    wxNotebook* inner = nullptr;
};

using Seq = std::vector<std::optional<std::uint64_t>>;

TEST_F(TabLifecycleGui, WhileShownRendersHiddenSnapshotsOnceWhenItsPageIsShown) {
    RecordingTab* tab = Make({Tabs::Rendering::WhileShown});
    tab->lifecycle.SetSnapshot(Numbered(1));
    EXPECT_EQ(tab->rendered, (Seq{1}));

    book->SetSelection(1);
    Pump();
    tab->lifecycle.SetSnapshot(Numbered(2));
    tab->lifecycle.SetSnapshot(Numbered(3));
    EXPECT_EQ(tab->rendered, (Seq{1}));
    EXPECT_TRUE(tab->lifecycle.RenderPending());
    // Every snapshot is kept even though none was rendered.
    EXPECT_EQ(tab->lifecycle.Snapshot()->sequence, 3u);

    // The notebook inside the other page changing its page is not the tab's page change.
    inner->SetSelection(1);
    Pump();
    EXPECT_EQ(tab->rendered, (Seq{1}));

    book->SetSelection(0);
    Pump();
    EXPECT_EQ(tab->rendered, (Seq{1, 3}));
    EXPECT_FALSE(tab->lifecycle.RenderPending());
    book->SetSelection(1);
    book->SetSelection(0);
    Pump();
    EXPECT_EQ(tab->rendered, (Seq{1, 3}));

    // A null snapshot clears, and is rendered as such.
    tab->lifecycle.SetSnapshot(nullptr);
    EXPECT_EQ(tab->rendered, (Seq{1, 3, std::nullopt}));
}

TEST_F(TabLifecycleGui, ASnapshotTakenBeforeTheFrameIsShownIsRenderedWhenItAppears) {
    RecordingTab* tab = Make({Tabs::Rendering::WhileShown}, false);
    tab->lifecycle.SetSnapshot(Numbered(5));
    EXPECT_TRUE(tab->rendered.empty());
    frame->Show();
    Pump();
    EXPECT_EQ(tab->rendered, (Seq{5}));
}

TEST_F(TabLifecycleGui, EverySnapshotRendersHiddenOrNot) {
    RecordingTab* tab = Make({Tabs::Rendering::EverySnapshot});
    book->SetSelection(1);
    Pump();
    tab->lifecycle.SetSnapshot(Numbered(1));
    tab->lifecycle.SetSnapshot(Numbered(2));
    EXPECT_EQ(tab->rendered, (Seq{1, 2}));
    EXPECT_FALSE(tab->lifecycle.RenderPending());
}

TEST_F(TabLifecycleGui, TheSameSnapshotAgainRendersOnlyWhenPending) {
    RecordingTab* tab = Make({Tabs::Rendering::WhileShown, true});
    const auto one = Numbered(1);
    tab->lifecycle.SetSnapshot(one);
    tab->lifecycle.SetSnapshot(one);
    EXPECT_EQ(tab->rendered, (Seq{1}));
    book->SetSelection(1);
    Pump();
    tab->lifecycle.RequestRender();
    tab->lifecycle.SetSnapshot(one); // kept pending: hidden
    book->SetSelection(0);
    Pump();
    EXPECT_EQ(tab->rendered, (Seq{1, 1}));

    // Without the option the same pointer renders every time.
    RecordingTab* plain = new RecordingTab(book, {Tabs::Rendering::EverySnapshot});
    plain->lifecycle.SetSnapshot(one);
    plain->lifecycle.SetSnapshot(one);
    EXPECT_EQ(plain->rendered, (Seq{1, 1}));
}

TEST_F(TabLifecycleGui, ThemeWalks) {
    RecordingTab* whole = Make({Tabs::Rendering::WhileShown, false, Tabs::ThemeWalk::WholeTree});
    auto* children =
        new RecordingTab(book, {Tabs::Rendering::WhileShown, false, Tabs::ThemeWalk::DirectChildren});
    Theme::SetDark(true);
    whole->lifecycle.ApplyTheme();
    children->lifecycle.ApplyTheme();
    const wxColour background(30, 30, 30);
    const wxColour text(212, 212, 212);
    EXPECT_EQ(whole->GetBackgroundColour(), background);
    EXPECT_EQ(whole->FindWindow("deep")->GetBackgroundColour(), background);
    EXPECT_EQ(whole->FindWindow("deep")->GetForegroundColour(), text);
    EXPECT_EQ(children->FindWindow("inner")->GetBackgroundColour(), background);
    // The deeper window may show the inherited colour, but was not given one of its own.
    EXPECT_TRUE(whole->FindWindow("deep")->UseBgCol());
    EXPECT_FALSE(children->FindWindow("deep")->UseBgCol());
    Theme::SetDark(false);
}

} // namespace
