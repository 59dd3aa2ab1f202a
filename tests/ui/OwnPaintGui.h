// Lists that draw their own lines are held to the toolkit's own paint of the same lines: both pictures
// are taken from the screen and must be the same to the pixel.
#pragma once

#include "ui/GuiTest.h"

#include <functional>
#include <string>

#include <wx/image.h>

class wxWindow;

namespace QuorlinUiTest {

class OwnPaintGui : public HarnessTest {
protected:
    void TearDown() override;

    // The light or the dark theme, applied as the program applies it, with the toolkit's looks asked
    // anew.
    void UseTheme(bool dark);

    // What a comparison needs of a list: switching its own paint on and off, how many paints it has
    // made itself, and the window its lines are drawn in.
    struct PaintedList {
        std::function<void(bool own)> setOwnPaint;
        std::function<int()> ownPaints;
        wxWindow* rows = nullptr;
    };

    // Other tests' windows share the display and may cover the list for a moment: a picture spoilt so
    // is taken again, a difference the list's paint makes stays (and its pictures are kept). More than
    // `minimumColours` colours show that texts and a selection were drawn at all.
    void ExpectOwnPaintLooksAsTheToolkits(const PaintedList& list, const std::string& name,
                                          int minimumColours);

    // Each attempt makes a reading that changes a few cells (`change(attempt)`, a new one each time):
    // the lines as they are drawn after it must look as the same lines drawn whole, and the list must
    // have drawn `cellsDrawn()` up by `expectedCells` for it.
    void ExpectChangeLooksAsAWholePaint(const PaintedList& list,
                                        const std::function<void(int attempt)>& change,
                                        const std::function<long()>& cellsDrawn, long expectedCells,
                                        const std::string& name);

private:
    // The lines' picture on the screen, painted by the list itself or by the toolkit.
    wxImage Shot(const PaintedList& list, bool own, const std::string& file);
};

} // namespace QuorlinUiTest
