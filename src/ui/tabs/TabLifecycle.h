// What every tab does alike, held by the tab (tabs stay plain panels, without a common base): it keeps
// every snapshot the main window hands over, renders it at once or, for a tab that renders only while
// it is on screen, when the tab is next shown, and applies the theme.
//
// GTK sends a notebook page no show event when it becomes the current page, nor the children of a
// frame when the frame is shown, so the lifecycle also listens to the enclosing notebook's page change
// (of that notebook only: notebooks inside the tab send theirs up too) and to the frame's show.
#pragma once

#include <functional>
#include <memory>

struct EngineSnapshot;
class wxBookCtrlBase;
class wxBookCtrlEvent;
class wxShowEvent;
class wxWindow;

namespace Tabs {

enum class Rendering {
    EverySnapshot, // renders each snapshot at once, shown or not
    WhileShown, // renders while shown on screen; a snapshot taken while hidden is rendered once, when shown
};

enum class ThemeWalk {
    WholeTree,      // the panel and every window below it (ApplyPanelTheme)
    DirectChildren, // the panel and its direct children only, for tabs whose controls theme their insides
};

struct LifecycleOptions {
    Rendering rendering = Rendering::WhileShown;
    // A snapshot the tab already holds renders again only when a render is pending.
    bool skipSameSnapshot = false;
    ThemeWalk themeWalk = ThemeWalk::WholeTree;
};

class TabLifecycle {
public:
    // `render` draws the tab from Snapshot(). The tab must outlive the lifecycle; the enclosing notebook
    // and frame are looked up here, so the tab must already have its parent.
    TabLifecycle(wxWindow* tab, LifecycleOptions options, std::function<void()> render);
    ~TabLifecycle();
    TabLifecycle(const TabLifecycle&) = delete;
    TabLifecycle& operator=(const TabLifecycle&) = delete;

    // Keeps the snapshot (null clears), whether or not the tab renders it now.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    const std::shared_ptr<const EngineSnapshot>& Snapshot() const { return snapshot_; }
    // The tab's own state changed: render now when the tab may, else when it is next shown.
    void RequestRender();
    // Renders now and clears a pending render (the tab's own explicit refresh).
    void Render();
    bool RenderPending() const { return pending_; }
    // For a tab that renders every snapshot but leaves some of its controls alone while hidden: renders
    // once more when the tab is next shown.
    void RenderWhenShown() { pending_ = true; }
    // The palette's base colours on the tab as its ThemeWalk says, then a repaint with background erase.
    void ApplyTheme();

private:
    bool MayRender() const;
    void RenderIfPending();
    void OnShow(wxShowEvent& event);
    void OnFrameShow(wxShowEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);

    wxWindow* tab_;
    LifecycleOptions options_;
    std::function<void()> render_;
    std::shared_ptr<const EngineSnapshot> snapshot_;
    bool pending_ = false;
    wxBookCtrlBase* book_ = nullptr;
    wxWindow* frame_ = nullptr;
};

} // namespace Tabs
