/*
 * Compares pictures of one list painted in two ways and passes only if every pixel matches. One
 * check sets the list's own paint against the toolkit's, the other a partial repaint against a
 * full one. Both go through PNG files named after the process and the test, retry while the
 * pictures differ, and delete the files once they match, so a failure leaves its evidence.
 */
#include "ui/OwnPaintGui.h"

#include "ui/Screenshot.h"
#include "ui/theme/PanelTheme.h"
#include "ui/widgets/ToolkitLook.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>
#include <wx/imagpng.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace QuorlinUiTest {

namespace {

// The sizes are compared first, since the byte comparison takes its length from the first picture
// alone. Each pixel has three bytes, red, green and blue.
bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

int DistinctColours(const wxImage& image) {
    std::set<unsigned> colours;
    const unsigned char* data = image.GetData();
    // Packs a pixel into one number, so that 255, 128, 0 becomes 0xFF8000, and lets the set drop
    // repeats.
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
        colours.insert(data[3 * i] << 16 | data[3 * i + 1] << 8 | data[3 * i + 2]);
    return static_cast<int>(colours.size());
}

} // namespace

void OwnPaintGui::TearDown() {
    // The theme is put back while the harness frame still exists; the base class destroys it next.
    UseSystemTheme();
    HarnessTest::TearDown();
}

void OwnPaintGui::UseTheme(bool dark) {
    QuorlinUiTest::UseTheme(dark);
    // Has to follow the theme switch, so that the looks asked for next are those of the new theme.
    InspectorUi::ForgetToolkitLooks();
    ApplyPanelTheme(panel);
    Pump();
}

wxImage OwnPaintGui::Shot(const PaintedList& list, bool own, const std::string& file) {
    list.setOwnPaint(own);
    frame->Raise();
    // Taken before the refresh: the count must grow when the list paints itself and stand still
    // when the toolkit does. Otherwise a picture might be compared with another of the same kind.
    const int before = list.ownPaints();
    list.rows->Refresh(false);
    DrawPending();
    EXPECT_EQ(list.ownPaints() > before, own);
    EXPECT_TRUE(SaveScreenshot(list.rows, file));
    return wxImage(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
}

void OwnPaintGui::ExpectOwnPaintLooksAsTheToolkits(const PaintedList& list, const std::string& name,
                                                   int minimumColours) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    // The process number keeps tests running side by side from overwriting each other's pictures.
    const std::string stem = testing::TempDir() + "/own-paint-" + std::to_string(getpid()) + "-" + name;
    const std::string toolkitFile = stem + "-toolkit.png", ownFile = stem + "-own.png";
    wxImage toolkit, own;
    bool same = false;
    // Stops at the first match. Both pictures are taken anew each time, so a spoilt one is never
    // kept for the next attempt.
    for (int attempt = 0; attempt < 6 && !same; ++attempt) {
        toolkit = Shot(list, false, toolkitFile);
        own = Shot(list, true, ownFile);
        ASSERT_TRUE(toolkit.IsOk());
        ASSERT_TRUE(own.IsOk());
        same = SamePixels(own, toolkit);
    }
    EXPECT_TRUE(same) << name << ": " << ownFile << " and " << toolkitFile;
    if (same) {
        std::remove(toolkitFile.c_str());
        std::remove(ownFile.c_str());
    }
    // Two blank pictures would match as well; the count of colours rules that out.
    EXPECT_GT(DistinctColours(own), minimumColours) << name;
}

void OwnPaintGui::ExpectChangeLooksAsAWholePaint(const PaintedList& list,
                                                 const std::function<void(int attempt)>& change,
                                                 const std::function<long()>& cellsDrawn, long expectedCells,
                                                 const std::string& name) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    const std::string stem = testing::TempDir() + "/own-paint-" + std::to_string(getpid()) + "-" + name;
    const std::string changedFile = stem + "-changed.png", wholeFile = stem + "-whole.png";
    list.setOwnPaint(true);
    wxImage changed, whole;
    bool same = false;
    long drawn = -1;
    // Another test's window may cover the list for a moment, or uncover it and make it draw more: that
    // attempt is made again. A change drawn in the wrong place fails every attempt, since the pictures
    // are taken without asking the list to draw anything, and a list that drew more is not believed.
    // Another test's maximised window can stand over it for seconds.
    for (int attempt = 0; attempt < 24 && !(same && drawn == expectedCells); ++attempt) {
        // Up to 23 pauses, 11.5 seconds in all, on top of the drawing itself.
        if (attempt > 0)
            wxMilliSleep(500);
        frame->Raise();
        // Finishes any drawing still waiting, so that its cells are not counted as the change's.
        DrawPending();
        const long before = cellsDrawn();
        change(attempt);
        EXPECT_TRUE(SaveScreenAsShown(list.rows, changedFile));
        // Read before the refresh below, which draws every line and would add its own cells.
        drawn = cellsDrawn() - before;
        list.rows->Refresh(false);
        DrawPending();
        EXPECT_TRUE(SaveScreenshot(list.rows, wholeFile));
        changed = wxImage(wxString::FromUTF8(changedFile), wxBITMAP_TYPE_PNG);
        whole = wxImage(wxString::FromUTF8(wholeFile), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(changed.IsOk());
        ASSERT_TRUE(whole.IsOk());
        same = SamePixels(changed, whole);
    }
    // Both results are those of the last attempt. The pictures are kept only if they differ, not
    // for a wrong count alone.
    EXPECT_TRUE(same) << name << ": " << changedFile << " and " << wholeFile;
    EXPECT_EQ(drawn, expectedCells) << name;
    if (same) {
        std::remove(changedFile.c_str());
        std::remove(wholeFile.c_str());
    }
}

} // namespace QuorlinUiTest
