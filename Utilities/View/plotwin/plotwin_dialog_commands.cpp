// The plot window's dialog commands: Display Settings, Go To Point, Help
// Contents and About. Each clears CtrlDown when its dialog is done, since the
// dialog may have taken the key's release.
#include "Utilities/View/plotwin/about_dialog.h"
#include "Utilities/View/plotwin/display_settings_dialog.h"
#include "Utilities/View/plotwin/goto_dialog.h"
#include "Utilities/View/plotwin/help_topics.h"
#include "Utilities/View/plotwin/plotwin_window.h"
#include "Utilities/View/viewer/view_scan.h"

void CViewWindow::OnDisplay() {
    // The values are copied before the dialog runs, because DisplayChanged finds out what the user
    // changed by comparing this copy with the record afterwards.
    const ViewDisplayValues before = DisplayValuesFrom(app_, layout_.PlotWidth);
    CDisplayDlg dialog(app_, this);
    // A dialog that cannot be created counts as cancelled, so nothing is recomputed.
    const int result = dialog.Create() ? dialog.ShowModal() : wxID_CANCEL;
    ctrlDown_ = 0;
    if (result == wxID_OK) DisplayChanged(before);
}

// Does only the work each changed value calls for. New colours need no layout, while a new trace
// count needs buffer sizes first and then a layout. A failed layout returns before the scroll
// bars, the repaint and the title are touched.
void CViewWindow::DisplayChanged(const ViewDisplayValues& before) {
    if (app_.AutoDcOffset != before.AutoDcOffset) app_.RecomputeOffset = 1;
    if (app_.ColorScheme != before.ColorScheme) RecreatePens();
    if (app_.TracesShown != before.TracesShown) {
        ComputeBufferSizes(app_);
        if (!ComputeLayout()) return;
    }
    if (app_.Clipping != before.Clipping && !ComputeLayout()) return;
    SetScrollBars(PlotBarBoth);
    MarkForRepaint();
    UpdateTitle();
    UpdateViewInfo();
}

void CViewWindow::OnGoTo() {
    const int64_t oldStartPoint = app_.StartPoint;
    CGotoPtDlg dialog(app_, this);
    const int result = dialog.Create() ? dialog.ShowModal() : wxID_CANCEL;
    ctrlDown_ = 0;
    // Only a failed refresh puts the old start point back; after a cancel there is nothing to
    // undo.
    if (result == wxID_OK && !RefreshBuffer()) app_.StartPoint = oldStartPoint;
}

void CViewWindow::OnContents() {
    CContentsDlg dialog(this);
    if (dialog.Create()) dialog.ShowModal();
    ctrlDown_ = 0;
}

void CViewWindow::OnAbout() {
    CAboutDlg dialog;
    if (dialog.Create(app_, this)) dialog.ShowModal();
    ctrlDown_ = 0;
}
