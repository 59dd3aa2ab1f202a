// Screenshots of real windows for people to look at, taken by the tests that make them.
#pragma once

#include <gtest/gtest.h>
#include <wx/window.h>

#include <string>

namespace QuorlinUiTest {

// Saves the screen's picture of `window` as `file` (import from ImageMagick takes the screen), once it
// has painted and then rested `settleMs`.
testing::AssertionResult SaveScreenshot(wxWindow* window, const std::string& file, int settleMs = 200);
// The same without asking the window to paint first: what it shows now, after only the paints it was
// already waiting for.
testing::AssertionResult SaveScreenAsShown(wxWindow* window, const std::string& file);

} // namespace QuorlinUiTest
