// Plotwin in-process: the recorder answers every box and file dialog, the
// clock is pinned, and scan files are written with the generator. A test
// starts the program with a work area of its choice (1280 wide gives 1152
// points per buffer, 1920 gives 1792) and drives the window as the user does.
#pragma once

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <random>
#include <string>
#include <vector>

#include "Utilities/View/plotwin/plotwin_app.h"
#include "Utilities/View/plotwin/plotwin_resources.h"
#include "Utilities/View/plotwin/plotwin_window.h"
#include "Utilities/View/scangen/scan_generator.h"
#include "Utilities/View/viewer/view_navigation.h"
#include "platform/ui/ui_app.h"
#include "platform/ui/ui_ids.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_files.h"
#include "tests/ui/ui_test_support.h"

// Files that File > Open refuses: random bytes ("noise.asc") and a scan header
// without a single data line ("header.asc").
inline void WriteRefusedScanFiles() {
    std::mt19937 noise(27);
    std::string bytes(4096, '\0');
    for (char& byte : bytes) byte = static_cast<char>(noise());
    WriteWholeFile("noise.asc", bytes);
    WriteWholeFile("header.asc", ScanGenHeader(ScanGenOptions{}));
}

class PlotwinTest : public ::testing::Test {
protected:
    // 2010-03-03 14:05:09 UTC.
    PlotwinTest() : zone("UTC"), clock(1267625109) {}

    void TearDown() override {
        if (CViewApp::m_pMainWnd != nullptr) CViewApp::m_pMainWnd->Destroy();
        UiTestPump();
        if (UiQuitPosted()) wxTheApp->OnRun();  // takes the request at once
    }

    // Writes a scan file (fw, CR LF unless the options say otherwise).
    static void WriteScan(const std::string& path, const ScanGenOptions& options) {
        std::string error;
        ASSERT_EQ(ScanGenWrite(path.c_str(), options, &error), 1) << error;
    }
    static ScanGenOptions Points(int64_t points) {
        ScanGenOptions options;
        options.points = points;
        return options;
    }

    // Starts the program; the main window, or null when it ended.
    CViewWindow* Start(const std::vector<std::string>& arguments, int workAreaWidth = 1280, int workAreaHeight = 1024) {
        CViewApp::StartUp(workAreaWidth, workAreaHeight, arguments);
        window = CViewApp::m_pMainWnd;
        UiTestPump();
        return window;
    }
    ViewAppState& App() const { return CViewApp::State(); }
    ViewLayout& Layout() const { return window->PlotLayout(); }

    // A menu command or accelerator.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, UiWxId(id));
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
    }
    // A key pressed and released, with Ctrl held when asked.
    void Key(int virtualKey, bool ctrl = false, int repeat = 1) {
        if (ctrl) window->KeyDown(PlotVkControl, 1);
        window->KeyDown(virtualKey, repeat);
        window->KeyUp(virtualKey);
        if (ctrl) window->KeyUp(PlotVkControl);
    }
    bool Checked(int id) {
        window->GetMenuBar()->UpdateMenus();
        return window->GetMenuBar()->IsChecked(UiWxId(id));
    }
    std::string Pane(int pane) const { return window->StatusBar()->GetStatusText(pane).utf8_string(); }
    std::string Title() const { return window->GetTitle().utf8_string(); }
    // Text of the last message box, or "" when none was shown.
    std::string LastBox() const { return recorder.boxes.empty() ? "" : recorder.boxes.back().text.utf8_string(); }
    // The backing image after the pending paint.
    const PlotRaster& Image() {
        window->RenderPending();
        return window->Raster();
    }
    static int QuitCode() {
        int code = -1;
        UiQuitPosted(&code);
        return code;
    }

    ScopedTimeZone zone;
    FakeClock clock;
    UiRecorder recorder;
    CViewWindow* window = nullptr;
};
