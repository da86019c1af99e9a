// The About box: the program's name and revision.
#pragma once

#include <wx/dialog.h>

#include "Utilities/View/viewer/view_app.h"
#include "platform/ui/ui_resources.h"

enum AboutDialogId : int {
    AboutNameLabel = 1811,
    AboutOkButton = 1814,
};

extern const UiDialogTemplate kAboutDialog;

class CAboutDlg : public wxDialog {
public:
    // Caption "About <AppName>", label "<AppName> Rev <RevisionDate>".
    bool Create(const ViewAppState& app, wxWindow* parent);
};
