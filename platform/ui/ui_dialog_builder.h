// The one builder that turns a dialog template into wx controls.
#pragma once

#include <wx/icon.h>
#include <wx/window.h>

#include "platform/ui/ui_dialog_units.h"
#include "platform/ui/ui_resources.h"

// Creates the template's controls on parent (a panel or a dialog), in
// template order (the Tab order), each with the wx id of its logical id, its
// text and its place in pixels. The parent takes the dialog font first, so
// the controls inherit it. icon is shown by UiIcon controls (may be null).
// Returns 1, or 0 when a control could not be created.
int UiBuildControls(wxWindow* parent, const UiDialogTemplate& dialog, UiBaseUnits units,
                    const wxIcon* icon = nullptr);

// The dialog's client area in pixels.
wxSize UiDialogClientSize(const UiDialogTemplate& dialog, UiBaseUnits units);

// The control with a logical id among parent's children, or null.
wxWindow* UiFindControl(const wxWindow* parent, int logicalId);
