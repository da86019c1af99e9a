// A program's main dialog as a top-level window: a dialog template's
// controls on a panel, with the template's caption and frame, its menu and
// accelerators, and a status bar whose first pane shows menu prompts.
#pragma once

#include <wx/frame.h>
#include <wx/panel.h>

#include "platform/ui/ui_dialog_units.h"
#include "platform/ui/ui_resources.h"

// What a dialog window is made of. Only dialog and strings are required.
struct UiDialogResources {
    const UiDialogTemplate* dialog;
    const UiMenuTemplate* menu;
    const UiAccelTable* accelerators;
    const UiStringTable* strings;
    const char* const* iconXpm;
};

// The status bar: a stretching prompt pane, then one pane per string id,
// each as wide as its string. Pane 0 shows the prompt of idlePromptId while
// no menu item is highlighted.
struct UiStatusBarLayout {
    int id;  // logical id of the bar
    const int* paneStringIds;
    int paneCount;
    int idlePromptId;
};

class UiDialogFrame : public wxFrame {
public:
    UiDialogFrame() = default;

    // Creates the window, hidden, sized so that the panel has the template's
    // client size. status may be null (no status bar). Returns false when the
    // window, the menu or the controls could not be made; a window that was
    // made is then the caller's to Destroy().
    bool Create(const UiDialogResources& resources, const UiStatusBarLayout* status);

    wxPanel* Panel() const { return panel_; }
    UiBaseUnits BaseUnits() const { return units_; }
    // The control with a logical id, or null.
    wxWindow* Control(int logicalId) const;
    // Shows text in status pane 0 (the prompt pane) or another pane.
    void SetPaneText(const wxString& text, int pane = 0);

private:
    bool CreateStatus(const UiDialogResources& resources, const UiStatusBarLayout& status);

    wxPanel* panel_ = nullptr;
    UiBaseUnits units_{};
};
