// The brain map's pointer, wheel and key handlers: click versus drag, selecting, the context menu,
// activation, hover, zoom and keyboard navigation.
#include "ui/tabs/brain/BrainMap.h"

#include "ui/tabs/brain/MapInteraction.h"

#include <wx/event.h>

#include <cmath>

namespace BrainView {

// Turns window events into selection, hover, scrolling and zoom, and tells the owner through
// optional callbacks once the map's own state is updated. A left press stores the pointer and view
// positions and captures the mouse; motion beyond a threshold makes it a drag that scrolls, and
// the release counts as a click only if no drag began. Hit tests need logical coordinates, hence
// ToLogical, while ZoomAt and the context menu callback are given window positions.
void BrainMap::OnSize(wxSizeEvent& event) {
    Layout();
    event.Skip();
}

void BrainMap::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    pressPoint_ = event.GetPosition();
    leftPressed_ = true;
    // Dragging is measured from this fixed start rather than step by step, so rounding or clamping
    // on the way cannot add up.
    pressViewStart_ = GetViewStart();
    dragging_ = false;
    if (!HasCapture())
        CaptureMouse();
}

void BrainMap::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture())
        ReleaseMouse();
    if (leftPressed_ && !dragging_) {
        leftPressed_ = false;
        const auto hit = BrainView::HitTest(placements_, brain_.get(), ToLogical(event.GetPosition()));
        if (hit) {
            SelectFromUser(*hit);
        } else if (selection_) {
            // Reached only when something was selected, so repeated clicks on empty space do not
            // repeat the callback.
            selection_.reset();
            Refresh();
            if (onClearSelection)
                onClearSelection();
        }
        return;
    }
    leftPressed_ = false;
    if (dragging_) {
        dragging_ = false;
        SetCursor(wxNullCursor);
    }
}

// The capture is already gone here, so ReleaseMouse must not be called. Clearing leftPressed_ also
// keeps a later release from counting as a click.
void BrainMap::OnCaptureLost(wxMouseCaptureLostEvent&) {
    leftPressed_ = false;
    if (dragging_) {
        SetCursor(wxNullCursor);
        dragging_ = false;
    }
}

void BrainMap::SelectFromUser(const Selection& selection) {
    selection_ = selection;
    Refresh();
    if (onSelect)
        onSelect(selection);
}

void BrainMap::OnRightDown(wxMouseEvent& event) {
    SetFocus();
    const auto hit = BrainView::HitTest(placements_, brain_.get(), ToLogical(event.GetPosition()));
    if (!hit)
        return;
    // Selecting comes first, so the owner knows the neuron before its menu opens.
    SelectFromUser(*hit);
    if (onContextMenu)
        onContextMenu(*hit, event.GetPosition());
}

void BrainMap::OnLeftDoubleClick(wxMouseEvent& event) {
    const auto hit = BrainView::HitTest(placements_, brain_.get(), ToLogical(event.GetPosition()));
    if (hit && onActivate)
        onActivate(*hit);
}

void BrainMap::OnMotion(wxMouseEvent& event) {
    // The event's own button state is checked too, so a leftover leftPressed_ cannot start a drag.
    if (leftPressed_ && event.LeftIsDown()) {
        const wxPoint delta = event.GetPosition() - pressPoint_;
        if (!dragging_ && StartsDrag(delta, *measure_)) {
            dragging_ = true;
            SetCursor(wxCursor(wxCURSOR_SIZING));
            ClearHover();
        }
        if (dragging_) {
            // The content follows the pointer: with the view at 100, moving 30 pixels right
            // scrolls to 70. Negative positions are clamped because Scroll reads -1 as "leave this
            // axis alone".
            Scroll(std::max(0, pressViewStart_.x - delta.x), std::max(0, pressViewStart_.y - delta.y));
            return;
        }
    }
    const auto hit = BrainView::HitTest(placements_, brain_.get(), ToLogical(event.GetPosition()));
    if (hit == hover_)
        return;
    const std::int32_t old = hover_ ? hover_->lobe : -1;
    // Called on both sides of the assignment: first to erase the old cell's mark, then to draw the
    // new one.
    RefreshHoverCell();
    hover_ = hit;
    RefreshHoverCell();
    UpdateTooltip(true);
    const std::int32_t now = hover_ ? hover_->lobe : -1;
    if (old != now && onHoverLobeChanged)
        onHoverLobeChanged();
}

void BrainMap::OnLeave(wxMouseEvent& event) {
    ClearHover();
    event.Skip();
}

void BrainMap::OnWheel(wxMouseEvent& event) {
    // A zero delta would make the division below meaningless.
    if (event.GetWheelDelta() == 0) {
        event.Skip();
        return;
    }
    // One notch is 1.0; a finer device that reports 60 of 120 gives 0.5.
    const double ratio = static_cast<double>(event.GetWheelRotation()) / event.GetWheelDelta();
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
        const wxPoint start = GetViewStart();
        Scroll(std::max(0, start.x + static_cast<int>(std::lround(ratio * FromDIP(40)))), start.y);
        return;
    }
    // As a power, notches combine evenly: two give 1.5625, and one back multiplies by 0.8, undoing
    // one forward.
    ZoomAt(zoom_ * std::pow(1.25, ratio), event.GetPosition());
}

void BrainMap::OnMagnify(wxMouseEvent& event) {
    ZoomAt(zoom_ * (1.0 + event.GetMagnification()), event.GetPosition());
}

void BrainMap::OnKeyDown(wxKeyEvent& event) {
    const KeyCommand command = MapKeyCommand(event.GetKeyCode(), selection_, brain_.get(), placements_);
    const wxSize client = GetClientSize();
    // Keys have no pointer position, so they zoom about the middle of the window.
    const wxPoint centre(client.x / 2, client.y / 2);
    switch (command.kind) {
    case KeyCommand::Kind::PassOn:
        event.Skip();
        return;
    case KeyCommand::Kind::Nothing:
        return;
    case KeyCommand::Kind::Select:
        SetSelection(command.target, true);
        if (onSelect)
            onSelect(command.target);
        return;
    case KeyCommand::Kind::Activate:
        if (onActivate)
            onActivate(command.target);
        return;
    case KeyCommand::Kind::Clear:
        selection_.reset();
        Refresh();
        if (onClearSelection)
            onClearSelection();
        return;
    case KeyCommand::Kind::ZoomIn:
        ZoomAt(zoom_ * 1.25, centre);
        return;
    case KeyCommand::Kind::ZoomOut:
        ZoomAt(zoom_ / 1.25, centre);
        return;
    case KeyCommand::Kind::ZoomReset:
        ZoomAt(1.0, centre);
        return;
    }
}

void BrainMap::OnFocus(wxFocusEvent& event) {
    // The selection mark is thicker while the map has focus, so a focus change needs a repaint.
    Refresh();
    event.Skip();
}

} // namespace BrainView
