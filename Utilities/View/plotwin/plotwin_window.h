// Plotwin's plot window: a frame with the menu, the three-pane status bar,
// the plot area with its two scroll bars, and the drawing of the current
// buffer into a backing image that the plot area shows when it is painted.
//
// "Mark for repainting" makes the next paint redraw the whole image
// (background, names, rulers, baselines, traces); moves draw incrementally
// into the image and only ask for it to be shown again.
#pragma once

#include <wx/font.h>
#include <wx/frame.h>
#include <wx/scrolbar.h>
#include <wx/statusbr.h>

#include <cstdint>

#include "Utilities/View/plotwin/plotwin_keys.h"
#include "Utilities/View/plotwin/plotwin_raster.h"
#include "Utilities/View/plotwin/plotwin_scheme.h"
#include "Utilities/View/viewer/view_app.h"
#include "Utilities/View/viewer/view_dialog_values.h"
#include "Utilities/View/viewer/view_layout.h"

class PlotCanvas;

enum PlotScrollBars { PlotBarHorizontal = 1, PlotBarVertical = 2, PlotBarBoth = 3 };

class CViewWindow : public wxFrame {
public:
    explicit CViewWindow(ViewAppState& app);
    ~CViewWindow() override;

    // Creates the window at x 10, y 10, the work area less 20 by 45, hidden;
    // failures are shown with FatalError. false when no window came into being.
    bool CreateViewWindow();

    // ---- Layout and drawing ----
    // (height, width) of the plot area.
    wxSize GetPlotArea() const;
    // The layout of the plot area, the scroll bar and a full repaint: 1, or 0
    // when the point arrays cannot be had (the program is then ending).
    int ComputeLayout();
    // Reads, converts and draws the buffer at StartPoint: 1, or 0 when a file is
    // open and not a single point could be read (nothing drawn, texts kept).
    int RefreshBuffer();
    // Title, status pane 2 and an incremental redraw of the buffer without reading.
    void RedrawBuffer();
    void SetScrollBars(int which);
    void UpdateTitle();
    void UpdateViewInfo();
    void ShowStatusBar();
    // Lays out the plot area, the scroll bars and the status bar in the client
    // area, but never in less than their minimum sizes: GTK cannot draw a scroll
    // bar or the status bar squeezed below them, so a smaller window clips them.
    bool Layout() override;
    void RecreatePens();
    // NameWidth from the trace names in the current font.
    void MeasureNames();
    // Marks the plot area for a full repaint.
    void MarkForRepaint();
    // Brings the backing image up to date: a pending full repaint is drawn.
    void RenderPending();
    // Draws the current buffer into the image (full or incremental) and has it shown.
    void DrawTraces();

    // ---- Commands, keys, scroll bars, mouse (plotwin_commands.cpp) ----
    void OnOpen();
    void OnExit();
    void OnClipping();
    void OnAutoDc();
    void OnResetDc();
    void OnStatusBar();
    void OnDebugInfo();
    // The dialog commands (plotwin_dialog_commands.cpp).
    void OnDisplay();
    void OnGoTo();
    void OnContents();
    void OnAbout();
    // After Display Settings' OK: new pens, sizes and layout for what changed,
    // offsets taken afresh when Auto DC changed (as its command does), then a repaint.
    void DisplayChanged(const ViewDisplayValues& before);
    int MoveForward(int64_t points);
    int MoveBack(int64_t points);
    // A key going down (virtual key after the scan-code rule) with its repeat count.
    void KeyDown(int virtualKey, int repeat);
    void KeyUp(int virtualKey);
    // Scroll-bar messages: ViewScrollCode and the thumb position.
    void HorizontalScroll(int code, int thumb);
    void VerticalScroll(int code, int thumb);
    // The pointer at x, y of the plot area.
    void MouseMove(int x, int y);

    // ---- State ----
    ViewAppState& App() const { return app_; }
    ViewLayout& PlotLayout() { return layout_; }
    const PlotRaster& Raster() const { return raster_; }
    const PlotScheme& Scheme() const { return scheme_; }
    PlotCanvas* Canvas() const { return canvas_; }
    // Where the dialogs were left, for the window's life.
    ViewDialogPlaces& DialogPlaces() { return dialogPlaces_; }
    wxStatusBar* StatusBar() const { return statusBar_; }
    wxScrollBar* HorizontalBar() const { return hbar_; }
    wxScrollBar* VerticalBar() const { return vbar_; }
    int CtrlDown() const { return ctrlDown_; }

private:
    // The status bar is laid out with the plot area (shown and hidden at once);
    // its first pane shows the menu prompts.
    bool CreateStatus();
    // Pane widths for a bar of barWidth pixels: the fixed panes keep their widths
    // while the stretched one keeps a narrowest width; else the first, then the
    // second gives way (no pane narrower than its frame, which GTK cannot draw).
    void FitStatusPanes(int barWidth);
    void DoGiveHelp(const wxString& text, bool show) override;
    void BindEvents();
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateCheck(wxUpdateUIEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    int SetFontHeight(int height);
    void DrawTraceNames();
    void SetBar(wxScrollBar* bar, int position, int page, int range);
    // Runs a key-table action.
    void RunKeyAction(PlotKeyAction action, int repeat);
    void RunCommand(int logicalId);

    ViewAppState& app_;
    ViewLayout layout_{};
    ViewDialogPlaces dialogPlaces_{};
    PlotScheme scheme_{};
    PlotRaster raster_;
    wxFont font_;
    int fontHeight_ = 0;
    PlotCanvas* canvas_ = nullptr;
    wxScrollBar* hbar_ = nullptr;
    wxScrollBar* vbar_ = nullptr;
    wxStatusBar* statusBar_ = nullptr;
    int statusWidths_[3] = {};  // the panes' widths when the bar has room (-1: stretched)
    int ctrlDown_ = 0;
    bool repaintPending_ = true;
    bool created_ = false;  // size events before the window is made change nothing
};
