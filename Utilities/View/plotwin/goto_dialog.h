// Go To Point: a new start point, rounded down to a multiple of StepPoints,
// stored in the application's StartPoint on OK.
#pragma once

#include "Utilities/View/plotwin/view_dialog.h"

enum GoToDialogId : int {
    GoToPointEdit = 1602,
    GoToOkButton = 1611,
    GoToCancelButton = 1612,
    GoToHelpButton = 1613,
};

extern const UiDialogTemplate kGoToDialog;

class CGotoPtDlg : public CViewDialog {
public:
    CGotoPtDlg(ViewAppState& app, wxWindow* parent);
    bool Create();

    int NewPoint = 0;

    void OnOK() override;
    void OnHelp();

protected:
    bool CheckField(int controlId) override;

private:
    ViewAppState& app_;
};
