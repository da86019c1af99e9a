/*
 * Turns a dialog template into a hidden frame. Create makes the window first, then icon, menu bar
 * and accelerators, then the panel with its controls, then the status bar, and sets the size last.
 * It stores panel_ and units_ for the accessors to read later, so until it has run Control returns
 * null. A failed step ends Create at once and leaves what was already built in place.
 */
#include "platform/ui/ui_dialog_frame.h"

#include <wx/icon.h>
#include <wx/statusbr.h>

#include <vector>

#include "platform/ui/ui_dialog_builder.h"
#include "platform/ui/ui_gtk.h"
#include "platform/ui/ui_ids.h"
#include "platform/ui/ui_menus.h"

namespace {

// No template flag leads to wxRESIZE_BORDER, so the user can't drag the frame away from the size
// its controls were laid out for.
long FrameStyle(unsigned dialogStyle) {
    long style = 0;
    if (dialogStyle & UiDialogCaption) style |= wxCAPTION;
    if (dialogStyle & UiDialogSystemMenu) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (dialogStyle & UiDialogMinimizeBox) style |= wxMINIMIZE_BOX;
    return style;
}

}  // namespace

bool UiDialogFrame::Create(const UiDialogResources& resources, const UiStatusBarLayout* status) {
    const UiDialogTemplate& dialog = *resources.dialog;
    if (!wxFrame::Create(nullptr, UiWxId(dialog.id), wxString::FromUTF8(dialog.caption), wxDefaultPosition,
                         wxDefaultSize, FrameStyle(dialog.style))) {
        return false;
    }
    if (resources.iconXpm != nullptr) SetIcon(wxIcon(resources.iconXpm));
    if (resources.menu != nullptr) {
        wxMenuBar* bar = UiBuildMenuBar(*resources.menu, resources.strings);
        if (bar == nullptr) return false;
        SetMenuBar(bar);
    }
    if (resources.accelerators != nullptr) SetAcceleratorTable(UiBuildAccelerators(*resources.accelerators));

    panel_ = new wxPanel(this, wxID_ANY);
    units_ = UiMeasureBaseUnits(UiDialogFont(dialog));
    // A named copy, because UiBuildControls takes a pointer to the icon that must stay valid for
    // the whole build.
    const wxIcon icon = GetIcon();
    if (!UiBuildControls(panel_, dialog, units_, &icon)) return false;
    if (status != nullptr && !CreateStatus(resources, *status)) return false;
    // Comes after the menu bar and status bar, since wx keeps their height out of a frame's client
    // area; sized before them, the panel could lose that room.
    SetClientSize(UiDialogClientSize(dialog, units_));
    UiPrepareFirstShow(this);
    return true;
}

bool UiDialogFrame::CreateStatus(const UiDialogResources& resources, const UiStatusBarLayout& status) {
    wxStatusBar* bar = CreateStatusBar(status.paneCount + 1, wxSTB_DEFAULT_STYLE & ~wxSTB_SIZEGRIP,
                                       UiWxId(status.id));
    if (bar == nullptr) return false;
    // In wx a negative width stretches, so pane 0 takes what the fixed panes leave. Two string
    // panes give three widths, matching the paneCount + 1 panes created above.
    std::vector<int> widths{-1};
    for (int i = 0; i < status.paneCount; ++i) {
        const wxString text = UiStringText(*resources.strings, status.paneStringIds[i]);
        // Room for the pane's border and padding besides the text.
        widths.push_back(bar->GetTextExtent(text).x + 2 * bar->GetBorderX() + 12);
    }
    bar->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
    bar->SetStatusText(UiStringPrompt(*resources.strings, status.idlePromptId), 0);
    return true;
}

wxWindow* UiDialogFrame::Control(int logicalId) const { return UiFindControl(panel_, logicalId); }

void UiDialogFrame::SetPaneText(const wxString& text, int pane) {
    if (GetStatusBar() != nullptr) GetStatusBar()->SetStatusText(text, pane);
}
